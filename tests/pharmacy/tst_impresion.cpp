// Printing the voucher at the counter. On A4, Letter and receipt rolls 80 and 58 mm wide, every line
// of every layout is printed whole and in order, on receipt paper in letters of at least 8 points.
// The printer chosen in the print dialog on the first print is remembered on this machine: later
// prints go straight to it, Shift+F5 and "Elegir impresora…" ask again, and a printer that is gone
// is asked for again with a message. A job that fails says so, and a printer that does not answer
// never holds the counter.
#include "Impresion.h"
#include "Mostrador.h"
#include "pharmacy/THistorialFarmacia.h"
#include "platform/Printing.h"
#include "platform/RegionalFormat.h"

#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kQ2Z7W = QStringLiteral("250605083000666910"); // order 1-204350, dispensed here
const QString kGrabado = QStringLiteral("Grabado realizado con \u00e9xito. Gracias.");

QPageSize rollo(int anchoMm)
{
    return QPageSize(QSizeF(anchoMm, 297), QPageSize::Millimeter);
}

} // namespace

class TstImpresion : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Mostrador> m;
    std::unique_ptr<QTemporaryDir> dir;
    DialogosDeImpresion* d = nullptr;

    TFarmacia* f() { return m->f(); }
    TImpFarma* imp() { return m->imp(); }
    // Records a dispensation of these medicines and returns its voucher's first page.
    QString grabar(const QString& dni, const QString& codigo, const QStringList& codigos)
    {
        m->buscar(dni, codigo);
        for (int n = 1; n <= codigos.size(); ++n)
            m->escanear(n, codigos[n - 1]);
        m->tecla(Qt::Key_F10);
        if (m->mensajes() != QStringList{kGrabado} || m->paginaActual() != u"tImpFarma")
            qFatal("the dispensation was not recorded");
        return imp()->mImpFarma->toPlainText();
    }
    // The reprint of order 1-204350 from the pharmacy's history, with three more lines (one of
    // them with a long name), and returns its voucher.
    QString reimprimir(bool pmi)
    {
        tdb->exec(QString("UPDATE ordenes SET SI_PMI = %1 WHERE CINTERNO = '%2'").arg(pmi).arg(kQ2Z7W));
        for (int n = 2; n <= 4; ++n)
            tdb->exec(
                QString("INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CFARMACIA_ENTREGA, FENTREGA, "
                        "CANTIDAD, PR_VENTA, PRESENTACION_ENTREGADO) VALUES ('%1', %2, 10450, NOW(), 1, "
                        "1234.5, '%3')")
                    .arg(kQ2Z7W)
                    .arg(n)
                    .arg(n == 3 ? kNombreLargo : QString("IBUPROFENO 400 MG X %1").arg(n * 10)));
        Gui::click(f()->bFarmaciaHistorial);
        QTableWidget* grilla = m->s.win->historialFarmacia()->grillaHistorialFarmacia;
        for (int r = 0; r < grilla->rowCount(); ++r) {
            if (grilla->item(r, 4)->text() == kQ2Z7W)
                grilla->setCurrentCell(r, 2);
        }
        Gui::click(m->s.win->historialFarmacia()->Image8);
        if (m->paginaActual() != u"tImpFarma")
            qFatal("the reprint was not shown");
        return imp()->mImpFarma->toPlainText();
    }
    // The line of the voucher that names the order.
    static QString orden(const QString& comprobante) { return comprobante.split('\n').value(2); }

    // Every line of the voucher page is printed on the PDF page whole and in order: a line may
    // wrap at a blank, and nothing else may come between its words.
    static void todasLasLineas(const QString& comprobante, const QString& pdf, int pagina)
    {
        const QString impreso = textoDelPdf(pdf, pagina).simplified();
        qsizetype desde = 0;
        for (const QString& linea : comprobante.split('\n')) {
            const QString l = linea.simplified();
            if (l.isEmpty())
                continue;
            const qsizetype en = impreso.indexOf(l, desde);
            QVERIFY2(en >= 0,
                     qPrintable(QString("page %1 lacks \"%2\" after \"%3\"; it reads:\n%4")
                                    .arg(pagina)
                                    .arg(l, impreso.mid(qMax(0, desde - 60), 60), textoDelPdf(pdf, pagina))));
            desde = en + l.size();
        }
    }
    // Nothing is drawn past the right edge of the page; on narrow paper, no letter is smaller than
    // 8 points.
    static void dentroDelPapel(const QString& pdf, bool angosto, const QStringList& comprobante)
    {
        const QString xml = xmlDelPdf(pdf);
        const auto pagina = QRegularExpression("<page [^>]*width=\"(\\d+)\"").match(xml);
        QVERIFY(pagina.hasMatch());
        const int ancho = pagina.captured(1).toInt();
        int textos = 0;
        for (auto it = QRegularExpression("<text top=\"-?\\d+\" left=\"(-?\\d+)\" width=\"(\\d+)\"")
                           .globalMatch(xml);
             it.hasNext(); ++textos) {
            const auto t = it.next();
            QVERIFY2(t.captured(1).toInt() >= 0 && t.captured(1).toInt() + t.captured(2).toInt() <= ancho,
                     qPrintable(t.captured(0)));
        }
        QVERIFY(textos >= comprobante.join('\n').split('\n', Qt::SkipEmptyParts).size());
        if (!angosto)
            return;
        for (auto it = QRegularExpression("<fontspec id=\"\\d+\" size=\"(\\d+)\"").globalMatch(xml);
             it.hasNext();) {
            const auto fuente = it.next();
            QVERIFY2(fuente.captured(1).toInt() >= 8, qPrintable(fuente.captured(0)));
        }
    }

private slots:
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_impresion"); }
    void init()
    {
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        tdb->reloadDemo();
        medicamentoDeNombreLargo(*tdb);
        m = std::make_unique<Mostrador>(*tdb);
        dir = std::make_unique<QTemporaryDir>();
        d = DialogosDeImpresion::instalar(m->s, dir->path());
    }
    void cleanup()
    {
        QCOMPARE(d->unexpected, QStringList());
        m.reset();
    }

    void everyLineWholeOnEveryPaper_data()
    {
        QTest::addColumn<QPageSize>("papel");
        QTest::addColumn<QString>("comprobante");
        QTest::addColumn<int>("paginas");
        const QList<QPair<QString, QPageSize>> papeles{{"A4", QPageSize(QPageSize::A4)},
                                                       {"Letter", QPageSize(QPageSize::Letter)},
                                                       {"80 mm", rollo(80)},
                                                       {"58 mm", rollo(58)}};
        const QList<QPair<QString, int>> comprobantes{
            {"first page", 1}, {"two pages", 2}, {"reprint", 1}, {"reprint, maternal plan", 1}};
        for (const auto& [nombre, papel] : papeles) {
            for (const auto& [comprobante, paginas] : comprobantes)
                QTest::newRow(qPrintable(nombre + ", " + comprobante)) << papel << comprobante << paginas;
        }
    }
    void everyLineWholeOnEveryPaper()
    {
        QFETCH(QPageSize, papel);
        QFETCH(QString, comprobante);
        QFETCH(int, paginas);
        QStringList texto;
        if (comprobante == "first page")
            texto << grabar("33987654", "X8C4V", {"7791234500017", "1234500000010"});
        else if (comprobante == "two pages")
            texto << grabar("33987654", "X8C4V",
                            {"7791234500017", "7791234500024", "7791234500031", "1234500000010"});
        else
            texto << reimprimir(comprobante.endsWith("plan"));
        QCOMPARE(texto[0].contains("PLAN MATERNO INFANTIL"), comprobante == "reprint, maternal plan");
        d->papel = papel;
        d->printerChoices << true;
        Trabajos trabajos(imp());
        m->tecla(Qt::Key_F5);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        if (paginas == 2)
            texto << imp()->mImpFarma->toPlainText();
        QCOMPARE(d->pdfs.size(), 1);
        QCOMPARE(paginasDelPdf(d->pdfs[0]), paginas);
        for (int p = 1; p <= paginas && !QTest::currentTestFailed(); ++p)
            todasLasLineas(texto[p - 1], d->pdfs[0], p);
        if (QTest::currentTestFailed())
            return;
        dentroDelPapel(d->pdfs[0], papel.sizePoints().width() < 595, texto);
        QCOMPARE(m->mensajes(), QStringList());
    }

    void theFirstPrintAsksLaterPrintsDoNot()
    {
        Trabajos trabajos(imp());
        const QString primero = grabar("33987654", "X8C4V", {"7791234500017"});
        // A cancelled dialog prints nothing and chooses nothing: F5 asks again.
        d->printerChoices << false << true;
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 1);
        QVERIFY(!Printing::remembered());
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 2);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        QVERIFY(textoDelPdf(d->pdfs[0]).contains(orden(primero)));
        // Remembered in this user's settings.
        QCOMPARE(Printing::remembered().value().file, d->pdfs[0]);
        QVERIFY(QFile::exists(m->s.settingsDir.path() + "/VELMORA/Prestadores.ini"));

        const QString segundo = grabar("14567890", "N6J3T", {"7791234500031"});
        QVERIFY(orden(segundo) != orden(primero));
        Gui::click(imp()->FarmaciaImprimir);
        QCOMPARE(trabajos.esperar(2), (QList<bool>{true, true}));
        QCOMPARE(d->dialogos, 2);
        QVERIFY(textoDelPdf(d->pdfs[0]).contains(orden(segundo)));
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
        QCOMPARE(m->mensajes(), QStringList());
    }

    void choosingThePrinterAgain_data()
    {
        QTest::addColumn<bool>("boton");
        QTest::newRow("Shift+F5") << false;
        QTest::newRow("Elegir impresora, from the keyboard") << true;
    }
    void choosingThePrinterAgain()
    {
        QFETCH(bool, boton);
        Trabajos trabajos(imp());
        grabar("33987654", "X8C4V", {"7791234500017"});
        d->printerChoices << true;
        m->tecla(Qt::Key_F5);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});

        const QString segundo = grabar("14567890", "N6J3T", {"7791234500031"});
        d->printerChoices << true;
        if (boton) {
            QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaImprimir);
            Gui::key(nullptr, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaElegirImpresora);
            Gui::key(nullptr, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaCancelarImpresion);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaElegirImpresora);
            Gui::key(nullptr, Qt::Key_Return);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ShiftModifier);
        }
        // The dialog opens on the printer chosen before; the new choice prints and is remembered.
        QCOMPARE(d->dialogos, 2);
        QCOMPARE(d->printDialogs.last(), d->pdfs[0]);
        QCOMPARE(trabajos.esperar(2), (QList<bool>{true, true}));
        QVERIFY(textoDelPdf(d->pdfs[1]).contains(orden(segundo)));
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);

        // F5 prints the voucher again, on the printer chosen now.
        QVERIFY(QFile::remove(d->pdfs[1]));
        m->tecla(Qt::Key_F5);
        QCOMPARE(trabajos.esperar(3), (QList<bool>{true, true, true}));
        QCOMPARE(d->dialogos, 2);
        QVERIFY(textoDelPdf(d->pdfs[1]).contains(orden(segundo)));
    }

    void aPrinterThatIsGoneIsAskedForAgain()
    {
        Printing::Printer ida;
        ida.name = "Mostrador-80";
        ida.paper = rollo(80);
        QVERIFY(!QPrinterInfo::availablePrinterNames().contains(ida.name));
        Printing::remember(ida);
        grabar("33987654", "X8C4V", {"7791234500017"});
        Trabajos trabajos(imp());
        d->printerChoices << true;
        m->tecla(Qt::Key_F5);
        QCOMPARE(m->mensajes(), QStringList{QString::fromUtf8(
                                    "La impresora \"Mostrador-80\" ya no está disponible. Elija otra.")});
        QCOMPARE(d->dialogos, 1);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        QCOMPARE(Printing::remembered().value().file, d->pdfs[0]);
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
    }

    void aJobThatFailsSaysSo()
    {
        Printing::Printer sinCarpeta;
        sinCarpeta.file = dir->path() + "/no-existe/comprobante.pdf";
        sinCarpeta.paper = rollo(80);
        Printing::remember(sinCarpeta);
        grabar("33987654", "X8C4V", {"7791234500017"});
        Trabajos trabajos(imp());
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 0);
        QCOMPARE(trabajos.esperar(1), QList<bool>{false});
        QVERIFY(Gui::waitFor([&] { return !d->messages.isEmpty(); }));
        QCOMPARE(m->mensajes(), QStringList{"No se pudo imprimir el comprobante."});
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
    }

    // The printer here is a pipe that nobody reads until the test does: a job to it waits for as
    // long as a printer that does not answer.
    void aPrinterThatDoesNotAnswerDoesNotHoldTheCounter()
    {
        Printing::Printer lenta;
        lenta.file = dir->path() + "/impresora-lenta.pdf";
        lenta.paper = rollo(80);
        QCOMPARE(mkfifo(QFile::encodeName(lenta.file).constData(), 0600), 0);
        Printing::remember(lenta);
        grabar("33987654", "X8C4V", {"7791234500017"});
        Trabajos trabajos(imp());

        // It answers when the test lets it, or on its own after a while, so that a window held by
        // the job cannot hold the test for ever.
        std::atomic<bool> contestar = false;
        std::atomic<bool> porSuCuenta = false;
        std::atomic<bool> leido = false;
        QByteArray recibido;
        std::thread impresora([&] {
            for (int i = 0; i < 200 && !contestar; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            porSuCuenta = !contestar;
            QFile pipe(lenta.file);
            if (pipe.open(QIODevice::ReadOnly))
                recibido = pipe.readAll();
            leido = true;
        });
        // When the test stops early no job may ever write: a writer of its own, opened and closed,
        // lets the printer see the end.
        auto fin = qScopeGuard([&] {
            contestar = true;
            while (!leido) {
                if (const int fd = ::open(QFile::encodeName(lenta.file).constData(), O_WRONLY | O_NONBLOCK);
                    fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            impresora.join();
        });

        m->tecla(Qt::Key_F5);
        const bool respondioAntes = porSuCuenta;
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
        QCOMPARE(trabajos.terminados(), 0);
        Gui::type(f()->eDNIFarmacia, "14567890");
        QCOMPARE(f()->eDNIFarmacia->text(), QString("14567890"));
        contestar = true;
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        fin.dismiss();
        impresora.join();
        QVERIFY(!respondioAntes);
        QVERIFY(recibido.startsWith("%PDF"));
        QCOMPARE(m->mensajes(), QStringList());
    }
};

QTEST_MAIN(TstImpresion)
#include "tst_impresion.moc"
