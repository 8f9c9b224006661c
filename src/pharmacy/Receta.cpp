/*
 * Finds a prescription by DNI and validation code, or a delivery order by DNI and number, and
 * turns the rows into the values the dispensing form shows and records. buscarReceta reads the
 * order first, then the coverage and both line counts in one batch, and leaves the coverage query
 * open when it read it. abrir copies a found prescription or order into RecetaAbierta.
 * coberturaSinPmi later reads that still-open coverage row, or opens the query again.
 * recetasPorDni fills the chooser's buttons, and identificarPorCodigoDeBarras turns the key read
 * from a barcode into a DNI and a code.
 */
#include "pharmacy/Receta.h"

#include "data/TSeguridad.h"
#include "pharmacy/Dispensacion.h"

#include <QScopeGuard>

namespace Dispensacion {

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
        // A CFARMACIA_ENTREGA above zero on any row means that line was dispensed. The first such
        // row ends the lookup as YaEntregada, before any coverage or count is read.
        if (q.asLargeInt(QStringLiteral("CFARMACIA_ENTREGA")) > 0) {
            r.estado = Receta::Estado::YaEntregada;
            return r;
        }
    }
    // The patient and order fields below come from the last row.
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

    // The coverage and the line counts depend only on the order row: one round trip.
    NamedQuery& cobertura = db.qPorcentajeCobertura;
    NamedQuery& conMedicamento = db.qOrdenMedicamentos;
    NamedQuery& todas = db.qCantMedicamentos;
    cobertura.close();
    Batch b(db);
    // An order already in the maternal plan skips the coverage read. Its coverage is fixed at 100
    // below, and the query stays closed, so coberturaSinPmi opens it later with the plan's code.
    if (!r.siPmi) {
        cobertura.setParam(QStringLiteral("cplan"), r.cplan);
        b.open(cobertura);
    }
    // Both line-count queries are bound to the same internal key and run in the same batch.
    for (NamedQuery* lineas : {&conMedicamento, &todas}) {
        lineas->setParam(QStringLiteral("cinterno"), r.cinterno);
        b.open(*lineas);
    }
    // A reading that fails part way leaves none of them open: the coverage read for this
    // prescription must not pass for the open dispensation's.
    auto cerrar = qScopeGuard([&] {
        for (NamedQuery* leida : {&cobertura, &conMedicamento, &todas})
            leida->close();
    });
    b.run();
    // Once the batch has run, the guard is dismissed so the coverage query keeps its plan row for
    // coberturaSinPmi. The two count queries are closed as soon as their counts are taken.
    cerrar.dismiss();
    r.cobertura = r.siPmi ? 100 : cobertura.asFloat(QStringLiteral("CARGO_OS"));
    r.cantidadMedicamentos = conMedicamento.recordCount();
    r.cantidadMedicamentos2 = todas.recordCount();
    conMedicamento.close();
    todas.close();
    // The medicine names are taken from every row of the order query, which is then left on its
    // first row.
    for (q.first(); !q.eof(); q.next())
        r.medicamentos << q.asString(QStringLiteral("MEDICAMENTO"));
    q.first();
    return r;
}

QString datosDelPaciente(const Receta& receta)
{
    return QStringLiteral("AFILIADO: ") + receta.persona + QStringLiteral(" | DNI: ") + receta.dni +
           QStringLiteral("\nORDEN NRO: ") + receta.orden + QStringLiteral("\nOS: ") + receta.osPlan +
           QString::fromUtf8("\nMÉDICO: ") + receta.medico;
}

QString medicamentosPrescriptos(const Receta& receta)
{
    // A count below 1 means no prescribed line names a medicine, so the text sends the counter to
    // the paper prescription instead.
    if (receta.cantidadMedicamentos < 1)
        return QString::fromUtf8(
            "El médico no ha grabado los medicamentos en el sistema. Puede hacer entrega de "
            "los mismos basándose en la receta médica si el afiliado posee una.");
    QString lista;
    // Numbering starts at 1 while the list index starts at 0. Two medicines A and B give "
    // *Medicamento #1 =A" and " *Medicamento #2 =B", each ending in a line break.
    for (int n = 1; n <= receta.medicamentos.size(); ++n)
        lista += QStringLiteral(" *Medicamento #%1 =").arg(n) + receta.medicamentos[n - 1] + u'\n';
    return lista;
}

Entrega buscarEntrega(TSeguridad& db, const QString& dni, const QString& orden)
{
    NamedQuery& q = db.qOrdenesSinValidacion;
    q.close();
    q.setParam(QStringLiteral("dni"), dni);
    q.setParam(QStringLiteral("orden"), orden);
    q.open();
    Entrega e;
    if (q.isEmpty())
        return e;
    e.cinterno = q.asString(QStringLiteral("CINTERNO"));
    // Any row MyQuery1 finds for the order's key makes it already delivered. That query is closed
    // before the order's fields are read, while the order query stays open on its first row.
    NamedQuery& entregadas = db.MyQuery1;
    entregadas.close();
    entregadas.setParam(QStringLiteral("cinterno"), e.cinterno);
    entregadas.open();
    const bool yaEntregada = !entregadas.isEmpty();
    entregadas.close();
    if (yaEntregada) {
        e.estado = Entrega::Estado::YaEntregada;
        return e;
    }
    e.estado = Entrega::Estado::Encontrada;
    e.cafiliado = q.asString(QStringLiteral("CAFILIADO"));
    e.cobertura = q.asFloat(QStringLiteral("PORCENTAJE_COBERTURA"));
    e.orden = q.asString(QStringLiteral("CSUCURSAL")) + u'-' + q.asString(QStringLiteral("CENTREGA"));
    e.persona = q.asString(QStringLiteral("PERSONA"));
    e.dni = q.asString(QStringLiteral("NRO_DOC"));
    e.osPlan = q.asString(QStringLiteral("OS_PLAN"));
    e.solicitante = q.asString(QStringLiteral("PRESTADOR_SOLICITA"));
    e.ofrecePmi = ofrecePMI(q.asString(QStringLiteral("SEXO")), q.asFloat(QStringLiteral("EDAD")));
    return e;
}

QString datosDelPaciente(const Entrega& entrega)
{
    return QString::fromUtf8("MÉDICO: ") + entrega.solicitante + QStringLiteral("\nAFILIADO: ") +
           entrega.persona + QStringLiteral("\nDNI: ") + entrega.dni + QStringLiteral(" | OS-PLAN: ") +
           entrega.osPlan + u'\n';
}

RecetasPorDni recetasPorDni(TSeguridad& db, const QString& dni)
{
    NamedQuery& q = db.qBusquedaSoloDni;
    q.close();
    q.setParam(QStringLiteral("dni"), dni);
    q.open();
    RecetasPorDni r;
    r.vacio = q.isEmpty();
    // Only the first four rows are looked at, and each button goes to its row's position. If rows
    // 0 and 2 are pending and rows 1 and 3 are not, slots 1 and 3 stay empty.
    for (q.first(); !q.eof() && q.recNo() < 4; q.next()) {
        if (q.asString(QStringLiteral("SI_PENDIENTE")) != u"PENDIENTE")
            continue;
        r.botones[size_t(q.recNo())] =
            RecetasPorDni::Boton{textoBotonReceta(q.asString(QStringLiteral("PRESTADOR_REALIZA")),
                                                  q.asString(QStringLiteral("CORDEN_COMPLETO")),
                                                  q.asDateTime(QStringLiteral("FECHA_CARGA")).date(),
                                                  q.asString(QStringLiteral("SUCURSAL"))),
                                 q.asString(QStringLiteral("CVALIDACION"))};
    }
    if (!r.vacio) {
        // The person's line is read from the last row of the whole result, not only from the four
        // rows scanned.
        q.moveTo(q.recordCount() - 1);
        r.persona = q.asString(QStringLiteral("PERSONA")) + QStringLiteral("\nDNI: ") +
                    q.asString(QStringLiteral("NRO_DOC")) + QStringLiteral("  - OS/PLAN: ") +
                    q.asString(QStringLiteral("OS_PLAN"));
    }
    q.close();
    return r;
}

Identificacion identificarPorCodigoDeBarras(TSeguridad& db, const QString& cinterno)
{
    AuxStatement q(db,
                   QStringLiteral("SELECT personas.NRO_DOC, ordenes.CVALIDACION FROM ordenes INNER JOIN personas ON "
                                  "ordenes.CPERSONA = personas.CPERSONA WHERE ordenes.CINTERNO=:cinterno"),
                   {{QStringLiteral("cinterno"), cinterno}});
    q->open();
    return {q->asString(QStringLiteral("NRO_DOC")), q->asString(QStringLiteral("CVALIDACION"))};
}

namespace {

QString personaDelComprobante(const QString& persona, const QString& dni)
{
    return QStringLiteral("Afiliado: ") + persona + QStringLiteral("\nDNI: ") + dni;
}

} // namespace

void abrir(RecetaAbierta& abierta, const Receta& receta)
{
    abierta.cinterno = receta.cinterno;
    abierta.cplan = receta.cplan;
    abierta.cantidadMedicamentos = receta.cantidadMedicamentos;
    abierta.cantidadMedicamentos2 = receta.cantidadMedicamentos2;
    abierta.sinCodigo = false;
    abierta.orden = receta.orden;
    abierta.persona = personaDelComprobante(receta.persona, receta.dni);
    abierta.cafiliado = receta.cafiliado;
    abierta.cobertura = receta.cobertura;
}

void abrir(RecetaAbierta& abierta, const Entrega& entrega)
{
    abierta.sinCodigo = true;
    abierta.cinternoEntrega = entrega.cinterno;
    abierta.coberturaEntrega = entrega.cobertura;
    abierta.orden = entrega.orden;
    abierta.persona = personaDelComprobante(entrega.persona, entrega.dni);
    abierta.cafiliado = entrega.cafiliado;
    abierta.cobertura = entrega.cobertura;
}

double coberturaSinPmi(TSeguridad& db, const RecetaAbierta& abierta)
{
    if (abierta.sinCodigo)
        return abierta.coberturaEntrega;
    NamedQuery& cobertura = db.qPorcentajeCobertura;
    // The query is opened again only when it is closed. buscarReceta leaves it open with the
    // plan's row unless the order was already in the maternal plan.
    if (!cobertura.isOpen()) {
        cobertura.setParam(QStringLiteral("cplan"), abierta.cplan);
        cobertura.open();
    }
    return cobertura.asFloat(QStringLiteral("CARGO_OS"));
}

} // namespace Dispensacion
