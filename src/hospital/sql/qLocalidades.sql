SELECT
localidades.CLOCALIDAD,
localidades.LOCALIDAD_SOLA,
localidades.CPROVINCIA,
localidades.PROVINCIA
FROM
localidades
where
localidades.PROVINCIA = :provincia
