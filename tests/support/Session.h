#pragma once
// The window the user sees, on a fresh data module pointed at the test's database, with scripted
// dialogs; and signing in through the sign-in screen as a provider would.
#include "app/TFMulti.h"
#include "data/TSeguridad.h"
#include "support/Gui.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <memory>

struct Session
{
    // Builds the window, shows it and waits until the connectivity check has succeeded.
    explicit Session(TestDatabase& database);
    // The same with other connection settings (such as the database behind a latency proxy).
    explicit Session(const DbSettings& settings);
    ~Session();

    // Types CUIT and key, presses "Ingresar", picks the branch at `branch` (0 first) in the
    // chooser and confirms. Fails the calling test when the chooser does not appear.
    void signIn(const QString& cuit, const QString& key, int branch = 0);

    // Stops the main menu's announcement polling, so that only the user's operations talk to the
    // server (tests that count statements).
    void stopAnnouncements();

    template <typename T> T* control(const QString& name) { return Gui::control<T>(win.get(), name); }

    // The user's settings of this session (such as the printer remembered), never the real user's.
    QTemporaryDir settingsDir;
    ScriptedDialogs* dialogs;
    std::unique_ptr<TSeguridad> db;
    std::unique_ptr<TFMulti> win;
};
