#pragma once
// The pharmacy's history: the lines it dispensed in the last 90 days (prescriptions and
// deliveries), searched by order number or DNI; the data to reprint an order's voucher; and the
// annulment of an order's dispensation. Everything acts on the given pharmacy's rows only, and
// every value travels bound.
#include "pharmacy/Comprobante.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class NamedQuery;
class TSeguridad;

namespace Historial {

struct Fila
{
    QDate fecha;
    QString cantidad;
    QString medicamento;
    QString nroOrden; // branch, "-", number
    QString cinterno;
};

// The history's text for the signed-in pharmacy (:cprestador) and a search text: an order number
// when it holds a "-", else a DNI; no search when empty. The search lines (positions 24 and 53)
// compare the text (:busqueda) as the stored ones do; an order number is also compared as its
// branch and number (:sucursal, :numero), which the orders' unique keys find.
void prepararBusqueda(NamedQuery& q, int cprestador, const QString& busqueda);

// The lines of the pharmacy `cprestador`, filtered by `busqueda` when it is not empty, newest
// first. The query is left closed and its search lines empty.
QList<Fila> cargar(TSeguridad& db, int cprestador, const QString& busqueda);

// The order is a delivery (entregas_enca), not a prescription.
bool esEntrega(TSeguridad& db, const QString& cinterno);

struct Reimpresion
{
    QString sigla;
    QString plan;
    QString cobertura;
    bool pmi = false;
    QString persona;
    QString dni;
    QList<Comprobante::LineaEntregada> lineas;
};
// The reprint values of an order, from the pharmacy's own lines of it; none when no line of the
// order is the pharmacy's any more (annulled since the list was read).
std::optional<Reimpresion> reimpresion(TSeguridad& db, int cprestador, const QString& cinterno);

// What an annulment of an order must do: whether it is a delivery, and whether lines were added to
// the prescription at dispensing (the lines qRecetaDefectuosa finds).
struct PlanAnulacion
{
    bool entrega = false;
    bool lineasAgregadas = false;
};
PlanAnulacion planAnulacion(TSeguridad& db, const QString& cinterno);

// Annuls the pharmacy's dispensation of an order in one transaction: a delivery's lines are
// deleted; a prescription's lines added at dispensing are deleted and its prescribed lines lose
// their dispensation, so the prescription can be dispensed again. False when no line of the
// pharmacy was left to annul. Database errors abort (OperationAborted); a COMMIT whose answer is
// lost counts as done when no line of the pharmacy is found on the order.
bool anular(TSeguridad& db, int cprestador, const QString& cinterno, const PlanAnulacion& plan);

} // namespace Historial
