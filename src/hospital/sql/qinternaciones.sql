select * from internaciones
where internaciones.CSUCURSAL = 61
order by internaciones.cinternacion DESC
 LIMIT 1
