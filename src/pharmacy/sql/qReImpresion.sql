SELECT
	ordenes_deta_receta.*, 
	obras_sociales.SIGLA, 
	planes.PLAN, 
	ordenes.PERSONA, 
	planes.CARGO_OS, 
	ordenes.SI_PMI, 
	personas.NRO_DOC
FROM
	ordenes_deta_receta
	INNER JOIN
	ordenes
	ON 
		ordenes_deta_receta.CINTERNO = ordenes.CINTERNO
	INNER JOIN
	afiliados
	ON 
		ordenes.CAFILIADO = afiliados.CAFILIADO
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
	ON 
		ordenes.CPERSONA = personas.CPERSONA
WHERE
	ordenes_deta_receta.CINTERNO = :cinterno
