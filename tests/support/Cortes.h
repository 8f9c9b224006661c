#pragma once
// A multi-row write with the connection cut in the middle: for every command the operation sends
// up to its last COMMIT, the connection drops right there (the command never reaches the server).
// Each time the database must hold none of the write's rows, the user must see no success, and
// the same operation, done again, must then succeed. Then the COMMIT reaches the server and its
// answer is lost on the way back: the database must hold the write once, and the user must be
// told that it succeeded, with what follows a success.
#include "support/LatencyProxy.h"

#include <QStringList>
#include <functional>

namespace Cortes {

struct Escritura
{
    // Puts the database and the window in the state the write starts from.
    std::function<void()> preparar;
    // The user's action that writes, from that state or from the state a failure left.
    std::function<void()> escribir;
    // The rows the write changes, as text without generated keys or clocks.
    std::function<QString()> filas;
    // The messages shown since the last call.
    std::function<QStringList()> mensajes;
    // Whether the user was told that the write succeeded (by these messages, or the screen shown).
    std::function<bool(const QStringList& mensajes)> exito;
};

// Success told by a message, and by what follows it when `luego` is given (the screen shown).
std::function<bool(const QStringList&)> conMensaje(const QString& exito, std::function<bool()> luego = {});

// Runs the write once whole, then once cut at each of its commands up to the last COMMIT, then once
// with the answer to that COMMIT lost; returns the number of cuts tried (the calling test fails on
// the first run that breaks the rule).
int cortarEnCadaComando(LatencyProxy& proxy, const Escritura& e);

} // namespace Cortes
