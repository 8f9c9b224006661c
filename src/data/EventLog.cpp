#include "data/EventLog.h"

#include "data/TSeguridad.h"

namespace {

const QString kInsertIngreso = QStringLiteral(
    "insert into apk_prestadores_eventos (apk_prestadores_eventos.CUIL,apk_prestadores_eventos.EVENTO, "
    "apk_prestadores_eventos.FALTA, apk_prestadores_eventos.USUALTA, apk_prestadores_eventos.VERSION_SISTEMA) "
    "VALUES (:cuil, :ingreso, NOW(),7104, :version)");
const QString kInsertDetalles = QStringLiteral(
    "insert into apk_prestadores_eventos (apk_prestadores_eventos.CUIL,apk_prestadores_eventos.EVENTO, "
    "apk_prestadores_eventos.FALTA, apk_prestadores_eventos.USUALTA,apk_prestadores_eventos.EVENTO_DETALLES) "
    "VALUES (:cuil, :ingreso, NOW(),7104, :detalles)");

// One guarded step through qAux; any failure ends the step without a message of its own.
template <typename Bind> void record(TSeguridad& db, const QString& sql, Bind bind)
{
    runOperation([&] {
        db.qAux.close();
        db.qAux.clearSql();
        db.qAux.clearParams();
        db.qAux.setSql(sql);
        bind(db.qAux);
        db.qAux.execSql();
        db.qAux.clearSql();
    });
}

// Prepares qAux with an event and its details; false when nobody is signed in (the CUIT travels
// as a number here, and an empty one converts to nothing).
bool prepareWithDetails(TSeguridad& db, const QString& cuil, const QString& evento, const QString& cinterno)
{
    bool ok = false;
    const qint64 numero = cuil.toLongLong(&ok);
    if (!ok)
        return false;
    NamedQuery& q = db.qAux;
    q.close();
    q.clearParams();
    q.setSql(kInsertDetalles);
    q.setParam(QStringLiteral("cuil"), double(numero));
    q.setParam(QStringLiteral("ingreso"), evento);
    q.setParam(QStringLiteral("detalles"), cinterno);
    return true;
}

void recordWithDetails(TSeguridad& db, const QString& cuil, const QString& evento, const QString& cinterno)
{
    runOperation([&] {
        if (!prepareWithDetails(db, cuil, evento, cinterno))
            return;
        db.qAux.execSql();
        db.qAux.clearSql();
    });
}

} // namespace

namespace EventLog {

void ingreso(TSeguridad& db, const QString& cuil, const QString& version)
{
    record(db, kInsertIngreso, [&](NamedQuery& q) {
        q.setParam(QStringLiteral("cuil"), cuil);
        q.setParam(QStringLiteral("ingreso"), QStringLiteral("INGRESO"));
        q.setParam(QStringLiteral("version"), version);
    });
}

void validacion(TSeguridad& db, const QString& cuil, const QString& cinterno)
{
    recordWithDetails(db, cuil, QStringLiteral("VALIDACION"), cinterno);
}

bool validacion(TSeguridad& db, Batch& batch, const QString& cuil, const QString& cinterno)
{
    if (!prepareWithDetails(db, cuil, QStringLiteral("VALIDACION"), cinterno))
        return false;
    batch.execSql(db.qAux);
    db.qAux.clearSql();
    return true;
}

void cierre(TSeguridad& db, const QString& cuil, const QString& cinterno)
{
    recordWithDetails(db, cuil, QStringLiteral("CIERRE SISTEMA"), cinterno);
}

} // namespace EventLog
