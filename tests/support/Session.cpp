/*
 * Builds the application under test for one test. The constructor points user settings at a
 * temporary folder, installs scripted dialogs, creates the data module and the main window on it,
 * and waits for the connectivity check. signIn then drives the sign-in screen through its named
 * controls.
 */
#include "support/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

Session::Session(TestDatabase& database) : Session(database.settings())
{
}

Session::Session(const DbSettings& settings) : dialogs(&ScriptedDialogs::install())
{
    // This must run before the data module and window exist, so that any settings they read or
    // write go to this session's temporary folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    db = std::make_unique<TSeguridad>(settings);
    win = std::make_unique<TFMulti>(*db);
    win->show();
    // The constructor fails the whole test run if the connectivity label never reports success
    // within Gui::waitFor's wait.
    if (!Gui::waitFor([&] { return control<QLabel>("lverificando")->text().startsWith("Conectividad comprobada"); }))
        qFatal("the connectivity check did not succeed");
}

Session::~Session()
{
    // The window is built on a reference to the data module, so it is destroyed first.
    win.reset();
    db.reset();
}

void Session::signIn(const QString& cuit, const QString& key, int branch)
{
    auto* eCuil = control<QLineEdit>("eCuil");
    auto* eClave = control<QLineEdit>("eClave");
    // Fields are cleared first so that text left from an earlier attempt does not get in front of
    // the typed values.
    eCuil->clear();
    eClave->clear();
    Gui::type(eCuil, cuit);
    Gui::type(eClave, key);
    Gui::click(control<QPushButton>("bIngresar"));
    auto* chooser = control<QComboBox>("ComboBox1");
    // The chooser must be visible and have an entry at index branch: branch 1 needs at least two
    // entries. The recorded dialog messages go into the failure text, since they usually say why
    // the sign-in stopped.
    if (!control<QWidget>("Panel34")->isVisible() || chooser->count() <= branch)
        qFatal("the branch chooser did not list branch %d; messages: %s", branch,
               qPrintable(dialogs->messages.join(" | ")));
    chooser->setCurrentIndex(branch);
    Gui::click(control<QPushButton>("Button48"));
}

void Session::stopAnnouncements()
{
    control<QTimer>("tNovedades")->stop();
}
