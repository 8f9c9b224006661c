#include "orders/Vademecum.h"

#include "data/NamedQuery.h"
#include "orders/Condicion.h"

namespace {
const QString kCondicion = QStringLiteral("(DROGA LIKE :busqueda OR PRESENTACION LIKE :busqueda)");
} // namespace

namespace Vademecum {

QList<Medicamento> buscar(NamedQuery& q, const QString& texto)
{
    fijarCondicion(q, kCondicion, QStringLiteral("busqueda"),
                   QString(QLatin1Char('%') + texto + QLatin1Char('%')));
    q.open();
    QList<Medicamento> filas;
    for (q.first(); !q.eof(); q.next()) {
        filas.append({q.asInteger(QStringLiteral("CVADEMECUM")),
                      q.asLargeInt(QStringLiteral("CMEDICAMENTO_PRECIO")),
                      q.asString(QStringLiteral("DROGA")), q.asString(QStringLiteral("PRESENTACION")),
                      q.asString(QStringLiteral("CBARRA"))});
    }
    q.first();
    return filas;
}

void seleccionar(NamedQuery& q, int linea)
{
    q.moveTo(linea);
}

} // namespace Vademecum
