SELECT
atenciones_sin_orden.FALTA AS FEC_CARGA,
atencion_sin_orden_deta.CPRACTICA,
atencion_sin_orden_deta.PRACTICA,
CONCAT('-->',DATE_FORMAT(atenciones_sin_orden.FALTA,'%d/%m/%Y %H:%i:%s'),' * ',atencion_sin_orden_deta.CPRACTICA,'  ', atencion_sin_orden_deta.PRACTICA) as todo
FROM
internaciones
INNER JOIN atenciones_sin_orden ON atenciones_sin_orden.CSUCURSAL = internaciones.CSUCURSAL AND atenciones_sin_orden.CINTERNACION = internaciones.CINTERNACION
INNER JOIN atencion_sin_orden_deta ON atenciones_sin_orden.CINTERNO = atencion_sin_orden_deta.CINTERNO
WHERE
internaciones.CSUCURSAL = 61 AND
internaciones.CCLINICA = :cclinica AND
internaciones.CINTERNACION = :cinternacion

ORDER BY FEC_CARGA DESC
