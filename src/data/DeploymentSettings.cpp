#include "data/DeploymentSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// "try" goes on in plain text when the FTP server offers no TLS; any other value (a misspelt one
// included) requires TLS.
bool requiresFtpTls(const QString& value)
{
    return value.trimmed().compare(u"try", Qt::CaseInsensitive) != 0;
}

// Tls, when given: only "0", "false", "no" or "off" turn it off; any other value (a misspelt one
// included) requires TLS.
bool requiresDbTls(const QString& value)
{
    static const QStringList off{QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("no"),
                                 QStringLiteral("off")};
    return !off.contains(value.trimmed().toLower());
}

// Section [Accounts]: per CUIT, `<CUIT>\User` and `<CUIT>\Password`; a CUIT without a user is
// left out.
QList<DbAccount> accounts(QSettings& ini)
{
    QList<DbAccount> out;
    ini.beginGroup(QStringLiteral("Accounts"));
    for (const QString& cuit : ini.childGroups()) {
        DbAccount a{cuit, ini.value(cuit + QStringLiteral("/User")).toString(),
                    ini.value(cuit + QStringLiteral("/Password")).toString()};
        if (!a.user.isEmpty())
            out.append(a);
    }
    ini.endGroup();
    return out;
}

} // namespace

namespace DeploymentSettings {

QString settingsFile(const QString& programFolder, const QString& commandLineFile)
{
    if (!commandLineFile.isEmpty())
        return commandLineFile;
    const QString named = qEnvironmentVariable("VELMORA_DEPLOY_INI");
    if (!named.isEmpty())
        return named;
    const QString beside = QDir(programFolder).filePath(QStringLiteral("velmora-deploy.ini"));
    return QFileInfo::exists(beside) ? beside : QString::fromLatin1(kSystemFile);
}

DbSettings load(const QString& file)
{
    DbSettings s;
    s.host = QStringLiteral("127.0.0.1");
    if (QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database"));
        s.host = ini.value(QStringLiteral("Host"), s.host).toString();
        s.port = ini.value(QStringLiteral("Port"), s.port).toInt();
        s.database = ini.value(QStringLiteral("Database"), s.database).toString();
        s.user = ini.value(QStringLiteral("User"), s.user).toString();
        s.password = ini.value(QStringLiteral("Password"), s.password).toString();
        if (ini.contains(QStringLiteral("Tls")))
            s.tls = requiresDbTls(ini.value(QStringLiteral("Tls")).toString());
        // A relative certificate file is beside the settings file.
        const QString caFile = ini.value(QStringLiteral("TlsCaFile")).toString();
        if (!caFile.isEmpty())
            s.tlsCaFile = QFileInfo(file).absoluteDir().absoluteFilePath(caFile);
        if (ini.contains(QStringLiteral("FtpTls")))
            s.ftpRequireTls = requiresFtpTls(ini.value(QStringLiteral("FtpTls")).toString());
        s.timeoutSeconds = ini.value(QStringLiteral("Timeout"), s.timeoutSeconds).toInt();
        ini.endGroup();
        s.accounts = accounts(ini);
    }
    auto env = [](const char* name, auto apply) {
        if (qEnvironmentVariableIsSet(name))
            apply(qEnvironmentVariable(name));
    };
    env("VELMORA_DB_HOST", [&](const QString& v) { s.host = v; });
    env("VELMORA_DB_PORT", [&](const QString& v) { s.port = v.toInt(); });
    env("VELMORA_DB_NAME", [&](const QString& v) { s.database = v; });
    env("VELMORA_DB_USER", [&](const QString& v) { s.user = v; });
    env("VELMORA_DB_PASSWORD", [&](const QString& v) { s.password = v; });
    // With own accounts the shared account is not used: the connection starts as the first.
    if (s.ownAccounts())
        s = s.asFirstAccount();
    env("VELMORA_DB_TIMEOUT", [&](const QString& v) { s.timeoutSeconds = v.toInt(); });
    env("VELMORA_DB_TLS", [&](const QString& v) { s.tls = requiresDbTls(v); });
    env("VELMORA_DB_TLS_CA", [&](const QString& v) { s.tlsCaFile = v; });
    env("VELMORA_FTP_TLS", [&](const QString& v) { s.ftpRequireTls = requiresFtpTls(v); });
    if (s.timeoutSeconds <= 0)
        s.timeoutSeconds = DbSettings().timeoutSeconds;
    return s;
}

} // namespace DeploymentSettings
