/*
 * Test helpers for printing the voucher. Print dialogs are replaced so that each accepted dialog
 * sends its job to a numbered PDF in a folder. A spy counts the voucher screen's finished print
 * jobs. Poppler's command-line tools read those PDFs back as text, page count or XML. A test
 * installs the dialogs, builds a Trabajos before it starts any job, waits for the jobs, then reads
 * the files listed in pdfs.
 */
#include "Impresion.h"

#include "pharmacy/TImpFarma.h"
#include "platform/Printing.h"
#include "support/Session.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

const QString kNombreLargo =
    QStringLiteral("JARABE PEDIATRICO DE PRUEBA CON NOMBRE EXTENSO PARA CORTAR X 120 ML");

void medicamentoDeNombreLargo(TestDatabase& tdb)
{
    // The name goes into the SQL through arg, so it must not contain a single quote.
    tdb.exec(
        QStringLiteral("INSERT INTO medicamentos_precios (CMEDICAMENTO_PRECIO, CBARRA, NOMBRE, PR_VENTA, "
                       "CODIGO_VENTA) VALUES (60010, '1234500000010', '%1', 1500, '2')")
            .arg(kNombreLargo));
}

DialogosDeImpresion* DialogosDeImpresion::instalar(Session& s, const QString& carpeta)
{
    auto* d = new DialogosDeImpresion;
    d->carpeta = carpeta;
    // Ownership passes to Dialogs::install; the session and the caller only keep raw pointers.
    Dialogs::install(std::unique_ptr<Dialogs>(d));
    s.dialogs = d;
    return d;
}

bool DialogosDeImpresion::choosePrinter(QPrinter& printer)
{
    // The counter goes up before the name is built, so the first dialog writes trabajo1.pdf. A
    // refused dialog still uses up a number but is not added to pdfs.
    ++dialogos;
    printToPdf = carpeta + QStringLiteral("/trabajo%1.pdf").arg(dialogos);
    const bool ok = ScriptedDialogs::choosePrinter(printer);
    if (ok) {
        if (papel)
            printer.setPageSize(*papel);
        pdfs << printToPdf;
    }
    return ok;
}

Trabajos::Trabajos(TImpFarma* imp) : m_spy(imp->findChild<PrintQueue*>(), &PrintQueue::printed) {}

QList<bool> Trabajos::esperar(int n)
{
    // This polls at most 300 times for 100 ms, about 30 s. If fewer jobs arrive, it returns those
    // it has, so callers should check the list's size.
    for (int vueltas = 0; m_spy.count() < n && vueltas < 300; ++vueltas)
        m_spy.wait(100);
    QList<bool> out;
    for (const QList<QVariant>& args : std::as_const(m_spy))
        out << args.value(0).toBool();
    return out;
}

QString ejecutar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // A timeout of 30 s or a non-zero exit stops the whole test run.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("%s failed", qPrintable(programa));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoDelPdf(const QString& pdf, int pagina)
{
    QStringList args{QStringLiteral("-layout")};
    // Any value of 0 or less reads every page; "-" sends the text to stdout.
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l")
             << QString::number(pagina);
    return ejecutar(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"))
        .replace(QChar(0xFB01), QStringLiteral("fi"));
}

int paginasDelPdf(const QString& pdf)
{
    const QString info = ejecutar(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Returns -1 when the output has no Pages line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString xmlDelPdf(const QString& pdf)
{
    return ejecutar(QStringLiteral("pdftohtml"),
                    {QStringLiteral("-xml"), QStringLiteral("-zoom"), QStringLiteral("1"),
                     QStringLiteral("-stdout"), QStringLiteral("-i"), pdf});
}
