SELECT
CONCAT(personas.PERSONA,' - DNI: ',personas.NRO_DOC) as persona_DNI,
CONCAT('F. Internación: ', DATE_FORMAT(internaciones.FECHA_INTERNACION,'%d/%m/%Y'),'F. Alta: ', DATE_FORMAT(internaciones.FECHA_ALTA,'%d/%m/%Y')) as fec_internacion,
concat('Diagnóstico: ',internaciones.DIAGNOSTICO) as texto_diagnostico,
internaciones.CINTERNACION,
internaciones.CINTERNO,
internaciones.CPERSONA,
internaciones.CAFILIADO,
internaciones.PERSONA,
personas.NRO_DOC,
personas.FEC_NAC,
personas.SEXO,
internaciones.FECHA_DENUNCIA,
internaciones.FECHA_INTERNACION,
internaciones.HORA_INTERNACION,
internaciones.DIAGNOSTICO,
internaciones.FECHA_ALTA,
internaciones.HORA_ALTA,
internaciones.CCLINICA,
internaciones.CLINICA,
internaciones.CPRESTADOR,
internaciones.PRESTADOR,
internaciones.FALTA,
internaciones.USUALTA,
internaciones.FMODI,
internaciones.USUMODI
FROM
internaciones
INNER JOIN personas ON internaciones.CPERSONA = personas.CPERSONA
where
internaciones.CCLINICA=:cClinica
AND
FECHA_ALTA > ADDDATE(now(),INTERVAL -3 MONTH)
and
internaciones.CSUCURSAL = 61
AND not ISNULL(internaciones.FECHA_ALTA)
