-- Central database at scale for the named-query benchmark (bench/scale): 200 k persons,
-- 1 M orders with their consultation records, 3 M prescription lines, 50 k vademecum rows,
-- and the rows the other queries read (price list, deliveries, inpatients, settlements...).
-- Runs server-side on MariaDB from its sequence tables (seq_1_to_N), after db/schema.sql, into
-- an empty database. Deterministic: every value derives from the row number, dates from today.
--
-- Skew, as on the real central database:
--   doctors     100001 is the busiest (0.6 % of all orders, about 1,300 in 90 days); 100002 to
--               100121 hold 55 % between them; the other 4,879 share the rest.
--   patients    persons 1 to 1,000 are chronic patients: one order in five is theirs (about
--               200 orders each); the other orders spread over all 200 k persons.
--   pharmacies  200001 to 200010 dispense a tenth of the lines (about 40 a day each); 490 others
--               the rest.
--   clinics     300001 holds a quarter of the admissions.

SET SESSION unique_checks = 0, foreign_key_checks = 0, max_heap_table_size = 512 * 1024 * 1024;

-- ---------------------------------------------------------------------------
-- Reference tables
-- ---------------------------------------------------------------------------

INSERT INTO obras_sociales (COBRA_SOCIAL, OBRA_SOCIAL, SIGLA, RNOS)
SELECT seq, CONCAT('OBRA SOCIAL ', seq), CONCAT('OS', seq), CONCAT('1-', LPAD(seq, 4, '0'), '-', seq % 10)
FROM seq_1_to_5;

INSERT INTO planes (CPLAN, PLAN, COBRA_SOCIAL, CARGO_OS)
SELECT 10 + seq, CONCAT('PLAN ', seq * 100), 1 + seq % 5, ELT(1 + seq % 4, 40, 50, 70, 100)
FROM seq_0_to_19;

INSERT INTO parentescos (CPARENTESCO, PARENTESCO) VALUES
(1, 'Titular'), (2, 'Cónyuge'), (3, 'Hijo/a'), (4, 'Concubino/a');

INSERT INTO afiliados_estados (CAFILIADO_ESTADO, AFILIADO_ESTADO, PRIORIDAD) VALUES
(1, 'ACTIVO', 1), (20, 'ACTIVO (PERÍODO DE GRACIA)', 2), (5, 'SUSPENDIDO', 5), (3, 'BAJA', 9);

INSERT INTO sucursales (CSUCURSAL, SUCURSAL)
SELECT seq, CONCAT('DELEGACIÓN ', seq) FROM seq_1_to_20;
INSERT INTO sucursales (CSUCURSAL, SUCURSAL) VALUES (61, 'APP PRESTADORES');

INSERT INTO ordenes_tipos (CORDEN_TIPO, ORDEN_TIPO, IMPRIME_RECETA) VALUES
(1, 'CONSULTA', 1), (2, 'PRÁCTICAS AMBULATORIAS', 0), (3, 'RECETA', 1), (5, 'INTERNACIÓN', 0);

INSERT INTO provincias (CPROVINCIA, PROVINCIA, VIGENTE)
SELECT seq, CONCAT('PROVINCIA ', seq), seq % 12 <> 0 FROM seq_1_to_24;

INSERT INTO localidades (CLOCALIDAD, LOCALIDAD_SOLA, CPROVINCIA, PROVINCIA)
SELECT seq, CONCAT('LOCALIDAD ', seq), 1 + seq % 24, CONCAT('PROVINCIA ', 1 + seq % 24) FROM seq_1_to_2400;

INSERT INTO farma_codigosventas (CODIGO, VALOR) VALUES
('0', 'SIN CLASIFICAR'), ('1', 'VENTA LIBRE'), ('2', 'VENTA BAJO RECETA'), ('3', 'VENTA BAJO RECETA ARCHIVADA'),
('4', 'PSICOTRÓPICO'), ('5', 'ESTUPEFACIENTE');

-- 5,000 practices; one in 20 no longer in force.
INSERT INTO nomencladores (CNOMENCLADOR, CPRACTICA, PRACTICA, VIGENTE)
SELECT 1000 + seq, CONCAT(LPAD(1 + seq % 90, 2, '0'), '.', LPAD(seq DIV 90 % 100, 2, '0'), '.', LPAD(seq % 97, 2, '0')),
       CONCAT(ELT(1 + seq % 10, 'CONSULTA', 'ECOGRAFÍA', 'RADIOGRAFÍA', 'HEMOGRAMA', 'ELECTROCARDIOGRAMA',
                  'RESONANCIA', 'TOMOGRAFÍA', 'KINESIOLOGÍA', 'CURACIÓN', 'GLUCEMIA'), ' ', seq),
       seq % 20 <> 0
FROM seq_1_to_5000;

-- ---------------------------------------------------------------------------
-- Providers: 5,000 doctors, 500 pharmacies (type 40), 50 clinics
-- ---------------------------------------------------------------------------

INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, DOMICILIO, CLOCALIDAD,
                         LOCALIDAD, ES_CONSULTORIOS, ES_CLINICA, FALTA, USUALTA, CLAVE_APP)
SELECT 100000 + seq, CONCAT('MEDICO ', seq), 'Dr.', 20100000000 + seq * 7, 1, 1, CONCAT('CALLE ', seq),
       1 + seq % 2400, CONCAT('LOCALIDAD ', 1 + seq % 2400), 1, 0, NOW() - INTERVAL seq % 3000 DAY, 15,
       1000 + seq % 9000
FROM seq_1_to_5000;
INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, DOMICILIO, CLOCALIDAD,
                         LOCALIDAD, ES_CONSULTORIOS, ES_CLINICA, FALTA, USUALTA, CLAVE_APP)
SELECT 200000 + seq, CONCAT('FARMACIA ', seq), 'Farm.', 30100000000 + seq * 7, 1, 40, CONCAT('AVENIDA ', seq),
       1 + seq % 2400, CONCAT('LOCALIDAD ', 1 + seq % 2400), 0, 0, NOW() - INTERVAL seq % 3000 DAY, 15,
       1000 + seq % 9000
FROM seq_1_to_500;
INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, DOMICILIO, CLOCALIDAD,
                         LOCALIDAD, ES_CONSULTORIOS, ES_CLINICA, FALTA, USUALTA, CLAVE_APP)
SELECT 300000 + seq, CONCAT('CLINICA ', seq), 'Sres.', 30200000000 + seq * 7, 1, 2, CONCAT('BOULEVARD ', seq),
       1 + seq % 2400, CONCAT('LOCALIDAD ', 1 + seq % 2400), 0, 1, NOW() - INTERVAL seq % 3000 DAY, 15,
       1000 + seq % 9000
FROM seq_1_to_50;

-- ---------------------------------------------------------------------------
-- Persons and affiliations: 200 k persons in family groups of three
-- ---------------------------------------------------------------------------

INSERT INTO personas (CPERSONA, PERSONA, NRO_DOC, CUIL, FEC_NAC, SEXO, DOMICILIO_NOMBRE, DOMICILIO_NRO)
SELECT seq,
       CONCAT(ELT(1 + seq % 20, 'GONZÁLEZ', 'RODRÍGUEZ', 'GÓMEZ', 'FERNÁNDEZ', 'LÓPEZ', 'DÍAZ', 'MARTÍNEZ', 'PÉREZ',
                  'GARCÍA', 'SÁNCHEZ', 'ROMERO', 'SOSA', 'ÁLVAREZ', 'TORRES', 'RUIZ', 'RAMÍREZ', 'FLORES',
                  'BENÍTEZ', 'ACOSTA', 'MEDINA'), ', ',
              ELT(1 + seq DIV 20 % 16, 'MARÍA', 'JUAN', 'ANA', 'CARLOS', 'LAURA', 'JORGE', 'SOFÍA', 'LUIS',
                  'MARTA', 'PEDRO', 'LUCÍA', 'DIEGO', 'ELENA', 'PABLO', 'JULIA', 'TOMÁS'), ' ', seq),
       10000000 + seq * 199, 20000000000 + seq * 199, DATE '1935-01-01' + INTERVAL seq * 37 % 32000 DAY,
       IF(seq % 2 = 0, 'F', 'M'), CONCAT('CALLE ', seq % 500), seq % 3000
FROM seq_1_to_200000;

INSERT INTO afiliados (CAFILIADO, CPERSONA, CGRUPO, GP, CPARENTESCO, CAFILIADO_ESTADO, COBRA_SOCIAL, CPLAN, VIGENTE)
SELECT 500000 + seq, seq, 1 + (seq - 1) DIV 3, (seq - 1) % 3, 1 + (seq - 1) % 3,
       CASE WHEN seq % 100 < 90 THEN 1 WHEN seq % 100 < 95 THEN 20 WHEN seq % 100 < 98 THEN 5 ELSE 3 END,
       1 + (10 + (seq - 1) DIV 3 % 20) % 5, 10 + (seq - 1) DIV 3 % 20, seq % 100 < 95
FROM seq_1_to_200000;

-- Statistics of the tables joined below (the joins also name the key to look rows up by: a
-- plan that scanned a table for each row would take hours).
ANALYZE TABLE prestadores, nomencladores, personas, afiliados;

-- ---------------------------------------------------------------------------
-- 1 M orders over the last year, each with a practice line (a quarter with two) and a
-- consultation record (nine in ten validated, seven in ten reported)
-- ---------------------------------------------------------------------------

CREATE TEMPORARY TABLE gen_ordenes (
  I INT NOT NULL PRIMARY KEY,
  CPERSONA BIGINT NOT NULL,
  CPRESTADOR BIGINT NOT NULL,
  FECHA DATE NOT NULL,
  ENTREGADA TINYINT NOT NULL
) ENGINE=MEMORY;
-- ENTREGADA: an accepted order (state 4) whose lines a pharmacy dispensed.
INSERT INTO gen_ordenes
SELECT seq,
       IF(seq % 5 = 0, 1 + seq DIV 5 % 1000, 1 + seq * 7919 % 200000),
       CASE WHEN seq % 1000 < 6 THEN 100001
            WHEN seq % 1000 < 556 THEN 100002 + seq % 120
            ELSE 100122 + seq * 31 % 4879 END,
       CURDATE() - INTERVAL seq * 37 % 365 DAY,
       seq % 20 < 17 AND seq % 2 = 1
FROM seq_1_to_1000000;

INSERT INTO ordenes (CSUCURSAL, CORDEN, CINTERNO, CAFILIADO, CPERSONA, PERSONA, CPLAN, CORDEN_TIPO, CORDEN_ESTADO,
                     CPRESTADOR_SOLICITA, PRESTADOR_SOLICITA, CPRESTADOR_REALIZA, PRESTADOR_REALIZA,
                     CNOMENCLADOR_TIPO, FECHA_CARGA, FECHA_PRESTACION, FECHA_VTO, CVALIDACION, FALTA, USUALTA,
                     TOTAL_PACIENTE, TOTAL_COSEGURO)
SELECT 1 + g.I % 20, g.I, CONCAT('2', LPAD(g.I, 11, '0')), a.CAFILIADO, g.CPERSONA, p.PERSONA, a.CPLAN,
       ELT(1 + g.I % 10, 1, 1, 1, 1, 1, 1, 3, 3, 3, 2), IF(g.I % 20 < 17, 4, ELT(1 + g.I % 3, 1, 2, 9)),
       g.CPRESTADOR, CONCAT('MEDICO ', g.CPRESTADOR - 100000), g.CPRESTADOR, CONCAT('MEDICO ', g.CPRESTADOR - 100000),
       1, g.FECHA, g.FECHA, g.FECHA + INTERVAL 30 DAY, LPAD(CONV(g.I * 104729 % 60466176, 10, 36), 5, '0'),
       g.FECHA + INTERVAL g.I % 36000 SECOND, 15, g.I % 7 * 100, g.I % 3 * 50
FROM gen_ordenes g
STRAIGHT_JOIN personas p FORCE INDEX (PRIMARY) ON p.CPERSONA = g.CPERSONA
STRAIGHT_JOIN afiliados a FORCE INDEX (idx_afiliados_persona) ON a.CPERSONA = g.CPERSONA;

INSERT INTO ordenes_deta (CINTERNO, NDETALLE, CANTIDAD, CANTIDAD_SOLICITADA, CNOMENCLADOR, CPRACTICA, PRACTICA,
                          CPRESTADOR, FECHA_REALIZACION, FALTA, USUALTA)
SELECT CONCAT('2', LPAD(g.I, 11, '0')), s.seq, 1, 1, n.CNOMENCLADOR, n.CPRACTICA, n.PRACTICA, g.CPRESTADOR,
       g.FECHA, g.FECHA, 15
FROM gen_ordenes g
STRAIGHT_JOIN seq_1_to_2 s ON s.seq = 1 OR g.I % 4 = 0
STRAIGHT_JOIN nomencladores n FORCE INDEX (PRIMARY) ON n.CNOMENCLADOR = 1001 + (g.I * 3 + s.seq) % 5000;

INSERT INTO hc_consultas (CINTERNO, NDETALLE, CPERSONA, CPRESTADOR, CNOMENCLADOR, FECHA, CVALIDACION, FVALIDACION,
                          SI_INFORMADO, INFORME, FALTA, FMODI, USUMODI)
SELECT CONCAT('2', LPAD(g.I, 11, '0')), 1, g.CPERSONA, g.CPRESTADOR, 1001 + g.I * 3 % 5000, g.FECHA,
       IF(g.I % 10 = 0, NULL, LPAD(CONV(g.I * 104729 % 60466176, 10, 36), 5, '0')),
       IF(g.I % 10 = 0, NULL, g.FECHA + INTERVAL 9 HOUR + INTERVAL g.I % 28000 SECOND),
       g.I % 10 < 7,
       IF(g.I % 10 < 7,
          CONCAT('Paciente de ', 20 + g.I % 60, ' años. Consulta por ',
                 ELT(1 + g.I % 8, 'control de presión arterial', 'dolor lumbar de una semana',
                     'fiebre y odinofagia', 'control de diabetes tipo 2', 'cefalea tensional',
                     'tos productiva', 'control de embarazo', 'renovación de medicación crónica'),
                 '. Examen físico sin particularidades salvo lo referido. Se indica tratamiento, pautas de ',
                 'alarma y control en ', 7 + g.I % 30, ' días. ', REPEAT('Evolución favorable. ', g.I % 8)),
          NULL),
       g.FECHA, IF(g.I % 10 = 0, NULL, g.FECHA + INTERVAL 9 HOUR + INTERVAL g.I % 30000 SECOND), 7104
FROM gen_ordenes g;

-- ---------------------------------------------------------------------------
-- Catalogues: 60 k price-list rows, 50 k vademecum rows (one in ten out of force)
-- ---------------------------------------------------------------------------

CREATE TEMPORARY TABLE gen_drogas (N INT NOT NULL PRIMARY KEY, DROGA VARCHAR(60) NOT NULL) ENGINE=MEMORY;
INSERT INTO gen_drogas
SELECT seq, CONCAT(ELT(1 + seq % 25, 'AMOXI', 'IBUPRO', 'PARACE', 'ENALA', 'LOSAR', 'OMEPRA', 'ATORVA', 'METFOR',
                       'LEVOTI', 'CLONA', 'SALBU', 'DICLO', 'CEFA', 'AZITRO', 'PREDNI', 'BETA', 'LORA', 'SERTRA',
                       'FLUOXE', 'AMLO', 'CARVE', 'FUROSE', 'ESPIRO', 'RANITI', 'DEXA'),
                   ELT(1 + seq DIV 25 % 16, 'CILINA', 'FENO', 'TAMOL', 'PRIL', 'TAN', 'ZOL', 'STATINA', 'MINA',
                       'ROXINA', 'ZEPAM', 'TAMINA', 'FENAC', 'LEXINA', 'MICINA', 'SONA', 'DIPINO'))
FROM seq_0_to_399;

INSERT INTO medicamentos_precios (CMEDICAMENTO_PRECIO, CBARRA, NOMBRE, PR_VENTA, COSTO, MARGEN, FALTA, USUALTA, FMODI,
                                  USUMODI, CODIGO_VENTA)
SELECT s.seq, CONCAT('779', LPAD(s.seq, 10, '0')),
       CONCAT(d.DROGA, ' ', 5 * (1 + s.seq % 200), ' MG ', ELT(1 + s.seq % 5, 'COMPRIMIDOS', 'CÁPSULAS', 'JARABE',
              'SUSPENSIÓN ORAL', 'AMPOLLAS'), ' X ', 10 * (1 + s.seq % 6)),
       1000 + s.seq % 9000 + s.seq % 100 / 100, (1000 + s.seq % 9000) * 0.8, 25,
       NOW() - INTERVAL 400 DAY, 15, NOW() - INTERVAL s.seq % 60 DAY, 15, s.seq % 6
FROM seq_1_to_60000 s
STRAIGHT_JOIN gen_drogas d FORCE INDEX (PRIMARY) ON d.N = s.seq % 400;

ANALYZE TABLE medicamentos_precios;

INSERT INTO vademecum (CVADEMECUM, CMEDICAMENTO_PRECIO, DROGA, PRESENTACION, VIGENTE, CBARRA)
SELECT seq, seq, DROGA, IF(seq % 100 = 0, '', NOMBRE), seq % 10 <> 0, CBARRA
FROM seq_1_to_50000
STRAIGHT_JOIN medicamentos_precios FORCE INDEX (PRIMARY) ON CMEDICAMENTO_PRECIO = seq
STRAIGHT_JOIN gen_drogas FORCE INDEX (PRIMARY) ON N = seq % 400;

-- ---------------------------------------------------------------------------
-- Prescription lines: 2 to 4 per order (3 M); lines of accepted orders are dispensed in half of
-- them, by a pharmacy, a few days after the order
-- ---------------------------------------------------------------------------

INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, PRESENTACION, CANTIDAD,
                                 CANTIDAD_AUTORIZADA, FENTREGA, PR_VENTA, PORCENTAJE, FALTA, USUALTA,
                                 CFARMACIA_ENTREGA, CBARRA_ENTREGADO, PRESENTACION_ENTREGADO, PR_KAIROS)
SELECT CONCAT('2', LPAD(g.I, 11, '0')), s.seq, m.CMEDICAMENTO_PRECIO, m.NOMBRE, LEFT(m.NOMBRE, 50), 1, 1,
       IF(g.ENTREGADA, LEAST(g.FECHA + INTERVAL g.I % 5 DAY + INTERVAL 10 HOUR + INTERVAL s.seq MINUTE, NOW()), NULL),
       IF(g.ENTREGADA, m.PR_VENTA, NULL), ELT(1 + g.I % 4, 40, 50, 70, 100), g.FECHA, 7104,
       IF(g.ENTREGADA, IF(g.I % 20 = 1, 200001 + g.I DIV 20 % 10, 200011 + g.I * 13 % 490), NULL),
       IF(g.ENTREGADA, m.CBARRA, NULL), IF(g.ENTREGADA, LEFT(m.NOMBRE, 50), NULL), IF(g.ENTREGADA, m.PR_VENTA, NULL)
FROM gen_ordenes g
STRAIGHT_JOIN seq_1_to_4 s ON s.seq <= 2 + g.I % 3
STRAIGHT_JOIN medicamentos_precios m FORCE INDEX (PRIMARY) ON m.CMEDICAMENTO_PRECIO = 1 + (g.I * 7 + s.seq * 1009) % 50000;

-- ---------------------------------------------------------------------------
-- Medicine delivery orders: 20 k, two lines each, dispensed in half of them
-- ---------------------------------------------------------------------------

INSERT INTO entregas_enca (CINTERNO, CSUCURSAL, CENTREGA, CAFILIADO, CPERSONA, PERSONA, PRESTADOR_SOLICITA,
                           PORCENTAJE_COBERTURA, FECHA_CARGA)
SELECT CONCAT('3', LPAD(seq, 11, '0')), 1 + seq % 20, seq, a.CAFILIADO, p.CPERSONA, p.PERSONA,
       CONCAT('MEDICO ', 1 + seq % 5000), ELT(1 + seq % 3, 40, 70, 100), CURDATE() - INTERVAL seq * 11 % 365 DAY
FROM seq_1_to_20000
STRAIGHT_JOIN personas p FORCE INDEX (PRIMARY) ON p.CPERSONA = 1 + seq * 104723 % 200000
STRAIGHT_JOIN afiliados a FORCE INDEX (idx_afiliados_persona) ON a.CPERSONA = p.CPERSONA;

INSERT INTO entregas_deta (CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, CANTIDAD)
SELECT e.CINTERNO, s.seq, m.CMEDICAMENTO_PRECIO, m.NOMBRE, 1
FROM entregas_enca e
STRAIGHT_JOIN seq_1_to_2 s
STRAIGHT_JOIN medicamentos_precios m FORCE INDEX (PRIMARY) ON m.CMEDICAMENTO_PRECIO = 1 + (e.CENTREGA * 5 + s.seq) % 50000;

ANALYZE TABLE entregas_enca, entregas_deta;

INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, PRESENTACION, CANTIDAD,
                                 CANTIDAD_AUTORIZADA, FENTREGA, PR_VENTA, FALTA, USUALTA, CFARMACIA_ENTREGA,
                                 CBARRA_ENTREGADO, PRESENTACION_ENTREGADO, PR_KAIROS)
SELECT e.CINTERNO, d.NDETALLE, m.CMEDICAMENTO_PRECIO, m.NOMBRE, LEFT(m.NOMBRE, 50), 1, 1,
       LEAST(e.FECHA_CARGA + INTERVAL 1 DAY + INTERVAL 11 HOUR, NOW()), m.PR_VENTA, e.FECHA_CARGA, 7104,
       IF(e.CENTREGA % 10 = 1, 200001 + e.CENTREGA DIV 10 % 10, 200011 + e.CENTREGA * 13 % 490), m.CBARRA,
       LEFT(m.NOMBRE, 50), m.PR_VENTA
FROM entregas_enca e
STRAIGHT_JOIN entregas_deta d FORCE INDEX (PRIMARY) ON d.CINTERNO = e.CINTERNO
STRAIGHT_JOIN medicamentos_precios m FORCE INDEX (PRIMARY) ON m.CMEDICAMENTO_PRECIO = d.CMEDICAMENTO_PRECIO
WHERE e.CENTREGA % 2 = 1;

-- ---------------------------------------------------------------------------
-- Hospitalisation: 20 k admissions (branch 61 for half of them), one in 20 still open; notes,
-- medicines given, and the practices recorded as attentions without an order
-- ---------------------------------------------------------------------------

INSERT INTO internaciones (CSUCURSAL, CINTERNACION, CINTERNO, CAFILIADO, CPERSONA, CPLAN, PERSONA, FECHA_INTERNACION,
                           HORA_INTERNACION, FECHA_DENUNCIA, FECHA_ALTA, HORA_ALTA, DIAGNOSTICO, CCLINICA, CLINICA,
                           CPRESTADOR, PRESTADOR, VIGENTE, FALTA, USUALTA)
SELECT IF(seq % 2 = 0, 61, 1 + seq % 20), seq, CONCAT('4', LPAD(seq, 11, '0')), a.CAFILIADO, p.CPERSONA, a.CPLAN,
       p.PERSONA, CURDATE() - INTERVAL seq * 13 % 365 DAY, '08:30:00', CURDATE() - INTERVAL seq * 13 % 365 DAY,
       IF(seq % 20 = 0, NULL, CURDATE() - INTERVAL seq * 13 % 365 DAY + INTERVAL 1 + seq % 9 DAY),
       IF(seq % 20 = 0, NULL, '12:00:00'), CONCAT('DIAGNÓSTICO DE INGRESO ', seq % 300),
       IF(seq % 4 = 0, 300001, 300002 + seq % 49), CONCAT('CLINICA ', IF(seq % 4 = 0, 1, 2 + seq % 49)),
       100001 + seq % 5000, CONCAT('MEDICO ', 1 + seq % 5000), 1, CURDATE() - INTERVAL seq * 13 % 365 DAY, 7104
FROM seq_1_to_20000
STRAIGHT_JOIN personas p FORCE INDEX (PRIMARY) ON p.CPERSONA = 1 + seq * 7907 % 200000
STRAIGHT_JOIN afiliados a FORCE INDEX (idx_afiliados_persona) ON a.CPERSONA = p.CPERSONA;

ANALYZE TABLE internaciones;

INSERT INTO internaciones_enfermeria (CINTERNO, IDINFORME, CSUCURSAL, CUSUARIO_VISITA, FECHA_VISITA, HORA_VISITA,
                                      ESTADO_GENERAL_PACIENTE, VIGENTE)
SELECT i.CINTERNACION, s.seq, 61, 7104, i.FECHA_INTERNACION + INTERVAL s.seq - 1 DAY, '09:00:00',
       CONCAT('Evolución ', s.seq, ': paciente estable.'), 1
FROM internaciones i
STRAIGHT_JOIN seq_1_to_3 s;

INSERT INTO internaciones_medicamentos (CSUCURSAL, CINTERNO, IDINFORME, CMEDICAMENTO, MEDICAMENTO, CBARRA, DOSIS,
                                        FECHA_SUMINISTRO, HORA_SUMINISTRO, FALTA, USUALTA)
SELECT 61, i.CINTERNO, s.seq, m.CMEDICAMENTO_PRECIO, LEFT(m.NOMBRE, 100), m.CBARRA, '1',
       i.FECHA_INTERNACION, '10:00:00', i.FECHA_INTERNACION + INTERVAL s.seq HOUR, 7104
FROM internaciones i
STRAIGHT_JOIN seq_1_to_5 s
STRAIGHT_JOIN medicamentos_precios m FORCE INDEX (PRIMARY) ON m.CMEDICAMENTO_PRECIO = 1 + (i.CINTERNACION * 11 + s.seq) % 50000;

INSERT INTO atenciones_sin_orden (CSUCURSAL, CORDEN, CINTERNO, CAFILIADO, CPERSONA, PERSONA, CPLAN, CORDEN_TIPO,
                                  CPRESTADOR_REALIZA, PRESTADOR_REALIZA, CNOMENCLADOR_TIPO, SI_INTERNACION,
                                  CINTERNACION, FECHA_CARGA, FALTA, USUALTA)
SELECT 61, seq, CONCAT('61', LPAD(seq, 10, '0')), i.CAFILIADO, i.CPERSONA, i.PERSONA, i.CPLAN, 5, i.CCLINICA,
       i.CLINICA, 1, 1, i.CINTERNACION, i.FECHA_INTERNACION, i.FECHA_INTERNACION + INTERVAL seq % 36000 SECOND, 7104
FROM seq_1_to_50000
STRAIGHT_JOIN internaciones i FORCE INDEX (uq_internaciones_numero) ON i.CSUCURSAL = 61 AND i.CINTERNACION = 2 + seq * 2 % 20000;

ANALYZE TABLE atenciones_sin_orden;

INSERT INTO atencion_sin_orden_deta (CINTERNO, NDETALLE, CANTIDAD, CNOMENCLADOR, CPRACTICA, PRACTICA, CPRESTADOR,
                                     FALTA, USUALTA)
SELECT a.CINTERNO, s.seq, 1, n.CNOMENCLADOR, n.CPRACTICA, n.PRACTICA, a.CPRESTADOR_REALIZA, a.FALTA, 7104
FROM atenciones_sin_orden a
STRAIGHT_JOIN seq_1_to_2 s
STRAIGHT_JOIN nomencladores n FORCE INDEX (PRIMARY) ON n.CNOMENCLADOR = 1001 + (a.CORDEN * 7 + s.seq) % 5000;

-- ---------------------------------------------------------------------------
-- Settlements: monthly batches of every pharmacy over three years; settled items of doctors
-- and clinics
-- ---------------------------------------------------------------------------

INSERT INTO farmacia_lotes (CLOTE, CFARMACIA_ENTREGA, LOTE_DESDE, LOTE_HASTA)
SELECT DATE_FORMAT(m.d, '%Y/%m'), f.seq, m.d, LAST_DAY(m.d)
FROM (SELECT CAST(DATE_FORMAT(CURDATE(), '%Y-%m-01') AS DATE) - INTERVAL seq MONTH AS d FROM seq_1_to_36) m
STRAIGHT_JOIN seq_200001_to_200500 f;

INSERT INTO liquidacion_prestadores (CPRESTADOR_REALIZA, LOTE_LIQUIDADO, CINTERNO, IMPORTE)
SELECT IF(seq % 10 = 0, 300001 + seq % 50, 100001 + seq % 5000),
       LAST_DAY(CURDATE() - INTERVAL 1 + seq % 36 MONTH), CONCAT('2', LPAD(seq, 11, '0')), 1000 + seq % 5000
FROM seq_1_to_300000;

-- ---------------------------------------------------------------------------
-- Event log, announcements, FTP settings and published versions
-- ---------------------------------------------------------------------------

INSERT INTO apk_prestadores_eventos (CUIL, EVENTO, EVENTO_DETALLES, VERSION_SISTEMA, FALTA, USUALTA)
SELECT 20100000000 + (1 + seq % 5000) * 7, ELT(1 + seq % 3, 'INGRESO', 'VALIDACION', 'CIERRE'),
       CONCAT('2', LPAD(seq, 11, '0')), '1.0.0.0', NOW() - INTERVAL seq * 97 % 31536000 SECOND, 7104
FROM seq_1_to_200000;

INSERT INTO apk_prestadores_anuncios (CUIL, ANUNCIO, ANUNCIO_DETALLE, ANUNCIO_URL, VIGENTE, ANUNCIO_FEC_VENCIMIENTO)
SELECT 0, CONCAT('Anuncio ', seq), 'Detalle del anuncio', 'https://example.com/', seq % 50 = 0,
       CURDATE() - INTERVAL 30 DAY + INTERVAL seq % 60 DAY
FROM seq_1_to_2000;

INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, PATH_COMPLETO, PATH_ACTUA, VIGENTE)
VALUES ('127.0.0.1', 21, 'velmora', 'sin-uso', '/liquidaciones', '/actualizaciones', 1);

INSERT INTO ftp_actualizador (Archivo_actualizado, Archivo_local, CSISTEMA, Renombrar_old_a, Version_activa, Version)
SELECT 'velmora-prestadores.new', 'velmora-prestadores', 1 + seq % 8, 'velmora-prestadores.old',
       seq > 36, CONCAT('1.0.', seq, '.0')
FROM seq_1_to_40;

DROP TEMPORARY TABLE gen_ordenes;
DROP TEMPORARY TABLE gen_drogas;
