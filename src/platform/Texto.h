#pragma once
// Where a text may be cut: before a whole character as a reader sees it (a letter with its accents
// written apart, an emoji of two UTF-16 units or of several joined), never inside one.
#include <QString>

namespace Texto {

// The start of the character that `posicion` falls in: `posicion` itself when one starts there.
qsizetype inicioDeCaracter(const QString& texto, qsizetype posicion);

// A stretch of a text, from `inicio` up to `fin` (not included).
struct Tramo
{
    qsizetype inicio = 0;
    qsizetype fin = 0;
};

// What goes for `texto` to keep at most `maximo` UTF-16 units: the last characters of what
// arrived last (typed or pasted), which ends at `cursor` (or, when the cursor stands before the
// excess, the end of the text), whole. Empty when the text fits.
Tramo sobrante(const QString& texto, qsizetype cursor, qsizetype maximo);

} // namespace Texto
