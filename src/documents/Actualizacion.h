#pragma once
// The self-update: reads the published version and the FTP server from the database, downloads
// the published program file beside the program, checks it, and puts it in place of the program
// file with renames only, undoing them when one fails. Widgets-free; runs on a worker thread with
// a database connection of its own.
#include "data/DbTypes.h"
#include "platform/FtpClient.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

// The files of an update, all in the folder of the program file.
struct RutasActualizacion
{
    QString PathCompleto;     // the program file: Archivo_local resolved against the working folder
    QString PAthCompletoSolo; // its folder, ending with a separator
    QString PathNuevo;        // the downloaded new version: that folder plus Archivo_actualizado
    QString PathRenombrado;   // where the program file is kept: that folder plus Renombrar_old_a
};

// The files of an update; nullopt when a name is empty or two of them name the same file.
std::optional<RutasActualizacion> rutasActualizacion(const QString& archivoLocal,
                                                     const QString& archivoActualizado,
                                                     const QString& renombrarOldA,
                                                     const QString& carpetaTrabajo);

// The file carries `version` in its version block and, when sha256 (hex) is not empty, has that SHA-256.
bool descargaValida(const QString& archivo, const QString& version, const QString& sha256);

// Renames a file or folder without copying it; false when it cannot or when `a` already exists.
bool renombrarArchivo(const QString& de, const QString& a);
using Renombrar = std::function<bool(const QString& de, const QString& a)>;

// Puts PathNuevo in place of PathCompleto and keeps the program file as PathRenombrado (a file
// already there is discarded). The new file gets the program file's permissions. Only renames:
// when one fails, those done are undone in reverse order and the folder is as it was.
bool reemplazarPrograma(const RutasActualizacion& rutas, const Renombrar& renombrar = renombrarArchivo);

enum class ResultadoActualizacion {
    Instalada,        // the new version is in place of the program file
    ErrorBaseDatos,   // a statement failed
    SinConexionFtp,   // no FTP server in force, or it refused the login or the folder
    DescargaFallida,  // no usable version record, or the transfer failed
    SinPrograma,      // no program file at PathCompleto
    DescargaInvalida, // the downloaded file is not the published version; it was deleted
    ReemplazoFallido, // a rename failed; everything was put back
    Cancelada,        // stopped on request
};

struct Actualizacion
{
    ResultadoActualizacion resultado = ResultadoActualizacion::Cancelada;
    RutasActualizacion rutas; // known once the version record was read
    QString version;          // the published version
};

// The whole update, blocking: connection `settings` of its own, relative names resolved against
// carpetaTrabajo. On every failure the program's folder is left as it was. Setting `cancelar`
// stops it at the next step or during a transfer; once the renames have begun they run to the end.
Actualizacion actualizarPrograma(const DbSettings& settings, const QString& carpetaTrabajo,
                                 const std::atomic<bool>& cancelar, const FtpClient::Progress& progreso);

// Starts the program file as a new process and ends this program's event loop; false, and
// nothing ends, when it cannot be started.
bool iniciarYSalir(const QString& programa);
