-- The scoped schema: what one provider's own database account sees of the central database.
--
-- Beside the central schema @CENTRAL@ (never altered here) it creates:
--   @SCOPED@          views named as the tables the client uses, each showing the account only
--                     the rows its provider may see and, where the provider's reading reaches
--                     wider than what it may write, write views named after what they hold;
--   @SCOPED@_admin    what the accounts must not read: which account acts for which CUIT
--                     (cuentas), each provider's own FTP login (ftp_cuentas), and the view
--                     that chooses the prescription lines a pharmacy may change;
--   the roles `@SCOPED@_farmacia` (a CUIT with a pharmacy branch) and `@SCOPED@_prestador`
--                     (any other CUIT), both holding `@SCOPED@_comun`;
--   the locked account '@SCOPED@_definer'@'localhost', in whose name the views read and
--                     write the central tables (no one logs in with it).
-- An account granted one of the two roles (as its default role) reaches nothing else: not the
-- central tables, not the admin schema. scripts/provision-accounts loads this file (replacing
-- @CENTRAL@ and @SCOPED@ first; names of letters, digits and "_" only) and creates the accounts.
-- Loading it again replaces the views and the roles' privileges and keeps the admin tables' rows.
-- It needs db/indexes.sql in the central schema (vademecum_trigramas). Plain statements, each
-- ending with a semicolon at the end of its line.
--
-- Who is the provider: the account's user name (USER() up to its "@": the login, never the
-- views' definer) is looked up in @SCOPED@_admin.cuentas, which gives its CUIT; the provider's
-- branches are the rows of prestadores with that CUIL, in force or not. A pharmacy account is one
-- whose CUIT has a branch of type 40. Every view looks the account up itself, with a subquery on
-- cuentas and prestadores: MariaDB 10.11 refuses writes through a view whose condition reads
-- another view (ERROR 1356).
--
-- What a pharmacy reads of others is what its lookups need: the prescriptions in its dispensing
-- window (orders in state 4 loaded in the last 8 days, the widest of the lookups' windows), the
-- medicine delivery orders, and the orders it dispensed. Of another pharmacy's dispensation on
-- such an order it sees only that the line was dispensed, by which pharmacy and when.

-- ---------------------------------------------------------------------------
-- The definer, the admin schema and the scoped schema
-- ---------------------------------------------------------------------------

CREATE DATABASE IF NOT EXISTS `@SCOPED@` CHARACTER SET utf8mb4;
CREATE DATABASE IF NOT EXISTS `@SCOPED@_admin` CHARACTER SET utf8mb4;

CREATE USER IF NOT EXISTS '@SCOPED@_definer'@'localhost' ACCOUNT LOCK;
ALTER USER '@SCOPED@_definer'@'localhost' ACCOUNT LOCK;
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '@SCOPED@_definer'@'localhost';
GRANT SELECT ON `@CENTRAL@`.* TO '@SCOPED@_definer'@'localhost';
GRANT SELECT ON `@SCOPED@_admin`.* TO '@SCOPED@_definer'@'localhost';
-- The writes the views carry, and no other.
GRANT UPDATE ON `@CENTRAL@`.prestadores TO '@SCOPED@_definer'@'localhost';
GRANT INSERT ON `@CENTRAL@`.apk_prestadores_eventos TO '@SCOPED@_definer'@'localhost';
GRANT INSERT, UPDATE ON `@CENTRAL@`.hc_consultas TO '@SCOPED@_definer'@'localhost';
GRANT UPDATE ON `@CENTRAL@`.ordenes TO '@SCOPED@_definer'@'localhost';
GRANT INSERT, UPDATE, DELETE ON `@CENTRAL@`.ordenes_deta_receta TO '@SCOPED@_definer'@'localhost';
GRANT INSERT ON `@CENTRAL@`.atenciones_sin_orden TO '@SCOPED@_definer'@'localhost';
GRANT INSERT ON `@CENTRAL@`.atencion_sin_orden_deta TO '@SCOPED@_definer'@'localhost';
GRANT INSERT, UPDATE ON `@CENTRAL@`.internaciones TO '@SCOPED@_definer'@'localhost';
GRANT INSERT ON `@CENTRAL@`.internaciones_enfermeria TO '@SCOPED@_definer'@'localhost';
GRANT INSERT ON `@CENTRAL@`.internaciones_medicamentos TO '@SCOPED@_definer'@'localhost';

-- The account's user name (no "@" in it) and the CUIT it acts for. One CUIT may have several
-- accounts (one per machine, say); an account acts for one CUIT. A disabled account (VIGENTE 0)
-- is locked, and sees nothing should a session of it still be open.
CREATE TABLE IF NOT EXISTS `@SCOPED@_admin`.cuentas (
  CUENTA VARCHAR(80) NOT NULL,
  CUIL BIGINT NOT NULL,
  VIGENTE TINYINT(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (CUENTA),
  KEY idx_cuentas_cuil (CUIL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A provider's own login on the FTP server (confined there to the provider's folders), handed
-- out by @SCOPED@.ftp_app in place of the shared one. PATH_COMPLETO and PATH_ACTUA, when set,
-- replace the shared folders (as that login sees them).
CREATE TABLE IF NOT EXISTS `@SCOPED@_admin`.ftp_cuentas (
  CUIL BIGINT NOT NULL,
  USUARIO VARCHAR(100) NOT NULL,
  CLAVE VARCHAR(100) NOT NULL,
  PATH_COMPLETO VARCHAR(254) DEFAULT NULL,
  PATH_ACTUA VARCHAR(255) DEFAULT NULL,
  VIGENTE TINYINT(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (CUIL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------
-- The provider itself, its event log, announcements, FTP settings, versions
-- ---------------------------------------------------------------------------

-- Its own branches: the columns sign-in and the key change read. The key change writes CLAVE_APP.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.prestadores AS
SELECT p.CPRESTADOR, p.PRESTADOR, p.TRATAMIENTO, p.CUIL, p.VIGENTE, p.CPRESTADOR_TIPO, p.DOMICILIO, p.ES_CLINICA, p.CLAVE_APP
FROM `@CENTRAL@`.prestadores p
WHERE p.CUIL IN (SELECT k.CUIL FROM `@SCOPED@_admin`.cuentas k WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
WITH CHECK OPTION;

-- Its own events, written only.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.apk_prestadores_eventos AS
SELECT e.CAPK_PRESTADORES_EVENTOS, e.CUIL, e.EVENTO, e.EVENTO_DETALLES, e.VERSION_SISTEMA, e.FALTA, e.USUALTA
FROM `@CENTRAL@`.apk_prestadores_eventos e
WHERE e.CUIL IN (SELECT k.CUIL FROM `@SCOPED@_admin`.cuentas k WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
WITH CHECK OPTION;

-- Announcements for every provider (no CUIL) and those addressed to this one.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.apk_prestadores_anuncios AS
SELECT a.CAPK_PRESTADORES_ANUNCIOS, a.CUIL, a.ANUNCIO, a.ANUNCIO_DETALLE, a.ANUNCIO_URL, a.VIGENTE, a.ANUNCIO_FEC_VENCIMIENTO
FROM `@CENTRAL@`.apk_prestadores_anuncios a
WHERE a.CUIL IS NULL OR a.CUIL IN (SELECT k.CUIL FROM `@SCOPED@_admin`.cuentas k WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1);

-- The FTP server's settings, with the provider's own login (and folders) where it has one.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ftp_app AS
SELECT f.CINTERNO, f.HOST, f.PUERTO,
  IF(c.CUIL IS NULL, f.USUARIO, c.USUARIO) AS USUARIO,
  IF(c.CUIL IS NULL, f.CLAVE, c.CLAVE) AS CLAVE,
  COALESCE(c.PATH_COMPLETO, f.PATH_COMPLETO) AS PATH_COMPLETO,
  COALESCE(c.PATH_ACTUA, f.PATH_ACTUA) AS PATH_ACTUA,
  f.VIGENTE
FROM `@CENTRAL@`.ftp_app f
LEFT JOIN `@SCOPED@_admin`.ftp_cuentas c ON c.VIGENTE = 1 AND c.CUIL IN (SELECT k.CUIL FROM `@SCOPED@_admin`.cuentas k WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1);

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ftp_actualizador AS
SELECT * FROM `@CENTRAL@`.ftp_actualizador;

-- ---------------------------------------------------------------------------
-- Catalogues, price list, persons and affiliations: read by every provider
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.obras_sociales AS
SELECT * FROM `@CENTRAL@`.obras_sociales;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.planes AS
SELECT * FROM `@CENTRAL@`.planes;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.parentescos AS
SELECT * FROM `@CENTRAL@`.parentescos;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.afiliados_estados AS
SELECT * FROM `@CENTRAL@`.afiliados_estados;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.provincias AS
SELECT * FROM `@CENTRAL@`.provincias;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.localidades AS
SELECT * FROM `@CENTRAL@`.localidades;
-- Also the lock that numbers the orders and admissions of branch 61 (SELECT ... FOR UPDATE).
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.sucursales AS
SELECT * FROM `@CENTRAL@`.sucursales;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes_tipos AS
SELECT * FROM `@CENTRAL@`.ordenes_tipos;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.nomencladores AS
SELECT * FROM `@CENTRAL@`.nomencladores;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.vademecum AS
SELECT * FROM `@CENTRAL@`.vademecum;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.vademecum_trigramas AS
SELECT * FROM `@CENTRAL@`.vademecum_trigramas;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.farma_codigosventas AS
SELECT * FROM `@CENTRAL@`.farma_codigosventas;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.medicamentos_precios AS
SELECT * FROM `@CENTRAL@`.medicamentos_precios;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.personas AS
SELECT * FROM `@CENTRAL@`.personas;
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.afiliados AS
SELECT * FROM `@CENTRAL@`.afiliados;

-- ---------------------------------------------------------------------------
-- Orders, consultation records, prescription lines
-- ---------------------------------------------------------------------------

-- The orders it performs; for a pharmacy also the prescriptions of its dispensing window and
-- the orders it dispensed. Neither their remarks nor their diagnosis.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes AS
SELECT o.CSUCURSAL, o.CORDEN, o.CINTERNO, o.CAFILIADO, o.CPERSONA, o.PERSONA, o.CPLAN, o.CORDEN_TIPO,
  o.CORDEN_ESTADO, o.CPRESTADOR_REALIZA, o.PRESTADOR_REALIZA, o.FECHA_CARGA, o.SI_PMI, o.CVALIDACION
FROM `@CENTRAL@`.ordenes o
WHERE o.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
   OR (EXISTS (SELECT 1 FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40)
       AND ((o.CORDEN_ESTADO = 4 AND o.FECHA_CARGA >= CURDATE() - INTERVAL 8 DAY)
            OR EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes_deta_receta l
                       JOIN `@CENTRAL@`.prestadores p ON p.CPRESTADOR = l.CFARMACIA_ENTREGA
                       JOIN `@SCOPED@_admin`.cuentas k ON k.CUIL = p.CUIL
                       WHERE l.CINTERNO = o.CINTERNO AND k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)));

-- The P.M.I. mark a pharmacy sets on an order it dispenses (once a line of the order is its own).
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes_modificaciones AS
SELECT o.CINTERNO, o.SI_PMI, o.OBSERVACIONES
FROM `@CENTRAL@`.ordenes o
WHERE EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes_deta_receta l
              JOIN `@CENTRAL@`.prestadores p ON p.CPRESTADOR = l.CFARMACIA_ENTREGA
              JOIN `@SCOPED@_admin`.cuentas k ON k.CUIL = p.CUIL
              WHERE l.CINTERNO = o.CINTERNO AND k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
WITH CHECK OPTION;

-- The practice lines of the orders it performs.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes_deta AS
SELECT d.CINTERNO, d.NDETALLE, d.CNOMENCLADOR, d.CPRACTICA, d.PRACTICA
FROM `@CENTRAL@`.ordenes_deta d
WHERE EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes o WHERE o.CINTERNO = d.CINTERNO
              AND o.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1));

-- The consultation records of the orders it performs, which it creates and validates and whose
-- report it writes; for a pharmacy also those of the prescriptions in its dispensing window,
-- whose report (INFORME) its role may not read.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.hc_consultas AS
SELECT h.*
FROM `@CENTRAL@`.hc_consultas h
WHERE EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes o WHERE o.CINTERNO = h.CINTERNO
              AND (o.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
                   OR (o.CORDEN_ESTADO = 4 AND o.FECHA_CARGA >= CURDATE() - INTERVAL 8 DAY
                       AND EXISTS (SELECT 1 FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40))))
WITH CHECK OPTION;

-- The prescription lines it may read: those of the orders it performs, those it dispensed, and for
-- a pharmacy those of the prescriptions in its dispensing window, of the delivery orders and of
-- the orders it dispensed. What a line's dispensation wrote (quantity, prices, product) is shown
-- only while the line is not dispensed or was dispensed by this provider (suya); of another's
-- dispensation the line shows only its pharmacy and its time (FENTREGA stays a plain column, so
-- the pharmacy's history reads its 90 days through the index on CFARMACIA_ENTREGA, FENTREGA).
-- Read only: the writes go through the views below.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes_deta_receta AS
SELECT l.CINTERNO, l.NDETALLE, l.CMEDICAMENTO_PRECIO, l.MEDICAMENTO, l.PRESENTACION,
  IF(IFNULL(l.CFARMACIA_ENTREGA, 0) = 0 OR suya.CPRESTADOR IS NOT NULL, l.CANTIDAD, NULL) AS CANTIDAD,
  l.CANTIDAD_AUTORIZADA,
  l.FENTREGA,
  IF(IFNULL(l.CFARMACIA_ENTREGA, 0) = 0 OR suya.CPRESTADOR IS NOT NULL, l.PR_VENTA, NULL) AS PR_VENTA,
  l.OBSERVACION, l.CFARMACIA_ENTREGA,
  IF(IFNULL(l.CFARMACIA_ENTREGA, 0) = 0 OR suya.CPRESTADOR IS NOT NULL, l.CBARRA_ENTREGADO, NULL) AS CBARRA_ENTREGADO,
  IF(IFNULL(l.CFARMACIA_ENTREGA, 0) = 0 OR suya.CPRESTADOR IS NOT NULL, l.PRESENTACION_ENTREGADO, NULL) AS PRESENTACION_ENTREGADO,
  IF(IFNULL(l.CFARMACIA_ENTREGA, 0) = 0 OR suya.CPRESTADOR IS NOT NULL, l.PR_KAIROS, NULL) AS PR_KAIROS,
  l.FALTA, l.USUALTA,
  IF(IFNULL(l.CFARMACIA_ENTREGA, 0) = 0 OR suya.CPRESTADOR IS NOT NULL, l.FMODI, NULL) AS FMODI,
  IF(IFNULL(l.CFARMACIA_ENTREGA, 0) = 0 OR suya.CPRESTADOR IS NOT NULL, l.USUMODI, NULL) AS USUMODI
FROM `@CENTRAL@`.ordenes_deta_receta l
LEFT JOIN `@CENTRAL@`.prestadores suya ON suya.CPRESTADOR = l.CFARMACIA_ENTREGA
  AND suya.CUIL IN (SELECT k.CUIL FROM `@SCOPED@_admin`.cuentas k WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
WHERE l.CFARMACIA_ENTREGA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
   OR EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes o WHERE o.CINTERNO = l.CINTERNO
              AND (o.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
                   OR (o.CORDEN_ESTADO = 4 AND o.FECHA_CARGA >= CURDATE() - INTERVAL 8 DAY
                       AND EXISTS (SELECT 1 FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40))))
   OR (EXISTS (SELECT 1 FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40)
       AND (EXISTS (SELECT 1 FROM `@CENTRAL@`.entregas_enca e WHERE e.CINTERNO = l.CINTERNO)
            OR EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes_deta_receta s
                       JOIN `@CENTRAL@`.prestadores p ON p.CPRESTADOR = s.CFARMACIA_ENTREGA
                       JOIN `@SCOPED@_admin`.cuentas k ON k.CUIL = p.CUIL
                       WHERE s.CINTERNO = l.CINTERNO AND k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)));

-- New prescription lines: a doctor's, on an order it performs and not dispensed (its role may not
-- set the dispensing columns); a pharmacy's, dispensed by itself on a prescription of its
-- dispensing window or on a delivery order.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes_deta_receta_altas AS
SELECT l.CINTERNO, l.NDETALLE, l.CMEDICAMENTO_PRECIO, l.MEDICAMENTO, l.PRESENTACION, l.CANTIDAD,
  l.CANTIDAD_AUTORIZADA, l.FENTREGA, l.PR_VENTA, l.CFARMACIA_ENTREGA, l.CBARRA_ENTREGADO,
  l.PRESENTACION_ENTREGADO, l.PR_KAIROS, l.FALTA, l.USUALTA
FROM `@CENTRAL@`.ordenes_deta_receta l
WHERE (l.CFARMACIA_ENTREGA IS NULL
       AND EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes o WHERE o.CINTERNO = l.CINTERNO
                   AND o.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)))
   OR (l.CFARMACIA_ENTREGA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40)
       AND (EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes o WHERE o.CINTERNO = l.CINTERNO
                    AND o.CORDEN_ESTADO = 4 AND o.FECHA_CARGA >= CURDATE() - INTERVAL 8 DAY)
            OR EXISTS (SELECT 1 FROM `@CENTRAL@`.entregas_enca e WHERE e.CINTERNO = l.CINTERNO)))
WITH CHECK OPTION;

-- The lines a pharmacy may change: its own (annulling one frees it), and the free lines of the
-- prescriptions in its dispensing window and of the delivery orders (dispensing one makes it its
-- own). The view below chooses the rows; this one checks the result: a line ends free or its own,
-- never another pharmacy's. This view is made in the name of the loading account and given the
-- views' definer at the end, once the roles hold their privileges: MariaDB 10.11 refuses a column
-- privilege on a view that reads a view made in another account's name (ERROR 1356), though it
-- runs such a view well.
CREATE OR REPLACE DEFINER = CURRENT_USER SQL SECURITY DEFINER VIEW `@SCOPED@_admin`.lineas_modificables AS
SELECT l.CINTERNO, l.NDETALLE, l.CFARMACIA_ENTREGA, l.FENTREGA, l.FMODI, l.USUMODI, l.PRESENTACION_ENTREGADO,
  l.CBARRA_ENTREGADO, l.CANTIDAD, l.CANTIDAD_AUTORIZADA, l.PR_VENTA, l.PR_KAIROS
FROM `@CENTRAL@`.ordenes_deta_receta l
WHERE l.CFARMACIA_ENTREGA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40)
   OR ((l.CFARMACIA_ENTREGA IS NULL OR l.CFARMACIA_ENTREGA = 0)
       AND EXISTS (SELECT 1 FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40)
       AND (EXISTS (SELECT 1 FROM `@CENTRAL@`.ordenes o WHERE o.CINTERNO = l.CINTERNO
                    AND o.CORDEN_ESTADO = 4 AND o.FECHA_CARGA >= CURDATE() - INTERVAL 8 DAY)
            OR EXISTS (SELECT 1 FROM `@CENTRAL@`.entregas_enca e WHERE e.CINTERNO = l.CINTERNO)));

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes_deta_receta_modificaciones AS
SELECT * FROM `@SCOPED@_admin`.lineas_modificables
WHERE CFARMACIA_ENTREGA IS NULL OR CFARMACIA_ENTREGA = 0
   OR CFARMACIA_ENTREGA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40)
WITH LOCAL CHECK OPTION;

-- The lines a pharmacy may delete: those it dispensed.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.ordenes_deta_receta_bajas AS
SELECT l.CINTERNO, l.NDETALLE, l.MEDICAMENTO, l.PRESENTACION, l.CFARMACIA_ENTREGA
FROM `@CENTRAL@`.ordenes_deta_receta l
WHERE l.CFARMACIA_ENTREGA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40);

-- Medicine delivery orders, for a pharmacy: found by DNI and number, as the client looks them up.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.entregas_enca AS
SELECT e.*
FROM `@CENTRAL@`.entregas_enca e
WHERE EXISTS (SELECT 1 FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40);

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.entregas_deta AS
SELECT d.*
FROM `@CENTRAL@`.entregas_deta d
WHERE EXISTS (SELECT 1 FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1 AND p.CPRESTADOR_TIPO = 40);

-- ---------------------------------------------------------------------------
-- Orders of branch 61 and hospitalisation: its own
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.atenciones_sin_orden AS
SELECT a.*
FROM `@CENTRAL@`.atenciones_sin_orden a
WHERE a.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
WITH CHECK OPTION;

-- The numbers of every provider's orders, and nothing else of them: a new order takes the newest
-- number of its branch plus one, under the branch's lock.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.atenciones_sin_orden_numeros AS
SELECT a.CSUCURSAL, a.CORDEN FROM `@CENTRAL@`.atenciones_sin_orden a;

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.atencion_sin_orden_deta AS
SELECT d.*
FROM `@CENTRAL@`.atencion_sin_orden_deta d
WHERE EXISTS (SELECT 1 FROM `@CENTRAL@`.atenciones_sin_orden a WHERE a.CINTERNO = d.CINTERNO
              AND a.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1))
WITH CHECK OPTION;

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.internaciones AS
SELECT i.*
FROM `@CENTRAL@`.internaciones i
WHERE i.CCLINICA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1)
WITH CHECK OPTION;

-- The numbers of every clinic's admissions, and nothing else of them.
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.internaciones_numeros AS
SELECT i.CSUCURSAL, i.CINTERNACION FROM `@CENTRAL@`.internaciones i;

-- Notes on its admissions (a note keys its admission by the admission's number written as text).
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.internaciones_enfermeria AS
SELECT n.*
FROM `@CENTRAL@`.internaciones_enfermeria n
WHERE EXISTS (SELECT 1 FROM `@CENTRAL@`.internaciones i WHERE i.CSUCURSAL = n.CSUCURSAL AND i.CINTERNACION = n.CINTERNO
              AND i.CCLINICA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1))
WITH CHECK OPTION;

-- Medicines given on its admissions (keyed by the admission's internal key).
CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.internaciones_medicamentos AS
SELECT m.*
FROM `@CENTRAL@`.internaciones_medicamentos m
WHERE EXISTS (SELECT 1 FROM `@CENTRAL@`.internaciones i WHERE i.CINTERNO = m.CINTERNO
              AND i.CCLINICA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1))
WITH CHECK OPTION;

-- ---------------------------------------------------------------------------
-- Settlements: its own
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.farmacia_lotes AS
SELECT f.*
FROM `@CENTRAL@`.farmacia_lotes f
WHERE f.CFARMACIA_ENTREGA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1);

CREATE OR REPLACE DEFINER = '@SCOPED@_definer'@'localhost' SQL SECURITY DEFINER VIEW `@SCOPED@`.liquidacion_prestadores AS
SELECT s.*
FROM `@CENTRAL@`.liquidacion_prestadores s
WHERE s.CPRESTADOR_REALIZA IN (SELECT p.CPRESTADOR FROM `@SCOPED@_admin`.cuentas k JOIN `@CENTRAL@`.prestadores p ON p.CUIL = k.CUIL WHERE k.CUENTA = SUBSTRING_INDEX(USER(), '@', 1) AND k.VIGENTE = 1);

-- The definer writes through the helper view of the lines a pharmacy may change.
GRANT UPDATE ON `@SCOPED@_admin`.lineas_modificables TO '@SCOPED@_definer'@'localhost';

-- ---------------------------------------------------------------------------
-- Roles: exactly what the client's statements need
-- ---------------------------------------------------------------------------

CREATE ROLE IF NOT EXISTS `@SCOPED@_comun`;
CREATE ROLE IF NOT EXISTS `@SCOPED@_farmacia`;
CREATE ROLE IF NOT EXISTS `@SCOPED@_prestador`;
REVOKE ALL PRIVILEGES, GRANT OPTION FROM `@SCOPED@_comun`;
REVOKE ALL PRIVILEGES, GRANT OPTION FROM `@SCOPED@_farmacia`;
REVOKE ALL PRIVILEGES, GRANT OPTION FROM `@SCOPED@_prestador`;
GRANT `@SCOPED@_comun` TO `@SCOPED@_farmacia`;
GRANT `@SCOPED@_comun` TO `@SCOPED@_prestador`;

-- Every provider.
GRANT SELECT, UPDATE (CLAVE_APP) ON `@SCOPED@`.prestadores TO `@SCOPED@_comun`;
GRANT INSERT ON `@SCOPED@`.apk_prestadores_eventos TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.apk_prestadores_anuncios TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.ftp_app TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.ftp_actualizador TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.obras_sociales TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.planes TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.parentescos TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.afiliados_estados TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.provincias TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.localidades TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.sucursales TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.ordenes_tipos TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.nomencladores TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.vademecum TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.vademecum_trigramas TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.farma_codigosventas TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.medicamentos_precios TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.personas TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.afiliados TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.ordenes TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.ordenes_deta TO `@SCOPED@_comun`;
GRANT SELECT (CINTERNO, NDETALLE, CPERSONA, CPRESTADOR, CNOMENCLADOR, FECHA, CVALIDACION, FVALIDACION, SI_INFORMADO, FALTA, FMODI, USUMODI) ON `@SCOPED@`.hc_consultas TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.ordenes_deta_receta TO `@SCOPED@_comun`;
GRANT SELECT, INSERT ON `@SCOPED@`.atenciones_sin_orden TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.atenciones_sin_orden_numeros TO `@SCOPED@_comun`;
GRANT SELECT, INSERT ON `@SCOPED@`.atencion_sin_orden_deta TO `@SCOPED@_comun`;
GRANT SELECT, INSERT, UPDATE (FECHA_ALTA, HORA_ALTA, USUMODI, FMODI) ON `@SCOPED@`.internaciones TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.internaciones_numeros TO `@SCOPED@_comun`;
GRANT SELECT, INSERT ON `@SCOPED@`.internaciones_enfermeria TO `@SCOPED@_comun`;
GRANT SELECT, INSERT ON `@SCOPED@`.internaciones_medicamentos TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.farmacia_lotes TO `@SCOPED@_comun`;
GRANT SELECT ON `@SCOPED@`.liquidacion_prestadores TO `@SCOPED@_comun`;

-- A pharmacy: delivery orders and dispensing. It neither reads nor writes consultation reports.
GRANT SELECT ON `@SCOPED@`.entregas_enca TO `@SCOPED@_farmacia`;
GRANT SELECT ON `@SCOPED@`.entregas_deta TO `@SCOPED@_farmacia`;
GRANT INSERT (PR_VENTA, CINTERNO, NDETALLE, FALTA, USUALTA, PRESENTACION_ENTREGADO, CBARRA_ENTREGADO, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD, PR_KAIROS) ON `@SCOPED@`.ordenes_deta_receta_altas TO `@SCOPED@_farmacia`;
GRANT SELECT (CINTERNO, NDETALLE, CFARMACIA_ENTREGA), UPDATE (FENTREGA, FMODI, USUMODI, PRESENTACION_ENTREGADO, CBARRA_ENTREGADO, CFARMACIA_ENTREGA, CANTIDAD, CANTIDAD_AUTORIZADA, PR_VENTA, PR_KAIROS) ON `@SCOPED@`.ordenes_deta_receta_modificaciones TO `@SCOPED@_farmacia`;
GRANT SELECT, DELETE ON `@SCOPED@`.ordenes_deta_receta_bajas TO `@SCOPED@_farmacia`;
GRANT SELECT (CINTERNO, SI_PMI), UPDATE (SI_PMI, OBSERVACIONES) ON `@SCOPED@`.ordenes_modificaciones TO `@SCOPED@_farmacia`;

-- Any other provider: its consultation records and reports, the medicines it prescribes.
GRANT SELECT (INFORME), INSERT (CPERSONA, CINTERNO, NDETALLE, CPRESTADOR, CNOMENCLADOR, FECHA, SI_INFORMADO, FALTA), UPDATE (CVALIDACION, FMODI, FVALIDACION, SI_INFORMADO, INFORME) ON `@SCOPED@`.hc_consultas TO `@SCOPED@_prestador`;
GRANT INSERT (CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, PRESENTACION, CANTIDAD, CANTIDAD_AUTORIZADA, FALTA, USUALTA) ON `@SCOPED@`.ordenes_deta_receta_altas TO `@SCOPED@_prestador`;

-- ---------------------------------------------------------------------------
-- The view that chooses the lines a pharmacy may change takes the views' definer (see there)
-- ---------------------------------------------------------------------------

SELECT CONCAT('CREATE OR REPLACE DEFINER = ''@SCOPED@_definer''@''localhost'' SQL SECURITY DEFINER VIEW `@SCOPED@_admin`.', TABLE_NAME, ' AS ', VIEW_DEFINITION) INTO @vista FROM information_schema.VIEWS WHERE TABLE_SCHEMA = '@SCOPED@_admin' AND TABLE_NAME = 'lineas_modificables';
EXECUTE IMMEDIATE @vista;
