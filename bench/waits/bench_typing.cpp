// Effective typing while the program waits for the central database, behind a latency proxy of
// this program's own at 40 and 150 ms round trip: the characters that reach the entry divided by
// those typed, for a barcode scanned while the previous package's lookup runs and for a drug name
// typed at ten characters a second into the vademecum search (1.00 means nothing was lost); and
// the round trips each medicine chosen in the report costs.
#include "BenchSupport.h"
#include "orders/BuscadorVademecum.h"
#include "pharmacy/TFarmacia.h"
#include "support/LatencyProxy.h"
#include "support/Session.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Counts the characters delivered to one entry.
class Recibidos : public QObject
{
public:
    explicit Recibidos(QWidget* entry) { entry->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress && !key->text().isEmpty() && key->text() != u"\r")
            ++count;
        return false;
    }
};

void waitUntil(const std::function<bool()>& condition)
{
    if (!Gui::waitFor(condition, 60000))
        qFatal("bench: the flow did not end");
}

double barcodeDuringALookup(TestDatabase& tdb, int rtt)
{
    LatencyProxy proxy(tdb.settings().port, rtt);
    proxy.setRealConnect(true);
    Session s(proxy.through(tdb.settings()));
    s.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
    TFarmacia* f = s.win->farmacia();
    Gui::type(f->eDNIFarmacia, QStringLiteral("33987654"));
    Gui::key(f->eDNIFarmacia, Qt::Key_Return);
    Gui::type(f->eValidacionFarmacia, QStringLiteral("X8C4V"));
    Gui::key(f->eValidacionFarmacia, Qt::Key_Return);
    // The second package is scanned right after the first, while its lookup runs.
    Recibidos recibidos(f->barras(2));
    Gui::KeyStream scanner;
    scanner.add(QStringLiteral("7791234500017\n\n7791234500024\n"), 2);
    scanner.start();
    waitUntil([&] { return scanner.done() && IoThread::settled() && f->barras(2)->isReadOnly(); });
    return recibidos.count / 13.0;
}

void toTheReport(Session& s, const QString& code)
{
    s.signIn(QStringLiteral("20223456783"), QStringLiteral("2468"), 0);
    Gui::click(s.control<QPushButton>(QStringLiteral("bPrincipalAtencion")));
    Gui::type(s.control<QLineEdit>(QStringLiteral("eDNI")), QStringLiteral("28456789"));
    Gui::key(s.control<QLineEdit>(QStringLiteral("eDNI")), Qt::Key_Return);
    Gui::type(s.control<QLineEdit>(QStringLiteral("eValidacion")), code);
    Gui::click(s.control<QPushButton>(QStringLiteral("Button32")));
    if (s.win->currentPage()->objectName() != u"tInforme")
        qFatal("bench: the order was not validated");
    // The announcements lookup, once after start-up, is not the medicines' cost.
    waitUntil([&] { return !s.control<QWidget>(QStringLiteral("layNovedades"))->isHidden(); });
}

// Opens the search for a slot, types at ten characters a second and accepts the first line.
void chooseMedicine(Session& s, const QString& slot, const QString& text)
{
    QTest::mouseClick(s.control<QLineEdit>(slot), Qt::LeftButton);
    auto* campo = s.control<QLineEdit>(QStringLiteral("eInformeBuscaMedicamento"));
    campo->selectAll();
    Gui::KeyStream teclado;
    teclado.add(text, 100);
    teclado.start();
    auto* buscador = campo->findChild<BuscadorVademecum*>();
    waitUntil([&] { return teclado.done() && IoThread::settled() && !buscador->pendiente(); });
    s.control<QListWidget>(QStringLiteral("listaInformeBuscaMedicamento"))->setCurrentRow(0);
    Gui::click(s.control<QPushButton>(QStringLiteral("Button29")));
}

double drugNameAtTenPerSecond(TestDatabase& tdb, int rtt, const QString& order, double* tripsPerMedicine)
{
    LatencyProxy proxy(tdb.settings().port, rtt);
    proxy.setRealConnect(true);
    Session s(proxy.through(tdb.settings()));
    toTheReport(s, order);
    auto* campo = s.control<QLineEdit>(QStringLiteral("eInformeBuscaMedicamento"));
    Recibidos recibidos(campo);
    const double before = proxy.roundTrips();
    chooseMedicine(s, QStringLiteral("eInformeMedicamento1"), QStringLiteral("salbutamol 1"));
    const double delivered = recibidos.count / 12.0;
    chooseMedicine(s, QStringLiteral("eInformeMedicamento2"), QStringLiteral("ibupro"));
    *tripsPerMedicine = (proxy.roundTrips() - before) / 2.0;
    return delivered;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_typing"), true);
    for (const auto& [rtt, order] : {std::pair{40, "K7M2P"}, std::pair{150, "R4T9X"}}) {
        const QString at = QStringLiteral(" at %1 ms round trip").arg(rtt);
        Bench::print(QStringLiteral("barcode scanned during a lookup") + at,
                     QStringLiteral("%1 of the characters delivered").arg(barcodeDuringALookup(tdb, rtt), 0, 'f', 2));
        double trips = 0;
        const double name = drugNameAtTenPerSecond(tdb, rtt, QString::fromLatin1(order), &trips);
        Bench::print(QStringLiteral("drug name typed at 10 characters/s") + at,
                     QStringLiteral("%1 of the characters delivered").arg(name, 0, 'f', 2));
        Bench::print(QStringLiteral("round trips per chosen medicine") + at, QString::number(trips));
    }
    return 0;
}
