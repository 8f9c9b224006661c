SELECT
planes.CPLAN,
planes.CARGO_OS
FROM
planes
WHERE
planes.CPLAN= :cplan
