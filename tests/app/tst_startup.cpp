// Start-up: the window, the page catalogue and the connectivity check with and without the
// local configuration file, including a server that never answers.
#include "app/TFMulti.h"
#include "platform/FileVersion.h"
#include "platform/QtDialogs.h"
#include "support/Session.h"
#include "support/LatencyProxy.h"
#include "support/SilentServer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// The error text; on a failed check it comes first, followed by kSinConectividad.
const QString kError = QString::fromUtf8("Error, revise su conexión a internet.");
const QString kSinConectividad = QStringLiteral("No se ha podido comprobar la conectividad de su dispositivo.");

} // namespace

namespace {

// What a window shows in words: its labels, buttons, group and tab titles, list entries and tips.
QStringList textsOf(QWidget* window)
{
    // Every widget's tooltip is added, empty ones too; contains() checks are not affected by the
    // empty entries.
    QStringList texts;
    // findChildren searches recursively, so texts of nested widgets are collected as well.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text().remove('&');
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i).remove('&');
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        }
    }
    return texts;
}

void clickButton(QWidget* window, const QString& text)
{
    // Presses the first button whose text, without '&', matches.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().remove('&') == text)
            return b->click();
    }
    // QFAIL records the failure and returns from this helper; the caller goes on running.
    QFAIL(qPrintable("no button " + text));
}

} // namespace

// Each test builds its own database connection and window through start(); cleanup tears them down
// and removes any configuration file.
class TstStartup : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Becomes the working directory for the whole case, and the configuration file is written into
    // it.
    QTemporaryDir workDir;
    // The working directory before the case, restored in cleanupTestCase.
    QString previousDir;
    // Replaced before each test by init, so messages from one test never leak into the next.
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TSeguridad> db;
    // The window takes the connection object by reference, so cleanup destroys the window before
    // the connection.
    std::unique_ptr<TFMulti> win;

    void writeIni(const QString& server, int port, const QString& database)
    {
        QFile f(workDir.filePath("VELMORA_Prestadores.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString("[Donde]\r\nServidor=%1\r\nPuerto=%2\r\nbd=%3\r\n").arg(server).arg(port).arg(database).toUtf8());
    }
    // Any configuration file must already be written before this runs, since the check begins once
    // the window exists.
    void start()
    {
        db = std::make_unique<TSeguridad>(tdb->settings());
        win = std::make_unique<TFMulti>(*db);
        win->show();
    }
    template <typename T> T* control(const QString& name) { return Gui::control<T>(win.get(), name); }
    // The status label's text once the connectivity check has succeeded.
    bool ready() { return control<QLabel>("lverificando")->text() == QString::fromUtf8("Conectividad comprobada con éxito"); }
    // The retry button shows only when the check has failed.
    bool failed() { return !control<QPushButton>("bReintentar")->isHidden(); }
    void checkFailedState()
    {
        // Exactly the two dialogs, in this order, with nothing else.
        QCOMPARE(dialogs->take(), QStringList({kError, kSinConectividad}));
        // After a failure, the retry button is visible and holds the focus, while the status label
        // and both panels are hidden.
        QVERIFY(!control<QPushButton>("bReintentar")->isHidden());
        QCOMPARE(win->focusWidget(), control<QPushButton>("bReintentar"));
        QVERIFY(control<QLabel>("lverificando")->isHidden());
        QVERIFY(control<QWidget>("Panel1")->isHidden());
        QVERIFY(control<QWidget>("Panel2")->isHidden());
    }

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_startup");
        previousDir = QDir::currentPath();
        // Making the temporary directory current lets the program find the file that writeIni
        // places there.
        QDir::setCurrent(workDir.path());
    }
    void init() { dialogs = &ScriptedDialogs::install(); }
    void cleanup()
    {
        win.reset();
        db.reset();
        // Without this, a file written by one test would shape the next test's start-up.
        QFile::remove(workDir.filePath("VELMORA_Prestadores.ini"));
    }
    void cleanupTestCase() { QDir::setCurrent(previousDir); }

    void windowAndPageCatalogue()
    {
        start();
        // The title is a fixed prefix followed by builtVersion().
        QCOMPARE(win->windowTitle(), "VELMORA PRESTADORES - " + builtVersion());
        QCOMPARE(win->size(), QSize(433, 640));
        // Minimum and maximum sizes are equal, so the window cannot be resized.
        QCOMPARE(win->minimumSize(), win->maximumSize());
        auto* tabs = control<QTabWidget>("TabControl1");
        // The tab bar is hidden; pages are switched only by the program.
        QVERIFY(!tabs->tabBar()->isVisible());
        // The expected pages, in tab order.
        const QStringList pages{"tConexion", "tOrdenes", "tInforme", "tRegistro", "tAyuda", "tAfiliados",
                                "tPrincipal", "tSinOrden", "tInternaciones", "tInternacionDenuncia",
                                "tInternacionDetalle", "tPracticas", "tHistoriales", "tInternacionesOpciones",
                                "tFarmacia", "tActualizacion", "tConsultaMedicamentos", "tTraslado"};
        // One caption per page: nine named, then nine empty, matching the eighteen pages.
        const QStringList captions{"Ingreso", "Ordenes", "Informes", "Registro", "Ayuda", "Afiliados", "Inicio",
                                   QString::fromUtf8("Atención Sin Orden"), "Internaciones", "", "", "", "", "", "", "", "", ""};
        const QStringList hidden{"tOrdenes",   "tInforme",   "tAyuda",         "tRegistro", "tSinOrden",
                                 "tPrincipal", "tAfiliados", "tInternaciones", "tTraslado"};
        auto* historiales = control<QTabWidget>("tabHISTORIALES");
        auto* opciones = control<QTabWidget>("tabInternacionesOpciones");
        // The same catalogue before and after every page has been built in its place.
        for (bool built : {false, true}) {
            if (built) {
                for (const QString& name : pages + QStringList{"tHistorialFarmacia", "tImpFarma"})
                    win->page(name);
            }
            QCOMPARE(tabs->count(), pages.size());
            for (int i = 0; i < pages.size(); ++i) {
                QCOMPARE(tabs->widget(i)->objectName(), pages[i]);
                QCOMPARE(tabs->tabText(i), captions[i]);
                // A tab is hidden exactly when its page is listed in hidden.
                QCOMPARE(!tabs->isTabVisible(i), hidden.contains(pages[i]));
            }
            QCOMPARE(tabs->currentWidget()->objectName(), QString("tConexion"));
            // tabHISTORIALES holds five pages, with tHistorialFarmacia at index 3;
            // tabInternacionesOpciones holds tImpFarma at index 1.
            QCOMPARE(historiales->count(), 5);
            QCOMPARE(historiales->widget(3)->objectName(), QString("tHistorialFarmacia"));
            QCOMPARE(opciones->widget(1)->objectName(), QString("tImpFarma"));
        }
        // Once built, the nested and top-level pages are instances of their own classes.
        QVERIFY(historiales->widget(3)->inherits("THistorialFarmacia"));
        QVERIFY(opciones->widget(1)->inherits("TImpFarma"));
        QVERIFY(tabs->widget(pages.indexOf("tFarmacia"))->inherits("TFarmacia"));

        // Showing a nested page makes its holder current first; a hidden page becomes available.
        win->showPage("tImpFarma");
        // tImpFarma lies inside tabInternacionesOpciones, so its holding page becomes the
        // top-level current tab.
        QCOMPARE(tabs->currentWidget()->objectName(), QString("tInternacionesOpciones"));
        QCOMPARE(win->currentPage()->objectName(), QString("tImpFarma"));
        win->showPage("tPrincipal");
        // tPrincipal starts among the hidden tabs, and showing it makes its tab available.
        QVERIFY(!win->isPageHidden("tPrincipal"));
        QCOMPARE(win->currentPage()->objectName(), QString("tPrincipal"));
    }

    void spanishEverywhere()
    {
        // The test sets the application up directly, without a window, to load its translations.
        TFMulti::initApplication(*qApp);
        // Qt's own buttons and dialogs, and a caption the desktop leaves as it is.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&Sí"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QString("Imprimir"));
        // The display name is the same as the application name.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }

    // The print dialog with its options shown, and its printer properties: the texts Qt's own
    // translation leaves in English are Spanish too.
    void printDialogInSpanish()
    {
        TFMulti::initApplication(*qApp);
        QStringList dialogTexts, propertiesTexts;
        // The zero-delay timer fires inside the modal loop that choosePrinter starts, once the
        // dialog is open.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // A QVERIFY inside the lambda returns from the lambda only.
            QVERIFY(dialog && dialog->inherits("QPrintDialog"));
            clickButton(dialog, QString("Opciones >>"));
            dialogTexts = textsOf(dialog);
            // Queued before the Properties click below, so it runs inside the second modal loop
            // that the click opens.
            QTimer::singleShot(0, [&, dialog] {
                QWidget* properties = QApplication::activeModalWidget();
                QVERIFY(properties && properties != dialog);
                propertiesTexts = textsOf(properties);
                properties->close();
                // The main dialog is closed from a later event, after the properties dialog's own
                // loop has returned.
                QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
            });
            clickButton(dialog, QString("Propiedades"));
        });
        QPrinter printer;
        // The dialog was closed rather than accepted, so no printer is chosen.
        QVERIFY(!QtDialogs().choosePrinter(printer));
        for (const char* text : {"Impresión a doble cara", "Desactivada", "Encuadernado por el lado largo",
                                 "Encuadernado por el lado corto", "Páginas",
                                 "Indique páginas o intervalos separados por comas. Un intervalo son dos números "
                                 "separados por un guion. Por ejemplo: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."})
            QVERIFY2(dialogTexts.contains(QString::fromUtf8(text)), text);
        QVERIFY(propertiesTexts.contains(QString("Avanzado")));
        QVERIFY(propertiesTexts.contains(QString("Hay opciones en conflicto. Corríjalas.")));
    }

    void readyWithoutConfigurationFile()
    {
        start();
        QVERIFY(Gui::waitFor([&] { return ready(); }));
        auto* info = control<QLabel>("lInfoConexion");
        // Without a file, the label keeps its format with an empty server and database and port 0,
        // stays hidden, and the check still succeeds.
        QCOMPARE(info->text(), QString("CONECTADO A Servidor:  /BD:  /Puerto: 0"));
        QVERIFY(info->isHidden());
        QVERIFY(!control<QWidget>("Panel1")->isHidden());
        QVERIFY(!control<QWidget>("Panel2")->isHidden());
        QVERIFY(control<QPushButton>("bReintentar")->isHidden());
        // After success, the focus goes to the CUIL field.
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("eCuil"));
        // bPrincipalInternacion shows after a successful check and is hidden after a failed one.
        QVERIFY(!control<QPushButton>("bPrincipalInternacion")->isHidden());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void deadServerThenRetrySucceeds()
    {
        // Port 1 on the loopback address, where the connection is expected to be refused.
        writeIni("127.0.0.1", 1, tdb->name());
        start();
        QVERIFY(Gui::waitFor([&] { return failed(); }));
        checkFailedState();
        auto* info = control<QLabel>("lInfoConexion");
        QVERIFY(!info->isHidden());
        // After a failure, the label shows the file's values.
        QCOMPARE(info->text(), QString("CONECTADO A Servidor: 127.0.0.1 /BD: %1 /Puerto: 1").arg(tdb->name()));
        QVERIFY(control<QPushButton>("bPrincipalInternacion")->isHidden());
        QVERIFY(!control<QPushButton>("bNoPoseeOrden")->isHidden());

        // The file is read again on each check: the retry uses the corrected port.
        writeIni(tdb->settings().host, tdb->settings().port, tdb->name());
        Gui::click(control<QPushButton>("bReintentar"));
        // The click hides retry and shows the checking label at once, before the result arrives.
        QVERIFY(control<QPushButton>("bReintentar")->isHidden());
        QVERIFY(!control<QLabel>("lverificando")->isHidden());
        QVERIFY(Gui::waitFor([&] { return ready(); }));
        QVERIFY(!control<QWidget>("Panel1")->isHidden());
        QVERIFY(!control<QWidget>("Panel2")->isHidden());
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("eCuil"));
        // arg(host, name) fills %1 and %2, then arg(port) fills %3.
        QCOMPARE(info->text(), QString("CONECTADO A Servidor: %1 /BD: %2 /Puerto: %3")
                                   .arg(tdb->settings().host, tdb->name()).arg(tdb->settings().port));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void missingKeysGiveEmptyValues()
    {
        // A file with the section but no keys fails the check, unlike having no file at all.
        QFile f(workDir.filePath("VELMORA_Prestadores.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Donde]\r\n");
        f.close();
        start();
        QVERIFY(Gui::waitFor([&] { return failed(); }));
        QCOMPARE(control<QLabel>("lInfoConexion")->text(), QString("CONECTADO A Servidor:  /BD:  /Puerto: 0"));
        checkFailedState();
    }

    // One key missing, the other two naming the working server: nothing takes the missing one's
    // place (no local server, no default port, no connection without a database).
    void oneMissingKeyFailsTheCheck_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("bd") << "bd";
        QTest::newRow("Servidor") << "Servidor";
        QTest::newRow("Puerto") << "Puerto";
    }
    void oneMissingKeyFailsTheCheck()
    {
        QFETCH(QString, missing);
        // The order in which the map writes the keys does not matter to the check.
        const QMap<QString, QString> keys{{"Servidor", tdb->settings().host},
                                          {"Puerto", QString::number(tdb->settings().port)},
                                          {"bd", tdb->name()}};
        QFile f(workDir.filePath("VELMORA_Prestadores.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Donde]\r\n");
        for (auto k = keys.begin(); k != keys.end(); ++k) {
            if (k.key() != missing)
                f.write(QString("%1=%2\r\n").arg(k.key(), k.value()).toUtf8());
        }
        f.close();
        start();
        // Waiting for either outcome means a wrongly successful check ends the wait at once, and
        // checkFailedState then reports it instead of a timeout.
        QVERIFY(Gui::waitFor([&] { return failed() || ready(); }));
        checkFailedState();
    }

    void silentServerKeepsTheWindowAlive()
    {
        // A server that never answers, so the connection attempt can only end by timing out.
        SilentServer silent;
        writeIni("127.0.0.1", silent.port, tdb->name());
        start();
        // While the connection waits for the server, the window's thread keeps running timers
        // and shows the busy state.
        int ticks = 0;
        bool busyShown = false;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            busyShown = busyShown || !control<QLabel>("lOcupado")->isHidden();
        });
        ticker.start(50);
        // Twenty seconds, because the failure comes only when the silent connection gives up.
        QVERIFY(Gui::waitFor([&] { return failed(); }, 20000));
        ticker.stop();
        QVERIFY2(ticks >= 10, qPrintable(QString("only %1 ticks during the wait").arg(ticks)));
        QVERIFY(busyShown);
        // The busy label is hidden again once the check has failed.
        QVERIFY(control<QLabel>("lOcupado")->isHidden());
        checkFailedState();
    }

    void aCuitTypedDuringTheAnnouncementsLookupArrivesWhole()
    {
        // A slow link: the announcements lookup, three seconds after start-up, lasts a while, and
        // a digit typed meanwhile is delivered after it.
        LatencyProxy proxy(tdb->settings().port, 300);
        // The connection goes through the slowed proxy rather than straight to the database.
        db = std::make_unique<TSeguridad>(proxy.through(tdb->settings()));
        win = std::make_unique<TFMulti>(*db);
        win->show();
        QVERIFY(Gui::waitFor([&] { return ready(); }));
        auto* eCuil = control<QLineEdit>("eCuil");
        QCOMPARE(QApplication::focusWidget(), eCuil);
        Gui::KeyStream teclado;
        teclado.add("30712345671", 300);
        teclado.start();
        bool esperoEscribiendo = false;
        QTimer observador;
        QObject::connect(&observador, &QTimer::timeout, [&] {
            // Sampled every 5 ms: it becomes true if the I/O thread was ever busy while keys were
            // still pending, which proves the typing overlapped a lookup.
            esperoEscribiendo = esperoEscribiendo || (IoThread::busy() && !teclado.done());
        });
        observador.start(5);
        // Waits until every key has been delivered and the I/O thread has settled.
        QVERIFY(Gui::waitFor([&] { return teclado.done() && IoThread::settled(); }));
        QVERIFY(esperoEscribiendo);
        // All eleven digits arrive in order, none lost or reordered.
        QCOMPARE(eCuil->text(), QString("30712345671"));
    }

    void oneConnectionAtStartUp()
    {
        // A proxy with no delay, used here only to count connections.
        LatencyProxy proxy(tdb->settings().port, 0);
        // The FTP row the start-up reads; it is deleted at the end so other tests do not see it.
        tdb->exec("INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, PATH_COMPLETO, PATH_ACTUA, VIGENTE) VALUES "
                  "('127.0.0.1', 2121, 'velmora', 'pw', '/liq', '/act', 1)");
        db = std::make_unique<TSeguridad>(proxy.through(tdb->settings()));
        // Creating the connection object alone opens nothing.
        QCOMPARE(proxy.connections(), 0);
        win = std::make_unique<TFMulti>(*db);
        win->show();
        QCOMPARE(proxy.connections(), 0); // the window is on screen before the first connection
        QVERIFY(Gui::waitFor([&] { return ready(); }));
        // The FTP settings were read on the connection the check then found open.
        QCOMPARE(db->ftp.host, QString("127.0.0.1"));
        QCOMPARE(db->path_ftp, QString("/liq"));
        // The check and the FTP read together used exactly one connection.
        QCOMPARE(proxy.connections(), 1);
        tdb->exec("DELETE FROM ftp_app");
    }
};

// QTEST_MAIN builds the QApplication and runs the private slots, with init and cleanup around each
// test.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
