/*
 * Works out where the exported consultation list goes and what bytes it holds. The folder is fixed
 * on Windows and under the user's documents folder elsewhere. contenido takes an already open
 * history query and walks it from its first row to past its last, so the caller must reopen the
 * query before reading it again.
 */
#include "orders/Listado.h"

#include "data/NamedQuery.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QStringList>

namespace Listado {

QString carpeta()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/VELMORA PRESTADORES");
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("VELMORA PRESTADORES"));
#endif
}

QString archivo()
{
    return QDir(carpeta()).filePath(QStringLiteral("Listado.txt"));
}

QByteArray contenido(NamedQuery& q)
{
    // The column names are read in this order, so they fix the field order of every exported line.
    static const char* const columnas[] = {"FECHA_AT", "NRO_DOC", "AFILIADO", "NRO_ORDEN",
                                           "DET",      "COD",     "PRACTICA"};
    QString texto;
    for (q.first(); !q.eof(); q.next()) {
        QStringList campos;
        for (const char* columna : columnas)
            campos << q.asString(QString::fromLatin1(columna));
        texto += campos.join(QStringLiteral(" | ")) + QStringLiteral("\r\n");
    }
    // QStringConverter::System encodes with the platform's local code page, not UTF-8.
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(texto);
}

} // namespace Listado
