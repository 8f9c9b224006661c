#include "pharmacy/Receta.h"

#include "data/TSeguridad.h"
#include "pharmacy/Dispensacion.h"

namespace Dispensacion {

namespace {

int contarLineas(NamedQuery& lineas, const QString& cinterno)
{
    lineas.close();
    lineas.setParam(QStringLiteral("cinterno"), cinterno);
    lineas.open();
    const int filas = lineas.recordCount();
    lineas.close();
    return filas;
}

} // namespace

Receta buscarReceta(TSeguridad& db, const QString& dni, const QString& codigo)
{
    NamedQuery& q = db.qOrdenFarmacia;
    q.close();
    q.setParam(QStringLiteral("dni"), dni);
    q.setParam(QStringLiteral("cValidacion"), codigo);
    q.open();
    Receta r;
    r.cafiliado = q.asString(QStringLiteral("CAFILIADO"));
    r.orden = q.asString(QStringLiteral("CSUCURSAL")) + u'-' + q.asString(QStringLiteral("CORDEN"));
    if (q.isEmpty())
        return r;
    for (q.first(); !q.eof(); q.next()) {
        if (q.asLargeInt(QStringLiteral("CFARMACIA_ENTREGA")) > 0) {
            r.estado = Receta::Estado::YaEntregada;
            return r;
        }
    }
    q.moveTo(q.recordCount() - 1);
    r.estado = Receta::Estado::Encontrada;
    r.ofrecePmi = ofrecePMI(q.asString(QStringLiteral("SEXO")), q.asFloat(QStringLiteral("EDAD")));
    r.cinterno = q.asString(QStringLiteral("CINTERNO"));
    r.persona = q.asString(QStringLiteral("PERSONA"));
    r.dni = q.asString(QStringLiteral("NRO_DOC"));
    r.orden = q.asString(QStringLiteral("CSUCURSAL")) + u'-' + q.asString(QStringLiteral("CORDEN"));
    r.osPlan = q.asString(QStringLiteral("OS_PLAN"));
    r.medico = q.asString(QStringLiteral("PRESTADOR_REALIZA"));
    r.cplan = q.asInteger(QStringLiteral("CPLAN"));
    r.siPmi = q.asBoolean(QStringLiteral("SI_PMI"));

    NamedQuery& cobertura = db.qPorcentajeCobertura;
    cobertura.close();
    if (r.siPmi) {
        r.cobertura = 100;
    } else {
        cobertura.setParam(QStringLiteral("cplan"), r.cplan);
        cobertura.open();
        r.cobertura = cobertura.asFloat(QStringLiteral("CARGO_OS"));
    }
    r.cantidadMedicamentos = contarLineas(db.qOrdenMedicamentos, r.cinterno);
    r.cantidadMedicamentos2 = contarLineas(db.qCantMedicamentos, r.cinterno);
    for (q.first(); !q.eof(); q.next())
        r.medicamentos << q.asString(QStringLiteral("MEDICAMENTO"));
    q.first();
    return r;
}

} // namespace Dispensacion
