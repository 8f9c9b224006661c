// The affiliate lookup and the writer of the program's own orders, without a window, against the
// demo data: the family group's cases, the order's rows, all-or-nothing, and clinics numbering
// orders at the same moment.
#include "affiliates/Afiliados.h"
#include "affiliates/Ordenes61.h"
#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"
#include "support/Concurrencia.h"
#include "support/LatencyProxy.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

// The affiliate made current in the order tests. attentionRows shows its fields landing in
// CAFILIADO, CPERSONA, PERSONA and CPLAN, and a lookup of DNI 33987654 yields the same affiliate
// 700008.
const AfiliadoActual kCarla{700008, 900008, QString::fromUtf8("RODRÍGUEZ, CARLA INÉS"), 11};
// The provider code written as CPRESTADOR_REALIZA and CPRESTADOR. concurrentNumbering adds each
// worker's index to it, so every worker writes as a different clinic.
constexpr int kClinica = 30112;

// Builds the birth-date label through RegionalFormat, so the expected text follows the date format
// of the run's region rather than a fixed one.
QString fecha(int y, int m, int d)
{
    return QStringLiteral("  FECHA DE NACIMIENTO: ") + RegionalFormat::formatDate(QDate(y, m, d));
}

} // namespace

class TstAfiliadosCore : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<TSeguridad> db;

private slots:
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_afiliados_core", true); }
    // Each test starts from the demo rows again, because tests delete, insert, update and add
    // triggers. The TSeguridad is made after the reload and afresh each time, since
    // beneficiaryGoneMidLookup replaces it with one routed through a proxy.
    void init()
    {
        tdb->reloadDemo();
        db = std::make_unique<TSeguridad>(tdb->settings());
    }
    // Drops the connection before the next init reloads the demo.
    void cleanup() { db.reset(); }

    void lookup_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<bool>("encontrado");
        QTest::addColumn<QStringList>("afiliado");
        QTest::addColumn<bool>("mostrarTitular");
        QTest::addColumn<int>("cafiliado");
        QTest::addColumn<int>("cplan");
        QTest::newRow("holder") << "28456789" << true
                                << QStringList{"  AFILIADO    DNI: 28456789",
                                               QString::fromUtf8("  NOMBRE: GONZÁLEZ, MARÍA LAURA"),
                                               fecha(1980, 6, 14), "  SEXO: FEMENINO"}
                                << false << 700001 << 10;
        // In the grace period (state 20): still found, under the holder of the group.
        QTest::newRow("dependant in another state")
            << "48765432" << true
            << QStringList{"  AFILIADO    DNI: 48765432", QString::fromUtf8("  NOMBRE: PÉREZ GONZÁLEZ, SOFÍA"),
                           fecha(2008, 9, 21), "  SEXO: FEMENINO"}
            << true << 700003 << 10;
        // A person whose affiliation is inactive is not found at all, so the remaining columns of
        // this row are never read.
        QTest::newRow("inactive (BAJA)") << "45111222" << false << QStringList() << false << 0 << 0;
        QTest::newRow("unknown DNI") << "99999999" << false << QStringList() << false << 0 << 0;
        // A DNI with a letter in it gives no result rather than an error.
        QTest::newRow("not a number") << "2845678a" << false << QStringList() << false << 0 << 0;
    }
    void lookup()
    {
        QFETCH(QString, dni);
        QFETCH(bool, encontrado);
        QFETCH(QStringList, afiliado);
        QFETCH(bool, mostrarTitular);
        QFETCH(int, cafiliado);
        QFETCH(int, cplan);
        const auto b = Afiliados::buscar(*db, dni);
        QCOMPARE(b.has_value(), encontrado);
        // Rows that find nothing stop here; only rows that find an affiliate go on to check
        // labels, plan and holder.
        if (!b)
            return;
        // The fields come back as finished label texts, with their leading spaces and captions, so
        // they are compared whole.
        QCOMPARE((QStringList{b->afiliado.dni, b->afiliado.persona, b->afiliado.fecNac, b->afiliado.sexo}), afiliado);
        QCOMPARE(b->mostrarTitular, mostrarTitular);
        QCOMPARE(b->actual.cafiliado, cafiliado);
        QCOMPARE(b->actual.cplan, cplan);
        // The group of 5001 has its holder, whoever was looked up; a former dependant is part of
        // the group but never the one shown.
        QVERIFY(b->titular.has_value());
        QCOMPARE(b->titular->dni, QString("  DATOS DEL TITULAR.   DNI: 28456789"));
        QCOMPARE(b->titular->cuil, QString("  CUIL: 27284567892"));
        QCOMPARE(b->titular->nombre, QString::fromUtf8("  NOMBRE: GONZÁLEZ, MARÍA LAURA"));
    }

    // A spouse in one group who holds an affiliation of his own in another: he is not the holder of
    // every group found, so the holder is shown, whichever group the server lists last.
    void holderOfOneGroupDependantInAnother_data()
    {
        QTest::addColumn<int>("cafiliado");
        QTest::newRow("own group listed first") << 699001;
        // 699001 sorts below and 799001 above every affiliate number the demo shows (700001 to
        // 700008), which puts the inserted group on either side of the spouse's other affiliation.
        QTest::newRow("own group listed last") << 799001;
    }
    void holderOfOneGroupDependantInAnother()
    {
        QFETCH(int, cafiliado);
        // The new row makes persona 900002 the holder (GP 0, CPARENTESCO 1) of group 5099, active
        // in plan 10.
        tdb->exec(QString("INSERT INTO afiliados (CAFILIADO, CPERSONA, CGRUPO, GP, CPARENTESCO, CAFILIADO_ESTADO, "
                          "COBRA_SOCIAL, CPLAN) VALUES (%1, 900002, 5099, 0, 1, 1, 1, 10)")
                      .arg(cafiliado));
        // The DNI looked up belongs to that spouse. mostrarTitular must still be true whichever
        // order the groups arrive in.
        const auto b = Afiliados::buscar(*db, "27123456");
        QVERIFY(b.has_value());
        QCOMPARE(b->afiliado.dni, QString("  AFILIADO    DNI: 27123456"));
        QVERIFY(b->mostrarTitular);
    }

    // The affiliation leaves the active states between the group query and the beneficiary query:
    // no affiliate is made current from a half-answered lookup.
    void beneficiaryGoneMidLookup()
    {
        // The proxy forwards to the test server, and the connection that buscar uses is rebuilt to
        // go through it.
        LatencyProxy proxy(tdb->settings().port, 0);
        db = std::make_unique<TSeguridad>(proxy.through(tdb->settings()));
        // Holds back the query whose text contains afiliados.CPLAN until resume() is called.
        proxy.stallOn("afiliados.CPLAN");
        QTimer poll;
        // Every 10 ms the timer checks the proxy and waits while stallPending() is true. Then it
        // stops itself, moves affiliate 700008 to state 3 and releases the held query, so the
        // change lands in the middle of buscar's lookup.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (proxy.stallPending())
                return;
            poll.stop();
            tdb->exec("UPDATE afiliados SET CAFILIADO_ESTADO = 3 WHERE CAFILIADO = 700008");
            proxy.resume();
        });
        poll.start(10);
        // 33987654 is the DNI of affiliate 700008. Its affiliation leaves the active states while
        // a query is held, so buscar returns nothing.
        QVERIFY(!Afiliados::buscar(*db, "33987654").has_value());
        // The timer having stopped shows that the update ran before buscar returned.
        QVERIFY(!poll.isActive());
    }

    void orderKey_data()
    {
        QTest::addColumn<int>("aleatorio");
        QTest::addColumn<QString>("clave");
        // The moment 2025-03-07 08:05:09.004 gives the 15 figures 250307080509004, and the drawn
        // number fills the key up to 18 characters.
        QTest::newRow("999") << 999 << "250307080509004999";
        // Appending 1234 would make 19 characters. The key keeps the first 18, so the trailing 4
        // is dropped.
        QTest::newRow("1234: cut to 18") << 1234 << "250307080509004123";
        // 9999 likewise loses its last figure and gives 999.
        QTest::newRow("9999") << 9999 << "250307080509004999";
    }
    void orderKey()
    {
        QFETCH(int, aleatorio);
        QFETCH(QString, clave);
        QCOMPARE(Ordenes61::claveOrden(QDateTime(QDate(2025, 3, 7), QTime(8, 5, 9, 4)), aleatorio), clave);
    }

    void attentionRows()
    {
        // A name of 64 characters, to check that the stored provider names keep only the first 50.
        const QString medico = QStringLiteral("DR. ") + QString(60, QLatin1Char('M'));
        const Ordenes61::Orden o =
            Ordenes61::grabarAtencionSinOrden(*db, kCarla, kClinica, medico, "CEFALEA\r\nSIN FIEBRE");
        QCOMPARE(o.corden, 3); // the demo's branch 61 holds orders 1 and 2
        // The internal key has 18 characters and begins with today's date as yyMMdd, the same
        // shape that orderKey checks.
        QCOMPARE(o.cinterno.size(), 18);
        QVERIFY(o.cinterno.startsWith(QDate::currentDate().toString("yyMMdd")));
        const auto h = tdb->rows("SELECT * FROM atenciones_sin_orden WHERE CORDEN = 3");
        QCOMPARE(h.size(), 1);
        const QVariantMap e{{"CSUCURSAL", 61}, {"CINTERNO", o.cinterno}, {"CAFILIADO", 700008},
                            {"CPERSONA", 900008}, {"PERSONA", kCarla.persona}, {"CPLAN", 11},
                            {"PRESTADOR_REALIZA", medico.left(50)}, {"DIAGNOSTICO", "CEFALEA\r\nSIN FIEBRE"},
                            {"CPRESTADOR_REALIZA", kClinica}, {"CORDEN_TIPO", 1}, {"CNOMENCLADOR_TIPO", 1},
                            {"EXTERNA", 1}, {"VIGENTE", 1}, {"USUALTA", 7104}, {"SI_INTERNACION", 0}};
        // Each expected column is compared as text, so the driver's choice of numeric type does
        // not matter.
        for (auto it = e.begin(); it != e.end(); ++it)
            QCOMPARE(h[0].value(it.key()).toString(), it.value().toString());
        // The load date and the internment stay NULL for an attention without an order.
        QVERIFY(h[0].value("FECHA_CARGA").isNull());
        QVERIFY(h[0].value("CINTERNACION").isNull());
        // FALTA must lie within a minute of the test's clock.
        QVERIFY(qAbs(h[0].value("FALTA").toDateTime().secsTo(QDateTime::currentDateTime())) < 60);
        const auto d = tdb->rows("SELECT * FROM atencion_sin_orden_deta WHERE CINTERNO = " + tdb->literal(o.cinterno));
        QCOMPARE(d.size(), 1);
        const QVariantMap l{{"NDETALLE", 1}, {"CANTIDAD", 1}, {"CNOMENCLADOR", 1521}, {"CPRACTICA", "42.01.01"},
                            {"PRACTICA", "CONSULTA"}, {"CPRESTADOR", kClinica}, {"PRESTADOR", medico.left(50)},
                            {"USUALTA", 7104}};
        for (auto it = l.begin(); it != l.end(); ++it)
            QCOMPARE(d[0].value(it.key()).toString(), it.value().toString());
        // The detail line carries exactly the header's FALTA.
        QCOMPARE(d[0].value("FALTA"), h[0].value("FALTA"));

        // The next attention takes the next number.
        QCOMPARE(Ordenes61::grabarAtencionSinOrden(*db, kCarla, kClinica, "DRA. PAZ", "CONTROL").corden, 4);
    }

    void firstOrderOfTheBranchIsOne()
    {
        // With no header rows there is no number to continue from, so numbering must start at 1.
        tdb->exec("DELETE FROM atenciones_sin_orden");
        QCOMPARE(Ordenes61::grabarAtencionSinOrden(*db, kCarla, kClinica, "DRA. PAZ", "CONTROL").corden, 1);
    }

    // A fault on the line: the header goes too.
    void allOrNothing()
    {
        // The trigger makes every insert into the detail table fail, which happens after the
        // header has been inserted.
        tdb->exec("CREATE TRIGGER falla BEFORE INSERT ON atencion_sin_orden_deta FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
        QVERIFY_THROWS_EXCEPTION(OperationAborted,
                                 Ordenes61::grabarAtencionSinOrden(*db, kCarla, kClinica, "DRA. PAZ", "CONTROL"));
        // The trigger goes before the counts are read.
        tdb->exec("DROP TRIGGER falla");
        // The demo's 2 headers and 4 detail rows are unchanged, so the header written before the
        // failing line was rolled back with it.
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atenciones_sin_orden").toInt(), 2);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atencion_sin_orden_deta").toInt(), 4);
    }

    // The key drawn is taken: another is drawn and the order is written once.
    void keyCollisionDrawsAgain()
    {
        // The CINTERNO of an existing order, which the key source below hands out first.
        const QString tomada = tdb->value("SELECT CINTERNO FROM atenciones_sin_orden WHERE CORDEN = 1").toString();
        QStringList claves{tomada, "991231235959000123"};
        // The sixth argument supplies the keys to try, and each call takes the next key from the
        // list.
        const Ordenes61::Orden o = Ordenes61::grabarAtencionSinOrden(*db, kCarla, kClinica, "DRA. PAZ", "CONTROL",
                                                                     [&] { return claves.takeFirst(); });
        QCOMPARE(o.cinterno, QString("991231235959000123"));
        // The refused first key does not use up an order number: the order still gets 3.
        QCOMPARE(o.corden, 3);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atenciones_sin_orden").toInt(), 3);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atencion_sin_orden_deta WHERE CINTERNO = '991231235959000123'")
                     .toInt(),
                 1);
    }

    // Eight clinics at once, 25 attentions each, on an empty branch: every order gets a number of
    // its own, with no gap, and no clinic sees a failure.
    void concurrentNumbering()
    {
        tdb->exec("DELETE FROM atenciones_sin_orden; DELETE FROM atencion_sin_orden_deta");
        // Runs 8 workers of 25 calls each and returns how many calls failed. Each worker gets its
        // own TSeguridad and its index c.
        const int fallas = Concurrencia::enParalelo(tdb->settings(), 8, 25, [](TSeguridad& propia, int c) {
            Ordenes61::grabarAtencionSinOrden(propia, kCarla, kClinica + c, "DRA. PAZ", "CONTROL");
        });
        QCOMPARE(fallas, 0);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atenciones_sin_orden").toInt(), 200);
        // 200 distinct numbers running from 1 to 200 means there is no duplicate and no gap.
        QCOMPARE(tdb->value("SELECT COUNT(DISTINCT CORDEN) FROM atenciones_sin_orden").toInt(), 200);
        QCOMPARE(tdb->value("SELECT MIN(CORDEN) FROM atenciones_sin_orden").toInt(), 1);
        QCOMPARE(tdb->value("SELECT MAX(CORDEN) FROM atenciones_sin_orden").toInt(), 200);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atencion_sin_orden_deta").toInt(), 200);
    }
};

QTEST_MAIN(TstAfiliadosCore)
#include "tst_afiliados_core.moc"
