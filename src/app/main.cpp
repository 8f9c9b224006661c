// VELMORA PRESTADORES: the insurer's desktop client for its care providers.
#include "app/TFMulti.h"
#include "data/DeploymentSettings.h"
#include "data/TSeguridad.h"
#include "platform/QtDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TFMulti::initApplication(app);
    auto* dialogs = new QtDialogs;
    Dialogs::install(std::unique_ptr<Dialogs>(dialogs));

    TSeguridad seguridad(DeploymentSettings::load(QCoreApplication::applicationDirPath()));
    TFMulti window(seguridad);
    dialogs->setParent(&window);
    window.show();
    return app.exec();
}
