#pragma once
// Plain values that cross between the window's thread and the I/O thread: connection settings,
// result sets copied out of the client library, and errors.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

struct DbSettings
{
    QString host;
    int port = 3307;
    QString database = QStringLiteral("prestdb");
    QString user = QStringLiteral("prestadores");
    QString password;
    // Requires TLS and checks the server's certificate against tlsCaFile (empty: the system's
    // certificate authorities).
    bool tls = false;
    QString tlsCaFile;
    // The FTP client's choice (a deployment value): refuse a server that does not offer TLS,
    // instead of going on in plain text.
    bool ftpRequireTls = false;
    int connectTimeoutSeconds = 5;
    // How long a statement (each read and write) or an FTP transfer may go without progress.
    int timeoutSeconds = 30;
};

struct DbColumn
{
    QString name;
    QString table;       // the table the column comes from (for inserts and updates)
    bool primaryKey = false;
    int fieldType = 0;   // the client library's enum_field_types
};

struct DbResult
{
    QList<DbColumn> columns;
    QList<QList<QVariant>> rows;
    quint64 affectedRows = 0;
    quint64 insertId = 0;
    bool hasResultSet = false;
};

struct DbError
{
    unsigned code = 0;
    QString message; // the server's or client library's text; never holds bound values
    bool isError() const { return code != 0 || !message.isEmpty(); }
};

// Whether a write is in the database, asked when the answer to its COMMIT was lost (the write
// may well be stored): a read, on a new connection, of what the write knows it wrote (its new
// number, its lines' values, its time). Its own database errors abort as usual.
using StoredCheck = std::function<bool()>;
