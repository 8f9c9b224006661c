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

void recordWithDetails(TSeguridad& db, const QString& evento, const QString& cinterno)
{
    // The CUIT travels as a number here; an empty one (nobody signed in) converts to nothing.
    bool ok = false;
    const qint64 cuil = db.cuil.toLongLong(&ok);
    if (!ok)
        return;
    record(db, kInsertDetalles, [&](NamedQuery& q) {
        q.setParam(QStringLiteral("cuil"), double(cuil));
        q.setParam(QStringLiteral("ingreso"), evento);
        q.setParam(QStringLiteral("detalles"), cinterno);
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

void validacion(TSeguridad& db, const QString& cinterno)
{
    recordWithDetails(db, QStringLiteral("VALIDACION"), cinterno);
}

void cierre(TSeguridad& db, const QString& cinterno)
{
    recordWithDetails(db, QStringLiteral("CIERRE SISTEMA"), cinterno);
}

} // namespace EventLog
