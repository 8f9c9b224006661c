// Recording a dispensation (F10): update or insert per line, all lines in one transaction, the
// P.M.I mark, prices in the system's format, the no-code path, one recording at a time, and
// hostile text in every entry changing no other row.
#include "Mostrador.h"
#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"

#include <QAbstractButton>
#include <QTimer>

namespace {
// Drives the F10 recording of a dispensation through a Mostrador harness against a TestDatabase.
// Each test looks up a prescription, fills lines by scanning entries of kPaquete, then presses
// F10. It then checks the messages shown, the page reached, and the rows in ordenes_deta_receta
// and ordenes. init drops leftover fault triggers, reloads the demo data, sets the
// Spanish-Argentina locale and builds a fresh Mostrador. cleanup fails the test if any dialog
// appeared that it did not expect. Faults come from fallarEnLinea triggers, which each test drops
// before it retries.
const QString kX8C4V = QStringLiteral("250609101500333607");
const QString kEntrega = QStringLiteral("250609150000888112"); // delivery order 3-5120
// CINTERNO of the prescription that updateOrInsertPerLine builds with Mostrador::receta, so each
// row can choose how many lines it already has.
const QString kPropia = QStringLiteral("260101000000000001");
// The by-code and no-code paths end their success messages differently, with a full stop and with
// a comma, so each test compares against the one its path shows.
const QString kExito = QStringLiteral("Grabado realizado con \u00e9xito. Gracias.");
const QString kExitoSinCodigo = QStringLiteral("Grabado realizado con \u00e9xito, gracias.");
// A failed statement shows kError first, then kNoGrabado or kNoGrabadoSinCodigo depending on the
// path; a refusal before any statement shows kNoGrabado alone.
const QString kError = QStringLiteral("Error, revise su conexi\u00f3n a internet.");
const QString kNoGrabado =
    QStringLiteral("No se ha podido grabar. De persistir el problema por favor contacte a Velmora.");
const QString kNoGrabadoSinCodigo = QStringLiteral("No se ha podido realizar la operaci\u00f3n, si el "
                                                   "problema persiste comun\u00edquese con Velmora Sistemas");
// Barcode, name, price code and price of the medicine the tests scan into each line.
struct Paquete
{
    const char* codigo;
    const char* nombre;
    // cprecio is what CBARRA_ENTREGADO must hold after recording, not the scanned barcode. precio
    // is written as the database returns it and is compared with both PR_VENTA and PR_KAIROS.
    const char* cprecio;
    const char* precio;
};
const Paquete kPaquete[] = {{"7791234500017", "AMOXICILINA 500 MG CÁPSULAS X 16", "50001", "6420.5"},
                            {"7791234500024", "IBUPROFENO 400 MG COMPRIMIDOS X 20", "50002", "3890"},
                            {"7791234500031", "ENALAPRIL 10 MG COMPRIMIDOS X 30", "50003", "5210.75"},
                            {"7791234500048", "OMEPRAZOL 20 MG CÁPSULAS X 14", "50004", "9850.4"}};
} // namespace

// One QtTest slot per behaviour; each test starts from freshly reloaded demo data and a new
// Mostrador.
class TstGrabado : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Rebuilt in init and destroyed in cleanup, so no screen state passes from one test to the
    // next. tdb lives for the whole run.
    std::unique_ptr<Mostrador> m;

    TFarmacia* f() { return m->f(); }
    TSeguridad& db() { return *m->s.db; }
    // Open prescription state; the tests read or alter cantidadMedicamentos2, cafiliado and
    // sinCodigo on it.
    Dispensacion::RecetaAbierta& abierta() { return f()->recetaAbierta(); }
    // Each character must be a digit from 1 to 4; digit n scans kPaquete[n-1] into line n.
    // Afterwards no scan may have produced a message.
    void llenar(const QString& lineas)
    {
        for (QChar c : lineas) {
            const int n = c.digitValue();
            m->escanear(n, kPaquete[n - 1].codigo);
        }
        QCOMPARE(m->mensajes(), QStringList());
    }
    // Ordered by NDETALLE so that before-and-after lists compare row by row.
    QList<QVariantMap> lineas(const QString& cinterno)
    {
        return tdb->rows(QString("SELECT * FROM ordenes_deta_receta WHERE CINTERNO = '%1' ORDER BY NDETALLE")
                             .arg(cinterno));
    }
    // An empty map means the prescription has no row with that NDETALLE, which
    // updateOrInsertPerLine keeps apart from a row that exists but was not written.
    QVariantMap linea(const QString& cinterno, int n)
    {
        for (const QVariantMap& r : lineas(cinterno)) {
            if (r["NDETALLE"].toInt() == n)
                return r;
        }
        return {};
    }
    // The entry state: pharmacy panel visible, load form and Layout27 hidden, validate button
    // enabled and DNI field empty. Refusals and failures must leave the screen like this.
    bool enEntrada()
    {
        return !f()->pfarmaciaDNI->isHidden() && f()->layFarmaciaCarga->isHidden() &&
               f()->Layout27->isHidden() && f()->bFarmaciaValida->isEnabled() &&
               f()->eDNIFarmacia->text().isEmpty();
    }
    void fallarEnLinea(int n)
    {
        for (const char* cuando : {"INSERT", "UPDATE"})
            tdb->exec(
                QString(
                    "CREATE TRIGGER falla_%1 BEFORE %1 ON ordenes_deta_receta FOR EACH ROW BEGIN IF "
                    "NEW.NDETALLE = %2 AND NEW.CFARMACIA_ENTREGA IS NOT NULL THEN SIGNAL SQLSTATE '45000' "
                    "SET MESSAGE_TEXT = 'injected fault'; END IF; END")
                    .arg(cuando)
                    .arg(n));
    }

private slots:
    // A single database for the run, named t_grabado; init restores its contents before every
    // test.
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_grabado"); }
    void init()
    {
        // Reset every time because pricesInTheSystemsFormat switches to other locales.
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        // Removes triggers left by a test that stopped before its own DROP, so they cannot make
        // the next test fail.
        tdb->exec("DROP TRIGGER IF EXISTS falla_INSERT; DROP TRIGGER IF EXISTS falla_UPDATE");
        tdb->reloadDemo();
        m = std::make_unique<Mostrador>(*tdb);
    }
    void cleanup()
    {
        // Any dialog that the harness had no scripted input for fails the test that raised it.
        QCOMPARE(m->s.dialogs->unexpected, QStringList());
        m.reset();
    }

    void updateOrInsertPerLine_data()
    {
        QTest::addColumn<int>("existentes");
        QTest::addColumn<bool>("conMedicamento");
        QTest::addColumn<QString>("escaneadas");
        QTest::addColumn<int>("borrada");
        QTest::addColumn<QString>("esperado"); // per line 1 to 4: U(pdated), I(nserted), - (not written)
        QTest::newRow("two lines, three fields") << 2 << true << "123" << 0 << "UUI-";
        QTest::newRow("no line, fields 1 and 3") << 0 << true << "123" << 2 << "I-I-";
        QTest::newRow("lines naming no medicine are updated") << 2 << false << "12" << 0 << "UU--";
        QTest::newRow("one line, four fields") << 1 << true << "1234" << 0 << "UIII";
        QTest::newRow("three lines, two fields") << 3 << true << "12" << 0 << "UU--";
        QTest::newRow("empty field 1 writes no line 1") << 2 << true << "12" << 1 << "-U--";
        QTest::newRow("no line, empty field 1") << 0 << true << "12" << 1 << "-I--";
    }
    void updateOrInsertPerLine()
    {
        QFETCH(int, existentes);
        QFETCH(bool, conMedicamento);
        QFETCH(QString, escaneadas);
        QFETCH(int, borrada);
        QFETCH(QString, esperado);
        // Builds the kPropia prescription with existentes lines, found below by the code AB12C.
        // The update checks confirm that conMedicamento decides whether those lines have
        // MEDICAMENTO set.
        Mostrador::receta(*tdb, kPropia, 300001, 1, "AB12C", existentes, 0, conMedicamento);
        m->buscar("33987654", "AB12C");
        // The form must know about every existing line before filling, because that count decides
        // which lines are updated and which are inserted.
        QCOMPARE(abierta().cantidadMedicamentos2, existentes);
        llenar(escaneadas);
        // borrada 0 means no line is erased.
        if (borrada)
            Gui::click(f()->borra(borrada));
        m->tecla(Qt::Key_F10);

        QCOMPARE(m->mensajes(), QStringList{kExito});
        // A successful recording moves on to the print page tImpFarma.
        QCOMPARE(m->paginaActual(), QString("tImpFarma"));
        for (int n = 1; n <= 4; ++n) {
            const QVariantMap r = linea(kPropia, n);
            const QChar e = esperado[n - 1];
            if (e == u'-') {
                // For an unwritten line, a row exists exactly when the prescription already had
                // that line, and such a row carries no pharmacy code.
                QCOMPARE(r.isEmpty(), n > existentes);
                if (!r.isEmpty())
                    QVERIFY(!r["CFARMACIA_ENTREGA"].isValid());
                continue;
            }
            const Paquete& p = kPaquete[n - 1];
            // Every written line carries the same pharmacy code, the medicine's name, its price
            // code, quantity 1, and the scanned price in both price columns.
            QCOMPARE(r["CFARMACIA_ENTREGA"].toString(), QString("10450"));
            QVERIFY(r["FENTREGA"].isValid());
            QCOMPARE(r["PRESENTACION_ENTREGADO"].toString(), QString::fromUtf8(p.nombre));
            QCOMPARE(r["CBARRA_ENTREGADO"].toString(), QString(p.cprecio));
            QCOMPARE(r["CANTIDAD"].toString(), QString("1"));
            QCOMPARE(r["PR_VENTA"].toString(), QString(p.precio));
            QCOMPARE(r["PR_KAIROS"].toString(), QString(p.precio));
            // Updated rows get USUMODI and FMODI and keep their MEDICAMENTO. Inserted rows get
            // USUALTA and FALTA and no MEDICAMENTO.
            if (e == u'U') {
                QCOMPARE(r["USUMODI"].toString(), QString("7104"));
                QVERIFY(r["FMODI"].isValid());
                QVERIFY(!r["FALTA"].isValid());
                QCOMPARE(r["MEDICAMENTO"].isValid(), conMedicamento);
            } else {
                QCOMPARE(r["USUALTA"].toString(), QString("7104"));
                QVERIFY(r["FALTA"].isValid());
                QVERIFY(!r["FMODI"].isValid());
                QVERIFY(!r["MEDICAMENTO"].isValid());
            }
        }
    }

    void theMinimumInput()
    {
        m->buscar("33987654", "X8C4V");
        Gui::type(f()->barras(1), "ab");
        const QString antes = Mostrador::restoDeLaBase(*tdb, QString());
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{"Debe completar al menos 1 campo de medicamento a entregar."});
        QCOMPARE(Mostrador::restoDeLaBase(*tdb, QString()), antes);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(!f()->layFarmaciaCarga->isHidden());
        QCOMPARE(QApplication::focusWidget(), f()->barras(1));

        // From the button too, the next scan goes to the first line.
        f()->bFarmaciaGrabar->setFocus();
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(m->mensajes(), QStringList{"Debe completar al menos 1 campo de medicamento a entregar."});
        QCOMPARE(QApplication::focusWidget(), f()->barras(1));
    }

    // The P.M.I. mark is written with the recording, once: a recording refused by the minimum
    // input or one that failed leaves the order as it was, and the one that follows marks it once;
    // an order marked already keeps its remarks.
    void thePmiMarkTravelsWithTheRecording_data()
    {
        QTest::addColumn<QString>("observaciones");
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<QString>("antes"); // a first attempt: refused, failed, or none
        QTest::addColumn<QVariant>("resultado");
        // The mark is appended to the existing remarks after "///". NULL remarks stay NULL, and an
        // order already marked keeps "CONTROL" unchanged.
        const QVariant marca("CONTROL///PMI MARCADO POR FARMACIA");
        QTest::newRow("no remarks stay NULL") << "NULL" << false << "" << QVariant();
        QTest::newRow("remarks get the mark") << "'CONTROL'" << false << "" << marca;
        QTest::newRow("after a refused recording") << "'CONTROL'" << false << "refused" << marca;
        QTest::newRow("after a failed recording") << "'CONTROL'" << false << "failed" << marca;
        QTest::newRow("an order marked already") << "'CONTROL'" << true << "" << QVariant("CONTROL");
    }
    void thePmiMarkTravelsWithTheRecording()
    {
        QFETCH(QString, observaciones);
        QFETCH(bool, marcada);
        QFETCH(QString, antes);
        QFETCH(QVariant, resultado);
        // observaciones is spliced in as a raw SQL literal, so "NULL" gives SQL NULL and
        // "'CONTROL'" gives a string.
        tdb->exec(QString("UPDATE ordenes SET OBSERVACIONES = %1, SI_PMI = %2 WHERE CINTERNO = '%3'")
                      .arg(observaciones)
                      .arg(int(marcada))
                      .arg(kX8C4V));
        const auto orden = [this] {
            return tdb
                ->rows(QString("SELECT SI_PMI, OBSERVACIONES FROM ordenes WHERE CINTERNO = '%1'").arg(kX8C4V))
                .value(0);
        };
        // Snapshot compared after a refused or failed attempt to show that neither changed the
        // order.
        const QVariantMap inicial = orden();
        // Ticks CheckPMI only when the order is not marked yet, then requires 100% coverage to be
        // shown.
        auto buscarConPmi = [&] {
            m->buscar("33987654", "X8C4V");
            if (!marcada)
                Gui::click(f()->CheckPMI);
            QVERIFY(f()->CheckPMI->isChecked());
            QCOMPARE(f()->lporcentajeCobertura->text(), QString("100%"));
        };
        buscarConPmi();
        if (antes == "refused") {
            Gui::type(f()->barras(1), "ab");
            m->tecla(Qt::Key_F10);
            QCOMPARE(m->mensajes(),
                     QStringList{"Debe completar al menos 1 campo de medicamento a entregar."});
            QCOMPARE(orden(), inicial);
            Gui::click(f()->borra(1));
        } else if (antes == "failed") {
            fallarEnLinea(1);
            llenar("1");
            m->tecla(Qt::Key_F10);
            QCOMPARE(m->mensajes(), QStringList({kError, kNoGrabado}));
            QCOMPARE(orden(), inicial);
            tdb->exec("DROP TRIGGER falla_INSERT; DROP TRIGGER falla_UPDATE");
            // The failure returned the screen to its entry state, so the prescription is looked up
            // again and PMI ticked again.
            buscarConPmi();
        }
        llenar("1");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        // Every row ends with SI_PMI 1, whether or not the remarks change.
        QCOMPARE(orden()["SI_PMI"].toString(), QString("1"));
        QCOMPARE(orden()["OBSERVACIONES"], resultado);
        QCOMPARE(linea(kX8C4V, 1)["CFARMACIA_ENTREGA"].toString(), QString("10450"));
    }

    void pricesInTheSystemsFormat_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("guardado");
        const QLocale coma(QLocale::Spanish, QLocale::Argentina),
            punto(QLocale::English, QLocale::UnitedStates);
        // On a decimal-comma system, "12.50" is shown as "12,50". In both locales the stored value
        // is 12.5, with the trailing zero dropped.
        QTest::newRow("12.50 on a decimal-comma system") << coma << "12.50"
                                                         << "12,50"
                                                         << "12.5";
        QTest::newRow("12,50 on a decimal-point system") << punto << "12,50"
                                                         << "12.50"
                                                         << "12.5";
        // Text with no number shows and stores 0.
        QTest::newRow("letters only") << coma << "abc"
                                      << "0"
                                      << "0";
        // The whole text is turned down, not just its leading 1, so the price becomes 0 and no
        // statement runs.
        QTest::newRow("statement in the price") << coma << "1;DELETE FROM ordenes"
                                                << "0"
                                                << "0";
    }
    void pricesInTheSystemsFormat()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, texto);
        QFETCH(QString, campo);
        QFETCH(QString, guardado);
        RegionalFormat::setLocale(locale);
        m->buscar("33987654", "X8C4V");
        llenar("1");
        f()->precio(1)->setText(texto);
        // The price field converts the text as soon as it is set, before F10.
        QCOMPARE(f()->precio(1)->text(), campo);
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        QCOMPARE(linea(kX8C4V, 1)["PR_VENTA"].toString(), guardado);
        // PR_KAIROS keeps the scanned reference price 6420.5 even though the line's price was
        // edited.
        QCOMPARE(linea(kX8C4V, 1)["PR_KAIROS"].toString(), QString("6420.5"));
    }

    void aZeroReferencePriceTakesTheLinesPrice()
    {
        m->buscar("33987654", "X8C4V");
        llenar("1");
        f()->precio(1)->setText("150,25");
        // With the reference price forced to 0, PR_KAIROS takes the edited line price, "150,25",
        // which is stored as 150.25.
        f()->layFarmaciaCarga->linea(1).precioReferencia = 0;
        f()->cantidad(1)->setText("");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        const QVariantMap r = linea(kX8C4V, 1);
        QCOMPARE(r["PR_VENTA"].toString(), QString("150.25"));
        QCOMPARE(r["PR_KAIROS"].toString(), QString("150.25"));
        QCOMPARE(r["CANTIDAD"].toString(), QString("1")); // an empty quantity counts as 1, as the form does
    }

    // A line's price code and reference price are recorded only while it holds the medicine
    // looked up: a barcode typed without Enter after the eraser or a refusal has none.
    void aLineTypedByHandHasNoOtherMedicinesCode_data()
    {
        // The lookup happens first, then the barcode is typed by hand without Enter, so no lookup
        // runs for it.
        QTest::addColumn<QString>("antes");
        QTest::newRow("after the eraser") << "7791234500017";
        QTest::newRow("after a free-sale refusal") << "7791234500055";
    }
    void aLineTypedByHandHasNoOtherMedicinesCode()
    {
        QFETCH(QString, antes);
        m->buscar("33987654", "X8C4V");
        m->escanear(1, antes);
        m->mensajes();
        // A successful scan leaves the barcode read-only, so it is erased with the borra1 button
        // before typing.
        if (f()->barras(1)->isReadOnly())
            Gui::click(f()->findChild<QAbstractButton*>("borra1"));
        QVERIFY(!f()->barras(1)->isReadOnly());
        Gui::type(f()->barras(1), "7791234500024");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        const QVariantMap r = linea(kX8C4V, 1);
        // The typed text is recorded as the name, with code 0 and both prices 0, instead of the
        // first medicine's code and price.
        QCOMPARE(r["PRESENTACION_ENTREGADO"].toString(), QString("7791234500024"));
        QCOMPARE(r["CBARRA_ENTREGADO"].toString(), QString("0"));
        QCOMPARE(r["PR_VENTA"].toString(), QString("0"));
        QCOMPARE(r["PR_KAIROS"].toString(), QString("0"));
    }

    // The reference price goes with the 15 significant digits the price shown and recorded has.
    void theReferencePriceAsThePriceIsWritten()
    {
        // 1100.0000000000002 has 17 significant digits. Rounded to 15, it is shown as "1100", and
        // both columns must then equal exactly 1100, not the stored value.
        tdb->exec("UPDATE medicamentos_precios SET PR_VENTA = 1100.0000000000002 WHERE CMEDICAMENTO_PRECIO = 50001");
        m->buscar("33987654", "X8C4V");
        llenar("1");
        QCOMPARE(f()->precio(1)->text(), QString("1100"));
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        QCOMPARE(tdb->value(QString("SELECT PR_KAIROS = 1100 AND PR_VENTA = 1100 FROM ordenes_deta_receta "
                                    "WHERE CINTERNO = '%1' AND NDETALLE = 1").arg(kX8C4V)).toInt(), 1);
    }

    void aFailureMidwayWritesNothing_data()
    {
        QTest::addColumn<int>("falla");
        QTest::newRow("first statement") << 1;
        QTest::newRow("second statement") << 2;
        QTest::newRow("third statement (an insert)") << 3;
    }
    void aFailureMidwayWritesNothing()
    {
        QFETCH(int, falla);
        fallarEnLinea(falla);
        const auto antes = lineas(kX8C4V);
        const QString resto = Mostrador::restoDeLaBase(*tdb, kX8C4V);
        m->buscar("33987654", "X8C4V");
        llenar("123");
        m->tecla(Qt::Key_F10);
        // A failed statement shows the connection error followed by the not-recorded message.
        QCOMPARE(m->mensajes(), QStringList({kError, kNoGrabado}));
        QCOMPARE(lineas(kX8C4V), antes);
        QCOMPARE(Mostrador::restoDeLaBase(*tdb, kX8C4V), resto);
        QVERIFY(enEntrada());
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));

        // Nothing was recorded, so the same prescription is found and recorded again.
        tdb->exec("DROP TRIGGER falla_INSERT; DROP TRIGGER falla_UPDATE");
        m->buscar("33987654", "X8C4V");
        QCOMPARE(m->mensajes(), QStringList());
        llenar("123");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        // After the retry, all three lines exist and each carries this pharmacy's code.
        QCOMPARE(lineas(kX8C4V).size(), 3);
        for (const QVariantMap& r : lineas(kX8C4V))
            QCOMPARE(r["CFARMACIA_ENTREGA"].toString(), QString("10450"));
    }

    void aLineDispensedMeanwhileWritesNothing_data()
    {
        QTest::addColumn<QString>("otro");    // what happens to the prescription after the lookup
        QTest::addColumn<bool>("bloqueando"); // the other recording holds the line until the F10 waits
        QTest::newRow("another pharmacy recorded it first")
            << "UPDATE ordenes_deta_receta SET CFARMACIA_ENTREGA = 20999, FENTREGA = NOW() WHERE CINTERNO = "
               "'250609101500333607' AND NDETALLE = 1"
            << true;
        QTest::newRow("a line number missing") << "DELETE FROM ordenes_deta_receta WHERE CINTERNO = "
                                                  "'250609101500333607' AND NDETALLE = 2"
                                               << false;
        QTest::newRow("an added line already there")
            << "INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CFARMACIA_ENTREGA, FENTREGA) VALUES "
               "('250609101500333607', 3, 20999, NOW())"
            << false;
    }
    void aLineDispensedMeanwhileWritesNothing()
    {
        QFETCH(QString, otro);
        QFETCH(bool, bloqueando);
        m->buscar("33987654", "X8C4V");
        llenar("123");
        // The other counter's recording: committed before this one starts, or holding the
        // line's lock until the server shows this recording waiting for it, then committed.
        tdb->exec(bloqueando ? "START TRANSACTION; " + otro : otro);
        const auto antes = lineas(kX8C4V);
        bool esperaVista = false;
        QTimer sondeo;
        // Polled every 10 ms while the recording waits for the server. Once lockWaits reports a
        // waiting statement, it commits the other recording, which lets this one go on and find
        // the line taken.
        connect(&sondeo, &QTimer::timeout, [&] {
            if (tdb->lockWaits() == 0)
                return;
            esperaVista = true;
            sondeo.stop();
            tdb->exec("COMMIT");
        });
        if (bloqueando)
            sondeo.start(10);
        m->tecla(Qt::Key_F10);
        // Commits anyway if no wait was seen, so the transaction does not stay open; the check
        // below then fails.
        if (bloqueando && !esperaVista)
            tdb->exec("COMMIT");
        QCOMPARE(esperaVista, bloqueando);
        // In all three cases the conflict gives the same message, and the screen returns to its
        // entry state.
        QCOMPARE(m->mensajes(), QStringList{"La medicaci\u00f3n ya fue entregada al afiliado."});
        QVERIFY(enEntrada());
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        if (!bloqueando)
            QCOMPARE(lineas(kX8C4V), antes);
        // No line ends with this counter's pharmacy code.
        for (const QVariantMap& r : lineas(kX8C4V))
            QVERIFY(r["CFARMACIA_ENTREGA"].toString() != "10450");
    }

    void aNoCodeFailureWritesNothingAndCanBeRetried()
    {
        fallarEnLinea(2);
        // F1 opens the no-code path; the scripted dialogs answer with the affiliate's DNI and the
        // delivery order 3-5120.
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        m->mensajes();
        llenar("12");
        // Enter on "F10 - Grabar"; after the failure the focus is on it again, not on the
        // cancelling button next to it, and Enter tries again.
        f()->bFarmaciaGrabar->setFocus();
        Gui::key(nullptr, Qt::Key_Return);
        // The no-code path shows its own not-recorded message after the connection error.
        QCOMPARE(m->mensajes(), QStringList({kError, kNoGrabadoSinCodigo}));
        QVERIFY(lineas(kEntrega).isEmpty());
        QVERIFY(!f()->layFarmaciaCarga->isHidden());
        // The form stays filled, so the retry needs no scanning.
        QCOMPARE(f()->barras(2)->text(), QString(kPaquete[1].nombre));
        QCOMPARE(QApplication::focusWidget(), f()->bFarmaciaGrabar);

        tdb->exec("DROP TRIGGER falla_INSERT; DROP TRIGGER falla_UPDATE");
        // Return on the refocused button retries the same lines, now without the triggers.
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(m->mensajes(), QStringList{kExitoSinCodigo});
        QCOMPARE(lineas(kEntrega).size(), 2);
        // The by-code prescription's first line stays unrecorded.
        QVERIFY(lineas(kX8C4V).at(0)["CFARMACIA_ENTREGA"].isNull());
        // Success clears the no-code flag on the open prescription.
        QVERIFY(!abierta().sinCodigo);
    }

    void anEmptyAffiliateKeyIsRefusedBeforeAnyStatement()
    {
        m->buscar("33987654", "X8C4V");
        llenar("1");
        // Clearing the affiliate key makes F10 refuse before any statement, so no connection error
        // is shown and no row changes.
        abierta().cafiliado.clear();
        const auto antes = lineas(kX8C4V);
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kNoGrabado});
        QCOMPARE(lineas(kX8C4V), antes);
        QVERIFY(enEntrada());
    }

    // A second press must not start a second recording while the first is running.
    void oneRecordingAtATime()
    {
        m->buscar("33987654", "X8C4V");
        llenar("12");
        // Something that runs while the first recording waits for the server presses again.
        QTimer::singleShot(0, f(), [this] { f()->bFarmaciaGrabarClick(); });
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        QCOMPARE(lineas(kX8C4V).size(), 2);
        QVERIFY(f()->bFarmaciaGrabar->isEnabled());
    }

    void aDeliveryOrderWithoutCode()
    {
        // A previous prescription found by code must not receive the delivery order's P.M.I mark.
        m->buscar("33987654", "X8C4V");
        // Escape leaves the prescription found by code before the no-code path begins.
        m->tecla(Qt::Key_Escape);
        tdb->exec("UPDATE personas SET SEXO = 'F' WHERE CPERSONA = 900006");
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        m->mensajes();
        m->escanear(1, "7791234500079");
        // PMI is ticked on the delivery order, not on the earlier prescription.
        Gui::click(f()->CheckPMI);
        m->tecla(Qt::Key_F10);

        QCOMPARE(m->mensajes(), QStringList{kExitoSinCodigo});
        QCOMPARE(m->paginaActual(), QString("tImpFarma"));
        QVERIFY(!abierta().sinCodigo);
        const auto r = lineas(kEntrega);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0]["NDETALLE"].toString(), QString("1"));
        // On this path, the line stores the price and price code of the scanned medicine and
        // leaves PR_KAIROS unset.
        QCOMPARE(r[0]["PR_VENTA"].toString(), QString("7345"));
        QVERIFY(!r[0]["PR_KAIROS"].isValid());
        QCOMPARE(r[0]["CBARRA_ENTREGADO"].toString(), QString("50007"));
        QCOMPARE(r[0]["USUALTA"].toString(), QString("7104"));
        QCOMPARE(r[0]["CFARMACIA_ENTREGA"].toString(), QString("10450"));
        // The earlier by-code prescription keeps SI_PMI 0.
        QCOMPARE(
            tdb->value(QString("SELECT SI_PMI FROM ordenes WHERE CINTERNO = '%1'").arg(kX8C4V)).toString(),
            QString("0"));
    }

    void aCancelledNoCodeValidationThenOneByCode()
    {
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        // Escape cancels the no-code validation: back to the entry state, with the connection
        // closed.
        m->tecla(Qt::Key_Escape);
        QVERIFY(enEntrada());
        QVERIFY(!db().connected());
        m->mensajes();
        m->buscar("33987654", "X8C4V");
        llenar("1");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{kExito});
        QCOMPARE(linea(kX8C4V, 1)["CFARMACIA_ENTREGA"].toString(), QString("10450"));
        // The by-code recording that follows writes only to its own prescription, not to the
        // cancelled delivery order.
        QVERIFY(lineas(kEntrega).isEmpty());
    }

    void f10OnlyWithTheFormOnThePharmacyScreen()
    {
        const QString antes = Mostrador::restoDeLaBase(*tdb, QString());
        // In the entry state there is no form, so F10 must do nothing.
        m->tecla(Qt::Key_F10); // entry state: no form
        m->buscar("33987654", "X8C4V");
        llenar("1");
        m->s.win->showPage(QStringLiteral("tAyuda"));
        // With another page shown, F10 must show no message and write nothing.
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList());
        QCOMPARE(Mostrador::restoDeLaBase(*tdb, QString()), antes);
    }

    void hostileTextInTheLookupEntries()
    {
        // A 29-character hostile pattern repeated 200 times, cut to 40 characters for the lookup
        // fields.
        const QString hostil = QString("1';--\\\";DROP TABLE ordenes;#").repeated(200);
        const QString antes = Mostrador::restoDeLaBase(*tdb, QString());
        m->buscar(hostil.left(40), hostil.left(40));
        // The DNI field keeps only its first 8 characters.
        QCOMPARE(f()->eDNIFarmacia->text(), hostil.left(8));
        m->s.dialogs->inputs << hostil;
        m->tecla(Qt::Key_F9);
        m->s.dialogs->inputs << hostil << hostil;
        m->tecla(Qt::Key_F1);
        // Each hostile entry gets its normal refusal; the six messages arrive in this order, and
        // the database stays as it was.
        QCOMPARE(m->mensajes(),
                 QStringList({"B\u00fasqueda sin resultados. Revise los datos y reintente por favor.",
                              "Pase el lector por el c\u00f3digo de barras del receteario",
                              "DNI no v\u00e1lido", "Ingrese DNI del afiliado",
                              "Ingrese el n\u00famero de orden", "Orden no encontrada"}));
        m->buscar("33987654", "X8C4V");
        m->escanear(1, "1';--\\\";#/*");
        // A hostile barcode is simply not found.
        QCOMPARE(m->mensajes(), QStringList{"Medicamento no encontrado."});
        QCOMPARE(Mostrador::restoDeLaBase(*tdb, QString()), antes);
    }

    void hostileTextInTheRecordedLines_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("quotes, backslashes, semicolons, comments")
            << QString("O'Brien\\'); DELETE FROM ordenes_deta_receta; -- \" # /*");
        // 36 characters repeated 300 times gives 10800 characters, longer than the 255 that the
        // check at the end accepts for a failure.
        QTest::newRow("very long text") << QString("x'; UPDATE ordenes SET SI_PMI=1; -- ").repeated(300);
    }
    void hostileTextInTheRecordedLines()
    {
        QFETCH(QString, texto);
        const QString resto = Mostrador::restoDeLaBase(*tdb, kX8C4V);
        m->buscar("33987654", "X8C4V");
        llenar("1");
        f()->barras(2)->setText(texto); // typed, never looked up
        // The quantity and price are recorded as 1 and 0 when the lines are written, so neither
        // text reaches a statement.
        f()->cantidad(2)->setText("2; DROP TABLE ordenes");
        f()->precio(2)->setText("5' OR '1'='1");
        m->tecla(Qt::Key_F10);

        QCOMPARE(Mostrador::restoDeLaBase(*tdb, kX8C4V), resto);
        const auto r = lineas(kX8C4V);
        // The demo prescription already has two lines, and no other row of the database may
        // change.
        QCOMPARE(r.size(), 2);
        // All lines are recorded, with the text as typed, or none (the server refuses a text longer
        // than its column).
        if (r[1]["CFARMACIA_ENTREGA"].isValid()) {
            QCOMPARE(m->mensajes(), QStringList{kExito});
            QCOMPARE(r[0]["CFARMACIA_ENTREGA"].toString(), QString("10450"));
            QCOMPARE(r[1]["PRESENTACION_ENTREGADO"].toString(), texto);
            QCOMPARE(r[1]["CANTIDAD"].toString(), QString("1"));
            QCOMPARE(r[1]["PR_VENTA"].toString(), QString("0"));
        } else {
            QCOMPARE(m->mensajes(), QStringList({kError, kNoGrabado}));
            QVERIFY(!r[0]["CFARMACIA_ENTREGA"].isValid());
            QVERIFY(texto.size() > 255);
        }
    }
};

QTEST_MAIN(TstGrabado)
#include "tst_grabado.moc"
