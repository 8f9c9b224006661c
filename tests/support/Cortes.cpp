/*
 * Checks that a write either lands whole or not at all when the proxy drops the connection before
 * each of its commands, and that a lost COMMIT answer still reads as success. comandosHastaCommit
 * decides how many cuts to try. cortarEnCadaComando then runs the whole write, each cut followed
 * by a retry, and finally the lost answer.
 */
#include "support/Cortes.h"

#include <QTest>

namespace Cortes {

namespace {

// Commands up to the write's last COMMIT (alone, or among the statements of a batch), counted
// from the first the action sends.
int comandosHastaCommit(const QList<QByteArray>& textos)
{
    for (qsizetype i = textos.size() - 1; i >= 0; --i) {
        // A batch carries its COMMIT after a statement separator, so that form counts too;
        // scanning from the end finds the last one, e.g. texts [SET, INSERT, COMMIT] give 3.
        if (textos[i].startsWith("COMMIT") || textos[i].contains("\n;\nCOMMIT"))
            return int(i + 1);
    }
    return 0;
}

} // namespace

std::function<bool(const QStringList&)> conMensaje(const QString& exito, std::function<bool()> luego)
{
    return [exito, luego](const QStringList& mensajes) {
        return mensajes.contains(exito) && (!luego || luego());
    };
}

int cortarEnCadaComando(LatencyProxy& proxy, const Escritura& e)
{
    e.preparar();
    const QString antes = e.filas();
    proxy.cutAtCommand(0);
    e.escribir();
    const QList<QByteArray> textos = proxy.commandTexts();
    const int n = comandosHastaCommit(textos);
    const QString despues = e.filas();
    // The uncut run must succeed, send a COMMIT and change the rows, or no cut would prove
    // anything.
    if (!e.exito(e.mensajes()) || n == 0 || despues == antes) {
        QTest::qFail("the write does not succeed whole, or sends no COMMIT", __FILE__, __LINE__);
        return 0;
    }
    for (int k = 1; k <= n; ++k) {
        e.preparar();
        proxy.cutAtCommand(k);
        e.escribir();
        const QStringList vistos = e.mensajes();
        const QString cortada = e.filas();
        const QByteArray donde = "cut at command " + QByteArray::number(k) + ": " + textos.value(k - 1);
        // An empty message list means the user was told nothing, which also breaks the rule.
        if (e.exito(vistos) || vistos.isEmpty()) {
            QTest::qFail(donde + " showed " + vistos.join(" | ").toUtf8(), __FILE__, __LINE__);
            return k;
        }
        if (cortada != antes) {
            QTest::qFail(donde + " left rows: " + cortada.toUtf8(), __FILE__, __LINE__);
            return k;
        }
        proxy.cutAtCommand(0);
        e.escribir();
        if (!e.exito(e.mensajes()) || e.filas() != despues) {
            QTest::qFail(donde + ": the same write did not succeed afterwards", __FILE__, __LINE__);
            return k;
        }
    }
    e.preparar();
    proxy.loseAnswerTo(n);
    e.escribir();
    // Clears the proxy's counters and lost-answer setting so later steps of the test pass through
    // untouched.
    proxy.cutAtCommand(0);
    const QStringList vistos = e.mensajes();
    if (!e.exito(vistos) || e.filas() != despues) {
        QTest::qFail("answer to " + textos.value(n - 1) + " lost: showed " + vistos.join(" | ").toUtf8() +
                         ", rows " + e.filas().toUtf8(),
                     __FILE__, __LINE__);
        return n;
    }
    return n;
}

} // namespace Cortes
