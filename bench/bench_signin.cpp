// Signing in through the latency proxy: wall time against the network's lower bound (the
// round trips the statements and connections need, times the proxy's round trip).
#include "BenchSupport.h"
#include "support/Session.h"

#include <QElapsedTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_signin"), true);
    Session session(Bench::throughProxy(tdb.settings()));

    const DbSettings direct = tdb.settings();
    const Bench::ServerCounters before = Bench::serverCounters(direct);
    QElapsedTimer clock;
    clock.start();
    session.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
    const double ms = double(clock.elapsed());
    const double trips = Bench::roundTripsSince(direct, before);
    Bench::printFlow(QString::fromUtf8("sign-in"), ms, trips);
    return 0;
}
