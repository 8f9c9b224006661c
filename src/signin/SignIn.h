#pragma once
// Widgets-free rules of the sign-in.
#include "data/DbTypes.h"

#include <QString>

class TSeguridad;

namespace SignIn {

// The CUIT that signs in without the version check (the insurer's test account).
inline constexpr auto kTestCuit = "20999888776";

// " TRATAMIENTO PRESTADOR / CUIT: CUIL", shown on every screen of the signed-in provider.
QString lineaPrestador(const QString& tratamiento, const QString& prestador, qint64 cuil);
// "PRESTADOR / CUIT: CUIL", the pharmacy's shorter line.
QString lineaFarmacia(const QString& prestador, qint64 cuil);
// Provider types whose consultation report has no prescribed-medicines area.
bool ocultaMedicamentos(int tipoPrestador);
// The provider row holds the new key: the key change is stored.
StoredCheck claveGuardada(TSeguridad& db, qint64 cprestador, int clave);

} // namespace SignIn
