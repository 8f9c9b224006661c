// The clinic's two writing flows through the latency proxy: an admission notice (from the
// inpatient list through the affiliate lookup to the list shown again) and a practices and
// medicines save (from the detail, two searches, back to the detail read again), then the save
// alone of ten practices and ten medicines (the click to the detail read again). Wall time
// against the network's lower bound.
#include "BenchSupport.h"
#include "affiliates/TAfiliados.h"
#include "app/TPrincipal.h"
#include "hospital/ListaInternados.h"
#include "hospital/TInternacionDenuncia.h"
#include "hospital/TInternacionDetalle.h"
#include "hospital/TInternaciones.h"
#include "hospital/TPracticas.h"
#include "support/Session.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Passes only when exactly one message was collected and it is the expected one; no message or an
// extra one ends the benchmark.
void expect(ScriptedDialogs& dialogs, const QString& message, const char* flow)
{
    const QStringList messages = dialogs.take();
    if (messages != QStringList{message})
        qFatal("the %s did not succeed: %s", flow, qPrintable(messages.join(QStringLiteral(" | "))));
}

// Clears the previous text so the new search does not append to it, waits for at least one result,
// then adds the first row with Enter.
void addFirst(TPracticas* p, const QString& text)
{
    p->eBuscaPractica->clear();
    Gui::type(p->eBuscaPractica, text);
    if (!Gui::waitFor([&] { return p->listaPracticas->count() > 0; }))
        qFatal("the search for %s found nothing", qPrintable(text));
    p->listaPracticas->setCurrentRow(0);
    Gui::key(p->listaPracticas, Qt::Key_Return);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_hospital"), true);
    Session session(Bench::throughProxy(tdb.settings()));
    session.signIn(QStringLiteral("30546789124"), QStringLiteral("3579"), 0);
    TFMulti& win = *session.win;
    auto& dialogs = *session.dialogs;
    // The session must hold the expected provider code; if it does not, the collected messages
    // explain why.
    if (session.win->sesion().cprestador != 30112)
        qFatal("the clinic did not sign in: %s", qPrintable(dialogs.take().join(QStringLiteral(" | "))));
    dialogs.take();
    // Opening the inpatient section happens before the clock starts, so it is not part of the
    // timed flow.
    Gui::click(win.principal()->bPrincipalInternacion);

    // Round trips are counted as the difference in the proxy's running total across the flow.
    double before = Bench::roundTrips();
    QElapsedTimer clock;
    clock.start();
    Gui::click(win.internaciones()->bCargarInternacion);
    Gui::type(win.afiliados()->eAfiliadosDNI, QStringLiteral("33987654"));
    Gui::key(win.afiliados()->eAfiliadosDNI, Qt::Key_Return);
    Gui::click(win.afiliados()->bAfiliadosSiguiente);
    Gui::type(win.internacionDenuncia()->denunciaDiagnostico, QStringLiteral("APENDICITIS"));
    Gui::type(win.internacionDenuncia()->denunciaMedico, QStringLiteral("DR. SOSA"));
    Gui::click(win.internacionDenuncia()->bEnviarDenuncia);
    Bench::printFlow(QString::fromUtf8("admission notice"), double(clock.elapsed()),
                     (Bench::roundTrips() - before));
    expect(dialogs, QString::fromUtf8("La denuncia fue enviada con éxito a VELMORA"), "admission notice");

    // Selecting the first inpatient and opening its detail stay outside the timing; the clock
    // starts at the button that opens practices.
    win.internaciones()->listaInt->setCurrentRow(0);
    Gui::click(win.internaciones()->SpeedButton2);
    before = Bench::roundTrips();
    clock.restart();
    Gui::click(win.internacionDetalle()->SpeedButton5);
    TPracticas* p = win.practicas();
    addFirst(p, QStringLiteral("HEMOGRAMA"));
    p->radioMedicamentos->setChecked(true);
    addFirst(p, QStringLiteral("PARACETAMOL"));
    Gui::click(p->Button15);
    Bench::printFlow(QString::fromUtf8("practices and medicines save"), double(clock.elapsed()),
                     (Bench::roundTrips() - before));
    expect(dialogs, QString::fromUtf8("Se han grabado los registros con éxito."), "practices save");

    // Fills the practices screen again, untimed, with kFilas practices and then kFilas medicines.
    Gui::click(win.internacionDetalle()->SpeedButton5);
    p->radioPracticas->setChecked(true);
    for (int i = 0; i < TPracticas::kFilas; ++i)
        addFirst(p, QStringLiteral("CONSULTA"));
    p->radioMedicamentos->setChecked(true);
    for (int i = 0; i < TPracticas::kFilas; ++i)
        addFirst(p, QStringLiteral("PARACETAMOL"));
    // Drops the messages from filling the rows so the check after the save sees only the save's
    // message.
    dialogs.take();
    before = Bench::roundTrips();
    clock.restart();
    // Only this click is timed: the save and the detail read again.
    Gui::click(p->Button15);
    Bench::printFlow(QString::fromUtf8("save of 10 practices and 10 medicines"), double(clock.elapsed()),
                     (Bench::roundTrips() - before));
    expect(dialogs, QString::fromUtf8("Se han grabado los registros con éxito."), "ten and ten save");
    return 0;
}
