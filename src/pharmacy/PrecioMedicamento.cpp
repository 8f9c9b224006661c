/*
 * Looks a barcode up in the price list through the caller's query and builds the price enquiry's
 * text from the result. The lookup closes the query on every return, so the query never stays open
 * between lookups.
 */
#include "pharmacy/PrecioMedicamento.h"

#include "data/NamedQuery.h"
#include "platform/RegionalFormat.h"

#include <QScopeGuard>

std::optional<PrecioMedicamento> buscarPrecio(NamedQuery& q, const QString& cbarra)
{
    q.close();
    const auto cerrar = qScopeGuard([&q] { q.close(); });
    q.setParam(QStringLiteral("cbarra"), cbarra);
    q.open();
    // A barcode that is not listed returns before any column is read.
    if (q.isEmpty())
        return std::nullopt;
    return PrecioMedicamento{q.asLargeInt(QStringLiteral("CMEDICAMENTO_PRECIO")),
                             q.asString(QStringLiteral("NOMBRE")), q.asFloat(QStringLiteral("PR_VENTA")),
                             q.asString(QStringLiteral("CODIGO_VENTA")), q.asString(QStringLiteral("VALOR"))};
}

QString textoConsultaPrecio(const PrecioMedicamento& precio)
{
    return precio.nombre + QStringLiteral("\nValor $") + RegionalFormat::formatNumber(precio.prVenta) +
           QStringLiteral("\nTipo de venta : ") + precio.tipoVenta;
}
