#pragma once
// Helpers for the benchmarks: the latency proxy in front of the test database and the round trips
// it counts, and the figures printed as one line each.
#include "data/DbTypes.h"
#include "support/LatencyProxy.h"
#include "support/Session.h"

#include <QString>

namespace Bench {

// The benchmarks' latency proxy in front of the test server, on a thread of this process: a
// round trip of VELMORA_PROXY_RTT_MS (40) milliseconds, and a new connection costing what it
// costs on a real link (three round trips) unless VELMORA_PROXY_REAL_CONNECT is 0.
LatencyProxy& proxy(const DbSettings& direct);
// The test database's settings reached through that proxy.
DbSettings throughProxy(DbSettings direct);
// The round trip the proxy adds, in milliseconds.
double proxyRttMs();
// The round trips clients have waited for through the proxy so far, counted from the protocol.
double roundTrips();
// Peak resident memory of this process in MiB.
double peakMemoryMiB();
void print(const QString& name, const QString& figure);
// A flow's line: its wall time, its round trips, the lower bound at the proxy's round trip
// and the ratio between the two.
void printFlow(const QString& flow, double ms, double trips);
// The demo's pharmacy signed in through the proxy and on its screen; ends the benchmark otherwise.
void signInPharmacy(Session& session);

} // namespace Bench
