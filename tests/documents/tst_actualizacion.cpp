// The self-update against the private database and FTP server: the published program file is
// downloaded into a temporary working folder that holds a copy of the built program, checked,
// and put in place of it, or rejected with the folder left as it was.
#include "documents/Actualizacion.h"
#include "documents/TActualizacion.h"
#include "platform/FileVersion.h"
#include "support/Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kLocal = QStringLiteral("velmora-prestadores");
const QString kNuevo = QStringLiteral("velmora-prestadores.new");
const QString kViejo = QStringLiteral("velmora-prestadores.old");
const QString kCarpetaFtp = QStringLiteral("actualizaciones_t_actualizacion");
const QString kVersionNueva = QStringLiteral("2.0.0.1");

const QString kDescargando =
    QString::fromUtf8("Se está descargando una nueva versión del sistema, aguarde por favor");
const QString kDescargada = QString::fromUtf8("SE HA DESCARGADO UNA NUEVA VERSIÓN DEL SISTEMA");
const QString kReinicie = QString::fromUtf8("POR FAVOR REINICIE LA APLICACIÓN PARA ABRIR LA NUEVA VERSIÓN");
const QString kFallo = QString::fromUtf8("NO SE PUDO ACTUALIZAR EL SISTEMA");
const QString kSinConexionFtp = QString::fromUtf8(
    "No se pudo conectar con el servidor de actualizaciones. La actualización no se realizó.");
const QString kDescargaFallida =
    QString::fromUtf8("No se pudo descargar la nueva versión del sistema. La actualización no se realizó.");
const QString kInvalida = QString::fromUtf8(
    "La nueva versión descargada no es válida y fue descartada. La actualización no se realizó.");
const QString kSinPrograma =
    QString::fromUtf8("No se encontró el programa a reemplazar (%1). La actualización no se realizó.");
const QString kErrorBase = QString::fromUtf8("Error, revise su conexión a internet.");
const QString kNoInicia = QString::fromUtf8(
    "No se pudo iniciar la nueva versión del sistema. Cierre la aplicación y vuelva a abrirla.");

// The marker of the version block, followed by four little-endian 16-bit numbers.
const QByteArray kMarcaVersion("VELMORA-VERSION-");

QByteArray leer(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void escribir(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The program with another version written into its version block.
QByteArray conVersion(QByteArray programa, const QString& version)
{
    const QStringList partes = version.split(QLatin1Char('.'));
    for (qsizetype at = programa.indexOf(kMarcaVersion); at >= 0;
         at = programa.indexOf(kMarcaVersion, at + 1)) {
        for (int i = 0; i < 4; ++i) {
            const int n = partes[i].toInt();
            programa[at + 16 + 2 * i] = char(n & 0xff);
            programa[at + 16 + 2 * i + 1] = char(n >> 8);
        }
    }
    return programa;
}

QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QStringList archivos(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

} // namespace

class TstActualizacion : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;
    std::unique_ptr<QTemporaryDir> trabajo;
    QString carpetaInicial;
    QString carpetaFtp;
    QByteArray programa; // the built program: the program file the update replaces
    QByteArray nuevo;    // the same carrying the published version

    TActualizacion* pagina() { return s->win->actualizacion(); }
    QString ruta(const QString& nombre) const { return trabajo->filePath(nombre); }

    // Serves `archivo` as the published file and publishes its version record.
    void publicar(const QByteArray& archivo, const QString& version, const QVariant& sha)
    {
        escribir(carpetaFtp + QLatin1Char('/') + kNuevo, archivo);
        tdb->exec(
            QStringLiteral("DELETE FROM ftp_actualizador; INSERT INTO ftp_actualizador (Archivo_actualizado, "
                           "Archivo_local, CSISTEMA, Renombrar_old_a, Version_activa, Version, SHA256) "
                           "VALUES ('%1', '%2', '6', '%3', 1, '%4', %5)")
                .arg(kNuevo, kLocal, kViejo, version,
                     sha.isNull() ? QStringLiteral("NULL")
                                  : QLatin1Char('\'') + sha.toString() + QLatin1Char('\'')));
    }

    // Starts the update and waits until the page shows its end.
    bool actualizar()
    {
        pagina()->DescargarNuevaVersion();
        return Gui::waitFor([&] {
            return !pagina()->SpeedButton7->isHidden() || !pagina()->bActualizacionCerrar->isHidden();
        });
    }

    void verificarFallo(const QString& motivo)
    {
        QCOMPARE(s->dialogs->take(), QStringList{motivo});
        QCOMPARE(pagina()->Label64->text(), kFallo);
        QCOMPARE(pagina()->Label65->text(), motivo);
        QVERIFY(pagina()->Label65->isVisible());
        QVERIFY(pagina()->bActualizacionCerrar->isVisible());
        QCOMPARE(pagina()->bActualizacionCerrar->text(), QStringLiteral("CERRAR APP"));
        QVERIFY(pagina()->SpeedButton7->isHidden());
        QVERIFY(pagina()->pbActualizacion->isHidden());
        // The program file is untouched and nothing else was left in its folder.
        QCOMPARE(archivos(trabajo->path()), QStringList{kLocal});
        QVERIFY(leer(ruta(kLocal)) == programa);
        // The close button ends the program.
        Gui::click(pagina()->bActualizacionCerrar);
        QVERIFY(!s->win->isVisible());
    }

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_actualizacion");
        carpetaInicial = QDir::currentPath();
        carpetaFtp = tdb->ftpRoot() + QLatin1Char('/') + kCarpetaFtp;
        programa = leer(QStringLiteral(VELMORA_PROGRAM));
        nuevo = conVersion(programa, kVersionNueva);
        QCOMPARE(VerVersion(QStringLiteral(VELMORA_PROGRAM)), builtVersion());
        QVERIFY(builtVersion() != kVersionNueva);
    }
    void init()
    {
        trabajo = std::make_unique<QTemporaryDir>();
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_PROGRAM), ruta(kLocal)));
        QVERIFY(QDir::setCurrent(trabajo->path()));
        QDir(carpetaFtp).removeRecursively();
        QVERIFY(QDir().mkpath(carpetaFtp));
        const FtpSettings ftp = tdb->ftpSettings();
        tdb->exec(tdb->fillPlaceholders(
            QStringLiteral(
                "DELETE FROM ftp_app; INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, PATH_COMPLETO, "
                "PATH_ACTUA, VIGENTE) VALUES ('%1', %2, '%3', '@FTP_PASSWORD@', '/', '/%4', 1)")
                .arg(ftp.host)
                .arg(ftp.port)
                .arg(ftp.user, kCarpetaFtp)));
        publicar(nuevo, kVersionNueva, sha256(nuevo));
        s = std::make_unique<Session>(*tdb);
    }
    void cleanup()
    {
        s.reset();
        tdb->exec("RENAME TABLE IF EXISTS ftp_actualizador_aparte TO ftp_actualizador");
        QDir::setCurrent(carpetaInicial);
        trabajo.reset();
    }

    void actualizaElPrograma_data()
    {
        QTest::addColumn<bool>("conSha");
        QTest::addColumn<bool>("viejoAnterior");
        QTest::newRow("con SHA-256 publicado") << true << false;
        QTest::newRow("sin SHA-256 publicado") << false << false;
        QTest::newRow("con un programa viejo de antes") << true << true;
    }
    void actualizaElPrograma()
    {
        QFETCH(bool, conSha);
        QFETCH(bool, viejoAnterior);
        publicar(nuevo, kVersionNueva, conSha ? QVariant(sha256(nuevo)) : QVariant());
        if (viejoAnterior)
            escribir(ruta(kViejo), "programa de una actualizacion anterior");

        pagina()->DescargarNuevaVersion();
        QCOMPARE(s->win->currentPage(), pagina());
        QCOMPARE(pagina()->Label64->text(), kDescargando);
        QVERIFY(pagina()->Label65->isHidden());
        QVERIFY(pagina()->SpeedButton7->isHidden());
        QVERIFY(pagina()->bActualizacionCerrar->isHidden());
        QVERIFY(pagina()->pbActualizacion->isVisible());
        QVERIFY(Gui::waitFor([&] { return !pagina()->SpeedButton7->isHidden(); }));

        QCOMPARE(s->dialogs->messages, QStringList());
        QCOMPARE(pagina()->Label64->text(), kDescargada);
        QCOMPARE(pagina()->Label65->text(), kReinicie);
        QVERIFY(pagina()->Label65->isVisible());
        QCOMPARE(pagina()->SpeedButton7->text(), QStringLiteral("REINICIAR APP"));
        QVERIFY(pagina()->SpeedButton7->isVisible());
        QVERIFY(pagina()->bActualizacionCerrar->isHidden());
        QVERIFY(pagina()->pbActualizacion->isHidden());
        QCOMPARE(pagina()->pbActualizacion->value(), 100);

        QCOMPARE(pagina()->PathCompleto, ruta(kLocal));
        QCOMPARE(pagina()->PAthCompletoSolo, trabajo->path() + QLatin1Char('/'));
        QCOMPARE(pagina()->PathNuevo, ruta(kNuevo));
        QCOMPARE(pagina()->PathRenombrado, ruta(kViejo));
        // The new version is the program file, the previous program file is kept renamed, and
        // nothing else is left (a file from an earlier update is gone).
        QCOMPARE(archivos(trabajo->path()), QStringList({kLocal, kViejo}));
        QVERIFY(leer(ruta(kLocal)) == nuevo);
        QCOMPARE(VerVersion(ruta(kLocal)), kVersionNueva);
        QVERIFY(QFileInfo(ruta(kLocal)).isExecutable());
        QVERIFY(leer(ruta(kViejo)) == programa);
    }

    void reiniciarIniciaLaNuevaVersion()
    {
        QStringList iniciados;
        pagina()->setLanzador([&](const QString& programa) {
            iniciados << programa;
            return true;
        });
        QVERIFY(actualizar());
        Gui::click(pagina()->SpeedButton7);
        QCOMPARE(iniciados, QStringList{ruta(kLocal)});
        QCOMPARE(VerVersion(iniciados.first()), kVersionNueva);
        QCOMPARE(s->dialogs->messages, QStringList());
    }

    void reiniciarSinPoderIniciarAvisa()
    {
        QVERIFY(actualizar());
        // The program's own starter, on a file that cannot be run: nothing starts, nothing ends.
        QVERIFY(QFile::setPermissions(ruta(kLocal), QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(!QFileInfo(ruta(kLocal)).isExecutable());
        Gui::click(pagina()->SpeedButton7);
        QCOMPARE(s->dialogs->take(), QStringList{kNoInicia});
        QVERIFY(s->win->isVisible());
        QVERIFY(pagina()->SpeedButton7->isVisible());
    }

    void descargaRechazada_data()
    {
        QTest::addColumn<QByteArray>("servido");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QVariant>("sha");
        const QByteArray completo = conVersion(leer(QStringLiteral(VELMORA_PROGRAM)), kVersionNueva);
        QByteArray alterado = completo;
        alterado[alterado.size() / 3] = char(alterado[alterado.size() / 3] ^ 0x5a);
        QTest::newRow("alterado") << alterado << kVersionNueva << QVariant(sha256(completo));
        QTest::newRow("truncado tras el bloque de versión")
            << completo.left(completo.size() - 4096) << kVersionNueva << QVariant(sha256(completo));
        QTest::newRow("truncado antes del bloque de versión, sin SHA-256")
            << completo.left(completo.indexOf(kMarcaVersion)) << kVersionNueva << QVariant();
        QTest::newRow("otra versión que la publicada")
            << completo << QStringLiteral("2.0.0.2") << QVariant(sha256(completo));
        QTest::newRow("el programa actual, sin SHA-256")
            << leer(QStringLiteral(VELMORA_PROGRAM)) << kVersionNueva << QVariant();
    }
    void descargaRechazada()
    {
        QFETCH(QByteArray, servido);
        QFETCH(QString, version);
        QFETCH(QVariant, sha);
        publicar(servido, version, sha);
        QVERIFY(actualizar());
        verificarFallo(kInvalida);
    }

    void falla_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("copiaRemota");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("archivo remoto inexistente")
            << "UPDATE ftp_actualizador SET Archivo_actualizado = 'no-publicado.new'"
            << "" << kDescargaFallida;
        QTest::newRow("servidor FTP inaccesible") << "UPDATE ftp_app SET PUERTO = 1"
                                                  << "" << kSinConexionFtp;
        QTest::newRow("clave FTP incorrecta") << "UPDATE ftp_app SET CLAVE = 'equivocada'"
                                              << "" << kSinConexionFtp;
        QTest::newRow("carpeta remota inexistente") << "UPDATE ftp_app SET PATH_ACTUA = '/no_existe'"
                                                    << "" << kSinConexionFtp;
        QTest::newRow("ningún servidor FTP vigente") << "UPDATE ftp_app SET VIGENTE = 0"
                                                     << "" << kSinConexionFtp;
        QTest::newRow("ninguna versión publicada") << "UPDATE ftp_actualizador SET Version_activa = 0"
                                                   << "" << kDescargaFallida;
        QTest::newRow("sin nombre del programa") << "UPDATE ftp_actualizador SET Archivo_local = ''"
                                                 << "" << kDescargaFallida;
        // Downloading under the program's own name would overwrite it before any check.
        QTest::newRow("descarga con el nombre del programa")
            << "UPDATE ftp_actualizador SET Archivo_actualizado = Archivo_local" << kLocal
            << kDescargaFallida;
        QTest::newRow("programa inexistente en la carpeta de trabajo")
            << "UPDATE ftp_actualizador SET Archivo_local = 'velmora-ausente'"
            << "" << kSinPrograma;
        QTest::newRow("error de la base de datos")
            << "RENAME TABLE ftp_actualizador TO ftp_actualizador_aparte"
            << "" << kErrorBase;
    }
    void falla()
    {
        QFETCH(QString, sql);
        QFETCH(QString, copiaRemota);
        QFETCH(QString, motivo);
        tdb->exec(sql);
        if (!copiaRemota.isEmpty())
            escribir(carpetaFtp + QLatin1Char('/') + copiaRemota, nuevo);
        if (motivo.contains(QStringLiteral("%1")))
            motivo = motivo.arg(QDir::toNativeSeparators(ruta(QStringLiteral("velmora-ausente"))));
        QVERIFY(actualizar());
        verificarFallo(motivo);
    }

    void reemplazoDeshaceLoHecho_data()
    {
        QTest::addColumn<int>("fallaEn");
        QTest::newRow("al apartar el programa viejo de antes") << 1;
        QTest::newRow("al renombrar el programa") << 2;
        QTest::newRow("al poner la nueva version") << 3;
    }
    void reemplazoDeshaceLoHecho()
    {
        QFETCH(int, fallaEn);
        QTemporaryDir carpeta;
        const auto rutas = rutasActualizacion(kLocal, kNuevo, kViejo, carpeta.path());
        QVERIFY(rutas);
        escribir(rutas->PathCompleto, "programa en uso");
        escribir(rutas->PathNuevo, "nueva version");
        escribir(rutas->PathRenombrado, "programa viejo de antes");
        int renombres = 0;
        const bool hecho = reemplazarPrograma(*rutas, [&](const QString& de, const QString& a) {
            return ++renombres != fallaEn && renombrarArchivo(de, a);
        });
        QVERIFY(!hecho);
        QCOMPARE(archivos(carpeta.path()), QStringList({kLocal, kNuevo, kViejo}));
        QCOMPARE(leer(rutas->PathCompleto), QByteArray("programa en uso"));
        QCOMPARE(leer(rutas->PathNuevo), QByteArray("nueva version"));
        QCOMPARE(leer(rutas->PathRenombrado), QByteArray("programa viejo de antes"));
    }

    void cerrarDuranteLaDescarga()
    {
        pagina()->DescargarNuevaVersion();
        s->win->close();
        s.reset();
        QCoreApplication::processEvents();
        // Whenever the close came, the program file is whole: either untouched, or the new version
        // with the previous one kept; no partial or temporary file is left.
        const QStringList quedan = archivos(trabajo->path());
        if (quedan == QStringList{kLocal}) {
            QVERIFY(leer(ruta(kLocal)) == programa);
        } else {
            QCOMPARE(quedan, QStringList({kLocal, kViejo}));
            QVERIFY(leer(ruta(kLocal)) == nuevo);
            QVERIFY(leer(ruta(kViejo)) == programa);
        }
    }
};

QTEST_MAIN(TstActualizacion)
#include "tst_actualizacion.moc"
