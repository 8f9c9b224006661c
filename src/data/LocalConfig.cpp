/*
 * Finds the optional settings file in the current working directory and, when it is a regular
 * file, reads the server, port and database from its "Donde" section.
 */
#include "data/LocalConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString LocalConfig::fileName()
{
    return QDir::current().filePath(QStringLiteral("VELMORA_Prestadores.ini"));
}

LocalConfig LocalConfig::read()
{
    LocalConfig c;
    const QString file = fileName();
    if (!QFileInfo(file).isFile())
        return c;
    c.exists = true;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Donde"));
    c.servidor = ini.value(QStringLiteral("Servidor")).toString();
    // A missing or non-numeric Puerto reads as 0.
    c.puerto = ini.value(QStringLiteral("Puerto"), 0).toInt();
    c.bd = ini.value(QStringLiteral("bd")).toString();
    return c;
}
