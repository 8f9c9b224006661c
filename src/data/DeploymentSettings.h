#pragma once
// The deployment's connection settings: built-in defaults, then the deployment settings file,
// then environment variables. The local configuration file of the provider's machine overrides
// only server, port and database, later, at the connectivity check.
#include "data/DbTypes.h"

namespace DeploymentSettings {

// The file a packaged installation is configured with.
inline constexpr char kSystemFile[] = "/etc/velmora-prestadores/velmora-deploy.ini";

// The deployment settings file: `commandLineFile` when given (--settings), else the file named by
// VELMORA_DEPLOY_INI (even when it does not exist: then none is read), else "velmora-deploy.ini"
// beside the program when it exists, else kSystemFile.
QString settingsFile(const QString& programFolder, const QString& commandLineFile = QString());

// Reads `file` (when it exists), section [Database]: Host, Port, Database, User, Password, Tls,
// TlsCaFile (relative to the file's folder), FtpTls ("try" or "require"), Timeout (seconds a
// statement or an FTP transfer may go without progress). Section [Accounts], when it names any:
// the own-accounts mode, `<CUIT>\User` and `<CUIT>\Password` for each provider that uses this
// machine (in the order of their CUITs); User and Password of [Database] are then not used. Then the
// environment variables VELMORA_DB_HOST, VELMORA_DB_PORT, VELMORA_DB_NAME, VELMORA_DB_USER,
// VELMORA_DB_PASSWORD, VELMORA_DB_TLS, VELMORA_DB_TLS_CA, VELMORA_FTP_TLS and VELMORA_DB_TIMEOUT
// override each value they set (the user and password only with the shared account).
DbSettings load(const QString& file);

} // namespace DeploymentSettings
