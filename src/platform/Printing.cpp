/*
 * Prints plain-text pages and keeps the printer choice across runs. printPages opens one painter
 * on the printer and hands each page to drawText. drawText splits the page into paragraphs, picks
 * the font with pageFont and fitting, wraps each paragraph with layOut, and starts a new sheet
 * when a line would pass the bottom margin. Printer holds where jobs go; remember and remembered
 * keep it in the user's INI settings, and printerFor adds the print dialog on top. PrintQueue runs
 * each job on a worker object that lives on its own thread, so jobs print one after another in the
 * order print was called.
 */
#include "platform/Printing.h"

#include "platform/Dialogs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTextLayout>
#include <memory>

namespace Printing {

namespace {

// Used on paper as wide as A4 or wider; narrow paper gets about one millimetre instead.
constexpr int kWidePaperMargin = 50; // device units
// A word wider than the line is narrowed down to this share of its width (percent); what is
// still too wide is broken where the line ends.
constexpr int kNarrowestStretch = 55;

// Receipt rolls and any other paper narrower than A4.
bool isNarrow(const QPrinter& printer)
{
    // Compares whole sheet widths in points, so neither the printer's resolution nor its
    // unprintable margins affect the result.
    return printer.pageLayout().fullRectPoints().width() < QPageSize(QPageSize::A4).sizePoints().width();
}

// One millimetre on narrow paper, whose printable width the printer has already set aside.
int margin(const QPrinter& printer)
{
    // At 1200 dpi this is qRound(1200 / 25.4) = 47 device units.
    return isNarrow(printer) ? qRound(printer.resolution() / 25.4) : kWidePaperMargin;
}

QFont pageFont(const QPrinter& printer, QFont font)
{
    // On narrow paper the size is in points, so it stays the same at any resolution. On wide paper
    // it is a pixel size taken from the page width, floored at 1 so that a very narrow page cannot
    // give a size of 0.
    if (isNarrow(printer))
        font.setPointSizeF(kNarrowPaperPointSize);
    else
        font.setPixelSize(qMax(1, fontSizeForPageWidth(printer.width())));
    return font;
}

// Lays the text out in lines of this width: wrapped at a blank, or, for a word wider than the
// line, where the line ends.
void layOut(QTextLayout& layout, qreal width)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // WrapAtWordBoundaryOrAnywhere wraps at blanks first and breaks a word only where it alone is
    // wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Keeps creating lines until the layout has no text left to place, giving every line the same
    // width.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
}

bool fitsOnOneLine(const QString& word, const QFont& font, qreal width, QPaintDevice* device)
{
    QTextLayout layout(word, font, device);
    layOut(layout, width);
    return layout.lineCount() == 1;
}

// The font for one line of text: narrowed when a word of it (a rule, a stub line) is wider than
// the line, so that it stays whole on one line.
QFont fitting(const QString& text, const QFont& font, qreal width, QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    QString widest;
    qreal widestAdvance = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const qreal advance = metrics.horizontalAdvance(word);
        if (advance > widestAdvance) {
            widest = word;
            widestAdvance = advance;
        }
    }
    QFont narrower = font;
    if (fitsOnOneLine(widest, font, width, device))
        return narrower;
    // Starts near the stretch that would make the widest word exactly fit and then narrows it one
    // percent per step. For a 400-unit line and a 600-unit word: 100 * 400 / 600 = 66, then 65,
    // and so on down to 55. If no stretch fits, the font stays at 55 and layOut breaks the word.
    for (int stretch = qBound(kNarrowestStretch, int(100 * width / widestAdvance), 99);
         stretch >= kNarrowestStretch; --stretch) {
        narrower.setStretch(stretch);
        if (fitsOnOneLine(widest, narrower, width, device))
            break;
    }
    return narrower;
}

// Draws text from the top of the page, continuing on a new page where it runs past the bottom.
bool drawText(QPainter& painter, QPrinter& printer, const QString& text)
{
    const QFont font = pageFont(printer, painter.font());
    const int m = margin(printer);
    const QRectF area(m, m, printer.width() - 2 * m, printer.height() - 2 * m);
    qreal y = area.top();
    for (const QString& paragraph : text.split(u'\n')) {
        // The font is chosen per paragraph, so only a paragraph that holds an over-wide word
        // prints narrowed.
        QTextLayout layout(paragraph, fitting(paragraph, font, area.width(), &printer), &printer);
        layOut(layout, area.width());
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The y > area.top() test puts a line taller than the whole area on the fresh page
            // anyway, instead of starting new pages forever.
            if (y + line.height() > area.bottom() && y > area.top()) {
                if (!printer.newPage())
                    return false;
                y = area.top();
            }
            // Subtracting the line's own position inside the layout places the line at the area's
            // left edge and at the running y.
            line.draw(&painter, QPointF(area.left() - line.x(), y - line.y()));
            y += line.height();
        }
    }
    return true;
}

std::unique_ptr<QSettings> settings()
{
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                         QStringLiteral("VELMORA"), QStringLiteral("Prestadores"));
    s->beginGroup(QStringLiteral("Impresora"));
    return s;
}

} // namespace

int fontSizeForPageWidth(int pageWidth)
{
    // The threshold tells high-resolution device widths apart from low ones. For example, 4800
    // units gives 4800 / 80 = 60, and 900 units gives 900 / 25 = 36.
    return pageWidth > 1000 ? pageWidth / 80 : pageWidth / 25;
}

bool printPages(const QStringList& pages, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setOpacity(1.0);
    bool drawn = true;
    for (qsizetype i = 0; drawn && i < pages.size(); ++i)
        drawn = (i == 0 || printer.newPage()) && drawText(painter, printer, pages[i]);
    // The painter is ended even after a failure, so the job is closed either way.
    const bool ended = painter.end();
    // The printer's state is checked last, because the spooler can still report an abort or an
    // error after the drawing has succeeded.
    return drawn && ended && printer.printerState() != QPrinter::Aborted &&
           printer.printerState() != QPrinter::Error;
}

Printer Printer::of(const QPrinter& printer)
{
    Printer p;
    // Exactly one of file and name is set. applyTo tells the two cases apart by whether file is
    // empty.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        p.file = printer.outputFileName();
    else
        p.name = printer.printerName();
    p.paper = printer.pageLayout().pageSize();
    p.orientation = printer.pageLayout().orientation();
    p.copies = printer.copyCount();
    return p;
}

void Printer::applyTo(QPrinter& printer) const
{
    if (file.isEmpty()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    printer.setPageSize(paper);
    printer.setPageOrientation(orientation);
    printer.setCopyCount(copies);
}

bool Printer::available() const
{
    // Printing to a file has no name, so it always counts as available.
    return name.isEmpty() || QPrinterInfo::availablePrinterNames().contains(name);
}

std::optional<Printer> remembered()
{
    const auto s = settings();
    // The paper key tells whether a printer has ever been remembered.
    if (!s->contains(QStringLiteral("Papel")))
        return std::nullopt;
    Printer p;
    p.name = s->value(QStringLiteral("Nombre")).toString();
    p.file = s->value(QStringLiteral("Archivo")).toString();
    // The paper is kept as its defining size and unit, so a custom size comes back exactly as it
    // was chosen.
    p.paper = QPageSize(s->value(QStringLiteral("Papel")).toSizeF(),
                        QPageSize::Unit(s->value(QStringLiteral("UnidadDelPapel")).toInt()));
    p.orientation = QPageLayout::Orientation(s->value(QStringLiteral("Orientacion")).toInt());
    // A missing or zero count reads as one copy.
    p.copies = qMax(1, s->value(QStringLiteral("Copias")).toInt());
    return p;
}

void remember(const Printer& printer)
{
    const auto s = settings();
    s->setValue(QStringLiteral("Nombre"), printer.name);
    s->setValue(QStringLiteral("Archivo"), printer.file);
    s->setValue(QStringLiteral("Papel"), printer.paper.definitionSize());
    s->setValue(QStringLiteral("UnidadDelPapel"), int(printer.paper.definitionUnits()));
    s->setValue(QStringLiteral("Orientacion"), int(printer.orientation));
    s->setValue(QStringLiteral("Copias"), printer.copies);
}

std::optional<Printer> printerFor(bool choose)
{
    std::optional<Printer> current = remembered();
    if (current && !current->available()) {
        Dialogs::instance().message(
            QString::fromUtf8("La impresora \"%1\" ya no está disponible. Elija otra.").arg(current->name));
        current.reset();
        // Forces the dialog, because nothing remembered is left to print on.
        choose = true;
    }
    if (current && !choose)
        return current;
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens on the remembered settings, so the user only changes what differs.
    if (current)
        current->applyTo(printer);
    printer.setPrintRange(QPrinter::AllPages);
    if (!Dialogs::instance().choosePrinter(printer))
        return std::nullopt;
    const Printer chosen = Printer::of(printer);
    remember(chosen);
    return chosen;
}

} // namespace Printing

PrintQueue::PrintQueue(QObject* parent) : QObject(parent)
{
    // The worker has no parent, because an object with a parent cannot be moved to another thread.
    // It is deleted on its own thread when the thread finishes.
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("velmora-impresion"));
    m_thread.start();
}

PrintQueue::~PrintQueue()
{
    // The quit request is queued behind the jobs already waiting, so they all print before the
    // thread stops. wait then blocks until they are done.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_thread.quit(); }, Qt::QueuedConnection);
    m_thread.wait();
}

void PrintQueue::print(const QStringList& pages, const Printing::Printer& printer)
{
    // Pages and printer are captured by value, because the caller's copies may be gone by the time
    // the worker runs the job. printed is emitted from the worker's thread.
    QMetaObject::invokeMethod(
        m_worker,
        [this, pages, printer] {
            QPrinter device(QPrinter::HighResolution);
            printer.applyTo(device);
            emit printed(Printing::printPages(pages, device));
        },
        Qt::QueuedConnection);
}
