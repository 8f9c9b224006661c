/*
 * Writes the support log lines: path() names the file in the application-data folder, and record()
 * appends to it under one process-wide mutex.
 */
#include "platform/DiagnosticLog.h"

#include "platform/FileVersion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace DiagnosticLog {

QString path()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("diagnostico.log"));
}

void record(const QString& operation, int code)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const QString file = path();
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return;
    // The size check runs before the append, so a file can pass kMaxSize by one line; removing and
    // then renaming keeps a single old file.
    if (QFileInfo(file).size() >= kMaxSize) {
        const QString old = file + QStringLiteral(".1");
        QFile::remove(old);
        QFile::rename(file, old);
    }
    const QDateTime now = QDateTime::currentDateTime();
    // toOffsetFromUtc keeps the local time but makes the ISO text include its offset from UTC.
    const QString line = QStringList{now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate),
                                     builtVersion(), operation, QString::number(code)}
                             .join(QLatin1Char('\t')) +
                         QLatin1Char('\n');
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Append))
        out.write(line.toUtf8());
}

} // namespace DiagnosticLog
