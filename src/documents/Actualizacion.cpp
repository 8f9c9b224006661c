#include "documents/Actualizacion.h"

#include "data/DbConnection.h"
#include "data/NamedQuery.h"
#include "platform/FileVersion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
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
    return conn.execute(settings, Statement(lines->join(QLatin1Char('\n'))), result, &error);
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

std::optional<RutasActualizacion> rutasActualizacion(const QString& archivoLocal,
                                                     const QString& archivoActualizado,
                                                     const QString& renombrarOldA,
                                                     const QString& carpetaTrabajo)
{
    if (archivoLocal.isEmpty() || archivoActualizado.isEmpty() || renombrarOldA.isEmpty())
        return std::nullopt;
    const QFileInfo programa(QDir(carpetaTrabajo), archivoLocal);
    RutasActualizacion r;
    r.PathCompleto = QDir::cleanPath(programa.absoluteFilePath());
    r.PAthCompletoSolo = QDir::cleanPath(programa.absolutePath()) + QLatin1Char('/');
    r.PathNuevo = QDir::cleanPath(r.PAthCompletoSolo + archivoActualizado);
    r.PathRenombrado = QDir::cleanPath(r.PAthCompletoSolo + renombrarOldA);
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

bool descargaValida(const QString& archivo, const QString& version, const QString& sha256)
{
    if (VerVersion(archivo) != version)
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

bool reemplazarPrograma(const RutasActualizacion& rutas, const Renombrar& renombrar)
{
    if (!QFile::setPermissions(rutas.PathNuevo, QFile::permissions(rutas.PathCompleto)))
        return false;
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
        for (const auto& [de, a] : std::as_const(hechos))
            renombrar(a, de);
        return false;
    }
    if (hayAnterior)
        QFile::remove(apartado);
    return true;
}

Actualizacion actualizarPrograma(const DbSettings& settings, const QString& carpetaTrabajo,
                                 const std::atomic<bool>& cancelar, const FtpClient::Progress& progreso)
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

    // The published version record.
    DbResult publicada;
    if (!leerConsulta(conn, settings, QStringLiteral("ftp_archivo_actualizar"), &publicada))
        return fin(ResultadoActualizacion::ErrorBaseDatos);
    conn.close();
    const QString archivoActualizado = primerTexto(publicada, QStringLiteral("Archivo_actualizado"));
    const auto rutas =
        rutasActualizacion(primerTexto(publicada, QStringLiteral("Archivo_local")), archivoActualizado,
                           primerTexto(publicada, QStringLiteral("Renombrar_old_a")), carpetaTrabajo);
    if (!rutas)
        return fin(ResultadoActualizacion::DescargaFallida);
    a.rutas = *rutas;
    a.version = primerTexto(publicada, QStringLiteral("Version"));
    if (!QFileInfo(rutas->PathCompleto).isFile())
        return fin(ResultadoActualizacion::SinPrograma);

    // Download beside the program; a failed transfer leaves PathNuevo as it was.
    if (!ftp.download(archivoActualizado, rutas->PathNuevo, progreso))
        return fin(ResultadoActualizacion::DescargaFallida);
    ftp.disconnectFromHost();
    if (cancelar ||
        !descargaValida(rutas->PathNuevo, a.version, primerTexto(publicada, QStringLiteral("SHA256")))) {
        QFile::remove(rutas->PathNuevo);
        return fin(ResultadoActualizacion::DescargaInvalida);
    }
    if (!reemplazarPrograma(*rutas)) {
        QFile::remove(rutas->PathNuevo);
        return fin(ResultadoActualizacion::ReemplazoFallido);
    }
    a.resultado = ResultadoActualizacion::Instalada;
    return a;
}

bool iniciarYSalir(const QString& programa)
{
    if (!QProcess::startDetached(programa, QStringList()))
        return false;
    QCoreApplication::exit(0);
    return true;
}
