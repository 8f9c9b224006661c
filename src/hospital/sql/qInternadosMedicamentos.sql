SELECT
*
FROM
internaciones_medicamentos
limit 1
