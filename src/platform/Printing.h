#pragma once
// Printing plain text. The printer a machine prints on is chosen once in the print dialog of the
// dialog service (which offers the platform's printers and printing to a PDF file) and remembered
// in the user's settings; every job then goes straight to it, rendered and handed to the system's
// spooler on a thread of its own, so that the window never waits for a printer.
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QThread>
#include <optional>

class QPrinter;

namespace Printing {

// Font size, in the printer's device units, for paper as wide as A4 or wider, from the page width
// in device units.
int fontSizeForPageWidth(int pageWidth);
// Narrower paper (receipt rolls of 80 or 58 mm) prints in letters of this size, in points.
constexpr qreal kNarrowPaperPointSize = 8;

// Prints each text as one page of a single job on printer: each line word-wrapped into the page
// less its margins, a line with a word wider than the page narrowed until it fits, and what does not
// fit on a page continued on the next. False when the job could not be printed.
bool printPages(const QStringList& pages, QPrinter& printer);

// The printer jobs go to, as the print dialog left it.
struct Printer
{
    QString name; // the system's printer; empty when printing to a file
    QString file; // the PDF file printed to, when printing to a file
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;

    static Printer of(const QPrinter& printer);
    void applyTo(QPrinter& printer) const;
    // False when the system no longer has the printer.
    bool available() const;
};

// The printer remembered in this user's settings on this machine; none before the first print.
std::optional<Printer> remembered();
void remember(const Printer& printer);

// The printer to print on: the remembered one; or the one chosen in the print dialog, then
// remembered, on the first print, when `choose` asks for the dialog, or when the remembered printer
// is gone (after saying so). None when the dialog is cancelled.
std::optional<Printer> printerFor(bool choose);

} // namespace Printing

// Print jobs, one after another, on a thread of their own.
class PrintQueue : public QObject
{
    Q_OBJECT
public:
    explicit PrintQueue(QObject* parent = nullptr);
    // The jobs still queued are printed first: none is lost when the window closes.
    ~PrintQueue() override;

    // Queues the texts as the pages of one job.
    void print(const QStringList& pages, const Printing::Printer& printer);

signals:
    // A job is over; false when it could not be printed.
    void printed(bool ok);

private:
    QThread m_thread;
    QObject* m_worker = nullptr;
};
