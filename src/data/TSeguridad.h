#pragma once
// The data module: the one connection to the central database (conn1), the database error
// handler, every named query, the FTP settings and the shared fields through which the screens
// pass values to one another. One instance lives for the whole run.
#include "data/DbConnection.h"
#include "data/IoThread.h"
#include "data/NamedQuery.h"
#include "platform/FtpClient.h"

#include <QObject>
#include <exception>
#include <memory>

// Thrown after the database error handler has shown its message: the running operation stops
// there. Operation boundaries swallow it; guarded blocks catch it to add their own handling.
class OperationAborted : public std::exception
{
public:
    explicit OperationAborted(DbError error) : m_error(std::move(error)) {}
    const char* what() const noexcept override { return "operation aborted"; }
    const DbError& error() const { return m_error; }

private:
    DbError m_error;
};

// Runs one user operation: an OperationAborted ends it silently.
template <typename F> void runOperation(F&& f)
{
    try {
        f();
    } catch (const OperationAborted&) {
    }
}

class TSeguridad : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kErrorMessage = "Error, revise su conexión a internet.";

    // Creating the data module reads the FTP settings with the given connection settings.
    explicit TSeguridad(const DbSettings& settings, QObject* parent = nullptr);
    ~TSeguridad() override;

    // conn1 ------------------------------------------------------------------------------------
    const DbSettings& settings() const { return m_settings; }
    // Points conn1 at another server; closes an open connection when anything changes.
    void setServer(const QString& host, int port, const QString& database);
    // Opens conn1; on failure the error handler runs (message, then OperationAborted).
    void connectDb();
    void disconnectDb();
    bool connected() const { return m_connected; }

    // Sends one statement on conn1 (connecting first when closed); errors go to the error handler.
    DbResult execute(const Statement& statement);
    // The same without the error handler: for rollbacks and best-effort statements.
    bool executeQuietly(const Statement& statement, DbResult* result = nullptr, DbError* error = nullptr);
    // Blocking work (such as an FTP transfer) on the I/O thread, with the window kept alive.
    void runIo(const std::function<void()>& work) { m_io.run(work); }

    // The database error handler: shows "Error, revise su conexión a internet." and aborts.
    [[noreturn]] void fail(const DbError& error);

    // Named queries (stored SQL in each subsystem's sql/<name>.sql) -----------------------------------------------------------------------------
    NamedQuery qPrestadores{*this, QStringLiteral("qPrestadores")};
    NamedQuery ftp_datos_conexion{*this, QStringLiteral("ftp_datos_conexion")};
    NamedQuery ftp_archivo_actualizar{*this, QStringLiteral("ftp_archivo_actualizar")};
    NamedQuery qNovedades{*this, QStringLiteral("qNovedades")};
    NamedQuery qAux{*this, QStringLiteral("qAux"), false};
    // Orders and consultations.
    NamedQuery qorden{*this, QStringLiteral("qorden")};
    NamedQuery qVademecum{*this, QStringLiteral("qVademecum")};
    NamedQuery qDetaReceta{*this, QStringLiteral("qDetaReceta")};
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

    // FTP settings, read from the database when the data module is created ---------------------
    FtpSettings ftp;
    void readFtpSettings();

    // Shared fields -----------------------------------------------------------------------------
    int cprestador = 0;
    QString prestador;
    QString cuil;
    int esFarmacia = 0;
    int EsClinica = 0;
    QString path_ftp;
    int cafiliado = 0;
    int cpersona = 0;
    int cplan = 0;
    QString persona;
    bool esInternacion = false;
    QString internacionCINTERNO;
    QString farmaciaCInterno;
    QString farmaciaORDEN;
    QString farmaciaPersona;
    QString cinternoafiliado;
    bool esMedicamento1 = false;
    int CMedicamentoPrecio1 = 0;
    int CMedicamentoPrecio2 = 0;
    int CMedicamentoPrecio3 = 0;
    int CMedicamentoPrecio4 = 0;
    int cantidadMedicamentos = 0;
    int cantidadMedicamentos2 = 0;
    int ValidacionSinCodigo = 0;
    double porcCobertura = 0;

private:
    DbSettings m_settings;
    IoThread m_io;
    DbConnection m_conn; // used only on the I/O thread
    bool m_connected = false;
};

// Several statements of one user operation as one transaction: all rows or none. Leaving the
// scope without commit() rolls back.
class Transaction
{
public:
    explicit Transaction(TSeguridad& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    TSeguridad& m_db;
    bool m_done = false;
};
