/*
 * Runs one write from many threads at once, each with its own TSeguridad; it counts the runs that
 * end in OperationAborted and returns -1 when any thread overruns its wait.
 */
#include "support/Concurrencia.h"

#include "data/TSeguridad.h"

#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

namespace Concurrencia {

int enParalelo(const DbSettings& settings, int clientes, int veces,
               const std::function<void(TSeguridad& db, int cliente)>& escribir)
{
    std::atomic<int> fallas = 0;
    std::vector<std::unique_ptr<QThread>> hilos;
    for (int c = 0; c < clientes; ++c) {
        hilos.emplace_back(QThread::create([&, c] {
            TSeguridad propia(settings);
            for (int i = 0; i < veces; ++i) {
                try {
                    escribir(propia, c);
                } catch (const OperationAborted&) {
                    ++fallas;
                }
            }
        }));
    }
    for (const auto& h : hilos)
        h->start();
    bool terminados = true;
    for (const auto& h : hilos)
        terminados = h->wait(120000) && terminados;
    return terminados ? fallas.load() : -1;
}

} // namespace Concurrencia
