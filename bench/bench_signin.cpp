// Start-up and signing in through the latency proxy: the connections and round trips from start
// to the sign-in screen ready, and the sign-in's wall time against the network's lower bound (the
// round trips the statements and connections need, times the proxy's round trip). Then the same
// sign-in with own accounts, on a machine that holds a doctor's and a pharmacy's: as the first
// account (the doctor's, on the connection of the connectivity check), and as the other (a new
// connection).
#include "BenchSupport.h"
#include "data/DeploymentSettings.h"
#include "support/Session.h"

#include <QElapsedTimer>

namespace {

void timedSignIn(Session& session, const QString& flow, const QString& cuit, const QString& key)
{
    const double before = Bench::roundTrips();
    QElapsedTimer clock;
    clock.start();
    session.signIn(cuit, key, 0);
    const double ms = double(clock.elapsed());
    if (session.win->sesion().cuil != cuit)
        qFatal("%s did not sign in: %s", qPrintable(cuit), qPrintable(session.dialogs->take().join(u" | ")));
    Bench::printFlow(flow, ms, Bench::roundTrips() - before);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    {
        TestDatabase tdb(QStringLiteral("b_signin"), true);
        LatencyProxy& proxy = Bench::proxy(tdb.settings());
        Session session(proxy.through(tdb.settings()));
        Bench::print(QStringLiteral("start-up to sign-in ready through the proxy"),
                     QStringLiteral("%1 connection(s), %2 round trips").arg(proxy.connections()).arg(Bench::roundTrips()));
        timedSignIn(session, QStringLiteral("sign-in"), QStringLiteral("30712345671"), QStringLiteral("4321"));
    }

    qputenv("VELMORA_TEST_CUENTAS", "1");
    TestDatabase own(QStringLiteral("b_signin"), true);
    const QString file = own.deploymentFile({QStringLiteral("20223456783"), QStringLiteral("30712345671")});
    for (const auto& [flow, cuit, key] :
         {std::tuple("sign-in as the first own account", "20223456783", "2468"),
          std::tuple("sign-in as another own account", "30712345671", "4321")}) {
        Session session(Bench::throughProxy(DeploymentSettings::load(file)));
        session.stopAnnouncements();
        timedSignIn(session, QString::fromUtf8(flow), QString::fromUtf8(cuit), QString::fromUtf8(key));
    }
    return 0;
}
