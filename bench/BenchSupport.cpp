/*
 * Keeps one latency proxy per process, created by the first call to proxy() from the direct
 * settings' port and the round trip read from the environment; later calls return that same proxy
 * whatever settings they get. throughProxy and roundTrips read the shared instance, and roundTrips
 * ends the process if no proxy exists yet, so a benchmark must route a session through proxy() or
 * throughProxy() before counting. The print helpers pad each name with dots to 48 characters and
 * put the figure after it.
 */
#include "BenchSupport.h"

#include "pharmacy/TFarmacia.h"

#include <QTextStream>
#include <sys/resource.h>

namespace Bench {

namespace {

std::unique_ptr<LatencyProxy>& theProxy()
{
    static std::unique_ptr<LatencyProxy> p;
    return p;
}

} // namespace

double proxyRttMs()
{
    return qEnvironmentVariable("VELMORA_PROXY_RTT_MS", QStringLiteral("40")).toDouble();
}

LatencyProxy& proxy(const DbSettings& direct)
{
    std::unique_ptr<LatencyProxy>& p = theProxy();
    if (!p) {
        p = std::make_unique<LatencyProxy>(direct.port, int(proxyRttMs()));
        // Real connection cost stays on unless the variable is exactly "0"; any other value, or
        // none, keeps it on.
        p->setRealConnect(qEnvironmentVariable("VELMORA_PROXY_REAL_CONNECT", QStringLiteral("1")) != u"0");
    }
    return *p;
}

DbSettings throughProxy(DbSettings direct)
{
    return proxy(direct).through(direct);
}

double roundTrips()
{
    if (!theProxy())
        qFatal("bench: no flow went through the proxy");
    return theProxy()->roundTrips();
}

double peakMemoryMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in KiB, so 204800 gives 200.0 MiB.
    return double(u.ru_maxrss) / 1024.0;
}

void print(const QString& name, const QString& figure)
{
    QTextStream(stdout) << name.leftJustified(48, QLatin1Char('.')) << ' ' << figure << Qt::endl;
}

void printFlow(const QString& flow, double ms, double trips)
{
    // The bound is the time the counted round trips alone need: 25 trips at 40 ms give 1000 ms,
    // and a flow taking 1300 ms prints ratio 1.30.
    const double bound = trips * proxyRttMs();
    print(QStringLiteral("%1 at %2 ms round trip").arg(flow).arg(proxyRttMs()),
          QStringLiteral("%1 ms for %2 round trips (bound %3 ms): ratio %4")
              .arg(ms, 0, 'f', 0)
              .arg(trips)
              .arg(bound, 0, 'f', 0)
              .arg(ms / bound, 0, 'f', 2));
}

void signInPharmacy(Session& session)
{
    session.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
    if (session.win->sesion().cprestador != 10450 || session.win->currentPage() != session.win->farmacia())
        qFatal("the pharmacy did not sign in: %s",
               qPrintable(session.dialogs->take().join(QStringLiteral(" | "))));
    // Discards the sign-in's messages so each flow's own check sees only what that flow produced.
    session.dialogs->take();
}

} // namespace Bench
