SELECT
farmacia_lotes.CLOTE,
farmacia_lotes.LOTE_DESDE,
farmacia_lotes.LOTE_HASTA
FROM
farmacia_lotes

WHERE
farmacia_lotes.CFARMACIA_ENTREGA=:cprestador
and farmacia_lotes.LOTE_DESDE >='2022-04-01'

GROUP BY farmacia_lotes.CLOTE
ORDER BY farmacia_lotes.LOTE_DESDE DESC
