#pragma once
// The provider's settlement documents on the insurer's FTP server: which settlements it has, where
// each one's PDF files are on the server, where they go on this computer, and the download itself.
// Widgets-free; the download blocks and runs on the I/O thread.
#include "platform/FtpClient.h"

#include <QDate>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

class TSeguridad;

namespace Liquidaciones {

// One settlement of the list: the text its row shows and the key naming its folder on the server.
struct Liquidacion
{
    QString texto;
    QString clave;
};

enum class Documento { Resumen, Detalle };

// The key of a pharmacy's batch: its code with the first "/" turned into "_" (later ones stay, so
// the folder is one level deeper).
QString claveLote(const QString& clote);
// The key of another provider's closing: its date as "yyyy-mm-dd", whatever the regional format.
QString claveCierre(const QDate& cierre);

// The pharmacy's batches since April 2022, newest first (qFarmaInformes, left closed).
QList<Liquidacion> lotesFarmacia(TSeguridad& db, int cprestador);
// Another provider's closings, newest first, each shown in the regional short date format
// (qPrestadoresLotes, left closed).
QList<Liquidacion> cierresPrestador(TSeguridad& db, int cprestador);

// A pharmacy gets the summary and the detail; other providers the detail only.
QList<Documento> documentos(bool farmacia);

// The settlement's folder on the server: the base folder as stored (it carries its own trailing
// "/"), the kind's folder, the provider's code, the key, "/".
QString carpetaRemota(const QString& pathFtp, bool farmacia, int cprestador, const QString& clave);
// The file requested from the server: the folder, "/", the provider's name as stored, a blank and
// "-Resumen.pdf" or "-Detalle.pdf" (so the path carries "//" before the name).
QString archivoRemoto(const QString& carpeta, const QString& prestador, Documento documento);

// The local file's name: the provider's name, a blank, the key and "-Resumen.pdf" or
// "-Detalle.pdf", made a plain name (NombreDeArchivo::simple: nothing that leads out of the chosen
// folder, no leading "-" or ".").
QString nombreLocal(const QString& prestador, const QString& clave, Documento documento);
// That name in the chosen folder, with the platform's separators.
QString archivoLocal(const QString& carpeta, const QString& prestador, const QString& clave, Documento documento);

// Where the folder chooser starts: "C:\" where there is one, else the user's documents folder.
QString carpetaInicial();

struct Archivo
{
    QString remoto;
    QString local;
};

// The files of one settlement, in the order they are downloaded.
QList<Archivo> archivos(const QString& pathFtp, bool farmacia, int cprestador, const QString& prestador,
                        const QString& clave, const QString& carpeta);

enum class Resultado { Descargados, Fallo, Cancelado };
// Progress of file number `archivo` (0 first): bytes received and the total (0 when unknown).
using Avance = std::function<void(int archivo, qint64 recibido, qint64 total)>;

// The server answers a login (one connection, closed at once).
bool servidorDisponible(const FtpSettings& settings, const std::atomic<bool>& cancelar);

// Downloads the files in order on one connection of its own, closed at the end. Each file is
// written beside its final name and put in place only when complete: a failed or cancelled
// transfer leaves no file and an older file of that name as it was; files already downloaded stay.
Resultado descargar(const FtpSettings& settings, const QList<Archivo>& archivos, const std::atomic<bool>& cancelar,
                    const Avance& avance);

} // namespace Liquidaciones
