SELECT
ordenes_deta_receta.CINTERNO,
ordenes_deta_receta.NDETALLE
FROM
ordenes_deta_receta
where
ordenes_deta_receta.CINTERNO = :cinterno 
ORDER BY ordenes_deta_receta.NDETALLE DESC
