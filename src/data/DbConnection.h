#pragma once
// One connection to the central database through MariaDB Connector/C. Not thread-safe: it is
// used from one thread at a time (the data module's I/O thread, or the update worker's own),
// except interrupt(), which any thread may call.
#include "data/DbTypes.h"
#include "data/SqlText.h"

#include <mutex>

struct st_mysql;

class DbConnection
{
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    bool open(const DbSettings& settings, DbError* error);
    void close();
    bool isOpen() const { return m_mysql != nullptr; }

    // Sends the statement with its values as literals: one round trip (a statement with a partial
    // GROUP BY travels between setting the session's sql_mode and restoring it, in the same round
    // trip). Opens the connection with `settings` first when it is closed. A lost connection is
    // closed, so the next call reconnects.
    bool execute(const DbSettings& settings, const Statement& statement, DbResult* result, DbError* error);

    // Sends statements that do not depend on each other's results as one multi-statement text: one
    // round trip. Each keeps its own text, values, result and affected-row count (`results`, in
    // order, holds those that ran). An error stops the statements after it; `*failed` is then the
    // index of the statement it came from (-1 when every statement ran).
    bool executeBatch(const DbSettings& settings, const QList<Statement>& statements, QList<DbResult>* results,
                      DbError* error, int* failed);

    // Makes the statement now running fail at once as a lost connection (the server then rolls
    // back what the connection had open). Safe from any thread; does nothing while no
    // connection is open.
    void interrupt();

    // The value as an SQL literal: NULL, a plain decimal, or quoted text escaped by the server's rules.
    QString literal(const QVariant& value) const;

private:
    bool readResult(DbResult* result, DbError* error);
    void discardPendingResults();
    void takeError(DbError* error);

    st_mysql* m_mysql = nullptr;
    // The open connection's socket, for interrupt().
    std::mutex m_socketMutex;
    int m_socket = -1;
};
