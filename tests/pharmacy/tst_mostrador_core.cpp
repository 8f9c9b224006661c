// The counter without a window: the prescription lookup's value and the recording of a
// dispensation, against the demo data.
#include "Mostrador.h"
#include "pharmacy/Grabacion.h"
#include "pharmacy/Receta.h"

using namespace Dispensacion;
// Lets Receta::Estado be a QTest data column in lookup_data and be read back with QFETCH in
// lookup.
Q_DECLARE_METATYPE(Receta::Estado)

namespace {
// The CINTERNO key that the raw SQL in aRecordingIsWrittenOnce filters on. It is pasted into the
// query text between single quotes.
const QString kX8C4V = QStringLiteral("250609101500333607");
}

class TstMostradorCore : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built afresh in init for each test function and dropped in cleanup, so no test reuses
    // another's connection object.
    std::unique_ptr<TSeguridad> db;

private slots:
    // Created once for the whole run; every test function works on this one database.
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_mostrador_core"); }
    void init()
    {
        // Restores the demo data before each test function. Without this, the dispensation written
        // by aRecordingIsWrittenOnce would leave X8C4V's lines delivered, and lookup's first row
        // would no longer be Encontrada.
        tdb->reloadDemo();
        db = std::make_unique<TSeguridad>(tdb->settings());
    }
    void cleanup() { db.reset(); }

    void lookup_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<Receta::Estado>("estado");
        QTest::addColumn<double>("cobertura");
        QTest::addColumn<QStringList>("medicamentos");
        // A pending prescription reports its plan's coverage (70) and its medicine names in the
        // order they are stored.
        QTest::newRow("pending, plan at 70%")
            << "33987654"
            << "X8C4V" << Receta::Estado::Encontrada << 70.0
            << QStringList{QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16"),
                           "IBUPROFENO 400 MG COMPRIMIDOS X 20"};
        QTest::newRow("in the maternal plan")
            << "70123456"
            << "P9L2K" << Receta::Estado::Encontrada << 100.0
            << QStringList{QString::fromUtf8("IBUPROFENO 2% SUSPENSIÓN ORAL X 90 ML")};
        // When the prescription is not found or is already dispensed, the lookup is expected to
        // carry zero coverage and an empty list.
        QTest::newRow("dispensed") << "28456789"
                                   << "Q2Z7W" << Receta::Estado::YaEntregada << 0.0 << QStringList();
        QTest::newRow("unknown") << "33987654"
                                 << "ZZZZZ" << Receta::Estado::NoEncontrada << 0.0 << QStringList();
    }
    void lookup()
    {
        QFETCH(QString, dni);
        QFETCH(QString, codigo);
        QFETCH(Receta::Estado, estado);
        QFETCH(double, cobertura);
        QFETCH(QStringList, medicamentos);
        const Receta r = buscarReceta(*db, dni, codigo);
        QCOMPARE(r.estado, estado);
        QCOMPARE(r.cobertura, cobertura);
        QCOMPARE(r.medicamentos, medicamentos);
        // The DNI and the medicine count are only filled for a prescription that was found, so
        // they are checked only in that case.
        if (estado == Receta::Estado::Encontrada) {
            QCOMPARE(r.dni, dni);
            QCOMPARE(r.cantidadMedicamentos, medicamentos.size());
        }
    }

    void deliveriesAndTheChooser()
    {
        const Entrega e = buscarEntrega(*db, "14567890", "3-5120");
        QCOMPARE(e.estado, Entrega::Estado::Encontrada);
        QCOMPARE(e.orden, QString("3-5120"));
        QCOMPARE(e.cobertura, 70.0);
        QCOMPARE(buscarEntrega(*db, "16234567", "3-5098").estado, Entrega::Estado::YaEntregada);
        // The order 3-5120 exists, but under another DNI: the lookup matches on both the DNI and
        // the order together.
        QCOMPARE(buscarEntrega(*db, "16234567", "3-5120").estado, Entrega::Estado::NoEncontrada);

        // DNI 28456789 has one delivered prescription: listed, but no button.
        const RecetasPorDni delivered = recetasPorDni(*db, "28456789");
        QVERIFY(!delivered.vacio);
        // An already delivered prescription still makes the result non-empty, but its button slot
        // is null.
        for (const auto& b : delivered.botones)
            QVERIFY(!b);
        const RecetasPorDni pending = recetasPorDni(*db, "33987654");
        // The first pending prescription's button carries a five-character validation code, like
        // X8C4V.
        QVERIFY(pending.botones[0] && pending.botones[0]->cvalidacion.size() == 5);
        QVERIFY(pending.persona.contains("DNI: 33987654"));
        QVERIFY(recetasPorDni(*db, "99999999").vacio);
    }

    void aRecordingIsWrittenOnce()
    {
        RecetaAbierta abierta;
        abrir(abierta, buscarReceta(*db, "33987654", "X8C4V"));
        // The nameless fourth line is not expected to be written: only three detail rows are
        // checked afterwards, one for each named line, including GASA with product code 0.
        const std::array<Linea, 4> lineas{Linea{1, "AMOXICILINA", 2, 6420.5, 6420.5, 50001},
                                          Linea{2, "IBUPROFENO", 1, 3890, 3890, 50002},
                                          Linea{3, "GASA", 1, 10, 10, 0}, Linea{4, QString(), 1, 0, 0, 0}};
        QList<Comprobante::Afiliado> comprobantes;
        // Each voucher that grabarReceta composes is appended here; the list's size counts how
        // many times it was called.
        const auto comprobante = [&](const Comprobante::Afiliado& a) { comprobantes << a; };
        QCOMPARE(grabarReceta(*db, Mostrador::kFarmacia, abierta, lineas, false, comprobante), Grabado::Si);
        const auto filas = tdb->rows(
            "SELECT NDETALLE, CFARMACIA_ENTREGA, CANTIDAD FROM ordenes_deta_receta WHERE CINTERNO = '" +
            kX8C4V + "' ORDER BY NDETALLE");
        QCOMPARE(filas.size(), 3);
        for (const QVariantMap& f : filas)
            QCOMPARE(f["CFARMACIA_ENTREGA"].toInt(), Mostrador::kFarmacia);
        // Rows are ordered by NDETALLE, so row 0 is AMOXICILINA, recorded with quantity 2.
        QCOMPARE(filas[0]["CANTIDAD"].toInt(), 2);
        QCOMPARE(comprobantes.size(), 1);
        // The affiliate key is concatenated without quotes, so it must be numeric text for this
        // query to run.
        QCOMPARE(comprobantes[0].sigla, tdb->value("SELECT o.SIGLA FROM afiliados a JOIN obras_sociales o ON "
                                                   "o.COBRA_SOCIAL = a.COBRA_SOCIAL WHERE a.CAFILIADO = " +
                                                   abierta.cafiliado)
                                            .toString());
        QVERIFY(!comprobantes[0].plan.isEmpty());
        // The same recording again finds its lines dispensed, and writes nothing.
        QCOMPARE(grabarReceta(*db, Mostrador::kFarmacia, abierta, lineas, false, comprobante),
                 Grabado::YaEntregada);
        // The repeated recording does not call the voucher callback.
        QCOMPARE(comprobantes.size(), 1);
        // A voucher that cannot be composed (no affiliate key) leaves nothing written.
        tdb->reloadDemo();
        // reloadDemo just above makes the lines pending again; otherwise this call would stop at
        // YaEntregada. Clearing the affiliate key makes voucher composition fail.
        abierta.cafiliado.clear();
        QCOMPARE(grabarReceta(*db, Mostrador::kFarmacia, abierta, lineas, false, comprobante), Grabado::No);
        QCOMPARE(comprobantes.size(), 1);
        // No X8C4V line has a delivering pharmacy, so the failed recording left no dispensation
        // behind.
        QCOMPARE(
            tdb->value("SELECT COUNT(*) FROM ordenes_deta_receta WHERE CFARMACIA_ENTREGA IS NOT NULL AND "
                       "CINTERNO = '" +
                       kX8C4V + "'")
                .toInt(),
            0);
    }
};

// Runs with a QCoreApplication; none of these tests opens a window.
QTEST_GUILESS_MAIN(TstMostradorCore)
#include "tst_mostrador_core.moc"
