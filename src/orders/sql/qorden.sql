SELECT
personas.NRO_DOC,
personas.PERSONA,
personas.FEC_NAC,
personas.SEXO,
ordenes.CSUCURSAL,
ordenes.CORDEN,
ordenes.CINTERNO,
ordenes.CAFILIADO,
ordenes.CVALIDACION,
ordenes.FECHA_CARGA,
ordenes_deta.CNOMENCLADOR,
ordenes.CPERSONA,
ordenes.CPRESTADOR_REALIZA,
CONCAT(obras_sociales.SIGLA,'- RNOS',obras_sociales.RNOS),
ADDDATE(ordenes.FECHA_CARGA, INTERVAL 30 DAY) AS vencimiento,
hc_consultas.CVALIDACION as VALIDACION_HC,
hc_consultas.SI_INFORMADO,
hc_consultas.INFORME
FROM
ordenes
INNER JOIN personas ON ordenes.CPERSONA = personas.CPERSONA
INNER JOIN ordenes_deta ON ordenes.CINTERNO = ordenes_deta.CINTERNO
INNER JOIN planes ON ordenes.CPLAN = planes.CPLAN
INNER JOIN obras_sociales ON planes.COBRA_SOCIAL = obras_sociales.COBRA_SOCIAL
LEFT JOIN hc_consultas ON ordenes.CINTERNO = hc_consultas.CINTERNO
where
ISNULL(hc_consultas.CVALIDACION) 
AND
personas.NRO_DOC = :dni
AND
ordenes.CPRESTADOR_REALIZA= :cprestador
AND
ordenes.CPRESTADOR_REALIZA= :cprestador
