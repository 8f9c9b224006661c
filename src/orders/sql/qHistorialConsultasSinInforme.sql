-- What the program sends for qHistorialConsultas: the same rows in the same order, without
-- the report's text (INFORME_ATENCION), which neither the grid nor the export reads. Grouping
-- the rows with that long text made the server sort them through a temporary table on disk.
-- Every column is an aggregate of its group, so the text runs as it is under ONLY_FULL_GROUP_BY
-- (no change of the session's mode around it). The groups are the stored text's own, and within
-- a group every row holds the same order line, so each MAX is that line's value; only when an
-- order has several validated consultation records does the date come from the latest of them,
-- where the stored text takes any one of them.
-- The 90 days are compared on the load date itself (the same days as DATEDIFF), so the server
-- reads only the doctor's orders of those days.
SELECT
MAX(DATE(hc_consultas.FMODI)) AS FECHA_AT,
MAX(ordenes.cinterno) AS cinterno,
MAX(personas.NRO_DOC) AS NRO_DOC,
MAX(ordenes.PERSONA) AS AFILIADO,
MAX(CONCAT(ordenes.CSUCURSAL,'-',ordenes.CORDEN)) AS NRO_ORDEN,
MAX(ordenes_deta.NDETALLE) AS DET,
MAX(ordenes_deta.CPRACTICA) AS COD,
MAX(ordenes_deta.PRACTICA) AS PRACTICA
FROM
ordenes
INNER JOIN hc_consultas ON ordenes.CINTERNO = hc_consultas.CINTERNO
INNER JOIN personas ON ordenes.CPERSONA = personas.CPERSONA
INNER JOIN ordenes_deta ON ordenes.CINTERNO = ordenes_deta.CINTERNO
where
ordenes.CPRESTADOR_REALIZA = :CPRESTADOR
AND not ISNULL(hc_consultas.CVALIDACION)
AND ordenes.FECHA_CARGA >= CURDATE() - INTERVAL 90 DAY

GROUP BY CONCAT(ordenes_deta.CINTERNO,ordenes_deta.NDETALLE)

ORDER BY FECHA_AT DESC, cinterno ASC, DET ASC
