UPDATE
internaciones
set
internaciones.FECHA_ALTA= :fechaAlta,
internaciones.HORA_ALTA= :horaAlta,
internaciones.USUMODI= 7104,
internaciones.FMODI=NOW()
WHERE
internaciones.CSUCURSAL=61
and 
internaciones.CINTERNACION= :cinternacion
and internaciones.FECHA_ALTA IS NULL
