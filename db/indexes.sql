-- What the central database needs, beyond the keys of db/schema.sql, for the client's statements
-- to stay fast at scale (measured by bench/scale), and the views whose names the client writes
-- through (below). Load it right after schema.sql, into the same database; it may also be loaded
-- into a database that already holds rows. Plain statements, each ending with a semicolon at the
-- end of its line (no DELIMITER is needed).

-- The clinic's inpatients (qInternados: open admissions of branch 61 notified in the last three
-- months) and its hospitalisation history (qHistorialInternaciones: branch 61, discharged in the
-- last three months) read only the clinic's admissions of branch 61 with this index.
ALTER TABLE internaciones ADD INDEX idx_internaciones_clinica_sucursal (CCLINICA, CSUCURSAL, FECHA_ALTA, FECHA_DENUNCIA);

-- The pharmacy's dispensation history (qHistorialFarmacia: the pharmacy's lines of the last 90
-- days, each joined to its order or delivery order) reads every column it needs of the lines
-- from this index, in date order, instead of one lookup of the line's row for each of them:
-- the busiest pharmacy's 3,800 lines took 43 ms of server time without it and 27 ms with it.
ALTER TABLE ordenes_deta_receta ADD INDEX idx_receta_farmacia_historial (CFARMACIA_ENTREGA, FENTREGA, PRESENTACION_ENTREGADO, CBARRA_ENTREGADO, CANTIDAD);

-- The doctor's consultation history (qHistorialConsultas and the program's equivalent: the
-- doctor's orders loaded in the last 90 days) reads the order's number, person and name from
-- this index instead of one lookup of the order's row for each: the busiest doctor's 1,500
-- orders took 23 ms of server time without it and 16 ms with it.
ALTER TABLE ordenes ADD INDEX idx_ordenes_realiza_historial (CPRESTADOR_REALIZA, FECHA_CARGA, CPERSONA, CSUCURSAL, CORDEN, PERSONA);

-- The vademecum search (qVademecum with "DROGA LIKE '%text%' OR PRESENTACION LIKE '%text%'")
-- cannot use an index: a text that matches nothing reads every row. Every row's two- and
-- three-character pieces of DROGA and PRESENTACION are kept here (one row per distinct piece,
-- compared as the two columns compare: same character set and collation), so the search only
-- reads the rows that hold the pieces of a text of two characters or more (a text of two is
-- its own piece; what the pharmacist has typed after a pause is often that short). A text of
-- one character is searched by the LIKE alone. Triggers keep it up to date; rows
-- left over from rows deleted without triggers (TRUNCATE) only cost time, never rows found.
CREATE TABLE vademecum_trigramas (
  TRIGRAMA VARCHAR(3) NOT NULL,
  CVADEMECUM INT NOT NULL,
  PRIMARY KEY (TRIGRAMA, CVADEMECUM),
  KEY idx_trigramas_vademecum (CVADEMECUM)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The pieces of the rows already there.
INSERT IGNORE INTO vademecum_trigramas (TRIGRAMA, CVADEMECUM)
SELECT SUBSTRING(t.TEXTO, p.N, l.L), t.CVADEMECUM
FROM (SELECT CVADEMECUM, DROGA AS TEXTO FROM vademecum UNION ALL SELECT CVADEMECUM, PRESENTACION FROM vademecum) t
JOIN (SELECT 2 AS L UNION ALL SELECT 3) l
JOIN (WITH RECURSIVE posiciones (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM posiciones WHERE N < 254) SELECT N FROM posiciones) p
  ON p.N <= CHAR_LENGTH(t.TEXTO) - l.L + 1;

-- A new row's pieces.
CREATE TRIGGER vademecum_trigramas_alta AFTER INSERT ON vademecum FOR EACH ROW
INSERT IGNORE INTO vademecum_trigramas (TRIGRAMA, CVADEMECUM)
SELECT SUBSTRING(t.TEXTO, p.N, l.L), NEW.CVADEMECUM
FROM (SELECT NEW.DROGA AS TEXTO UNION ALL SELECT NEW.PRESENTACION) t
JOIN (SELECT 2 AS L UNION ALL SELECT 3) l
JOIN (WITH RECURSIVE posiciones (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM posiciones WHERE N < 254) SELECT N FROM posiciones) p
  ON p.N <= CHAR_LENGTH(t.TEXTO) - l.L + 1;

-- A changed row: its old pieces go, then its new ones come.
CREATE TRIGGER vademecum_trigramas_cambio AFTER UPDATE ON vademecum FOR EACH ROW
DELETE FROM vademecum_trigramas WHERE CVADEMECUM = OLD.CVADEMECUM;

CREATE TRIGGER vademecum_trigramas_cambio_alta AFTER UPDATE ON vademecum FOR EACH ROW FOLLOWS vademecum_trigramas_cambio
INSERT IGNORE INTO vademecum_trigramas (TRIGRAMA, CVADEMECUM)
SELECT SUBSTRING(t.TEXTO, p.N, l.L), NEW.CVADEMECUM
FROM (SELECT NEW.DROGA AS TEXTO UNION ALL SELECT NEW.PRESENTACION) t
JOIN (SELECT 2 AS L UNION ALL SELECT 3) l
JOIN (WITH RECURSIVE posiciones (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM posiciones WHERE N < 254) SELECT N FROM posiciones) p
  ON p.N <= CHAR_LENGTH(t.TEXTO) - l.L + 1;

-- A deleted row's pieces.
CREATE TRIGGER vademecum_trigramas_baja AFTER DELETE ON vademecum FOR EACH ROW
DELETE FROM vademecum_trigramas WHERE CVADEMECUM = OLD.CVADEMECUM;

-- The names the client writes prescription lines and an order's P.M.I. mark through, and reads the
-- newest numbers of branch 61 from. Here they are the tables themselves; in a provider's scoped
-- schema (db/scoped.sql) views of these names let an account write only its own rows and read
-- every provider's numbers and nothing else of them, so the client sends the same statements to
-- both. Each acts with the rights of the account that uses it (SQL SECURITY INVOKER): the
-- program's account needs no more than it has on the tables.
CREATE OR REPLACE SQL SECURITY INVOKER VIEW ordenes_deta_receta_altas AS SELECT * FROM ordenes_deta_receta;
CREATE OR REPLACE SQL SECURITY INVOKER VIEW ordenes_deta_receta_modificaciones AS SELECT * FROM ordenes_deta_receta;
CREATE OR REPLACE SQL SECURITY INVOKER VIEW ordenes_deta_receta_bajas AS SELECT * FROM ordenes_deta_receta;
CREATE OR REPLACE SQL SECURITY INVOKER VIEW ordenes_modificaciones AS SELECT * FROM ordenes;
CREATE OR REPLACE SQL SECURITY INVOKER VIEW atenciones_sin_orden_numeros AS SELECT CSUCURSAL, CORDEN FROM atenciones_sin_orden;
CREATE OR REPLACE SQL SECURITY INVOKER VIEW internaciones_numeros AS SELECT CSUCURSAL, CINTERNACION FROM internaciones;
