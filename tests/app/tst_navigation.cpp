// Moving around the window: announcements, help, side menu and log-off.
#include "support/Session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TstNavigation : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;

    void newSession() { s = std::make_unique<Session>(*tdb); }

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_navigation");
        tdb->exec("INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, "
                  "DOMICILIO, ES_CLINICA, CLAVE_APP) VALUES "
                  "(500, 'FARMACIA CENTRO', 'Farm.', 30711111112, 1, 40, 'CALLE 1', 0, 1234),"
                  "(900, 'PEREZ JUAN', 'Dr.', 20222222223, 1, 1, 'CALLE 4', 0, 4321),"
                  "(960, 'PRUEBA', 'Sr.', 20999888776, 1, 1, 'CALLE 6', 0, 1111)");
        tdb->publishBuiltVersion();
        tdb->exec("INSERT INTO apk_prestadores_anuncios (CUIL, ANUNCIO, ANUNCIO_DETALLE, ANUNCIO_URL, VIGENTE, "
                  "ANUNCIO_FEC_VENCIMIENTO) VALUES "
                  "(0, 'Vencido', 'x', 'x', 1, CURDATE() - INTERVAL 1 DAY),"
                  "(0, 'Apagado', 'x', 'x', 0, CURDATE() + INTERVAL 9 DAY),"
                  "(0, 'Nuevo nomenclador', 'Desde el lunes rige el nuevo nomenclador.', 'www.velmora.example/nn', 1, "
                  "CURDATE() + INTERVAL 9 DAY)");
    }
    void cleanup() { s.reset(); }

    void announcementShownBeforeSignIn()
    {
        newSession();
        QVERIFY(s->control<QWidget>("layNovedades")->isHidden());
        QVERIFY(Gui::waitFor([&] { return !s->control<QWidget>("layNovedades")->isHidden(); }, 10000));
        QCOMPARE(s->control<QLabel>("lNovedadesTitulo")->text(), QString("Nuevo nomenclador"));
        QCOMPARE(s->control<QLabel>("lNovedadesTexto")->text(), QString("Desde el lunes rige el nuevo nomenclador."));
        QCOMPARE(s->control<QLabel>("lNovedadesURL")->text(), QString("www.velmora.example/nn"));
        QVERIFY(s->dialogs->messages.isEmpty());
    }

    void announcementRetriedAfterAFailure()
    {
        tdb->exec("RENAME TABLE apk_prestadores_anuncios TO anuncios_fuera");
        newSession();
        QVERIFY(Gui::waitFor([&] { return !s->dialogs->messages.isEmpty(); }, 10000));
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Error, revise su conexión a internet.")});
        QVERIFY(s->control<QWidget>("layNovedades")->isHidden());
        tdb->exec("RENAME TABLE anuncios_fuera TO apk_prestadores_anuncios");
        QVERIFY(Gui::waitFor([&] { return !s->control<QWidget>("layNovedades")->isHidden(); }, 10000));
        QCOMPARE(s->control<QLabel>("lNovedadesTitulo")->text(), QString("Nuevo nomenclador"));
        QVERIFY(s->dialogs->messages.isEmpty());
    }

    void helpReturnsToTheScreenThatAskedForIt_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("back");
        QTest::newRow("doctor") << "20222222223" << "4321" << "tOrdenes";
        QTest::newRow("pharmacy") << "30711111112" << "1234" << "tFarmacia";
    }
    void helpReturnsToTheScreenThatAskedForIt()
    {
        QFETCH(QString, cuit);
        QFETCH(QString, key);
        QFETCH(QString, back);
        newSession();
        s->signIn(cuit, key);
        s->win->showPage("tAyuda");
        Gui::click(s->control<QPushButton>("Button3"));
        QCOMPARE(s->win->currentPage()->objectName(), back);
        QVERIFY(s->win->isPageHidden("tAyuda"));
    }

    void sideMenuOpensAndEachEntryClosesIt()
    {
        newSession();
        s->signIn("30711111112", "1234");
        auto* menu = s->control<QWidget>("MultiView1");
        QVERIFY(menu->isHidden());
        for (const char* entry : {"SpeedButton9", "SpeedButton10", "SpeedButton11"}) {
            Gui::click(s->control<QPushButton>("SpeedButton12"));
            QVERIFY(menu->isVisible());
            Gui::click(s->control<QPushButton>(entry));
            QVERIFY(menu->isHidden());
        }
    }

    void onScreenKeyboardCollapsesTheSuccessPanel()
    {
        newSession();
        // The keyboard shows before the report's page is first opened: the page starts collapsed.
        s->win->tecladoVisible(true);
        auto* exito = s->control<QWidget>("pExito");
        QCOMPARE(exito->maximumHeight(), 0);
        s->win->tecladoVisible(false);
        QCOMPARE(exito->height(), 104);
        s->win->tecladoVisible(true);
        QCOMPARE(exito->maximumHeight(), 0);
    }

    void logOffRecordsTheCloseAndEndsTheProgram_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("main menu") << "Button6";
        QTest::newRow("side menu") << "speLogoff";
    }
    void logOffRecordsTheCloseAndEndsTheProgram()
    {
        QFETCH(QString, button);
        tdb->exec("DELETE FROM apk_prestadores_eventos");
        newSession();
        if (button == "speLogoff") {
            s->signIn("30711111112", "1234");
            Gui::click(s->control<QPushButton>("SpeedButton12"));
        } else {
            s->signIn("20222222223", "4321");
        }
        Gui::click(s->control<QPushButton>(button));
        QVERIFY(!s->win->isVisible());
        QCOMPARE(s->db->esFarmacia, 0);
        QCOMPARE(s->db->EsClinica, 0);
        QVERIFY(s->control<QLineEdit>("eCuil")->text().isEmpty());
        QCOMPARE(s->win->currentPage()->objectName(), QString("tConexion"));
        QCOMPARE(tdb->value("SELECT GROUP_CONCAT(EVENTO ORDER BY CAPK_PRESTADORES_EVENTOS) FROM apk_prestadores_eventos")
                     .toString(),
                 QString("INGRESO,CIERRE SISTEMA"));
    }
};

QTEST_MAIN(TstNavigation)
#include "tst_navigation.moc"
