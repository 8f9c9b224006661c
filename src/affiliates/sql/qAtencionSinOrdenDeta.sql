SELECT
*
FROM
atencion_sin_orden_deta
limit 1
