#include "support/Session.h"

#include <QLabel>
#include <QTest>

Session::Session(TestDatabase& database) : dialogs(&ScriptedDialogs::install())
{
    db = std::make_unique<TSeguridad>(database.settings());
    win = std::make_unique<TFMulti>(*db);
    win->show();
    if (!Gui::waitFor([&] { return control<QLabel>("lverificando")->text().startsWith("Conectividad comprobada"); }))
        qFatal("the connectivity check did not succeed");
}

Session::~Session()
{
    win.reset();
    db.reset();
}
