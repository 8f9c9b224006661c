UPDATE
ordenes_modificaciones ordenes
SET
ordenes.SI_PMI = 1,
ordenes.OBSERVACIONES = CONCAT(ordenes.OBSERVACIONES,'///','PMI MARCADO POR FARMACIA')
WHERE
ordenes.CINTERNO= :cinterno
AND ordenes.SI_PMI = 0
