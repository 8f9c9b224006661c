/*
 * Builds the dispensation voucher as a list of text lines: a header, then per-medicine blocks each
 * followed by stub lines and blank space for a price stub, and finally a signature area. pagina1
 * and pagina2 split four medicines two per page, always printing both blocks of a pair, and the
 * Datos overloads only unpack their fields. reimpresion lays out any number of stored lines on one
 * page. The affiliate lookup has two steps: pedirAfiliado queues the query in a batch, and
 * afiliado reads its columns only once that batch has run.
 */
#include "pharmacy/Comprobante.h"

#include "data/TSeguridad.h"

#include "platform/RegionalFormat.h"

#include <QRegularExpression>

namespace Comprobante {

namespace {

const QString kRaya = QString(49, u'-');
const QString kTroquel = QString(47, u'_');
const QString kTroquelConSalto = kTroquel + u'\n';
const QString kEspacioTroquel = QString(6, u'\n');
const QString kEspacioFirma = QString(4, u'\n');
constexpr int kLargoNombre = 45;

// Names longer than 45 characters are cut, so a 60-character presentation prints only its first
// 45.
QStringList bloque(int numero, const QString& nombre, const QString& precio, const QString& cantidad)
{
    return {QStringLiteral("Medicamento #%1").arg(numero), nombre.left(kLargoNombre),
            QStringLiteral("Precio de Lista: $") + precio, QStringLiteral("Cantidad: ") + cantidad};
}

// The first closing stub ends in an extra line break, which leaves a blank line before the second
// block once the items are joined by line breaks.
QStringList dosMedicamentos(int primero, const Medicamento& a, const Medicamento& b)
{
    QStringList items = bloque(primero, a.nombre, a.precio, a.cantidad);
    items << kTroquel << kEspacioTroquel << kTroquelConSalto;
    items << bloque(primero + 1, b.nombre, b.precio, b.cantidad);
    items << kTroquel << kEspacioTroquel << kTroquel;
    items << kEspacioFirma << QStringLiteral("Firma Afiliado") << kRaya;
    return items;
}

} // namespace

QStringList pagina1(const QDate& fecha, const QString& orden, const QString& sigla, const QString& plan,
                    const QString& cobertura, const QString& persona, const Medicamento& m1,
                    const Medicamento& m2)
{
    QStringList items{
        QString::fromUtf8("VELMORA  - Fecha de Impresión: ") + RegionalFormat::formatDate(fecha), kRaya,
        QStringLiteral("Orden Nro: ") + orden + QStringLiteral(" | ") + sigla + QStringLiteral(" / ") + plan +
            QStringLiteral(" / ") + cobertura,
        persona, kRaya};
    // Page 1 numbers its medicines 1 and 2; pagina2 passes 3, so its blocks read 3 and 4.
    return items + dosMedicamentos(1, m1, m2);
}

QStringList pagina2(const QDate& fecha, const QString& orden, const QString& persona, const Medicamento& m3,
                    const Medicamento& m4)
{
    QStringList items{QString::fromUtf8("VELMORA pág 2 - Fecha de Impresión: ") +
                          RegionalFormat::formatDate(fecha),
                      kRaya, QStringLiteral("Orden Nro: ") + orden, persona, kRaya};
    return items + dosMedicamentos(3, m3, m4);
}

QStringList reimpresion(const QDate& fecha, const QString& orden, const QString& sigla, const QString& plan,
                        const QString& porcentaje, bool pmi, const QString& persona, const QString& dni,
                        const QList<LineaEntregada>& lineas)
{
    QStringList items{
        QString::fromUtf8("VELMORA  - Fecha de Reimpresión: ") + RegionalFormat::formatDate(fecha), kRaya,
        QStringLiteral("Orden Nro: ") + orden + QStringLiteral(" | ") + sigla + QStringLiteral(" / ") + plan +
            QStringLiteral(" / ") + porcentaje + u'%'};
    if (pmi)
        items << QStringLiteral("Receta con PLAN MATERNO INFANTIL- 100%");
    items << persona << QStringLiteral("DNI: ") + dni << kRaya;
    // Each stored line becomes block i+1, its double price formatted regionally, and every block,
    // the last one included, ends with the stub that carries a line break.
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaEntregada& l = lineas[i];
        items << bloque(int(i) + 1, l.presentacion, RegionalFormat::formatNumber(l.precio), l.cantidad);
        items << kTroquel << kEspacioTroquel << kTroquelConSalto;
    }
    items << kEspacioFirma << QStringLiteral("Firma Afiliado") << kRaya;
    return items;
}

bool pedirAfiliado(TSeguridad& db, Batch& batch, const QString& cinternoafiliado)
{
    const auto clave = claveAfiliado(cinternoafiliado);
    // For a key that is not 1 to 18 digits nothing is queued, and afiliado must not be read in
    // that case.
    if (!clave)
        return false;
    NamedQuery& q = db.qAfiliados;
    // The query is closed before its filter and parameter change, so the batch opens it with the
    // new condition.
    q.close();
    q.replaceLine(23, QStringLiteral("WHERE afiliados.CAFILIADO= :cafiliado"));
    q.setParam(QStringLiteral("cafiliado"), *clave);
    batch.open(q);
    return true;
}

Afiliado afiliado(TSeguridad& db)
{
    // Reads the current row, which holds the affiliate only after the batch from pedirAfiliado has
    // run.
    const NamedQuery& q = db.qAfiliados;
    return {q.asString(QStringLiteral("SIGLA")), q.asString(QStringLiteral("PLAN"))};
}

QStringList pagina1(const QDate& fecha, const Datos& d)
{
    return pagina1(fecha, d.orden, d.sigla, d.plan, d.cobertura, d.persona, d.medicamentos[0],
                   d.medicamentos[1]);
}

QStringList pagina2(const QDate& fecha, const Datos& d)
{
    return pagina2(fecha, d.orden, d.persona, d.medicamentos[2], d.medicamentos[3]);
}

std::optional<qint64> claveAfiliado(const QString& cinternoafiliado)
{
    // At most 18 digits always fits in qint64, so toLongLong cannot overflow: "0042" gives 42,
    // while "12a" gives none.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    if (!digitos.match(cinternoafiliado).hasMatch())
        return std::nullopt;
    return cinternoafiliado.toLongLong();
}

} // namespace Comprobante
