// The consultation report on tInforme: the report text, the two medicine slots filled from the
// vademecum search, and what saving writes.
#include "OrdersFixture.h"
#include "orders/TInforme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace OrdersFixture;

namespace {
// Internal key of the order that alInforme seeds; the expected recipe rows and the pharmacy's
// inserted lines are all keyed by it.
const QString kCinterno = QStringLiteral("100000000000000001");
// The only dialog message expected after each successful save.
const QString kEnviado = QString::fromUtf8("Informe enviado con éxito. Gracias");
// Longer than 50 characters, so dosMedicamentosDosLineas can show that PRESENTACION keeps only its
// first 50 while MEDICAMENTO keeps all of it.
const QString kIbuprofeno600 =
    QStringLiteral("IBUPROFENO 600 MG COMPRIMIDOS RECUBIERTOS DE LIBERACION PROLONGADA X 30 UNIDADES");
} // namespace

// Each test seeds a fresh order and signs in through alInforme; the helpers find the report
// screen's controls by object name.
class TstInformeConsulta : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;

    QPlainTextEdit* memo() { return s->control<QPlainTextEdit>("mInforme"); }
    // n picks the control eInformeMedicamento<n>, so slot(1) and slot(2) are the two medicine
    // fields.
    QLineEdit* slot(int n) { return s->control<QLineEdit>(QStringLiteral("eInformeMedicamento%1").arg(n)); }
    QLineEdit* busqueda() { return s->control<QLineEdit>("eInformeBuscaMedicamento"); }
    // The price code the search keeps for slot n.
    int codigo(int n) { return busqueda()->findChild<BuscadorVademecum*>()->codigoPrecio(n); }
    QListWidget* lista() { return s->control<QListWidget>("listaInformeBuscaMedicamento"); }
    QWidget* capa() { return s->control<QWidget>("LayInformeMedicamentos"); }
    // Tests read this to tell whether saving left for "tPrincipal" or stayed on "tInforme".
    QString paginaActual() { return s->win->currentPage()->objectName(); }
    // Texts in row order, so comparing against an expected list also checks the ordering.
    QStringList lineas()
    {
        QStringList out;
        for (int i = 0; i < lista()->count(); ++i)
            out << lista()->item(i)->text();
        return out;
    }

    // Signs in, validates the order and lands on the report screen.
    void alInforme(const QString& cuit = kDoctorCuit, qint64 cprestador = 4100)
    {
        // Seeds the order for the given provider before the session exists, so validating with
        // code AAAAA finds it on arrival.
        orden(*tdb, 1, 1001, kCinterno, 1001, "AAAAA", 1, {{1, 1521, "42.01.01", "CONSULTA"}}, cprestador);
        s = std::make_unique<Session>(*tdb);
        s->signIn(cuit, kClave);
        validar(*s, "30111222", "AAAAA");
        QCOMPARE(paginaActual(), QString("tInforme"));
        // Discards the messages raised while signing in and validating, so each later take() holds
        // only what the test itself triggered.
        s->dialogs->take();
    }
    void buscar(int n, const QString& texto)
    {
        // Clicking a medicine field is what opens the search layer checked on the next line.
        QTest::mouseClick(slot(n), Qt::LeftButton);
        QVERIFY(capa()->isVisible());
        OrdersFixture::buscarMedicamento(busqueda(), texto);
    }
    // Opens the search for a slot, searches and accepts line `linea` with "Aceptar" or a double click.
    void elegir(int n, const QString& texto, int linea, bool dobleClic = false)
    {
        buscar(n, texto);
        lista()->setCurrentRow(linea);
        if (dobleClic) {
            // The double click is aimed at the centre of the chosen row's rectangle, after a
            // single click there, as a user's would be.
            const QRect r = lista()->visualItemRect(lista()->item(linea));
            QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(lista()->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            Gui::click(s->control<QPushButton>("Button29"));
        }
        // Both ways of accepting must close the search layer.
        QVERIFY(capa()->isHidden());
    }
    void escribir(const QString& texto)
    {
        // Focus and a cursor at the end make the typed text append to whatever the memo already
        // holds.
        memo()->setFocus();
        memo()->moveCursor(QTextCursor::End);
        Gui::type(memo(), texto);
    }
    void grabar() { Gui::click(s->control<QPushButton>("Button2")); }
    // FALTA is reduced to a flag because its time differs on every run, which lets whole rows be
    // compared as maps.
    QList<QVariantMap> receta()
    {
        return tdb->rows(
            "SELECT CINTERNO, NDETALLE, CMEDICAMENTO_PRECIO, MEDICAMENTO, PRESENTACION, CANTIDAD, "
            "CANTIDAD_AUTORIZADA, USUALTA, FALTA IS NOT NULL AS FALTA, FENTREGA, CFARMACIA_ENTREGA "
            "FROM ordenes_deta_receta ORDER BY NDETALLE");
    }
    QVariantMap consulta()
    {
        // value(0) gives an empty map when the table has no row instead of failing.
        return tdb->rows("SELECT SI_INFORMADO, INFORME, CVALIDACION FROM hc_consultas").value(0);
    }
    // The consultation still unreported: flag "0" and no text.
    void sinInforme()
    {
        QCOMPARE(consulta()["SI_INFORMADO"].toString(), QString("0"));
        QVERIFY(consulta()["INFORME"].isNull());
    }

private slots:
    // One database for the whole class; init seeds it again with base before every test.
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_informe_consulta"); }
    void init() { base(*tdb); }
    void cleanup()
    {
        // Runs even when a comparison failed and the test returned early, so triggers created by
        // falloEnMedioDelGuardadoNoEscribeNada never reach later tests.
        s.reset();
        tdb->exec("DROP TRIGGER IF EXISTS falla_receta; DROP TRIGGER IF EXISTS falla_consulta");
    }

    void largoDelInforme_data()
    {
        QTest::addColumn<bool>("enfocar");
        QTest::addColumn<bool>("nuevaLinea");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("guardado"); // null: refused
        // Without focusing and without typing, the report counts as empty and saving is refused.
        QTest::newRow("sólo el texto inicial") << false << false << "" << QString();
        // Three characters are refused and four accepted, so the minimum is four.
        QTest::newRow("3 caracteres") << true << false << "abc" << QString();
        QTest::newRow("4 caracteres") << true << false << "abcd"
                                      << "abcd";
        // The emptied first line stays: its line break counts.
        QTest::newRow("debajo del texto inicial") << false << true << "abc"
                                                  << "\r\nabc";
    }
    void largoDelInforme()
    {
        QFETCH(bool, enfocar);
        QFETCH(bool, nuevaLinea);
        QFETCH(QString, texto);
        QFETCH(QString, guardado);
        alInforme();
        // Focusing the memo clears it, as the next line checks.
        if (enfocar) {
            memo()->setFocus();
            QCOMPARE(memo()->toPlainText(), QString());
        }
        memo()->moveCursor(QTextCursor::End);
        if (nuevaLinea)
            Gui::key(memo(), Qt::Key_Return);
        Gui::type(memo(), texto);
        grabar();
        // A null expected text marks a row where saving must be refused.
        if (guardado.isNull()) {
            QCOMPARE(s->dialogs->take(), QStringList{"Debe completar el informe para poder continuar."});
            QCOMPARE(paginaActual(), QString("tInforme"));
            sinInforme();
            return;
        }
        QCOMPARE(s->dialogs->take(), QStringList{kEnviado});
        QCOMPARE(consulta()["SI_INFORMADO"].toString(), QString("1"));
        QCOMPARE(consulta()["INFORME"].toString(), guardado);
        // The save must also stamp FMODI with a recent time.
        QCOMPARE(tdb->value("SELECT FMODI > NOW() - INTERVAL 1 DAY FROM hc_consultas").toString(),
                 QString("1"));
        QVERIFY(receta().isEmpty());
        QCOMPARE(paginaActual(), QString("tPrincipal"));
        // The next key goes to the main menu, not to the report left behind.
        QCOMPARE(QApplication::focusWidget(), s->control<QPushButton>("bPrincipalAtencion"));
        // After saving, the report page is hidden and the memo, DNI and validation fields are left
        // empty for the next consultation.
        QVERIFY(s->win->isPageHidden("tInforme"));
        QVERIFY(memo()->toPlainText().isEmpty());
        QVERIFY(s->control<QLineEdit>("eDNI")->text().isEmpty());
        QVERIFY(s->control<QLineEdit>("eValidacion")->text().isEmpty());
    }

    // The report keeps exactly 350 characters, however they arrive: typed one by one past the limit,
    // or pasted in one go (a long text with line breaks; accents written as a letter and a
    // combining mark, as some programs copy them; characters written as two units).
    void largoMaximoDelInforme_data()
    {
        QTest::addColumn<bool>("pegar");
        QTest::addColumn<QString>("texto");
        QString frase = QStringLiteral("Paciente con fiebre de tres días y tos seca.\n");
        // Ten characters past the limit, typed one by one.
        QTest::newRow("escrito") << false << QString(360, QLatin1Char('a'));
        // The phrase is 45 characters, so 350 = 7 × 45 + 35 and the cut falls inside the eighth
        // phrase.
        QTest::newRow("pegado") << true << frase.repeated(120).left(5000);
        QTest::newRow("pegado con acentos descompuestos")
            << true << frase.normalized(QString::NormalizationForm_D).repeated(120).left(5000);
        // Each emoji is two UTF-16 units: 2500 of them are 5000 units, and 350 units are exactly
        // 175 emojis.
        QTest::newRow("pegado con emojis") << true << QString::fromUtf8("\U0001F600").repeated(2500);
    }
    void largoMaximoDelInforme()
    {
        QFETCH(bool, pegar);
        QFETCH(QString, texto);
        alInforme();
        QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
        QVERIFY(memo()->hasFocus());
        if (pegar) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
        } else {
            Gui::type(memo(), texto);
        }
        // The limit is counted in QString units, as left(350) does.
        QCOMPARE(memo()->toPlainText(), texto.left(350));
        grabar();
        QCOMPARE(s->dialogs->take(), QStringList{kEnviado});
        // Line breaks are stored as CRLF, so the stored text can exceed 350: the pasted phrase has
        // 7 breaks within the first 350, giving 357.
        QCOMPARE(consulta()["INFORME"].toString(), QString(texto.left(350)).replace("\n", "\r\n"));
    }

    // The report from the keyboard alone, each key to the focused control: the text, Tab to a
    // medicine field, Enter opens its search, Down to the first line, Enter accepts it and gives
    // the focus back to the field; Tab on to "GRABAR INFORME" and Enter saves.
    void conElTecladoSolo()
    {
        alInforme();
        // On arrival the focus is already in the report text.
        QCOMPARE(QApplication::focusWidget(), memo());
        Gui::type(memo(), "Faringitis");
        Gui::key(nullptr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), slot(1));
        Gui::key(nullptr, Qt::Key_Return);
        QVERIFY(capa()->isVisible());
        QCOMPARE(QApplication::focusWidget(), busqueda());
        // Tab and Shift+Tab go round the search's own controls, never to the screen's under it.
        for (const Qt::Key tecla :
             {Qt::Key_Backtab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}) {
            Gui::key(nullptr, tecla);
            QVERIFY(capa()->isAncestorOf(QApplication::focusWidget()));
        }
        QCOMPARE(QApplication::focusWidget(), busqueda());
        OrdersFixture::buscarMedicamento(busqueda(), "amoxi");
        // Down moves the focus from the search text into the result list.
        Gui::key(nullptr, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), lista());
        Gui::key(nullptr, Qt::Key_Return);
        QVERIFY(capa()->isHidden());
        QCOMPARE(slot(1)->text(), QString("AMOXICILINA 500 MG CAPSULAS X 16"));
        QCOMPARE(QApplication::focusWidget(), slot(1));
        Gui::key(nullptr, Qt::Key_Tab);
        Gui::key(nullptr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s->control<QPushButton>("Button2"));
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(s->dialogs->take(), QStringList{kEnviado});
        QCOMPARE(consulta()["INFORME"].toString(), QString("Faringitis"));
        QCOMPARE(receta().size(), 1);
        // The saved line carries the price code of the amoxicillin entry accepted from the list.
        QCOMPARE(receta()[0]["CMEDICAMENTO_PRECIO"].toString(), QString("50001"));

        // The next consultation's report starts in the report again, not on the button last used.
        orden(*tdb, 1, 1002, "100000000000000002", 1001, "BBBBB", 1);
        validar(*s, "30111222", "BBBBB");
        QCOMPARE(paginaActual(), QString("tInforme"));
        QCOMPARE(QApplication::focusWidget(), memo());
        // Typing into whatever has the focus proves that the memo received it.
        Gui::type(QApplication::focusWidget(), "Control anual");
        QCOMPARE(memo()->toPlainText(), QString("Control anual"));
        QCOMPARE(s->dialogs->take(), QStringList());
    }

    void dosMedicamentosDosLineas()
    {
        alInforme();
        elegir(1, "amoxi", 0);
        // The second slot is filled by double click and a search on "600", which matches the
        // presentation.
        elegir(2, "600", 0, true);
        QCOMPARE(slot(1)->text(), QString("AMOXICILINA 500 MG CAPSULAS X 16"));
        QCOMPARE(slot(2)->text(), kIbuprofeno600);
        // The search keeps a price code per slot, and the recipe lines use these codes.
        QCOMPARE(codigo(1), 50001);
        QCOMPARE(codigo(2), 50003);
        escribir("Faringitis");
        grabar();
        QCOMPARE(s->dialogs->take(), QStringList{kEnviado});
        const auto filas = receta();
        QCOMPARE(filas.size(), 2);
        // NDETALLE follows the slot number; quantities are 1 and the delivery fields stay empty.
        const QVariantMap primera{{"CINTERNO", kCinterno},
                                  {"NDETALLE", "1"},
                                  {"CMEDICAMENTO_PRECIO", "50001"},
                                  {"MEDICAMENTO", "AMOXICILINA 500 MG CAPSULAS X 16"},
                                  {"PRESENTACION", "AMOXICILINA 500 MG CAPSULAS X 16"},
                                  {"CANTIDAD", "1"},
                                  {"CANTIDAD_AUTORIZADA", "1"},
                                  {"USUALTA", "7104"},
                                  {"FALTA", "1"},
                                  {"FENTREGA", QVariant()},
                                  {"CFARMACIA_ENTREGA", QVariant()}};
        QCOMPARE(filas[0], primera);
        QVariantMap segunda = primera;
        segunda["NDETALLE"] = "2";
        segunda["CMEDICAMENTO_PRECIO"] = "50003";
        segunda["MEDICAMENTO"] = kIbuprofeno600;
        // PRESENTACION is cut to 50 characters while MEDICAMENTO is stored whole.
        segunda["PRESENTACION"] = kIbuprofeno600.left(50);
        QCOMPARE(filas[1], segunda);
        QCOMPARE(consulta()["INFORME"].toString(), QString("Faringitis"));
        // A successful save empties both medicine fields.
        QVERIFY(slot(1)->text().isEmpty());
        QVERIFY(slot(2)->text().isEmpty());
    }

    void soloElSegundoMedicamentoNoSeGuarda()
    {
        alInforme();
        // A medicine in slot 2 alone writes no recipe line, yet the report itself is saved.
        elegir(2, "amoxi", 0);
        escribir("Control");
        grabar();
        QCOMPARE(s->dialogs->take(), QStringList{kEnviado});
        QVERIFY(receta().isEmpty());
        QCOMPARE(consulta()["SI_INFORMADO"].toString(), QString("1"));
    }

    void prestadorTipo3SinMedicamentos()
    {
        // For this provider the medicine labels are hidden and the report is saved with no recipe
        // lines.
        alInforme(kTipo3Cuit, 4200);
        for (const char* nombre : {"lMedicamentos", "lMedic1", "lMedic2"})
            QVERIFY2(s->control<QWidget>(nombre)->isHidden(), nombre);
        escribir("Hemograma normal");
        grabar();
        QCOMPARE(s->dialogs->take(), QStringList{kEnviado});
        QVERIFY(receta().isEmpty());
        QCOMPARE(consulta()["INFORME"].toString(), QString("Hemograma normal"));
    }

    // A pharmacy delivered the order (lines 1 and 2 are its own) before the doctor reports it: a
    // report with medicines is refused with the reason and writes nothing; once the medicine is
    // taken out (Delete in its field), the report is saved and the pharmacy's lines stay theirs.
    void unaOrdenEntregadaPorUnaFarmacia_data()
    {
        QTest::addColumn<int>("medicamentos");
        QTest::newRow("sin medicamentos") << 0;
        QTest::newRow("un medicamento") << 1;
        QTest::newRow("dos medicamentos") << 2;
    }
    void unaOrdenEntregadaPorUnaFarmacia()
    {
        QFETCH(int, medicamentos);
        alInforme();
        // Two delivered lines, NDETALLE 1 and 2, on the same order, written directly as a
        // pharmacy's delivery.
        tdb->exec(
            "INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD, "
            "PR_VENTA, PRESENTACION_ENTREGADO, CBARRA_ENTREGADO, FALTA, USUALTA) VALUES ('" +
            kCinterno + "', 1, 10450, NOW(), 1, 6420.5, 'AMOXICILINA', '50001', NOW(), 7104), ('" +
            kCinterno + "', 2, 10450, NOW(), 1, 3890, 'IBUPROFENO', '50002', NOW(), 7104)");
        // A snapshot used to show that neither the refused save nor the accepted one touches the
        // pharmacy's lines.
        const auto entregadas = receta();
        if (medicamentos > 0)
            elegir(1, "amoxi", 0);
        if (medicamentos > 1)
            elegir(2, "ibupro", 0);
        escribir("Faringitis");
        grabar();
        if (medicamentos > 0) {
            QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8(
                                             "La orden ya tiene medicación entregada por una farmacia; quite "
                                             "los medicamentos para guardar el informe.")});
            QCOMPARE(receta(), entregadas);
            sinInforme();
            QCOMPARE(paginaActual(), QString("tInforme"));
            QCOMPARE(memo()->toPlainText(), QString("Faringitis"));
            // After the refusal the focus is placed on the first medicine field.
            QCOMPARE(QApplication::focusWidget(), slot(1));
            // With two medicines only slot 1 is cleared; slot 2 alone counts as no medicine, so
            // the second save succeeds.
            Gui::key(slot(1), Qt::Key_Delete);
            QVERIFY(slot(1)->text().isEmpty());
            grabar();
        }
        QCOMPARE(s->dialogs->take(), QStringList{kEnviado});
        QCOMPARE(paginaActual(), QString("tPrincipal"));
        QCOMPARE(receta(), entregadas);
        QCOMPARE(consulta()["SI_INFORMADO"].toString(), QString("1"));
        QCOMPARE(consulta()["INFORME"].toString(), QString("Faringitis"));
    }

    void buscarMedicamento_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        // In force and with a presentation only; the ingredient or the presentation may match.
        QTest::newRow("ingrediente") << "ibupro"
                                     << QStringList{"IBUPROFENO 400 MG COMPRIMIDOS X 20", kIbuprofeno600};
        QTest::newRow("presentación") << "capsulas" << QStringList{"AMOXICILINA 500 MG CAPSULAS X 16"};
        // A quote in the search text must still match and raise no dialog.
        QTest::newRow("con comilla") << "d'o" << QStringList{"ACEITE D'ORO SOLUCION X 100 ML"};
        // No match gives an empty list and no dialog.
        QTest::newRow("sin resultados") << "zzz" << QStringList();
    }
    void buscarMedicamento()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        alInforme();
        buscar(1, texto);
        QCOMPARE(lineas(), esperado);
        QCOMPARE(s->dialogs->take(), QStringList());
    }

    void busquedaDevuelveVeinteComoMucho()
    {
        // Twenty-five in-force entries that all match "generico"; the list shows only 20 of them.
        for (int i = 0; i < 25; ++i)
            tdb->exec(
                QStringLiteral("INSERT INTO vademecum (CVADEMECUM, CMEDICAMENTO_PRECIO, DROGA, PRESENTACION, "
                               "VIGENTE) VALUES (%1, %1, 'GENERICO', 'GENERICO %1', 1)")
                    .arg(100 + i));
        alInforme();
        buscar(1, "generico");
        QCOMPARE(lista()->count(), 20);
    }

    void mismaCondicionNoVuelveAlServidor()
    {
        alInforme();
        buscar(1, "ibupro");
        QCOMPARE(lista()->count(), 2);
        // Inserted after the first fetch; it shows only once the search queries again.
        tdb->exec("INSERT INTO vademecum (CVADEMECUM, CMEDICAMENTO_PRECIO, DROGA, PRESENTACION, VIGENTE) "
                  "VALUES (50, 50050, 'IBUPROFENO', 'IBUPROFENO 800 MG', 1)");
        // Keys that leave the text as it was rebuild the list from the rows already fetched.
        Gui::key(busqueda(), Qt::Key_Right);
        OrdersFixture::buscarMedicamento(busqueda(), QString());
        QCOMPARE(lineas(), QStringList({"IBUPROFENO 400 MG COMPRIMIDOS X 20", kIbuprofeno600}));
        // Changing the text runs a new query, so the row inserted above now appears, making three.
        OrdersFixture::buscarMedicamento(busqueda(), "f");
        QCOMPARE(lista()->count(), 3);
        QVERIFY(lineas().contains("IBUPROFENO 800 MG"));
    }

    void cancelarBusquedaDejaElMedicamento()
    {
        alInforme();
        elegir(1, "amoxi", 0);
        buscar(1, "ibupro");
        lista()->setCurrentRow(0);
        // Cancelling closes the layer and clears the search text and list, while slot 1 and its
        // price code keep the earlier choice.
        Gui::click(s->control<QPushButton>("Button30"));
        QVERIFY(capa()->isHidden());
        QVERIFY(busqueda()->text().isEmpty());
        QCOMPARE(lista()->count(), 0);
        QCOMPARE(slot(1)->text(), QString("AMOXICILINA 500 MG CAPSULAS X 16"));
        QCOMPARE(codigo(1), 50001);
    }

    void falloEnMedioDelGuardadoNoEscribeNada_data()
    {
        QTest::addColumn<QString>("trigger");
        // Fails on the second recipe line, after the first was inserted; the test still expects no
        // lines at all.
        QTest::newRow("segunda línea de receta")
            << "CREATE TRIGGER falla_receta BEFORE INSERT ON ordenes_deta_receta FOR EACH ROW BEGIN "
               "IF NEW.NDETALLE = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF; END";
        // Fails on the consultation update after the recipe lines were written; those lines must
        // not remain either.
        QTest::newRow("informe tras las líneas")
            << "CREATE TRIGGER falla_consulta BEFORE UPDATE ON hc_consultas FOR EACH ROW "
               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'";
    }
    void falloEnMedioDelGuardadoNoEscribeNada()
    {
        QFETCH(QString, trigger);
        alInforme();
        elegir(1, "amoxi", 0);
        elegir(2, "ibupro", 0);
        escribir("Faringitis");
        tdb->exec(trigger);
        grabar();
        // The only message is the generic error.
        QCOMPARE(s->dialogs->take(), QStringList{kError});
        QVERIFY(receta().isEmpty());
        sinInforme();
        QCOMPARE(paginaActual(), QString("tInforme"));
        QCOMPARE(memo()->toPlainText(), QString("Faringitis"));
        // The second slot keeps its medicine after the failure, so the user can save again.
        QCOMPARE(slot(2)->text(), QString("IBUPROFENO 400 MG COMPRIMIDOS X 20"));
    }

    void sinConexionAlGrabar()
    {
        alInforme();
        escribir("Faringitis");
        s->db->setServer("127.0.0.1", 1, tdb->name()); // nothing listens there
        grabar();
        // Two messages: the generic error, then the connectivity notice.
        QCOMPARE(
            s->dialogs->take(),
            QStringList(
                {kError, "Error de Conectividad. Verifique que su dispositivo tenga acceso a internet."}));
        sinInforme();
        QCOMPARE(paginaActual(), QString("tInforme"));
        QCOMPARE(memo()->toPlainText(), QString("Faringitis"));
    }

    void informarDespues()
    {
        alInforme();
        elegir(1, "amoxi", 0);
        escribir("Faringitis");
        // This button leaves without saving: no dialog, fields emptied, and the consultation keeps
        // its validation code.
        Gui::click(s->control<QPushButton>("Button24"));
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(paginaActual(), QString("tPrincipal"));
        QVERIFY(slot(1)->text().isEmpty());
        QVERIFY(memo()->toPlainText().isEmpty());
        QVERIFY(receta().isEmpty());
        sinInforme();
        QCOMPARE(consulta()["CVALIDACION"].toString(), QString("AAAAA"));
    }
};

// Creates the application object that the widgets, the clipboard and the focus checks need.
QTEST_MAIN(TstInformeConsulta)
#include "tst_informe_consulta.moc"
