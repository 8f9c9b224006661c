// The consultation history: the last 90 days, one grid row per order line, the selected
// consultation, completing a report without medicines, and the export of the list.
#include "OrdersFixture.h"
#include "platform/RegionalFormat.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

using namespace OrdersFixture;

namespace {
// Button26's caption while the report is only shown; while editing it reads "Grabar".
const QString kEditar = QStringLiteral("Editar Informe / Medicamentos");
// Shown after an edited report is saved.
const QString kActualizado = QString::fromUtf8("Se Actualizado el informe de prestación. Gracias.");
// Names of persons 1001 and 1002 from base, as the grid shows them.
const QString kAna = QString::fromUtf8("GARCÍA, ANA");
const QString kPedro = QString::fromUtf8("LÓPEZ, PEDRO");
} // namespace

// Records the files the program asks the system to open.
class Apertura : public QObject
{
    Q_OBJECT
public:
    // Local paths of the files the program asked to open, in the order asked.
    QStringList archivos;
public slots:
    // Registered in initTestCase as the handler of file URLs, so QDesktopServices::openUrl lands
    // here and no viewer opens.
    void abrir(const QUrl& url) { archivos << url.toLocalFile(); }
};

class TstHistorialConsultas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;
    // Made HOME for the whole run, so the export writes inside it.
    QTemporaryDir casa;
    Apertura apertura;

    QTableWidget* grilla() { return s->control<QTableWidget>("grillaHistorialConsultas"); }
    QPlainTextEdit* memo() { return s->control<QPlainTextEdit>("mHistorialConsultas"); }
    QLineEdit* campo(int n)
    {
        return s->control<QLineEdit>(QStringLiteral("eHistorialMedicamento%1").arg(n));
    }
    QPushButton* Button26() { return s->control<QPushButton>("Button26"); }
    QString celda(int fila, int columna) { return grilla()->item(fila, columna)->text(); }
    // A date as the grid writes it, using the regional format set in initTestCase, diasAtras days
    // before today.
    static QString fecha(int diasAtras)
    {
        return RegionalFormat::formatDate(QDate::currentDate().addDays(-diasAtras));
    }

    // Opens a new session straight on the database, signs in as the doctor, drops the sign-in
    // messages and clicks SpeedButton1. Messages from opening the history are left for the test to
    // take.
    void abrirHistorial()
    {
        s = std::make_unique<Session>(*tdb);
        s->signIn(kDoctorCuit, kClave);
        s->dialogs->take();
        Gui::click(s->control<QPushButton>("SpeedButton1"));
    }
    // Button26 puts the screen in edit mode before the text is typed into the report.
    void editar(const QString& texto)
    {
        Gui::click(Button26());
        Gui::type(memo(), texto);
    }
    // Consultation 100000000000000001 of ANA GARCÍA, validated two days ago with `informe` and
    // one prescribed medicine.
    void consultaConAmoxicilina(const QString& informe)
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2, informe);
        tdb->exec("INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, MEDICAMENTO) "
                  "VALUES ('100000000000000001', 1, 'AMOXICILINA 500 MG')");
    }
    // Every prescription line, sorted by CINTERNO and NDETALLE so comparisons do not depend on the
    // order in which rows are read.
    QList<QVariantMap> receta()
    {
        return tdb->rows(
            "SELECT CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, PRESENTACION, CANTIDAD, "
            "CANTIDAD_AUTORIZADA, USUALTA FROM ordenes_deta_receta ORDER BY CINTERNO, NDETALLE");
    }

private slots:
    void initTestCase()
    {
        // Spanish (Argentina) makes the grid and fecha() format dates alike.
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        qputenv("HOME", casa.path().toUtf8());
        // With XDG_CONFIG_HOME unset, the user's folders, Documents among them, are looked up
        // under the new HOME.
        qunsetenv("XDG_CONFIG_HOME");
        // Undone in cleanupTestCase, before apertura is destroyed.
        QDesktopServices::setUrlHandler("file", &apertura, "abrir");
        tdb = std::make_unique<TestDatabase>("t_historial_consultas");
    }
    void init()
    {
        base(*tdb);
        apertura.archivos.clear();
        // Emptied and created again so no list or folder from an earlier test remains.
        QDir(casa.path()).removeRecursively();
        QDir().mkpath(casa.path());
    }
    void cleanup()
    {
        s.reset();
        // falloAlGuardarLaEdicion creates this trigger; dropping it stops later tests' updates of
        // hc_consultas from failing.
        tdb->exec("DROP TRIGGER IF EXISTS falla_consulta");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void ultimosNoventaDias()
    {
        // Loaded 90 days ago but validated yesterday, so it is listed. Order 1002 below, loaded 91
        // days ago and also validated yesterday, is not. The window therefore goes by the order's
        // load date and includes day 90.
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 90);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 1, "Control");
        orden(*tdb, 1, 1002, "100000000000000002", 1002, "BBBBB", 91);
        consultaValidada(*tdb, "100000000000000002", "BBBBB", 1, "Control");
        // Not validated, and another provider's.
        orden(*tdb, 1, 1003, "100000000000000003", 1002, "CCCCC", 1);
        // A consultation row with no code, so order 1003 counts as not validated.
        tdb->exec("INSERT INTO hc_consultas (CINTERNO, NDETALLE, SI_INFORMADO) VALUES ('100000000000000003', "
                  "1, 0)");
        orden(*tdb, 1, 1004, "100000000000000004", 1002, "DDDDD", 1, {{1, 1521, "42.01.01", "CONSULTA"}},
              4200);
        consultaValidada(*tdb, "100000000000000004", "DDDDD", 1);
        abrirHistorial();
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(s->win->currentPage()->objectName(), QString("tHistorialConsultas"));
        // Built from provider 4100's treatment, name and CUIT, with a leading space.
        QCOMPARE(s->control<QLabel>("Label24")->text(), QString(" Dra. RUIZ ELENA / CUIT: 20300000001"));
        QCOMPARE(grilla()->rowCount(), 1);
        QCOMPARE(grilla()->horizontalHeaderItem(0)->text(), QString("Fecha"));
        QCOMPARE(grilla()->horizontalHeaderItem(1)->text(), QString("DNI"));
        QCOMPARE(grilla()->horizontalHeaderItem(2)->text(), QString("Nombre"));
        // The hidden fourth column keeps the row's cinterno.
        QVERIFY(grilla()->isColumnHidden(3));
        QCOMPARE(QStringList({celda(0, 0), celda(0, 1), celda(0, 2), celda(0, 3)}),
                 QStringList({fecha(1), "30111222", kAna, "100000000000000001"}));
        // Opening the history puts the focus on the grid.
        QCOMPARE(QApplication::focusWidget(), grilla());
        // "Volver" from the keyboard, and back: the focus is on the list again, not on "Volver".
        s->control<QPushButton>("Button19")->setFocus();
        // Return while Button19 holds the focus leaves for the main page.
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(s->win->currentPage()->objectName(), QString("tPrincipal"));
        Gui::click(s->control<QPushButton>("SpeedButton1"));
        QCOMPARE(QApplication::focusWidget(), grilla());
    }

    // The grid takes the height the window leaves: with more consultations than fit, at least
    // eight rows show before it scrolls, and the report below still shows four lines or more;
    // while editing, with the grid hidden, the report takes that height instead.
    void laGrillaOcupaLaAlturaDeLaVentana()
    {
        // 48 × 6 = 288 characters, long enough to wrap over several lines of the report.
        const QString informe =
            QStringLiteral("Control de rutina sin hallazgos de importancia. ").repeated(6);
        for (int i = 0; i < 20; ++i) {
            // 16 digits plus i in two digits; for example, i = 7 gives 100000000000000107.
            const QString cinterno = QStringLiteral("1000000000000001%1").arg(i, 2, 10, QLatin1Char('0'));
            // Loaded 1 to 20 days ago, all inside the 90 days, so all 20 are listed.
            orden(*tdb, 1, 2000 + i, cinterno, 1001, "AAAAA", 1 + i);
            consultaValidada(*tdb, cinterno, "AAAAA", 1 + i, informe);
        }
        abrirHistorial();
        QCOMPARE(grilla()->rowCount(), 20);
        // Counts the rows whose bottom edge is inside the viewport; with the grid scrolled to the
        // top, these are the rows shown whole.
        const auto filasVisibles = [&] {
            int n = 0;
            for (int fila = 0; fila < grilla()->rowCount(); ++fila) {
                if (grilla()->rowViewportPosition(fila) + grilla()->rowHeight(fila) <=
                    grilla()->viewport()->height())
                    ++n;
            }
            return n;
        };
        // QTRY waits for the layout to settle; on failure the count is printed.
        QTRY_VERIFY2(filasVisibles() >= 8, qPrintable(QString::number(filasVisibles())));
        // A scroll range shows that not all 20 rows fit.
        QTRY_VERIFY(grilla()->verticalScrollBar()->maximum() > 0);
        grilla()->setCurrentCell(0, 0);
        QCOMPARE(memo()->toPlainText(), informe);
        const auto lineasDelInforme = [&] {
            // Whole lines the report's viewport holds: its height divided by the font's line
            // spacing, rounded down.
            return memo()->viewport()->height() / memo()->fontMetrics().lineSpacing();
        };
        QVERIFY2(lineasDelInforme() >= 4, qPrintable(QString::number(lineasDelInforme())));
        // Height while the report is only shown, compared after editing and again after
        // cancelling.
        const int altoAlVer = memo()->height();
        Gui::click(Button26());
        QVERIFY(grilla()->isHidden());
        // With the grid hidden, the report must grow by more than the height of four grid rows.
        QTRY_VERIFY(memo()->height() > altoAlVer + 4 * grilla()->rowHeight(0));
        Gui::click(s->control<QPushButton>("bCancelarEdicionInforme"));
        // Cancelling gives back exactly the height it had.
        QTRY_COMPARE(memo()->height(), altoAlVer);
        QTRY_VERIFY(filasVisibles() >= 8);
    }

    // base leaves no orders, so the history opens with the message and no rows.
    void historialVacio()
    {
        abrirHistorial();
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Sin consultas en los últimos 3 meses.")});
        QCOMPARE(grilla()->rowCount(), 0);
    }

    void unaFilaPorPractica()
    {
        // Two lines in one order give two grid rows; with order 1002's single line, three.
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3,
              {{1, 1521, "42.01.01", "CONSULTA"}, {2, 1710, "17.01.01", "ELECTROCARDIOGRAMA"}});
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        orden(*tdb, 1, 1002, "100000000000000002", 1002, "BBBBB", 3);
        consultaValidada(*tdb, "100000000000000002", "BBBBB", 1);
        abrirHistorial();
        QCOMPARE(grilla()->rowCount(), 3);
        // Latest consultation first, then by order and line.
        QCOMPARE(QStringList({celda(0, 0), celda(0, 1), celda(0, 2)}),
                 QStringList({fecha(1), "30222333", kPedro}));
        // Ana's two rows, validated two days ago, follow Pedro's and repeat the date, DNI, name
        // and cinterno.
        for (int fila : {1, 2}) {
            QCOMPARE(QStringList({celda(fila, 0), celda(fila, 1), celda(fila, 2), celda(fila, 3)}),
                     QStringList({fecha(2), "30111222", kAna, "100000000000000001"}));
        }
    }

    void consultaConMedicamentoNoSeEdita()
    {
        consultaConAmoxicilina("Faringitis");
        orden(*tdb, 1, 1002, "100000000000000002", 1002, "BBBBB", 3);
        consultaValidada(*tdb, "100000000000000002", "BBBBB", 1, "Gripe");
        tdb->exec(
            "INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, MEDICAMENTO) VALUES "
            "('100000000000000002', 1, 'IBUPROFENO 400'), ('100000000000000002', 2, 'PARACETAMOL 500')");
        abrirHistorial();
        // Row 1 is Ana's consultation, validated two days ago, after Pedro's from yesterday.
        grilla()->setCurrentCell(1, 0);
        QCOMPARE(s->control<QLabel>("lCINTERNO")->text(),
                 QStringLiteral("DETALLE: ") + fecha(2) + " - " + kAna);
        // Her one prescription line fills the first field; the second stays empty.
        QCOMPARE(campo(1)->text(), QString("AMOXICILINA 500 MG"));
        QCOMPARE(campo(2)->text(), QString());
        QCOMPARE(memo()->toPlainText(), QString("Faringitis"));
        // Refused because the consultation has medicine: the caption stays, the grid stays shown
        // and the report stays disabled.
        Gui::click(Button26());
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8(
                                         "Los informes con medicación cargada no se pueden modificar.")});
        QCOMPARE(Button26()->text(), kEditar);
        QVERIFY(grilla()->isVisible());
        QVERIFY(!memo()->isEnabled());

        // Pedro's two lines, NDETALLE 1 and 2, fill the two fields.
        grilla()->setCurrentCell(0, 0);
        QCOMPARE(campo(1)->text(), QString("IBUPROFENO 400"));
        QCOMPARE(campo(2)->text(), QString("PARACETAMOL 500"));
        QCOMPARE(memo()->toPlainText(), QString("Gripe"));
    }

    // A disabled report does not scroll: a long one, which cannot be edited for its medicine,
    // still shows whole.
    void unInformeLargoSeLeeEntero()
    {
        QStringList lineas;
        for (int i = 1; i <= 8; ++i)
            lineas << QStringLiteral("Línea %1 del informe, con su texto de prueba.").arg(i);
        // Eight lines joined with CR LF as stored; the memo shows them joined with LF only.
        const QString informe = lineas.join("\r\n");
        consultaConAmoxicilina(informe);
        abrirHistorial();
        grilla()->setCurrentCell(0, 0);
        QCOMPARE(memo()->toPlainText(), lineas.join('\n'));
        QVERIFY(!memo()->isEnabled());
        // A scroll range of zero means every line fits; QTRY lets the layout size the memo first.
        QTRY_COMPARE(memo()->verticalScrollBar()->maximum(), 0);
        QVERIFY(memo()->isVisible());
    }

    // A consultation whose reading failed shows empty fields: they must not pass for a report
    // without medicines that editing would then overwrite.
    void unaLecturaFallidaNoSeEdita()
    {
        consultaConAmoxicilina("Faringitis");
        orden(*tdb, 1, 1002, "100000000000000002", 1002, "BBBBB", 1);
        consultaValidada(*tdb, "100000000000000002", "BBBBB", 1, "Gripe");
        abrirHistorial();
        // Row 0 is Pedro's consultation, without medicine, read while the tables are whole.
        grilla()->setCurrentCell(0, 0);
        QCOMPARE(memo()->toPlainText(), QString("Gripe"));
        // Renamed only around the selection of Ana's row, so only its prescription read fails; the
        // table is back before anything else runs.
        tdb->exec("RENAME TABLE ordenes_deta_receta TO ordenes_deta_receta_fuera");
        grilla()->setCurrentCell(1, 0);
        tdb->exec("RENAME TABLE ordenes_deta_receta_fuera TO ordenes_deta_receta");
        // The error is reported and the medicine field stays empty.
        QCOMPARE(s->dialogs->take(), QStringList{kError});
        QCOMPARE(campo(1)->text(), QString());
        // The edit is still refused with the table back: the caption stays, the report stays
        // disabled and her stored report is unchanged.
        Gui::click(Button26());
        QCOMPARE(Button26()->text(), kEditar);
        QVERIFY(!memo()->isEnabled());
        QCOMPARE(tdb->value("SELECT INFORME FROM hc_consultas WHERE CINTERNO = '100000000000000001'").toString(),
                 QString("Faringitis"));
    }

    // Opening the history again when its reading fails shows none of the last visit's rows.
    void unaLecturaFallidaVaciaLaLista()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2, "Faringitis");
        abrirHistorial();
        QCOMPARE(grilla()->rowCount(), 1);
        // Button19 returns to the main page; the history is then opened again with hc_consultas
        // renamed away.
        Gui::click(s->control<QPushButton>("Button19"));
        tdb->exec("RENAME TABLE hc_consultas TO hc_consultas_fuera");
        Gui::click(s->control<QPushButton>("SpeedButton1"));
        tdb->exec("RENAME TABLE hc_consultas_fuera TO hc_consultas");
        QCOMPARE(s->dialogs->take(), QStringList{kError});
        // The row from the earlier opening is gone.
        QCOMPARE(grilla()->rowCount(), 0);
    }

    void largoDeLaEdicion_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceptado");
        // Two characters are refused and three accepted, so three is the shortest report saved.
        QTest::newRow("2 caracteres") << "ab" << false;
        QTest::newRow("3 caracteres") << "abc" << true;
    }
    void largoDeLaEdicion()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceptado);
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        // No informe is passed, so the consultation is stored with SI_INFORMADO 0 and a NULL
        // report.
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        abrirHistorial();
        // The fields take a medicine only while editing.
        QTest::mouseClick(s->control<QLabel>("Label31"), Qt::LeftButton);
        QVERIFY(s->control<QWidget>("lHistorialBusquedaMedicamentos")->isHidden());
        grilla()->setCurrentCell(0, 0);
        editar(texto);
        // In edit mode the caption is "Grabar", the grid hides, a cancel button shows and both
        // medicine fields are enabled.
        QCOMPARE(Button26()->text(), QString("Grabar"));
        QVERIFY(grilla()->isHidden());
        QVERIFY(s->control<QPushButton>("bCancelarEdicionInforme")->isVisible());
        QVERIFY(campo(1)->isEnabled() && campo(2)->isEnabled());
        QCOMPARE(memo()->toPlainText(), texto);
        Gui::click(Button26());
        // value(0) gives an empty map if no row is read, so the checks below then fail instead of
        // crashing.
        const auto fila = tdb->rows("SELECT SI_INFORMADO, INFORME FROM hc_consultas").value(0);
        if (!aceptado) {
            QCOMPARE(s->dialogs->take(),
                     QStringList{QString::fromUtf8("El informe de la atención no puede quedar vacío")});
            // A refused save stays in edit mode and leaves SI_INFORMADO at 0.
            QCOMPARE(Button26()->text(), QString("Grabar"));
            QCOMPARE(fila["SI_INFORMADO"].toString(), QString("0"));
            return;
        }
        QCOMPARE(s->dialogs->take(), QStringList{kActualizado});
        QCOMPARE(fila["SI_INFORMADO"].toString(), QString("1"));
        QCOMPARE(fila["INFORME"].toString(), texto);
        // No medicine was chosen, so no prescription line is written.
        QVERIFY(receta().isEmpty());
        // After the save the screen goes back to showing: grid visible, cancel hidden, report and
        // fields disabled, text kept.
        QCOMPARE(Button26()->text(), kEditar);
        QVERIFY(grilla()->isVisible());
        QVERIFY(s->control<QPushButton>("bCancelarEdicionInforme")->isHidden());
        QVERIFY(!memo()->isEnabled() && !campo(1)->isEnabled() && !campo(2)->isEnabled());
        QCOMPARE(memo()->toPlainText(), texto);
    }

    void edicionConElSegundoMedicamento()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        abrirHistorial();
        grilla()->setCurrentCell(0, 0);
        editar("Control anual");
        QTest::mouseClick(campo(2), Qt::LeftButton);
        QVERIFY(s->control<QWidget>("lHistorialBusquedaMedicamentos")->isVisible());
        buscarMedicamento(s->control<QLineEdit>("eBuscaMedicamento2"), "amoxi");
        auto* lista = s->control<QListWidget>("listaBuscaMedicamento");
        // Only vademecum row 1 matches "amoxi".
        QCOMPARE(lista->count(), 1);
        lista->setCurrentRow(0);
        Gui::click(s->control<QPushButton>("Button27"));
        QVERIFY(s->control<QWidget>("lHistorialBusquedaMedicamentos")->isHidden());
        QCOMPARE(campo(2)->text(), QString("AMOXICILINA 500 MG CAPSULAS X 16"));
        Gui::click(Button26());
        QCOMPARE(s->dialogs->take(), QStringList{kActualizado});
        // The one medicine chosen is the first line of the prescription.
        const QVariantMap linea{{"CINTERNO", "100000000000000001"},
                                {"NDETALLE", "1"},
                                {"CMEDICAMENTO_PRECIO", "50001"},
                                {"MEDICAMENTO", "AMOXICILINA 500 MG CAPSULAS X 16"},
                                {"PRESENTACION", "AMOXICILINA 500 MG CAPSULAS X 16"},
                                {"CANTIDAD", "1"},
                                {"CANTIDAD_AUTORIZADA", "1"},
                                {"USUALTA", "7104"}};
        // MEDICAMENTO and PRESENTACION both take vademecum row 1's presentation, and
        // CMEDICAMENTO_PRECIO takes its 50001. CANTIDAD and CANTIDAD_AUTORIZADA are both 1.
        QCOMPARE(receta(), QList<QVariantMap>{linea});
        QCOMPARE(tdb->value("SELECT INFORME FROM hc_consultas").toString(), QString("Control anual"));
        // Read back, the consultation now shows its medicine and can no longer be edited.
        grilla()->setCurrentCell(-1, -1);
        grilla()->setCurrentCell(0, 0);
        QCOMPARE(campo(1)->text(), QString("AMOXICILINA 500 MG CAPSULAS X 16"));
        Gui::click(Button26());
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8(
                                         "Los informes con medicación cargada no se pueden modificar.")});
    }

    void medicamentoDeLaEdicion_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("accion");
        // Four ways to leave the search: accept a chosen line, double-click it, accept with no
        // line chosen, or cancel.
        QTest::newRow("#1 con Aceptar") << 1 << "Aceptar";
        QTest::newRow("#2 con doble clic") << 2 << "doble clic";
        QTest::newRow("Aceptar sin línea") << 1 << "sin línea";
        QTest::newRow("Cancelar") << 2 << "Cancelar";
    }
    void medicamentoDeLaEdicion()
    {
        QFETCH(int, n);
        QFETCH(QString, accion);
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        abrirHistorial();
        grilla()->setCurrentCell(0, 0);
        editar("Control anual");
        auto* capa = s->control<QWidget>("lHistorialBusquedaMedicamentos");
        auto* busqueda = s->control<QLineEdit>("eBuscaMedicamento2");
        auto* lista = s->control<QListWidget>("listaBuscaMedicamento");
        QTest::mouseClick(campo(n), Qt::LeftButton);
        QVERIFY(capa->isVisible());
        // The layer covers its whole parent, which must have a size.
        QVERIFY(!capa->parentWidget()->rect().isEmpty());
        QCOMPARE(capa->geometry(), capa->parentWidget()->rect());
        // Opening the layer puts the focus on its search field.
        QCOMPARE(QApplication::focusWidget(), busqueda);
        buscarMedicamento(busqueda, "ibupro");
        // Only two of the four IBUPROFENO rows are listed; the second is the 600 mg one, vademecum
        // row 3.
        QCOMPARE(lista->count(), 2);
        if (accion != "sin línea")
            lista->setCurrentRow(1);
        if (accion == "doble clic") {
            const QRect r = lista->visualItemRect(lista->item(1));
            // A single click and then a double click, the sequence a real double click produces.
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            // Button28 cancels the search; Button27 accepts it.
            Gui::click(s->control<QPushButton>(accion == "Cancelar" ? "Button28" : "Button27"));
        }
        QCOMPARE(s->dialogs->take(), QStringList());
        // The other field: n = 1 gives 2, and n = 2 gives 1.
        const int otro = 3 - n;
        QVERIFY(campo(otro)->text().isEmpty());
        if (accion == "sin línea") {
            // Accepting with no line chosen keeps the layer open and fills nothing.
            QVERIFY(capa->isVisible());
            QVERIFY(campo(n)->text().isEmpty());
            return;
        }
        QVERIFY(capa->isHidden());
        if (accion == "Cancelar") {
            // Cancelling here leaves the search as it was.
            QVERIFY(campo(n)->text().isEmpty());
            QCOMPARE(busqueda->text(), QString("ibupro"));
            QCOMPARE(lista->count(), 2);
            return;
        }
        QCOMPARE(campo(n)->text(), QString("IBUPROFENO 600 MG COMPRIMIDOS RECUBIERTOS DE LIBERACION "
                                           "PROLONGADA X 30 UNIDADES"));
        const auto* buscador = busqueda->findChild<BuscadorVademecum*>();
        // The price code of vademecum row 3 is kept for field n only; the other slot holds 0.
        QCOMPARE(buscador->codigoPrecio(n), 50003);
        QCOMPARE(buscador->codigoPrecio(otro), 0);
    }

    // A pharmacy delivered the order (its lines name no prescribed medicine, so the report can be
    // edited): a medicine added is refused with the reason, and the report without it is saved.
    void edicionDeUnaOrdenEntregadaPorUnaFarmacia()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        // The delivered line has no MEDICAMENTO; entregadas keeps a copy of it to check that no
        // save touches it.
        tdb->exec("INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CFARMACIA_ENTREGA, FENTREGA, "
                  "PRESENTACION_ENTREGADO) VALUES ('100000000000000001', 1, 10450, NOW(), 'AMOXICILINA')");
        const auto entregadas = receta();
        abrirHistorial();
        grilla()->setCurrentCell(0, 0);
        editar("Control anual");
        QTest::mouseClick(campo(2), Qt::LeftButton);
        buscarMedicamento(s->control<QLineEdit>("eBuscaMedicamento2"), "amoxi");
        s->control<QListWidget>("listaBuscaMedicamento")->setCurrentRow(0);
        Gui::click(s->control<QPushButton>("Button27"));
        Gui::click(Button26());
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8(
                                         "La orden ya tiene medicación entregada por una farmacia; quite los "
                                         "medicamentos para guardar el informe.")});
        QCOMPARE(receta(), entregadas);
        QCOMPARE(tdb->value("SELECT SI_INFORMADO FROM hc_consultas").toString(), QString("0"));
        // After the refusal, the focus is on the field holding the medicine.
        QCOMPARE(QApplication::focusWidget(), campo(2));
        // One Backspace empties the whole field, not just its last character.
        Gui::key(campo(2), Qt::Key_Backspace);
        QVERIFY(campo(2)->text().isEmpty());
        Gui::click(Button26());
        QCOMPARE(s->dialogs->take(), QStringList{kActualizado});
        // The save without medicine goes through, and the delivered line is left as it was.
        QCOMPARE(receta(), entregadas);
        QCOMPARE(tdb->value("SELECT INFORME FROM hc_consultas").toString(), QString("Control anual"));
    }

    void falloAlGuardarLaEdicion()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        abrirHistorial();
        grilla()->setCurrentCell(0, 0);
        editar("Control anual");
        QTest::mouseClick(campo(1), Qt::LeftButton);
        buscarMedicamento(s->control<QLineEdit>("eBuscaMedicamento2"), "amoxi");
        s->control<QListWidget>("listaBuscaMedicamento")->setCurrentRow(0);
        Gui::click(s->control<QPushButton>("Button27"));
        // Every UPDATE of hc_consultas now fails with SQLSTATE 45000.
        tdb->exec("CREATE TRIGGER falla_consulta BEFORE UPDATE ON hc_consultas FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
        Gui::click(Button26());
        // Two messages in order: the connection error, then the one saying the report was not
        // updated.
        QCOMPARE(s->dialogs->take(),
                 QStringList(
                     {kError, QString::fromUtf8(
                                  "No se pudo actualizar el informe de prestación. Intente nuevamente.")}));
        // The failed save leaves no prescription line behind, although a medicine was chosen, and
        // the report stays unmarked.
        QVERIFY(receta().isEmpty());
        QCOMPARE(tdb->value("SELECT SI_INFORMADO FROM hc_consultas").toString(), QString("0"));
        // The screen stays in edit mode so the save can be tried again.
        QCOMPARE(Button26()->text(), QString("Grabar"));
        QVERIFY(memo()->isEnabled());
    }

    void exportarLista()
    {
        // Three lines here and two in order 2002 give five rows.
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3,
              {{1, 1521, "42.01.01", "CONSULTA"},
               {2, 1710, "17.01.01", "ELECTROCARDIOGRAMA"},
               {3, 3421, "34.02.01", "RADIOGRAFÍA DE TÓRAX"}});
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        // Branch 3 and order 2002; the export writes this pair as 3-2002.
        orden(*tdb, 3, 2002, "100000000000000002", 1002, "BBBBB", 3,
              {{1, 1521, "42.01.01", "CONSULTA"}, {2, 6601, "66.04.75", "HEMOGRAMA"}});
        consultaValidada(*tdb, "100000000000000002", "BBBBB", 1);
        abrirHistorial();
        QCOMPARE(grilla()->rowCount(), 5);
        Gui::click(s->control<QPushButton>("Button44"));
        QCOMPARE(s->dialogs->take(), QStringList());
        // The list goes to a folder under Documents in the HOME set in initTestCase, and the
        // program asks to open it.
        const QString archivo = casa.filePath("Documents/VELMORA PRESTADORES/Listado.txt");
        QCOMPARE(apertura.archivos, QStringList{archivo});
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Decoded with the system encoding, which the accented names need in order to match.
        QStringDecoder sistema(QStringConverter::System);
        const QString texto = sistema.decode(f.readAll());
        // Every line, the last one included, ends with CR LF.
        QVERIFY(texto.endsWith("\r\n"));
        const QStringList lineas = texto.chopped(2).split("\r\n");
        QCOMPARE(lineas.size(), 5);
        for (const QString& linea : lineas)
            QCOMPARE(linea.split(" | ").size(), 7);
        // Pedro's consultation, validated yesterday, comes first; Ana's third line, the chest
        // X-ray, comes last.
        QCOMPARE(lineas[0], fecha(1) + " | 30222333 | " + kPedro + " | 3-2002 | 1 | 42.01.01 | CONSULTA");
        QCOMPARE(lineas[4], fecha(2) + " | 30111222 | " + kAna +
                                QString::fromUtf8(" | 1-1001 | 3 | 34.02.01 | RADIOGRAFÍA DE TÓRAX"));
    }

    void exportarSinCarpeta()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3);
        consultaValidada(*tdb, "100000000000000001", "AAAAA", 2);
        // "Documents" is a file: the folder of the list cannot be created.
        QFile bloqueo(casa.filePath("Documents"));
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.close();
        abrirHistorial();
        Gui::click(s->control<QPushButton>("Button44"));
        // The message names the folder that could not be created; nothing is opened and no list is
        // written.
        QCOMPARE(s->dialogs->take(),
                 QStringList{"No se pudo crear la carpeta " + casa.filePath("Documents/VELMORA PRESTADORES") +
                             ". La lista no fue exportada."});
        QVERIFY(apertura.archivos.isEmpty());
        QVERIFY(!QFile::exists(casa.filePath("Documents/VELMORA PRESTADORES/Listado.txt")));
    }
};

QTEST_MAIN(TstHistorialConsultas)
#include "tst_historial_consultas.moc"
