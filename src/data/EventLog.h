#pragma once
// The provider event log (apk_prestadores_eventos): sign-in, order validation and closing.
// Logging never stands in the way: a failed insert is dropped after the database message.
#include <QString>

class Batch;
class TSeguridad;

namespace EventLog {

// "INGRESO" with the running version; cuil is the chosen branch's CUIL as decimal digits.
void ingreso(TSeguridad& db, const QString& cuil, const QString& version);
// "VALIDACION" with the internal key of the validated order, for the signed-in branch's CUIL (empty
// while nobody is signed in: nothing is written then).
void validacion(TSeguridad& db, const QString& cuil, const QString& cinterno);
// The same row queued in `batch` (it travels with the validation's commit); false, with nothing
// queued, when nobody is signed in.
bool validacion(TSeguridad& db, Batch& batch, const QString& cuil, const QString& cinterno);
// "CIERRE SISTEMA" with the internal key of the last validated order (empty when none).
// Writes nothing while nobody is signed in.
void cierre(TSeguridad& db, const QString& cuil, const QString& cinterno);

} // namespace EventLog
