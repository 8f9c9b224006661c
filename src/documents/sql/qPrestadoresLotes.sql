SELECT
	liquidacion_prestadores.LOTE_LIQUIDADO
FROM
	liquidacion_prestadores
WHERE
	liquidacion_prestadores.CPRESTADOR_REALIZA = :cprestador
GROUP BY
	liquidacion_prestadores.LOTE_LIQUIDADO
ORDER BY
	liquidacion_prestadores.LOTE_LIQUIDADO DESC
