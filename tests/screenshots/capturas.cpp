// The README's screenshots: the real window, driven as a provider does against the demo servers
// (scripts/demo-servers, with the demo data), grabbed offscreen into PNG files. Run by
// scripts/screenshots, which starts the servers and passes their address and password through
// the deployment variables.
//   capturas FOLDER
#include "app/TFMulti.h"
#include "app/TPrincipal.h"
#include "data/DeploymentSettings.h"
#include "hospital/ListaInternados.h"
#include "hospital/TInternacionDetalle.h"
#include "hospital/TInternaciones.h"
#include "orders/BuscadorVademecum.h"
#include "pharmacy/TFarmacia.h"
#include "platform/RegionalFormat.h"
#include "support/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Set once in main from the command line; capturar saves each image into it.
QString carpeta;

// Stops the whole run with a message naming what was awaited, rather than saving an image of the
// wrong screen.
void esperar(const std::function<bool()>& condicion, const char* que)
{
    if (!Gui::waitFor(condicion))
        qFatal("screenshots: %s did not happen", que);
}

// Lets the window settle (layouts, the pause before a search) and saves what it shows.
void capturar(Session& s, const QString& nombre)
{
    // A 400 ms pause lets layouts and the search's delay finish before the grab.
    QTest::qWait(400);
    const QString archivo = QDir(carpeta).filePath(nombre + QStringLiteral(".png"));
    if (!s.win->grab().save(archivo))
        qFatal("screenshots: cannot write %s", qPrintable(archivo));
    // Checked after saving: any dialog the scene did not expect ends the run.
    if (!s.dialogs->unexpected.isEmpty())
        qFatal("screenshots: unexpected dialogs: %s", qPrintable(s.dialogs->unexpected.join(" | ")));
}

// Waits until the window's current page has the given object name.
void en(Session& s, const char* pagina)
{
    esperar([&] { return s.win->currentPage()->objectName() == QLatin1String(pagina); }, pagina);
}

// Signs in, then empties the collected dialogs so each scene starts after the sign-in's messages.
void ingresar(Session& s, const QString& cuit, const QString& clave)
{
    s.signIn(cuit, clave, 0);
    s.dialogs->take();
}

// The sign-in screen, the branch chooser, the pharmacy's form with a prescription and two
// medicines, and its voucher.
void farmacia(const DbSettings& demo)
{
    Session s(demo);
    // Both fields are filled before the capture, so the sign-in image shows them typed.
    Gui::type(s.control<QLineEdit>("eCuil"), QStringLiteral("30712345671"));
    Gui::type(s.control<QLineEdit>("eClave"), QStringLiteral("4321"));
    capturar(s, QStringLiteral("ingreso"));
    Gui::click(s.control<QPushButton>("bIngresar"));
    esperar([&] { return s.control<QWidget>("Panel34")->isVisible(); }, "the branch chooser");
    // Chooses the first branch in the list.
    s.control<QComboBox>("ComboBox1")->setCurrentIndex(0);
    capturar(s, QStringLiteral("sucursales"));
    Gui::click(s.control<QPushButton>("Button48"));
    en(s, "tFarmacia");
    TFarmacia* f = s.win->farmacia();
    Gui::type(f->eDNIFarmacia, QStringLiteral("33987654"));
    Gui::key(f->eDNIFarmacia, Qt::Key_Return);
    Gui::type(f->eValidacionFarmacia, QStringLiteral("X8C4V"));
    Gui::key(f->eValidacionFarmacia, Qt::Key_Return);
    const QStringList codigos{QStringLiteral("7791234500017"), QStringLiteral("7791234500024")};
    // Line indices start at 1. Each line is awaited until visible and enabled before its barcode
    // is typed, because a line becomes ready only after the one before it.
    for (int n = 1; n <= codigos.size(); ++n) {
        esperar([&] { return f->barras(n)->isVisible() && f->barras(n)->isEnabled(); }, "a medicine line");
        Gui::type(f->barras(n), codigos[n - 1]);
        Gui::key(f->barras(n), Qt::Key_Return);
    }
    // The second price appearing shows that both medicines were read.
    esperar([&] { return !f->precio(2)->text().isEmpty(); }, "the second medicine's price");
    capturar(s, QStringLiteral("farmacia"));
    // F10 goes to whichever widget has focus, and moves to the voucher page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    en(s, "tImpFarma");
    capturar(s, QStringLiteral("comprobante"));
}

// The pharmacy's settlement documents.
void liquidaciones(const DbSettings& demo)
{
    Session s(demo);
    ingresar(s, QStringLiteral("30712345671"), QStringLiteral("4321"));
    en(s, "tFarmacia");
    s.win->abrirMenuLateral();
    Gui::click(s.control<QPushButton>("SpeedButton11"));
    en(s, "tfarmaInformes");
    esperar([&] { return s.control<QTableWidget>("grillaresumenes")->rowCount() > 0; },
            "the settlements list");
    capturar(s, QStringLiteral("liquidaciones"));
}

// The doctor's main menu, a report with a medicine after validating an order, and the history.
void consultorio(const DbSettings& demo)
{
    Session s(demo);
    ingresar(s, QStringLiteral("20223456783"), QStringLiteral("2468"));
    en(s, "tPrincipal");
    esperar([&] { return s.control<QWidget>("layNovedades")->isVisible(); }, "the announcement");
    capturar(s, QStringLiteral("menu"));
    Gui::click(s.control<QPushButton>("bPrincipalAtencion"));
    Gui::type(s.control<QLineEdit>("eDNI"), QStringLiteral("28456789"));
    Gui::key(s.control<QLineEdit>("eDNI"), Qt::Key_Return);
    Gui::type(s.control<QLineEdit>("eValidacion"), QStringLiteral("K7M2P"));
    Gui::click(s.control<QPushButton>("Button32"));
    en(s, "tInforme");
    // Discards the messages shown while validating the order, so capturar does not count them as
    // unexpected.
    s.dialogs->take();
    auto* memo = s.control<QPlainTextEdit>("mInforme");
    // The memo gets focus first so the typed text goes into it.
    memo->setFocus();
    Gui::type(memo, QString::fromUtf8("Faringitis aguda. Reposo, hidratación e ibuprofeno cada 8 horas "
                                      "durante 3 días. Control en una semana."));
    // Clicking the first medicine field opens the vademecum search used below.
    QTest::mouseClick(s.control<QLineEdit>("eInformeMedicamento1"), Qt::LeftButton);
    auto* busqueda = s.control<QLineEdit>("eInformeBuscaMedicamento");
    Gui::type(busqueda, QStringLiteral("ibupro"));
    auto* buscador = busqueda->findChild<BuscadorVademecum*>();
    // The finder is a child of the search field; it may not exist at first, so the wait checks for
    // null before asking whether it is pending.
    esperar([&] { return buscador && !buscador->pendiente(); }, "the vademecum search");
    // Takes the first result of the "ibupro" search.
    s.control<QListWidget>("listaInformeBuscaMedicamento")->setCurrentRow(0);
    Gui::click(s.control<QPushButton>("Button29"));
    capturar(s, QStringLiteral("informe"));
    Gui::click(s.control<QPushButton>("Button2"));
    en(s, "tPrincipal");
    s.dialogs->take();
    Gui::click(s.control<QPushButton>("SpeedButton1"));
    auto* grilla = s.control<QTableWidget>("grillaHistorialConsultas");
    esperar([&] { return grilla->isVisible() && grilla->rowCount() > 0; }, "the consultation history");
    grilla->setCurrentCell(0, 0);
    capturar(s, QStringLiteral("historial"));
}

// The clinic's inpatients and the detail of one of them.
void clinica(const DbSettings& demo)
{
    Session s(demo);
    ingresar(s, QStringLiteral("30546789124"), QStringLiteral("3579"));
    en(s, "tPrincipal");
    Gui::click(s.win->principal()->bPrincipalInternacion);
    en(s, "tInternaciones");
    QListWidget* lista = s.win->internaciones()->listaInt;
    esperar([&] { return lista->count() > 0; }, "the inpatients list");
    capturar(s, QStringLiteral("internaciones"));
    // Selects the row whose widget has a label starting with SÁNCHEZ. If several match, the last
    // one wins; if none does, the current row is left as it is.
    for (int i = 0; i < lista->count(); ++i) {
        for (QLabel* l : lista->itemWidget(lista->item(i))->findChildren<QLabel*>()) {
            if (l->text().startsWith(QString::fromUtf8("SÁNCHEZ")))
                lista->setCurrentRow(i);
        }
    }
    Gui::click(s.win->internaciones()->SpeedButton2);
    en(s, "tInternacionDetalle");
    capturar(s, QStringLiteral("internacion"));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TFMulti::initApplication(app);
    // Exactly one argument, the output folder, is accepted.
    if (app.arguments().size() != 2)
        qFatal("usage: capturas FOLDER");
    carpeta = app.arguments().at(1);
    QDir().mkpath(carpeta);
    // Fixes Argentine formats for the images, whatever the system locale is.
    RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    const DbSettings demo = DeploymentSettings::load(QString());
    // Each scene signs in with its own Session; they run one after another in this order.
    farmacia(demo);
    liquidaciones(demo);
    consultorio(demo);
    clinica(demo);
    return 0;
}
