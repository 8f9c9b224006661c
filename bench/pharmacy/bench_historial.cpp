// The pharmacy's history through the latency proxy: "Ver Historial" loads the 90-day list, then a
// search by DNI. Wall time against the network's lower bound (the round trips the statements and
// connections need, times the proxy's round trip).
#include "BenchSupport.h"
#include "pharmacy/TFarmacia.h"
#include "pharmacy/THistorialFarmacia.h"
#include "support/Session.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_historial"), true);
    Session session(Bench::throughProxy(tdb.settings()));
    Bench::signInPharmacy(session);
    TFMulti& win = *session.win;
    auto& dialogs = *session.dialogs;
    THistorialFarmacia* h = win.historialFarmacia();

    double before = Bench::roundTrips();
    QElapsedTimer clock;
    clock.start();
    Gui::click(win.farmacia()->bFarmaciaHistorial);
    double ms = double(clock.elapsed());
    double trips = Bench::roundTrips() - before;
    if (win.currentPage() != h || h->grillaHistorialFarmacia->rowCount() != 2)
        qFatal("the history was not shown: %s", qPrintable(dialogs.take().join(QStringLiteral(" | "))));
    Bench::printFlow(QStringLiteral("history load"), ms, trips);

    before = Bench::roundTrips();
    clock.restart();
    Gui::type(h->eBuscarOrden, QStringLiteral("28456789"));
    Gui::key(h->eBuscarOrden, Qt::Key_Return);
    ms = double(clock.elapsed());
    trips = Bench::roundTrips() - before;
    if (h->grillaHistorialFarmacia->rowCount() != 1 || !dialogs.take().isEmpty())
        qFatal("the search did not find the DNI's dispensation");
    Bench::printFlow(QStringLiteral("history search by DNI"), ms, trips);
    return 0;
}
