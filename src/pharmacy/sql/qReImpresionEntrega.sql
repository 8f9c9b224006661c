SELECT
	ordenes_deta_receta.*, 
	obras_sociales.SIGLA, 
	planes.PLAN, 
	planes.CARGO_OS, 
	personas.NRO_DOC, 
	entregas_enca.PERSONA, 
	entregas_enca.PORCENTAJE_COBERTURA
FROM
	ordenes_deta_receta
	INNER JOIN
	afiliados
	INNER JOIN
	obras_sociales
	ON 
		afiliados.COBRA_SOCIAL = obras_sociales.COBRA_SOCIAL
	INNER JOIN
	planes
	ON 
		afiliados.CPLAN = planes.CPLAN
	INNER JOIN
	personas
	INNER JOIN
	entregas_enca
	ON 
		ordenes_deta_receta.CINTERNO = entregas_enca.CINTERNO AND
		afiliados.CAFILIADO = entregas_enca.CAFILIADO AND
		personas.CPERSONA = entregas_enca.CPERSONA
WHERE
	ordenes_deta_receta.CINTERNO = :cinterno
