#include "orders/Vademecum.h"

#include "data/TSeguridad.h"
#include "orders/Condicion.h"

#include <algorithm>

namespace {

const QString kCondicion = QStringLiteral("(DROGA LIKE :busqueda OR PRESENTACION LIKE :busqueda)");
// A row can hold the text only if it holds each of the text's pieces (of three characters, or
// the text itself when it has two): the central database keeps every row's pieces of two and
// three characters in vademecum_trigramas (db/indexes.sql), so the server reads the rows
// holding the rarest piece instead of every row. The LIKE still decides, and the rows come in
// the same order (the catalogue's key) as without the pieces.
const QString kConPieza = QStringLiteral(
    " AND vademecum.CVADEMECUM IN (SELECT vademecum_trigramas.CVADEMECUM FROM vademecum_trigramas "
    "WHERE vademecum_trigramas.TRIGRAMA = :pieza%1)");
constexpr int kPiezasMaximas = 5;

QString parametroPieza(int i)
{
    return QStringLiteral("pieza%1").arg(i);
}

// A central database without the pieces' table (db/indexes.sql not applied yet) is searched by
// the stored text alone, for the rest of the run.
constexpr unsigned kTablaInexistente = 1146;
bool sinTablaDePiezas = false;

QList<Vademecum::Medicamento> buscarCon(NamedQuery& q, const QString& texto, const QStringList& partes)
{
    QString condicion = kCondicion;
    for (int i = 0; i < partes.size(); ++i)
        condicion += kConPieza.arg(i + 1);
    fijarCondicion(q, condicion, QStringLiteral("busqueda"),
                   QString(QLatin1Char('%') + texto + QLatin1Char('%')));
    for (int i = 0; i < partes.size(); ++i)
        q.setParam(parametroPieza(i + 1), partes[i]);
    q.open();
    QList<Vademecum::Medicamento> filas;
    for (q.first(); !q.eof(); q.next()) {
        filas.append({q.asInteger(QStringLiteral("CVADEMECUM")),
                      q.asLargeInt(QStringLiteral("CMEDICAMENTO_PRECIO")),
                      q.asString(QStringLiteral("DROGA")), q.asString(QStringLiteral("PRESENTACION")),
                      q.asString(QStringLiteral("CBARRA"))});
    }
    q.first();
    return filas;
}

} // namespace

namespace Vademecum {

QStringList piezas(const QString& texto)
{
    // LIKE's wildcards and escape stand for other characters: such a text is searched as it is.
    if (texto.contains(u'%') || texto.contains(u'_') || texto.contains(u'\\'))
        return {};
    // Pieces of three characters as the server counts them (code points); a text of two is its
    // own piece.
    const QList<uint> letras = texto.toUcs4();
    const int largo = std::min(int(letras.size()), 3);
    if (largo < 2)
        return {};
    const int ultima = int(letras.size()) - largo;
    const int cuantas = std::min(ultima + 1, kPiezasMaximas);
    QStringList out;
    for (int i = 0; i < cuantas; ++i) {
        // Spread over the text, the first and the last included.
        const int desde = cuantas == 1 ? 0 : (ultima * i + (cuantas - 1) / 2) / (cuantas - 1);
        const QString pieza =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData() + desde), largo);
        if (!out.contains(pieza))
            out.append(pieza);
    }
    return out;
}

QList<Medicamento> buscar(NamedQuery& q, const QString& texto)
{
    const QStringList partes = sinTablaDePiezas ? QStringList() : piezas(texto);
    try {
        return buscarCon(q, texto, partes);
    } catch (const OperationAborted& abort) {
        if (partes.isEmpty() || abort.error().code != kTablaInexistente)
            throw;
        sinTablaDePiezas = true;
        return buscarCon(q, texto, {});
    }
}

void seleccionar(NamedQuery& q, int linea)
{
    q.moveTo(linea);
}

} // namespace Vademecum
