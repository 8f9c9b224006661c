/*
 * Turns the program's arguments into a Result. Help, version or a rejected command line give an
 * exit code and the text to print; a normal start gives no code and, with --settings, the absolute
 * path of an existing file. The three options are defined once, and both the parser and the help
 * text read them, so the help lists exactly what parse accepts. finish prints that text to the
 * stream its code calls for and returns the code.
 */
#include "app/CommandLine.h"

#include "data/DeploymentSettings.h"
#include "platform/FileVersion.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace CommandLine {

namespace {

const QCommandLineOption kHelp({QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Muestra esta ayuda y termina."));
const QCommandLineOption kVersion({QStringLiteral("v"), QStringLiteral("version")},
                                  QString::fromUtf8("Muestra la versión del programa y termina."));
const QCommandLineOption kSettings(QStringLiteral("settings"),
                                   QString::fromUtf8("Lee la configuración de la instalación de <archivo>."),
                                   QStringLiteral("archivo"));

// One-letter names take one dash and longer ones two: "h" gives -h and "settings" gives
// --settings.
QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString helpText(const QString& program)
{
    QString text =
        QString::fromUtf8("Uso: %1 [opciones]\n"
                          "VELMORA PRESTADORES: el programa de la obra social para sus prestadores "
                          "(farmacias,\nconsultorios y clínicas).\n\nOpciones:\n")
            .arg(program);
    for (const QCommandLineOption& option : {kHelp, kVersion, kSettings}) {
        QStringList names;
        for (const QString& name : option.names())
            names << dashed(name);
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QStringLiteral(" <%1>").arg(option.valueName());
        // A negative field width left-aligns the names in a 20-character column: "-h, --help" gets
        // ten spaces of padding, while "--settings <archivo>" fills the column exactly.
        text += QStringLiteral("  %1  %2\n").arg(left, -20).arg(option.description());
    }
    return text +
           QString::fromUtf8(
               "\nSin --settings, la configuración de la instalación se lee del archivo que nombra la\n"
               "variable VELMORA_DEPLOY_INI; si no está definida, de velmora-deploy.ini junto al\n"
               "programa y, si no existe, de %1.\n"
               "Las variables VELMORA_DB_* cambian cada valor que definen.\n")
               .arg(QString::fromLatin1(DeploymentSettings::kSystemFile));
}

Result failure(const QString& program, const QString& why)
{
    // Code 1 makes finish write the message to the standard error, and no settings file is given.
    return {1, QString::fromUtf8("%1: %2\nUse «%1 --help» para ver las opciones.\n").arg(program, why), {}};
}

} // namespace

Result parse(const QStringList& arguments)
{
    const QString program =
        arguments.isEmpty() ? QStringLiteral("velmora-prestadores") : QFileInfo(arguments.first()).fileName();
    QCommandLineParser parser;
    parser.addOptions({kHelp, kVersion, kSettings});
    // parse fails for an unknown option, or for a value that is missing or not allowed; an empty
    // list of unknown names tells the second case from the first.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return failure(program,
                       unknown.isEmpty()
                           ? QString::fromUtf8("opción sin el valor que necesita, o con uno que no admite")
                           : QString::fromUtf8("opción desconocida: %1").arg(dashed(unknown.first())));
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(program,
                       QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first()));
    // Errors are checked first, then --help before --version, so "-h -v" prints only the help.
    if (parser.isSet(kHelp))
        return {0, helpText(program), {}};
    if (parser.isSet(kVersion))
        return {0, QStringLiteral("VELMORA PRESTADORES %1\n").arg(builtVersion()), {}};
    Result result;
    if (parser.isSet(kSettings)) {
        const QFileInfo file(parser.value(kSettings));
        // isFile is false for a directory as well as for a missing path. The path is stored
        // absolute, so a later change of working directory does not affect it.
        if (!file.isFile())
            return failure(
                program, QString::fromUtf8("no existe el archivo de configuración %1").arg(file.filePath()));
        result.settingsFile = file.absoluteFilePath();
    }
    return result;
}

Result parse(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parse(arguments);
}

int finish(const Result& result)
{
    // A Result with no exit code prints its empty output to the standard output and gives 0.
    const int code = result.exitCode.value_or(0);
    std::fputs(result.output.toLocal8Bit().constData(), code == 0 ? stdout : stderr);
    return code;
}

} // namespace CommandLine
