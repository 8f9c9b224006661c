SELECT
	ordenes_deta_receta.NDETALLE, 
	ordenes_deta_receta.PRESENTACION_ENTREGADO
FROM
	ordenes_deta_receta
	WHERE
ordenes_deta_receta.CINTERNO=:cinterno
AND (ordenes_deta_receta.NDETALLE=0
OR ordenes_deta_receta.NDETALLE>4 OR ordenes_deta_receta.MEDICAMENTO IS NULL OR ordenes_deta_receta.PRESENTACION IS NULL)
