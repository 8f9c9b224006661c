SELECT
personas.NRO_DOC,
personas.PERSONA,
personas.CUIL,
personas.FEC_NAC,
if(personas.SEXO = 'F','FEMENINO','MASCULINO') AS SEXO,
parentescos.PARENTESCO,
afiliados_estados.AFILIADO_ESTADO
FROM
personas
INNER JOIN afiliados ON personas.CPERSONA = afiliados.CPERSONA
INNER JOIN parentescos ON afiliados.CPARENTESCO = parentescos.CPARENTESCO
INNER JOIN afiliados_estados ON afiliados.CAFILIADO_ESTADO = afiliados_estados.CAFILIADO_ESTADO
WHERE
afiliados.CGRUPO in 
(
SELECT
afiliados.CGRUPO
FROM
afiliados
INNER JOIN personas ON afiliados.CPERSONA = personas.CPERSONA
INNER JOIN afiliados_estados ON afiliados.CAFILIADO_ESTADO = afiliados_estados.CAFILIADO_ESTADO
WHERE
personas.NRO_DOC= :DNI
AND
afiliados.CAFILIADO_ESTADO in (1,20)
ORDER BY
afiliados_estados.PRIORIDAD ASC, afiliados.GP ASC
)
