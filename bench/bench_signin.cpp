// Start-up and signing in through the latency proxy: the connections and round trips from start
// to the sign-in screen ready, and the sign-in's wall time against the network's lower bound (the
// round trips the statements and connections need, times the proxy's round trip).
#include "BenchSupport.h"
#include "support/Session.h"

#include <QElapsedTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_signin"), true);
    LatencyProxy& proxy = Bench::proxy(tdb.settings());
    Session session(proxy.through(tdb.settings()));
    Bench::print(QStringLiteral("start-up to sign-in ready through the proxy"),
                 QStringLiteral("%1 connection(s), %2 round trips").arg(proxy.connections()).arg(Bench::roundTrips()));

    const double before = Bench::roundTrips();
    QElapsedTimer clock;
    clock.start();
    session.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
    const double ms = double(clock.elapsed());
    const double trips = Bench::roundTrips() - before;
    Bench::printFlow(QString::fromUtf8("sign-in"), ms, trips);
    return 0;
}
