SELECT * 
FROM
atenciones_sin_orden
where atenciones_sin_orden.CSUCURSAL = 61 #sucursal APP_PRESTADORES
ORDER BY atenciones_sin_orden.CORDEN DESC
limit 1
