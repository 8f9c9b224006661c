SELECT
DATE(hc_consultas.FMODI) AS FECHA_AT,
ordenes.cinterno,
personas.NRO_DOC,
ordenes.PERSONA as AFILIADO,
hc_consultas.INFORME AS INFORME_ATENCION,
CONCAT(ordenes.CSUCURSAL,'-',ordenes.CORDEN) as NRO_ORDEN,
ordenes_deta.NDETALLE as DET,
ordenes_deta.CPRACTICA as COD,
ordenes_deta.PRACTICA
FROM
ordenes
INNER JOIN hc_consultas ON ordenes.CINTERNO = hc_consultas.CINTERNO
INNER JOIN personas ON ordenes.CPERSONA = personas.CPERSONA
INNER JOIN ordenes_deta ON ordenes.CINTERNO = ordenes_deta.CINTERNO
where
ordenes.CPRESTADOR_REALIZA = :CPRESTADOR
AND not ISNULL(hc_consultas.CVALIDACION)
AND DATEDIFF(NOW(),ordenes.FECHA_CARGA) <=90

GROUP BY CONCAT(ordenes_deta.CINTERNO,ordenes_deta.NDETALLE)

ORDER BY FECHA_AT DESC, ordenes_deta.CINTERNO ASC, ordenes_deta.NDETALLE ASC
