// scripts/check-central-db, the DBA's check of a central database, against a database of the test
// server: a complete one passes, also for an account that may only read; one that lacks something
// the program relies on fails on exactly that row, which says what is missing.
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The outcome of one run of the script: its exit code and each non-empty line it wrote to standard
// output, in order.
struct Chequeo
{
    // The exit code when the process ended normally, or -1 when it crashed, so a crash never
    // equals the 0 (all passed) or 1 (a check failed) that the tests compare against.
    int salida;
    QStringList filas; // "STATUS  what the program relies on  this database"
};

// The row about `que`: its status and what this database has.
struct Fila
{
    QString estado;
    QString encontrado;
};

// Matches the first row whose text from column 6 starts with `que` followed by two spaces, so a
// name that is only the beginning of a longer one does not match. The status is the first four
// columns trimmed, and what was found is everything after the name, trimmed. For example, "ok
// lower_case_table_names  1" gives status "ok" and found "1". With no matching row it returns an
// empty Fila, so the comparisons that follow fail against "" rather than crash.
Fila fila(const Chequeo& c, const QString& que)
{
    for (const QString& f : c.filas) {
        if (f.mid(6).startsWith(que + QStringLiteral("  ")))
            return {f.left(4).trimmed(), f.mid(6 + que.size()).trimmed()};
    }
    return {};
}

// The trailing space in the pattern keeps a row whose status merely begins with FAIL from
// counting.
QStringList fallidas(const Chequeo& c)
{
    return c.filas.filter(QRegularExpression(QStringLiteral("^FAIL ")));
}

} // namespace

class TstCheckCentralDb : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;

    // Runs the script against the test database's host, port and name as `usuario`, passing the
    // password in the environment variable VELMORA_DB_PASSWORD rather than on the command line.
    Chequeo chequear(const QString& usuario, const QString& clave)
    {
        const DbSettings s = tdb->settings();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_DB_PASSWORD"), clave);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/check-central-db"),
                {"--host", s.host, "--port", QString::number(s.port), "--database", s.database, "--user",
                 usuario});
        // qFatal aborts the whole test binary, so a hung script cannot stall the run past 60
        // seconds.
        if (!p.waitForFinished(60000))
            qFatal("check-central-db did not end");
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        // An exit code above 1 is neither a pass nor a failing row, so standard error is printed
        // to show why.
        if (p.exitCode() > 1)
            qWarning("%s", p.readAllStandardError().constData());
        // Output is split on '\n' with empty lines dropped, so each entry is one row of the
        // report.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                salida.split(u'\n', Qt::SkipEmptyParts)};
    }
    // Runs as the test database's own account.
    Chequeo chequear() { return chequear(tdb->settings().user, tdb->settings().password); }

private slots:
    // A fresh database for each test function, so what one case broke never reaches the next.
    void init() { tdb = std::make_unique<TestDatabase>("t_check_central_db", true); }
    void cleanup() { tdb.reset(); }

    // The read-only account cannot see the triggers, so that row must be a note rather than a
    // FAIL, and the run must still exit 0.
    void aCompleteDatabasePasses_data()
    {
        QTest::addColumn<bool>("soloLectura");
        QTest::addColumn<QString>("disparadores"); // what the triggers' row says
        QTest::newRow("the test account") << false << "ok all 4";
        QTest::newRow("an account that may only read, as SELECT alone grants")
            << true << "note none visible to this account (missing, or hidden from it)";
    }
    void aCompleteDatabasePasses()
    {
        QFETCH(bool, soloLectura);
        QFETCH(QString, disparadores);
        Chequeo c;
        if (soloLectura) {
            const QString cuenta = QStringLiteral("'%1'@'127.0.0.1'").arg(tdb->name());
            // DROP USER IF EXISTS comes first so that an account left by an earlier run cannot
            // make CREATE USER fail. The account is then granted SELECT on this database alone.
            tdb->exec(QStringLiteral("DROP USER IF EXISTS %1; CREATE USER %1 IDENTIFIED BY 'lectura-0'; "
                                     "GRANT SELECT ON `%2`.* TO %1")
                          .arg(cuenta, tdb->name()));
            c = chequear(tdb->name(), QStringLiteral("lectura-0"));
            // The account is dropped right after the run, before any comparison can end the test
            // function early.
            tdb->exec(QStringLiteral("DROP USER %1").arg(cuenta));
        } else {
            c = chequear();
        }
        QCOMPARE(c.salida, 0);
        QCOMPARE(fallidas(c), QStringList());
        // Status and found value are joined with one space, so a single comparison covers both:
        // "ok" + " " + "all 4" gives "ok all 4".
        const Fila f = fila(c, QStringLiteral("db/indexes.sql: triggers on vademecum"));
        QCOMPARE(f.estado + u' ' + f.encontrado, disparadores);
        QCOMPARE(fila(c, QStringLiteral("branch 61 in sucursales")).encontrado,
                 QString("61 APP PRESTADORES"));
        QCOMPARE(fila(c, QStringLiteral("unique key atenciones_sin_orden (CSUCURSAL, CORDEN)")).encontrado,
                 QString("uq_atenciones_numero"));
        QCOMPARE(fila(c, QStringLiteral("lower_case_table_names")).encontrado, QString("1"));
        QCOMPARE(fila(c, QStringLiteral("db/indexes.sql: view ordenes_deta_receta_altas")).encontrado,
                 QString("view of ordenes_deta_receta"));
        QCOMPARE(fila(c, QStringLiteral("db/indexes.sql: view internaciones_numeros")).encontrado,
                 QString("view of internaciones"));
        // The test servers offer TLS, and run with MySQL 8's GROUP BY check.
        QCOMPARE(fila(c, QStringLiteral("TLS offered")).estado, QString("ok"));
        // Only containment is checked, since the mode row lists several traits.
        QVERIFY(fila(c, QStringLiteral("sql_mode traits the program handles"))
                    .encontrado.contains("ONLY_FULL_GROUP_BY"));
    }

    // Each row breaks one thing with the SQL in `rompe`. `que` names the row that must fail, and
    // `encontrado` is what that row must report finding.
    void whatIsMissingFailsOnItsRow_data()
    {
        QTest::addColumn<QString>("rompe");
        QTest::addColumn<QString>("que");
        QTest::addColumn<QString>("encontrado");
        QTest::newRow("branch 61") << "DELETE FROM sucursales WHERE CSUCURSAL = 61"
                                   << "branch 61 in sucursales"
                                   << "no row";
        QTest::newRow("the order number's key")
            << "ALTER TABLE atenciones_sin_orden DROP INDEX uq_atenciones_numero"
            << "unique key atenciones_sin_orden (CSUCURSAL, CORDEN)"
            << "none";
        QTest::newRow("the admission number's key")
            << "ALTER TABLE internaciones DROP INDEX uq_internaciones_numero"
            << "unique key internaciones (CSUCURSAL, CINTERNACION)"
            << "none";
        QTest::newRow("the prescription line's key")
            << "ALTER TABLE ordenes_deta_receta DROP PRIMARY KEY, ADD KEY (CINTERNO, NDETALLE)"
            << "unique key ordenes_deta_receta (CINTERNO, NDETALLE)"
            << "none";
        // Three rows are inserted, and the third has a NULL DROGA. Only two rows are counted as
        // having text, and after the DELETE only row 1 keeps its pieces, hence "1 of 2".
        QTest::newRow("a vademecum row without its pieces")
            << "DELETE FROM vademecum; INSERT INTO vademecum (CVADEMECUM, DROGA, PRESENTACION) VALUES (1, "
               "'AMOXICILINA', '500 MG'), (2, 'IBUPROFENO', '400 MG'), (3, NULL, 'X'); DELETE FROM "
               "vademecum_trigramas WHERE CVADEMECUM = 2"
            << "db/indexes.sql: vademecum_trigramas complete"
            << "pieces of 1 of 2 rows with text";
        QTest::newRow("no pieces' table") << "DROP TABLE vademecum_trigramas"
                                          << "db/indexes.sql: vademecum_trigramas complete"
                                          << "no table";
        // A binary collation on TRIGRAMA against the general_ci texts. The row lists all three
        // columns with their collations.
        QTest::newRow("pieces compared otherwise")
            << "ALTER TABLE vademecum_trigramas MODIFY TRIGRAMA VARCHAR(3) CHARACTER SET utf8mb4 COLLATE "
               "utf8mb4_bin NOT NULL"
            << "db/indexes.sql: collation of the pieces and texts"
            << "DROGA utf8mb4_general_ci, PRESENTACION utf8mb4_general_ci, TRIGRAMA utf8mb4_bin";
        QTest::newRow("a trigger") << "DROP TRIGGER vademecum_trigramas_alta"
                                   << "db/indexes.sql: triggers on vademecum"
                                   << "missing: vademecum_trigramas_alta";
        QTest::newRow("an index of indexes.sql")
            << "ALTER TABLE ordenes DROP INDEX idx_ordenes_realiza_historial"
            << "db/indexes.sql: index idx_ordenes_realiza_historial"
            << "none";
        QTest::newRow("a view written through") << "DROP VIEW ordenes_deta_receta_altas"
                                                << "db/indexes.sql: view ordenes_deta_receta_altas"
                                                << "none";
        QTest::newRow("a table in place of a view")
            << "DROP VIEW ordenes_modificaciones; CREATE TABLE ordenes_modificaciones (CINTERNO INT)"
            << "db/indexes.sql: view ordenes_modificaciones"
            << "not a view";
        // DISTINCT makes a MySQL view not updatable, which the row reports as taking no writes.
        QTest::newRow("a view that takes no writes")
            << "CREATE OR REPLACE VIEW ordenes_deta_receta_bajas AS SELECT DISTINCT * FROM ordenes_deta_receta"
            << "db/indexes.sql: view ordenes_deta_receta_bajas"
            << "takes no writes";
        QTest::newRow("the numbers without the number")
            << "CREATE OR REPLACE VIEW internaciones_numeros AS SELECT CSUCURSAL FROM internaciones"
            << "db/indexes.sql: view internaciones_numeros"
            << "missing: CINTERNACION";
        // A table no view of db/indexes.sql shows (such a view would miss the column too).
        QTest::newRow("a column") << "ALTER TABLE hc_consultas DROP COLUMN FVALIDACION"
                                  << "tables and columns of db/schema.sql"
                                  << "missing: hc_consultas.FVALIDACION";
    }
    // Exit code 1 with exactly one FAIL row shows that the break is reported on its own row and on
    // no other.
    void whatIsMissingFailsOnItsRow()
    {
        QFETCH(QString, rompe);
        QFETCH(QString, que);
        QFETCH(QString, encontrado);
        tdb->exec(rompe);
        const Chequeo c = chequear();
        QCOMPARE(c.salida, 1);
        const Fila f = fila(c, que);
        QCOMPARE(f.encontrado, encontrado);
        QCOMPARE(fallidas(c).size(), 1);
        QCOMPARE(f.estado, QString("FAIL"));
    }
};

QTEST_MAIN(TstCheckCentralDb)
#include "tst_check_central_db.moc"
