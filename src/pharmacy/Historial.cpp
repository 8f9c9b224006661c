#include "pharmacy/Historial.h"

#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace Historial {

namespace {

constexpr int kLineaBusquedaRecetas = 23;  // line 24
constexpr int kLineaBusquedaEntregas = 52; // line 53

const QString kDeLaFarmacia = QStringLiteral("ordenes_deta_receta.CFARMACIA_ENTREGA = :cprestador");
const QString kLineasAgregadas =
    QStringLiteral("(ordenes_deta_receta.NDETALLE=0 OR ordenes_deta_receta.NDETALLE>4 OR "
                   "ordenes_deta_receta.MEDICAMENTO IS NULL OR ordenes_deta_receta.PRESENTACION IS NULL)");

// The lines of the stored text's 90 days (DATEDIFF over every line the pharmacy ever dispensed),
// and what the program sends there instead: the same days as a date range, which the pharmacy's
// index on (CFARMACIA_ENTREGA, FENTREGA) reads.
constexpr int kLineaNoventaDiasRecetas = 22;  // line 23
constexpr int kLineaNoventaDiasEntregas = 51; // line 52
const QString kNoventaDias = QStringLiteral("AND ordenes_deta_receta.FENTREGA >= CURDATE() - INTERVAL 90 DAY");

// One statement through qAux, the signed-in pharmacy and the order bound; rows affected.
quint64 ejecutar(TSeguridad& db, int cprestador, const QString& sql, const QString& cinterno)
{
    AuxStatement q(db, sql, {{QStringLiteral("cinterno"), cinterno}, {QStringLiteral("cprestador"), cprestador}});
    q->execSql();
    return q->rowsAffected();
}

} // namespace

void prepararBusqueda(NamedQuery& q, int cprestador, const QString& busqueda)
{
    q.replaceLine(kLineaNoventaDiasRecetas, kNoventaDias);
    q.replaceLine(kLineaNoventaDiasEntregas, kNoventaDias);
    q.setParam(QStringLiteral("cprestador"), cprestador);
    q.setParam(QStringLiteral("busqueda"), busqueda);
    if (busqueda.isEmpty())
        return;
    if (!busqueda.contains(u'-')) {
        q.replaceLine(kLineaBusquedaRecetas, QStringLiteral("AND personas.NRO_DOC= :busqueda"));
        q.replaceLine(kLineaBusquedaEntregas, QStringLiteral("AND personas.NRO_DOC= :busqueda"));
        return;
    }
    // Only digits, "-", digits can equal a branch and a number written out; anything else binds
    // NULL and finds nothing, as the text comparison does.
    static const QRegularExpression numero(QStringLiteral("^([0-9]{1,3})-([0-9]{1,18})$"));
    const auto m = numero.match(busqueda);
    q.setParam(QStringLiteral("sucursal"), m.hasMatch() ? QVariant(m.captured(1).toInt()) : QVariant());
    q.setParam(QStringLiteral("numero"), m.hasMatch() ? QVariant(m.captured(2).toLongLong()) : QVariant());
    q.replaceLine(kLineaBusquedaRecetas,
                  QStringLiteral("AND ordenes.CSUCURSAL = :sucursal AND ordenes.CORDEN = :numero AND "
                                 "concat(ordenes.CSUCURSAL, '-',ordenes.CORDEN)= :busqueda"));
    q.replaceLine(kLineaBusquedaEntregas,
                  QStringLiteral("AND entregas_enca.CSUCURSAL = :sucursal AND entregas_enca.CENTREGA = :numero AND "
                                 "concat(entregas_enca.CSUCURSAL,'-',entregas_enca.CENTREGA)= :busqueda"));
}

QList<Fila> cargar(TSeguridad& db, int cprestador, const QString& busqueda)
{
    NamedQuery& q = db.qHistorialFarmacia;
    q.close();
    prepararBusqueda(q, cprestador, busqueda);
    // The search lines hold a filter only during the search; an empty result leaves nothing open.
    const auto limpiar = qScopeGuard([&q] {
        q.close();
        q.clearParams();
        q.replaceLine(kLineaBusquedaRecetas, QString());
        q.replaceLine(kLineaBusquedaEntregas, QString());
    });
    q.open();
    QList<Fila> filas;
    for (q.first(); !q.eof(); q.next())
        filas.append({q.asDateTime(QStringLiteral("FECHA_ENTREGA")).date(),
                      q.asString(QStringLiteral("CANTIDAD")),
                      q.asString(QStringLiteral("PRESENTACION_ENTREGADO")),
                      q.asString(QStringLiteral("NRO_ORDEN")), q.asString(QStringLiteral("CINTERNO"))});
    // Newest first, as each part of the stored text orders its rows (date, then order key, both
    // descending). The server ignores an ORDER BY inside a part of a UNION, so the rows came in
    // the order it read them: the oldest dispensation first. An order's lines keep their order.
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
        return a.fecha != b.fecha ? a.fecha > b.fecha : a.cinterno > b.cinterno;
    });
    return filas;
}

bool esEntrega(TSeguridad& db, const QString& cinterno)
{
    AuxStatement q(db,
                   QStringLiteral(
                       "SELECT\tentregas_enca.* FROM\tentregas_enca WHERE\tentregas_enca.CINTERNO = :cinterno"),
                   {{QStringLiteral("cinterno"), cinterno}});
    q->open();
    return !q->isEmpty();
}

std::optional<Reimpresion> reimpresion(TSeguridad& db, int cprestador, const QString& cinterno)
{
    const bool entrega = esEntrega(db, cinterno);
    NamedQuery& q = entrega ? db.qReImpresionEntrega : db.qReImpresion;
    q.close();
    q.setCondition(kDeLaFarmacia);
    q.setParam(QStringLiteral("cinterno"), cinterno);
    q.setParam(QStringLiteral("cprestador"), cprestador);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return std::nullopt;
    }
    Reimpresion r;
    r.sigla = q.asString(QStringLiteral("SIGLA"));
    r.plan = q.asString(QStringLiteral("PLAN"));
    r.cobertura = entrega ? q.asString(QStringLiteral("PORCENTAJE_COBERTURA"))
                          : RegionalFormat::formatNumber(q.asFloat(QStringLiteral("CARGO_OS")));
    r.pmi = !entrega && q.asBoolean(QStringLiteral("SI_PMI"));
    r.persona = q.asString(QStringLiteral("PERSONA"));
    r.dni = q.asString(QStringLiteral("NRO_DOC"));
    for (q.first(); !q.eof(); q.next())
        r.lineas.append({q.asString(QStringLiteral("PRESENTACION_ENTREGADO")),
                         q.asFloat(QStringLiteral("PR_VENTA")), q.asString(QStringLiteral("CANTIDAD"))});
    q.close();
    return r;
}

PlanAnulacion planAnulacion(TSeguridad& db, const QString& cinterno)
{
    PlanAnulacion plan;
    plan.entrega = esEntrega(db, cinterno);
    NamedQuery& defectuosa = db.qRecetaDefectuosa;
    defectuosa.close();
    defectuosa.setParam(QStringLiteral("cinterno"), cinterno);
    defectuosa.open();
    plan.lineasAgregadas = !defectuosa.isEmpty();
    defectuosa.close();
    return plan;
}

bool anular(TSeguridad& db, int cprestador, const QString& cinterno, const PlanAnulacion& plan)
{
    // The lines are deleted and changed through the views of the lines deleted and changed (a
    // pharmacy's own account reads the lines through a view that takes no writes), named as the
    // table in the rest of the statement.
    const QString borrar = QStringLiteral("DELETE ordenes_deta_receta FROM ordenes_deta_receta_bajas "
                                          "ordenes_deta_receta WHERE ordenes_deta_receta.CINTERNO=:cinterno AND ") +
                           kDeLaFarmacia;
    quint64 anuladas = 0;
    Transaction t(db);
    if (plan.entrega) {
        anuladas += ejecutar(db, cprestador, borrar, cinterno);
    } else {
        if (plan.lineasAgregadas)
            anuladas +=
                ejecutar(db, cprestador, borrar + QStringLiteral(" AND ") + kLineasAgregadas, cinterno);
        anuladas +=
            ejecutar(db, cprestador,
                     QStringLiteral("UPDATE ordenes_deta_receta_modificaciones ordenes_deta_receta SET "
                                    "FENTREGA = NULL, CANTIDAD=0, "
                                    "CANTIDAD_AUTORIZADA=0, PR_VENTA=NULL, \tUSUMODI=7104, FMODI = NOW(), "
                                    "CFARMACIA_ENTREGA=NULL,CBARRA_ENTREGADO=NULL, "
                                    "PRESENTACION_ENTREGADO=NULL, PR_KAIROS=NULL WHERE "
                                    "ordenes_deta_receta.CINTERNO = :cinterno AND ") +
                         kDeLaFarmacia,
                     cinterno);
    }
    // Nothing of this pharmacy is left on the order: the annulment is stored.
    t.commit(rowsStored(db,
                        Statement(QStringLiteral("SELECT COUNT(*) FROM ordenes_deta_receta WHERE "
                                                 "ordenes_deta_receta.CINTERNO = :cinterno AND ") +
                                  kDeLaFarmacia)
                            .bind(QStringLiteral("cinterno"), cinterno)
                            .bind(QStringLiteral("cprestador"), cprestador),
                        0));
    return anuladas > 0;
}

} // namespace Historial
