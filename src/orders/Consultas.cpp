/*
 * Reads and writes consultation records of orders in hc_consultas: whether one exists, creating
 * one in a batch, recording a validation code, checking that code was stored, building
 * prescription lines, and saving a report. grabarInforme puts a locked read of dispensed lines,
 * the prescription inserts and the report update into one batch inside a transaction. It commits
 * only when nothing was dispensed and a record was reported, and otherwise returns why not.
 */
#include "orders/Consultas.h"

#include "data/Columnas.h"
#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <limits>

namespace {

// Any row for the cinterno counts as an existing consultation.
const QString kExisteConsulta =
    QStringLiteral("SELECT cinterno  from HC_CONSULTAS WHERE cinterno= :cinterno");
// The new record always has NDETALLE 1 and SI_INFORMADO 0: the order's first line, not yet
// reported.
const QString kCrearConsulta =
    QStringLiteral("INSERT INTO hc_consultas (cpersona, cinterno, ndetalle, cprestador, cnomenclador, fecha, "
                   "si_informado, falta) "
                   "VALUES (:cpersona,:cinterno, 1,:cprestador,:cnomenclador,:fecha ,0,:falta)");
// The code goes only to a record that has none: another desk may have validated the order since
// its orders were loaded here.
const QString kRegistrarCodigo = QStringLiteral(
    "UPDATE hc_consultas SET hc_consultas.CVALIDACION= :codigo, hc_consultas.FMODI=NOW() WHERE "
    "hc_consultas.CINTERNO= :cinterno AND hc_consultas.CVALIDACION IS NULL");
// The same as kRegistrarCodigo, but it also stamps FVALIDACION.
const QString kRegistrarCodigoYFecha =
    QStringLiteral("UPDATE hc_consultas SET hc_consultas.CVALIDACION= :codigo, hc_consultas.FMODI=NOW(), "
                   "hc_consultas.FVALIDACION=NOW() WHERE hc_consultas.CINTERNO= :cinterno "
                   "AND hc_consultas.CVALIDACION IS NULL");
// The report goes into the order's first consultation record.
const QString kInformarConsulta = QStringLiteral(
    "UPDATE hc_consultas SET hc_consultas.SI_INFORMADO = 1, hc_consultas.INFORME = :informe, "
    "hc_consultas.FMODI = :fmodi WHERE hc_consultas.CINTERNO= :cinterno ORDER BY hc_consultas.NDETALLE ASC LIMIT 1");

// The order's lines a pharmacy dispensed, read under lock so that no dispensation comes in between.
const QString kLineasEntregadas = QStringLiteral(
    "SELECT NDETALLE FROM ordenes_deta_receta WHERE CINTERNO = :cinterno AND CFARMACIA_ENTREGA IS NOT NULL "
    "FOR UPDATE");

// Written as USUALTA on every prescription line.
constexpr int kUsuario = 7104;

// A prescription line of the report, with the columns the prescription table's query sets. New
// lines go in through the view of the new lines: a provider's own account reads the lines through
// a view that takes no writes.
Statement lineaDeReceta(const QString& cinterno, const Consultas::LineaReceta& linea, const QDateTime& falta)
{
    // Both quantity columns are 1, and the same medicine text fills MEDICAMENTO and PRESENTACION,
    // each fitted to its own column width.
    return insertStatement(QStringLiteral("ordenes_deta_receta_altas"),
                           {{QStringLiteral("CINTERNO"), cinterno},
                            {QStringLiteral("NDETALLE"), linea.ndetalle},
                            {QStringLiteral("CMEDICAMENTO_PRECIO"), linea.cmedicamentoPrecio},
                            {QStringLiteral("MEDICAMENTO"),
                             SqlText::columnText(linea.medicamento, Columnas::kMedicamentoReceta)},
                            {QStringLiteral("PRESENTACION"),
                             SqlText::columnText(linea.medicamento, Columnas::kPresentacionReceta)},
                            {QStringLiteral("CANTIDAD"), 1},
                            {QStringLiteral("CANTIDAD_AUTORIZADA"), 1},
                            {QStringLiteral("FALTA"), falta},
                            {QStringLiteral("USUALTA"), kUsuario}});
}

} // namespace

namespace Consultas {

std::optional<int> numeroDni(const QString& text)
{
    // Only an optional sign and digits, after trimming, pass. "12,5" or "1.000" is rejected before
    // the regional parser could read separators.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text.trimmed()).hasMatch())
        return std::nullopt;
    const auto value = RegionalFormat::parseNumber(text);
    // Out-of-int values are refused; "3000000000", for example, gives nullopt.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

bool existeConsulta(TSeguridad& db, const QString& cinterno)
{
    AuxStatement q(db, kExisteConsulta, {{QStringLiteral("cinterno"), cinterno}});
    q->open();
    return !q->isEmpty();
}

int crearConsulta(TSeguridad& db, Batch& batch, const OrdenValidada& orden)
{
    // FALTA is today's date; fecha is the order's load date.
    AuxStatement q(db, kCrearConsulta,
                   {{QStringLiteral("cinterno"), orden.cinterno},
                    {QStringLiteral("cpersona"), orden.cpersona},
                    {QStringLiteral("cprestador"), orden.cprestador},
                    {QStringLiteral("cnomenclador"), orden.cnomenclador},
                    {QStringLiteral("fecha"), orden.fechaCarga},
                    {QStringLiteral("falta"), QDate::currentDate()}});
    return batch.execSql(*q);
}

int registrarCodigo(TSeguridad& db, Batch& batch, const QString& cinterno, const QString& codigo,
                    bool conFechaValidacion)
{
    // The IS NULL clause means an order that already has a code is left untouched (no row
    // changes); conFechaValidacion chooses whether FVALIDACION is stamped too.
    AuxStatement q(db, conFechaValidacion ? kRegistrarCodigoYFecha : kRegistrarCodigo,
                   {{QStringLiteral("cinterno"), cinterno}, {QStringLiteral("codigo"), codigo}});
    return batch.execSql(*q);
}

StoredCheck codigoRegistrado(TSeguridad& db, const QString& cinterno, const QString& codigo)
{
    // One matching row is the expected count for the check.
    return rowsStored(
        db,
        Statement(QStringLiteral("SELECT COUNT(*) FROM hc_consultas WHERE CINTERNO = :cinterno AND "
                                 "CVALIDACION = :codigo"))
            .bind(QStringLiteral("cinterno"), cinterno)
            .bind(QStringLiteral("codigo"), codigo),
        1);
}

QList<LineaReceta> recetaDelInforme(const QString& medicamento1, qint64 codigo1, const QString& medicamento2,
                                    qint64 codigo2)
{
    QList<LineaReceta> lineas;
    // Without a first medicine there is no prescription, even if a second is given: ("", 0, "X",
    // 5) gives an empty list.
    if (medicamento1.isEmpty())
        return lineas;
    lineas.append({1, codigo1, medicamento1});
    if (!medicamento2.isEmpty())
        lineas.append({2, codigo2, medicamento2});
    return lineas;
}

QList<LineaReceta> recetaDeLaEdicion(const QString& medicamento1, qint64 codigo1, const QString& medicamento2,
                                     qint64 codigo2)
{
    QList<LineaReceta> lineas;
    // Texts of one character or less are skipped and line numbers stay consecutive: ("A", 3,
    // "Ibuprofeno", 7) gives a single line {1, 7, "Ibuprofeno"}.
    if (medicamento1.length() > 1)
        lineas.append({int(lineas.size()) + 1, codigo1, medicamento1});
    if (medicamento2.length() > 1)
        lineas.append({int(lineas.size()) + 1, codigo2, medicamento2});
    return lineas;
}

Informe grabarInforme(TSeguridad& db, const QString& cinterno, const QString& informe,
                      const QList<LineaReceta>& receta)
{
    // One timestamp serves FALTA, FMODI and the read-back check, so the check can match FMODI
    // exactly.
    const QDateTime ahora = QDateTime::currentDateTime();
    Batch b(db);
    Transaction t(db, b);
    // The locked read is added only when there is a prescription; -1 marks that there is none.
    const int entregadas =
        receta.isEmpty() ? -1
                         : b.add(Statement(kLineasEntregadas).bind(QStringLiteral("cinterno"), cinterno));
    const auto entregado = [&] {
        // True only when the locked read ran and found at least one dispensed line.
        return entregadas >= 0 && b.ran(entregadas) && !b.result(entregadas).rows.isEmpty();
    };
    // The inserts come after the locked read in the same batch.
    for (const LineaReceta& linea : receta)
        b.add(lineaDeReceta(cinterno, linea, ahora));
    const int informar = b.add(Statement(kInformarConsulta)
                                   .bind(QStringLiteral("informe"), informe)
                                   .bind(QStringLiteral("fmodi"), ahora)
                                   .bind(QStringLiteral("cinterno"), cinterno));
    // A dispensed line usually stops the report's line of the same number as a duplicate.
    try {
        // A duplicate key counts as pharmacy dispensing only when the locked read found dispensed
        // lines; any other failure is rethrown.
        b.run();
    } catch (const OperationAborted& abort) {
        if (!isDuplicateKey(abort.error()) || !entregado())
            throw;
        return Informe::EntregadoPorFarmacia;
    }
    // Dispensed lines stop the save even when the batch ran through, and nothing is committed.
    if (entregado())
        return Informe::EntregadoPorFarmacia;
    // No consultation record for the order means zero rows updated; the result is SinConsulta and
    // nothing is committed.
    if (b.result(informar).affectedRows == 0)
        return Informe::SinConsulta;
    // The commit is tied to a read-back expecting exactly one record with this report and this
    // FMODI.
    t.commit(rowsStored(
        db,
        Statement(QStringLiteral("SELECT COUNT(*) FROM hc_consultas WHERE CINTERNO = :cinterno AND "
                                 "SI_INFORMADO = 1 AND INFORME = :informe AND FMODI = :fmodi"))
            .bind(QStringLiteral("cinterno"), cinterno)
            .bind(QStringLiteral("informe"), informe)
            .bind(QStringLiteral("fmodi"), ahora),
        1));
    return Informe::Grabado;
}

} // namespace Consultas
