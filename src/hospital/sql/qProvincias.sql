SELECT
provincias.PROVINCIA
FROM
provincias
WHERE
provincias.VIGENTE = 1
ORDER BY provincias.PROVINCIA
