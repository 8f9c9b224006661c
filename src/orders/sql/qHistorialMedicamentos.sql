SELECT
hc_consultas.INFORME AS DETA_ATENCION,
hc_consultas.SI_INFORMADO,
hc_consultas.CINTERNO,
ordenes_deta_receta.MEDICAMENTO,
ordenes_deta_receta.PRESENTACION,
ordenes_deta_receta.NDETALLE
FROM
hc_consultas
INNER JOIN ordenes ON ordenes.CINTERNO = hc_consultas.CINTERNO
LEFT JOIN ordenes_deta_receta ON hc_consultas.CINTERNO = ordenes_deta_receta.CINTERNO
WHERE
ordenes.CPRESTADOR_REALIZA= :cprestador AND
not ISNULL(hc_consultas.CVALIDACION) AND
DATEDIFF(NOW(),ordenes.FECHA_CARGA) <= 90
ORDER BY ordenes.CINTERNO ASC, ordenes_deta_receta.NDETALLE ASC
