// The dispensation voucher: its text after recording, printing one or two pages (each after its
// own print dialog, each one PDF page read back with pdftotext), the font size and margins of the
// printed page, F5 and Esc.
#include "Mostrador.h"
#include "data/TSeguridad.h"
#include "platform/Printing.h"
#include "platform/RegionalFormat.h"

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Each accepted print dialog prints into a PDF file of its own.
class DialogosDeImpresion : public ScriptedDialogs
{
public:
    QString carpeta;
    int dialogos = 0;
    QStringList pdfs;
    bool choosePrinter(QPrinter& printer) override
    {
        ++dialogos;
        printToPdf = carpeta + QStringLiteral("/trabajo%1.pdf").arg(dialogos);
        const bool ok = ScriptedDialogs::choosePrinter(printer);
        if (ok)
            pdfs << printToPdf;
        return ok;
    }
};

QString ejecutar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("%s failed", qPrintable(programa));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page's text as pdftotext reads it, with the "fi" ligature written out.
QString textoDelPdf(const QString& pdf)
{
    return ejecutar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
        .replace(QChar(0xFB01), QStringLiteral("fi"));
}

int paginasDelPdf(const QString& pdf)
{
    const QString info = ejecutar(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

const QString kRaya(49, u'-');
const QString kTroquel(47, u'_');
const QString kNombreLargo =
    QStringLiteral("JARABE PEDIATRICO DE PRUEBA CON NOMBRE EXTENSO PARA CORTAR X 120 ML");

} // namespace

class TstComprobante : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Mostrador> m;
    std::unique_ptr<QTemporaryDir> dir;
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
    QString fecha() { return RegionalFormat::formatDate(QDate::currentDate()); }

private slots:
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_comprobante"); }
    void init()
    {
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        tdb->reloadDemo();
        tdb->exec(QString("INSERT INTO medicamentos_precios (CMEDICAMENTO_PRECIO, CBARRA, NOMBRE, PR_VENTA, "
                          "CODIGO_VENTA) "
                          "VALUES (60010, '1234500000010', '%1', 1500, '2')")
                      .arg(kNombreLargo));
        m = std::make_unique<Mostrador>(*tdb);
        dir = std::make_unique<QTemporaryDir>();
        d = new DialogosDeImpresion;
        d->carpeta = dir->path();
        Dialogs::install(std::unique_ptr<Dialogs>(d));
        m->s.dialogs = d;
    }
    void cleanup()
    {
        QCOMPARE(d->unexpected, QStringList());
        m.reset();
    }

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
        d->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        m->escanear(1, "7791234500079");
        m->tecla(Qt::Key_F10);
        QCOMPARE(m->mensajes().last(), QString("Grabado realizado con \u00e9xito, gracias."));
        const QStringList lineas = imp()->mImpFarma->toPlainText().split('\n');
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
        m->mensajes();
        d->printerChoices << true << true;
        m->tecla(Qt::Key_F5);

        QCOMPARE(d->dialogos, paginas);
        QCOMPARE(d->pdfs.size(), paginas);
        for (const QString& pdf : d->pdfs)
            QCOMPARE(paginasDelPdf(pdf), 1);
        const QString uno = textoDelPdf(d->pdfs[0]);
        QVERIFY(uno.contains(QString::fromUtf8("VELMORA - Fecha de Impresión: ") + fecha()) ||
                uno.contains(QString::fromUtf8("VELMORA  - Fecha de Impresión: ") + fecha()));
        QVERIFY(uno.contains("Orden Nro: 1-204470 | VELMORA / PLAN 500 / 70%"));
        QVERIFY(uno.contains(QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16")));
        QVERIFY(uno.contains("Medicamento #2"));
        QVERIFY(uno.contains("Firma Afiliado"));
        QVERIFY(!uno.contains("Medicamento #3"));
        if (paginas == 2) {
            const QString dos = textoDelPdf(d->pdfs[1]);
            QVERIFY(dos.contains(QString::fromUtf8("VELMORA pág 2 - Fecha de Impresión: ") + fecha()));
            QVERIFY(dos.contains("Medicamento #3"));
            QVERIFY(dos.contains("Medicamento #4"));
            QVERIFY(!dos.contains("Medicamento #1"));
            QVERIFY(imp()->mImpFarma->toPlainText().startsWith(QString::fromUtf8("VELMORA pág 2")));
        }
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(f()->layFarmaciaCarga->isHidden());
        QVERIFY(!f()->pfarmaciaDNI->isHidden());
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
        QCOMPARE(m->mensajes(), QStringList());
    }

    void aLongNameIsCutTo45Characters()
    {
        grabar("33987654", "X8C4V", {"1234500000010"});
        QVERIFY(imp()->mImpFarma->toPlainText().split('\n').contains(kNombreLargo.left(45)));
        QVERIFY(!imp()->mImpFarma->toPlainText().contains(kNombreLargo.left(46)));
        d->printerChoices << true;
        Gui::click(imp()->FarmaciaImprimir);
        const QString texto = textoDelPdf(d->pdfs.value(0));
        QVERIFY(texto.contains(kNombreLargo.left(45)));
        QVERIFY(!texto.contains(kNombreLargo.left(46)));
    }

    void aCancelledDialogPrintsNothingAndTheRunGoesOn()
    {
        grabar("33987654", "X8C4V", {"7791234500017", "7791234500024", "7791234500031"});
        d->printerChoices << false << true;
        Gui::click(imp()->FarmaciaImprimir);
        QCOMPARE(d->dialogos, 2);
        QCOMPARE(d->pdfs.size(), 1);
        QVERIFY(d->pdfs[0].endsWith("trabajo2.pdf"));
        QVERIFY(!QFile::exists(d->carpeta + "/trabajo1.pdf"));
        QVERIFY(textoDelPdf(d->pdfs[0]).contains("Medicamento #3"));
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(m->mensajes(), QStringList());
    }

    void fontSizeAndMarginsFollowThePage_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("tamano");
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
        d->printerChoices << true;
        QVERIFY(PrintPage(QStringLiteral("Medicamento #1\nFirma Afiliado"), printer));
        QCOMPARE(printer.width(), ancho);
        const QString xml = ejecutar("pdftohtml", {"-xml", "-zoom", "1", "-stdout", "-i", d->pdfs.value(0)});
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
        d->printerChoices << true;
        QVERIFY(PrintPage(QString("palabra ").repeated(40).trimmed(), printer));
        const QString xml = ejecutar("pdftohtml", {"-xml", "-zoom", "1", "-stdout", "-i", d->pdfs.value(0)});
        const auto lineas =
            QRegularExpression("<text top=\"(\\d+)\" left=\"(\\d+)\" width=\"(\\d+)\"").globalMatch(xml);
        int filas = 0;
        for (auto it = lineas; it.hasNext();) {
            const auto l = it.next();
            ++filas;
            QCOMPARE(l.captured(2).toInt(), 50);
            QVERIFY(l.captured(2).toInt() + l.captured(3).toInt() <= 550);
        }
        QVERIFY(filas > 1);
        QCOMPARE(paginasDelPdf(d->pdfs[0]), 1);
    }

    void f5NeedsTheVoucherTab()
    {
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 0);
        grabar("33987654", "X8C4V", {"7791234500017"});
        d->printerChoices << true << true;
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 1);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        // The voucher tab stays its group's tab: F5 prints the memo again from another screen.
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 2);
        m->s.win->showPage(QStringLiteral("tfarmaInformes"));
        m->tecla(Qt::Key_F5);
        QCOMPARE(d->dialogos, 2);
    }

    void escapeLeavesTheVoucher()
    {
        grabar("33987654", "X8C4V", {"7791234500017"});
        const QString voucher = imp()->mImpFarma->toPlainText();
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
        QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaImprimir);
        imp()->FarmaciaCancelarImpresion->setFocus();
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(!f()->pfarmaciaDNI->isHidden());
        QVERIFY(!m->s.db->connected());
        QVERIFY(!imp()->mImpFarma->toPlainText().isEmpty());
        // The next voucher shows with "Imprimir" ready, not "Salir" used last time.
        grabar("14567890", "N6J3T", {"7791234500031"});
        QCOMPARE(QApplication::focusWidget(), imp()->FarmaciaImprimir);
    }
};

QTEST_MAIN(TstComprobante)
#include "tst_comprobante.moc"
