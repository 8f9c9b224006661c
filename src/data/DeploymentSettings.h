#pragma once
// The deployment's connection settings: built-in defaults, then the deployment settings file,
// then environment variables. The local configuration file of the provider's machine overrides
// only server, port and database, later, at the connectivity check.
#include "data/DbTypes.h"

namespace DeploymentSettings {

// Reads the file named by VELMORA_DEPLOY_INI, else "velmora-deploy.ini" beside the program,
// section [Database]: Host, Port, Database, User, Password, Tls, TlsCaFile (relative to the
// file's folder), FtpTls ("try" or "require"), Timeout (seconds a statement or an FTP transfer
// may go without progress). Then the environment variables VELMORA_DB_HOST, VELMORA_DB_PORT,
// VELMORA_DB_NAME, VELMORA_DB_USER, VELMORA_DB_PASSWORD, VELMORA_DB_TLS, VELMORA_DB_TLS_CA,
// VELMORA_FTP_TLS and VELMORA_DB_TIMEOUT override each value they set.
DbSettings load(const QString& programFolder);

} // namespace DeploymentSettings
