// The command line of the built program: --help and --version (without a display), a wrong command
// line, and --settings naming the deployment settings file, which the program then connects with;
// and the order in which the deployment settings file is looked for.
#include "data/DeploymentSettings.h"
#include "platform/FileVersion.h"
#include "support/SilentServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <poll.h>

namespace {

// The exact text that --help must print, compared whole with its line breaks.
const QString kAyuda =
    QString::fromUtf8("Uso: velmora-prestadores [opciones]\n"
                      "VELMORA PRESTADORES: el programa de la obra social para sus prestadores (farmacias,\n"
                      "consultorios y clínicas).\n"
                      "\n"
                      "Opciones:\n"
                      "  -h, --help            Muestra esta ayuda y termina.\n"
                      "  -v, --version         Muestra la versión del programa y termina.\n"
                      "  --settings <archivo>  Lee la configuración de la instalación de <archivo>.\n"
                      "\n"
                      "Sin --settings, la configuración de la instalación se lee del archivo que nombra la\n"
                      "variable VELMORA_DEPLOY_INI; si no está definida, de velmora-deploy.ini junto al\n"
                      "programa y, si no existe, de /etc/velmora-prestadores/velmora-deploy.ini.\n"
                      "Las variables VELMORA_DB_* cambian cada valor que definen.\n");

// What a run of the program left behind: its exit code (or -1 when it did not exit normally) and
// everything it wrote to each stream.
struct Salida
{
    int codigo = -1;
    QString salida;
    QString errores;
};

// A failure to open the file, or a short write, ends the test run at once, because the checks that
// follow depend on the file.
void escribir(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A client has connected to the server within `ms` (its connection waits to be accepted).
bool conexionPendiente(const SilentServer& servidor, int ms)
{
    // A listening socket turns readable when a connection is waiting to be accepted. poll returns
    // 1 only then, and with ms 0 it only looks, without waiting.
    pollfd p{servidor.fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// The environment of the program under test, without the deployment variables of the test run.
QProcessEnvironment entorno()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every VELMORA_DB_ variable and VELMORA_DEPLOY_INI are taken out, so the settings of the test
    // run cannot steer which server or file the program uses.
    for (const QString& nombre : env.keys()) {
        if (nombre.startsWith("VELMORA_DB_") || nombre == "VELMORA_DEPLOY_INI")
            env.remove(nombre);
    }
    return env;
}

} // namespace

class TstLineaComandos : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    Salida ejecutar(const QStringList& argumentos, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        // The temporary folder is the working folder, so relative paths in the arguments resolve
        // inside it.
        p.setWorkingDirectory(dir.path());
        p.start(VELMORA_PROGRAM, argumentos);
        // A program still running after 30 seconds ends the whole run instead of hanging it.
        if (!p.waitForFinished(30000))
            qFatal("the program did not end");
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void ayudaYVersionSinPantalla_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("esperado");
        // The expected line is built from builtVersion() rather than a fixed number.
        const QString version = QStringLiteral("VELMORA PRESTADORES %1\n").arg(builtVersion());
        QTest::newRow("--help") << QStringList{"--help"} << kAyuda;
        QTest::newRow("-h") << QStringList{"-h"} << kAyuda;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
        // Help is printed even when --settings names a file that does not exist, so --help is
        // handled before the settings file is checked.
        QTest::newRow("--help gana a un archivo que falta")
            << QStringList{"--settings", "no_existe.ini", "--help"} << kAyuda;
    }
    void ayudaYVersionSinPantalla()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, esperado);
        // No display of any kind: starting the window system would fail.
        QProcessEnvironment env = entorno();
        // With every variable the window system would read removed, any attempt to open a display
        // would fail, which the empty stderr and exit code 0 rule out.
        for (const char* nombre : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(nombre);
        const Salida s = ejecutar(argumentos, env);
        QCOMPARE(s.errores, QString());
        QCOMPARE(s.salida, esperado);
        QCOMPARE(s.codigo, 0);
        // The version stored in the built program's file matches the one it prints.
        QCOMPARE(VerVersion(VELMORA_PROGRAM), builtVersion());
    }

    void lineaIncorrecta_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("opción desconocida")
            << QStringList{"--borrar-todo"} << "opción desconocida: --borrar-todo";
        QTest::newRow("--settings sin archivo")
            << QStringList{"--settings"} << "opción sin el valor que necesita, o con uno que no admite";
        QTest::newRow("--version con valor")
            << QStringList{"--version=2"} << "opción sin el valor que necesita, o con uno que no admite";
        QTest::newRow("archivo inexistente") << QStringList{"--settings", "falta/velmora.ini"}
                                             << "no existe el archivo de configuración falta/velmora.ini";
        // A folder given as the settings file is reported the same way as a missing file.
        QTest::newRow("una carpeta no es un archivo")
            << QStringList{"--settings", "."} << "no existe el archivo de configuración .";
        QTest::newRow("argumento de más")
            << QStringList{"informe.txt"} << "argumento inesperado: informe.txt";
    }
    void lineaIncorrecta()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        const Salida s = ejecutar(argumentos, entorno());
        QCOMPARE(s.salida, QString());
        // Each wrong command line gives one line with the program's name and the reason, then a
        // hint to use --help, on stderr only, and the program exits with 1.
        QCOMPARE(s.errores,
                 QString::fromUtf8("velmora-prestadores: %1\nUse «velmora-prestadores --help» para ver "
                                   "las opciones.\n")
                     .arg(motivo));
        QCOMPARE(s.codigo, 1);
    }

    // The program connects to the server its settings file names: --settings (a path relative to
    // the working folder, after an option of the toolkit) wins over VELMORA_DEPLOY_INI.
    void archivoDeConfiguracion_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("alDeLaOpcion");
        QTest::newRow("--settings") << QStringList{"-style", "Fusion", "--settings", "opcion.ini"} << true;
        QTest::newRow("--settings=") << QStringList{"--settings=opcion.ini"} << true;
        QTest::newRow("sin opciones: VELMORA_DEPLOY_INI") << QStringList() << false;
    }
    void archivoDeConfiguracion()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, alDeLaOpcion);
        // Two servers that accept nothing. Each settings file points at one of them, so the server
        // that sees a pending connection shows which file was read.
        const SilentServer opcion, variable;
        escribir(dir.filePath("opcion.ini"),
                 QStringLiteral("[Database]\nHost=127.0.0.1\nPort=%1\n").arg(opcion.port).toUtf8());
        escribir(dir.filePath("variable.ini"),
                 QStringLiteral("[Database]\nHost=127.0.0.1\nPort=%1\n").arg(variable.port).toUtf8());
        QProcessEnvironment env = entorno();
        // The variable names the other file, so the option rows show that the option wins over it.
        env.insert("VELMORA_DEPLOY_INI", dir.filePath("variable.ini"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(VELMORA_PROGRAM, argumentos);
        QVERIFY(p.waitForStarted());
        // Waits up to 30 seconds for the program to reach the expected server. The program is then
        // killed, since only the connection attempt matters.
        const bool conecto = conexionPendiente(alDeLaOpcion ? opcion : variable, 30000);
        p.kill();
        p.waitForFinished();
        // On failure, the program's stderr becomes the message.
        QVERIFY2(conecto, p.readAllStandardError().constData());
        // Checked without waiting: the other server must have no connection pending at all.
        QVERIFY(!conexionPendiente(alDeLaOpcion ? variable : opcion, 0));
    }

    void ordenDelArchivo_data()
    {
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("alLado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("la opción primero") << "/otro/opcion.ini"
                                           << "/otro/variable.ini" << true << "/otro/opcion.ini";
        // The variable names the file even when it does not exist: then none is read.
        QTest::newRow("la variable después") << ""
                                             << "/otro/variable.ini" << true << "/otro/variable.ini";
        QTest::newRow("al lado del programa") << ""
                                              << "" << true << "programa/velmora-deploy.ini";
        // With nothing beside the program and neither option nor variable given, the system path
        // is the last choice.
        QTest::newRow("el del sistema") << ""
                                        << "" << false << "/etc/velmora-prestadores/velmora-deploy.ini";
    }
    void ordenDelArchivo()
    {
        QFETCH(QString, opcion);
        QFETCH(QString, variable);
        QFETCH(bool, alLado);
        QFETCH(QString, esperado);
        // A fresh folder holds the program folder, and the file beside the program exists only in
        // the alLado rows.
        QTemporaryDir raiz;
        const QString programa = raiz.filePath("programa");
        QVERIFY(QDir().mkpath(programa));
        if (alLado)
            escribir(programa + "/velmora-deploy.ini", "[Database]\n");
        const QByteArray anterior = qgetenv("VELMORA_DEPLOY_INI");
        // The variable is unset for rows that leave it empty, and its previous value is put back
        // right after the call.
        variable.isEmpty() ? qunsetenv("VELMORA_DEPLOY_INI")
                           : qputenv("VELMORA_DEPLOY_INI", variable.toUtf8());
        // Asked directly, without starting the program, given the program's folder and the value
        // of --settings, where empty means none was given.
        const QString elegido = DeploymentSettings::settingsFile(programa, opcion);
        qputenv("VELMORA_DEPLOY_INI", anterior);
        // Expected paths that are not absolute are taken relative to the temporary folder.
        QCOMPARE(elegido, esperado.startsWith('/') ? esperado : raiz.filePath(esperado));
    }
};

QTEST_MAIN(TstLineaComandos)
#include "tst_linea_comandos.moc"
