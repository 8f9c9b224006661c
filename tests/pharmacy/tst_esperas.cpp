// Waiting for the central database as a counter clerk lives it: keys typed or scanned during a
// wait arrive in order, and act only on the screen they were typed on; a server that stops
// answering ends in the connection message, at once with "Cancelar", and the close box still
// closes the program; the error message comes after the rollback; text from the database is shown
// as text.
#include "Mostrador.h"
#include "affiliates/TAfiliados.h"
#include "data/TSeguridad.h"
#include "orders/BuscadorVademecum.h"
#include "support/LatencyProxy.h"

#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

namespace {
const QString kX8C4V = QStringLiteral("250609101500333607");
const QString kError = QStringLiteral("Error, revise su conexi\u00f3n a internet.");
const QString kNoGrabado =
    QStringLiteral("No se ha podido grabar. De persistir el problema por favor contacte a Velmora.");
const char* const kCodigo[] = {"7791234500017", "7791234500024", "7791234500031", "7791234500048"};
const char* const kNombre[] = {"AMOXICILINA 500 MG CÁPSULAS X 16", "IBUPROFENO 400 MG COMPRIMIDOS X 20",
                               "ENALAPRIL 10 MG COMPRIMIDOS X 30", "OMEPRAZOL 20 MG CÁPSULAS X 14"};
const QString kDoctor = QStringLiteral("20223456783");
} // namespace

class TstEsperas : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;

    QList<QVariantMap> lineas()
    {
        return tdb->rows(
            QString("SELECT * FROM ordenes_deta_receta WHERE CINTERNO = '%1' ORDER BY NDETALLE").arg(kX8C4V));
    }
    // Every key delivered and handled.
    bool quieto(const Gui::KeyStream& teclas) { return teclas.done() && IoThread::settled(); }
    // The doctor on the order screen, through `via`.
    static void aOrdenes(Mostrador& m)
    {
        m.s.signIn(kDoctor, "2468");
        Gui::click(m.s.control<QPushButton>("bPrincipalAtencion"));
    }

    // Messages as the program shows them: a modal box that Enter closes (in 5 s at the latest).
    // When `seLeen`, the user reads each one and then presses Enter.
    QPointer<QMessageBox> caja;
    int cerradasConEnter = 0;
    void cajas(Mostrador& m, bool seLeen)
    {
        cerradasConEnter = 0;
        m.s.dialogs->whileShown = [this, &m, seLeen](const QString& texto) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("VELMORA PRESTADORES"), texto,
                            QMessageBox::Ok, m.s.win.get());
            caja = &box;
            QTimer::singleShot(5000, &box, &QDialog::reject);
            Gui::KeyStream usuario;
            if (seLeen) {
                usuario.pause(150);
                usuario.when([this] { return cajaALaVista(); });
                usuario.add(QStringLiteral("\n"), 2);
                usuario.start();
            }
            if (box.exec() == QMessageBox::Ok)
                ++cerradasConEnter;
        };
    }
    bool cajaALaVista() const { return caja && caja->isActiveWindow(); }

private slots:
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_esperas"); }
    void init() { tdb->reloadDemo(); }

    void aScannerDuringLookupsFillsEveryLine_data()
    {
        QTest::addColumn<int>("rtt");
        QTest::addColumn<QString>("tras");
        QTest::addColumn<QString>("foco");
        QTest::newRow("40 ms, Enter in the quantity") << 40 << "\n\n" << "eFarmaciaPrecio4";
        QTest::newRow("150 ms, Enter in the quantity") << 150 << "\n\n" << "eFarmaciaPrecio4";
        // The next package scanned with the focus still in the quantity: its digits do not fit
        // there and go to the next line.
        QTest::newRow("40 ms, scans only") << 40 << "\n" << "eFarmaciaCantidad4";
        QTest::newRow("150 ms, scans only") << 150 << "\n" << "eFarmaciaCantidad4";
    }
    void aScannerDuringLookupsFillsEveryLine()
    {
        QFETCH(int, rtt);
        QFETCH(QString, tras);
        QFETCH(QString, foco);
        LatencyProxy proxy(tdb->settings().port, rtt);
        Mostrador m(*tdb, true, proxy.through(tdb->settings()));
        m.buscar("33987654", "X8C4V");
        QCOMPARE(m.mensajes(), QStringList());
        // Four packages back to back: 13 digits and Enter in about 30 ms, then (or not) Enter in
        // the quantity; every scan after the first starts while a lookup runs.
        Gui::KeyStream scanner;
        for (const char* codigo : kCodigo)
            scanner.add(QString::fromLatin1(codigo) + tras, 2);
        scanner.start();
        QVERIFY(Gui::waitFor([&] { return quieto(scanner) && m.f()->barras(4)->isReadOnly(); }));
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(m.f()->barras(n)->text(), QString::fromUtf8(kNombre[n - 1]));
            QCOMPARE(m.f()->cantidad(n)->text(), QString("1"));
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(m.mensajes(), QStringList());
    }

    // A package scanned with the focus in a field that does not take it (a quantity, a price, a
    // line that holds a package) goes to the first line without a package (the lines are filled
    // in order): past the filled ones, to a line erased before it, or to the quantity's own line
    // when that has none.
    void aScanInAFieldThatDoesNotTakeIt_data()
    {
        QTest::addColumn<QString>("llenas"); // lines filled first
        QTest::addColumn<int>("borrada");    // a line erased after that (0: none)
        QTest::addColumn<QString>("foco");   // the field the scan is typed in
        QTest::addColumn<int>("linea");      // the line that takes the package
        QTest::newRow("an earlier quantity") << "12" << 0 << "eFarmaciaCantidad1" << 3;
        QTest::newRow("its own empty line") << "" << 0 << "eFarmaciaCantidad1" << 1;
        QTest::newRow("a line erased before it") << "123" << 2 << "eFarmaciaCantidad3" << 2;
        // Tab from a quantity, or a tap, reaches a price.
        QTest::newRow("a price") << "1" << 0 << "eFarmaciaPrecio1" << 2;
        // Enter in a quantity goes on to the next line's barcode, though that one is filled.
        QTest::newRow("a line with its package") << "12" << 0 << "eFarmaciaBarras2" << 3;
    }
    void aScanInAFieldThatDoesNotTakeIt()
    {
        QFETCH(QString, llenas);
        QFETCH(int, borrada);
        QFETCH(QString, foco);
        QFETCH(int, linea);
        Mostrador m(*tdb, true);
        m.buscar("33987654", "X8C4V");
        for (QChar c : llenas)
            m.escanear(c.digitValue(), QString::fromLatin1(kCodigo[c.digitValue() - 1]));
        if (borrada)
            Gui::click(m.f()->borra(borrada));
        m.s.control<QLineEdit>(foco)->setFocus();
        Gui::KeyStream scanner;
        scanner.add(QString::fromLatin1(kCodigo[3]) + "\n", 2);
        scanner.start();
        QVERIFY(Gui::waitFor([&] { return quieto(scanner) && m.f()->barras(linea)->isReadOnly(); }));
        QCOMPARE(m.f()->barras(linea)->text(), QString::fromUtf8(kNombre[3]));
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(m.f()->cantidad(n)->text(), QString("1"));
            // Each name still shows its beginning.
            QCOMPARE(m.f()->barras(n)->cursorPosition(), 0);
        }
        QCOMPARE(m.mensajes(), QStringList());
    }

    // A person typing a quantity is not a scanner: digits a moment apart stay in the quantity,
    // however many are typed.
    void aQuantityTypedByHand()
    {
        Mostrador m(*tdb, true);
        m.buscar("33987654", "X8C4V");
        m.escanear(1, "7791234500017");
        QCOMPARE(QApplication::focusWidget(), m.f()->cantidad(1));
        m.f()->cantidad(1)->selectAll();
        Gui::KeyStream persona;
        persona.add("123", 150);
        persona.start();
        QVERIFY(Gui::waitFor([&] { return quieto(persona); }));
        QCOMPARE(m.f()->cantidad(1)->text(), QString("12"));
        QCOMPARE(QApplication::focusWidget(), m.f()->cantidad(1));
        QVERIFY(m.f()->barras(2)->text().isEmpty());
    }

    void aKeyHandledBeforeAWaitIsNotDeliveredAgain()
    {
        // Enter in the key entry signs in (a wait); the entry passes the same key on to its
        // parents afterwards, while its release, typed during the wait, is still held. Only
        // keys fresh from the keyboard are held: the chooser must not get that Enter.
        LatencyProxy proxy(tdb->settings().port, 80);
        Mostrador m(*tdb, false, proxy.through(tdb->settings()));
        m.s.control<QLineEdit>("eCuil")->setFocus();
        Gui::KeyStream teclado;
        teclado.add("30712345671\n4321\n", 40);
        teclado.start();
        QVERIFY(Gui::waitFor([&] { return quieto(teclado); }));
        QCOMPARE(m.mensajes(), QStringList());
        QVERIFY(m.s.control<QWidget>("Panel34")->isVisible());
        QCOMPARE(QApplication::focusWidget(), m.s.control<QWidget>("ComboBox1"));
    }

    void aDrugNameTypedDuringSearches_data()
    {
        QTest::addColumn<int>("rtt");
        QTest::addColumn<int>("pausa"); // a pause in the typing after "ibu"
        QTest::newRow("40 ms, no pause") << 40 << 0;
        QTest::newRow("150 ms, a search while typing") << 150 << 200;
    }
    void aDrugNameTypedDuringSearches()
    {
        QFETCH(int, rtt);
        QFETCH(int, pausa);
        LatencyProxy proxy(tdb->settings().port, rtt);
        Mostrador m(*tdb, false, proxy.through(tdb->settings()));
        aOrdenes(m);
        Gui::type(m.s.control<QLineEdit>("eDNI"), "28456789");
        Gui::key(m.s.control<QLineEdit>("eDNI"), Qt::Key_Return);
        Gui::type(m.s.control<QLineEdit>("eValidacion"), "K7M2P");
        Gui::click(m.s.control<QPushButton>("Button32"));
        QCOMPARE(m.paginaActual(), QString("tInforme"));
        QTest::mouseClick(m.s.control<QLineEdit>("eInformeMedicamento1"), Qt::LeftButton);
        auto* campo = m.s.control<QLineEdit>("eInformeBuscaMedicamento");
        QCOMPARE(QApplication::focusWidget(), campo);

        // Ten characters a second, as a doctor types.
        Gui::KeyStream teclado;
        teclado.add("ibu", 100);
        teclado.pause(pausa);
        teclado.add("profeno", 100);
        teclado.start();
        auto* buscador = campo->findChild<BuscadorVademecum*>();
        QVERIFY(Gui::waitFor([&] { return quieto(teclado) && !buscador->pendiente(); }));
        QCOMPARE(campo->text(), QString("ibuprofeno"));
        QStringList esperadas, mostradas;
        for (const auto& r :
             tdb->rows("SELECT PRESENTACION FROM vademecum WHERE VIGENTE=1 AND PRESENTACION<>'' "
                       "AND (DROGA LIKE '%ibuprofeno%' OR PRESENTACION LIKE '%ibuprofeno%') "
                       "LIMIT 20"))
            esperadas << r["PRESENTACION"].toString();
        auto* lista = m.s.control<QListWidget>("listaInformeBuscaMedicamento");
        for (int i = 0; i < lista->count(); ++i)
            mostradas << lista->item(i)->text();
        QVERIFY(!esperadas.isEmpty());
        QCOMPARE(mostradas, esperadas);
        QCOMPARE(m.mensajes(), QStringList());
    }

    void shiftedLettersInTheDniArriveWhole_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("intervalo");
        for (const char* texto : {"AbC", "1O2P"}) {
            for (int intervalo : {10, 50, 100})
                QTest::addRow("%s at %d ms", texto, intervalo) << QString(texto) << intervalo;
        }
    }
    void shiftedLettersInTheDniArriveWhole()
    {
        QFETCH(QString, texto);
        QFETCH(int, intervalo);
        LatencyProxy proxy(tdb->settings().port, 80);
        Mostrador m(*tdb, false, proxy.through(tdb->settings()));
        aOrdenes(m);
        auto* eDNI = m.s.control<QLineEdit>("eDNI");
        // The orders of a DNI leave the connection open: the first key typed after them closes it.
        Gui::type(eDNI, "28456789");
        Gui::key(eDNI, Qt::Key_Return);
        QVERIFY(m.s.db->connected());
        eDNI->setFocus();
        eDNI->selectAll();
        Gui::KeyStream teclado;
        teclado.add(texto, intervalo);
        teclado.start();
        QVERIFY(Gui::waitFor([&] { return quieto(teclado); }));
        QCOMPARE(eDNI->text(), texto);
        QCOMPARE(m.mensajes(), QStringList());
    }

    void aServerThatStopsAnswering_data()
    {
        QTest::addColumn<QString>("salida");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QStringList>("mensajes");
        // Without its timeout, "Cancelar" or the close box, the wait would outlast the test.
        QTest::newRow("read timeout") << "espera" << 2 << QStringList({kError, kNoGrabado});
        QTest::newRow("Cancelar") << "cancelar" << 3600 << QStringList({kError, kNoGrabado});
        QTest::newRow("close box") << "cerrar" << 3600 << QStringList({kNoGrabado});
    }
    void aServerThatStopsAnswering()
    {
        QFETCH(QString, salida);
        QFETCH(int, timeout);
        QFETCH(QStringList, mensajes);
        const auto antes = lineas();
        auto proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
        DbSettings via = proxy->through(tdb->settings());
        via.timeoutSeconds = timeout;
        Mostrador m(*tdb, true, via);
        m.buscar("33987654", "X8C4V");
        m.escanear(1, kCodigo[0]);
        m.escanear(2, kCodigo[1]);
        QCOMPARE(m.mensajes(), QStringList());

        // The lines are updated, then the network goes silent before the COMMIT gets through.
        proxy->stallOn("COMMIT");
        auto* cancelar = m.s.control<QPushButton>("bCancelarEspera");
        bool cancelOfrecido = false, cerrado = false;
        QTimer usuario;
        QObject::connect(&usuario, &QTimer::timeout, [&] {
            if (!IoThread::busy())
                return;
            if (salida == u"cancelar" && cancelar->isVisible()) {
                cancelOfrecido = true;
                Gui::click(cancelar);
            } else if (salida == u"cerrar" && !cerrado) {
                cerrado = true;
                m.s.win->close();
            }
        });
        usuario.start(200);
        m.tecla(Qt::Key_F10);
        usuario.stop();
        QCOMPARE(m.mensajes(), mensajes);
        QCOMPARE(cancelOfrecido, salida == u"cancelar");
        QVERIFY(cancelar->isHidden());
        if (salida == u"cerrar")
            QVERIFY(Gui::waitFor([&] { return !m.s.win->isVisible(); }));
        else
            QCOMPARE(m.paginaActual(), QString("tFarmacia"));

        // The silent connection ends: the server rolls back what it had open.
        proxy.reset();
        QVERIFY(Gui::waitFor([&] {
            return tdb->value("SELECT COUNT(*) FROM information_schema.innodb_trx t JOIN "
                              "information_schema.processlist p ON p.ID = t.trx_mysql_thread_id "
                              "WHERE p.DB = DATABASE()")
                       .toInt() == 0;
        }));
        QCOMPARE(lineas(), antes);
    }

    // Esc cancels the wait that offers "Cancelar"; the finger leaves the key after that wait has
    // ended. An Esc pressed later, during a short wait that offers nothing, is a key like any
    // other: it arrives after the wait and cancels the dispensation, not the lookup.
    void anEscapeThatCancelledAWaitCancelsNoOther()
    {
        auto proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
        Mostrador m(*tdb, true, proxy->through(tdb->settings()));
        m.buscar("33987654", "X8C4V");
        QCOMPARE(m.mensajes(), QStringList());
        const auto esc = [](QEvent::Type tipo) {
            QCoreApplication::postEvent(QApplication::activeWindow()->windowHandle(),
                                        new QKeyEvent(tipo, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
        };
        proxy->stallOn(kCodigo[0]);
        auto* cancelar = m.s.control<QPushButton>("bCancelarEspera");
        bool pulsada = false;
        QTimer usuario;
        QObject::connect(&usuario, &QTimer::timeout, [&] {
            if (!pulsada && IoThread::busy() && cancelar->isVisible()) {
                pulsada = true;
                esc(QEvent::KeyPress);
            }
        });
        usuario.start(50);
        m.escanear(1, kCodigo[0]);
        usuario.stop();
        QVERIFY(pulsada);
        QVERIFY(Gui::waitFor([] { return IoThread::settled(); }));
        esc(QEvent::KeyRelease);
        QVERIFY(Gui::waitFor([] { return IoThread::settled(); }));
        QCOMPARE(m.mensajes(), QStringList{kError});
        QVERIFY(m.f()->layFarmaciaCarga->isVisible());
        QCOMPARE(m.f()->barras(1)->text(), QString(kCodigo[0]));

        proxy->resume();
        proxy->setRtt(150);
        Gui::KeyStream teclas;
        teclas.add(QString::fromLatin1(kCodigo[0]) + "\n", 2);
        teclas.add(QStringLiteral("\x1b"), 60);
        m.f()->barras(1)->clear();
        m.f()->barras(1)->setFocus();
        teclas.start();
        QVERIFY(Gui::waitFor([&] { return quieto(teclas); }));
        QCOMPARE(m.mensajes(), QStringList());
        QVERIFY(m.f()->layFarmaciaCarga->isHidden());
    }

    // A package scanned as the lookup before it ends in a message: the scanner's digits and Enter
    // are no answer to the message. The whole reading goes to the form once the pharmacist has
    // closed the message with Enter.
    void aScanOverAMessageArrivesWhole()
    {
        auto proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
        Mostrador m(*tdb, true, proxy->through(tdb->settings()));
        m.buscar("33987654", "X8C4V");
        QCOMPARE(m.mensajes(), QStringList());
        const QString desconocido = QStringLiteral("7790000000000");
        proxy->stallOn(desconocido.toLatin1());
        cajas(m, false);
        Gui::KeyStream teclas;
        teclas.add(desconocido + "\n", 2);
        teclas.pause(100);
        // A slow scanner: the lookup ends while it reads the next package.
        teclas.add(QString::fromLatin1(kCodigo[1]) + "\n", 40);
        // The pharmacist reads the message once it is on screen, and closes it.
        teclas.pause(150);
        teclas.when([this] { return cajaALaVista(); });
        teclas.add(QStringLiteral("\n"), 2);
        QTimer::singleShot(300, [&] { proxy->resume(); });
        teclas.start();
        QVERIFY(Gui::waitFor([&] { return quieto(teclas) && m.f()->barras(1)->isReadOnly(); }, 10000));
        QCOMPARE(m.mensajes(), QStringList{"Medicamento no encontrado."});
        QCOMPARE(cerradasConEnter, 1);
        QCOMPARE(m.f()->barras(1)->text(), QString::fromUtf8(kNombre[1]));
        m.s.dialogs->whileShown = nullptr;
    }

    // A key typed during a wait acts only on the screen it was typed on. Over the message the wait
    // ended in, on the page it opened, or on a control it showed, enabled or put the focus on, a
    // key that commands does nothing; a scanner's reading still arrives whole.
    void aKeyHeldActsOnlyWhereItWasTyped_data()
    {
        QTest::addColumn<QString>("espera");    // what the key that starts the wait does
        QTest::addColumn<QString>("retenidas"); // typed during the wait
        QTest::addColumn<QString>("pagina");    // the page after it
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList grabado{QString::fromUtf8("Grabado realizado con éxito. Gracias.")};
        const QStringList sinResultados{
            QString::fromUtf8("Búsqueda sin resultados. Revise los datos y reintente por favor.")};
        QTest::newRow("recording, Esc: the voucher stays")
            << "grabar" << "\x1b" << "tImpFarma" << "FarmaciaImprimir" << grabado;
        QTest::newRow("recording, Enter: nothing printed")
            << "grabar" << "\n" << "tImpFarma" << "FarmaciaImprimir" << grabado;
        QTest::newRow("search by DNI alone, Enter: no prescription chosen")
            << "dni" << "\n" << "tFarmacia" << "Boton1" << QStringList();
        QTest::newRow("affiliate lookup, Enter: no Siguiente")
            << "afiliado" << "\n" << "tAfiliados" << "bAfiliadosSiguiente" << QStringList();
        QTest::newRow("affiliate lookup, Space: no Siguiente")
            << "afiliado" << " " << "tAfiliados" << "bAfiliadosSiguiente" << QStringList();
        // "Siguiente" already enabled by the lookup before: the focus moved onto it all the same.
        QTest::newRow("affiliate looked up again, Enter: no Siguiente")
            << "otro afiliado" << "\n" << "tAfiliados" << "bAfiliadosSiguiente" << QStringList();
        QTest::newRow("a code not found, Enter: one message")
            << "desconocido" << "\n" << "tFarmacia" << "eValidacionFarmacia" << sinResultados;
        QTest::newRow("a code found, Esc: the form stays")
            << "codigo" << "\x1b" << "tFarmacia" << "eFarmaciaBarras1" << QStringList();
        QTest::newRow("a code found, a scan: the first line")
            << "codigo" << QString::fromLatin1(kCodigo[0]) + "\n" << "tFarmacia" << "eFarmaciaCantidad1"
            << QStringList();
    }
    void aKeyHeldActsOnlyWhereItWasTyped()
    {
        QFETCH(QString, espera);
        QFETCH(QString, retenidas);
        QFETCH(QString, pagina);
        QFETCH(QString, foco);
        QFETCH(QStringList, mensajes);
        auto proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
        const bool afiliado = espera.endsWith(u"afiliado");
        Mostrador m(*tdb, !afiliado, proxy->through(tdb->settings()));
        m.s.stopAnnouncements();
        if (afiliado) {
            m.s.signIn("30546789124", "3579");
            QVERIFY(Gui::waitFor([&] { return m.paginaActual() == u"tPrincipal"; }));
            TAfiliados* a = m.s.win->afiliados();
            a->bNoPoseeOrdenClick();
            if (espera == u"otro afiliado") {
                Gui::type(a->eAfiliadosDNI, "48765432");
                Gui::key(a->eAfiliadosDNI, Qt::Key_Return);
                QVERIFY(a->bAfiliadosSiguiente->isEnabled());
                a->eAfiliadosDNI->setFocus();
            }
            a->eAfiliadosDNI->setText("48765432");
        } else if (espera == u"grabar") {
            m.buscar("33987654", "X8C4V");
            m.escanear(1, kCodigo[0]);
        } else {
            const QString codigo = espera == u"codigo" ? "X8C4V" : espera == u"desconocido" ? "A1B2C" : "";
            m.f()->eDNIFarmacia->setText("33987654");
            m.f()->eValidacionFarmacia->setText(codigo);
            m.f()->eValidacionFarmacia->setFocus();
        }
        QCOMPARE(m.mensajes(), QStringList());
        cajas(m, true);

        // The network answers once every key has been typed: they were all typed during the wait.
        proxy->stall(true);
        Gui::KeyStream teclas;
        teclas.addKey(espera == u"grabar" ? Qt::Key_F10 : Qt::Key_Return, 2);
        teclas.when(&IoThread::busy);
        teclas.add(retenidas, 2);
        QTimer red;
        QObject::connect(&red, &QTimer::timeout, [&] {
            if (teclas.done())
                proxy->stall(false);
        });
        red.start(5);
        teclas.start();
        QVERIFY(Gui::waitFor([&] { return quieto(teclas) && !QApplication::activeModalWidget(); }));
        QCOMPARE(m.paginaActual(), pagina);
        QCOMPARE(m.s.win->focusWidget(), m.s.control<QWidget>(foco));
        QCOMPARE(m.mensajes(), mensajes);
        QCOMPARE(cerradasConEnter, mensajes.size());
        QCOMPARE(m.s.dialogs->unexpected, QStringList());
        if (retenidas.size() > 1) // a scan
            QCOMPARE(m.f()->barras(1)->text(), QString::fromUtf8(kNombre[0]));
    }

    void theErrorMessageComesAfterTheRollback()
    {
        tdb->exec("CREATE TRIGGER falla BEFORE UPDATE ON ordenes_deta_receta FOR EACH ROW BEGIN IF "
                  "NEW.NDETALLE = 2 AND NEW.CFARMACIA_ENTREGA IS NOT NULL THEN SIGNAL SQLSTATE '45000' "
                  "SET MESSAGE_TEXT = 'injected fault'; END IF; END");
        Mostrador m(*tdb);
        m.buscar("33987654", "X8C4V");
        m.escanear(1, kCodigo[0]);
        m.escanear(2, kCodigo[1]);
        // While the message is on screen, another counter changes the line the recording had
        // updated before failing: it must not wait for a lock (a wait would fail the test).
        bool cambiada = false;
        m.s.dialogs->whileShown = [&](const QString& texto) {
            if (texto != kError)
                return;
            tdb->exec("SET SESSION innodb_lock_wait_timeout = 1");
            tdb->exec(
                QString("UPDATE ordenes_deta_receta SET OBSERVACION = 'otra caja' WHERE CINTERNO = '%1' "
                        "AND NDETALLE = 1")
                    .arg(kX8C4V));
            tdb->exec("SET SESSION innodb_lock_wait_timeout = DEFAULT");
            cambiada = true;
        };
        m.tecla(Qt::Key_F10);
        QCOMPARE(m.mensajes(), QStringList({kError, kNoGrabado}));
        QVERIFY(cambiada);
        for (const QVariantMap& r : lineas())
            QVERIFY(!r["CFARMACIA_ENTREGA"].isValid());
        tdb->exec("DROP TRIGGER falla");
    }

    void textFromTheDatabaseIsShownAsText()
    {
        const QString hostil =
            QStringLiteral("<b>RODR\u00cdGUEZ</b> <img src=\"file:///etc/hostname\"> &amp; CIA");
        tdb->exec(QString("UPDATE personas SET PERSONA = '%1' WHERE NRO_DOC = 33987654; "
                          "UPDATE apk_prestadores_anuncios SET ANUNCIO = '%1', ANUNCIO_DETALLE = '%1'")
                      .arg(hostil));
        Mostrador m(*tdb);
        m.buscar("33987654", "X8C4V");
        auto* paciente = m.f()->lFarmaciaDatosPaciente;
        QVERIFY(paciente->text().contains(hostil));
        QCOMPARE(paciente->textFormat(), Qt::PlainText);
        auto* titulo = m.s.control<QLabel>("lNovedadesTitulo");
        QVERIFY(Gui::waitFor([&] { return titulo->text() == hostil; }));
        QCOMPARE(titulo->textFormat(), Qt::PlainText);
        QCOMPARE(m.s.control<QLabel>("lNovedadesTexto")->textFormat(), Qt::PlainText);

        // A button's "&" would underline the next letter instead of showing.
        tdb->exec("UPDATE ordenes SET PRESTADOR_REALIZA = 'GOMEZ & ASOC' WHERE CVALIDACION = 'X8C4V'");
        Gui::click(m.f()->bFarmaciaCancelarGrabado);
        m.buscar("33987654", "");
        QStringList botones;
        for (QPushButton* b : m.f()->Boton)
            botones << b->text();
        QVERIFY2(botones.join('|').contains("GOMEZ && ASOC"), qPrintable(botones.join('|')));
    }
};

QTEST_MAIN(TstEsperas)
#include "tst_esperas.moc"
