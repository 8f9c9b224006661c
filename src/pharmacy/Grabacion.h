#pragma once
// Recording a dispensation: the lines of the dispensing form written to the prescription, or to a
// delivery order, in one transaction with the voucher composed inside it: all or nothing.
#include "pharmacy/Dispensacion.h"
#include "pharmacy/Receta.h"

#include <functional>

class TSeguridad;

namespace Dispensacion {

enum class Grabado { Si, No, YaEntregada };

// The prescription the lookup found, by the signed-in pharmacy: each filled line updates its
// prescribed line or inserts a new one as the plan for its line counts says. Every line is written exactly
// once: a line already dispensed (by a recording that got there first) or missing rolls everything back
// (YaEntregada). `comprobante` composes the voucher; false rolls back too (No). Database errors
// abort (OperationAborted) after the rollback.
Grabado grabarReceta(TSeguridad& db, const Receta& receta, const std::array<Linea, 4>& lineas,
                     const std::function<bool()>& comprobante);

// A delivery order without a code: one new line per filled line. False when `comprobante` fails.
bool grabarEntrega(TSeguridad& db, const QString& cinterno, const std::array<Linea, 4>& lineas,
                   const std::function<bool()>& comprobante);

} // namespace Dispensacion
