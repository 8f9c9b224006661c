#pragma once
// The data module: the one connection to the central database (conn1), the database error
// handler, every named query, the FTP settings and the shared fields through which the screens
// pass values to one another. One instance lives for the whole run.
#include "data/DbConnection.h"
#include "data/IoThread.h"
#include "data/NamedQuery.h"
#include "platform/FtpClient.h"

#include <QObject>
#include <array>
#include <exception>
#include <memory>
#include <optional>

// Thrown by the database error handler: the running operation stops there. The stack unwinds
// (an open transaction rolls back) and the operation boundary, or a guarded block, then shows the
// handler's message. No exception crosses the Qt event loop.
class OperationAborted : public std::exception
{
public:
    explicit OperationAborted(DbError error, bool quiet = false) : m_error(std::move(error)), m_quiet(quiet)
    {
    }
    const char* what() const noexcept override { return "operation aborted"; }
    const DbError& error() const { return m_error; }
    // The user closed the window during the wait: nothing more is shown.
    bool quiet() const { return m_quiet; }

private:
    DbError m_error;
    bool m_quiet = false;
};

// The database error handler's message, "Error, revise su conexión a internet.", for an
// operation that stopped.
void showAbort(const OperationAborted& abort);

// Runs one user operation: an OperationAborted ends it, with the handler's message.
template <typename F> void runOperation(F&& f)
{
    try {
        f();
    } catch (const OperationAborted& abort) {
        showAbort(abort);
    }
}

// A guarded step: false when it stopped on a database error, after the handler's message (the
// caller then adds its own message or carries on).
template <typename F> bool runGuarded(F&& f)
{
    try {
        f();
        return true;
    } catch (const OperationAborted& abort) {
        showAbort(abort);
        return false;
    }
}

// The server's answer when two clients met on the same rows or the same new number: a deadlock,
// a lock wait timeout or a duplicate key. The transaction is gone; the write may run again.
bool isConflict(const DbError& error);
// The server's answer to an INSERT of a key that exists already.
bool isDuplicateKey(const DbError& error);
// An error of the client library's own (2000–2999): the connection could not be made, dropped
// or timed out, so whatever the server did with a statement sent, its answer never came.
bool isConnectionError(const DbError& error);

// A write that takes new numbers (newest plus one) with a locking read. `write` runs its own
// Transaction; when the server answers with a conflict, the whole write runs again, a few times.
template <typename F> void retryConflicts(F&& write)
{
    constexpr int kAttempts = 8;
    for (int attempt = 1;; ++attempt) {
        try {
            write();
            return;
        } catch (const OperationAborted& abort) {
            if (attempt == kAttempts || abort.quiet() || !isConflict(abort.error()))
                throw;
        }
    }
}

class TSeguridad : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kErrorMessage = "Error, revise su conexión a internet.";

    explicit TSeguridad(const DbSettings& settings, QObject* parent = nullptr);
    ~TSeguridad() override;

    // conn1 ------------------------------------------------------------------------------------
    const DbSettings& settings() const { return m_settings; }
    // Points conn1 at another server; closes an open connection when anything changes.
    void setServer(const QString& host, int port, const QString& database);
    // Opens conn1 unless it is open; on failure the error handler runs (OperationAborted).
    void connectDb();
    void disconnectDb();
    bool connected() const { return m_connected; }
    // In the own-accounts mode, conn1 goes on as the account of the provider `cuit`: a connection
    // of another account is closed (the next statement connects as this one). False when this
    // machine holds no account for it. With the shared account: true, and nothing changes.
    bool useAccountOf(const QString& cuit);

    // Sends one statement on conn1 (connecting first when closed); errors go to the error handler.
    DbResult execute(const Statement& statement);
    // Sends a statement that ends a write: a COMMIT, or one statement that commits on its own.
    // When its answer is lost, `stored` is asked on a new connection before anything is told: a
    // write found stored counts as done (nullopt, as no result came back), one not found goes to
    // the error handler with the lost answer's error. An empty `stored` asks nothing.
    std::optional<DbResult> executeCommit(const Statement& statement, const StoredCheck& stored);
    // The answer to a write's COMMIT failed with `error`: true when that was a lost answer and
    // `stored`, asked on a new connection, finds the write done. Nothing is asked after a server's
    // error (the COMMIT did not run) or when the user closed the window during the wait.
    bool foundStored(const DbError& error, const StoredCheck& stored);
    // The same without the error handler: for rollbacks and best-effort statements.
    bool executeQuietly(const Statement& statement, DbResult* result = nullptr, DbError* error = nullptr);
    // Statements that do not depend on each other's results, in one round trip (see Batch); no
    // error handler. `*failed` is the index of the statement that failed (-1 when none did).
    bool executeBatchQuietly(const QList<Statement>& statements, QList<DbResult>* results, DbError* error,
                             int* failed);
    // Blocking work (such as an FTP transfer) on the I/O thread, with the window kept alive;
    // `interrupt` makes it end soon when the user cancels the wait.
    // A long transfer offers "Cancelar" at once (cancelDelayMs 0).
    WaitEnd runIo(const std::function<void()>& work, const std::function<void()>& interrupt = {},
                  int cancelDelayMs = IoThread::kCancelDelayMs)
    {
        return m_io.run(work, interrupt, cancelDelayMs);
    }

    // The database error handler: records the error (the operation's name and the error number, in
    // the diagnostic log) and aborts the operation (OperationAborted); the message follows once the
    // stack has unwound.
    [[noreturn]] void fail(const DbError& error, const QString& operation);

    // Named queries (stored SQL in each subsystem's sql/<name>.sql)
    // -----------------------------------------------------------------------------
    NamedQuery qPrestadores{*this, QStringLiteral("qPrestadores")};
    NamedQuery ftp_datos_conexion{*this, QStringLiteral("ftp_datos_conexion")};
    NamedQuery ftp_archivo_actualizar{*this, QStringLiteral("ftp_archivo_actualizar")};
    NamedQuery qNovedades{*this, QStringLiteral("qNovedades")};
    NamedQuery qAux{*this, QStringLiteral("qAux"), false};
    // Orders and consultations.
    NamedQuery qorden{*this, QStringLiteral("qorden")};
    NamedQuery qVademecum{*this, QStringLiteral("qVademecum")};
    NamedQuery qHistorialConsultas{*this, QStringLiteral("qHistorialConsultas")};
    NamedQuery qHistorialMedicamentos{*this, QStringLiteral("qHistorialMedicamentos")};
    // Pharmacy.
    NamedQuery qOrdenFarmacia{*this, QStringLiteral("qOrdenFarmacia")};
    NamedQuery qMedicamentos{*this, QStringLiteral("qMedicamentos")};
    NamedQuery qUpDetaReceta{*this, QStringLiteral("qUpDetaReceta")};
    NamedQuery qOrdenMedicamentos{*this, QStringLiteral("qOrdenMedicamentos")};
    NamedQuery qOrdenesSinValidacion{*this, QStringLiteral("qOrdenesSinValidacion")};
    NamedQuery MyQuery1{*this, QStringLiteral("MyQuery1")};
    NamedQuery qPorcentajeCobertura{*this, QStringLiteral("qPorcentajeCobertura")};
    NamedQuery qMarcarPMI{*this, QStringLiteral("qMarcarPMI")};
    NamedQuery qCantMedicamentos{*this, QStringLiteral("qCantMedicamentos")};
    NamedQuery qBusquedaSoloDni{*this, QStringLiteral("qBusquedaSoloDni")};
    NamedQuery qAfiliados{*this, QStringLiteral("qAfiliados")};
    NamedQuery qHistorialFarmacia{*this, QStringLiteral("qHistorialFarmacia")};
    NamedQuery qReImpresion{*this, QStringLiteral("qReImpresion")};
    NamedQuery qReImpresionEntrega{*this, QStringLiteral("qReImpresionEntrega")};
    NamedQuery qRecetaDefectuosa{*this, QStringLiteral("qRecetaDefectuosa")};
    // Affiliates and the orders this program creates.
    NamedQuery qGrupo{*this, QStringLiteral("qGrupo")};
    NamedQuery qBeneficiario{*this, QStringLiteral("qBeneficiario")};
    NamedQuery qAtencionSinOrden{*this, QStringLiteral("qAtencionSinOrden")};
    NamedQuery qAtencionSinOrdenDeta{*this, QStringLiteral("qAtencionSinOrdenDeta")};
    // Hospitalisation.
    NamedQuery qInternados{*this, QStringLiteral("qInternados")};
    NamedQuery qinternaciones{*this, QStringLiteral("qinternaciones")};
    NamedQuery qinternadosDetalle{*this, QStringLiteral("qinternadosDetalle")};
    NamedQuery qInternadosDetalleMedicacion{*this, QStringLiteral("qInternadosDetalleMedicacion")};
    NamedQuery qinternadosEvolucion{*this, QStringLiteral("qinternadosEvolucion")};
    NamedQuery qInternadosAlta{*this, QStringLiteral("qInternadosAlta")};
    NamedQuery qnomenclador{*this, QStringLiteral("qnomenclador")};
    NamedQuery qInternadosMedicamentos{*this, QStringLiteral("qInternadosMedicamentos")};
    NamedQuery qLocalidades{*this, QStringLiteral("qLocalidades")};
    NamedQuery qProvincias{*this, QStringLiteral("qProvincias")};
    NamedQuery qHistorialInternaciones{*this, QStringLiteral("qHistorialInternaciones")};
    // Settlement documents.
    NamedQuery qFarmaInformes{*this, QStringLiteral("qFarmaInformes")};
    NamedQuery qPrestadoresLotes{*this, QStringLiteral("qPrestadoresLotes")};

    // FTP settings, read from the database at start-up (the connection stays open) ------------
    FtpSettings ftp;
    // The settlement documents' base folder on the server.
    QString path_ftp;
    // Reads them as one operation: a database error shows its message and leaves them as they were.
    void readFtpSettings();
    // Reads them within the running operation (a database error aborts it).
    void loadFtpSettings();
    // Takes them from ftp_datos_conexion, opened by the caller (in a batch), and closes it.
    void takeFtpSettings();
    // In the own-accounts mode, they were not read as conn1's account (the scoped ftp_app hands
    // each provider its own FTP login where it has one).
    bool ftpSettingsOfAnotherAccount() const
    {
        return m_settings.ownAccounts() && m_ftpAccount != m_settings.user;
    }
    // None were read yet (the database was unreachable at start-up, or holds no FTP server).
    bool ftpSettingsMissing() const { return ftp.host.isEmpty(); }

private:
    DbSettings m_settings;
    IoThread m_io;
    DbConnection m_conn; // used only on the I/O thread, but for interrupt()
    bool m_connected = false;
    // The account whose ftp_app gave the FTP settings.
    QString m_ftpAccount;
    // The last wait was closed by the user closing the window.
    bool m_closing = false;
};

// Statements that do not depend on each other's results, sent together as one round trip. Each
// keeps its own text and values, its own result and its own affected-row count; an error in one
// stops the ones after it and goes to the error handler as that statement's.
class Batch
{
public:
    explicit Batch(TSeguridad& db) : m_db(db) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Queues a statement; its index in the batch.
    int add(Statement statement);
    // Queues the query's SELECT (closing it first); after run() the query is open with its rows.
    int open(NamedQuery& query);
    // The same as a locking read (see NamedQuery::openForUpdate).
    int openForUpdate(NamedQuery& query);
    // Queues the query's statement that returns no rows; after run() it holds its counts.
    int execSql(NamedQuery& query);
    bool isEmpty() const { return m_statements.isEmpty(); }

    // The statement at `index` is the COMMIT of a write (see Transaction::commitIn): when the
    // answer to the batch is lost before its result, `stored` says whether the write took effect.
    void commitAt(int index, StoredCheck stored);

    // Sends what is queued (nothing when the batch is empty). On an error: the handler
    // (OperationAborted), and failed() names the statement; but a lost answer to a batch whose
    // COMMIT is found stored counts as run up to that COMMIT (the statements after it give no
    // result).
    void run();
    // The same, returning false instead of running the handler.
    bool runQuietly(DbError* error);

    const DbResult& result(int index) const { return m_results.at(index); }
    // The statement that failed, or -1.
    int failed() const { return m_failed; }
    // The statement ran without error (the batch got past it).
    bool ran(int index) const { return index < m_results.size(); }
    // Sets *flag when a run gets past the statement at `index`; *flag must outlive the batch's runs.
    void markWhenRan(int index, bool* flag) { m_targets[index].ran = flag; }

private:
    struct Target
    {
        NamedQuery* query = nullptr;
        bool rows = false;
        bool* ran = nullptr;
    };

    int opening(NamedQuery& query, Statement statement);
    bool committedDespite(const DbError& error);

    TSeguridad& m_db;
    QList<Statement> m_statements;
    QList<Target> m_targets;
    QList<DbResult> m_results;
    int m_failed = -1;
    int m_commit = -1;
    StoredCheck m_stored;
};

// The usual StoredCheck: `count` (a SELECT COUNT(*) bound to what the write wrote) finds `rows` rows.
StoredCheck rowsStored(TSeguridad& db, Statement count, qint64 rows);

// Several statements of one user operation as one transaction: all rows or none. Leaving the
// scope without commit() rolls back.
class Transaction
{
public:
    explicit Transaction(TSeguridad& db);
    // The START travels first in `batch` (the transaction is open once the batch has run).
    Transaction(TSeguridad& db, Batch& batch);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // `stored` tells whether the write is in the database when the COMMIT's answer is lost (see
    // TSeguridad::executeCommit).
    void commit(const StoredCheck& stored);
    // Queues the COMMIT in `batch` (with what belongs after it in the same round trip); the
    // transaction ends when the batch has run past it. The batch runs while the transaction lives
    // (it may be destroyed first).
    int commitIn(Batch& batch, StoredCheck stored);

private:
    TSeguridad& m_db;
    bool m_done = false; // committed
};
