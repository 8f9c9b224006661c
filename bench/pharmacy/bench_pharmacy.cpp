// The typical dispensation through the latency proxy: the prescription found by DNI and code,
// four packages scanned (the scanner types and presses Enter), F10, and the voucher composed.
// Wall time against the network's lower bound (the round trips the statements and connections
// need, times the proxy's round trip).
#include "BenchSupport.h"
#include "pharmacy/TFarmacia.h"
#include "pharmacy/TImpFarma.h"
#include "support/Session.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_pharmacy"), true);
    Session session(Bench::throughProxy(tdb.settings()));
    Bench::signInPharmacy(session);
    TFMulti& win = *session.win;
    auto& dialogs = *session.dialogs;
    TFarmacia* f = win.farmacia();

    const double before = Bench::roundTrips();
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
    const double trips = Bench::roundTrips() - before;
    const QStringList messages = dialogs.take();
    if (messages != QStringList{QString::fromUtf8("Grabado realizado con éxito. Gracias.")} ||
        !win.impFarma()->mImpFarma->toPlainText().contains(QStringLiteral("Medicamento #2")))
        qFatal("the dispensation was not recorded: %s", qPrintable(messages.join(QStringLiteral(" | "))));
    Bench::printFlow(QString::fromUtf8("typical dispensation"), ms, trips);
    return 0;
}
