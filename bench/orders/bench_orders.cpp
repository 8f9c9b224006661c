// The doctor's flow through the latency proxy: the patient's DNI, the order's code, the report
// with two medicines chosen from the vademecum, and saving it. Wall time against the network's
// lower bound (the round trips the statements and connections need, times the proxy's round trip).
#include "BenchSupport.h"
#include "orders/BuscadorVademecum.h"
#include "support/Session.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Clicks a medicine slot to open the vademecum search, types the text, waits for the search to
// run, then accepts the first result with Button29.
void elegir(TFMulti& win, const QString& campo, const QString& texto)
{
    QTest::mouseClick(Gui::control<QLineEdit>(&win, campo), Qt::LeftButton);
    auto* busqueda = Gui::control<QLineEdit>(&win, QStringLiteral("eInformeBuscaMedicamento"));
    Gui::type(busqueda, texto);
    // The search runs once the typing pauses.
    auto* buscador = busqueda->findChild<BuscadorVademecum*>();
    // The wait ends once the searcher no longer has a search pending, so the result list has been
    // filled before the first row is chosen.
    if (!Gui::waitFor([&] { return !buscador->pendiente(); }))
        qFatal("the vademecum search did not run");
    Gui::control<QListWidget>(&win, QStringLiteral("listaInformeBuscaMedicamento"))->setCurrentRow(0);
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("Button29")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_orders"), true);
    Session session(Bench::throughProxy(tdb.settings()));
    session.signIn(QStringLiteral("20223456783"), QStringLiteral("2468"), 0);
    TFMulti& win = *session.win;
    auto& dialogs = *session.dialogs;
    // The session must hold the expected provider code before the timed flow starts.
    if (win.sesion().cprestador != 20731)
        qFatal("the doctor did not sign in: %s", qPrintable(dialogs.take().join(QStringLiteral(" | "))));
    // Discards the sign-in's messages so the check after the save sees only the flow's own
    // messages.
    dialogs.take();

    // The clock and the round-trip count cover everything from the menu button to the save.
    const double before = Bench::roundTrips();
    QElapsedTimer clock;
    clock.start();
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("bPrincipalAtencion")));
    auto* eDNI = Gui::control<QLineEdit>(&win, QStringLiteral("eDNI"));
    Gui::type(eDNI, QStringLiteral("28456789"));
    Gui::key(eDNI, Qt::Key_Return);
    Gui::type(Gui::control<QLineEdit>(&win, QStringLiteral("eValidacion")), QStringLiteral("R4T9X"));
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("Button32")));
    auto* memo = Gui::control<QPlainTextEdit>(&win, QStringLiteral("mInforme"));
    memo->setFocus();
    Gui::type(memo, QStringLiteral("Faringitis aguda"));
    elegir(win, QStringLiteral("eInformeMedicamento1"), QStringLiteral("amoxi"));
    elegir(win, QStringLiteral("eInformeMedicamento2"), QStringLiteral("ibupro"));
    Gui::click(Gui::control<QPushButton>(&win, QStringLiteral("Button2")));
    // Time and round trips are read before the messages are checked, so the check does not count
    // toward the flow.
    const double ms = double(clock.elapsed());
    const double trips = Bench::roundTrips() - before;
    const QStringList messages = dialogs.take();
    // Exactly one message, the save's confirmation, must have been collected; anything else ends
    // the benchmark with the messages.
    if (messages != QStringList{QString::fromUtf8("Informe enviado con éxito. Gracias")})
        qFatal("the doctor's flow did not save the report: %s",
               qPrintable(messages.join(QStringLiteral(" | "))));
    Bench::printFlow(QString::fromUtf8("doctor's flow"), ms, trips);
    return 0;
}
