// The self-update against the private database and FTP server: the published program file and
// its signature are downloaded beside a copy of the built program in a temporary folder, checked,
// and the file put in place of the copy, or rejected with the folder left as it was. The build's
// own update key signs what the tests publish.
#include "documents/Actualizacion.h"
#include "documents/TActualizacion.h"
#include "platform/FileVersion.h"
#include "support/Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Name of the program file inside the program folder; publicar stores it as Archivo_local.
const QString kLocal = QStringLiteral("velmora-prestadores");
// Name of the served file on the FTP server, stored as Archivo_actualizado. The page's PathNuevo
// puts it beside the program.
const QString kNuevo = QStringLiteral("velmora-prestadores.new");
// Name the replaced program file is kept under after a successful update, stored as
// Renombrar_old_a.
const QString kViejo = QStringLiteral("velmora-prestadores.old");
// FTP folder that init's ftp_app row names in PATH_ACTUA.
const QString kCarpetaFtp = QStringLiteral("actualizaciones_t_actualizacion");
// Version that conVersion writes into the served copy. initTestCase checks that it differs from
// the built version, so a successful replacement can be told apart.
const QString kVersionNueva = QStringLiteral("2.0.0.1");

// Label64 while the download runs, checked right after DescargarNuevaVersion returns.
const QString kDescargando =
    QString::fromUtf8("Se está descargando una nueva versión del sistema, aguarde por favor");
// Label64 after a successful replacement; kReinicie is Label65 in the same state.
const QString kDescargada = QString::fromUtf8("SE HA DESCARGADO UNA NUEVA VERSIÓN DEL SISTEMA");
const QString kReinicie = QString::fromUtf8("POR FAVOR REINICIE LA APLICACIÓN PARA ABRIR LA NUEVA VERSIÓN");
// Label64 in every failure state. The specific reason goes to Label65 and to the one dialog
// message that verificarPaginaFallida expects.
const QString kFallo = QString::fromUtf8("NO SE PUDO ACTUALIZAR EL SISTEMA");
const QString kSinConexionFtp = QString::fromUtf8(
    "No se pudo conectar con el servidor de actualizaciones. La actualización no se realizó.");
const QString kDescargaFallida =
    QString::fromUtf8("No se pudo descargar la nueva versión del sistema. La actualización no se realizó.");
const QString kInvalida = QString::fromUtf8(
    "La nueva versión descargada no es válida y fue descartada. La actualización no se realizó.");
const QString kPublicacionInvalida =
    QString::fromUtf8("Los datos de la versión publicada no son válidos. La actualización no se realizó.");
const QString kReemplazoFallido = QString::fromUtf8(
    "No se pudo reemplazar el programa por la nueva versión. El programa actual no fue modificado.");
const QString kRestauracionFallida = QString::fromUtf8(
    "No se pudo restaurar la versión anterior del programa. Es posible que deba reinstalarlo.");
// %1 is filled with the missing program's path in native separators (see programaInexistente).
const QString kSinPrograma =
    QString::fromUtf8("No se encontró el programa a reemplazar (%1). La actualización no se realizó.");
const QString kErrorBase = QString::fromUtf8("Error, revise su conexión a internet.");
const QString kNoInicia = QString::fromUtf8(
    "No se pudo iniciar la nueva versión del sistema. Cierre la aplicación y vuelva a abrirla.");

// The marker of the version block, followed by four little-endian 16-bit numbers.
const QByteArray kMarcaVersion("VELMORA-VERSION-");

// Returns an empty array when the file cannot be opened. A missing file then fails the content
// comparison instead of stopping the run.
QByteArray leer(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// A short or failed write stops the whole run with qFatal, because any later check would rest on a
// broken fixture.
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
    // Every occurrence of the marker is rewritten. Searching again from at + 1 finds later copies
    // without matching the same one twice.
    for (qsizetype at = programa.indexOf(kMarcaVersion); at >= 0;
         at = programa.indexOf(kMarcaVersion, at + 1)) {
        for (int i = 0; i < 4; ++i) {
            const int n = partes[i].toInt();
            // The offset 16 is the length of kMarcaVersion. Low byte first, then high byte: for
            // example 258 is written as 0x02, 0x01.
            programa[at + 16 + 2 * i] = char(n & 0xff);
            programa[at + 16 + 2 * i + 1] = char(n >> 8);
        }
    }
    return programa;
}

QString sha256(const QByteArray& data)
{
    // Lowercase hex, 64 characters; this is the form publicar stores in the SHA256 column.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QStringList archivos(const QString& carpeta)
{
    // Hidden and system entries are listed too, so no leftover temporary file escapes the count.
    // Sorting by name makes the lists comparable with fixed QStringLists.
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// Each file of the folder as "name=content".
QStringList contenidos(const QString& carpeta)
{
    // Sorted like archivos, so reemplazoDeshaceLoHecho can compare against fixed lists. Each
    // content is read as UTF-8 text.
    QStringList r;
    for (const QString& nombre : archivos(carpeta))
        r << nombre + QLatin1Char('=') + QString::fromUtf8(leer(carpeta + QLatin1Char('/') + nombre));
    return r;
}

// The detached signature of `contenido` by the private key `clave`, made by the release script.
QByteArray firma(const QByteArray& contenido, const QString& clave)
{
    // The temporary folder holds the signed copy and the script's .sig output. Both are deleted
    // when it goes out of scope, after the signature has been read.
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("firmado"));
    escribir(archivo, contenido);
    // A nonzero exit from the script ends the run, since every signed fixture depends on it.
    if (QProcess::execute(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/sign-release"), {clave, archivo}) != 0)
        qFatal("sign-release failed");
    return leer(archivo + QStringLiteral(".sig"));
}

// Path to the private half of the key the built program checks updates against. Every valid
// publication in these tests is signed with it.
const QString kClavePropia = QStringLiteral(VELMORA_UPDATE_PRIVATE_KEY);

// Everything the program said to the Qt message log during the test.
QStringList registro;
// Collects messages instead of printing them, so sinClaves can search everything the program
// logged. init clears the list for each test.
void registrar(QtMsgType, const QMessageLogContext&, const QString& mensaje)
{
    registro << mensaje;
}

} // namespace

// Lets ResultadoReemplazo be used as a QTest data column in reemplazoDeshaceLoHecho_data.
Q_DECLARE_METATYPE(ResultadoReemplazo)

class TstActualizacion : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // A fresh session per test: built at the end of init, after the database and FTP folder are
    // prepared, and destroyed in cleanup.
    std::unique_ptr<Session> s;
    // Replaced in each init, so every test starts with only the program copy and the victim file.
    std::unique_ptr<QTemporaryDir> trabajo; // holds the program's folder and a file outside it
    // Lives for the whole test case so claveAjena stays readable in every data function.
    QTemporaryDir claves;
    QString claveAjena; // a private key the program does not know
    // Local path of the folder the test FTP server serves as PATH_ACTUA. Files written here are
    // what the program downloads.
    QString carpetaFtp;
    QByteArray programa; // the built program: the program file the update replaces
    // Built once in initTestCase. init publishes it signed with kClavePropia and with its SHA-256,
    // so a test that publishes nothing else gets a valid update.
    QByteArray nuevo;    // the same carrying the published version

    TActualizacion* pagina() { return s->win->actualizacion(); }
    // The program copy lives in a subfolder, so victima sits outside the program's folder and
    // shows any write that escapes it.
    QString carpetaPrograma() const { return trabajo->filePath(QStringLiteral("programa")); }
    QString ruta(const QString& nombre) const { return carpetaPrograma() + QLatin1Char('/') + nombre; }
    QString victima() const { return trabajo->filePath(QStringLiteral("victima")); }

    // Serves `archivo` as the published file with `firmaServida` beside it (none when empty),
    // and publishes its version record.
    void publicar(const QByteArray& archivo, const QByteArray& firmaServida, const QString& version,
                  const QVariant& sha)
    {
        // Served under kNuevo because the published record always names kNuevo as
        // Archivo_actualizado.
        const QString servido = carpetaFtp + QLatin1Char('/') + kNuevo;
        escribir(servido, archivo);
        // The previous signature is removed first. Otherwise an empty firmaServida would still
        // serve the one init published.
        QFile::remove(servido + QStringLiteral(".sig"));
        if (!firmaServida.isEmpty())
            escribir(servido + QStringLiteral(".sig"), firmaServida);
        // Empties the table and inserts one active record. A null sha becomes SQL NULL; anything
        // else is quoted as a string.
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
        // The download is asynchronous. Success ends by showing SpeedButton7 and failure by
        // showing bActualizacionCerrar, so waiting for either covers both. The result is false if
        // Gui::waitFor gives up.
        pagina()->DescargarNuevaVersion();
        return Gui::waitFor([&] {
            return !pagina()->SpeedButton7->isHidden() || !pagina()->bActualizacionCerrar->isHidden();
        });
    }

    // Neither password is in what the program said or showed.
    void sinClaves()
    {
        // Everything the user or the log could see: the collected messages, every dialog message,
        // and both page labels.
        const QStringList dicho = registro + s->dialogs->messages +
                                  QStringList{pagina()->Label64->text(), pagina()->Label65->text()};
        // Checks both the database and the FTP password. Each must be non-empty, or the
        // containment test below would say nothing useful.
        for (const QString& clave : {tdb->settings().password, tdb->ftpSettings().password}) {
            QVERIFY(!clave.isEmpty());
            for (const QString& texto : dicho)
                QVERIFY2(!texto.contains(clave), qPrintable(texto));
        }
    }

    // The page's failure state with `motivo`, also said once in a message; then closes the program.
    void verificarPaginaFallida(const QString& motivo)
    {
        sinClaves();
        // The motive must be the only dialog message of the attempt.
        QCOMPARE(s->dialogs->take(), QStringList{motivo});
        QCOMPARE(pagina()->Label64->text(), kFallo);
        QCOMPARE(pagina()->Label65->text(), motivo);
        QVERIFY(pagina()->Label65->isVisible());
        QVERIFY(pagina()->bActualizacionCerrar->isVisible());
        QCOMPARE(pagina()->bActualizacionCerrar->text(), QStringLiteral("CERRAR APP"));
        QVERIFY(pagina()->SpeedButton7->isHidden());
        QVERIFY(pagina()->pbActualizacion->isHidden());
        // The close button, which has the focus, ends the program.
        QCOMPARE(QApplication::focusWidget(), pagina()->bActualizacionCerrar);
        // Return goes to the focused widget, the close button, which hides the main window.
        Gui::key(nullptr, Qt::Key_Return);
        QVERIFY(!s->win->isVisible());
    }

    // Adds to verificarPaginaFallida the checks that the folders on disk are exactly as init left
    // them.
    void verificarFallo(const QString& motivo)
    {
        verificarPaginaFallida(motivo);
        // The program file is untouched, nothing else was left in its folder, nothing outside it changed.
        QCOMPARE(archivos(carpetaPrograma()), QStringList{kLocal});
        QVERIFY(leer(ruta(kLocal)) == programa);
        // The working folder still holds only the program folder and the victim, so nothing was
        // created outside.
        QCOMPARE(archivos(trabajo->path()), QStringList({QStringLiteral("programa"), QStringLiteral("victima")}));
        QCOMPARE(leer(victima()), QByteArray("fuera de la carpeta del programa"));
    }

private slots:
    void initTestCase()
    {
        // Installed before the database is set up, so every message from then on lands in
        // registro.
        qInstallMessageHandler(registrar);
        tdb = std::make_unique<TestDatabase>("t_actualizacion");
        claveAjena = claves.filePath(QStringLiteral("ajena.pem"));
        // An ed25519 key generated here, which the program does not know. Signatures made with it
        // must be refused.
        QCOMPARE(QProcess::execute(QStringLiteral("openssl"),
                                   {"genpkey", "-algorithm", "ed25519", "-out", claveAjena}),
                 0);
        carpetaFtp = tdb->ftpRoot() + QLatin1Char('/') + kCarpetaFtp;
        // The built program file. init copies it for every test, and conVersion derives the served
        // new version from it.
        programa = leer(QStringLiteral(VELMORA_PROGRAM));
        nuevo = conVersion(programa, kVersionNueva);
        // VerVersion must read the built file's version as builtVersion(). That makes the version
        // block of conVersion's output meaningful.
        QCOMPARE(VerVersion(QStringLiteral(VELMORA_PROGRAM)), builtVersion());
        QVERIFY(builtVersion() != kVersionNueva);
    }
    void init()
    {
        registro.clear();
        trabajo = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(carpetaPrograma()));
        // The page works on this copy (see setPrograma below), never on the built file itself.
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_PROGRAM), ruta(kLocal)));
        escribir(victima(), "fuera de la carpeta del programa");
        // Whatever an earlier test served is cleared from the FTP folder.
        QDir(carpetaFtp).removeRecursively();
        QVERIFY(QDir().mkpath(carpetaFtp));
        const FtpSettings ftp = tdb->ftpSettings();
        // One current FTP entry pointing at kCarpetaFtp. fillPlaceholders replaces @FTP_PASSWORD@
        // so the SQL text carries no password.
        tdb->exec(tdb->fillPlaceholders(
            QStringLiteral(
                "DELETE FROM ftp_app; INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, PATH_COMPLETO, "
                "PATH_ACTUA, VIGENTE) VALUES ('%1', %2, '%3', '@FTP_PASSWORD@', '/', '/%4', 1)")
                .arg(ftp.host)
                .arg(ftp.port)
                .arg(ftp.user, kCarpetaFtp)));
        // The default publication is valid: signed with the program's own key, with a matching
        // SHA-256 and the new version.
        publicar(nuevo, firma(nuevo, kClavePropia), kVersionNueva, sha256(nuevo));
        s = std::make_unique<Session>(*tdb);
        // Points the page at the copy inside carpetaPrograma, so a replacement touches only the
        // test's folder.
        pagina()->setPrograma(ruta(kLocal));
    }
    void cleanup()
    {
        // The session is ended before the working folder is removed.
        s.reset();
        // Undoes the rename made by the "error de la base de datos" row of falla. IF EXISTS makes
        // it a no-op after every other test.
        tdb->exec("RENAME TABLE IF EXISTS ftp_actualizador_aparte TO ftp_actualizador");
        trabajo.reset();
    }

    // The rows cover publishing with and without a SHA-256, and a stale kViejo left by an earlier
    // update.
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
        // Without a SHA-256 the signature and the version block alone must be enough to accept the
        // download.
        publicar(nuevo, firma(nuevo, kClavePropia), kVersionNueva, conSha ? QVariant(sha256(nuevo)) : QVariant());
        if (viejoAnterior)
            escribir(ruta(kViejo), "programa de una actualizacion anterior");

        // Called directly rather than through actualizar, so the state right after the start can
        // be checked before the event loop runs.
        pagina()->DescargarNuevaVersion();
        QCOMPARE(s->win->currentPage(), pagina());
        QCOMPARE(pagina()->Label64->text(), kDescargando);
        QVERIFY(pagina()->Label65->isHidden());
        QVERIFY(pagina()->SpeedButton7->isHidden());
        QVERIFY(pagina()->bActualizacionCerrar->isHidden());
        QVERIFY(pagina()->pbActualizacion->isVisible());
        // The download and replacement happen while the event loop runs; the restart button
        // appears only on success.
        QVERIFY(Gui::waitFor([&] { return !pagina()->SpeedButton7->isHidden(); }));

        sinClaves();
        QCOMPARE(s->dialogs->messages, QStringList());
        QCOMPARE(pagina()->Label64->text(), kDescargada);
        QCOMPARE(pagina()->Label65->text(), kReinicie);
        QVERIFY(pagina()->Label65->isVisible());
        QCOMPARE(pagina()->SpeedButton7->text(), QStringLiteral("REINICIAR APP"));
        QVERIFY(pagina()->SpeedButton7->isVisible());
        QVERIFY(pagina()->bActualizacionCerrar->isHidden());
        QVERIFY(pagina()->pbActualizacion->isHidden());
        // The bar is hidden at the end but still reads 100.
        QCOMPARE(pagina()->pbActualizacion->value(), 100);

        QCOMPARE(pagina()->PathCompleto, ruta(kLocal));
        // The folder path keeps its trailing slash.
        QCOMPARE(pagina()->PAthCompletoSolo, carpetaPrograma() + QLatin1Char('/'));
        QCOMPARE(pagina()->PathNuevo, ruta(kNuevo));
        QCOMPARE(pagina()->PathRenombrado, ruta(kViejo));
        // The new version is the program file, the previous program file is kept renamed, and
        // nothing else is left (a file from an earlier update is gone).
        QCOMPARE(archivos(carpetaPrograma()), QStringList({kLocal, kViejo}));
        QVERIFY(leer(ruta(kLocal)) == nuevo);
        QCOMPARE(VerVersion(ruta(kLocal)), kVersionNueva);
        // The replacement keeps the program file executable, which reiniciar relies on.
        QVERIFY(QFileInfo(ruta(kLocal)).isExecutable());
        QVERIFY(leer(ruta(kViejo)) == programa);
    }

    void reiniciarIniciaLaNuevaVersion()
    {
        QStringList iniciados;
        // Replaces the page's starter with one that only records the path it is given and reports
        // success.
        pagina()->setLanzador([&](const QString& programa) {
            iniciados << programa;
            return true;
        });
        QVERIFY(actualizar());
        // The focus is on the restart button: Enter restarts.
        QCOMPARE(QApplication::focusWidget(), pagina()->SpeedButton7);
        // Return reaches the focused restart button.
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(iniciados, QStringList{ruta(kLocal)});
        // The started file really is the new version.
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
        // The window stays open and the restart button stays visible, so the user can try again.
        QVERIFY(s->win->isVisible());
        QVERIFY(pagina()->SpeedButton7->isVisible());
    }

    void descargaRechazada_data()
    {
        QTest::addColumn<QByteArray>("servido");
        QTest::addColumn<QByteArray>("firmaServida");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QVariant>("sha");
        const QByteArray actual = leer(QStringLiteral(VELMORA_PROGRAM));
        const QByteArray completo = conVersion(actual, kVersionNueva);
        // Cuts the last 4096 bytes. Per the row names, that leaves the version block in place.
        const QByteArray truncado = completo.left(completo.size() - 4096);
        QByteArray alterado = completo;
        // Flips one byte a third of the way in (XOR 0x5a), so the size stays the same but the
        // content differs.
        alterado[alterado.size() / 3] = char(alterado[alterado.size() / 3] ^ 0x5a);
        const auto propia = [](const QByteArray& contenido) { return firma(contenido, kClavePropia); };
        // No .sig is served; publicar removes any earlier one.
        QTest::newRow("sin firma") << completo << QByteArray() << kVersionNueva << QVariant();
        QTest::newRow("firmado con otra clave")
            << completo << firma(completo, claveAjena) << kVersionNueva << QVariant(sha256(completo));
        QTest::newRow("firma de otro archivo")
            << completo << propia(actual) << kVersionNueva << QVariant(sha256(completo));
        // A signature of the right file and key, cut to 63 bytes.
        QTest::newRow("firma de otro tamaño") << completo << propia(completo).left(63) << kVersionNueva << QVariant();
        // Only the signature can catch this: no SHA-256 is published, and the version block is
        // still present.
        QTest::newRow("truncado tras el bloque de versión, firma del completo, sin SHA-256")
            << truncado << propia(completo) << kVersionNueva << QVariant();
        // Signed as served: the published SHA-256 and the version block still decide.
        QTest::newRow("alterado, distinto del SHA-256")
            << alterado << propia(alterado) << kVersionNueva << QVariant(sha256(completo));
        QTest::newRow("truncado tras el bloque de versión, distinto del SHA-256")
            << truncado << propia(truncado) << kVersionNueva << QVariant(sha256(completo));
        // Signed as served and without a SHA-256, but with no version block, so the version cannot
        // be confirmed.
        QTest::newRow("truncado antes del bloque de versión, sin SHA-256")
            << completo.left(completo.indexOf(kMarcaVersion)) << propia(completo.left(completo.indexOf(kMarcaVersion)))
            << kVersionNueva << QVariant();
        QTest::newRow("otra versión que la publicada")
            << completo << propia(completo) << QStringLiteral("2.0.0.2") << QVariant(sha256(completo));
        // A valid signature, but the version block carries the built version, not the published
        // one.
        QTest::newRow("el programa actual, sin SHA-256") << actual << propia(actual) << kVersionNueva << QVariant();
    }
    void descargaRechazada()
    {
        QFETCH(QByteArray, servido);
        QFETCH(QByteArray, firmaServida);
        QFETCH(QString, version);
        QFETCH(QVariant, sha);
        // Every row must end with kInvalida and an untouched folder.
        publicar(servido, firmaServida, version, sha);
        QVERIFY(actualizar());
        verificarFallo(kInvalida);
    }

    // A file already at the download's name beside the program stays as it was when the download
    // is refused: the transfer went to a name of its own.
    void descargaRechazadaDejaElArchivoDeSuNombre()
    {
        escribir(ruta(kNuevo), "anterior");
        // An unsigned publication, so the download is always rejected.
        publicar(nuevo, QByteArray(), kVersionNueva, QVariant());
        QVERIFY(actualizar());
        verificarPaginaFallida(kInvalida);
        QCOMPARE(archivos(carpetaPrograma()), QStringList({kLocal, kNuevo}));
        QCOMPARE(leer(ruta(kNuevo)), QByteArray("anterior"));
        QVERIFY(leer(ruta(kLocal)) == programa);
    }

    void falla_data()
    {
        // sql breaks one setting before the update. copiaRemota, when not empty, is a path under
        // the FTP folder where a valid signed copy is served as well.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("copiaRemota");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("archivo remoto inexistente")
            << "UPDATE ftp_actualizador SET Archivo_actualizado = 'no-publicado.new'"
            << "" << kDescargaFallida;
        // Port 1 is expected to refuse connections.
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
                                                 << "" << kPublicacionInvalida;
        // Downloading under the program's own name would overwrite it before any check.
        QTest::newRow("descarga con el nombre del programa")
            << "UPDATE ftp_actualizador SET Archivo_actualizado = Archivo_local" << kLocal
            << kPublicacionInvalida;
        // The names of the record only name files beside the program; none reaches the victim.
        const QString actualizador = QStringLiteral("UPDATE ftp_actualizador SET ");
        // @VICTIMA@ is replaced in falla with the victim's absolute path.
        QTest::newRow("Archivo_local absoluto")
            << actualizador + "Archivo_local = '@VICTIMA@'" << "" << kPublicacionInvalida;
        QTest::newRow("Archivo_actualizado absoluto")
            << actualizador + "Archivo_actualizado = '@VICTIMA@'" << "" << kPublicacionInvalida;
        // A signed copy is served at that place, so the refusal cannot come from a missing remote
        // file.
        QTest::newRow("Archivo_actualizado con ../")
            << actualizador + "Archivo_actualizado = '../victima'" << "../victima" << kPublicacionInvalida;
        QTest::newRow("Renombrar_old_a con ../")
            << actualizador + "Renombrar_old_a = '../victima'" << "" << kPublicacionInvalida;
        QTest::newRow("Archivo_local con ../") << actualizador + "Archivo_local = '../velmora-prestadores'"
                                               << "" << kPublicacionInvalida;
        // CHAR(92) is a backslash, giving the record the name ..\victima.
        QTest::newRow("barra invertida")
            << actualizador + "Archivo_actualizado = CONCAT('..', CHAR(92), 'victima')" << "" << kPublicacionInvalida;
        // A drive-relative name; it must be refused even though it has no separator.
        QTest::newRow("unidad") << actualizador + "Renombrar_old_a = 'C:victima'" << "" << kPublicacionInvalida;
        QTest::newRow("..") << actualizador + "Renombrar_old_a = '..'" << "" << kPublicacionInvalida;
        // Every query on the table then fails. cleanup renames it back.
        QTest::newRow("error de la base de datos")
            << "RENAME TABLE ftp_actualizador TO ftp_actualizador_aparte"
            << "" << kErrorBase;
    }
    void falla()
    {
        QFETCH(QString, sql);
        QFETCH(QString, copiaRemota);
        QFETCH(QString, motivo);
        // QString::replace changes sql in place before it runs.
        tdb->exec(sql.replace(QStringLiteral("@VICTIMA@"), victima()));
        if (!copiaRemota.isEmpty()) {
            // cleanPath resolves the ../ so the copy lands where the record's name would reach,
            // outside carpetaFtp.
            const QString servido = QDir::cleanPath(carpetaFtp + QLatin1Char('/') + copiaRemota);
            escribir(servido, nuevo);
            escribir(servido + QStringLiteral(".sig"), firma(nuevo, kClavePropia));
        }
        QVERIFY(actualizar());
        verificarFallo(motivo);
    }

    void programaInexistente()
    {
        // A path that does not exist beside the program copy.
        pagina()->setPrograma(ruta(QStringLiteral("velmora-ausente")));
        QVERIFY(actualizar());
        // The message shows the path with native separators.
        verificarFallo(kSinPrograma.arg(QDir::toNativeSeparators(ruta(QStringLiteral("velmora-ausente")))));
    }

    // Renames numbered in order: 1 sets aside the old program of an earlier update, 2 keeps the
    // program file as the old one, 3 puts the new version in place; undoing them comes after.
    void reemplazoDeshaceLoHecho_data()
    {
        // fallan lists 1-based rename calls that fail without renaming. Calls after 3 are the undo
        // renames, in the order reemplazarPrograma makes them.
        QTest::addColumn<QList<int>>("fallan");
        QTest::addColumn<ResultadoReemplazo>("resultado");
        QTest::addColumn<QStringList>("quedan");
        // Fixture contents, which show where each file ended up after the renames.
        const QStringList comoAntes{kLocal + "=programa en uso", kNuevo + "=nueva version",
                                    kViejo + "=programa viejo de antes"};
        // Where rename 1 puts the stale old program. It is left behind whenever undoing fails.
        const QString apartado = kViejo + ".descartado1=programa viejo de antes";
        QTest::newRow("falla al apartar el programa viejo de antes")
            << QList<int>{1} << ResultadoReemplazo::Restaurado << comoAntes;
        QTest::newRow("falla al renombrar el programa") << QList<int>{2} << ResultadoReemplazo::Restaurado << comoAntes;
        QTest::newRow("falla al poner la nueva version") << QList<int>{3} << ResultadoReemplazo::Restaurado << comoAntes;
        // Rename 2 fails, then the undo returning the stale old program (call 3) fails too.
        QTest::newRow("falla al renombrar el programa y al devolver el viejo")
            << QList<int>{2, 3} << ResultadoReemplazo::SinRestaurar
            << QStringList{kLocal + "=programa en uso", kNuevo + "=nueva version", apartado};
        // Rename 3 fails, and returning the program from kViejo (call 4) fails, so there is no
        // kLocal.
        QTest::newRow("falla al poner la nueva version y al devolver el programa")
            << QList<int>{3, 4} << ResultadoReemplazo::SinRestaurar
            << QStringList{kNuevo + "=nueva version", kViejo + "=programa en uso", apartado};
        // The program is returned by call 4, but returning the stale old program (call 5) fails.
        QTest::newRow("falla al poner la nueva version y al devolver el viejo")
            << QList<int>{3, 5} << ResultadoReemplazo::SinRestaurar
            << QStringList{kLocal + "=programa en uso", kNuevo + "=nueva version", apartado};
        // On success the set-aside stale old program is gone. Only the new version and the kept
        // program remain.
        QTest::newRow("ninguna falla") << QList<int>{} << ResultadoReemplazo::Hecho
                                       << QStringList{kLocal + "=nueva version", kViejo + "=programa en uso"};
    }
    void reemplazoDeshaceLoHecho()
    {
        QFETCH(QList<int>, fallan);
        QFETCH(ResultadoReemplazo, resultado);
        QFETCH(QStringList, quedan);
        QTemporaryDir carpeta;
        // Builds the three paths from the program path and the two record names. An empty result
        // would mean the names were refused.
        const auto rutas = rutasActualizacion(carpeta.filePath(kLocal), kNuevo, kViejo);
        QVERIFY(rutas);
        escribir(rutas->PathCompleto, "programa en uso");
        escribir(rutas->PathNuevo, "nueva version");
        escribir(rutas->PathRenombrado, "programa viejo de antes");
        int renombres = 0;
        const auto hecho = reemplazarPrograma(*rutas, [&](const QString& de, const QString& a) {
            // ++renombres numbers each call. The && short-circuits, so a numbered failure reports
            // false without touching the files.
            return !fallan.contains(++renombres) && renombrarArchivo(de, a);
        });
        QCOMPARE(hecho, resultado);
        QCOMPARE(contenidos(carpeta.path()), quedan);
    }

    // Through the page: a failed rename that is undone leaves the program as it was; one whose
    // undo fails says that the program may need reinstalling, and leaves the files for that.
    void reemplazoFallidoAvisa_data()
    {
        QTest::addColumn<QList<int>>("fallan");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QStringList>("quedan");
        // When the undo succeeds, only the original program is left; the download is not kept
        // beside it.
        QTest::newRow("restaurado") << QList<int>{2} << kReemplazoFallido << QStringList{kLocal};
        // When the undo fails, the download and the renamed original are left so the program can
        // be recovered by hand.
        QTest::newRow("sin restaurar") << QList<int>{2, 3} << kRestauracionFallida << QStringList{kNuevo, kViejo};
    }
    void reemplazoFallidoAvisa()
    {
        QFETCH(QList<int>, fallan);
        QFETCH(QString, motivo);
        QFETCH(QStringList, quedan);
        int renombres = 0;
        // Same counting injector as reemplazoDeshaceLoHecho, here used by the page's own
        // replacement.
        pagina()->setRenombrar([&](const QString& de, const QString& a) {
            return !fallan.contains(++renombres) && renombrarArchivo(de, a);
        });
        QVERIFY(actualizar());
        verificarPaginaFallida(motivo);
        QCOMPARE(archivos(carpetaPrograma()), quedan);
        // kLocal and kViejo would each hold the original program, and kNuevo the downloaded new
        // version.
        const QMap<QString, QByteArray> esperado{{kLocal, programa}, {kViejo, programa}, {kNuevo, nuevo}};
        for (const QString& nombre : quedan)
            QVERIFY2(leer(ruta(nombre)) == esperado[nombre], qPrintable(nombre));
    }

    void cerrarDuranteLaDescarga()
    {
        // Closing and destroying the session right after the start may interrupt the download or
        // the replacement at any point.
        pagina()->DescargarNuevaVersion();
        s->win->close();
        s.reset();
        // Delivers events still pending after the session is gone.
        QCoreApplication::processEvents();
        // Whenever the close came, the program file is whole: either untouched, or the new version
        // with the previous one kept; no partial or temporary file is left.
        const QStringList quedan = archivos(carpetaPrograma());
        // An interrupted update must leave one of the two whole states, never a mix.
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
