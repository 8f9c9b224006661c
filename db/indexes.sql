-- What the central database needs, beyond the keys of db/schema.sql, for the client's statements
-- to stay fast at scale (measured by bench/scale). Load it right after schema.sql, into the same
-- database; it may also be loaded into a database that already holds rows. Plain statements,
-- each ending with a semicolon at the end of its line (no DELIMITER is needed).

-- The clinic's inpatients (qInternados: open admissions of branch 61 notified in the last three
-- months) and its hospitalisation history (qHistorialInternaciones: branch 61, discharged in the
-- last three months) read only the clinic's admissions of branch 61 with this index.
ALTER TABLE internaciones ADD INDEX idx_internaciones_clinica_sucursal (CCLINICA, CSUCURSAL, FECHA_ALTA, FECHA_DENUNCIA);

-- The vademecum search (qVademecum with "DROGA LIKE '%text%' OR PRESENTACION LIKE '%text%'")
-- cannot use an index: a text that matches nothing reads every row. Every row's three-character
-- pieces of DROGA and PRESENTACION are kept here (one row per distinct piece, compared as the
-- two columns compare: same character set and collation), so the search only reads the rows
-- that hold the pieces of a text of three characters or more. Triggers keep it up to date; rows
-- left over from rows deleted without triggers (TRUNCATE) only cost time, never rows found.
CREATE TABLE vademecum_trigramas (
  TRIGRAMA VARCHAR(3) NOT NULL,
  CVADEMECUM INT NOT NULL,
  PRIMARY KEY (TRIGRAMA, CVADEMECUM),
  KEY idx_trigramas_vademecum (CVADEMECUM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The pieces of the rows already there.
INSERT IGNORE INTO vademecum_trigramas (TRIGRAMA, CVADEMECUM)
SELECT SUBSTRING(t.TEXTO, p.N, 3), t.CVADEMECUM
FROM (SELECT CVADEMECUM, DROGA AS TEXTO FROM vademecum UNION ALL SELECT CVADEMECUM, PRESENTACION FROM vademecum) t
JOIN (WITH RECURSIVE posiciones (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM posiciones WHERE N < 253) SELECT N FROM posiciones) p
  ON p.N <= CHAR_LENGTH(t.TEXTO) - 2;

-- A new row's pieces.
CREATE TRIGGER vademecum_trigramas_alta AFTER INSERT ON vademecum FOR EACH ROW
INSERT IGNORE INTO vademecum_trigramas (TRIGRAMA, CVADEMECUM)
SELECT SUBSTRING(t.TEXTO, p.N, 3), NEW.CVADEMECUM
FROM (SELECT NEW.DROGA AS TEXTO UNION ALL SELECT NEW.PRESENTACION) t
JOIN (WITH RECURSIVE posiciones (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM posiciones WHERE N < 253) SELECT N FROM posiciones) p
  ON p.N <= CHAR_LENGTH(t.TEXTO) - 2;

-- A changed row: its old pieces go, then its new ones come.
CREATE TRIGGER vademecum_trigramas_cambio AFTER UPDATE ON vademecum FOR EACH ROW
DELETE FROM vademecum_trigramas WHERE CVADEMECUM = OLD.CVADEMECUM;

CREATE TRIGGER vademecum_trigramas_cambio_alta AFTER UPDATE ON vademecum FOR EACH ROW FOLLOWS vademecum_trigramas_cambio
INSERT IGNORE INTO vademecum_trigramas (TRIGRAMA, CVADEMECUM)
SELECT SUBSTRING(t.TEXTO, p.N, 3), NEW.CVADEMECUM
FROM (SELECT NEW.DROGA AS TEXTO UNION ALL SELECT NEW.PRESENTACION) t
JOIN (WITH RECURSIVE posiciones (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM posiciones WHERE N < 253) SELECT N FROM posiciones) p
  ON p.N <= CHAR_LENGTH(t.TEXTO) - 2;

-- A deleted row's pieces.
CREATE TRIGGER vademecum_trigramas_baja AFTER DELETE ON vademecum FOR EACH ROW
DELETE FROM vademecum_trigramas WHERE CVADEMECUM = OLD.CVADEMECUM;
