(SELECT
ordenes_deta_receta.CINTERNO,
ordenes_deta_receta.NDETALLE,
ordenes_deta_receta.CFARMACIA_ENTREGA,
ordenes_deta_receta.CBARRA_ENTREGADO,
ordenes_deta_receta.PRESENTACION_ENTREGADO,
date(ordenes_deta_receta.FENTREGA) as FECHA_ENTREGA,
ordenes.CSUCURSAL,
ordenes.CORDEN,
ordenes.FECHA_CARGA,
personas.PERSONA,
personas.NRO_DOC,
CONCAT(ordenes.CSUCURSAL,'-',ordenes.CORDEN) as NRO_ORDEN,
ordenes_deta_receta.CANTIDAD
FROM
ordenes_deta_receta
INNER JOIN ordenes ON ordenes_deta_receta.CINTERNO = ordenes.CINTERNO
INNER JOIN personas ON ordenes.CPERSONA = personas.CPERSONA
WHERE 
ordenes_deta_receta.CFARMACIA_ENTREGA = :cprestador
AND
ordenes_deta_receta.PRESENTACION_ENTREGADO <> ''
AND ordenes_deta_receta.FENTREGA >= CURDATE() - INTERVAL 90 DAY
#AND concat(ordenes.CSUCURSAL,ordenes.CORDEN)=046
ORDER BY ordenes_deta_receta.FENTREGA DESC, ordenes_deta_receta.CINTERNO DESC
)

UNION
(
SELECT
ordenes_deta_receta.CINTERNO,
ordenes_deta_receta.NDETALLE,
ordenes_deta_receta.CFARMACIA_ENTREGA,
ordenes_deta_receta.CBARRA_ENTREGADO,
ordenes_deta_receta.PRESENTACION_ENTREGADO,
ordenes_deta_receta.FENTREGA,
entregas_enca.CSUCURSAL,
entregas_enca.CENTREGA,
entregas_enca.FECHA_CARGA,
entregas_enca.PERSONA,
personas.NRO_DOC,
CONCAT(entregas_enca.CSUCURSAL,'-',entregas_enca.CENTREGA) AS NRO_ORDEN,
ordenes_deta_receta.CANTIDAD
FROM
entregas_enca
INNER JOIN ordenes_deta_receta ON entregas_enca.CINTERNO = ordenes_deta_receta.CINTERNO
INNER JOIN personas ON entregas_enca.CPERSONA = personas.CPERSONA
WHERE 
ordenes_deta_receta.CFARMACIA_ENTREGA = :cprestador
AND
ordenes_deta_receta.PRESENTACION_ENTREGADO <> ''
AND ordenes_deta_receta.FENTREGA >= CURDATE() - INTERVAL 90 DAY
#AND concat(entregas_enca.CSUCURSAL,entregas_enca.CENTREGA)=046
ORDER BY ordenes_deta_receta.FENTREGA DESC, ordenes_deta_receta.CINTERNO DESC)
