// VELMORA PRESTADORES: the insurer's desktop client for its care providers.
#include "app/CommandLine.h"
#include "app/TFMulti.h"
#include "data/DeploymentSettings.h"
#include "data/TSeguridad.h"
#include "platform/QtDialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // --help and --version answer before the window system starts: they need no display.
    if (const CommandLine::Result early = CommandLine::parse(argc, argv); early.exitCode == 0)
        return CommandLine::finish(early);
    // The toolkit takes its own options (-platform, -style...) out of the command line; what is
    // left must be ours.
    QApplication app(argc, argv);
    const CommandLine::Result command = CommandLine::parse(QCoreApplication::arguments());
    if (command.exitCode)
        return CommandLine::finish(command);
    TFMulti::initApplication(app);
    auto* dialogs = new QtDialogs;
    Dialogs::install(std::unique_ptr<Dialogs>(dialogs));

    TSeguridad seguridad(DeploymentSettings::load(
        DeploymentSettings::settingsFile(QCoreApplication::applicationDirPath(), command.settingsFile)));
    TFMulti window(seguridad);
    dialogs->setParent(&window);
    window.show();
    return app.exec();
}
