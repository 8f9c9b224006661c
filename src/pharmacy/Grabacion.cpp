#include "pharmacy/Grabacion.h"

#include "data/TSeguridad.h"

namespace Dispensacion {

namespace {

// Queues one recording statement through qUpDetaReceta; its index in the batch.
int encolar(TSeguridad& db, Batch& batch, const Sentencia& sentencia)
{
    NamedQuery& q = db.qUpDetaReceta;
    q.clearSql();
    q.clearParams();
    q.setSql(sentencia.sql);
    for (const auto& [nombre, valor] : sentencia.params)
        q.setParam(nombre, valor);
    return batch.execSql(q);
}

// Queues the order's P.M.I. mark: the flag, and the pharmacy's note in the order's remarks the
// first time only.
void marcarPmi(TSeguridad& db, Batch& batch, const QString& cinterno)
{
    NamedQuery& q = db.qMarcarPMI;
    q.setParam(QStringLiteral("cinterno"), cinterno);
    batch.execSql(q);
}

// Every line the recording wrote, found on the order as it left them.
StoredCheck lineasGrabadas(TSeguridad& db, int cprestador, const QString& cinterno,
                           const std::array<Linea, 4>& lineas)
{
    const Sentencia s = contarLineasEntregadas(lineas, cinterno, cprestador);
    Statement contar(s.sql);
    for (const auto& [nombre, valor] : s.params)
        contar.bind(nombre, valor);
    return rowsStored(db, contar, lineasConMedicamento(lineas));
}

// The voucher is composed only once the lines are recorded: a COMMIT that fails leaves no
// voucher of them to print.
void commitThenCompose(TSeguridad& db, Transaction& t, const StoredCheck& grabada,
                       const ComponerComprobante& comprobante)
{
    const Comprobante::Afiliado afiliado = Comprobante::afiliado(db);
    t.commit(grabada);
    comprobante(afiliado);
}

} // namespace

Grabado grabarReceta(TSeguridad& db, int cprestador, const Receta& receta, const std::array<Linea, 4>& lineas,
                     bool pmi, const QString& cinternoafiliado, const ComponerComprobante& comprobante)
{
    const Caso caso = casoGrabado(receta.cantidadMedicamentos, receta.cantidadMedicamentos2);
    std::array<bool, 4> conMedicamento{};
    for (size_t i = 0; i < 4; ++i)
        conMedicamento[i] = !lineas[i].medicamento.isEmpty();
    Batch b(db);
    Transaction t(db, b);
    QList<int> escrituras;
    for (const Paso& paso : planGrabado(caso, receta.cantidadMedicamentos2, conMedicamento)) {
        const Linea& l = lineas[size_t(paso.linea - 1)];
        escrituras << encolar(db, b,
                              paso.insertar
                                  ? insertarLinea(l, receta.cinterno, cprestador, paso.espacioAntesDeKairos)
                                  : actualizarLinea(l, receta.cinterno, cprestador));
    }
    if (pmi)
        marcarPmi(db, b, receta.cinterno);
    const bool conComprobante = Comprobante::pedirAfiliado(db, b, cinternoafiliado);
    try {
        b.run();
    } catch (const OperationAborted& abort) {
        if (!isDuplicateKey(abort.error()))
            throw;
        return Grabado::YaEntregada;
    }
    for (int i : escrituras) {
        if (b.result(i).affectedRows != 1)
            return Grabado::YaEntregada;
    }
    if (!conComprobante)
        return Grabado::No;
    commitThenCompose(db, t, lineasGrabadas(db, cprestador, receta.cinterno, lineas), comprobante);
    return Grabado::Si;
}

bool grabarEntrega(TSeguridad& db, int cprestador, const QString& cinterno,
                   const std::array<Linea, 4>& lineas, bool pmi, const QString& cinternoafiliado,
                   const ComponerComprobante& comprobante)
{
    Batch b(db);
    Transaction t(db, b);
    for (const Linea& l : lineas) {
        if (!l.medicamento.isEmpty())
            encolar(db, b, insertarLineaSinCodigo(l, cinterno, cprestador));
    }
    if (pmi)
        marcarPmi(db, b, cinterno);
    const bool conComprobante = Comprobante::pedirAfiliado(db, b, cinternoafiliado);
    b.run();
    if (!conComprobante)
        return false;
    commitThenCompose(db, t, lineasGrabadas(db, cprestador, cinterno, lineas), comprobante);
    return true;
}

} // namespace Dispensacion
