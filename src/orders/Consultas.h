#pragma once
// The consultation record of an order (hc_consultas) and the prescription lines of its report
// (ordenes_deta_receta): the statements that validate an order and that store a report.
#include "data/DbTypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Batch;
class TSeguridad;

namespace Consultas {

// The DNI typed on the order screen as a whole number; nullopt when it is empty or not one.
std::optional<int> numeroDni(const QString& text);

// The order line that a validation records.
struct OrdenValidada
{
    QString cinterno;
    qint64 cpersona = 0;
    qint64 cprestador = 0;
    int cnomenclador = 0;
    QDate fechaCarga;
};

// The validated order as the report screen heads it: its number (branch and order) and its
// patient.
struct OrdenDelInforme
{
    QString sucursal;
    QString orden;
    QString dni;
    QString persona;
    bool femenino = false;
    QDate fecNac;
};

// Whether the order already has a consultation record.
bool existeConsulta(TSeguridad& db, const QString& cinterno);
// Queues in `batch` the creation of the order's consultation record: detail 1, not reported,
// dated with the order's load date, created today (the local date). Its index in the batch.
int crearConsulta(TSeguridad& db, Batch& batch, const OrdenValidada& orden);
// Queues the validation code for the order's consultation record, which takes it only while it
// has none (the statement's count is then 1); an existing record also gets its validation time.
int registrarCodigo(TSeguridad& db, Batch& batch, const QString& cinterno, const QString& codigo,
                    bool conFechaValidacion);
// The order's record holds the code: the validation is stored.
StoredCheck codigoRegistrado(TSeguridad& db, const QString& cinterno, const QString& codigo);

// One prescribed medicine of a report.
struct LineaReceta
{
    int ndetalle = 0;
    qint64 cmedicamentoPrecio = 0;
    QString medicamento; // the catalogue's presentation, as shown in the slot
    bool operator==(const LineaReceta&) const = default;
};

// The lines of a report written right after the validation: slot #1 when it holds a medicine
// (detail 1), and slot #2 (detail 2) only together with slot #1.
QList<LineaReceta> recetaDelInforme(const QString& medicamento1, qint64 codigo1, const QString& medicamento2,
                                    qint64 codigo2);
// The lines of a report completed later from the history: each slot holding more than one
// character, numbered in order among the filled ones.
QList<LineaReceta> recetaDeLaEdicion(const QString& medicamento1, qint64 codigo1, const QString& medicamento2,
                                     qint64 codigo2);

enum class Informe { Grabado, SinConsulta, EntregadoPorFarmacia };
// What the doctor reads when the report's medicines cannot be stored (EntregadoPorFarmacia).
constexpr auto kEntregadoPorFarmacia = "La orden ya tiene medicación entregada por una farmacia; quite los "
                                       "medicamentos para guardar el informe.";

// Stores a report in one transaction: the prescription lines, then the report text in the first
// consultation record of the order (reported, changed now), all sent in one round trip, then the
// commit. Nothing is written when the order has no consultation record (SinConsulta), or when the
// report has medicines and a pharmacy has dispensed lines of the order already, such as a delivery
// by order (EntregadoPorFarmacia): its lines take the numbers the report's would. A database error
// rolls everything back and aborts the operation; a COMMIT whose answer is lost counts as done when
// the record is found reported with this text at this time.
Informe grabarInforme(TSeguridad& db, const QString& cinterno, const QString& informe,
                      const QList<LineaReceta>& receta);

} // namespace Consultas
