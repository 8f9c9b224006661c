#include "platform/Printing.h"

#include "platform/Dialogs.h"

#include <QPainter>
#include <QPrinter>

namespace Printing {

int fontSizeForPageWidth(int pageWidth)
{
    return pageWidth > 1000 ? pageWidth / 80 : pageWidth / 25;
}

} // namespace Printing

bool PrintPage(const QString& text)
{
    QPrinter printer(QPrinter::HighResolution);
    return PrintPage(text, printer);
}

bool PrintPage(const QString& text, QPrinter& printer)
{
    printer.setPrintRange(QPrinter::AllPages);
    if (!Dialogs::instance().choosePrinter(printer))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int width = printer.width();
    const int height = printer.height();
    QFont font = painter.font();
    font.setPixelSize(qMax(1, Printing::fontSizeForPageWidth(width)));
    painter.setFont(font);
    painter.setOpacity(1.0);
    constexpr int margin = 50;
    painter.drawText(QRectF(margin, margin, width - 2 * margin, height - 2 * margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.end();
    return printer.printerState() != QPrinter::Aborted;
}
