/*
 * Finds grapheme boundaries with Qt's text boundary finder, so that a cut never splits what a
 * reader sees as one character.
 */
#include "platform/Texto.h"

#include <QTextBoundaryFinder>

namespace Texto {

qsizetype inicioDeCaracter(const QString& texto, qsizetype posicion)
{
    // Positions at or past either end are returned unchanged, without a lookup.
    if (posicion <= 0 || posicion >= texto.size())
        return posicion;
    QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, texto);
    caracteres.setPosition(posicion);
    return caracteres.isAtBoundary() ? posicion : caracteres.toPreviousBoundary();
}

Tramo sobrante(const QString& texto, qsizetype cursor, qsizetype maximo)
{
    const qsizetype exceso = texto.size() - maximo;
    if (exceso <= 0)
        return {cursor, cursor};
    // Example: a text of 12 units with maximo 10 has exceso 2. With the cursor at 7, the stretch
    // is 5 to 7. With the cursor at 1, the stretch is 10 to 12. Moving the start back to a
    // character start may take more than exceso.
    const qsizetype fin = cursor >= exceso ? cursor : texto.size();
    return {inicioDeCaracter(texto, fin - exceso), fin};
}

} // namespace Texto
