#pragma once
// Orders that this program creates itself, in branch 61 of the order numbering: the attention
// without an order (one consultation line) and the practices of an inpatient. A header row in
// atenciones_sin_orden and its lines in atencion_sin_orden_deta, written as one transaction.
#include "data/AfiliadoActual.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Batch;
struct DbResult;
class NamedQuery;
class Statement;
class TSeguridad;

namespace Ordenes61 {

constexpr int kSucursal = 61;
// The user recorded as the author of the rows this program writes.
constexpr int kUsuarioAlta = 7104;

// The order key: the date as "yymmdd", the time as "HHmmsszzz", then a number from 999 to 9999,
// cut to the 18 characters of the key column.
QString claveOrden(const QDateTime& momento, int aleatorio);
// A key for now, with a random number.
QString claveNueva();

struct Encabezado
{
    qint64 cafiliado = 0;
    qint64 cpersona = 0;
    QString persona;
    std::optional<int> cplan;
    int cordenTipo = 1;
    int cprestadorRealiza = 0;
    // Empty: the column keeps the database's default.
    QString prestadorRealiza;
    QString diagnostico;
    // The hospitalisation the order belongs to, if any. Without a plan of its own, the order takes
    // the plan its admission recorded.
    std::optional<qint64> cinternacion;
};

struct Practica
{
    qint64 cnomenclador = 0;
    QString cpractica;
    QString practica;
    int cprestador = 0;
    // Empty: the column keeps the database's default.
    QString prestador;
};

struct Orden
{
    qint64 corden = 0;
    QString cinterno;
    QDateTime falta;
};

// Sent inside a write transaction: the branch's row is locked until the transaction ends, so that
// the clients taking new numbers of the branch (orders, admissions) take them one after another.
// Locking the newest row instead leaves gap locks that deadlock clients arriving together.
Statement bloqueoDeNumeracion();

// The newest order number of the branch among every provider's orders, as a locking read. It is
// read from the view of the numbers: a provider's own account sees only its own orders in
// atenciones_sin_orden, and every provider's numbers, and nothing else of them, there.
Statement ordenMasAlta();
// The number a new row takes: the newest number read plus one (1 when there is none).
qint64 numeroSiguiente(const DbResult& masAlto);

// Further rows of the operation that writes an order: `tabla` is opened with the order's reads
// (its columns known), and `escribir` queues its rows after the order's lines.
struct Ademas
{
    NamedQuery* tabla = nullptr;
    std::function<void(Batch&, const Orden&)> escribir;
};

// Writes a new order: its number (the highest of the branch plus one, taken under the branch's
// lock so that two clients never take the same), its key, its header and its lines numbered from 1, then
// `ademas` (further rows of the same operation) — all in one transaction, in two round trips. When the server
// answers that another client took the number or the key at the same moment, everything is
// written again with a new number and key. A COMMIT whose answer is lost counts as done when the
// header is found with its number and key. `clave` draws the keys.
Orden grabarOrden(TSeguridad& db, const Encabezado& encabezado, const QList<Practica>& lineas,
                  const Ademas& ademas = {}, const std::function<QString()>& clave = claveNueva);

// The attention without an order of the current affiliate: the doctor who attended, the reason,
// and one consultation line ("42.01.01" "CONSULTA").
Orden grabarAtencionSinOrden(TSeguridad& db, const AfiliadoActual& afiliado, int cprestador,
                             const QString& medico, const QString& motivo,
                             const std::function<QString()>& clave = claveNueva);

} // namespace Ordenes61
