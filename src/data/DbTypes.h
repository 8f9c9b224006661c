#pragma once
// Plain values that cross between the window's thread and the I/O thread: connection settings,
// result sets copied out of the client library, and errors.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// A provider's own database account, in the own-accounts mode: the CUIT it acts for.
struct DbAccount
{
    QString cuit;
    QString user;
    QString password;
    bool operator==(const DbAccount&) const = default;
};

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
    // The own-accounts mode: the accounts of the providers (CUITs) that use this machine, each
    // reaching only what its provider may see. `user` and `password` are then those of the
    // account in use; the first one's at start.
    QList<DbAccount> accounts;

    bool ownAccounts() const { return !accounts.isEmpty(); }
    // The account of the provider `cuit`; nullptr when this machine holds none.
    const DbAccount* accountOf(const QString& cuit) const
    {
        for (const DbAccount& a : accounts) {
            if (a.cuit == cuit)
                return &a;
        }
        return nullptr;
    }
    // These settings as `account`.
    DbSettings as(const DbAccount& account) const
    {
        DbSettings s = *this;
        s.user = account.user;
        s.password = account.password;
        return s;
    }
    // These settings as the machine's first account (with the shared account: as they are).
    DbSettings asFirstAccount() const { return ownAccounts() ? as(accounts.first()) : *this; }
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
