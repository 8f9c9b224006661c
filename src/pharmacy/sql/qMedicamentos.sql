SELECT
medicamentos_precios.CMEDICAMENTO_PRECIO,
medicamentos_precios.CBARRA,
medicamentos_precios.NOMBRE,
medicamentos_precios.PR_VENTA,
medicamentos_precios.COSTO,
medicamentos_precios.MARGEN,
medicamentos_precios.FALTA,
medicamentos_precios.USUALTA,
medicamentos_precios.FMODI,
medicamentos_precios.USUMODI,medicamentos_precios.CODIGO_VENTA,farma_codigosventas.VALOR
#vademecum.CVADEMECUM,
#IF(ISNULL(vademecum.CVADEMECUM),'NO','SI')  as ES_VADEMECUM,
#vademecum.VIGENTE as VIGENTE_VADEMECUM
FROM
medicamentos_precios INNER JOIN farma_codigosventas ON medicamentos_precios.CODIGO_VENTA = farma_codigosventas.CODIGO 
#LEFT JOIN vademecum ON medicamentos_precios.CBARRA = vademecum.CBARRA
WHERE
medicamentos_precios.CBARRA= :cbarra
LIMIT 1
