// The dispensation voucher: its text after recording, printing one or two pages (one job, read back
// with pdftotext), the font size and margins of the printed page, F5 and Esc.
#include "Impresion.h"
#include "Mostrador.h"
#include "data/TSeguridad.h"
#include "platform/Printing.h"
#include "platform/RegionalFormat.h"

#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Separators of the voucher text: 49 dashes between sections, and 47 underscores framing each
// medicine's block.
const QString kRaya(49, u'-');
const QString kTroquel(47, u'_');

} // namespace

// Records dispensations and checks the voucher memo. It also prints through dialogs installed on
// the helper, whose PDFs land in a temporary directory and are read back.
class TstComprobante : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Mostrador> m;
    std::unique_ptr<QTemporaryDir> dir;
    // Set by instalar in init. It is answered through printerChoices and inputs, and it counts
    // dialogs, lists the PDFs written and lists unexpected dialogs.
    DialogosDeImpresion* d = nullptr;

    TFarmacia* f() { return m->f(); }
    TImpFarma* imp() { return m->imp(); }
    void grabar(const QString& dni, const QString& codigo, const QStringList& codigos)
    {
        m->buscar(dni, codigo);
        for (int n = 1; n <= codigos.size(); ++n)
            m->escanear(n, codigos[n - 1]);
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{"Grabado realizado con \u00e9xito. Gracias."});
        QCOMPARE(m->paginaActual(), QString("tImpFarma"));
    }
    // The voucher's header date uses the regional date format, so the expectations build it the
    // same way.
    QString fecha() { return RegionalFormat::formatDate(QDate::currentDate()); }

private slots:
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_comprobante"); }
    void init()
    {
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        tdb->reloadDemo();
        // Adds the long-named medicine used by the 45-character test.
        medicamentoDeNombreLargo(*tdb);
        m = std::make_unique<Mostrador>(*tdb);
        dir = std::make_unique<QTemporaryDir>();
        // A fresh directory per test, so PDF counts and file names start from scratch.
        d = DialogosDeImpresion::instalar(m->s, dir->path());
    }
    void cleanup()
    {
        QCOMPARE(d->unexpected, QStringList());
        m.reset();
    }

    // Two members on different plans; the order line names the order, plan and coverage.
    void theFirstPage_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ordenNro");
        QTest::addColumn<QString>("persona");
        QTest::addColumn<QString>("medicamento");
        QTest::addColumn<QString>("precio");
        QTest::newRow("plan's coverage")
            << "33987654"
            << "X8C4V"
            << "Orden Nro: 1-204470 | VELMORA / PLAN 500 / 70%"
            << QString::fromUtf8("Afiliado: RODRÍGUEZ, CARLA INÉS\nDNI: 33987654")
            << QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16") << "6420,5";
        QTest::newRow("maternal and infant plan")
            << "70123456"
            << "P9L2K"
            << "Orden Nro: 1-204500 | VELMORA / PLAN 300 / 100%"
            << QString::fromUtf8("Afiliado: PÉREZ GONZÁLEZ, TOMÁS\nDNI: 70123456")
            << QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16") << "6420,5";
    }
    void theFirstPage()
    {
        QFETCH(QString, dni);
        QFETCH(QString, codigo);
        QFETCH(QString, ordenNro);
        QFETCH(QString, persona);
        QFETCH(QString, medicamento);
        QFETCH(QString, precio);
        m->buscar(dni, codigo);
        m->escanear(1, "7791234500017");
        f()->cantidad(1)->setText("2");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes(), QStringList{"Grabado realizado con \u00e9xito. Gracias."});
        QCOMPARE(m->paginaActual(), QString("tImpFarma"));
        // The first page carries medicine slots 1 and 2, and the empty second slot shows a blank
        // name, $0 and quantity 1. The header has two spaces before the dash. The runs of
        // newlines, joined with '\n', form the blank stub and signature space.
        const QStringList esperado{QString::fromUtf8("VELMORA  - Fecha de Impresión: ") + fecha(),
                                   kRaya,
                                   ordenNro,
                                   persona,
                                   kRaya,
                                   "Medicamento #1",
                                   medicamento,
                                   "Precio de Lista: $" + precio,
                                   "Cantidad: 2",
                                   kTroquel,
                                   QString(6, '\n'),
                                   kTroquel + '\n',
                                   "Medicamento #2",
                                   "",
                                   "Precio de Lista: $0",
                                   "Cantidad: 1",
                                   kTroquel,
                                   QString(6, '\n'),
                                   kTroquel,
                                   QString(4, '\n'),
                                   "Firma Afiliado",
                                   kRaya};
        QCOMPARE(imp()->mImpFarma->toPlainText(), esperado.join('\n'));
    }

    void theVoucherOfADeliveryOrder()
    {
        // F1 asks for a DNI and an order number; this path's success message is worded
        // differently, with a lowercase "gracias".
        d->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        m->escanear(1, "7791234500079");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes().last(), QString("Grabado realizado con \u00e9xito, gracias."));
        const QStringList lineas = imp()->mImpFarma->toPlainText().split('\n');
        // The order line and the affiliate line sit third and fourth in the memo.
        QCOMPARE(lineas[2], QString("Orden Nro: 3-5120 | OSPLI / PLAN INTEGRAL / 70%"));
        QCOMPARE(lineas[3], QString::fromUtf8("Afiliado: FERNÁNDEZ, ROBERTO OSCAR"));
    }

    void printingOneOrTwoPages_data()
    {
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<int>("borrada");
        QTest::addColumn<int>("paginas");
        QTest::newRow("two medicines") << QStringList{"7791234500017", "7791234500024"} << 0 << 1;
        QTest::newRow("three medicines")
            << QStringList{"7791234500017", "7791234500024", "7791234500031"} << 0 << 2;
        QTest::newRow("line 4 without line 3")
            << QStringList{"7791234500017", "7791234500024", "7791234500031", "1234500000010"} << 3 << 2;
    }
    void printingOneOrTwoPages()
    {
        QFETCH(QStringList, codigos);
        QFETCH(int, borrada);
        QFETCH(int, paginas);
        m->buscar("33987654", "X8C4V");
        for (int n = 1; n <= codigos.size(); ++n)
            m->escanear(n, codigos[n - 1]);
        if (borrada)
            Gui::click(f()->borra(borrada));
        m->tecla(Qt::Key_F10);
        // Drains the recording message so the final check sees only messages raised by printing.
        m->mensajes();
        // Built before F5 so it follows the jobs F5 starts; esperar(1) must yield one successful
        // job.
        Trabajos trabajos(imp());
        d->printerChoices << true;
        m->tecla(Qt::Key_F5);

        // One dialog and one PDF for either page count: both pages go into a single job.
        QCOMPARE(d->dialogos, 1);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        QCOMPARE(d->pdfs.size(), 1);
        QCOMPARE(paginasDelPdf(d->pdfs[0]), paginas);
        const QString uno = textoDelPdf(d->pdfs[0], 1);
        // Either one or two spaces before the dash are accepted in the PDF's text.
        QVERIFY(uno.contains(QString::fromUtf8("VELMORA - Fecha de Impresión: ") + fecha()) ||
                uno.contains(QString::fromUtf8("VELMORA  - Fecha de Impresión: ") + fecha()));
        QVERIFY(uno.contains("Orden Nro: 1-204470 | VELMORA / PLAN 500 / 70%"));
        QVERIFY(uno.contains(QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16")));
        QVERIFY(uno.contains("Medicamento #2"));
        QVERIFY(uno.contains("Firma Afiliado"));
        QVERIFY(!uno.contains("Medicamento #3"));
        if (paginas == 2) {
            const QString dos = textoDelPdf(d->pdfs[0], 2);
            QVERIFY(dos.contains(QString::fromUtf8("VELMORA pág 2 - Fecha de Impresión: ") + fecha()));
            QVERIFY(dos.contains("Medicamento #3"));
            QVERIFY(dos.contains("Medicamento #4"));
            QVERIFY(!dos.contains("Medicamento #1"));
            // After printing, the memo holds the second page's text.
            QVERIFY(imp()->mImpFarma->toPlainText().startsWith(QString::fromUtf8("VELMORA pág 2")));
        }
        // Printing ends the run: back on the pharmacy page with the form hidden, the DNI panel
        // shown and focus in the DNI field.
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(f()->layFarmaciaCarga->isHidden());
        QVERIFY(!f()->pfarmaciaDNI->isHidden());
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
        QCOMPARE(m->mensajes(), QStringList());
    }

    void aLongNameIsCutTo45Characters()
    {
        grabar("33987654", "X8C4V", {"1234500000010"});
        // A memo line holds exactly the first 45 characters, and nothing includes the 46th.
        QVERIFY(imp()->mImpFarma->toPlainText().split('\n').contains(kNombreLargo.left(45)));
        QVERIFY(!imp()->mImpFarma->toPlainText().contains(kNombreLargo.left(46)));
        Trabajos trabajos(imp());
        d->printerChoices << true;
        Gui::click(imp()->FarmaciaImprimir);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        const QString texto = textoDelPdf(d->pdfs.value(0));
        QVERIFY(texto.contains(kNombreLargo.left(45)));
        QVERIFY(!texto.contains(kNombreLargo.left(46)));
    }

    // Choosing false cancels the dialog: no PDF is written, and the run still ends although the
    // memo already shows page 2.
    void aCancelledDialogPrintsNothingAndTheRunEnds()
    {
        grabar("33987654", "X8C4V", {"7791234500017", "7791234500024", "7791234500031"});
        Trabajos trabajos(imp());
        d->printerChoices << false;
        Gui::click(imp()->FarmaciaImprimir);
        QCOMPARE(d->dialogos, 1);
        QCOMPARE(d->pdfs, QStringList());
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(imp()->mImpFarma->toPlainText().startsWith(QString::fromUtf8("VELMORA pág 2")));
        QCOMPARE(m->mensajes(), QStringList());
        // F5 prints the memo's page, after the dialog: nothing was chosen.
        d->printerChoices << true;
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 2);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        // No file is left under the first job's name; the one PDF listed comes from the later
        // print.
        QVERIFY(!QFile::exists(d->carpeta + "/trabajo1.pdf"));
        QCOMPARE(paginasDelPdf(d->pdfs[0]), 1);
        QVERIFY(textoDelPdf(d->pdfs[0]).contains("Medicamento #3"));
    }

    void fontSizeAndMarginsFollowThePage_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("tamano");
        // The font size grows with page width, 40 at 1000 units and 62 at 4960, while the text
        // starts 50 units from the top and left in both.
        QTest::newRow("1000 units wide") << 1000 << 40;
        QTest::newRow("4960 units wide") << 4960 << 62;
    }
    void fontSizeAndMarginsFollowThePage()
    {
        QFETCH(int, ancho);
        QFETCH(int, tamano);
        // At 72 dots per inch a device unit is a PDF point, so the PDF carries the sizes as set.
        QPrinter printer;
        printer.setResolution(72);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QSizeF(ancho, 1400), QPageSize::Point));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setOutputFileName(dir->filePath("pagina.pdf"));
        QVERIFY(Printing::printPages({QStringLiteral("Medicamento #1\nFirma Afiliado")}, printer));
        QCOMPARE(printer.width(), ancho);
        // The XML read from the PDF lists each font size and each text run's position.
        const QString xml = xmlDelPdf(printer.outputFileName());
        QVERIFY2(xml.contains(QString("<fontspec id=\"0\" size=\"%1\"").arg(tamano)), qPrintable(xml));
        QVERIFY2(xml.contains(QRegularExpression("<text top=\"50\" left=\"50\"[^>]*>Medicamento #1</text>")),
                 qPrintable(xml));
    }

    void aLongTextIsWrappedWithinTheMargins()
    {
        QPrinter printer;
        printer.setResolution(72);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QSizeF(600, 800), QPageSize::Point));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setOutputFileName(dir->filePath("pagina.pdf"));
        // Forty words on a 600-wide page must wrap: every row starts at 50 and ends by 550,
        // leaving 50 units on each side.
        QVERIFY(Printing::printPages({QString("palabra ").repeated(40).trimmed()}, printer));
        const QString xml = xmlDelPdf(printer.outputFileName());
        const auto lineas =
            QRegularExpression("<text top=\"(\\d+)\" left=\"(\\d+)\" width=\"(\\d+)\"").globalMatch(xml);
        int filas = 0;
        // Iterates a copy of the match iterator; each match is one text row.
        for (auto it = lineas; it.hasNext();) {
            const auto l = it.next();
            ++filas;
            QCOMPARE(l.captured(2).toInt(), 50);
            QVERIFY(l.captured(2).toInt() + l.captured(3).toInt() <= 550);
        }
        QVERIFY(filas > 1);
        QCOMPARE(paginasDelPdf(printer.outputFileName()), 1);
    }

    // A voucher longer than the page (a reprint of many lines on a short receipt) goes on on the
    // next page: no line is lost past the bottom.
    void aTextLongerThanThePageGoesOnOnTheNext()
    {
        QPrinter printer(QPrinter::HighResolution);
        // An 80 x 100 mm page cannot hold 40 lines, so the text must continue on later pages.
        printer.setPageSize(QPageSize(QSizeF(80, 100), QPageSize::Millimeter));
        printer.setOutputFileName(dir->filePath("rollo.pdf"));
        QStringList lineas;
        for (int n = 1; n <= 40; ++n)
            lineas << QString("Linea %1").arg(n);
        QVERIFY(Printing::printPages({lineas.join('\n')}, printer));
        const int paginas = paginasDelPdf(printer.outputFileName());
        QVERIFY(paginas > 1);
        QString impreso;
        for (int p = 1; p <= paginas; ++p)
            impreso += textoDelPdf(printer.outputFileName(), p);
        // The text of all pages joined, with whitespace collapsed, equals the 40 lines in order,
        // so none is lost or repeated.
        QCOMPARE(impreso.simplified(), lineas.join(' '));
    }

    void f5NeedsTheVoucherTab()
    {
        // With no voucher yet, F5 opens no dialog.
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 0);
        grabar("33987654", "X8C4V", {"7791234500017"});
        Trabajos trabajos(imp());
        d->printerChoices << true;
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 1);
        QCOMPARE(trabajos.esperar(1), QList<bool>{true});
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        // The voucher tab stays its group's tab: F5 prints the memo again from another screen.
        m->tecla(Qt::Key_F5);
        // The second F5 adds a second successful job.
        QCOMPARE(trabajos.esperar(2), (QList<bool>{true, true}));
        // Not once another tab of the group was shown: the run would have ended on tFarmacia.
        m->s.win->showPage(QStringLiteral("tfarmaInformes"));
        m->tecla(Qt::Key_F5);
        QCOMPARE(m->paginaActual(), QString("tfarmaInformes"));
        // The count still reads 1: the later F5 presses opened no further dialog.
        QCOMPARE(d->dialogos, 1);
    }

    void escapeLeavesTheVoucher()
    {
        grabar("33987654", "X8C4V", {"7791234500017"});
        const QString voucher = imp()->mImpFarma->toPlainText();
        // Esc goes to the pharmacy page, clearing the form and focusing the DNI field, while the
        // memo keeps its text.
        m->tecla(Qt::Key_Escape);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(f()->layFarmaciaCarga->isHidden());
        QVERIFY(f()->barras(1)->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
        QCOMPARE(imp()->mImpFarma->toPlainText(), voucher);
        // While the memo holds the voucher, Esc on another screen comes back to the pharmacy.
        m->s.win->showPage(QStringLiteral("tAyuda"));
        m->tecla(Qt::Key_Escape);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(d->dialogos, 0);
    }

    void salirLeavesTheVoucher()
    {
        grabar("33987654", "X8C4V", {"7791234500017"});
        // Recording leaves focus on Imprimir; Return on the focused Salir button goes back to the
        // pharmacy.
        QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaImprimir);
        imp()->FarmaciaCancelarImpresion->setFocus();
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(!f()->pfarmaciaDNI->isHidden());
        // Leaving through Salir disconnects the database, while the memo keeps its voucher.
        QVERIFY(!m->s.db->connected());
        QVERIFY(!imp()->mImpFarma->toPlainText().isEmpty());
        // The next voucher shows with "Imprimir" ready, not "Salir" used last time.
        grabar("14567890", "N6J3T", {"7791234500031"});
        QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaImprimir);
    }
};

QTEST_MAIN(TstComprobante)
#include "tst_comprobante.moc"
