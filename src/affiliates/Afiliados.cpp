/*
 * Looks up a typed DNI with two queries held by TSeguridad. qGrupo lists the rows of the family
 * group, and from them it builds the label texts of the holder and of the affiliate that matches
 * the number. qBeneficiario then supplies the affiliation that becomes current. Each query is
 * closed and given its parameter again on every call. vacio gives the labels of an empty screen.
 */
#include "affiliates/Afiliados.h"

#include "data/TSeguridad.h"
#include "orders/Consultas.h"

namespace Afiliados {

namespace {

const QString kTitular = QStringLiteral("Titular");

} // namespace

std::optional<Busqueda> buscar(TSeguridad& db, const QString& dni)
{
    // The text must be a whole number, or the lookup stops before any query runs. The number is
    // compared with NRO_DOC, while both queries receive the text as typed.
    const auto numero = Consultas::numeroDni(dni);
    if (!numero)
        return std::nullopt;
    NamedQuery& g = db.qGrupo;
    g.close();
    g.setParam(QStringLiteral("DNI"), dni);
    g.open();
    Busqueda b;
    bool encontrado = false;
    // When several rows qualify, the last one in result order is the one shown; the holder is shown
    // when any of them is not the holder.
    for (g.first(); !g.eof(); g.next()) {
        // PARENTESCO is trimmed before the comparison, so a padded value such as "Titular  " still
        // marks the holder.
        const bool esTitular = g.asString(QStringLiteral("PARENTESCO")).trimmed() == kTitular;
        const qint64 nroDoc = g.asLargeInt(QStringLiteral("NRO_DOC"));
        // Holder rows fill titular whether or not their DNI matches, so the holder is known when
        // the DNI searched belongs to another member. A later holder row replaces an earlier one.
        if (esTitular) {
            b.titular = Titular{QStringLiteral("  DATOS DEL TITULAR.   DNI: ") + QString::number(nroDoc),
                                QStringLiteral("  CUIL: ") + QString::number(g.asLargeInt(QStringLiteral("CUIL"))),
                                QStringLiteral("  NOMBRE: ") + g.asString(QStringLiteral("PERSONA"))};
        }
        if (nroDoc == *numero) {
            encontrado = true;
            b.mostrarTitular = b.mostrarTitular || !esTitular;
            b.afiliado = Mostrado{QStringLiteral("  AFILIADO    DNI: ") + QString::number(nroDoc),
                                  QStringLiteral("  NOMBRE: ") + g.asString(QStringLiteral("PERSONA")),
                                  QStringLiteral("  FECHA DE NACIMIENTO: ") + g.asString(QStringLiteral("FEC_NAC")),
                                  QStringLiteral("  SEXO: ") + g.asString(QStringLiteral("SEXO"))};
        }
    }
    // Without a matching row, the whole Busqueda is dropped, even if titular was already filled.
    if (!encontrado)
        return std::nullopt;

    NamedQuery& q = db.qBeneficiario;
    q.close();
    q.setParam(QStringLiteral("nro_doc"), dni);
    q.open();
    // The result is checked and read before the close. A group member without an affiliation row
    // gives nothing, although the group matched.
    const bool hayBeneficiario = !q.isEmpty();
    if (hayBeneficiario) {
        b.actual = AfiliadoActual{q.asInteger(QStringLiteral("CAFILIADO")), q.asInteger(QStringLiteral("CPERSONA")),
                                  q.asString(QStringLiteral("PERSONA")), q.asInteger(QStringLiteral("CPLAN"))};
    }
    q.close();
    if (!hayBeneficiario)
        return std::nullopt;
    return b;
}

// Only the prefixes, without the leading spaces that buscar puts on its texts.
Mostrado vacio()
{
    return Mostrado{QStringLiteral("DNI: "), QStringLiteral("Nombre: "), QStringLiteral("Fecha de Nacimiento: "),
                    QStringLiteral("Sexo: ")};
}

} // namespace Afiliados
