// Moving around the window: announcements, help, side menu and log-off.
#include "screen/Page.h"
#include "support/Session.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

class TstNavigation : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;

    // Replaces any session left over; each new session runs over the same shared database, so the
    // rows inserted in initTestCase are seen by every test.
    void newSession() { s = std::make_unique<Session>(*tdb); }

    // The tallest band of the page's height that no visible control of the page covers.
    static int largestEmptyBand(const QWidget* page)
    {
        // One entry per visible direct child: its vertical extent from top to bottom, in the
        // page's coordinates.
        QList<QPair<int, int>> spans;
        // Only direct children count, because nested controls lie inside the area of the child
        // that holds them.
        for (const QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Child windows are skipped because their position is not measured in the page's
            // coordinates.
            if (w->isVisible() && !w->isWindow())
                spans.append({w->y(), w->y() + w->height()});
        }
        // Sorting by top lets one pass from top to bottom find every gap.
        std::sort(spans.begin(), spans.end());
        // covered is the lowest bottom edge reached so far; largest is the tallest uncovered band
        // found so far.
        int largest = 0, covered = 0;
        for (const auto& [top, bottom] : spans) {
            // Gap between what is already covered and the next control's top. Overlapping controls
            // give a negative gap, which max discards. For spans (0,100), (50,120) and (200,300),
            // the gaps are 0, -50 and 80.
            largest = std::max(largest, top - covered);
            // max keeps covered from moving up when a control lies wholly inside an earlier one's
            // extent.
            covered = std::max(covered, bottom);
        }
        // The band under the last control counts too. In the example, a 400-high page leaves 100
        // below 300, so the result is 100. A page with no visible children returns its whole
        // height.
        return std::max(largest, page->height() - covered);
    }

private slots:
    // Runs once before all tests. The database and its rows persist across every test and data
    // row.
    void initTestCase()
    {
        // The program's look: Fusion and its style sheet.
        TFMulti::initApplication(*qApp);
        tdb = std::make_unique<TestDatabase>("t_navigation");
        // Three providers. The CUIL and CLAVE_APP pairs of the first two rows are the credentials
        // the sign-ins below use.
        tdb->exec("INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, "
                  "DOMICILIO, ES_CLINICA, CLAVE_APP) VALUES "
                  "(500, 'FARMACIA CENTRO', 'Farm.', 30711111112, 1, 40, 'CALLE 1', 0, 1234),"
                  "(900, 'PEREZ JUAN', 'Dr.', 20222222223, 1, 1, 'CALLE 4', 0, 4321),"
                  "(960, 'PRUEBA', 'Sr.', 20999888776, 1, 1, 'CALLE 6', 0, 1111)");
        tdb->publishBuiltVersion();
        // Three announcements, of which only the third is both VIGENTE and not yet expired. The
        // first expired yesterday and the second is switched off, so the texts checked below are
        // the third's alone.
        tdb->exec("INSERT INTO apk_prestadores_anuncios (CUIL, ANUNCIO, ANUNCIO_DETALLE, ANUNCIO_URL, VIGENTE, "
                  "ANUNCIO_FEC_VENCIMIENTO) VALUES "
                  "(0, 'Vencido', 'x', 'x', 1, CURDATE() - INTERVAL 1 DAY),"
                  "(0, 'Apagado', 'x', 'x', 0, CURDATE() + INTERVAL 9 DAY),"
                  "(0, 'Nuevo nomenclador', 'Desde el lunes rige el nuevo nomenclador.', 'www.velmora.example/nn', 1, "
                  "CURDATE() + INTERVAL 9 DAY)");
    }
    // Runs after every test function and every data row, destroying the window so no state carries
    // into the next one.
    void cleanup() { s.reset(); }

    void announcementShownBeforeSignIn()
    {
        newSession();
        // The panel starts hidden and shows only once the announcements lookup has finished, which
        // is allowed up to ten seconds.
        QVERIFY(s->control<QWidget>("layNovedades")->isHidden());
        QVERIFY(Gui::waitFor([&] { return !s->control<QWidget>("layNovedades")->isHidden(); }, 10000));
        QCOMPARE(s->control<QLabel>("lNovedadesTitulo")->text(), QString("Nuevo nomenclador"));
        QCOMPARE(s->control<QLabel>("lNovedadesTexto")->text(), QString("Desde el lunes rige el nuevo nomenclador."));
        QCOMPARE(s->control<QLabel>("lNovedadesURL")->text(), QString("www.velmora.example/nn"));
        // The lookup raised no dialog on the way.
        QVERIFY(s->dialogs->messages.isEmpty());
    }

    void announcementRetriedAfterAFailure()
    {
        // Renaming the table makes the announcements query fail while the rest of the database
        // keeps working.
        tdb->exec("RENAME TABLE apk_prestadores_anuncios TO anuncios_fuera");
        newSession();
        QVERIFY(Gui::waitFor([&] { return !s->dialogs->messages.isEmpty(); }, 10000));
        // The check at the end that messages is empty relies on take having emptied the list here.
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Error, revise su conexión a internet.")});
        QVERIFY(s->control<QWidget>("layNovedades")->isHidden());
        tdb->exec("RENAME TABLE anuncios_fuera TO apk_prestadores_anuncios");
        // Nothing in the test triggers a retry: the program tries again by itself and the panel
        // appears once the table is back.
        QVERIFY(Gui::waitFor([&] { return !s->control<QWidget>("layNovedades")->isHidden(); }, 10000));
        QCOMPARE(s->control<QLabel>("lNovedadesTitulo")->text(), QString("Nuevo nomenclador"));
        QVERIFY(s->dialogs->messages.isEmpty());
    }

    // Each row gives the credentials to sign in with and the page that is current after that
    // sign-in, which help must return to.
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
        // Opening help from whatever page the sign-in left current.
        s->win->showPage("tAyuda");
        // The help page's button; the test expects it to go back to the page that was showing
        // before help and to hide help again.
        Gui::click(s->control<QPushButton>("Button3"));
        QCOMPARE(s->win->currentPage()->objectName(), back);
        QVERIFY(s->win->isPageHidden("tAyuda"));
    }

    // Titles are drawn as titles on the page (no box, no border, the title's colour), not as
    // greyed-out entries.
    void titlesLookLikeTitles_data()
    {
        // Each row names a page and the disabled line edit used as that page's title.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("pharmacy") << "tFarmacia" << "Edit9";
        QTest::newRow("voucher") << "tImpFarma" << "Edit16";
        QTest::newRow("consultation history") << "tHistorialConsultas" << "Edit5";
        QTest::newRow("pharmacy history") << "tHistorialFarmacia" << "Edit10";
        QTest::newRow("settlement documents") << "tfarmaInformes" << "Edit17";
        QTest::newRow("inpatients") << "tInternaciones" << "LInternacionesTitulo";
    }
    void titlesLookLikeTitles()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        newSession();
        s->win->showPage(page);
        auto* edit = s->control<QLineEdit>(title);
        // QTRY because the page may not be laid out and shown at once; it retries until the
        // default timeout.
        QTRY_VERIFY(edit->isVisible());
        // The titles are disabled, so this test checks that being disabled does not paint them
        // grey or boxed.
        QVERIFY(!edit->isEnabled());
        // The edit's origin in window coordinates, since grab() returns the whole window's pixels.
        const QPoint at = edit->mapTo(s->win.get(), QPoint(0, 0));
        const QImage window = s->win->grab().toImage();
        const QImage image = window.copy(QRect(at, edit->size()));
        // The page colour is sampled two pixels above the edit's horizontal middle, just outside
        // it.
        const QRgb background = window.pixel(at.x() + edit->width() / 2, at.y() - 2);
        // Every pixel of the top and bottom rows must equal the page colour, which rules out a
        // frame or a filled box.
        for (int x = 0; x < image.width(); ++x) {
            for (int y : {0, image.height() - 1})
                QCOMPARE(QColor(image.pixel(x, y)), QColor(background));
        }
        // The same check for the left and right columns.
        for (int y = 0; y < image.height(); ++y) {
            for (int x : {0, image.width() - 1})
                QCOMPARE(QColor(image.pixel(x, y)), QColor(background));
        }
        // Finding at least one pixel of the expected title colour shows the text is not drawn
        // greyed. Both loops stop at the first match.
        bool titleColour = false;
        for (int y = 0; y < image.height() && !titleColour; ++y) {
            for (int x = 0; x < image.width() && !titleColour; ++x)
                titleColour = QColor(image.pixel(x, y)) == QColor(0x0b, 0x4f, 0x8a);
        }
        QVERIFY(titleColour);
    }

    // The sign-in, ready and with the branch chooser, and the main menu fill the window: no band
    // of more than a fifth of the page's height is left without a control.
    void screensFillTheWindow_data()
    {
        // Each row names a state of the window to measure.
        QTest::addColumn<QString>("state");
        QTest::newRow("sign-in ready") << "ready";
        QTest::newRow("branch chooser") << "chooser";
        QTest::newRow("doctor's main menu") << "menu";
        QTest::newRow("main menu with the announcement") << "announcement";
    }
    void screensFillTheWindow()
    {
        QFETCH(QString, state);
        newSession();
        // The pharmacy credentials, typed and submitted by hand, leave the sign-in page with its
        // Panel34 visible instead of moving on.
        if (state == "chooser") {
            Gui::type(s->control<QLineEdit>("eCuil"), "30711111112");
            Gui::type(s->control<QLineEdit>("eClave"), "1234");
            Gui::click(s->control<QPushButton>("bIngresar"));
            QVERIFY(s->control<QWidget>("Panel34")->isVisible());
        } else if (state != "ready") {
            s->signIn("20222222223", "4321");
            // The announcement row waits up to ten seconds for the panel, so the layout is
            // measured with it showing.
            if (state == "announcement")
                QTRY_VERIFY_WITH_TIMEOUT(s->control<QWidget>("layNovedades")->isVisible(), 10000);
        }
        QWidget* page = s->win->currentPage();
        // The ready and chooser states both stay on the sign-in page.
        QCOMPARE(page->objectName(),
                 QString(state == "ready" || state == "chooser" ? "tConexion" : "tPrincipal"));
        // Retried until the layout settles. The limit uses integer division: a 600-high page
        // allows a band of at most 120.
        QTRY_VERIFY2(largestEmptyBand(page) <= page->height() / 5,
                     qPrintable(QStringLiteral("%1 of %2").arg(largestEmptyBand(page)).arg(page->height())));
    }

    // Tab leaves every list for the next control, so the buttons under it are reached from the
    // keyboard; the arrows move within the list.
    void tabLeavesEveryList()
    {
        newSession();
        s->signIn("20222222223", "4321");
        // Four lists, each lying on some page that must be shown before it can take the focus.
        for (const char* nombre : {"grillaHistorialConsultas", "grillaHistorialFarmacia", "grillaresumenes",
                                   "grillaPracticas"}) {
            auto* grilla = s->control<QTableWidget>(nombre);
            QWidget* page = grilla->parentWidget();
            // Walks up the parents to the nearest Page, which is what showPage is given.
            while (page && !qobject_cast<Page*>(page))
                page = page->parentWidget();
            QVERIFY(page);
            s->win->showPage(page);
            // A list with rows: Tab inside an empty one always leaves it.
            grilla->setRowCount(std::max(2, grilla->rowCount()));
            // Giving the list a current cell means Tab would move between cells if the list kept
            // the key.
            grilla->setCurrentCell(0, 0);
            grilla->setFocus();
            // Confirms the focus really arrived, so the Tab below starts from the list.
            QCOMPARE(QApplication::focusWidget(), grilla);
            Gui::key(grilla, Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() != grilla, nombre);
        }
        // Under the pharmacy history, Tab goes through the buttons in the order they stand.
        s->win->showPage(QStringLiteral("tHistorialFarmacia"));
        s->control<QPushButton>("Button35")->setFocus();
        // The list starts with the button given the focus, and each of the three Tabs appends
        // where the focus went.
        QStringList botones{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 3; ++i) {
            Gui::key(nullptr, Qt::Key_Tab);
            botones << QApplication::focusWidget()->objectName();
        }
        // Image8 takes part in the tab order between the buttons.
        QCOMPARE(botones, (QStringList{"Button35", "Image8", "Button42", "Button43"}));
    }

    // Tab from a screen's last control goes round to a control of the same screen; it stayed on the
    // last one (the page control with its hidden tab strip took the turn).
    void tabGoesRoundTheScreen_data()
    {
        // Each row gives a page and the control that stands last in its tab order.
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("inpatients") << "tInternaciones" << "Button18";
        QTest::newRow("inpatient detail") << "tInternacionDetalle" << "Button10";
        QTest::newRow("pharmacy history") << "tHistorialFarmacia" << "Button43";
    }
    void tabGoesRoundTheScreen()
    {
        QFETCH(QString, pagina);
        QFETCH(QString, ultimo);
        newSession();
        s->signIn("20222222223", "4321");
        s->win->showPage(pagina);
        QWidget* page = s->win->currentPage();
        auto* boton = s->control<QPushButton>(qPrintable(ultimo));
        boton->setFocus();
        QCOMPARE(QApplication::focusWidget(), boton);
        Gui::key(nullptr, Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        // Tab must move the focus somewhere.
        QVERIFY2(foco != boton, qPrintable(foco->objectName()));
        // The new focus must lie inside the shown page. This rules out the tab widget holding the
        // pages, which is outside every page.
        QVERIFY2(page->isAncestorOf(foco), qPrintable(foco->objectName()));
    }

    void sideMenuOpensAndEachEntryClosesIt()
    {
        newSession();
        s->signIn("30711111112", "1234");
        // The side menu, hidden right after sign-in.
        auto* menu = s->control<QWidget>("MultiView1");
        QVERIFY(menu->isHidden());
        // SpeedButton12 opens the menu each time, and each entry clicked must close it again.
        for (const char* entry : {"SpeedButton9", "SpeedButton10", "SpeedButton11"}) {
            Gui::click(s->control<QPushButton>("SpeedButton12"));
            QVERIFY(menu->isVisible());
            Gui::click(s->control<QPushButton>(entry));
            QVERIFY(menu->isHidden());
        }
        // With the mouse, a press and a release: the entry opens its screen.
        s->win->showPage(QStringLiteral("tFarmacia"));
        // Unlike Gui::click, mouseClick sends real press and release events to the buttons.
        QTest::mouseClick(s->control<QPushButton>("SpeedButton12"), Qt::LeftButton);
        QVERIFY(menu->isVisible());
        QTest::mouseClick(s->control<QPushButton>("SpeedButton10"), Qt::LeftButton);
        QVERIFY(menu->isHidden());
        // The SpeedButton10 entry leads to tConsultaMedicamentos.
        QCOMPARE(s->win->currentPage()->objectName(), QString("tConsultaMedicamentos"));
        // From the keyboard: Enter on "Menú" puts the focus on the first entry, Esc closes the
        // menu and gives the focus back, Tab goes round the entries, Enter opens one and closes
        // the menu.
        s->win->showPage(QStringLiteral("tFarmacia"));
        s->control<QPushButton>("SpeedButton12")->setFocus();
        Gui::key(nullptr, Qt::Key_Return);
        QVERIFY(menu->isVisible());
        // Escape closes the menu without changing the page underneath.
        Gui::key(nullptr, Qt::Key_Escape);
        QVERIFY(menu->isHidden());
        QCOMPARE(QApplication::focusWidget(), s->control<QPushButton>("SpeedButton12"));
        QCOMPARE(s->win->currentPage()->objectName(), QString("tFarmacia"));
        Gui::key(nullptr, Qt::Key_Return);
        QVERIFY(menu->isVisible());
        // The menu's first entry is SpeedButton9.
        QCOMPARE(QApplication::focusWidget(), s->control<QPushButton>("SpeedButton9"));
        // Tab goes round the entries, never to the screen under the menu.
        for (const char* entry : {"SpeedButton10", "SpeedButton11", "speLogoff", "SpeedButton9"}) {
            Gui::key(nullptr, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), s->control<QPushButton>(entry));
        }
        // Backtab from SpeedButton9 wraps the other way, to speLogoff.
        Gui::key(nullptr, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s->control<QPushButton>("speLogoff"));
        // From speLogoff, the first Tab reaches SpeedButton9 and the second reaches SpeedButton10.
        Gui::key(nullptr, Qt::Key_Tab);
        Gui::key(nullptr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s->control<QPushButton>("SpeedButton10"));
        Gui::key(nullptr, Qt::Key_Return);
        QVERIFY(menu->isHidden());
        QCOMPARE(s->win->currentPage()->objectName(), QString("tConsultaMedicamentos"));
        // After the menu closes, the focus must be on a visible control, not on one of the hidden
        // menu's entries.
        QVERIFY(QApplication::focusWidget()->isVisible());
    }

    void onScreenKeyboardCollapsesTheSuccessPanel()
    {
        newSession();
        // The keyboard shows before the report's page is first opened: the page starts collapsed.
        s->win->tecladoVisible(true);
        auto* exito = s->control<QWidget>("pExito");
        QCOMPARE(exito->maximumHeight(), 0);
        // Hiding the keyboard gives the panel back its full 104 pixels.
        s->win->tecladoVisible(false);
        QCOMPARE(exito->height(), 104);
        // Showing the keyboard again collapses it again, so the switch works repeatedly.
        s->win->tecladoVisible(true);
        QCOMPARE(exito->maximumHeight(), 0);
    }

    void logOffRecordsTheCloseAndEndsTheProgram_data()
    {
        // Each row names the log-off button to press.
        QTest::addColumn<QString>("button");
        QTest::newRow("main menu") << "Button6";
        QTest::newRow("side menu") << "speLogoff";
    }
    void logOffRecordsTheCloseAndEndsTheProgram()
    {
        QFETCH(QString, button);
        // Emptying the events first means the concatenation below sees only this test's rows.
        tdb->exec("DELETE FROM apk_prestadores_eventos");
        newSession();
        // The side-menu row signs in as the pharmacy and opens the menu so speLogoff can be
        // clicked; the other row signs in as the doctor and uses Button6.
        if (button == "speLogoff") {
            s->signIn("30711111112", "1234");
            Gui::click(s->control<QPushButton>("SpeedButton12"));
        } else {
            s->signIn("20222222223", "4321");
        }
        Gui::click(s->control<QPushButton>(button));
        // Log-off hides the window.
        QVERIFY(!s->win->isVisible());
        // The session's pharmacy and clinic flags are both reset to 0.
        QCOMPARE(s->win->sesion().esFarmacia, 0);
        QCOMPARE(s->win->sesion().EsClinica, 0);
        // The CUIL typed at sign-in is cleared, and the sign-in page is current again.
        QVERIFY(s->control<QLineEdit>("eCuil")->text().isEmpty());
        QCOMPARE(s->win->currentPage()->objectName(), QString("tConexion"));
        // GROUP_CONCAT ordered by the event id gives the events in the order they were written:
        // the sign-in first, then the close.
        QCOMPARE(tdb->value("SELECT GROUP_CONCAT(EVENTO ORDER BY CAPK_PRESTADORES_EVENTOS) FROM apk_prestadores_eventos")
                     .toString(),
                 QString("INGRESO,CIERRE SISTEMA"));
    }
};

// QTEST_MAIN builds the QApplication and runs the private slots in declaration order. The moc
// include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstNavigation)
#include "tst_navigation.moc"
