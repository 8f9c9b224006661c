SELECT
personas.CPERSONA,
personas.PERSONA,
afiliados.CAFILIADO,
afiliados.CPLAN
FROM
afiliados
INNER JOIN personas ON afiliados.CPERSONA = personas.CPERSONA
WHERE
personas.NRO_DOC= :nro_doc
AND
afiliados.CAFILIADO_ESTADO in (1,20)
ORDER BY
afiliados.GP ASC
