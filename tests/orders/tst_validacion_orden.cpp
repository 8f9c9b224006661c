// Order validation on tOrdenes: the DNI check, the code check and the consultation record written.
#include "OrdersFixture.h"
#include "orders/TInforme.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

using namespace OrdersFixture;

namespace {
// DNI of the fixture patient with CPERSONA 1001; the report page later shows it as " DNI:
// 30111222".
const QString kAna = QStringLiteral("30111222");
// One message for every refused code: another order's code, a line already reported, a code stored
// in lower case, an order validated at another desk, or orders closed by a DNI edit.
const QString kIncorrecto = QString::fromUtf8("Código de validación incorrecto o ya utilizado");
} // namespace

class TstValidacionOrden : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;

    QLineEdit* eDNI() { return s->control<QLineEdit>("eDNI"); }
    QLineEdit* eValidacion() { return s->control<QLineEdit>("eValidacion"); }
    QWidget* pValidacion() { return s->control<QFrame>("pValidacion"); }
    // Object name of the page the window shows, compared with "tOrdenes" and "tInforme".
    QString paginaActual() { return s->win->currentPage()->objectName(); }
    // Opens the attention screen from the main menu, types the DNI and presses Button31, which
    // loads the patient's pending orders and, when any are found, enables the code panel.
    void cargarDni(const QString& dni)
    {
        Gui::click(s->control<QPushButton>("bPrincipalAtencion"));
        Gui::type(eDNI(), dni);
        Gui::click(s->control<QPushButton>("Button31"));
    }
    // Counts the records of every order, so a write anywhere in the table shows.
    int consultas() { return tdb->value("SELECT COUNT(*) FROM hc_consultas").toInt(); }

private slots:
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_validacion_orden"); }
    // base(*tdb) and a signed-in doctor session run before every test function and data row; the
    // sign-in dialogs are drained, so each test sees only its own.
    void init()
    {
        base(*tdb);
        s = std::make_unique<Session>(*tdb);
        s->signIn(kDoctorCuit, kClave);
        s->dialogs->take();
    }
    // The session goes first, then the triggers made by the failure tests are dropped, so they
    // cannot make later tests' writes fail; IF EXISTS lets this run after tests that created none.
    void cleanup()
    {
        s.reset();
        tdb->exec("DROP TRIGGER IF EXISTS falla_hc_consultas");
        tdb->exec("DROP TRIGGER IF EXISTS falla_eventos");
    }

    void dniNoValido_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::newRow("vacío") << "";
        QTest::newRow("con letras") << "301a1222";
    }
    void dniNoValido()
    {
        QFETCH(QString, dni);
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        cargarDni(dni);
        // After a bad DNI the text stays selected for retyping, no order query is opened and the
        // code panel stays disabled.
        QCOMPARE(s->dialogs->take(), QStringList{"Verifique DNI ingresado"});
        QCOMPARE(eDNI()->selectedText(), dni);
        QVERIFY(!s->db->qorden.isOpen());
        QVERIFY(!pValidacion()->isEnabled());
    }

    void sinOrdenesPendientes()
    {
        // Pedro's orders: one for another provider, one already validated.
        orden(*tdb, 1, 1001, "100000000000000001", 1002, "AAAAA", 1, {{1, 1521, "42.01.01", "CONSULTA"}},
              4200);
        orden(*tdb, 1, 1002, "100000000000000002", 1002, "BBBBB", 1);
        consultaValidada(*tdb, "100000000000000002", "BBBBB", 1);
        cargarDni("30222333");
        // Neither order counts as pending, so the message quotes the DNI; afterwards the orders
        // query is closed and the database connection is down.
        QCOMPARE(s->dialogs->take(), QStringList{"No hay ordenes pendientes con el DNI: 30222333"});
        QVERIFY(!pValidacion()->isEnabled());
        QVERIFY(!s->db->qorden.isOpen());
        QVERIFY(!s->db->connected());
    }

    void codigoDeCuatroCaracteres()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        cargarDni(kAna);
        // The code panel is enabled and takes the focus as soon as orders are loaded.
        QVERIFY(pValidacion()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), eValidacion());
        // Codes in this file have five characters; four are refused before any lookup, with no
        // record written and the page unchanged.
        Gui::type(eValidacion(), "AAAA");
        Gui::key(eValidacion(), Qt::Key_Return);
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Código inválido")});
        QCOMPARE(consultas(), 0);
        QCOMPARE(paginaActual(), QString("tOrdenes"));
    }

    void codigoRechazado_data()
    {
        QTest::addColumn<QString>("codigoOrden");
        QTest::addColumn<bool>("informada");
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("código de otra orden") << "AAAAA" << false << "ZZZZZ";
        QTest::newRow("línea ya informada") << "AAAAA" << true << "AAAAA";
        // Typed letters become upper case, and the comparison minds case.
        QTest::newRow("código guardado en minúsculas") << "aaaaa" << false << "aaaaa";
    }
    void codigoRechazado()
    {
        QFETCH(QString, codigoOrden);
        QFETCH(bool, informada);
        QFETCH(QString, tecleado);
        orden(*tdb, 1, 1001, "100000000000000001", 1001, codigoOrden, 1);
        // A reported record with no code marks the line as used, even though the typed code
        // matches.
        if (informada)
            tdb->exec("INSERT INTO hc_consultas (CINTERNO, NDETALLE, SI_INFORMADO, INFORME) "
                      "VALUES ('100000000000000001', 1, 1, 'visto')");
        cargarDni(kAna);
        Gui::type(eValidacion(), tecleado);
        Gui::click(s->control<QPushButton>("Button32"));
        QCOMPARE(s->dialogs->take(), QStringList{kIncorrecto});
        QCOMPARE(QApplication::focusWidget(), eValidacion());
        // The typed text comes back selected in upper case, so "aaaaa" shows as "AAAAA", which no
        // longer equals the stored "aaaaa".
        QCOMPARE(eValidacion()->selectedText(), tecleado.toUpper());
        QVERIFY(s->win->sesion().cinterno.isEmpty());
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM hc_consultas WHERE CVALIDACION IS NOT NULL").toInt(), 0);
        // The record inserted beforehand stays the only one, and no record gains a code.
        QCOMPARE(consultas(), informada ? 1 : 0);
        QCOMPARE(paginaActual(), QString("tOrdenes"));
        QVERIFY(pValidacion()->isEnabled());
    }

    void validaLaSegundaDeDosOrdenes()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        orden(*tdb, 3, 2002, "100000000000000002", 1001, "BBBBB", 2,
              {{1, 1710, "17.01.01", "ELECTROCARDIOGRAMA"}});
        // Typed in lower case, the code is upper-cased and matches order 3-2002 although that
        // order was written second, so the code, not the position, picks the order.
        validar(*s, kAna, "bbbbb");
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(eValidacion()->text(), QString("BBBBB"));
        QCOMPARE(s->win->sesion().cinterno, QString("100000000000000002"));
        QCOMPARE(s->control<QLabel>("lExito")->text(), QString::fromUtf8("VALIDACIÓN CORRECTA"));
        // "3-2002" joins the order's first two arguments with a hyphen.
        QCOMPARE(s->control<QLabel>("lnroOrden")->text(), QString::fromUtf8(" Número de Orden: 3-2002"));
        QCOMPARE(s->control<QLabel>("ldni")->text(), QString(" DNI: 30111222"));
        QCOMPARE(s->control<QLabel>("lPersona")->text(), QString::fromUtf8(" Paciente: GARCÍA, ANA"));
        QCOMPARE(s->control<QLabel>("lSexo")->text(), QString(" Sexo: FEMENINO"));
        QCOMPARE(s->control<QLabel>("lfecNac")->text(), QString(" Fecha de Nacimiento: 07/03/1985"));
        QCOMPARE(paginaActual(), QString("tInforme"));
        QVERIFY(s->win->isPageHidden("tOrdenes"));
        QVERIFY(!pValidacion()->isEnabled());
        // The next key goes to the report: the memo has the focus, and its placeholder line was
        // emptied as the focus entered.
        QCOMPARE(QApplication::focusWidget(), s->control<QPlainTextEdit>("mInforme"));
        QCOMPARE(s->control<QPlainTextEdit>("mInforme")->toPlainText(), QString());

        // Dates are compared on the server: FECHA equals the order's date two days back, FALTA is
        // today, FMODI is set, and a newly written record gets no FVALIDACION.
        const auto filas =
            tdb->rows("SELECT CINTERNO, CPERSONA, NDETALLE, CPRESTADOR, CNOMENCLADOR, "
                      "FECHA = DATE_SUB(CURDATE(), INTERVAL 2 DAY) AS FECHA_CARGA, SI_INFORMADO, "
                      "FALTA = CURDATE() AS HOY, CVALIDACION, FVALIDACION, FMODI IS NOT NULL AS FMODI "
                      "FROM hc_consultas");
        QCOMPARE(filas.size(), 1);
        // CNOMENCLADOR 1710 is the single line of order 3-2002; SI_INFORMADO stays 0 until the
        // report is written.
        const QVariantMap esperado{{"CINTERNO", "100000000000000002"},
                                   {"CPERSONA", "1001"},
                                   {"NDETALLE", "1"},
                                   {"CPRESTADOR", "4100"},
                                   {"CNOMENCLADOR", "1710"},
                                   {"FECHA_CARGA", "1"},
                                   {"SI_INFORMADO", "0"},
                                   {"HOY", "1"},
                                   {"CVALIDACION", "BBBBB"},
                                   {"FVALIDACION", QVariant()},
                                   {"FMODI", "1"}};
        QCOMPARE(filas[0], esperado);
        // Exactly one VALIDACION event, with the signed-in CUIT and the order's internal key as
        // its details.
        const auto eventos = tdb->rows("SELECT CUIL, EVENTO, EVENTO_DETALLES FROM apk_prestadores_eventos "
                                       "WHERE EVENTO = 'VALIDACION'");
        QCOMPARE(eventos.size(), 1);
        QCOMPARE(eventos[0]["CUIL"].toString(), kDoctorCuit);
        QCOMPARE(eventos[0]["EVENTO_DETALLES"].toString(), QString("100000000000000002"));
    }

    void ordenAntiguaSeValida()
    {
        // An order 400 days old is still validated and opens the report page.
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 400);
        validar(*s, kAna, "AAAAA");
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(tdb->value("SELECT CVALIDACION FROM hc_consultas WHERE CINTERNO = '100000000000000001'")
                     .toString(),
                 QString("AAAAA"));
        QCOMPARE(paginaActual(), QString("tInforme"));
    }

    void ultimaLineaCoincidenteGana()
    {
        // Both lines share the order's code; the record takes the last line, nomenclator 1710, and
        // only one record is written.
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1,
              {{1, 1521, "42.01.01", "CONSULTA"}, {2, 1710, "17.01.01", "ELECTROCARDIOGRAMA"}});
        validar(*s, kAna, "AAAAA");
        QCOMPARE(tdb->value("SELECT CNOMENCLADOR FROM hc_consultas").toString(), QString("1710"));
        QCOMPARE(consultas(), 1);
    }

    void mismaOrdenNoSeValidaDosVeces()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        orden(*tdb, 1, 1002, "100000000000000002", 1001, "BBBBB", 1);
        validar(*s, kAna, "AAAAA");
        QCOMPARE(paginaActual(), QString("tInforme"));
        Gui::click(s->control<QPushButton>("Button24")); // "Informar Después"
        // Both fields are emptied, so the second validar starts from empty fields as the first
        // did.
        eDNI()->clear();
        eValidacion()->clear();
        // The same code is refused the second time: its line already has a validated record, and
        // the count stays at one.
        validar(*s, kAna, "AAAAA");
        QCOMPARE(s->dialogs->take(), QStringList{kIncorrecto});
        QCOMPARE(paginaActual(), QString("tOrdenes"));
        QCOMPARE(consultas(), 1);
    }

    // Another desk of the practice validates the order, and reports it, while this desk has the
    // patient's orders loaded: the code typed here finds the order validated already.
    void otroEscritorioValidoPrimero_data()
    {
        QTest::addColumn<bool>("registroPrevio");
        // The other desk inserts the whole record after this desk has loaded the orders.
        QTest::newRow("registro creado por el otro escritorio") << false;
        // The record exists without a code when the orders are loaded, and the other desk then
        // updates it.
        QTest::newRow("registro sin código al cargar") << true;
    }
    void otroEscritorioValidoPrimero()
    {
        QFETCH(bool, registroPrevio);
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        orden(*tdb, 1, 1002, "100000000000000002", 1001, "BBBBB", 1);
        if (registroPrevio)
            tdb->exec("INSERT INTO hc_consultas (CINTERNO, NDETALLE, CPERSONA, SI_INFORMADO) "
                      "VALUES ('100000000000000001', 1, 1001, 0)");
        cargarDni(kAna);
        QVERIFY(pValidacion()->isEnabled());
        // Values only the other desk writes; they are checked afterwards to show this desk left
        // the record untouched.
        const QString fijado = QStringLiteral("CVALIDACION = 'AAAAA', FVALIDACION = '2026-01-02 03:04:05', "
                                              "SI_INFORMADO = 1, INFORME = 'informe del otro escritorio'");
        if (registroPrevio)
            tdb->exec("UPDATE hc_consultas SET " + fijado);
        else
            tdb->exec("INSERT INTO hc_consultas SET CINTERNO = '100000000000000001', NDETALLE = 1, " + fijado);
        Gui::type(eValidacion(), "AAAAA");
        Gui::click(s->control<QPushButton>("Button32"));

        QCOMPARE(s->dialogs->take(), QStringList{kIncorrecto});
        QCOMPARE(paginaActual(), QString("tOrdenes"));
        const auto filas = tdb->rows("SELECT CVALIDACION, FVALIDACION, INFORME FROM hc_consultas");
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0]["FVALIDACION"].toString(), QString("2026-01-02 03:04:05"));
        QCOMPARE(filas[0]["INFORME"].toString(), QString("informe del otro escritorio"));
        // A refused code logs no event.
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM apk_prestadores_eventos WHERE EVENTO = 'VALIDACION'").toInt(), 0);
        // The orders loaded are stale: loading the DNI again is the way on.
        QVERIFY(!s->db->qorden.isOpen());
        // The focus goes back to the DNI with its text selected, ready for Return to load the
        // orders again.
        QCOMPARE(QApplication::focusWidget(), eDNI());
        QCOMPARE(eDNI()->selectedText(), kAna);
        // Loaded again, the other order's code replaces the one refused.
        Gui::key(eDNI(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), eValidacion());
        Gui::type(eValidacion(), "BBBBB");
        // Return in the code field validates, as Button32 does.
        Gui::key(eValidacion(), Qt::Key_Return);
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(paginaActual(), QString("tInforme"));
        QCOMPARE(s->win->sesion().cinterno, QString("100000000000000002"));
    }

    void registroExistenteRecibeFechaDeValidacion()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        // A record made earlier without a code keeps its FALTA while validation fills CVALIDACION
        // and FVALIDACION, unlike a new record, which gets no FVALIDACION.
        tdb->exec("INSERT INTO hc_consultas (CINTERNO, NDETALLE, CPERSONA, SI_INFORMADO, FALTA) "
                  "VALUES ('100000000000000001', 1, 1001, 0, '2020-01-01 10:00:00')");
        validar(*s, kAna, "AAAAA");
        QCOMPARE(s->dialogs->take(), QStringList());
        const auto filas =
            tdb->rows("SELECT CVALIDACION, FVALIDACION IS NOT NULL AS FV, FALTA FROM hc_consultas");
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0]["CVALIDACION"].toString(), QString("AAAAA"));
        QCOMPARE(filas[0]["FV"].toString(), QString("1"));
        QCOMPARE(filas[0]["FALTA"].toString(), QString("2020-01-01 10:00:00"));
        QCOMPARE(paginaActual(), QString("tInforme"));
    }

    void codigoTrasCambiarElDni()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        cargarDni(kAna);
        QVERIFY(s->db->qorden.isOpen());
        Gui::key(eDNI(), Qt::Key_End); // any key closes the orders loaded
        QVERIFY(!s->db->qorden.isOpen());
        QVERIFY(pValidacion()->isEnabled());
        Gui::type(eValidacion(), "AAAAA");
        Gui::click(s->control<QPushButton>("Button32"));
        // The right code is still refused, because the orders it would match are closed.
        QCOMPARE(s->dialogs->take(), QStringList{kIncorrecto});
        QCOMPARE(consultas(), 0);
    }

    void falloAlRegistrarElCodigoNoDejaRegistro()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        // From here on every UPDATE of hc_consultas fails, and the validation leaves no record at
        // all.
        tdb->exec("CREATE TRIGGER falla_hc_consultas BEFORE UPDATE ON hc_consultas FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
        validar(*s, kAna, "AAAAA");
        // Two dialogs in order: the handler's error text, then the validation's own message with
        // its code ERR2211.
        QCOMPARE(s->dialogs->take(),
                 QStringList({kError, "Ha ocurrido un error al validar. Intente Nuevamente. ERR2211"}));
        QCOMPARE(consultas(), 0);
        QCOMPARE(paginaActual(), QString("tOrdenes"));
        QVERIFY(!pValidacion()->isEnabled());
        // The code's panel is disabled: the DNI takes the focus, selected, to be loaded again.
        QCOMPARE(QApplication::focusWidget(), eDNI());
        QCOMPARE(eDNI()->selectedText(), eDNI()->text());
        // Back on the screen from the main menu, the DNI left is selected too: typing replaces it.
        Gui::click(s->control<QPushButton>("bMenuPrincipal"));
        Gui::click(s->control<QPushButton>("bPrincipalAtencion"));
        QCOMPARE(QApplication::focusWidget(), eDNI());
        Gui::type(QApplication::focusWidget(), "27123456");
        QCOMPARE(eDNI()->text(), QString("27123456"));
        // The VALIDACION event row for the order is still there, although the validation left no
        // record.
        QCOMPARE(tdb->value("SELECT EVENTO_DETALLES FROM apk_prestadores_eventos WHERE EVENTO = 'VALIDACION'")
                     .toString(),
                 QString("100000000000000001"));
    }

    // The log row travels with the validation's commit: when the row is refused, the handler's
    // message shows once, and the validation stands.
    void falloDelRegistroDeEventosNoDeshaceLaValidacion()
    {
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 1);
        // Every insert into the event table fails, so only the event write is refused.
        tdb->exec("CREATE TRIGGER falla_eventos BEFORE INSERT ON apk_prestadores_eventos FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
        validar(*s, kAna, "AAAAA");
        // Only the handler's error text shows, once; the code stays on the record and the report
        // page opens.
        QCOMPARE(s->dialogs->take(), QStringList{kError});
        QCOMPARE(tdb->value("SELECT CVALIDACION FROM hc_consultas").toString(), QString("AAAAA"));
        QCOMPARE(paginaActual(), QString("tInforme"));
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM apk_prestadores_eventos WHERE EVENTO = 'VALIDACION'").toInt(),
                 0);
    }
};

QTEST_MAIN(TstValidacionOrden)
#include "tst_validacion_orden.moc"
