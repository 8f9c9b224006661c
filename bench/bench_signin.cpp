// Signing in through the latency proxy: wall time against the network's lower bound (the
// round trips the statements and connections need, times the proxy's round trip).
#include "BenchSupport.h"
#include "support/Session.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_signin"), true);
    ScriptedDialogs::install();
    TSeguridad db(Bench::throughProxy(tdb.settings()));
    TFMulti win(db);
    win.show();
    Gui::waitFor([&] { return db.connected(); }, 30000);

    const DbSettings direct = tdb.settings();
    const Bench::ServerCounters before = Bench::serverCounters(direct);
    QElapsedTimer clock;
    clock.start();
    auto* eCuil = Gui::control<QLineEdit>(&win, QStringLiteral("eCuil"));
    auto* eClave = Gui::control<QLineEdit>(&win, QStringLiteral("eClave"));
    Gui::type(eCuil, QStringLiteral("30712345671"));
    Gui::type(eClave, QStringLiteral("4321"));
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("bIngresar")));
    Gui::control<QComboBox>(&win, QStringLiteral("ComboBox1"))->setCurrentIndex(0);
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("Button48")));
    const double ms = double(clock.elapsed());
    const double trips = Bench::roundTripsSince(direct, before);
    const double bound = trips * Bench::proxyRttMs();
    Bench::print(QStringLiteral("sign-in at %1 ms round trip").arg(Bench::proxyRttMs()),
                 QStringLiteral("%1 ms for %2 round trips (bound %3 ms): ratio %4")
                     .arg(ms, 0, 'f', 0)
                     .arg(trips)
                     .arg(bound, 0, 'f', 0)
                     .arg(ms / bound, 0, 'f', 2));
    return 0;
}
