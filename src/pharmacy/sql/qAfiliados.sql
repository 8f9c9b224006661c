SELECT
personas.PERSONA,
personas.NRO_DOC,
personas.FEC_NAC,
personas.DOMICILIO_NOMBRE,
personas.DOMICILIO_NRO,
personas.CPERSONA,
afiliados.CAFILIADO,
afiliados.COBRA_SOCIAL,
obras_sociales.OBRA_SOCIAL,
afiliados.VIGENTE,
afiliados.CAFILIADO_ESTADO,
afiliados_estados.AFILIADO_ESTADO,
planes.CPLAN,
	obras_sociales.SIGLA,
 
	planes.PLAN
FROM
personas
INNER JOIN afiliados ON personas.CPERSONA = afiliados.CPERSONA
INNER JOIN obras_sociales ON afiliados.COBRA_SOCIAL = obras_sociales.COBRA_SOCIAL
INNER JOIN afiliados_estados ON afiliados.CAFILIADO_ESTADO = afiliados_estados.CAFILIADO_ESTADO
INNER JOIN planes ON afiliados.CPLAN = planes.CPLAN
WHERE personas.NRO_DOC = 28456789 AND afiliados.CAFILIADO_ESTADO in (1,20)
