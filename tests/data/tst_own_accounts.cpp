// Each provider reaches the central database with an account of its own, made by
// scripts/provision-accounts, through the scoped schema of db/scoped.sql. As a pharmacy's, a
// doctor's and a clinic's account: what another provider holds (its key, a colleague's report,
// admissions, dispensations, deliveries, settlements, events) reads as nothing or is refused by
// the server, and so is every write as another provider and every write to what the program never
// writes; what each one's screens need (an affiliate by DNI, a prescription by DNI and code, the
// vademecum, prices, its own rows) reads as the shared account reads it, its own writes go
// through, and the numbers it takes stay unique across providers. Also the accounts' life:
// rotated, disabled, enabled, locked when the provider is no longer in force.
#include "data/DbConnection.h"
#include "data/NamedQuery.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Name of the central database: TestDatabase creates it, the script receives it as --central, and
// conNombres puts it in place of @CENTRAL@ so a statement can name a central table directly.
const QString kCentral = QStringLiteral("t_own");
// Every provider account connects to this schema (cuenta sets it as the database), and
// borrarCuentas also uses the name as the prefix of the roles it drops.
const QString kScoped = QStringLiteral("t_own_scoped");
// Derived as "t_own_scoped_admin": the schema whose cuentas table lists the accounts to drop, and
// what conNombres puts in place of @ADMIN@.
const QString kAdmin = kScoped + QStringLiteral("_admin");
// An account's user name is this prefix plus the CUIT, e.g. "oa_30712345671" for the demo's
// pharmacy; the script receives the same prefix.
const QString kPrefix = QStringLiteral("oa_");

// The CUITs: the demo's pharmacy, doctor and clinic, and another of each.
const QMap<QString, QString> kCuit{{"farmacia", "30712345671"},    {"medico", "20223456783"},
                                   {"clinica", "30546789124"},     {"otra farmacia", "30799999991"},
                                   {"otra medica", "27299999993"}, {"otra clinica", "30699999995"}};

// The other pharmacy (10460), doctor (20740) and clinic (30120), and what they hold: the other
// doctor's reported prescription for Carla (DNI 33987654) loaded yesterday, its first line
// dispensed by the other pharmacy; an older one (30 days) that pharmacy dispensed; one not
// validated yet; a delivery order that pharmacy delivered; the other clinic's admission 9 with
// its note, medicine and order 7 of branch 61; their settlements, events and an announcement.
const char* const kOtros = R"SQL(
INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, DOMICILIO, ES_CLINICA, CLAVE_APP) VALUES
(10460, 'FARMACIA DEL CENTRO', 'Farm.', 30799999991, 1, 40, 'SARMIENTO 10', 0, 1111),
(20740, 'LOPEZ ANA', 'Dra.', 27299999993, 1, 1, 'MAIPU 20', 0, 2222),
(30120, 'SANATORIO NORTE', 'Sres.', 30699999995, 1, 2, 'ALEM 30', 1, 3333);
INSERT INTO ordenes (CSUCURSAL, CORDEN, CINTERNO, CAFILIADO, CPERSONA, PERSONA, CPLAN, CORDEN_TIPO, CORDEN_ESTADO, CPRESTADOR_REALIZA, PRESTADOR_REALIZA, FECHA_CARGA, CVALIDACION, OBSERVACIONES, DIAGNOSTICO) VALUES
(1, 300001, '261200000000000001', 700008, 900008, 'RODRÍGUEZ, CARLA INÉS', 11, 1, 4, 20740, 'LOPEZ ANA', CURDATE() - INTERVAL 1 DAY, 'OTRO1', 'observación reservada', 'diagnóstico reservado'),
(1, 300002, '261200000000000002', 700008, 900008, 'RODRÍGUEZ, CARLA INÉS', 11, 1, 4, 20740, 'LOPEZ ANA', CURDATE() - INTERVAL 30 DAY, 'OTRO2', NULL, NULL),
(1, 300004, '261200000000000004', 700001, 900001, 'GONZÁLEZ, MARÍA LAURA', 10, 1, 4, 20740, 'LOPEZ ANA', CURDATE(), 'OTRO4', NULL, NULL);
INSERT INTO ordenes_deta (CINTERNO, NDETALLE, CANTIDAD, CNOMENCLADOR, CPRACTICA, PRACTICA, CPRESTADOR) VALUES
('261200000000000001', 1, 1, 1521, '42.01.01', 'CONSULTA', 20740),
('261200000000000004', 1, 1, 1521, '42.01.01', 'CONSULTA', 20740);
INSERT INTO hc_consultas (CINTERNO, NDETALLE, CPERSONA, CPRESTADOR, CNOMENCLADOR, FECHA, CVALIDACION, SI_INFORMADO, INFORME, FALTA, FMODI) VALUES
('261200000000000001', 1, 900008, 20740, 1521, CURDATE() - INTERVAL 1 DAY, 'OTRO1', 1, 'informe reservado de otra médica', NOW(), NOW()),
('261200000000000002', 1, 900008, 20740, 1521, CURDATE() - INTERVAL 30 DAY, 'OTRO2', 1, 'informe antiguo de otra médica', NOW(), NOW());
INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, PRESENTACION, CANTIDAD, CANTIDAD_AUTORIZADA, FENTREGA, PR_VENTA, CFARMACIA_ENTREGA, CBARRA_ENTREGADO, PRESENTACION_ENTREGADO, PR_KAIROS, FALTA, USUALTA) VALUES
('261200000000000001', 1, 50003, 'ENALAPRIL 10 MG', 'ENALAPRIL 10 MG', 2, 1, NOW(), 777.77, 10460, '7791234500031', 'ENALAPRIL DE LA OTRA FARMACIA', 777.77, NOW(), 7104),
('261200000000000001', 2, 50004, 'OMEPRAZOL 20 MG', 'OMEPRAZOL 20 MG', 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NOW(), 7104),
('261200000000000002', 1, 50003, 'ENALAPRIL 10 MG', 'ENALAPRIL 10 MG', 1, 1, NOW() - INTERVAL 29 DAY, 555.55, 10460, '7791234500031', 'ENALAPRIL DE HACE UN MES', 555.55, NOW(), 7104),
('261200000000000003', 1, NULL, NULL, NULL, 1, NULL, NOW(), 888.88, 10460, '7791234500093', 'SALBUTAMOL DE LA OTRA FARMACIA', NULL, NOW(), 7104);
INSERT INTO entregas_enca (CINTERNO, CSUCURSAL, CENTREGA, CAFILIADO, CPERSONA, PERSONA, PRESTADOR_SOLICITA, PORCENTAJE_COBERTURA, FECHA_CARGA) VALUES
('261200000000000003', 3, 5200, 700006, 900006, 'FERNÁNDEZ, ROBERTO OSCAR', 'AUDITORÍA MÉDICA VELMORA', 70, CURDATE() - INTERVAL 40 DAY);
INSERT INTO entregas_deta (CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, CANTIDAD) VALUES
('261200000000000003', 1, 50009, 'SALBUTAMOL 100 MCG', 1);
INSERT INTO internaciones (CSUCURSAL, CINTERNACION, CINTERNO, CAFILIADO, CPERSONA, CPLAN, PERSONA, FECHA_INTERNACION, FECHA_DENUNCIA, DIAGNOSTICO, CCLINICA, CLINICA, VIGENTE) VALUES
(61, 9, '261200000000000009', 700001, 900001, 10, 'GONZÁLEZ, MARÍA LAURA', CURDATE(), CURDATE(), 'diagnóstico de otra clínica', 30120, 'SANATORIO NORTE', 1);
INSERT INTO internaciones_enfermeria (CINTERNO, IDINFORME, CSUCURSAL, ESTADO_GENERAL_PACIENTE) VALUES ('9', 1, 61, 'nota de otra clínica');
INSERT INTO internaciones_medicamentos (CSUCURSAL, CINTERNO, IDINFORME, MEDICAMENTO) VALUES (61, '261200000000000009', 1, 'medicación de otra clínica');
INSERT INTO atenciones_sin_orden (CSUCURSAL, CORDEN, CINTERNO, CAFILIADO, CPERSONA, PERSONA, CPRESTADOR_REALIZA, SI_INTERNACION, CINTERNACION, DIAGNOSTICO) VALUES
(61, 7, '261200000000000007', 700001, 900001, 'GONZÁLEZ, MARÍA LAURA', 30120, 1, 9, 'práctica de otra clínica');
INSERT INTO atencion_sin_orden_deta (CINTERNO, NDETALLE, CNOMENCLADOR, CPRACTICA, PRACTICA, CPRESTADOR) VALUES ('261200000000000007', 1, 1710, '17.01.01', 'ELECTROCARDIOGRAMA', 30120);
INSERT INTO farmacia_lotes (CLOTE, CFARMACIA_ENTREGA, LOTE_DESDE, LOTE_HASTA) VALUES ('2025/12', 10460, '2025-12-01', '2025-12-31');
INSERT INTO liquidacion_prestadores (CPRESTADOR_REALIZA, LOTE_LIQUIDADO, IMPORTE) VALUES (20740, '2025-12-31', 1), (30120, '2025-12-31', 2);
INSERT INTO apk_prestadores_eventos (CUIL, EVENTO) VALUES (30799999991, 'INGRESO'), (27299999993, 'INGRESO'), (30699999995, 'INGRESO'), (30712345671, 'INGRESO');
INSERT INTO apk_prestadores_anuncios (CUIL, ANUNCIO, VIGENTE, ANUNCIO_FEC_VENCIMIENTO) VALUES (30799999991, 'para la otra farmacia', 1, CURDATE() + INTERVAL 10 DAY)
)SQL";

// The server's answers.
constexpr int kDenied = 1142;       // ER_TABLEACCESS_DENIED_ERROR: no such privilege on the view or table
// Expected where the account may use the view but not the named column, e.g. a column of its own
// row that it may not write.
constexpr int kColumnDenied = 1143; // ER_COLUMNACCESS_DENIED_ERROR
// Expected where the scoped view does not carry the column at all, so the name does not resolve.
constexpr int kUnknownColumn = 1054;
// Expected where a write would leave a row outside what the view lets the account see.
constexpr int kCheckOption = 1369; // the new row would not be the provider's
// What opening the account with a password that no longer matches gives; anAccountsLife expects it
// after a rotation.
constexpr int kWrongPassword = 1045;
// What anAccountsLife expects on opening an account that is disabled or whose provider is no
// longer in force.
constexpr int kLocked = 4151;

// The demo's prescriptions: Carla's (X8C4V, not dispensed, lines 1 and 2) and María Laura's
// (Q2Z7W, line 1 dispensed by the pharmacy six days ago).
const QString kReceta = QStringLiteral("250609101500333607");
// Used by the reprint query and by the write that annuls the pharmacy's own dispensation.
const QString kDispensada = QStringLiteral("250605083000666910");

// The value of `columna` in the first row; invalid when there is none.
QVariant valor(const DbResult& r, const QString& columna)
{
    // The first column with that name wins. With no rows, rows.value(0) is an empty row, so
    // value(c) is also invalid: a missing column and an empty result look alike.
    for (qsizetype c = 0; c < r.columns.size(); ++c) {
        if (r.columns[c].name == columna)
            return r.rows.value(0).value(c);
    }
    // The column is not in the result at all.
    return QVariant();
}

// The rows' values of `columnas` (every column when empty), each row as one text, sorted: the
// stored texts leave some rows' order to the server.
QStringList filas(const DbResult& r, const QStringList& columnas)
{
    // Each row becomes a text of "NAME=value" pairs joined by '|', e.g. "CINTERNO=1|CANTIDAD=2".
    // Keeping the name means a value that moves to another column does not compare equal.
    QStringList out;
    for (const auto& fila : r.rows) {
        QStringList valores;
        for (qsizetype c = 0; c < r.columns.size(); ++c) {
            // The pairs follow the result's column order, so two results compared with an empty
            // list must have their columns in the same order as well.
            if (columnas.isEmpty() || columnas.contains(r.columns[c].name))
                valores << r.columns[c].name + u'=' + fila[c].toString();
        }
        out << valores.join(u'|');
    }
    // Only the rows are sorted; the pairs inside each row keep their order.
    out.sort();
    return out;
}

// Works on its own copy of the text, e.g. "SELECT * FROM @ADMIN@.cuentas" becomes "SELECT * FROM
// t_own_scoped_admin.cuentas".
QString conNombres(QString sql)
{
    return sql.replace(QStringLiteral("@CENTRAL@"), kCentral).replace(QStringLiteral("@ADMIN@"), kAdmin);
}

} // namespace

// One TestDatabase on the central schema serves every slot and the shared account. claves is
// filled once in initTestCase and changed only by the rotation. Each check opens its own
// connection under the account it tests.
class TstOwnAccounts : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Filled from the settings lines that sync and rotate print, and read by cuenta.
    // anAccountsLife swaps an entry for a moment to try the old password.
    QMap<QString, QString> claves; // CUIT -> password

    // Runs the DBA's script as the test server's administrator; its standard output.
    QString provision(const QStringList& orden, const QMap<QString, QString>& entorno = {})
    {
        // The test server's settings, whose user acts as the administrator the script runs as.
        const DbSettings s = tdb->settings();
        QProcess p;
        // The script starts from the runner's whole environment. The administrator's password goes
        // in as a variable, not on the command line.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_DB_PASSWORD"), s.password);
        // Extra variables are added after it and replace any variable of the same name, e.g. the
        // FTP password in eachProviderItsFtpLogin.
        for (auto it = entorno.begin(); it != entorno.end(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        // The path is fixed when the test is built. The connection and naming flags come first and
        // the subcommand and its arguments last, e.g. {"rotate", cuit}.
        p.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/provision-accounts"),
                QStringList{"--host", s.host, "--port", QString::number(s.port), "--user", s.user,
                            "--central", kCentral, "--scoped", kScoped, "--prefix", kPrefix} +
                    orden);
        // A timeout (two minutes), a crash or a nonzero exit ends the whole run with qFatal,
        // because every later slot needs the accounts the script makes.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            qFatal("provision-accounts %s: %s", qPrintable(orden.join(u' ')),
                   p.readAllStandardError().constData());
        // Standard error is shown only when the script fails. Standard output is what sync and
        // rotate print for each account, or nothing when they print nothing.
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Keeps the passwords of the settings lines printed; the CUITs they came for.
    QStringList guardarClaves(const QString& lineas)
    {
        // Matches lines of eleven digits, one literal backslash (four in the C++ text, two in the
        // pattern), "Password=" and the rest of the line. A line "30712345671\Password=abc" stores
        // "abc" for that CUIT. MultilineOption lets ^ and $ match at each line.
        static const QRegularExpression clave(QStringLiteral("^([0-9]{11})\\\\Password=(.+)$"),
                                              QRegularExpression::MultilineOption);
        QStringList cuits;
        // Every match is taken in output order. A CUIT printed twice keeps its last password but
        // appears twice in the returned list.
        for (auto m = clave.globalMatch(lineas); m.hasNext();) {
            const auto c = m.next();
            claves[c.captured(1)] = c.captured(2);
            cuits << c.captured(1);
        }
        // initTestCase counts this list against kCuit and anAccountsLife compares it with the
        // rotated CUIT, so lines that do not match simply go uncounted.
        return cuits;
    }

    // Keeps the test server's host and port, but connects to the scoped schema under the
    // provider's own user and password. A name missing from kCuit gives user "oa_" and an empty
    // password.
    DbSettings cuenta(const QString& quien) const
    {
        DbSettings s = tdb->settings();
        s.database = kScoped;
        s.user = kPrefix + kCuit.value(quien);
        s.password = claves.value(kCuit.value(quien));
        return s;
    }

    // The statements, in one transaction that is rolled back: the last one's result, or the first
    // error.
    struct Salida
    {
        // Overwritten by each statement that runs, so after a run without errors it holds the last
        // statement's rows and affected-row count.
        DbResult resultado;
        // Left unset when every statement succeeds, so isError() tells the runs apart.
        DbError error;
    };
    // Each row of the data-driven tests starts from the same data, because every write is undone
    // here and no change leaks into a later case.
    static Salida enTransaccion(const DbSettings& s, const QList<Statement>& sentencias)
    {
        // A new connection for each call, so the statements run only under the settings given.
        DbConnection conn;
        Salida salida;
        DbResult r;
        // If the transaction cannot start, nothing runs and the caller sees that error.
        if (!conn.execute(s, Statement(QStringLiteral("START TRANSACTION")), &r, &salida.error))
            return salida;
        for (const Statement& st : sentencias) {
            // The first failing statement stops the rest. Its error is what the caller compares,
            // e.g. 1369 for a write outside the provider's rows.
            if (!conn.execute(s, st, &salida.resultado, &salida.error))
                break;
        }
        // A failed ROLLBACK does not hide the error or result the caller checks.
        DbError ignorado;
        // Undoes every write, including the ones that succeeded before a failure.
        conn.execute(s, Statement(QStringLiteral("ROLLBACK")), &r, &ignorado);
        return salida;
    }

    // Drops everything install and sync made: first the accounts listed in the admin schema, then
    // the roles, the definer and both schemas.
    void borrarCuentas()
    {
        // No admin schema means install never ran. The cuentas table is not there to read, so
        // there is nothing to drop.
        if (!tdb->value(QStringLiteral(
                            "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '%1'")
                            .arg(kAdmin))
                 .toInt())
            return;
        // The accounts are read and dropped before the admin schema that lists them is dropped,
        // otherwise their names would be lost.
        for (const auto& r : tdb->rows(QStringLiteral("SELECT CUENTA FROM `%1`.cuentas").arg(kAdmin)))
            tdb->exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(r.value("CUENTA").toString()));
        tdb->exec(
            QStringLiteral("DROP ROLE IF EXISTS `%1_farmacia`, `%1_prestador`, `%1_comun`; "
                           "DROP USER IF EXISTS '%1_definer'@'localhost'; DROP DATABASE IF EXISTS `%1`; "
                           "DROP DATABASE IF EXISTS `%2`")
                .arg(kScoped, kAdmin));
    }

private slots:
    // Loads the other providers' rows before sync, so that sync makes accounts for them too and
    // the checks have someone else's data to try to reach.
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>(kCentral, true);
        tdb->exec(QString::fromUtf8(kOtros));
        borrarCuentas(); // left by a run that did not end
        // install has to come before sync, which makes the accounts in what install set up.
        provision({"install"});
        // sync prints a settings line for each account it creates, and guardarClaves keeps their
        // passwords.
        const QStringList creadas = guardarClaves(provision({"sync"}));
        // All six CUITs of kCuit, the demo's three and the other three, must have an account, or
        // the later checks would fail at sign-in.
        QCOMPARE(creadas.size(), kCuit.size());
    }
    void cleanupTestCase()
    {
        // Runs while tdb still exists, because it queries and drops through it.
        borrarCuentas();
        tdb.reset();
    }

    // Every row of the issue's table, as each kind of provider: nothing of another provider, no
    // write as another, no write to what the program never writes. An expected error of 0 means
    // the statement runs and finds, or changes, nothing.
    void whatIsAnothersIsOutOfReach_data()
    {
        // Which kind of provider's account runs the statement, as a key of kCuit.
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("sql");
        // The server's error code, or 0 for "runs and reaches nothing".
        QTest::addColumn<int>("error");
        // Adds the same case three times, once per kind, so each name reads e.g. "medico:
        // another's key".
        const auto todas = [](const char* caso, const QString& sql, int error) {
            for (const char* quien : {"farmacia", "medico", "clinica"})
                QTest::addRow("%s: %s", quien, caso) << QString(quien) << sql << error;
        };
        // Adds the case for one kind only, where the kinds' rights differ.
        const auto una = [](const char* quien, const char* caso, const QString& sql, int error) {
            QTest::addRow("%s: %s", quien, caso) << QString(quien) << sql << error;
        };
        // Sign-in keys.
        todas("another's key", "SELECT CLAVE_APP FROM prestadores WHERE CUIL = 30799999991", 0);
        // Asks for a second distinct CUIT. An account that sees only its own provider row gets an
        // empty result.
        todas("any other CUIT's rows", "SELECT CUIL FROM prestadores GROUP BY CUIL LIMIT 1 OFFSET 1", 0);
        // The central table itself, reached by its full name, needs a privilege no provider
        // account holds.
        todas("the central table", "SELECT CLAVE_APP FROM @CENTRAL@.prestadores", kDenied);
        todas("which account is whose", "SELECT * FROM @ADMIN@.cuentas", kDenied);
        // The other doctor's row is not in the view, so the UPDATE matches nothing instead of
        // failing.
        todas("another's key changed", "UPDATE prestadores SET CLAVE_APP = 1 WHERE CPRESTADOR = 20740", 0);
        // With no WHERE this reaches only the account's own row, but PRESTADOR is not among its
        // writable columns.
        todas("another column of its own row", "UPDATE prestadores SET PRESTADOR = 'X'", kColumnDenied);
        // Consultation reports.
        una("farmacia", "another doctor's report", "SELECT INFORME FROM hc_consultas", kColumnDenied);
        // 20731 is the doctor's own number, as its stored queries bind it; the condition takes the
        // other doctor's rows and anyone else's.
        una("medico", "another doctor's report",
            "SELECT INFORME FROM hc_consultas WHERE CINTERNO LIKE '2612%' OR CPRESTADOR <> 20731", 0);
        una("clinica", "another doctor's report", "SELECT INFORME FROM hc_consultas WHERE CPRESTADOR = 20740",
            0);
        todas("reports in the central table", "SELECT INFORME FROM @CENTRAL@.hc_consultas", kDenied);
        todas("another doctor's order out of the dispensing window",
              "SELECT * FROM ordenes WHERE CINTERNO = '261200000000000002'", 0);
        // Rows of any other doctor must be absent, not only those of the other doctor loaded here.
        una("medico", "another's orders", "SELECT * FROM ordenes WHERE CPRESTADOR_REALIZA <> 20731", 0);
        una("clinica", "another's orders", "SELECT * FROM ordenes WHERE CPRESTADOR_REALIZA <> 30112", 0);
        // The remarks are not in the read view at all, so even the account's own orders do not
        // show them.
        todas("an order's remarks", "SELECT OBSERVACIONES FROM ordenes", kUnknownColumn);
        // Practice lines of the other doctor's orders, whose CINTERNO values all start with 2612.
        todas("an order's practice lines", "SELECT * FROM ordenes_deta WHERE CINTERNO LIKE '2612%'", 0);
        // Admissions.
        todas("another clinic's admission", "SELECT * FROM internaciones WHERE CCLINICA <> 30112", 0);
        // The other clinic's note is stored with CINTERNO '9', as kOtros loads it.
        todas("its notes", "SELECT * FROM internaciones_enfermeria WHERE CINTERNO = '9'", 0);
        todas("its medicines", "SELECT * FROM internaciones_medicamentos WHERE CINTERNO LIKE '2612%'", 0);
        todas("its orders", "SELECT * FROM atenciones_sin_orden WHERE CPRESTADOR_REALIZA <> 30112", 0);
        todas("their lines", "SELECT * FROM atencion_sin_orden_deta WHERE CINTERNO LIKE '2612%'", 0);
        // The numbers' view carries the numbers and no CINTERNO, so naming that column fails.
        todas("the numbers, and only they", "SELECT CINTERNO FROM internaciones_numeros", kUnknownColumn);
        // Dispensations and deliveries: of another pharmacy's, only who made them and when.
        todas(
            "another pharmacy's dispensations",
            "SELECT * FROM ordenes_deta_receta WHERE CFARMACIA_ENTREGA = 10460 AND (PR_VENTA IS NOT NULL OR "
            "CBARRA_ENTREGADO IS NOT NULL OR PRESENTACION_ENTREGADO IS NOT NULL OR PR_KAIROS IS NOT NULL OR "
            "CANTIDAD IS NOT NULL)",
            0);
        todas("its dispensation of a month ago",
              "SELECT * FROM ordenes_deta_receta WHERE CINTERNO = "
              "'261200000000000002'",
              0);
        // Only the pharmacy may read the delivery orders. The doctor and clinic are refused the
        // header table, and the clinic the detail table too.
        una("medico", "the delivery orders", "SELECT * FROM entregas_enca", kDenied);
        una("clinica", "the delivery orders", "SELECT * FROM entregas_deta", kDenied);
        // Settlements, events, announcements.
        todas("another's settlement batches", "SELECT * FROM farmacia_lotes WHERE CFARMACIA_ENTREGA <> 10450",
              0);
        todas("another's closings",
              "SELECT * FROM liquidacion_prestadores WHERE CPRESTADOR_REALIZA IN (20740, "
              "30120)",
              0);
        // The log cannot be read at all, even though an account may add its own events.
        todas("the event log", "SELECT * FROM apk_prestadores_eventos", kDenied);
        todas("another's announcement", "SELECT * FROM apk_prestadores_anuncios WHERE CUIL IS NOT NULL", 0);
        todas("another's FTP login", "SELECT * FROM @ADMIN@.ftp_cuentas", kDenied);
        // Writing as another provider.
        todas("an event as another",
              "INSERT INTO apk_prestadores_eventos (CUIL, EVENTO) VALUES (30799999991, "
              "'INGRESO')",
              kCheckOption);
        // Setting another pharmacy's number on an undispensed line would move the row out of the
        // account's reach.
        una("farmacia", "dispensing as another pharmacy",
            "UPDATE ordenes_deta_receta_modificaciones SET CFARMACIA_ENTREGA = 10460 WHERE CINTERNO = '" +
                kReceta + "'",
            kCheckOption);
        una("farmacia", "a line as another pharmacy",
            "INSERT INTO ordenes_deta_receta_altas (CINTERNO, NDETALLE, CFARMACIA_ENTREGA) VALUES ('" +
                kReceta + "', 5, 10460)",
            kCheckOption);
        // With no pharmacy set, the new line belongs to no pharmacy, so even the account's own
        // insert is refused.
        una("farmacia", "a line nobody dispensed",
            "INSERT INTO ordenes_deta_receta_altas (CINTERNO, NDETALLE, "
            "CANTIDAD) VALUES ('" +
                kReceta + "', 5, 1)",
            kCheckOption);
        // The pharmacy's own number does not help on the order loaded 30 days ago, outside the
        // window it may write in.
        una("farmacia", "a line on an order out of its window",
            "INSERT INTO ordenes_deta_receta_altas (CINTERNO, NDETALLE, CFARMACIA_ENTREGA) VALUES "
            "('261200000000000002', 5, 10450)",
            kCheckOption);
        // The other pharmacy's line is not in the write view, so it cannot be taken over: nothing
        // matches.
        una("farmacia", "another pharmacy's dispensation taken",
            "UPDATE ordenes_deta_receta_modificaciones SET CFARMACIA_ENTREGA = 10450 WHERE CINTERNO = "
            "'261200000000000001' AND NDETALLE = 1",
            0);
        una("farmacia", "another pharmacy's dispensation annulled",
            "UPDATE ordenes_deta_receta_modificaciones SET CFARMACIA_ENTREGA = NULL, PR_VENTA = NULL WHERE "
            "CFARMACIA_ENTREGA = 10460",
            0);
        una("farmacia", "another pharmacy's dispensation deleted",
            "DELETE FROM ordenes_deta_receta_bajas WHERE CINTERNO LIKE '2612%'", 0);
        // The prescribed lines of the demo's undispensed prescription are not in the delete view,
        // so nothing is deleted.
        una("farmacia", "a doctor's prescribed line deleted",
            "DELETE FROM ordenes_deta_receta_bajas WHERE CINTERNO = '" + kReceta + "'", 0);
        una("farmacia", "a doctor's prescribed medicine changed",
            "UPDATE ordenes_deta_receta_modificaciones SET MEDICAMENTO = 'X'", kColumnDenied);
        // The mark is out of reach until the pharmacy has dispensed a line of the order;
        // itsOwnWritesGoThrough makes that dispensation first and then sets the mark.
        una("farmacia", "the P.M.I. mark of an order it did not dispense",
            "UPDATE ordenes_modificaciones SET SI_PMI = 1 WHERE CINTERNO = '" + kReceta + "'", 0);
        // The pharmacy holds no write privilege on consultations at all.
        una("farmacia", "a consultation validated",
            "UPDATE hc_consultas SET CVALIDACION = 'X' WHERE CINTERNO = "
            "'261200000000000001'",
            kDenied);
        // Nine cases: each kind, DELETE with no WHERE on each of the three read views.
        for (const char* quien : {"farmacia", "medico", "clinica"}) {
            for (const char* vista : {"ordenes_deta_receta", "ordenes", "hc_consultas"})
                una(quien, qPrintable(QStringLiteral("deleting from %1").arg(vista)),
                    QStringLiteral("DELETE FROM %1").arg(vista), kDenied);
        }
        // The insert names the doctor itself, but the order belongs to the other doctor, so the
        // new row falls outside the view.
        una("medico", "another doctor's order validated",
            "INSERT INTO hc_consultas (CINTERNO, NDETALLE, CPRESTADOR) VALUES ('261200000000000004', 1, "
            "20731)",
            kCheckOption);
        una("medico", "another doctor's report written",
            "UPDATE hc_consultas SET INFORME = 'x', CVALIDACION = 'x' WHERE CINTERNO LIKE '2612%'", 0);
        una("medico", "a medicine on another doctor's prescription",
            "INSERT INTO ordenes_deta_receta_altas (CINTERNO, NDETALLE, MEDICAMENTO) VALUES "
            "('261200000000000004', 1, 'X')",
            kCheckOption);
        // The doctor may add prescription lines but may not write the dispensing pharmacy column.
        una("medico", "a line dispensed by itself",
            "INSERT INTO ordenes_deta_receta_altas (CINTERNO, NDETALLE, CFARMACIA_ENTREGA) VALUES "
            "('250610091512345101', 1, 20731)",
            kColumnDenied);
        // The doctor has no UPDATE privilege on the modifications view.
        una("medico", "dispensing", "UPDATE ordenes_deta_receta_modificaciones SET CFARMACIA_ENTREGA = 20731",
            kDenied);
        una("clinica", "an admission for another clinic",
            "INSERT INTO internaciones (CSUCURSAL, CINTERNACION, CINTERNO, CCLINICA) VALUES (61, 10, "
            "'261200000000000010', 30120)",
            kCheckOption);
        // The other clinic's admission is not in the view, so the discharge touches nothing.
        una("clinica", "another clinic's discharge",
            "UPDATE internaciones SET FECHA_ALTA = CURDATE() WHERE "
            "CCLINICA = 30120",
            0);
        // CCLINICA is not among the clinic's writable columns, so it cannot hand an admission
        // over.
        una("clinica", "an admission moved to another clinic", "UPDATE internaciones SET CCLINICA = 30120",
            kColumnDenied);
        // Admission '9' here names the other clinic's admission, as the note in kOtros does.
        una("clinica", "a note on another clinic's admission",
            "INSERT INTO internaciones_enfermeria (CINTERNO, IDINFORME, CSUCURSAL) VALUES ('9', 2, 61)",
            kCheckOption);
        una("clinica", "a medicine on another clinic's admission",
            "INSERT INTO internaciones_medicamentos (CSUCURSAL, CINTERNO) VALUES (61, '261200000000000009')",
            kCheckOption);
        una("clinica", "an order as another clinic",
            "INSERT INTO atenciones_sin_orden (CSUCURSAL, CORDEN, CINTERNO, CPRESTADOR_REALIZA) VALUES (61, "
            "8, "
            "'261200000000000008', 30120)",
            kCheckOption);
        // Order 7 of branch 61 belongs to the other clinic, so a line under it falls outside the
        // view.
        una("clinica", "a practice on another clinic's order",
            "INSERT INTO atencion_sin_orden_deta (CINTERNO, NDETALLE) VALUES ('261200000000000007', 2)",
            kCheckOption);
        // What the program never writes.
        todas("a person deleted", "DELETE FROM personas WHERE NRO_DOC = 28456789", kDenied);
        todas("a person changed", "UPDATE personas SET PERSONA = 'X'", kDenied);
        todas("an affiliation changed", "UPDATE afiliados SET CPLAN = 11", kDenied);
        todas("a price changed", "UPDATE medicamentos_precios SET PR_VENTA = 1", kDenied);
        todas("a price added", "INSERT INTO medicamentos_precios (CMEDICAMENTO_PRECIO) VALUES (1)", kDenied);
        todas("the vademecum changed", "DELETE FROM vademecum", kDenied);
        todas("a plan's coverage changed", "UPDATE planes SET CARGO_OS = 100", kDenied);
        // Even with the full central name, the account holds no write privilege there.
        todas("a person in the central table", "UPDATE @CENTRAL@.personas SET PERSONA = 'X'", kDenied);
        todas("the published version", "UPDATE ftp_actualizador SET Version = '9'", kDenied);
        todas("the FTP settings", "UPDATE ftp_app SET CLAVE = 'x'", kDenied);
    }
    void whatIsAnothersIsOutOfReach()
    {
        QFETCH(QString, quien);
        QFETCH(QString, sql);
        QFETCH(int, error);
        // Placeholders are replaced before the single statement runs, and the transaction is
        // rolled back afterwards.
        const Salida s = enTransaccion(cuenta(quien), {Statement(conNombres(sql))});
        // For an expected refusal only the code is compared. An unexpected success or a different
        // error fails here.
        if (error) {
            QCOMPARE(int(s.error.code), error);
            return;
        }
        // For a 0 case the statement must run: a SELECT returns no rows and a write changes none.
        QVERIFY2(!s.error.isError(), qPrintable(s.error.message));
        QCOMPARE(s.resultado.rows.size(), 0);
        QCOMPARE(s.resultado.affectedRows, quint64(0));
    }

    // The program's stored statements, as each kind of provider, find what they find with the
    // shared account on the central tables: the same rows with the same values, of every column
    // or of those the client reads where the scoped view holds fewer (a SELECT *), where another
    // pharmacy's dispensation shows no more than its pharmacy, or where the stored text leaves a
    // column's value to the server.
    void whatItsScreensNeedReadsAsBefore_data()
    {
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QVariantMap>("valores");
        QTest::addColumn<QStringList>("columnas");
        // The bound values go into the row's name, so the three qOrdenFarmacia rows get distinct
        // names.
        const auto fila = [](const char* quien, const char* consulta, const QVariantMap& valores,
                             const QStringList& columnas = {}) {
            QStringList dados;
            for (const QVariant& v : valores)
                dados << v.toString();
            QTest::addRow("%s: %s %s", quien, consulta, qPrintable(dados.join(u' ')))
                << QString(quien) << QString(consulta) << valores << columnas;
        };
        // Queries every kind's screens run, each bound to the same values whatever the account.
        for (const char* quien : {"farmacia", "medico", "clinica"}) {
            // Only these columns are compared for the provider row; the comparison follows the
            // scoped view, which holds fewer columns.
            fila(quien, "qPrestadores", {{"cuil", kCuit.value(quien)}},
                 {"CPRESTADOR", "PRESTADOR", "TRATAMIENTO", "CUIL", "VIGENTE", "CPRESTADOR_TIPO", "DOMICILIO",
                  "ES_CLINICA", "CLAVE_APP"});
            fila(quien, "qBeneficiario", {{"nro_doc", "28456789"}});
            fila(quien, "qGrupo", {{"DNI", "28456789"}});
            fila(quien, "qVademecum", {});
            fila(quien, "qMedicamentos", {{"cbarra", "7791234500017"}});
            fila(quien, "qPorcentajeCobertura", {{"cplan", 10}});
            fila(quien, "ftp_archivo_actualizar", {});
            fila(quien, "qLocalidades", {{"provincia", "SANTA FE"}});
        }
        fila("farmacia", "qOrdenFarmacia", {{"dni", "33987654"}, {"cvalidacion", "X8C4V"}});
        fila("farmacia", "qOrdenFarmacia", {{"dni", "28456789"}, {"cvalidacion", "Q2Z7W"}});
        // The other doctor's prescription, whose first line the other pharmacy dispensed: only the
        // columns that stay visible are compared, because the scoped view hides the dispensation's
        // details.
        fila("farmacia", "qOrdenFarmacia", {{"dni", "33987654"}, {"cvalidacion", "OTRO1"}},
             {"CINTERNO", "CFARMACIA_ENTREGA", "MEDICAMENTO", "PERSONA", "PRESTADOR_REALIZA", "OS_PLAN"});
        fila("farmacia", "qBusquedaSoloDni", {{"dni", "33987654"}},
             {"SI_PENDIENTE", "CORDEN_COMPLETO", "PERSONA", "PRESTADOR_REALIZA", "FECHA_CARGA", "NRO_DOC",
              "OS_PLAN", "SUCURSAL", "CVALIDACION"});
        fila("farmacia", "qCantMedicamentos", {{"cinterno", "261200000000000001"}});
        // The other pharmacy's delivery order: only its key and its dispensing pharmacy are
        // compared.
        fila("farmacia", "MyQuery1", {{"cinterno", "261200000000000003"}}, {"CINTERNO", "CFARMACIA_ENTREGA"});
        fila("farmacia", "qOrdenesSinValidacion", {{"dni", "16234567"}, {"orden", "3-5098"}});
        // Bound with the pharmacy's own number, as the program would bind it.
        fila("farmacia", "qHistorialFarmacia", {{"cprestador", 10450}});
        fila("farmacia", "qReImpresion", {{"cinterno", kDispensada}},
             {"SIGLA", "PLAN", "CARGO_OS", "SI_PMI", "PERSONA", "NRO_DOC", "PRESENTACION_ENTREGADO",
              "PR_VENTA", "CANTIDAD"});
        fila("farmacia", "qReImpresionEntrega", {{"cinterno", "250528110000999213"}},
             {"SIGLA", "PLAN", "PORCENTAJE_COBERTURA", "PERSONA", "NRO_DOC", "PRESENTACION_ENTREGADO",
              "PR_VENTA", "CANTIDAD"});
        fila("farmacia", "qFarmaInformes", {{"cprestador", 10450}});
        fila("medico", "qorden", {{"dni", "28456789"}, {"cprestador", 20731}});
        fila("medico", "qHistorialConsultasSinInforme", {{"CPRESTADOR", 20731}});
        fila("medico", "qHistorialMedicamentos", {{"cprestador", 20731}});
        fila("medico", "qPrestadoresLotes", {{"cprestador", 20731}});
        fila("clinica", "qorden", {{"dni", "48765432"}, {"cprestador", 30112}});
        fila("clinica", "qInternados", {{"cclinica", 30112}});
        fila("clinica", "qHistorialInternaciones", {{"cClinica", 30112}});
        fila("clinica", "qinternadosDetalle", {{"cclinica", 30112}, {"cinternacion", 2}});
        fila("clinica", "qinternadosEvolucion", {{"cinterno", "2"}});
        fila("clinica", "qInternadosDetalleMedicacion", {{"cinterno", "250607221500234515"}});
        fila("clinica", "qPrestadoresLotes", {{"cprestador", 30112}});
    }
    void whatItsScreensNeedReadsAsBefore()
    {
        QFETCH(QString, quien);
        QFETCH(QString, consulta);
        QFETCH(QVariantMap, valores);
        QFETCH(QStringList, columnas);
        // The stored query's lines are joined into one statement, run unchanged under both
        // accounts.
        Statement st(storedSqlLines(consulta).value().join(u'\n'));
        st.bindAll(valores);
        // Stored texts that group by fewer columns than they select.
        st.setPartialGroupBy(consulta == u"qBusquedaSoloDni" || consulta == u"qFarmaInformes");
        // The same bound statement, first as the provider's account on the scoped schema.
        const Salida propia = enTransaccion(cuenta(quien), {st});
        // Then as the shared account on the central tables, which gives the expected answer.
        const Salida compartida = enTransaccion(tdb->settings(), {st});
        QVERIFY2(!propia.error.isError(), qPrintable(propia.error.message));
        QVERIFY2(!compartida.error.isError(), qPrintable(compartida.error.message));
        // The shared result must have rows, so two empty results cannot make the comparison pass.
        QVERIFY(!compartida.resultado.rows.isEmpty());
        // Each listed column must exist in the account's first row; valor gives an invalid value
        // when the column is missing or there are no rows.
        for (const QString& c : columnas)
            QVERIFY2(valor(propia.resultado, c).isValid(), qPrintable(c));
        // When every column is compared, the names and their order must match too, because the row
        // texts follow column order.
        if (columnas.isEmpty()) {
            // Index 0 holds the account's names and index 1 the shared account's, picked by the
            // pointer comparison.
            QStringList nombres[2];
            for (const DbResult* r : {&propia.resultado, &compartida.resultado}) {
                for (const DbColumn& c : r->columns)
                    nombres[r == &compartida.resultado] << c.name;
            }
            QCOMPARE(nombres[0], nombres[1]);
        }
        // Both sides are turned into sorted row texts, so rows the server returns in another order
        // still compare equal.
        QCOMPARE(filas(propia.resultado, columnas), filas(compartida.resultado, columnas));
    }

    // What each one writes goes through, each statement as the program sends it, or as it must
    // change for this schema (the write views' names, the newest numbers read from the numbers'
    // views); the last statement's affected rows.
    void itsOwnWritesGoThrough_data()
    {
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QStringList>("sentencias");
        QTest::addColumn<int>("filas");
        // Most cases end with a write of exactly one row, so 1 is the default.
        const auto fila = [](const char* quien, const char* caso, const QStringList& sentencias,
                             int filas = 1) {
            QTest::addRow("%s: %s", quien, caso) << QString(quien) << sentencias << filas;
        };
        const QString dispensa =
            QStringLiteral(
                "UPDATE ordenes_deta_receta_modificaciones SET FENTREGA = now(), FMODI=NOW(), USUMODI=7104, "
                "PRESENTACION_ENTREGADO='AMOXICILINA', CBARRA_ENTREGADO='50001', CFARMACIA_ENTREGA=10450, "
                "CANTIDAD=1, "
                "PR_VENTA=6420.5, PR_KAIROS=6420.5 WHERE CINTERNO='%1' AND NDETALLE=1 AND (CFARMACIA_ENTREGA "
                "IS NULL "
                "OR CFARMACIA_ENTREGA = 0)")
                .arg(kReceta);
        fila("farmacia", "a prescribed line dispensed", {dispensa});
        fila("farmacia", "a line added",
             {"INSERT INTO ordenes_deta_receta_altas (PR_VENTA, CINTERNO, NDETALLE, FALTA,USUALTA,"
              "PRESENTACION_ENTREGADO,CBARRA_ENTREGADO, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD, PR_KAIROS)  "
              "VALUES "
              "(3890 ,'" +
              kReceta + "' ,3, now(), 7104, 'IBUPROFENO','50002', 10450, now(), 1,3890)"});
        // A delivery order of the demo, delivered as a new line carrying the pharmacy's own
        // number.
        fila(
            "farmacia", "a delivery order delivered",
            {"INSERT INTO ordenes_deta_receta_altas (PR_VENTA, CINTERNO, NDETALLE, FALTA,USUALTA,"
             "PRESENTACION_ENTREGADO,CBARRA_ENTREGADO, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD)  VALUES (7345 ,"
             "'250609150000888112' ,1, now(), 7104, 'LOSARTAN','50007', 10450, now(), 2)"});
        // The dispensation comes first, so the order is one the pharmacy dispensed and the mark
        // becomes writable. The last statement's one row is the mark; the same mark with no
        // dispensation reaches nothing.
        fila("farmacia", "the P.M.I. mark of the order it dispenses",
             {dispensa,
              "UPDATE ordenes_modificaciones ordenes SET ordenes.SI_PMI = 1, ordenes.OBSERVACIONES = "
              "CONCAT(ordenes.OBSERVACIONES,'///','PMI MARCADO POR FARMACIA') WHERE ordenes.CINTERNO= '" +
                  kReceta + "' AND ordenes.SI_PMI = 0"});
        // Clears every dispensing field of the demo's dispensed prescription through the
        // modifications view under the alias the program uses. The condition keeps the write to
        // the pharmacy's own line.
        fila(
            "farmacia", "its dispensation annulled",
            {"UPDATE ordenes_deta_receta_modificaciones ordenes_deta_receta SET FENTREGA = NULL, CANTIDAD=0, "
             "CANTIDAD_AUTORIZADA=0, PR_VENTA=NULL, USUMODI=7104, FMODI = NOW(), CFARMACIA_ENTREGA=NULL,"
             "CBARRA_ENTREGADO=NULL, PRESENTACION_ENTREGADO=NULL, PR_KAIROS=NULL WHERE "
             "ordenes_deta_receta.CINTERNO "
             "= '" +
             kDispensada + "' AND ordenes_deta_receta.CFARMACIA_ENTREGA = 10450"});
        // The multi-table DELETE form, with the delete view under the table's alias.
        fila("farmacia", "its delivery annulled",
             {"DELETE ordenes_deta_receta FROM ordenes_deta_receta_bajas ordenes_deta_receta WHERE "
              "ordenes_deta_receta.CINTERNO='250528110000999213' AND ordenes_deta_receta.CFARMACIA_ENTREGA = "
              "10450"});
        fila("farmacia", "its key changed",
             {"UPDATE `prestadores` SET `CLAVE_APP` = 1234 WHERE `CPRESTADOR` = 10450"});
        // The account's own CUIT passes the check that refuses another's in
        // whatIsAnothersIsOutOfReach.
        fila("farmacia", "its sign-in logged",
             {"insert into apk_prestadores_eventos "
              "(apk_prestadores_eventos.CUIL,apk_prestadores_eventos.EVENTO, "
              "apk_prestadores_eventos.FALTA, apk_prestadores_eventos.USUALTA, "
              "apk_prestadores_eventos.VERSION_SISTEMA) "
              "VALUES ('30712345671', 'INGRESO', NOW(),7104, '1.0.12.0')"});
        const QString pendiente = QStringLiteral("250610091512345101");
        // The doctor's order of the demo that has no consultation yet. The insert makes the row
        // the doctor's, so the UPDATEs that follow find it. The last one is limited to one row.
        fila("medico", "an order validated and reported",
             {"INSERT INTO hc_consultas (cpersona, cinterno, ndetalle, cprestador, cnomenclador, fecha, "
              "si_informado, "
              "falta) VALUES (900001,'" +
                  pendiente + "', 1,20731,1521,CURDATE() ,0,CURDATE())",
              "UPDATE hc_consultas SET hc_consultas.CVALIDACION= 'K7M2P', hc_consultas.FMODI=NOW(), "
              "hc_consultas.FVALIDACION=NOW() WHERE hc_consultas.CINTERNO= '" +
                  pendiente + "' AND hc_consultas.CVALIDACION IS NULL",
              "INSERT INTO `ordenes_deta_receta_altas` (`CINTERNO`, `NDETALLE`, `CMEDICAMENTO_PRECIO`, "
              "`MEDICAMENTO`, `PRESENTACION`, `CANTIDAD`, `CANTIDAD_AUTORIZADA`, `FALTA`, `USUALTA`) VALUES "
              "('" +
                  pendiente + "', 1, 50001, 'AMOXICILINA', 'AMOXICILINA', 1, 1, NOW(), 7104)",
              "UPDATE hc_consultas SET hc_consultas.SI_INFORMADO = 1, hc_consultas.INFORME = 'Control.', "
              "hc_consultas.FMODI = NOW() WHERE hc_consultas.CINTERNO= '" +
                  pendiente + "' ORDER BY hc_consultas.NDETALLE ASC LIMIT 1"});
        fila("medico", "its key changed",
             {"UPDATE `prestadores` SET `CLAVE_APP` = 1234 WHERE `CPRESTADOR` = 20731"});
        // Locks the admission, adds the discharge note and sets the discharge. The FECHA_ALTA IS
        // NULL condition gives the one row counted.
        fila("clinica", "a discharge",
             {"SELECT FECHA_ALTA, HORA_ALTA FROM internaciones WHERE CSUCURSAL = 61 AND CINTERNACION = 2 FOR "
              "UPDATE",
              "INSERT INTO `internaciones_enfermeria` (`CINTERNO`, `IDINFORME`, `CSUCURSAL`, "
              "`CUSUARIO_VISITA`, "
              "`ESTADO_GENERAL_PACIENTE`, `FECHA_VISITA`, `HORA_VISITA`) VALUES ('2', 2, 61, 7104, 'ALTA', "
              "CURDATE(), "
              "CURTIME())",
              "UPDATE internaciones SET internaciones.FECHA_ALTA= CURDATE(), internaciones.HORA_ALTA= "
              "CURTIME(), "
              "internaciones.USUMODI= 7104, internaciones.FMODI=NOW() WHERE internaciones.CSUCURSAL=61 and "
              "internaciones.CINTERNACION= 2 and internaciones.FECHA_ALTA IS NULL"});
        // Locks branch 61 as the numbers test does, then adds an order, its practice and a
        // medicine on an admission of its own. The last insert is the one row counted.
        fila("clinica", "practices and medicines given",
             {"SELECT CSUCURSAL FROM sucursales WHERE CSUCURSAL = 61 FOR UPDATE",
              "INSERT INTO `atenciones_sin_orden` (`CSUCURSAL`, `CORDEN`, `CINTERNO`, `CAFILIADO`, "
              "`CPERSONA`, "
              "`PERSONA`, `CINTERNACION`, `SI_INTERNACION`, `CPRESTADOR_REALIZA`, `FALTA`, `USUALTA`) VALUES "
              "(61, 100, "
              "'261214000000000100', 700009, 900009, 'SÁNCHEZ', 2, 1, 30112, NOW(), 7104)",
              "INSERT INTO `atencion_sin_orden_deta` (`CINTERNO`, `NDETALLE`, `CANTIDAD`, `CNOMENCLADOR`, "
              "`CPRACTICA`, "
              "`PRACTICA`, `CPRESTADOR`, `FALTA`, `USUALTA`) VALUES ('261214000000000100', 1, 1, 1710, "
              "'17.01.01', "
              "'ELECTROCARDIOGRAMA', 30112, NOW(), 7104)",
              "INSERT INTO `internaciones_medicamentos` (`CSUCURSAL`, `CINTERNO`, `IDINFORME`, "
              "`CMEDICAMENTO`, "
              "`MEDICAMENTO`, `FALTA`, `USUALTA`) VALUES (61, '250607221500234515', 1, 30005, 'PARACETAMOL', "
              "NOW(), "
              "7104)"});
    }
    void itsOwnWritesGoThrough()
    {
        QFETCH(QString, quien);
        QFETCH(QStringList, sentencias);
        QFETCH(int, filas);
        QList<Statement> lista;
        // Each text is sent unchanged, without binding.
        for (const QString& sql : sentencias)
            lista << Statement(sql);
        // The whole case is rolled back, so the dispensation of the first pharmacy row is still
        // undone when the P.M.I. row dispenses the same line again.
        const Salida s = enTransaccion(cuenta(quien), lista);
        QVERIFY2(!s.error.isError(), qPrintable(s.error.message));
        // Only the last statement's count is checked; the earlier ones only have to succeed.
        QCOMPARE(s.resultado.affectedRows, quint64(filas));
    }

    // The key change posts one UPDATE of the row sign-in read, found by its primary key: the
    // view names itself and keeps the key's flag.
    void theKeyChangeFindsItsRow()
    {
        // The same stored query sign-in reads, bound to the doctor's CUIT.
        Statement st(storedSqlLines(QStringLiteral("qPrestadores")).value().join(u'\n'));
        st.bind(QStringLiteral("cuil"), kCuit.value("medico"));
        const Salida s = enTransaccion(cuenta("medico"), {st});
        QVERIFY2(!s.error.isError(), qPrintable(s.error.message));
        // The key change relies on the first column's metadata: the name, the table "prestadores"
        // and the primary-key flag.
        QCOMPARE(s.resultado.columns.value(0).name, QString("CPRESTADOR"));
        QCOMPARE(s.resultado.columns.value(0).table, QString("prestadores"));
        QVERIFY(s.resultado.columns.value(0).primaryKey);
    }

    // Where the FTP server has a login for the provider, the scoped ftp_app hands it out in place
    // of the shared one; every other provider keeps the shared one.
    void eachProviderItsFtpLogin_data()
    {
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("carpeta");
        // The script's ftp subcommand gives this provider its own login, path and password.
        QTest::newRow("the pharmacy, with a login of its own") << "farmacia"
                                                               << "ftp_farmacia"
                                                               << "clave-ftp-farmacia"
                                                               << "/farmacia/";
        // "@FTP_PASSWORD@" is replaced by tdb->fillPlaceholders before comparing, so the shared
        // password is not written in the test.
        QTest::newRow("the doctor, without") << "medico"
                                             << "velmora"
                                             << "@FTP_PASSWORD@"
                                             << "/liquidaciones/";
    }
    void eachProviderItsFtpLogin()
    {
        QFETCH(QString, quien);
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, carpeta);
        // Runs for each data row, so the doctor's row also checks that another provider's login
        // leaves its own answer shared.
        provision({"ftp", "--path", "/farmacia/", kCuit.value("farmacia"), "ftp_farmacia"},
                  {{"VELMORA_FTP_PASSWORD", "clave-ftp-farmacia"}});
        // Reads the stored FTP query under the row's account, discarding any error.
        const auto leer = [this, &quien] {
            return enTransaccion(cuenta(quien),
                                 {Statement(storedSqlLines("ftp_datos_conexion").value().join(u'\n'))})
                .resultado;
        };
        const DbResult r = leer();
        // The login is removed before any check, so a failing comparison does not leave it behind
        // for later rows.
        provision({"ftp", "--remove", kCuit.value("farmacia")});
        // The stored query must give exactly one row for either kind.
        QCOMPARE(r.rows.size(), 1);
        QStringList leidos;
        for (const char* columna : {"HOST", "USUARIO", "CLAVE", "PATH_COMPLETO"})
            leidos << valor(r, columna).toString();
        QCOMPARE(leidos, QStringList({"127.0.0.1", usuario, tdb->fillPlaceholders(clave), carpeta}));
        // Once the pharmacy's login is removed, any provider, the pharmacy too, gets the shared
        // user again.
        QCOMPARE(valor(leer(), "USUARIO").toString(), QString("velmora"));
    }

    // A new admission or order takes the newest number of every provider's, read (as a locking
    // read, as the program reads it) from the numbers' view (the stored statement, reading its own
    // rows, would give another's number again): two clinics one after the other take two numbers.
    void newNumbersStayUniqueAcrossProviders_data()
    {
        // The locking read on the numbers' view, which sees every provider's numbers.
        QTest::addColumn<QString>("numeros");
        // The program's stored query, which sees only the account's own rows.
        QTest::addColumn<QString>("propio");
        // The insert, bound to the number taken, a CINTERNO built from it and the clinic.
        QTest::addColumn<QString>("alta");
        QTest::newRow("admissions")
            << "SELECT CINTERNACION FROM internaciones_numeros WHERE CSUCURSAL = 61 ORDER BY "
               "CINTERNACION DESC LIMIT 1 FOR UPDATE"
            << "qinternaciones"
            << "INSERT INTO internaciones (CSUCURSAL, CINTERNACION, CINTERNO, CCLINICA) "
               "VALUES (61, :numero, :clave, :clinica)";
        QTest::newRow("orders")
            << "SELECT CORDEN FROM atenciones_sin_orden_numeros WHERE CSUCURSAL = 61 ORDER BY "
               "CORDEN DESC LIMIT 1 FOR UPDATE"
            << "qAtencionSinOrden"
            << "INSERT INTO atenciones_sin_orden (CSUCURSAL, CORDEN, CINTERNO, "
               "CPRESTADOR_REALIZA) VALUES (61, :numero, :clave, :clinica)";
    }
    void newNumbersStayUniqueAcrossProviders()
    {
        QFETCH(QString, numeros);
        QFETCH(QString, propio);
        QFETCH(QString, alta);
        QList<qint64> tomados;
        // The demo clinic runs first and the other clinic second. Each commits, so the second sees
        // the first's number.
        for (const auto& [quien, clinica] : {std::pair("clinica", 30112), std::pair("otra clinica", 30120)}) {
            DbConnection conn;
            DbResult r, n, suyo;
            DbError e;
            const DbSettings s = cuenta(quien);
            QVERIFY(conn.execute(s, Statement("START TRANSACTION"), &r, &e));
            // Locking the branch row first makes two clinics taking numbers wait for each other.
            QVERIFY(conn.execute(
                s, Statement("SELECT CSUCURSAL FROM sucursales WHERE CSUCURSAL = 61 FOR UPDATE"), &r, &e));
            QVERIFY(conn.execute(s, Statement(storedSqlLines(propio).value().join(u'\n')), &suyo, &e));
            QVERIFY2(conn.execute(s, Statement(numeros), &n, &e), qPrintable(e.message));
            // One above the newest of all providers; an empty numbers' view gives 1.
            const qint64 numero = n.rows.value(0).value(0).toLongLong() + 1;
            // Its own newest number lies behind every provider's.
            QVERIFY(valor(suyo, n.columns.value(0).name).toLongLong() < numero - 1);
            // "2612140000", the clinic and the number padded to three digits, e.g. 30112 and 10
            // give "261214000030112010", eighteen characters like the other CINTERNO values.
            const QString clave =
                QStringLiteral("2612140000%1%2").arg(clinica).arg(numero, 3, 10, QChar('0'));
            QVERIFY2(conn.execute(
                         s,
                         Statement(alta).bind("numero", numero).bind("clave", clave).bind("clinica", clinica),
                         &r, &e),
                     qPrintable(e.message));
            // Committed, unlike the other slots, so the second clinic's read finds this number.
            QVERIFY(conn.execute(s, Statement("COMMIT"), &r, &e));
            tomados << numero;
        }
        QCOMPARE(tomados.size(), 2);
        // Consecutive numbers show the second clinic saw the first's row through the numbers'
        // view.
        QCOMPARE(tomados[1], tomados[0] + 1);
    }

    // Rotated, its old password no longer opens the account; disabled, it opens no more until
    // enabled; a provider no longer in force loses its account at the next sync, and gets it back
    // when in force again. Sync makes nothing twice.
    void anAccountsLife()
    {
        // 0 when the account opens, otherwise the server's error code.
        const auto entra = [this](const QString& quien) {
            DbConnection conn;
            DbError e;
            return conn.open(cuenta(quien), &e) ? 0 : int(e.code);
        };
        const QString medico = kCuit.value("medico");
        const QString vieja = claves.value(medico);
        // rotate prints one settings line, for the doctor alone, and the new password replaces the
        // old one in claves.
        QCOMPARE(guardarClaves(provision({"rotate", medico})), QStringList{medico});
        QCOMPARE(entra("medico"), 0);
        const QString nueva = claves.value(medico);
        // The old password is put back only to try it, then the new one is restored, because
        // cuenta reads claves.
        claves[medico] = vieja;
        QCOMPARE(entra("medico"), kWrongPassword);
        claves[medico] = nueva;

        provision({"disable", kCuit.value("otra clinica")});
        QCOMPARE(entra("otra clinica"), kLocked);
        // sync prints nothing, because it creates no account, and it leaves the disabled account
        // locked.
        QCOMPARE(provision({"sync"}), QString());
        QCOMPARE(entra("otra clinica"), kLocked);
        provision({"enable", kCuit.value("otra clinica")});
        QCOMPARE(entra("otra clinica"), 0);

        // Written through the shared account on the central table, as the provider's status would
        // change there.
        tdb->exec("UPDATE prestadores SET VIGENTE = 0 WHERE CUIL = 30799999991");
        // sync then locks the account without printing anything.
        QCOMPARE(provision({"sync"}), QString());
        QCOMPARE(entra("otra farmacia"), kLocked);
        tdb->exec("UPDATE prestadores SET VIGENTE = 1 WHERE CUIL = 30799999991");
        // Back in force, sync unlocks the same account with its old password and prints no new
        // one, so claves still opens it.
        QCOMPARE(provision({"sync"}), QString());
        QCOMPARE(entra("otra farmacia"), 0);
    }
};

// Runs the private slots in declaration order, so the FTP, numbers and accounts' life slots run
// after the read and write checks.
QTEST_MAIN(TstOwnAccounts)
#include "tst_own_accounts.moc"
