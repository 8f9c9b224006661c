#pragma once
// The local diagnostic log for support: one line for every database, FTP or update operation that
// failed, with its time, the program's version, the operation's name and the error number, tab
// separated. Nothing else is ever written to it: no value, no text of a server's message, no
// password. It lives in the user's application-data folder and is kept small: past kMaxSize the
// file becomes the one old file (diagnostico.log.1, replacing the previous one) and a new one starts.
#include <QString>

namespace DiagnosticLog {

inline constexpr qint64 kMaxSize = 256 * 1024;

// Appends the line of a failure; from any thread. A log that cannot be written is skipped.
void record(const QString& operation, int code);
// The log file (empty when the system names no application-data folder).
QString path();

} // namespace DiagnosticLog
