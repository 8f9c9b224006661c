SELECT
personas.NRO_DOC, 
entregas_enca.CSUCURSAL, 
entregas_enca.CENTREGA, 
entregas_enca.CINTERNO, 
personas.PERSONA, 
entregas_enca.PRESTADOR_SOLICITA, 
entregas_enca.PORCENTAJE_COBERTURA, 
entregas_enca.CAFILIADO, 
personas.SEXO, 
DATE_FORMAT(NOW(), '%Y') - DATE_FORMAT(personas.FEC_NAC, '%Y') - (DATE_FORMAT(NOW(), '00-%m-%d') < DATE_FORMAT(personas.FEC_NAC, '00-%m-%d')) AS EDAD, 
CONCAT (obras_sociales.SIGLA,'-',planes.PLAN) AS OS_PLAN
FROM
	entregas_enca
INNER JOIN
	entregas_deta
ON 
		entregas_enca.CINTERNO = entregas_deta.CINTERNO
INNER JOIN
	personas
ON 
		entregas_enca.CPERSONA = personas.CPERSONA
INNER JOIN
	afiliados
ON 
		entregas_enca.CAFILIADO = afiliados.CAFILIADO
INNER JOIN
	planes
ON 
		afiliados.CPLAN = planes.CPLAN
INNER JOIN
	obras_sociales
ON 
		afiliados.COBRA_SOCIAL = obras_sociales.COBRA_SOCIAL
WHERE
	personas.NRO_DOC = :dni AND
	concat (entregas_enca.csucursal,'-',entregas_enca.CENTREGA) = :orden 
