SELECT
	ordenes_deta_receta.*
FROM
	ordenes_deta_receta
WHERE
	ordenes_deta_receta.CINTERNO = :cinterno
