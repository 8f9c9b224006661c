// The typical dispensation through the latency proxy: the prescription found by DNI and code,
// four packages scanned (the scanner types and presses Enter), F10, and the voucher composed.
// Wall time against the network's lower bound (the round trips the statements and connections
// need, times the proxy's round trip).
#include "BenchSupport.h"
#include "pharmacy/TFarmacia.h"
#include "pharmacy/TImpFarma.h"
#include "support/Session.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_pharmacy"), true);
    auto& dialogs = ScriptedDialogs::install();
    TSeguridad db(Bench::throughProxy(tdb.settings()));
    TFMulti win(db);
    win.show();
    Gui::waitFor([&] { return db.connected(); }, 30000);
    Gui::type(Gui::control<QLineEdit>(&win, QStringLiteral("eCuil")), QStringLiteral("30712345671"));
    Gui::type(Gui::control<QLineEdit>(&win, QStringLiteral("eClave")), QStringLiteral("4321"));
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("bIngresar")));
    Gui::control<QComboBox>(&win, QStringLiteral("ComboBox1"))->setCurrentIndex(0);
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("Button48")));
    if (db.cprestador != 10450 || win.currentPage() != win.farmacia())
        qFatal("the pharmacy did not sign in: %s", qPrintable(dialogs.take().join(QStringLiteral(" | "))));
    dialogs.take();
    TFarmacia* f = win.farmacia();

    const DbSettings direct = tdb.settings();
    const Bench::ServerCounters before = Bench::serverCounters(direct);
    QElapsedTimer clock;
    clock.start();
    Gui::type(f->eDNIFarmacia, QStringLiteral("33987654"));
    Gui::key(f->eDNIFarmacia, Qt::Key_Return);
    Gui::type(f->eValidacionFarmacia, QStringLiteral("X8C4V"));
    Gui::key(f->eValidacionFarmacia, Qt::Key_Return);
    const char* const paquetes[] = {"7791234500017", "7791234500024", "7791234500031", "7791234500048"};
    for (int n = 1; n <= 4; ++n) {
        Gui::type(f->barras(n), QString::fromLatin1(paquetes[n - 1]));
        Gui::key(f->barras(n), Qt::Key_Return);
        Gui::key(f->cantidad(n), Qt::Key_Return);
    }
    Gui::key(nullptr, Qt::Key_F10);
    const double ms = double(clock.elapsed());
    const double trips = Bench::roundTripsSince(direct, before);
    const double bound = trips * Bench::proxyRttMs();
    const QStringList messages = dialogs.take();
    if (messages != QStringList{QString::fromUtf8("Grabado realizado con éxito. Gracias.")} ||
        !win.impFarma()->mImpFarma->toPlainText().contains(QStringLiteral("Medicamento #2")))
        qFatal("the dispensation was not recorded: %s", qPrintable(messages.join(QStringLiteral(" | "))));
    Bench::print(QStringLiteral("typical dispensation at %1 ms round trip").arg(Bench::proxyRttMs()),
                 QStringLiteral("%1 ms for %2 round trips (bound %3 ms): ratio %4")
                     .arg(ms, 0, 'f', 0)
                     .arg(trips)
                     .arg(bound, 0, 'f', 0)
                     .arg(ms / bound, 0, 'f', 2));
    return 0;
}
