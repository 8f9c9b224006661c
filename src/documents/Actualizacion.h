#pragma once
// The self-update: reads the published version and the FTP server from the database, downloads
// the published program file beside the running program, checks its signature and version, and
// puts it in place of the program file with renames only, undoing them when one fails.
// Widgets-free; runs on a worker thread with a database connection of its own.
#include "data/DbTypes.h"
#include "platform/FtpClient.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

// The files of an update, all in the folder of the program file.
struct RutasActualizacion
{
    QString PathCompleto;     // the program file: the running program's own file
    QString PAthCompletoSolo; // its folder, ending with a separator
    QString PathNuevo;        // the downloaded new version: that folder plus Archivo_actualizado
    QString PathRenombrado;   // where the program file is kept: that folder plus Renombrar_old_a
};

// A name of the version record is a bare file name: not empty; no folder separator (slash or
// backslash), drive or stream (":"), control character or ".."; not ending with a dot or a blank,
// which Windows drops.
bool nombreSimple(const QString& nombre);

// The files of an update beside `programa`; nullopt when a name is not a bare file name or two of
// the files are one.
std::optional<RutasActualizacion> rutasActualizacion(const QString& programa, const QString& archivoActualizado,
                                                     const QString& renombrarOldA);

// The suffix of the detached signature published beside the program file on the FTP server.
inline constexpr char kSufijoFirma[] = ".sig";

// The Ed25519 public key (PEM) that published program files are signed with, built into the program.
QByteArray clavePublicaActualizacion();

// The file carries a valid signature `firma` by the built-in key over its whole content, `version`
// in its version block and, when sha256 (hex) is not empty, that SHA-256.
bool descargaValida(const QString& archivo, const QByteArray& firma, const QString& version, const QString& sha256);

// Renames a file or folder without copying it; false when it cannot or when `a` already exists.
bool renombrarArchivo(const QString& de, const QString& a);
using Renombrar = std::function<bool(const QString& de, const QString& a)>;

enum class ResultadoReemplazo {
    Hecho,        // the new file is the program file
    Restaurado,   // a rename failed and those done were undone: the folder is as it was
    SinRestaurar, // a rename failed and so did undoing one: the program file may be missing
};

// Puts PathNuevo in place of PathCompleto and keeps the program file as PathRenombrado (a file
// already there is discarded). The new file gets the program file's permissions. Only renames:
// when one fails, those done are undone in reverse order, stopping at an undo that fails.
ResultadoReemplazo reemplazarPrograma(const RutasActualizacion& rutas, const Renombrar& renombrar = renombrarArchivo);

// A failed update's value is the error number the diagnostic log records for it: new values go last.
enum class ResultadoActualizacion {
    Instalada,           // the new version is in place of the program file
    ErrorBaseDatos,      // a statement failed
    SinConexionFtp,      // no FTP server in force, or it refused the login or the folder
    DescargaFallida,     // no version record, or a transfer failed
    PublicacionInvalida, // a name of the version record is not a bare file name, or two name one file
    SinPrograma,         // no program file at PathCompleto
    DescargaInvalida,    // the published file is unsigned, badly signed or not the published version
    ReemplazoFallido,    // a rename failed; everything was put back
    RestauracionFallida, // a rename failed and putting things back failed too
    Cancelada,           // stopped on request
};

struct Actualizacion
{
    ResultadoActualizacion resultado = ResultadoActualizacion::Cancelada;
    RutasActualizacion rutas; // known once the version record was read
    QString version;          // the published version
};

// The whole update of the program file `programa`, blocking, on a connection `settings` of its
// own. Apart from a failed restoration, the program's folder is left as it was on every failure.
// Setting `cancelar` stops it at the next step or during a transfer; once the renames have begun
// they run to the end.
Actualizacion actualizarPrograma(const DbSettings& settings, const QString& programa,
                                 const std::atomic<bool>& cancelar, const FtpClient::Progress& progreso,
                                 const Renombrar& renombrar = renombrarArchivo);

// The program file was installed by the system's package manager: it lies under /usr (resolving
// links), where only the package manager or the administrator puts programs and a user cannot
// replace them. Such a program is never replaced by the self-update; the package manager updates it.
bool programaEmpaquetado(const QString& programa);

// Starts the program file as a new process and ends this program's event loop; false, and
// nothing ends, when it cannot be started.
bool iniciarYSalir(const QString& programa);
