#include "documents/Actualizacion.h"

#include "data/DbConnection.h"
#include "data/NamedQuery.h"
#include "platform/DiagnosticLog.h"
#include "platform/FileVersion.h"
#include "platform/Firma.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <filesystem>

namespace {

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Runs the stored SQL of a named query on the worker's own connection.
bool leerConsulta(DbConnection& conn, const DbSettings& settings, const QString& nombre, DbResult* result)
{
    const auto lines = storedSqlLines(nombre);
    if (!lines)
        qFatal("stored SQL of query %s is missing", qPrintable(nombre));
    DbError error;
    if (conn.execute(settings, Statement(lines->join(QLatin1Char('\n'))), result, &error))
        return true;
    DiagnosticLog::record(nombre, int(error.code));
    return false;
}

// The first row's value of a column (names compared without regard to case); invalid when the
// result has no row or no such column.
QVariant primerValor(const DbResult& result, const QString& column)
{
    if (result.rows.isEmpty())
        return QVariant();
    for (qsizetype i = 0; i < result.columns.size(); ++i) {
        if (result.columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return result.rows.first().at(i);
    }
    return QVariant();
}

QString primerTexto(const DbResult& result, const QString& column)
{
    return primerValor(result, column).toString();
}

// libcurl's answer when the remote file does not exist.
constexpr int kArchivoRemotoInexistente = 78;

// The signature in a downloaded signature file; an Ed25519 signature is 64 bytes, so more than
// that is never read.
QByteArray leerFirma(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(65) : QByteArray();
}

// A name beside `path` that nothing uses yet.
QString nombreLibre(const QString& path)
{
    for (int i = 1;; ++i) {
        const QString candidato = path + QStringLiteral(".descartado%1").arg(i);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(nativePath(candidato), ec)))
            return candidato;
    }
}

} // namespace

bool nombreSimple(const QString& nombre)
{
    static const QRegularExpression prohibido(QStringLiteral("[/\\\\:\\x00-\\x1f]|\\.\\.|[. ]$"));
    return !nombre.isEmpty() && !nombre.contains(prohibido);
}

std::optional<RutasActualizacion> rutasActualizacion(const QString& programa, const QString& archivoActualizado,
                                                     const QString& renombrarOldA)
{
    if (!nombreSimple(archivoActualizado) || !nombreSimple(renombrarOldA))
        return std::nullopt;
    const QFileInfo archivo(programa);
    RutasActualizacion r;
    r.PathCompleto = QDir::cleanPath(archivo.absoluteFilePath());
    r.PAthCompletoSolo = QDir::cleanPath(archivo.absolutePath()) + QLatin1Char('/');
    r.PathNuevo = r.PAthCompletoSolo + archivoActualizado;
    r.PathRenombrado = r.PAthCompletoSolo + renombrarOldA;
    // Two names for one file would download over the program, or move the download away. Case is
    // ignored: on the providers' machines names differing only in case are one file.
    const auto mismo = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    if (mismo(r.PathCompleto, r.PathNuevo) || mismo(r.PathCompleto, r.PathRenombrado) ||
        mismo(r.PathNuevo, r.PathRenombrado))
        return std::nullopt;
    return r;
}

bool descargaValida(const QString& archivo, const QByteArray& firma, const QString& version, const QString& sha256)
{
    if (!firmaValida(archivo, firma, clavePublicaActualizacion()) || VerVersion(archivo) != version)
        return false;
    const QString esperado = sha256.trimmed();
    if (esperado.isEmpty())
        return true;
    QFile file(archivo);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex()).compare(esperado, Qt::CaseInsensitive) == 0;
}

bool renombrarArchivo(const QString& de, const QString& a)
{
    // QFile::rename falls back to copying when renaming fails; a half-copied program file is what
    // this must never leave behind, and a rename never replaces an existing file here.
    std::error_code ec;
    const std::filesystem::path destino = nativePath(a);
    if (std::filesystem::exists(std::filesystem::symlink_status(destino, ec)))
        return false;
    std::filesystem::rename(nativePath(de), destino, ec);
    return !ec;
}

ResultadoReemplazo reemplazarPrograma(const RutasActualizacion& rutas, const Renombrar& renombrar)
{
    if (!QFile::setPermissions(rutas.PathNuevo, QFile::permissions(rutas.PathCompleto)))
        return ResultadoReemplazo::Restaurado;
    QList<QPair<QString, QString>> hechos; // renames done, newest first
    const auto mover = [&](const QString& de, const QString& a) {
        if (!renombrar(de, a))
            return false;
        hechos.prepend({de, a});
        return true;
    };
    // A file left at PathRenombrado by an earlier update is set aside, and deleted only at the end.
    QString apartado;
    const QFileInfo anterior(rutas.PathRenombrado);
    const bool hayAnterior = anterior.exists() && !anterior.isDir();
    if (hayAnterior)
        apartado = nombreLibre(rutas.PathRenombrado);
    if ((hayAnterior && !mover(rutas.PathRenombrado, apartado)) ||
        !mover(rutas.PathCompleto, rutas.PathRenombrado) || !mover(rutas.PathNuevo, rutas.PathCompleto)) {
        for (const auto& [de, a] : std::as_const(hechos)) {
            if (!renombrar(a, de))
                return ResultadoReemplazo::SinRestaurar;
        }
        return ResultadoReemplazo::Restaurado;
    }
    if (hayAnterior)
        QFile::remove(apartado);
    return ResultadoReemplazo::Hecho;
}

namespace {

Actualizacion actualizar(const DbSettings& settings, const QString& programa, const std::atomic<bool>& cancelar,
                         const FtpClient::Progress& progreso, const Renombrar& renombrar)
{
    Actualizacion a;
    const auto fin = [&](ResultadoActualizacion resultado) {
        a.resultado = cancelar ? ResultadoActualizacion::Cancelada : resultado;
        return a;
    };
    DbConnection conn;

    // The FTP server in force, and the folder of the published program.
    DbResult servidor;
    if (!leerConsulta(conn, settings, QStringLiteral("ftp_datos_conexion"), &servidor))
        return fin(ResultadoActualizacion::ErrorBaseDatos);
    if (servidor.rows.isEmpty())
        return fin(ResultadoActualizacion::SinConexionFtp);
    const int puerto = primerValor(servidor, QStringLiteral("PUERTO")).toInt();
    FtpClient ftp({primerTexto(servidor, QStringLiteral("HOST")), puerto > 0 ? puerto : 21,
                   primerTexto(servidor, QStringLiteral("USUARIO")),
                   primerTexto(servidor, QStringLiteral("CLAVE")), settings.timeoutSeconds, settings.ftpRequireTls,
                   settings.tlsCaFile});
    ftp.setCancelFlag(&cancelar);
    if (!ftp.connectToHost() || !ftp.changeDir(primerTexto(servidor, QStringLiteral("PATH_ACTUA"))))
        return fin(ResultadoActualizacion::SinConexionFtp);

    // The published version record. Its names only name files beside the program, which is this
    // program's own file whatever Archivo_local says.
    DbResult publicada;
    if (!leerConsulta(conn, settings, QStringLiteral("ftp_archivo_actualizar"), &publicada))
        return fin(ResultadoActualizacion::ErrorBaseDatos);
    conn.close();
    if (publicada.rows.isEmpty())
        return fin(ResultadoActualizacion::DescargaFallida);
    const QString archivoActualizado = primerTexto(publicada, QStringLiteral("Archivo_actualizado"));
    const auto rutas = rutasActualizacion(programa, archivoActualizado,
                                          primerTexto(publicada, QStringLiteral("Renombrar_old_a")));
    if (!rutas || !nombreSimple(primerTexto(publicada, QStringLiteral("Archivo_local"))))
        return fin(ResultadoActualizacion::PublicacionInvalida);
    a.rutas = *rutas;
    a.version = primerTexto(publicada, QStringLiteral("Version"));
    if (!QFileInfo(rutas->PathCompleto).isFile())
        return fin(ResultadoActualizacion::SinPrograma);

    // The file is received beside the program under a name of its own, then its signature away
    // from the program's folder; a signature that is not published is an invalid one. The file
    // takes the published name only once it was checked: a file already at PathNuevo stays as it
    // was on every failure, and nothing unchecked ever lies there.
    QTemporaryFile recibido(QFileInfo(rutas->PathNuevo).dir().filePath(QStringLiteral("XXXXXX.descarga")));
    if (!recibido.open())
        return fin(ResultadoActualizacion::DescargaFallida);
    recibido.close();
    if (!ftp.download(archivoActualizado, recibido.fileName(), progreso))
        return fin(ResultadoActualizacion::DescargaFallida);
    const QTemporaryDir temporal;
    const QString firma = temporal.filePath(QStringLiteral("firma"));
    const bool conFirma =
        temporal.isValid() && ftp.download(archivoActualizado + QLatin1String(kSufijoFirma), firma);
    const bool transferenciaFallida = !conFirma && ftp.errorCode() != kArchivoRemotoInexistente;
    ftp.disconnectFromHost();
    if (transferenciaFallida)
        return fin(ResultadoActualizacion::DescargaFallida);
    if (cancelar || !descargaValida(recibido.fileName(), leerFirma(firma), a.version,
                                    primerTexto(publicada, QStringLiteral("SHA256"))))
        return fin(ResultadoActualizacion::DescargaInvalida);
    std::error_code error;
    std::filesystem::rename(nativePath(recibido.fileName()), nativePath(rutas->PathNuevo), error);
    if (error)
        return fin(ResultadoActualizacion::DescargaFallida);
    switch (reemplazarPrograma(*rutas, renombrar)) {
    case ResultadoReemplazo::Hecho:
        a.resultado = ResultadoActualizacion::Instalada;
        return a;
    case ResultadoReemplazo::Restaurado:
        QFile::remove(rutas->PathNuevo);
        return fin(ResultadoActualizacion::ReemplazoFallido);
    case ResultadoReemplazo::SinRestaurar:
        // Every file is left where it is, for whoever puts the program back by hand.
        break;
    }
    a.resultado = ResultadoActualizacion::RestauracionFallida;
    return a;
}

} // namespace

Actualizacion actualizarPrograma(const DbSettings& settings, const QString& programa,
                                 const std::atomic<bool>& cancelar, const FtpClient::Progress& progreso,
                                 const Renombrar& renombrar)
{
    const Actualizacion a = actualizar(settings, programa, cancelar, progreso, renombrar);
    if (a.resultado != ResultadoActualizacion::Instalada && a.resultado != ResultadoActualizacion::Cancelada)
        DiagnosticLog::record(QStringLiteral("actualizacion"), int(a.resultado));
    return a;
}

bool programaEmpaquetado(const QString& programa)
{
    const QFileInfo archivo(programa);
    const QString real = archivo.canonicalFilePath();
    return (real.isEmpty() ? QDir::cleanPath(archivo.absoluteFilePath()) : real).startsWith(QLatin1String("/usr/"));
}

bool iniciarYSalir(const QString& programa)
{
    if (!QProcess::startDetached(programa, QStringList()))
        return false;
    QCoreApplication::exit(0);
    return true;
}
