SELECT
ordenes.FECHA_CARGA, 
ordenes.CINTERNO, 
ordenes.CVALIDACION, 
personas.NRO_DOC, 
ordenes_deta_receta.FENTREGA, 
ordenes_deta_receta.OBSERVACION, 
ordenes_deta_receta.CFARMACIA_ENTREGA, 
ordenes_deta_receta.CBARRA_ENTREGADO, 
ordenes_deta_receta.PRESENTACION_ENTREGADO, 
ordenes_deta_receta.CMEDICAMENTO_PRECIO, 
ordenes_deta_receta.MEDICAMENTO, 
ordenes_deta_receta.CANTIDAD, 
ordenes.CSUCURSAL, 
ordenes.CPLAN, 
ordenes.SI_PMI, 
ordenes.CORDEN, 
ordenes.PRESTADOR_REALIZA, 
personas.PERSONA, 
personas.SEXO, 
DATE_FORMAT(NOW(), '%Y') - DATE_FORMAT(personas.FEC_NAC, '%Y') - (DATE_FORMAT(NOW(), '00-%m-%d') < DATE_FORMAT(personas.FEC_NAC, '00-%m-%d')) AS EDAD, 
ordenes.CAFILIADO, 
CONCAT (obras_sociales.SIGLA) AS OS_PLAN
FROM
	ordenes
INNER JOIN
	personas
ON 
		ordenes.CPERSONA = personas.CPERSONA
LEFT JOIN
	ordenes_deta_receta
ON 
		ordenes.CINTERNO = ordenes_deta_receta.CINTERNO
INNER JOIN
	afiliados
ON 
		ordenes.CAFILIADO = afiliados.CAFILIADO
INNER JOIN
	obras_sociales
INNER JOIN
	planes
ON 
		ordenes.CPLAN = planes.CPLAN AND
		obras_sociales.COBRA_SOCIAL = planes.COBRA_SOCIAL
WHERE
	ordenes.FECHA_CARGA > DATE_SUB(CURDATE(), INTERVAL 8 DAY) AND
	ORDENES.CORDEN_ESTADO = 4 AND
	personas.NRO_DOC = :dni AND
	ordenes.CVALIDACION = :cvalidacion
