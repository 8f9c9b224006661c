// The pharmacy's history: the 90-day list of its own dispensations (prescriptions and deliveries),
// the search by order number or DNI, the reprint of a voucher and the annulment of a dispensation,
// which leaves a prescription ready to be dispensed again.
#include "Mostrador.h"
#include "data/NamedQuery.h"
#include "data/TSeguridad.h"
#include "pharmacy/Historial.h"
#include "pharmacy/THistorialFarmacia.h"
#include "platform/RegionalFormat.h"

#include <QScopeGuard>
#include <QTableWidget>

namespace {
// Keys of three demo orders; ordenes() and seleccionar() match against them in the grid's key
// column.
const QString kQ2Z7W = QStringLiteral("250605083000666910");   // order 1-204350, DNI 28456789
const QString kEntrega = QStringLiteral("250528110000999213"); // delivery 3-5098, DNI 16234567
const QString kX8C4V = QStringLiteral("250609101500333607");   // order 1-204470, DNI 33987654
// Voucher line that reprint() expects only for a prescription whose order has SI_PMI set.
const QString kPmi = QStringLiteral("Receta con PLAN MATERNO INFANTIL- 100%");
// Message shown when a search finds nothing, when the search text is empty, and when a reprint
// finds no lines left.
const QString kSinRegistros = QStringLiteral("No se encontraron registros");
} // namespace

// Drives the counter's window against a test database that is reloaded before each test, and reads
// the history grid and the database to check each step.
class TstHistorialFarmacia : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built in init() and reset in cleanup(), so no window state carries from one test to the
    // next.
    std::unique_ptr<Mostrador> m;

    THistorialFarmacia* h() { return m->s.win->historialFarmacia(); }
    // Columns used here: 0 holds the date, 3 the order or delivery number, and 4 the key.
    QTableWidget* grilla() { return h()->grillaHistorialFarmacia; }
    // The orders listed, one per row (number and key).
    QStringList ordenes()
    {
        // An order with several lines gives one entry per row, such as "1-204350 " + kQ2Z7W.
        QStringList out;
        for (int r = 0; r < grilla()->rowCount(); ++r)
            out << grilla()->item(r, 3)->text() + ' ' + grilla()->item(r, 4)->text();
        // Sorting makes the comparison independent of the grid's newest-first order.
        out.sort();
        return out;
    }
    void abrir() { Gui::click(m->f()->bFarmaciaHistorial); }
    void buscar(const QString& texto)
    {
        // Return runs the search; typing alone does not.
        Gui::type(h()->eBuscarOrden, texto);
        Gui::key(h()->eBuscarOrden, Qt::Key_Return);
    }
    void seleccionar(const QString& cinterno)
    {
        for (int r = 0; r < grilla()->rowCount(); ++r) {
            // Only the first row with the key is selected, and column 2 is enough to make it the
            // current row.
            if (grilla()->item(r, 4)->text() == cinterno)
                return grilla()->setCurrentCell(r, 2);
        }
        // QFAIL returns from this helper and marks the test failed; the calling test goes on
        // unless it checks for that.
        QFAIL("order not listed");
    }
    // The prescription X8C4V dispensed by this pharmacy: its two prescribed lines, and an added
    // third one when asked.
    void dispensarX8C4V(bool terceraLinea)
    {
        // Marks every existing line of X8C4V as dispensed today by pharmacy 10450, the one under
        // test. The delivered presentation is copied from the prescribed medicine.
        tdb->exec("UPDATE ordenes_deta_receta SET CFARMACIA_ENTREGA = 10450, FENTREGA = NOW(), CANTIDAD = 1, "
                  "PR_VENTA = 100, PR_KAIROS = 90, CBARRA_ENTREGADO = '50001', PRESENTACION_ENTREGADO = "
                  "MEDICAMENTO WHERE CINTERNO = '" +
                  kX8C4V + "'");
        // The added line has no MEDICAMENTO, so it is not one of the prescribed lines. Annulment
        // deletes it instead of clearing it.
        if (terceraLinea)
            tdb->exec(
                "INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD, "
                "PR_VENTA, PRESENTACION_ENTREGADO) VALUES ('" +
                kX8C4V + "', 3, 10450, NOW(), 1, 50, 'GASA')");
    }
    QList<QVariantMap> lineas(const QString& cinterno)
    {
        // Ordered by NDETALLE so that two reads of the same order compare row for row.
        return tdb->rows(
            "SELECT NDETALLE, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD, CANTIDAD_AUTORIZADA, PR_VENTA, "
            "PR_KAIROS, CBARRA_ENTREGADO, PRESENTACION_ENTREGADO, MEDICAMENTO FROM ordenes_deta_receta "
            "WHERE CINTERNO = '" +
            cinterno + "' ORDER BY NDETALLE");
    }

private slots:
    // The database is opened once for the whole class; each test only reloads its data.
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_historial_farmacia"); }
    void init()
    {
        // formatDate must use the same locale as the grid, or the date comparison in newestFirst
        // fails.
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        // Tests update, delete and rename data, so each one starts again from the demo data.
        tdb->reloadDemo();
        m = std::make_unique<Mostrador>(*tdb);
    }
    void cleanup()
    {
        // A dialog the test did not queue an answer for fails the test here, before the window is
        // destroyed.
        QCOMPARE(m->s.dialogs->unexpected, QStringList());
        m.reset();
    }

    void theLastNinetyDays_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("listada");
        // The window includes the 90th day and excludes the 91st.
        QTest::newRow("89 days ago") << 89 << true;
        QTest::newRow("90 days ago") << 90 << true;
        QTest::newRow("91 days ago") << 91 << false;
    }
    void theLastNinetyDays()
    {
        QFETCH(int, dias);
        QFETCH(bool, listada);
        // Only Q2Z7W's date moves; the delivery stays dated inside the window, so it is always
        // expected in the list.
        tdb->exec(QString("UPDATE ordenes_deta_receta SET FENTREGA = DATE_SUB(NOW(), INTERVAL %1 DAY) WHERE "
                          "CINTERNO = '%2'")
                      .arg(dias)
                      .arg(kQ2Z7W));
        // Opens the history by a second route, with the second button found by its object name.
        Gui::click(m->f()->SpeedButton12);
        Gui::click(m->s.control<QPushButton>("SpeedButton9"));
        QCOMPARE(m->paginaActual(), QString("tHistorialFarmacia"));
        QCOMPARE(h()->lHistorialFarmacia->text(), m->f()->lDatosPrestadorFarmacia->text());
        QStringList esperadas{"3-5098 " + kEntrega};
        if (listada)
            esperadas.prepend("1-204350 " + kQ2Z7W);
        QCOMPARE(ordenes(), esperadas);
        QCOMPARE(m->mensajes(), QStringList());
    }

    // The stored text asks each part of its UNION for the newest line first, which the server
    // ignores: it read the oldest first. The grid lists the newest dispensation first, an order's
    // lines together.
    void newestFirst()
    {
        // This makes X8C4V today's dispensation with three lines, the delivery two days old and
        // Q2Z7W five days old. That gives the expected order X8C4V, delivery, Q2Z7W.
        dispensarX8C4V(true);
        tdb->exec("UPDATE ordenes_deta_receta SET FENTREGA = DATE_SUB(NOW(), INTERVAL 5 DAY) WHERE CINTERNO = '" +
                  kQ2Z7W + "'");
        tdb->exec("UPDATE ordenes_deta_receta SET FENTREGA = DATE_SUB(NOW(), INTERVAL 2 DAY) WHERE CINTERNO = '" +
                  kEntrega + "'");
        abrir();
        QStringList claves;
        // Consecutive rows with the same key count once. An order whose lines were split apart
        // would show its key twice and fail the comparison.
        for (int r = 0; r < grilla()->rowCount(); ++r) {
            const QString clave = grilla()->item(r, 4)->text();
            if (claves.isEmpty() || claves.last() != clave)
                claves << clave;
        }
        QCOMPARE(claves, (QStringList{kX8C4V, kEntrega, kQ2Z7W}));
        // The first row is dated today, which only X8C4V is.
        QCOMPARE(grilla()->item(0, 0)->text(), RegionalFormat::formatDate(QDate::currentDate()));
    }

    // The program reads the 90 days as a date range instead of the stored DATEDIFF, and an order
    // number also as branch and number: the stored text's rows with the stored search lines,
    // column by column, at the window's edges and with each kind of search.
    void theProgramsTextGivesTheStoredRows_data()
    {
        QTest::addColumn<QString>("entrega");
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<int>("filas");
        // At midnight 90 days back, Q2Z7W is still inside the window, beside the delivery: 2 rows.
        // At 23:59:59 on the 91st day back, only the delivery is left: 1 row.
        QTest::newRow("90 days ago at midnight")
            << "TIMESTAMP(DATE_SUB(CURDATE(), INTERVAL 90 DAY), '00:00:00')" << "" << 2;
        QTest::newRow("91 days ago at the last second")
            << "TIMESTAMP(DATE_SUB(CURDATE(), INTERVAL 91 DAY), '23:59:59')" << "" << 1;
        // A date in the future is still listed, so the window has no upper bound.
        QTest::newRow("a date ahead") << "DATE_ADD(NOW(), INTERVAL 2 DAY)" << "" << 2;
        QTest::newRow("by DNI") << "NOW()" << "28456789" << 1;
        QTest::newRow("by order number") << "NOW()" << "1-204350" << 1;
        QTest::newRow("by delivery number") << "NOW()" << "3-5098" << 1;
        // The stored text compares the concatenated "1-204350" as a string, so "01-204350" matches
        // nothing. The program must match nothing too.
        QTest::newRow("by an order number with a leading zero") << "NOW()" << "01-204350" << 0;
        QTest::newRow("by a text that is no order number") << "NOW()" << "1-20435x" << 0;
    }
    void theProgramsTextGivesTheStoredRows()
    {
        QFETCH(QString, entrega);
        QFETCH(QString, busqueda);
        QFETCH(int, filas);
        // The first argument is an SQL expression put in unquoted, so the server evaluates it.
        tdb->exec(QString("UPDATE ordenes_deta_receta SET FENTREGA = %1 WHERE CINTERNO = '%2'").arg(entrega, kQ2Z7W));
        // Two empty lines remove the search condition from both parts of the UNION. A text with
        // '-' searches by number; any other non-empty text searches by DNI.
        QStringList lineas{QString(), QString()};
        if (busqueda.contains('-'))
            lineas = QStringList{"AND concat(ordenes.CSUCURSAL, '-',ordenes.CORDEN)= :busqueda",
                                 "AND concat(entregas_enca.CSUCURSAL,'-',entregas_enca.CENTREGA)= :busqueda"};
        else if (!busqueda.isEmpty())
            lineas = QStringList{"AND personas.NRO_DOC= :busqueda", "AND personas.NRO_DOC= :busqueda"};
        // With programa false, the stored query is built by hand from the stored lines. With true,
        // Historial::prepararBusqueda builds it for pharmacy 10450.
        auto leer = [&](bool programa) {
            NamedQuery q(*m->s.db, QStringLiteral("qHistorialFarmacia"));
            if (programa) {
                Historial::prepararBusqueda(q, 10450, busqueda);
            } else {
                q.replaceLine(23, lineas[0]);
                q.replaceLine(52, lineas[1]);
                q.setParam(QStringLiteral("cprestador"), 10450);
                q.setParam(QStringLiteral("busqueda"), busqueda);
            }
            q.open();
            QList<QStringList> out;
            for (q.first(); !q.eof(); q.next()) {
                QStringList fila;
                // The same thirteen columns are compared as text, row by row, so the row order of
                // both texts must agree as well.
                for (const char* c : {"CINTERNO", "NDETALLE", "CFARMACIA_ENTREGA", "CBARRA_ENTREGADO",
                                      "PRESENTACION_ENTREGADO", "FECHA_ENTREGA", "CSUCURSAL", "CORDEN",
                                      "FECHA_CARGA", "PERSONA", "NRO_DOC", "NRO_ORDEN", "CANTIDAD"})
                    fila << q.asString(QString::fromLatin1(c));
                out << fila;
            }
            return out;
        };
        const QList<QStringList> guardadas = leer(false);
        // The count is checked on the stored text first, so that two empty results cannot pass a
        // row that expects rows.
        QCOMPARE(guardadas.size(), filas);
        QCOMPARE(leer(true), guardadas);
    }

    void nothingDispensedNothingHappens()
    {
        // Every line now belongs to another pharmacy. The history does not open and nothing is
        // said.
        tdb->exec("UPDATE ordenes_deta_receta SET CFARMACIA_ENTREGA = 20999");
        abrir();
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(m->mensajes(), QStringList());
    }

    void search_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("encontradas");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("a prescription's number")
            << "1-204350" << QStringList{"1-204350 " + kQ2Z7W} << QStringList();
        QTest::newRow("a delivery's number")
            << "3-5098" << QStringList{"3-5098 " + kEntrega} << QStringList();
        QTest::newRow("a DNI with a prescription")
            << "28456789" << QStringList{"1-204350 " + kQ2Z7W} << QStringList();
        QTest::newRow("a DNI with a delivery")
            << "16234567" << QStringList{"3-5098 " + kEntrega} << QStringList();
        // No row is found, the message appears, and the grid keeps the whole history.
        QTest::newRow("another pharmacy's order")
            << "1-204390" << QStringList{"1-204350 " + kQ2Z7W, "3-5098 " + kEntrega}
            << QStringList{kSinRegistros};
        QTest::newRow("an empty text")
            << "" << QStringList{"1-204350 " + kQ2Z7W, "3-5098 " + kEntrega} << QStringList{kSinRegistros};
    }
    void search()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, encontradas);
        QFETCH(QStringList, mensajes);
        // One more order goes to pharmacy 20999 dated today. It would be in the window if the
        // pharmacy filter were dropped.
        tdb->exec("UPDATE ordenes_deta_receta SET CFARMACIA_ENTREGA = 20999, FENTREGA = NOW(), "
                  "PRESENTACION_ENTREGADO = 'OTRA' WHERE CINTERNO = '250606160000111405'");
        abrir();
        buscar(texto);
        QCOMPARE(m->mensajes(), mensajes);
        QCOMPARE(ordenes(), encontradas);
        // The box is emptied after any search the database answers, even one that finds nothing.
        QVERIFY(h()->eBuscarOrden->text().isEmpty());
        // The next search starts from the whole history again.
        buscar("3-5098");
        QCOMPARE(ordenes(), QStringList{"3-5098 " + kEntrega});
    }

    // A search the database cannot answer keeps its text for another try.
    void aFailedSearchKeepsItsText()
    {
        abrir();
        // Without this table the history query cannot run.
        tdb->exec("RENAME TABLE entregas_enca TO entregas_enca_fuera");
        // Puts the table back if a check returns early, so that later tests do not find it
        // renamed.
        auto devolver = qScopeGuard([&] { tdb->exec("RENAME TABLE entregas_enca_fuera TO entregas_enca"); });
        buscar("1-204350");
        QCOMPARE(m->mensajes(), (QStringList{QString::fromUtf8("Error, revise su conexión a internet."),
                                             "No se ha podido realizar la consulta. Por favor reintente mas tarde."}));
        QCOMPARE(h()->eBuscarOrden->text(), QString("1-204350"));
        // Focus returns to the box, so Return alone retries.
        QCOMPARE(QApplication::focusWidget(), h()->eBuscarOrden);
        // Dismissed and done by hand, so the retry below runs with the table back.
        devolver.dismiss();
        tdb->exec("RENAME TABLE entregas_enca_fuera TO entregas_enca");
        Gui::key(h()->eBuscarOrden, Qt::Key_Return);
        QCOMPARE(m->mensajes(), QStringList());
        QCOMPARE(ordenes(), QStringList{"1-204350 " + kQ2Z7W});
        QVERIFY(h()->eBuscarOrden->text().isEmpty());
    }

    void annulment_data()
    {
        QTest::addColumn<QString>("cinterno");
        QTest::addColumn<bool>("terceraLinea");
        QTest::addColumn<QString>("orden");
        QTest::newRow("prescription, its prescribed lines") << kX8C4V << false << "1-204470";
        QTest::newRow("prescription with an added line") << kX8C4V << true << "1-204470";
        QTest::newRow("delivery") << kEntrega << false << "3-5098";
    }
    void annulment()
    {
        QFETCH(QString, cinterno);
        QFETCH(bool, terceraLinea);
        QFETCH(QString, orden);
        // X8C4V is dispensed in every row, so the delivery case runs with it listed as well.
        dispensarX8C4V(terceraLinea);
        abrir();
        seleccionar(cinterno);
        // The queued true answers the confirmation question; Button42 asks it and then annuls.
        m->s.dialogs->answers << true;
        Gui::click(h()->Button42);
        QCOMPARE(m->mensajes(),
                 QStringList({QString::fromUtf8("Se borrarán los medicamentos cargados en la orden, "
                                                "¿Desea continuar?"),
                              "Se ha anulado la carga de medicamentos de la orden Nro: " + orden}));
        // Only one dialog carries a caption, the confirmation.
        QCOMPARE(m->s.dialogs->captions, QStringList{QString::fromUtf8("Anulación de orden")});
        // The list is read again after the annulment, and the order is no longer in it.
        QVERIFY(!ordenes().join(' ').contains(cinterno));
        const auto quedan = lineas(cinterno);
        if (cinterno == kEntrega) {
            // A delivery's lines are deleted, not cleared.
            QVERIFY(quedan.isEmpty());
            return;
        }
        // The prescribed lines stay, without their dispensation; an added line is gone.
        QCOMPARE(quedan.size(), 2);
        for (const QVariantMap& r : quedan) {
            QVERIFY(!r["MEDICAMENTO"].toString().isEmpty());
            for (const char* c : {"CFARMACIA_ENTREGA", "FENTREGA", "PR_VENTA", "PR_KAIROS",
                                  "CBARRA_ENTREGADO", "PRESENTACION_ENTREGADO"})
                QVERIFY2(!r[c].isValid(), c);
            // Quantities are set to zero, while the other dispensation columns become NULL.
            QCOMPARE(r["CANTIDAD"].toInt(), 0);
            QCOMPARE(r["CANTIDAD_AUTORIZADA"].toInt(), 0);
        }
        // The prescription is there to be dispensed again.
        Gui::click(h()->Button35);
        // Finding the prescription by DNI and code again shows the loading layout, so it can be
        // dispensed anew.
        m->buscar("33987654", "X8C4V");
        QCOMPARE(m->mensajes(), QStringList());
        QVERIFY(!m->f()->layFarmaciaCarga->isHidden());
    }

    void annulmentDeclinedOrOfAnotherPharmacy_data()
    {
        QTest::addColumn<bool>("si");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("No") << false << QStringList{QString::fromUtf8("Se ha cancelado la anulación")};
        QTest::newRow("the line went to another pharmacy meanwhile")
            << true << QStringList{"No se ha podido anular la orden seleccionada."};
    }
    void annulmentDeclinedOrOfAnotherPharmacy()
    {
        QFETCH(bool, si);
        QFETCH(QStringList, mensajes);
        abrir();
        // The row is selected while it still belongs to 10450. The update then hands it to another
        // pharmacy before the annulment is confirmed.
        seleccionar(kQ2Z7W);
        tdb->exec("UPDATE ordenes_deta_receta SET CFARMACIA_ENTREGA = 20999 WHERE CINTERNO = '" + kQ2Z7W +
                  "'");
        // Read after the update, so the comparison proves the annulment changed nothing.
        const auto antes = lineas(kQ2Z7W);
        m->s.dialogs->answers << si;
        Gui::click(h()->Button42);
        // The first message is the confirmation question, so it is skipped.
        QCOMPARE(m->mensajes().mid(1), mensajes);
        QCOMPARE(lineas(kQ2Z7W), antes);
    }

    void reprint_data()
    {
        QTest::addColumn<QString>("cinterno");
        QTest::addColumn<bool>("pmi");
        QTest::addColumn<QString>("cabecera");
        QTest::newRow("prescription") << kQ2Z7W << false << "Orden Nro: 1-204350 | VELMORA / PLAN 300 / 40%";
        QTest::newRow("prescription in the maternal plan")
            << kQ2Z7W << true << "Orden Nro: 1-204350 | VELMORA / PLAN 300 / 40%";
        // SI_PMI is set on Q2Z7W's order even in the delivery row. The delivery's voucher must
        // still lack the maternal line.
        QTest::newRow("delivery, never maternal")
            << kEntrega << true << "Orden Nro: 3-5098 | OSPLI / PLAN INTEGRAL / 100%";
    }
    void reprint()
    {
        QFETCH(QString, cinterno);
        QFETCH(bool, pmi);
        QFETCH(QString, cabecera);
        // Only Q2Z7W's order gets SI_PMI, set to 1 or 0.
        tdb->exec(QString("UPDATE ordenes SET SI_PMI = %1 WHERE CINTERNO = '%2'").arg(pmi).arg(kQ2Z7W));
        abrir();
        seleccionar(cinterno);
        Gui::click(h()->Image8);
        QCOMPARE(m->paginaActual(), QString("tImpFarma"));
        const QStringList texto = m->imp()->mImpFarma->toPlainText().split('\n');
        // On failure, the voucher's first four lines are printed.
        QVERIFY2(texto.contains(cabecera), qPrintable(texto.mid(0, 4).join(" / ")));
        QCOMPARE(texto.contains(kPmi), pmi && cinterno == kQ2Z7W);
        QCOMPARE(m->mensajes(), QStringList());
    }

    // Another desk of the pharmacy annulled the order after this list was read: the reprint finds
    // none of its lines, says so instead of showing an empty voucher, and reads the list again.
    void aStaleReprintIsRefused_data()
    {
        QTest::addColumn<QString>("cinterno");
        QTest::addColumn<QString>("queda"); // the order still listed
        QTest::newRow("prescription") << kQ2Z7W << "3-5098 " + kEntrega;
        QTest::newRow("delivery") << kEntrega << "1-204350 " + kQ2Z7W;
    }
    void aStaleReprintIsRefused()
    {
        QFETCH(QString, cinterno);
        QFETCH(QString, queda);
        abrir();
        seleccionar(cinterno);
        // A second session on the same settings acts as another desk of pharmacy 10450. It annuls
        // the order with its own plan before the reprint is asked.
        TSeguridad otra(tdb->settings());
        otra.cprestador = 10450;
        QVERIFY(Historial::anular(otra, otra.cprestador, cinterno, Historial::planAnulacion(otra, cinterno)));
        Gui::click(h()->Image8);
        QCOMPARE(m->mensajes(), QStringList{kSinRegistros});
        QCOMPARE(m->paginaActual(), QString("tHistorialFarmacia"));
        // The list is read again and keeps only the other order.
        QCOMPARE(ordenes(), QStringList{queda});
        // No voucher is shown, not even an empty one.
        QVERIFY(m->imp()->mImpFarma->toPlainText().isEmpty());
        QCOMPARE(QApplication::focusWidget(), h()->eBuscarOrden);
    }

    void helpAndBack()
    {
        abrir();
        // Button43 shows the help about annulment as one message.
        Gui::click(h()->Button43);
        QCOMPARE(m->mensajes(), QStringList{QString::fromUtf8(
                                    "Al presionar la opción \"Anular Receta\" se darán de baja los "
                                    "medicamentos que fueron cargados a la orden seleccionada en el "
                                    "listado. Dicha orden/recetario pasará a estar nuevamente disponible.")});
        // Escape leaves the history, returns focus to the DNI field and empties the grid.
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(QApplication::focusWidget(), m->f()->eDNIFarmacia);
        QCOMPARE(grilla()->rowCount(), 0);
    }
};

QTEST_MAIN(TstHistorialFarmacia)
#include "tst_historial_farmacia.moc"
