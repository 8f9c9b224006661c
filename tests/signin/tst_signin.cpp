// Signing in: the checks and their messages, the version check, the branch chooser, the landing
// page of each kind of provider, and the event log rows.
#include "data/EventLog.h"
#include "documents/TActualizacion.h"
#include "platform/FileVersion.h"
#include "signin/TConexion.h"
#include "support/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

// Exercises the sign-in page end to end through a Session on a test database seeded once with
// seven providers: two branches under one CUIT, one not in force, a doctor with a three-digit key,
// a clinic, a CUIT that skips the version check, and one with no key. Before every test the built
// version is published again, the event log is emptied and a new Session is made, so a test that
// changes the published version or writes events leaves nothing behind for the next. Tests type
// into named controls, then check the dialogs the session recorded, the current page, the focus,
// the session's fields and the rows in apk_prestadores_eventos.
class TstSignIn : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;

    QString currentPage() { return s->win->currentPage()->objectName(); }

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_signin");
        // Keys are stored as numbers, so doctor 900's 321 must be typed as "0321". 500 and 700
        // share a CUIT, with keys 1234 and 9999. The only test that changes a key sets it back.
        tdb->exec("INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, "
                  "DOMICILIO, ES_CLINICA, CLAVE_APP) VALUES "
                  "(500, 'FARMACIA CENTRO', 'Farm.', 30711111112, 1, 40, 'CALLE 1', 0, 1234),"
                  "(700, 'ORTOPEDIA CENTRO', 'Sres.', 30711111112, 1, 10, 'CALLE 2', 0, 9999),"
                  "(800, 'CONSULTORIO VIEJO', 'Dr.', 20111111118, 0, 1, 'CALLE 3', 0, 1234),"
                  "(900, 'PEREZ JUAN', 'Dr.', 20222222223, 1, 1, 'CALLE 4', 0, 321),"
                  "(950, 'CLINICA NORTE', 'Sres.', 30733333334, 1, 2, 'CALLE 5', 1, 5555),"
                  "(960, 'PRUEBA', 'Sr.', 20999888776, 1, 1, 'CALLE 6', 0, 1111),"
                  "(970, 'SIN CLAVE', 'Dr.', 20333333334, 1, 1, 'CALLE 7', 0, NULL)");
    }
    void init()
    {
        // Republished every time, because versionCheck publishes other versions or none.
        tdb->publishBuiltVersion();
        tdb->exec("DELETE FROM apk_prestadores_eventos");
        s = std::make_unique<Session>(*tdb);
    }
    void cleanup() { s.reset(); }

    void refusals_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Ten digits instead of eleven; refused before any lookup, with focus left on the CUIT.
        QTest::newRow("short CUIT") << "3071111111" << "1234" << "Verifique CUIT" << "eCuil";
        // A three-digit key is refused as typed, which is why the doctor's 321 is entered as
        // "0321".
        QTest::newRow("short key") << "30711111112" << "123" << "Verifique Clave" << "eClave";
        QTest::newRow("unknown CUIT") << "30799999999" << "1234" << "El CUIT no fue encontrado" << "eCuil";
        // A provider that is not in force gets the same message as an unknown CUIT.
        QTest::newRow("CUIT not in force") << "20111111118" << "1234" << "El CUIT no fue encontrado" << "eCuil";
        // 9999 is branch 700's key; only the key of the CUIT's first branch signs in.
        QTest::newRow("wrong key") << "30711111112" << "9999" << "Clave Incorrecta" << "eClave";
        // A provider without a key has none to type: the insurer gives it one.
        QTest::newRow("provider without a key") << "20333333334" << "0000" << "Clave Incorrecta" << "eClave";
    }
    void refusals()
    {
        QFETCH(QString, cuit);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Gui::type(s->control<QLineEdit>("eCuil"), cuit);
        Gui::type(s->control<QLineEdit>("eClave"), key);
        Gui::key(s->control<QLineEdit>("eClave"), Qt::Key_Return);
        QCOMPARE(s->dialogs->messages, QStringList{message});
        // Every refusal clears the key, keeps the chooser hidden, stays on tConexion and logs no
        // event.
        QVERIFY(s->control<QLineEdit>("eClave")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(s->control<QWidget>("Panel34")->isHidden());
        QCOMPARE(currentPage(), QString("tConexion"));
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM apk_prestadores_eventos").toInt(), 0);
    }

    void chooserListsBranchesAndTheSecondCanBeChosen()
    {
        s->signIn("30711111112", "1234", 1); // the key is the first branch's
        // Index 1 picks the chooser's second entry, branch 700, even though the key that was typed
        // belongs to 500.
        QCOMPARE(s->win->sesion().cprestador, 700);
        QCOMPARE(s->win->sesion().prestador, QString("ORTOPEDIA CENTRO"));
        QCOMPARE(s->win->sesion().cuil, QString("30711111112"));
        QCOMPARE(s->win->sesion().esFarmacia, 0);
        QCOMPARE(currentPage(), QString("tPrincipal"));
        // Every screen that heads with the provider's line, those first opened after the sign-in
        // included.
        for (const char* linea :
             {"lDatosPrestadorPrincipal", "lDatosPrestadorOrdenes", "lDatosPrestadorInforme",
              "lDatosPrestadorSinOrden", "lDatosPrestadorAfiliados", "ldatosPrestadorInternacion", "Label7",
              "Label15", "Label24"})
            QCOMPARE(s->control<QLabel>(linea)->text(),
                     QString(" Sres. ORTOPEDIA CENTRO / CUIT: 30711111112"));
        // After the sign-in, the database connection is no longer open.
        QVERIFY(!s->db->connected());
        QVERIFY(s->dialogs->messages.isEmpty());
        // A branch of type 10 reports without prescribing medicines.
        for (const char* area : {"lMedicamentos", "lMedic1", "lMedic2"})
            QVERIFY(s->control<QWidget>(area)->isHidden());
    }

    void noChoiceAndEscapeThenSignInAgainListsEachBranchOnce()
    {
        Gui::type(s->control<QLineEdit>("eCuil"), "30711111112");
        Gui::type(s->control<QLineEdit>("eClave"), "1234");
        Gui::click(s->control<QPushButton>("bIngresar"));
        auto* list = s->control<QComboBox>("ComboBox1");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QString("FARMACIA CENTRO - CALLE 1"));
        QCOMPARE(list->itemText(1), QString("ORTOPEDIA CENTRO - CALLE 2"));
        // Confirming with nothing chosen is refused, and the chooser stays open.
        Gui::click(s->control<QPushButton>("Button48"));
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Debe seleccionar una opción.")});
        QVERIFY(!s->control<QWidget>("Panel34")->isHidden());
        // Escape closes the chooser and clears the key, so the key has to be typed again.
        Gui::key(list, Qt::Key_Escape);
        QVERIFY(s->control<QWidget>("Panel34")->isHidden());
        QVERIFY(s->control<QLineEdit>("eClave")->text().isEmpty());
        Gui::type(s->control<QLineEdit>("eClave"), "1234");
        Gui::click(s->control<QPushButton>("bIngresar"));
        // Still two entries, not four: the second sign-in replaces the list instead of adding to
        // it.
        QCOMPARE(list->count(), 2);
        list->setCurrentIndex(0);
        // Enter on the list confirms the chosen entry, just as Button48 does.
        Gui::key(list, Qt::Key_Return);
        QCOMPARE(s->win->sesion().cprestador, 500);
    }

    // The branches listed are the signed-in CUIT's: reading the providers again for another CUIT
    // (a second sign-in, or a key change) withdraws the list, and no branch of it can be chosen.
    void anotherReadingWithdrawsTheBranchList_data()
    {
        QTest::addColumn<bool>("keyChange");
        QTest::newRow("another CUIT with a wrong key") << false;
        QTest::newRow("a key change") << true;
    }
    void anotherReadingWithdrawsTheBranchList()
    {
        QFETCH(bool, keyChange);
        auto* cuit = s->control<QLineEdit>("eCuil");
        Gui::type(cuit, "30711111112");
        Gui::type(s->control<QLineEdit>("eClave"), "1234");
        Gui::click(s->control<QPushButton>("bIngresar"));
        auto* list = s->control<QComboBox>("ComboBox1");
        QCOMPARE(list->count(), 2);
        if (keyChange) {
            Gui::click(s->control<QPushButton>("Button4"));
            Gui::type(s->control<QLineEdit>("eCuilNuevaClave"), "30733333334");
            Gui::type(s->control<QLineEdit>("eClaveAnterior"), "5555");
            Gui::type(s->control<QLineEdit>("eClave1"), "5556");
            Gui::type(s->control<QLineEdit>("eClave2"), "5556");
            Gui::click(s->control<QPushButton>("Button5"));
            // Puts the clinic's seeded key back, since the change just made stored 5556 and
            // landings signs the clinic in with 5555.
            tdb->exec("UPDATE prestadores SET CLAVE_APP = 5555 WHERE CPRESTADOR = 950");
            QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Registrado con éxito")});
            QCOMPARE(currentPage(), QString("tConexion"));
        } else {
            cuit->clear();
            Gui::type(cuit, "30733333334");
            // 1234 is not the clinic's key, so this second reading fails after the first CUIT's
            // branches were listed.
            Gui::type(s->control<QLineEdit>("eClave"), "1234");
            Gui::click(s->control<QPushButton>("bIngresar"));
            QCOMPARE(s->dialogs->take(), QStringList{"Clave Incorrecta"});
        }
        QVERIFY(s->control<QWidget>("Panel34")->isHidden());
        // The earlier list is gone and no branch is in the session, so nothing of the first CUIT
        // can be chosen.
        QCOMPARE(list->count(), 0);
        QCOMPARE(s->win->sesion().cprestador, 0);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM apk_prestadores_eventos").toInt(), 0);
        // The CUIT and its key still sign in, from a list read again.
        s->signIn("30711111112", "1234", 1);
        QCOMPARE(s->win->sesion().cprestador, 700);
    }

    void landings_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("internaciones");
        QTest::addColumn<int>("esFarmacia");
        QTest::addColumn<int>("esClinica");
        QTest::addColumn<QString>("focus");
        // Each kind lands on its own page with its own first control. Only the doctor is missing
        // the internment buttons.
        QTest::newRow("pharmacy") << "30711111112" << "1234" << "tFarmacia" << true << 1 << 0 << "eDNIFarmacia";
        QTest::newRow("clinic") << "30733333334" << "5555" << "tPrincipal" << true << 0 << 1 << "bPrincipalAtencion";
        QTest::newRow("doctor, three-digit key typed with a zero")
            << "20222222223" << "0321" << "tPrincipal" << false << 0 << 0 << "bPrincipalAtencion";
    }
    void landings()
    {
        QFETCH(QString, cuit);
        QFETCH(QString, key);
        QFETCH(QString, page);
        QFETCH(bool, internaciones);
        QFETCH(int, esFarmacia);
        QFETCH(int, esClinica);
        QFETCH(QString, focus);
        s->signIn(cuit, key, 0);
        QCOMPARE(currentPage(), page);
        // The next key goes to a control on the screen shown.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(QApplication::focusWidget()->isVisible());
        QVERIFY(s->win->isPageHidden("tConexion"));
        // tPrincipal is hidden only when the landing page is another one.
        QCOMPARE(s->win->isPageHidden("tPrincipal"), page != "tPrincipal");
        QCOMPARE(!s->control<QPushButton>("bPrincipalInternacion")->isHidden(), internaciones);
        QCOMPARE(!s->control<QPushButton>("bHistorialInternaciones")->isHidden(), internaciones);
        QCOMPARE(!s->control<QPushButton>("bNoPoseeOrden")->isHidden(), internaciones);
        // Disabled after every sign-in, whatever the kind of provider.
        QVERIFY(!s->control<QPushButton>("bNoPoseeOrden")->isEnabled());
        QCOMPARE(s->win->sesion().esFarmacia, esFarmacia);
        QCOMPARE(s->win->sesion().EsClinica, esClinica);
        QVERIFY(!s->control<QWidget>("lMedicamentos")->isHidden());
    }

    // From the CUIT to the orders screen with the keys alone, each to the focused control: Tab
    // moves on, Enter presses the focused button as Space does.
    void theKeyboardAlone()
    {
        // Types into whatever holds focus, so a wrong focus shows up as text in the wrong control
        // and the checks that follow fail.
        auto typeHere = [](const QString& text) { Gui::type(QApplication::focusWidget(), text); };
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("eCuil"));
        typeHere("20222222223");
        Gui::key(nullptr, Qt::Key_Tab);
        typeHere("0321");
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ComboBox1"));
        // Picks an entry in the chooser, since Button48 refuses to confirm with none chosen.
        Gui::key(nullptr, Qt::Key_Down);
        Gui::key(nullptr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button48"));
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(currentPage(), QString("tPrincipal"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("bPrincipalAtencion"));
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(currentPage(), QString("tOrdenes"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("eDNI"));
        QCOMPARE(s->dialogs->take(), QStringList());
    }

    // A program installed by the package manager (its file under /usr) never updates itself: it says
    // that another version is published and signs in.
    void versionCheck_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QStringList>("messages");
        const QString own = QStringLiteral(VELMORA_PROGRAM);
        const QString packaged = QStringLiteral("/usr/bin/velmora-prestadores");
        const QString notice = QString::fromUtf8(
            "Hay una nueva versión del sistema%1. Instálela con el administrador de paquetes de su equipo; "
            "mientras tanto puede seguir usando esta versión.");
        QTest::newRow("same version") << builtVersion() << "20222222223" << "0321" << own << false << QStringList();
        // With the built program, an older published version or no published row starts the
        // update.
        QTest::newRow("older version") << "0.9.0.0" << "20222222223" << "0321" << own << true << QStringList();
        QTest::newRow("no published row") << QString() << "20222222223" << "0321" << own << true << QStringList();
        QTest::newRow("test CUIT skips the check")
            << "0.9.0.0" << "20999888776" << "1111" << own << false << QStringList();
        QTest::newRow("packaged, same version")
            << builtVersion() << "20222222223" << "0321" << packaged << false << QStringList();
        // The notice names the published version in parentheses; with no published row that part
        // is left empty.
        QTest::newRow("packaged, other version")
            << "9.1.0.0" << "20222222223" << "0321" << packaged << false << QStringList{notice.arg(" (9.1.0.0)")};
        QTest::newRow("packaged, no published row")
            << QString() << "20222222223" << "0321" << packaged << false << QStringList{notice.arg("")};
    }
    void versionCheck()
    {
        QFETCH(QString, published);
        QFETCH(QString, cuit);
        QFETCH(QString, key);
        QFETCH(QString, program);
        QFETCH(bool, update);
        QFETCH(QStringList, messages);
        tdb->publishVersion(published);
        s->win->actualizacion()->setPrograma(program);
        Gui::type(s->control<QLineEdit>("eCuil"), cuit);
        Gui::type(s->control<QLineEdit>("eClave"), key);
        Gui::click(s->control<QPushButton>("bIngresar"));
        if (!update) // an update that started speaks on its own page (tst_actualizacion)
            QCOMPARE(s->dialogs->messages, messages);
        QCOMPARE(s->control<QWidget>("Panel34")->isHidden(), update);
        QCOMPARE(currentPage() == "tActualizacion", update);
        if (cuit != "20999888776")
            QCOMPARE(s->win->conexion()->versionNueva(), published.isNull() ? QString() : published);
    }

    void packagedProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("packaged");
        QTest::newRow("package's program") << "/usr/bin/velmora-prestadores" << true;
        // Both /usr/bin and /usr/local/bin count as packaged.
        QTest::newRow("installed by the administrator") << "/usr/local/bin/velmora-prestadores" << true;
        QTest::newRow("built program") << VELMORA_PROGRAM << false;
        QTest::newRow("a folder of the user") << "/home/ana/velmora/velmora-prestadores" << false;
        // A folder whose name only starts with "usr" does not count, so the match is on whole path
        // components.
        QTest::newRow("a look-alike folder") << "/usrlocal/velmora-prestadores" << false;
        QTest::newRow("link to a system program") << "link" << true;
    }
    void packagedProgram()
    {
        QFETCH(QString, program);
        QFETCH(bool, packaged);
        QTemporaryDir dir;
        if (program == "link") {
            program = dir.filePath("velmora-prestadores");
            // The link is made at run time inside a temporary folder and points to a program under
            // /usr. It counts as packaged, so links are followed to where they point.
            QVERIFY(QFile::link("/usr/bin/env", program));
        }
        QCOMPARE(programaEmpaquetado(program), packaged);
    }

    void eventLogRows()
    {
        s->signIn("30711111112", "1234", 0);
        // Set before the validation and changed before closing: each event records the cinterno
        // current at the time it was written.
        s->win->sesion().cinterno = "00010000123450001";
        EventLog::validacion(*s->db, s->win->sesion().cuil, s->win->sesion().cinterno);
        s->win->sesion().cinterno = "00010000123460002";
        s->win->close();
        const auto rows = tdb->rows("SELECT CUIL, EVENTO, USUALTA, VERSION_SISTEMA, EVENTO_DETALLES, "
                                    "FALTA > NOW() - INTERVAL 1 MINUTE AS RECIENTE "
                                    "FROM apk_prestadores_eventos ORDER BY CAPK_PRESTADORES_EVENTOS");
        QCOMPARE(rows.size(), 3);
        const QStringList eventos{"INGRESO", "VALIDACION", "CIERRE SISTEMA"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i]["CUIL"].toString(), QString("30711111112"));
            QCOMPARE(rows[i]["EVENTO"].toString(), eventos[i]);
            QCOMPARE(rows[i]["USUALTA"].toString(), QString("7104"));
            QCOMPARE(rows[i]["RECIENTE"].toString(), QString("1"));
        }
        // Only the sign-in row carries the version, and only the later two carry details.
        QCOMPARE(rows[0]["VERSION_SISTEMA"].toString(), builtVersion());
        QVERIFY(rows[0]["EVENTO_DETALLES"].isNull());
        QVERIFY(rows[1]["VERSION_SISTEMA"].isNull());
        QCOMPARE(rows[1]["EVENTO_DETALLES"].toString(), QString("00010000123450001"));
        QCOMPARE(rows[2]["EVENTO_DETALLES"].toString(), QString("00010000123460002"));
        QVERIFY(s->dialogs->messages.isEmpty());
    }

    void closingBeforeSignInWritesNothing()
    {
        // Closing before anyone has signed in writes no closing event.
        s->win->close();
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM apk_prestadores_eventos").toInt(), 0);
        QVERIFY(s->dialogs->messages.isEmpty());
    }

    void failedSignInEventIsIgnoredAfterTheMessage()
    {
        // Makes every insert into the event log fail, including the sign-in's own event.
        tdb->exec("CREATE TRIGGER no_events BEFORE INSERT ON apk_prestadores_eventos FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
        s->signIn("20222222223", "0321", 0);
        // Dropped right away so that the checks below, and later tests, can write events again.
        tdb->exec("DROP TRIGGER no_events");
        QCOMPARE(s->dialogs->messages, QStringList{QString::fromUtf8("Error, revise su conexión a internet.")});
        // The failed event costs only the connection message; the sign-in still lands on
        // tPrincipal as provider 900.
        QCOMPARE(currentPage(), QString("tPrincipal"));
        QCOMPARE(s->win->sesion().cprestador, 900);
    }
};

QTEST_MAIN(TstSignIn)
#include "tst_signin.moc"
