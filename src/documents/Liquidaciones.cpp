/*
 * Turns the database's settlement rows into a list of texts and keys, builds from a key the remote
 * and local path of each PDF, and downloads those files over FTP. `lotesFarmacia` or
 * `cierresPrestador` give each settlement its key; `archivos` pairs, for each document that
 * `documentos` returns, the server path from `carpetaRemota` and `archivoRemoto` with the local
 * path from `archivoLocal`. `descargar` then takes that list in order on one `FtpClient`,
 * reporting progress by the file's index in the list. The key is the only link between the list
 * shown and the paths used.
 */
#include "documents/Liquidaciones.h"

#include "data/TSeguridad.h"
#include "platform/NombreDeArchivo.h"
#include "platform/RegionalFormat.h"

#include <QDir>
#include <QStandardPaths>

namespace Liquidaciones {

namespace {

// Any document other than Resumen gets the detail suffix.
QString sufijo(Documento documento)
{
    return documento == Documento::Resumen ? QStringLiteral("-Resumen.pdf") : QStringLiteral("-Detalle.pdf");
}

// The provider's settlements as `q` lists them, one per row; `q` is left closed.
template <typename Fila> QList<Liquidacion> leer(NamedQuery& q, int cprestador, Fila fila)
{
    // Closed before the parameter is set and opened after it, so the rows read are those of
    // `cprestador`.
    q.close();
    q.setParam(QStringLiteral("cprestador"), cprestador);
    q.open();
    QList<Liquidacion> lista;
    // An empty result gives an empty list; each row passes through `fila` in the query's order.
    for (q.first(); !q.eof(); q.next())
        lista.append(fila(q));
    q.close();
    return lista;
}

} // namespace

QString claveLote(const QString& clote)
{
    QString clave = clote;
    // Only the first slash is replaced: "12/2023/A" becomes "12_2023/A".
    const qsizetype barra = clave.indexOf(QLatin1Char('/'));
    if (barra >= 0)
        clave[barra] = QLatin1Char('_');
    return clave;
}

QString claveCierre(const QDate& cierre)
{
    // A fixed pattern with zero-padded month and day, so the key does not depend on the machine's
    // regional settings.
    return cierre.toString(QStringLiteral("yyyy-MM-dd"));
}

QList<Liquidacion> lotesFarmacia(TSeguridad& db, int cprestador)
{
    return leer(db.qFarmaInformes, cprestador, [](const NamedQuery& q) {
        // The row shows the batch code exactly as stored; only the key has the slash replaced.
        const QString clote = q.asString(QStringLiteral("CLOTE"));
        return Liquidacion{clote, claveLote(clote)};
    });
}

QList<Liquidacion> cierresPrestador(TSeguridad& db, int cprestador)
{
    return leer(db.qPrestadoresLotes, cprestador, [](const NamedQuery& q) {
        // The text follows the regional format while the key stays fixed, so two machines shown
        // different texts still ask the server for the same folder.
        const QDate cierre = q.value(QStringLiteral("LOTE_LIQUIDADO")).toDate();
        return Liquidacion{RegionalFormat::formatDate(cierre), claveCierre(cierre)};
    });
}

QList<Documento> documentos(bool farmacia)
{
    // Resumen comes first, so it is downloaded first and is file number 0 in the progress reports.
    if (farmacia)
        return {Documento::Resumen, Documento::Detalle};
    return {Documento::Detalle};
}

QString carpetaRemota(const QString& pathFtp, bool farmacia, int cprestador, const QString& clave)
{
    const QString tipo = farmacia ? QStringLiteral("Farmacia_informes/") : QStringLiteral("Prestadores_cierres/");
    // With pathFtp "base/", a pharmacy, provider 42 and key "12_2023", this gives
    // "base/Farmacia_informes/42/12_2023/".
    return pathFtp + tipo + QString::number(cprestador) + QLatin1Char('/') + clave + QLatin1Char('/');
}

QString archivoRemoto(const QString& carpeta, const QString& prestador, Documento documento)
{
    // The folder already ends with "/", so the example gives
    // "base/Farmacia_informes/42/12_2023//Name -Resumen.pdf".
    return carpeta + QLatin1Char('/') + prestador + QLatin1Char(' ') + sufijo(documento);
}

QString nombreLocal(const QString& prestador, const QString& clave, Documento documento)
{
    // Unlike the remote name, no blank comes before the suffix: "Name 12_2023-Detalle.pdf" before
    // NombreDeArchivo::simple.
    return NombreDeArchivo::simple(prestador + QLatin1Char(' ') + clave + sufijo(documento));
}

QString archivoLocal(const QString& carpeta, const QString& prestador, const QString& clave, Documento documento)
{
    return QDir::toNativeSeparators(QDir(carpeta).filePath(nombreLocal(prestador, clave, documento)));
}

QString carpetaInicial()
{
    // A drive root that only exists on Windows; on other systems the check fails and the fallbacks
    // apply.
    const QString raiz = QStringLiteral("C:\\");
    if (QDir(raiz).exists())
        return raiz;
    // The documents folder, or the home folder on a system that has none yet.
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documentos).exists() ? documentos : QDir::homePath();
}

QList<Archivo> archivos(const QString& pathFtp, bool farmacia, int cprestador, const QString& prestador,
                        const QString& clave, const QString& carpeta)
{
    // The position of each entry in the list is the index that `descargar` reports progress under.
    const QString remota = carpetaRemota(pathFtp, farmacia, cprestador, clave);
    QList<Archivo> lista;
    for (Documento d : documentos(farmacia))
        lista.append({archivoRemoto(remota, prestador, d), archivoLocal(carpeta, prestador, clave, d)});
    return lista;
}

bool servidorDisponible(const FtpSettings& settings, const std::atomic<bool>& cancelar)
{
    // The cancel flag lets a login that hangs be stopped; the result is only whether the login
    // succeeded.
    FtpClient ftp(settings);
    ftp.setCancelFlag(&cancelar);
    return ftp.connectToHost();
}

Resultado descargar(const FtpSettings& settings, const QList<Archivo>& archivos, const std::atomic<bool>& cancelar,
                    const Avance& avance)
{
    FtpClient ftp(settings);
    ftp.setCancelFlag(&cancelar);
    // The flag is read when the failure happens, so a transfer broken off by cancelling reports
    // Cancelado, not Fallo.
    const auto fallo = [&] { return cancelar ? Resultado::Cancelado : Resultado::Fallo; };
    if (!ftp.connectToHost())
        return fallo();
    for (int i = 0; i < archivos.size(); ++i) {
        // `i` is captured by value so each file reports under its own index.
        const auto progreso = [&avance, i](qint64 recibido, qint64 total) { avance(i, recibido, total); };
        // The first file that fails ends the loop; the files before it stay downloaded.
        if (!ftp.download(archivos[i].remoto, archivos[i].local, progreso))
            return fallo();
    }
    return Resultado::Descargados;
}

} // namespace Liquidaciones
