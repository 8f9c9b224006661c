SELECT
ordenes_deta_receta.CINTERNO,
ordenes_deta_receta.NDETALLE
FROM
ordenes_deta_receta
where
ordenes_deta_receta.CINTERNO = :cinterno AND ordenes_deta_receta.MEDICAMENTO is not null
ORDER BY ordenes_deta_receta.NDETALLE DESC
