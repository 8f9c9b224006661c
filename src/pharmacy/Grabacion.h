#pragma once
// Recording a dispensation: the lines of the dispensing form written to the prescription, or to a
// delivery order, in one transaction with the voucher composed inside it: all or nothing.
#include "pharmacy/Comprobante.h"
#include "pharmacy/Dispensacion.h"
#include "pharmacy/Receta.h"

#include <functional>

class TSeguridad;

namespace Dispensacion {

enum class Grabado { Si, No, YaEntregada, SinMedicamentos, Nada };

// Composes the voucher from the recording's affiliate (its lookup travels with the lines).
using ComponerComprobante = std::function<void(const Comprobante::Afiliado&)>;

// Line n (1 to 4) of the form as it is written. A line typed by hand (not locked) has no price
// code, and its own price as reference; the reference price goes with the 15 significant digits
// the price itself is written with.
Linea lineaGrabada(int n, const LineaDispensa& linea);

// Records the open prescription's dispensation from the form's lines, whose prices and quantities
// the form has completed. Before anything is sent: when neither of the first two lines holds 3
// characters, nothing is (SinMedicamentos); then each zero reference price takes its line's price,
// and the line keeps it. A delivery order found without a code is recorded by grabarEntrega (Si or
// No); a prescription found by code by grabarReceta, unless a negative line count leaves nothing to
// write (Nada).
Grabado grabar(TSeguridad& db, int cprestador, const RecetaAbierta& abierta,
               std::array<LineaDispensa, 4>& lineas, bool pmi, const ComponerComprobante& comprobante);

// The prescription found by code, by the pharmacy `cprestador`: each filled line updates its
// prescribed line or inserts a new one as the plan for its line counts says, and the order gets
// the P.M.I. mark when `pmi` asks for it. The transaction's start, the lines, the mark and the
// voucher's affiliate lookup travel in one round trip, and the commit
// follows only when every line wrote exactly one row: a line already dispensed (by a recording
// that got there first) or missing rolls everything back (YaEntregada). An affiliate key that is
// not a number leaves no voucher and rolls back too (No). Database errors abort (OperationAborted)
// after the rollback; a COMMIT whose answer is lost counts as done when every line is found on the
// order as it was written.
Grabado grabarReceta(TSeguridad& db, int cprestador, const RecetaAbierta& abierta,
                     const std::array<Linea, 4>& lineas, bool pmi, const ComponerComprobante& comprobante);

// The delivery order found without a code: one new line per filled line, and the P.M.I. mark when
// `pmi` asks for it, together. False when there is no voucher. A lost answer to its COMMIT is
// found out as for a prescription.
bool grabarEntrega(TSeguridad& db, int cprestador, const RecetaAbierta& abierta,
                   const std::array<Linea, 4>& lineas, bool pmi, const ComponerComprobante& comprobante);

} // namespace Dispensacion
