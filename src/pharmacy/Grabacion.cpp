/*
 * Records a dispensation in one transaction. The form's lines become Linea values, each written
 * through the shared qUpDetaReceta query into a Batch, followed by the optional P.M.I. mark and
 * the voucher's affiliate request. grabar sends a prescription to grabarReceta, which checks that
 * each write touched exactly one row, or a delivery found without a code to grabarEntrega. Only
 * after the batch runs and the lines are counted back does the transaction commit and the voucher
 * get composed.
 */
#include "pharmacy/Grabacion.h"

#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"

namespace Dispensacion {

namespace {

// Queues one recording statement through qUpDetaReceta; its index in the batch.
int encolar(TSeguridad& db, Batch& batch, const Sentencia& sentencia)
{
    NamedQuery& q = db.qUpDetaReceta;
    // Clearing first keeps a previous statement's SQL and parameters, such as prkairos, from
    // carrying over.
    q.clearSql();
    q.clearParams();
    q.setSql(sentencia.sql);
    for (const auto& [nombre, valor] : sentencia.params)
        q.setParam(nombre, valor);
    // The returned index lets grabarReceta read each write's affected-row count after the run.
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
    // The expected count is the number of lines with a medicine, the same lines the recording
    // wrote.
    return rowsStored(db, contar, lineasConMedicamento(lineas));
}

// The voucher is composed only once the lines are recorded: a COMMIT that fails leaves no
// voucher of them to print.
void commitThenCompose(TSeguridad& db, Transaction& t, const StoredCheck& grabada,
                       const ComponerComprobante& comprobante)
{
    // The affiliate data is read before the commit, and the voucher is composed after it.
    const Comprobante::Afiliado afiliado = Comprobante::afiliado(db);
    t.commit(grabada);
    comprobante(afiliado);
}

} // namespace

Linea lineaGrabada(int n, const LineaDispensa& linea)
{
    // An unreadable price is recorded as 0 and an unreadable quantity as 1.
    const double precio = RegionalFormat::parseNumber(linea.precio).value_or(0);
    // A locked line records its reference price and price code; an unlocked one records its
    // charged price and code 0. The reference price passes through the regional text form and
    // back, so it is written as the form would show it.
    const double kairos = linea.bloqueada ? linea.precioReferencia : precio;
    return {n,
            linea.medicamento(),
            cantidad(linea.cantidad).value_or(1),
            precio,
            RegionalFormat::parseNumber(RegionalFormat::formatNumber(kairos)).value_or(0),
            linea.bloqueada ? linea.cMedicamentoPrecio : 0};
}

Grabado grabar(TSeguridad& db, int cprestador, const RecetaAbierta& abierta,
               std::array<LineaDispensa, 4>& lineas, bool pmi, const ComponerComprobante& comprobante)
{
    if (lineas[0].medicamento().size() < 3 && lineas[1].medicamento().size() < 3)
        return Grabado::SinMedicamentos;
    std::array<Linea, 4> grabadas;
    for (int n = 1; n <= 4; ++n) {
        LineaDispensa& l = lineas[size_t(n - 1)];
        // The caller's lines are changed here: a line without a reference price takes its charged
        // price as one.
        if (l.precioReferencia == 0)
            l.precioReferencia = RegionalFormat::parseNumber(l.precio).value_or(0);
        grabadas[size_t(n - 1)] = lineaGrabada(n, l);
    }
    // A delivery without a code skips the line-count cases altogether.
    if (abierta.sinCodigo)
        return grabarEntrega(db, cprestador, abierta, grabadas, pmi, comprobante) ? Grabado::Si : Grabado::No;
    if (casoGrabado(abierta.cantidadMedicamentos, abierta.cantidadMedicamentos2) == Caso::Ninguno)
        return Grabado::Nada;
    return grabarReceta(db, cprestador, abierta, grabadas, pmi, comprobante);
}

Grabado grabarReceta(TSeguridad& db, int cprestador, const RecetaAbierta& abierta,
                     const std::array<Linea, 4>& lineas, bool pmi, const ComponerComprobante& comprobante)
{
    const Caso caso = casoGrabado(abierta.cantidadMedicamentos, abierta.cantidadMedicamentos2);
    std::array<bool, 4> conMedicamento{};
    for (size_t i = 0; i < 4; ++i)
        conMedicamento[i] = !lineas[i].medicamento.isEmpty();
    Batch b(db);
    Transaction t(db, b);
    QList<int> escrituras;
    for (const Paso& paso : planGrabado(caso, abierta.cantidadMedicamentos2, conMedicamento))
        escrituras << encolar(
            db, b,
            escribirLinea(paso.escritura(), lineas[size_t(paso.linea - 1)], abierta.cinterno, cprestador));
    if (pmi)
        marcarPmi(db, b, abierta.cinterno);
    const bool conComprobante = Comprobante::pedirAfiliado(db, b, abierta.cafiliado);
    try {
        b.run();
    } catch (const OperationAborted& abort) {
        // A duplicate key means the line was already inserted, which is reported as YaEntregada;
        // any other abort propagates.
        if (!isDuplicateKey(abort.error()))
            throw;
        return Grabado::YaEntregada;
    }
    for (int i : escrituras) {
        // An update matching no row (already dispensed or absent) affects 0 rows. Anything but
        // exactly 1 returns before the commit.
        if (b.result(i).affectedRows != 1)
            return Grabado::YaEntregada;
    }
    // Without an affiliate for the voucher the batch has run but nothing is committed.
    if (!conComprobante)
        return Grabado::No;
    commitThenCompose(db, t, lineasGrabadas(db, cprestador, abierta.cinterno, lineas), comprobante);
    return Grabado::Si;
}

bool grabarEntrega(TSeguridad& db, int cprestador, const RecetaAbierta& abierta,
                   const std::array<Linea, 4>& lineas, bool pmi, const ComponerComprobante& comprobante)
{
    const QString& cinterno = abierta.cinternoEntrega;
    Batch b(db);
    Transaction t(db, b);
    // Every filled line is inserted. Unlike grabarReceta, no affected-row or duplicate-key check
    // is made, so a failing run propagates its exception.
    for (const Linea& l : lineas) {
        if (!l.medicamento.isEmpty())
            encolar(db, b, escribirLinea(Escritura::SinCodigo, l, cinterno, cprestador));
    }
    if (pmi)
        marcarPmi(db, b, cinterno);
    const bool conComprobante = Comprobante::pedirAfiliado(db, b, abierta.cafiliado);
    b.run();
    if (!conComprobante)
        return false;
    commitThenCompose(db, t, lineasGrabadas(db, cprestador, cinterno, lineas), comprobante);
    return true;
}

} // namespace Dispensacion
