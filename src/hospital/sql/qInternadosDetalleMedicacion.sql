SELECT
internaciones_medicamentos.FALTA,
internaciones_medicamentos.CBARRA,
internaciones_medicamentos.MEDICAMENTO,
CONCAT('-->',DATE_FORMAT(internaciones_medicamentos.FALTA,'%d/%m/%Y %H:%i:%s'),' * MEDICACIÓN: ', internaciones_medicamentos.MEDICAMENTO)as todo
FROM
internaciones_medicamentos
WHERE
internaciones_medicamentos.CINTERNO= :cinterno
ORDER BY FALTA DESC
