#pragma once
// Printing the voucher in tests: print dialogs that print into PDF files, the jobs of the voucher
// screen waited for, and the PDFs read back with poppler's tools.
#include "support/ScriptedDialogs.h"

#include <QList>
#include <QPageSize>
#include <QSignalSpy>
#include <optional>

class TImpFarma;
class TestDatabase;
struct Session;

// A medicine of the price list (barcode 1234500000010) whose name is longer than a voucher line
// shows.
extern const QString kNombreLargo;
void medicamentoDeNombreLargo(TestDatabase& tdb);

// Each accepted print dialog prints into a PDF file of its own in `carpeta`, on `papel` when set.
class DialogosDeImpresion : public ScriptedDialogs
{
public:
    // Installs a fresh instance as the session's dialogs.
    static DialogosDeImpresion* instalar(Session& s, const QString& carpeta);
    QString carpeta;
    std::optional<QPageSize> papel;
    int dialogos = 0;
    QStringList pdfs;
    bool choosePrinter(QPrinter& printer) override;
};

// The print jobs of the voucher screen from now on.
class Trabajos
{
public:
    explicit Trabajos(TImpFarma* imp);
    // Waits until n jobs have ended; how each ended (true when printed), in order.
    QList<bool> esperar(int n);
    int terminados() const { return int(m_spy.count()); }

private:
    QSignalSpy m_spy;
};

QString ejecutar(const QString& programa, const QStringList& args);
// A page of the PDF (all of them for 0) as `pdftotext -layout` reads it, with the "fi" ligature
// written out.
QString textoDelPdf(const QString& pdf, int pagina = 0);
int paginasDelPdf(const QString& pdf);
// The PDF as `pdftohtml -xml` describes it, sizes in points: each text run with its place and font.
QString xmlDelPdf(const QString& pdf);
