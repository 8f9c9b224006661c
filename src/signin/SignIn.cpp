/*
 * Builds the signed-in provider's header lines, tells which provider types leave out the medicines
 * area, and checks that a key change reached the provider's row.
 */
#include "signin/SignIn.h"

#include "data/TSeguridad.h"

#include <array>

namespace SignIn {

QString lineaPrestador(const QString& tratamiento, const QString& prestador, qint64 cuil)
{
    // Example: tratamiento "T", prestador "P" and cuil 123 give " T P / CUIT: 123", leading space
    // included.
    return QStringLiteral(" ") + tratamiento + QStringLiteral(" ") + prestador + QStringLiteral(" / CUIT: ") +
           QString::number(cuil);
}

QString lineaFarmacia(const QString& prestador, qint64 cuil)
{
    return prestador + QStringLiteral(" / CUIT: ") + QString::number(cuil);
}

bool ocultaMedicamentos(int tipoPrestador)
{
    // Any type not listed here keeps the medicines area.
    static constexpr std::array kTipos = {3, 4, 5, 10, 13, 14, 15, 17, 22, 30};
    return std::find(kTipos.begin(), kTipos.end(), tipoPrestador) != kTipos.end();
}

StoredCheck claveGuardada(TSeguridad& db, qint64 cprestador, int clave)
{
    // The count query binds the provider code and the new key, and 1 is passed as the number of
    // rows that should match.
    return rowsStored(
        db,
        Statement(QStringLiteral("SELECT COUNT(*) FROM prestadores WHERE CPRESTADOR = :cprestador AND "
                                 "CLAVE_APP = :clave"))
            .bind(QStringLiteral("cprestador"), cprestador)
            .bind(QStringLiteral("clave"), clave),
        1);
}

} // namespace SignIn
