/*
 * Writes events to apk_prestadores_eventos: a sign-in with the program's version, and a validation
 * or system close with an order's internal key as details. Each event runs as its own guarded step
 * through runOperation, so a failed insert ends only that step. The batched validation instead
 * hands its insert to the caller's Batch. Validation and close events need the CUIT to read as a
 * whole number, and are skipped when it does not.
 */
#include "data/EventLog.h"

#include "data/TSeguridad.h"

#include <optional>

namespace {

const QString kInsertIngreso = QStringLiteral(
    "insert into apk_prestadores_eventos (apk_prestadores_eventos.CUIL,apk_prestadores_eventos.EVENTO, "
    "apk_prestadores_eventos.FALTA, apk_prestadores_eventos.USUALTA, apk_prestadores_eventos.VERSION_SISTEMA) "
    "VALUES (:cuil, :ingreso, NOW(),7104, :version)");
const QString kInsertDetalles = QStringLiteral(
    "insert into apk_prestadores_eventos (apk_prestadores_eventos.CUIL,apk_prestadores_eventos.EVENTO, "
    "apk_prestadores_eventos.FALTA, apk_prestadores_eventos.USUALTA,apk_prestadores_eventos.EVENTO_DETALLES) "
    "VALUES (:cuil, :ingreso, NOW(),7104, :detalles)");

using Values = QList<QPair<QString, QVariant>>;

// One guarded step; any failure ends the step without a message of its own.
void record(TSeguridad& db, const QString& sql, const Values& values)
{
    runOperation([&] {
        AuxStatement q(db, sql, values);
        q->execSql();
    });
}

// The values of an event and its details; nullopt when nobody is signed in (the CUIT travels as
// a number here, and an empty one converts to nothing).
std::optional<Values> withDetails(const QString& cuil, const QString& evento, const QString& cinterno)
{
    bool ok = false;
    // "20123456789" reads as 20123456789; an empty or hyphenated CUIT fails, so ok stays false.
    const qint64 numero = cuil.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Values{{QStringLiteral("cuil"), double(numero)},
                  {QStringLiteral("ingreso"), evento},
                  {QStringLiteral("detalles"), cinterno}};
}

void recordWithDetails(TSeguridad& db, const QString& cuil, const QString& evento, const QString& cinterno)
{
    if (const auto values = withDetails(cuil, evento, cinterno))
        record(db, kInsertDetalles, *values);
}

} // namespace

namespace EventLog {

void ingreso(TSeguridad& db, const QString& cuil, const QString& version)
{
    // Unlike the detailed events, the CUIT goes as text, without the numeric check.
    record(db, kInsertIngreso,
           {{QStringLiteral("cuil"), cuil},
            {QStringLiteral("ingreso"), QStringLiteral("INGRESO")},
            {QStringLiteral("version"), version}});
}

void validacion(TSeguridad& db, const QString& cuil, const QString& cinterno)
{
    recordWithDetails(db, cuil, QStringLiteral("VALIDACION"), cinterno);
}

bool validacion(TSeguridad& db, Batch& batch, const QString& cuil, const QString& cinterno)
{
    const auto values = withDetails(cuil, QStringLiteral("VALIDACION"), cinterno);
    // Nobody signed in: nothing goes into the batch, and false tells the caller so.
    if (!values)
        return false;
    AuxStatement q(db, kInsertDetalles, *values);
    // The insert joins the caller's batch instead of running as a guarded step of its own.
    batch.execSql(*q);
    return true;
}

void cierre(TSeguridad& db, const QString& cuil, const QString& cinterno)
{
    recordWithDetails(db, cuil, QStringLiteral("CIERRE SISTEMA"), cinterno);
}

} // namespace EventLog
