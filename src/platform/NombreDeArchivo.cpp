#include "platform/NombreDeArchivo.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace NombreDeArchivo {

namespace {

bool invalido(QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c);
}

} // namespace

QString simple(const QString& nombre)
{
    QString limpio = nombre;
    for (QChar& c : limpio) {
        if (invalido(c))
            c = QLatin1Char('_');
    }
    if (limpio.startsWith(QLatin1Char('-')) || limpio.startsWith(QLatin1Char('.')))
        limpio[0] = QLatin1Char('_');
    return limpio;
}

bool cabe(const QString& ruta)
{
    const QFileInfo archivo(ruta);
#ifdef Q_OS_WIN
    // A name takes up to 255 UTF-16 units; Qt itself writes paths longer than the old 260.
    return archivo.fileName().size() <= 255;
#else
    // The limits the folder's file system gives (-1: none), in the bytes of the system's file names;
    // a path's limit counts its closing NUL.
    const QByteArray carpeta = QFile::encodeName(archivo.absolutePath());
    const long nombre = pathconf(carpeta.constData(), _PC_NAME_MAX);
    const long camino = pathconf(carpeta.constData(), _PC_PATH_MAX);
    return (nombre < 0 || QFile::encodeName(archivo.fileName()).size() <= nombre) &&
           (camino < 0 || QFile::encodeName(archivo.absoluteFilePath()).size() < camino);
#endif
}

} // namespace NombreDeArchivo
