#pragma once
// Printing a plain text as one page: the print dialog of the dialog service (which offers the
// platform's printers and printing to a PDF file), then one print job of exactly one page.
#include <QString>

class QPrinter;

namespace Printing {

// Font size, in the printer's device units, for a page of this width in device units: narrow
// (receipt) printers get larger letters.
int fontSizeForPageWidth(int pageWidth);

} // namespace Printing

// Prints text as one page after the print dialog: word-wrapped into the page less 50 device units
// on each side; what does not fit is not continued on another page. False when the dialog is
// cancelled (nothing is printed) or the job was aborted.
bool PrintPage(const QString& text);
// The same on a printer set up by the caller.
bool PrintPage(const QString& text, QPrinter& printer);
