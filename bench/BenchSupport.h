#pragma once
// Helpers for the benchmarks: the settings of the database behind the latency proxy, the
// round trips a connection made, and the figures printed as one line each.
#include "data/DbTypes.h"
#include "support/Session.h"

#include <QString>

namespace Bench {

// The test database's settings reached through the latency proxy started by bench/run.
DbSettings throughProxy(DbSettings direct);
// The round trip the proxy adds, in milliseconds.
double proxyRttMs();
// The server's counts of client statements and of connections so far (all clients).
struct ServerCounters
{
    qint64 questions = 0;
    qint64 connections = 0;
};
ServerCounters serverCounters(const DbSettings& direct);
// Network round trips a flow needed since `before`: one per statement, one and a half per
// connection (handshake and login).
double roundTripsSince(const DbSettings& direct, const ServerCounters& before);
// Peak resident memory of this process in MiB.
double peakMemoryMiB();
void print(const QString& name, const QString& figure);
// A flow's line: its wall time, its round trips, the lower bound at the proxy's round trip
// and the ratio between the two.
void printFlow(const QString& flow, double ms, double trips);
// The demo's pharmacy signed in through the proxy and on its screen; ends the benchmark otherwise.
void signInPharmacy(Session& session);

} // namespace Bench
