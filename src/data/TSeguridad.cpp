/*
 * Sends statements over one database connection that only the I/O thread uses, and turns server
 * and client error numbers into an OperationAborted that unwinds to runOperation or runGuarded.
 * execute, executeQuietly and executeBatchQuietly copy the settings, wait on the I/O thread and
 * then take back whether the connection is still open and whether the user closed the window.
 * Batch queues statements for one round trip and hands each result to its NamedQuery. Transaction
 * and the StoredCheck passed to COMMIT decide whether a write whose answer was lost counts as
 * done.
 */
#include "data/TSeguridad.h"

#include "platform/DiagnosticLog.h"
#include "platform/Dialogs.h"

void showAbort(const OperationAborted& abort)
{
    // A quiet abort comes from a wait the user ended by closing the window, so no dialog follows.
    if (!abort.quiet())
        Dialogs::instance().message(QString::fromUtf8(TSeguridad::kErrorMessage));
}

bool isDuplicateKey(const DbError& error)
{
    constexpr unsigned kDuplicateKey = 1062;
    return error.code == kDuplicateKey;
}

bool isConnectionError(const DbError& error)
{
    // For example, 2013 falls in this range and counts as a connection error, while 1205 is the
    // server's own answer.
    constexpr unsigned kFirstClientError = 2000, kLastClientError = 2999;
    return error.code >= kFirstClientError && error.code <= kLastClientError;
}

bool isConflict(const DbError& error)
{
    constexpr unsigned kLockWaitTimeout = 1205;
    constexpr unsigned kDeadlock = 1213;
    return isDuplicateKey(error) || error.code == kLockWaitTimeout || error.code == kDeadlock;
}

TSeguridad::TSeguridad(const DbSettings& settings, QObject* parent) : QObject(parent), m_settings(settings)
{
    // Stored texts that select columns their GROUP BY does not name.
    for (NamedQuery* q : {&qFarmaInformes, &qHistorialConsultas, &qBusquedaSoloDni})
        q->setPartialGroupBy(true);
}

// m_conn closes the connection on this thread: the I/O thread only works while a caller waits.
TSeguridad::~TSeguridad() = default;

void TSeguridad::readFtpSettings()
{
    // If open() throws, takeFtpSettings never runs, so ftp and path_ftp keep their earlier values.
    runOperation([this] { loadFtpSettings(); });
}

void TSeguridad::loadFtpSettings()
{
    ftp_datos_conexion.open();
    takeFtpSettings();
}

// Without a row there is no FTP server: nothing of another account's settings stays.
void TSeguridad::takeFtpSettings()
{
    NamedQuery& q = ftp_datos_conexion;
    // Reset first, so an empty result leaves an empty host and ftpSettingsMissing() turns true.
    ftp = FtpSettings();
    path_ftp.clear();
    if (!q.isEmpty()) {
        ftp.host = q.asString(QStringLiteral("HOST"));
        ftp.port = q.asInteger(QStringLiteral("PUERTO"));
        ftp.user = q.asString(QStringLiteral("USUARIO"));
        ftp.password = q.asString(QStringLiteral("CLAVE"));
        path_ftp = q.asString(QStringLiteral("PATH_COMPLETO"));
        // The timeout, TLS demand and CA file come from the local settings, not from the row.
        ftp.stallTimeoutSeconds = m_settings.timeoutSeconds;
        ftp.requireTls = m_settings.ftpRequireTls;
        ftp.caFile = m_settings.tlsCaFile;
    }
    // Set even when no row came back, so an empty answer still counts as this account's reading.
    m_ftpAccount = m_settings.user;
    q.close();
}

void TSeguridad::setServer(const QString& host, int port, const QString& database)
{
    // With nothing changed, the open connection is kept.
    if (host == m_settings.host && port == m_settings.port && database == m_settings.database)
        return;
    m_settings.host = host;
    m_settings.port = port;
    m_settings.database = database;
    disconnectDb();
}

bool TSeguridad::useAccountOf(const QString& cuit)
{
    if (!m_settings.ownAccounts())
        return true;
    const DbAccount* account = m_settings.accountOf(cuit);
    if (!account)
        return false;
    // Closing happens before m_settings changes, so the old account's connection is closed and the
    // next statement connects as the new account.
    if (account->user != m_settings.user) {
        disconnectDb();
        m_settings = m_settings.as(*account);
    }
    return true;
}

void TSeguridad::connectDb()
{
    if (m_connected)
        return;
    DbError error;
    bool ok = false;
    const DbSettings s = m_settings;
    // m_closing is kept so that fail marks the abort as quiet when the user closed the window.
    m_closing = m_io.run([&] { ok = m_conn.open(s, &error); }) == WaitEnd::Closing;
    m_connected = ok;
    if (!ok)
        fail(error, QStringLiteral("conexion"));
}

void TSeguridad::disconnectDb()
{
    if (!m_connected)
        return;
    m_io.run([this] { m_conn.close(); });
    m_connected = false;
}

bool TSeguridad::executeQuietly(const Statement& statement, DbResult* result, DbError* error)
{
    DbResult localResult;
    DbError localError;
    // A null argument is replaced by a local object, so the connection always has somewhere to
    // write.
    DbResult* r = result ? result : &localResult;
    DbError* e = error ? error : &localError;
    bool ok = false;
    bool open = false;
    const DbSettings s = m_settings;
    const WaitEnd end = m_io.run(
        [&] {
            ok = m_conn.execute(s, statement, r, e);
            // Read after the statement because a failed statement can leave the connection closed;
            // m_connected follows it.
            open = m_conn.isOpen();
        },
        [this] { m_conn.interrupt(); });
    m_connected = open;
    m_closing = end == WaitEnd::Closing;
    return ok;
}

bool TSeguridad::executeBatchQuietly(const QList<Statement>& statements, QList<DbResult>* results, DbError* error,
                                     int* failed)
{
    bool ok = false;
    bool open = false;
    const DbSettings s = m_settings;
    const WaitEnd end = m_io.run(
        [&] {
            ok = m_conn.executeBatch(s, statements, results, error, failed);
            open = m_conn.isOpen();
        },
        [this] { m_conn.interrupt(); });
    m_connected = open;
    m_closing = end == WaitEnd::Closing;
    // With 0, Batch::run names the first statement, and committedDespite checks from index 0 up to
    // the COMMIT.
    if (!ok && *failed < 0)
        *failed = 0; // the wait ended before the batch could say
    return ok;
}

DbResult TSeguridad::execute(const Statement& statement)
{
    DbResult result;
    DbError error;
    if (!executeQuietly(statement, &result, &error))
        fail(error, statement.operation());
    return result;
}

std::optional<DbResult> TSeguridad::executeCommit(const Statement& statement, const StoredCheck& stored)
{
    DbResult result;
    DbError error;
    if (executeQuietly(statement, &result, &error))
        return result;
    // A write found stored returns nullopt without the error handler.
    if (!foundStored(error, stored))
        fail(error, statement.operation());
    return std::nullopt;
}

bool TSeguridad::foundStored(const DbError& error, const StoredCheck& stored)
{
    // A server error means the COMMIT did not run, and after the window was closed nothing more is
    // asked.
    if (!stored || m_closing || !isConnectionError(error))
        return false;
    disconnectDb(); // the check reads on a connection of its own, never the one that failed
    // stored() usually calls execute, so a failure inside the check aborts through fail.
    return stored();
}

void TSeguridad::fail(const DbError& error, const QString& operation)
{
    DiagnosticLog::record(operation, int(error.code));
    // The abort is quiet exactly when this wait ended with the window closing.
    throw OperationAborted(error, m_closing);
}

int Batch::add(Statement statement)
{
    m_statements.append(std::move(statement));
    m_targets.append(Target{});
    return int(m_statements.size()) - 1;
}

int Batch::open(NamedQuery& query)
{
    return opening(query, query.openingStatement());
}

int Batch::openForUpdate(NamedQuery& query)
{
    return opening(query, query.lockingStatement());
}

int Batch::opening(NamedQuery& query, Statement statement)
{
    // Closed now, so until run() the query shows none of its earlier rows.
    query.close();
    const int index = add(std::move(statement));
    m_targets[index] = {&query, true};
    return index;
}

int Batch::execSql(NamedQuery& query)
{
    const int index = add(query.execStatement());
    m_targets[index] = {&query, false};
    return index;
}

bool Batch::runQuietly(DbError* error)
{
    m_results.clear();
    m_failed = -1;
    // An empty batch does not touch the I/O thread, and m_failed stays -1.
    if (m_statements.isEmpty())
        return true;
    const bool ok = m_db.executeBatchQuietly(m_statements, &m_results, error, &m_failed);
    // m_results holds only the statements the batch got past; with five queued and the third
    // failing, only indexes 0 and 1 reach their queries.
    for (qsizetype i = 0; i < m_results.size(); ++i) {
        if (NamedQuery* q = m_targets[i].query)
            m_targets[i].rows ? q->takeRows(m_results[i]) : q->takeCounts(m_results[i]);
        if (m_targets[i].ran)
            *m_targets[i].ran = true;
    }
    return ok;
}

void Batch::commitAt(int index, StoredCheck stored)
{
    m_commit = index;
    m_stored = std::move(stored);
}

void Batch::run()
{
    DbError error;
    if (!runQuietly(&error) && !committedDespite(error))
        m_db.fail(error, m_statements.value(m_failed).operation());
}

// The batch stopped with `error` before the COMMIT's result, and the write is found stored: the
// statements up to the COMMIT ran (a statement that failed on the server would have stopped the
// COMMIT).
bool Batch::committedDespite(const DbError& error)
{
    // With the COMMIT at 3, a failure at 2 asks stored, a failure at 5 does not, and a batch
    // without a COMMIT never asks.
    if (m_commit < 0 || m_failed > m_commit || !m_db.foundStored(error, m_stored))
        return false;
    // The statements before m_failed were already marked in runQuietly.
    for (int i = m_failed; i <= m_commit; ++i) {
        if (m_targets[i].ran)
            *m_targets[i].ran = true;
    }
    return true;
}

StoredCheck rowsStored(TSeguridad& db, Statement count, qint64 rows)
{
    // db is held by reference, so the check must run while the TSeguridad lives.
    return [&db, count = std::move(count), rows] {
        const DbResult found = db.execute(count);
        // No row counts as not stored; for example, rows 3 with a count of 3 means stored.
        return !found.rows.isEmpty() && found.rows[0].value(0).toLongLong() == rows;
    };
}

Transaction::Transaction(TSeguridad& db) : m_db(db)
{
    // If this throws, the object was never constructed, so no destructor sends a ROLLBACK.
    m_db.execute(Statement(QStringLiteral("START TRANSACTION")));
}

Transaction::Transaction(TSeguridad& db, Batch& batch) : m_db(db)
{
    batch.add(Statement(QStringLiteral("START TRANSACTION")));
}

// A lost connection needs no rollback (the server has rolled back), and a new one must not be
// opened for it.
Transaction::~Transaction()
{
    if (!m_done && m_db.connected())
        m_db.executeQuietly(Statement(QStringLiteral("ROLLBACK")));
}

void Transaction::commit(const StoredCheck& stored)
{
    // If this throws, m_done stays false and the destructor rolls back while connected.
    m_db.executeCommit(Statement(QStringLiteral("COMMIT")), stored);
    m_done = true;
}

int Transaction::commitIn(Batch& batch, StoredCheck stored)
{
    const int index = batch.add(Statement(QStringLiteral("COMMIT")));
    // m_done turns true only when a run gets past the COMMIT; otherwise the destructor rolls back.
    batch.markWhenRan(index, &m_done);
    batch.commitAt(index, std::move(stored));
    return index;
}
