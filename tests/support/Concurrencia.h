#pragma once
// Several clients writing at the same moment, as clinics do: each on a thread and a data module
// (connection) of its own.
#include "data/DbTypes.h"

#include <functional>

class TSeguridad;

namespace Concurrencia {

// Starts `clientes` threads together; each makes its own data module on `settings` and runs
// `escribir(db, cliente)` `veces` times. Returns how many runs ended on a database failure
// (OperationAborted); -1 when a thread did not end within two minutes.
int enParalelo(const DbSettings& settings, int clientes, int veces,
               const std::function<void(TSeguridad& db, int cliente)>& escribir);

} // namespace Concurrencia
