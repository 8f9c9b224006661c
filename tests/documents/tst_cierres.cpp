// The settlements page against the private database and FTP server: a pharmacy's batches and a
// doctor's closings are listed, and the chosen settlement's PDFs land in the chosen folder under
// their local names, whole or not at all.
#include "documents/TfarmaInformes.h"
#include "platform/RegionalFormat.h"
#include "support/LogCapture.h"
#include "support/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The message shown before the folder chooser opens.
const QString kElija = QStringLiteral("Elija donde desea guardar los archivos:");
// Followed by the chosen folder in native separators.
const QString kExito = QString::fromUtf8("Archivos descargados con éxito en ");
// The message for a download that failed or was refused.
const QString kNoDisponible = QStringLiteral("No disponible en este momento. Intente mas tarde. Gracias");
// %1 is the local file name that would not fit.
const QString kLargo =
    QStringLiteral("El nombre del archivo \"%1\" es demasiado largo para la carpeta elegida.");
// Shown on opening when the FTP server cannot be reached.
const QString kActualizando = QStringLiteral("Por favor, intente mas tarde, estamos actualizando archivos.");
const QString kErrorBase = QString::fromUtf8("Error, revise su conexión a internet.");
const QString kDescargaResumenes = QString::fromUtf8("Descarga de Resúmenes");
// The FTP folder named by PATH_COMPLETO in init's ftp_app row.
const QString kBase = QStringLiteral("cierres_t");
// The name init gives provider 10450, the pharmacy whose batches are listed. File names are built
// from it.
const QString kFarmacia = QStringLiteral("FARMACIA SAN MARTIN");
// The provider name that the doctor's closing files carry, remotely and locally.
const QString kDoctor = QStringLiteral("GOMEZ MARTIN ALEJANDRO");

// Returns an empty array when the file cannot be opened.
QByteArray leer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString& path, const QByteArray& data)
{
    // Creates the parent folders, since the remote fixtures sit several levels deep under raizFtp.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Lists hidden and system entries too, so a leftover temporary file is counted. Sorted by name for
// stable comparisons.
QStringList archivos(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

} // namespace

class TstCierres : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built by entrar in each test and destroyed in cleanup.
    std::unique_ptr<Session> s;
    // A fresh download folder for every test, made in init.
    std::unique_ptr<QTemporaryDir> destino;
    // Serves as HOME for the whole test case; see initTestCase.
    QTemporaryDir casa;
    QString raizFtp;

    TfarmaInformes* pagina() { return s->win->farmaInformes(); }
    QString enDestino(const QString& nombre) const { return destino->filePath(nombre); }
    // A file on the FTP server, under the settlements' base folder.
    QString remoto(const QString& relativo) const { return raizFtp + QLatin1Char('/') + relativo; }

    // clote passes through tdb->literal, because some keys contain backslashes and dots. desde is
    // the batch's LOTE_DESDE date.
    void lote(const QString& clote, const QString& desde, int farmacia = 10450)
    {
        tdb->exec(QStringLiteral("INSERT INTO farmacia_lotes (CLOTE, CFARMACIA_ENTREGA, LOTE_DESDE) VALUES (%1, %2, '%3')")
                      .arg(tdb->literal(clote))
                      .arg(farmacia)
                      .arg(desde));
    }
    // One settled item of the provider on the closing date, stored in ISO form.
    void cierre(const QDate& fecha, int prestador = 20731)
    {
        tdb->exec(QStringLiteral("INSERT INTO liquidacion_prestadores (CPRESTADOR_REALIZA, LOTE_LIQUIDADO) "
                                 "VALUES (%1, '%2')")
                      .arg(prestador)
                      .arg(fecha.toString(Qt::ISODate)));
    }
    // DbSettings is copied so the TLS demand applies only to this session. Then the test signs in
    // as the pharmacy or as the doctor.
    void entrar(bool farmacia, bool ftpRequireTls = false)
    {
        DbSettings settings = tdb->settings();
        settings.ftpRequireTls = ftpRequireTls;
        s = std::make_unique<Session>(settings);
        if (farmacia)
            s->signIn(QStringLiteral("30712345671"), QStringLiteral("4321"));
        else
            s->signIn(QStringLiteral("20223456783"), QStringLiteral("2468"));
    }
    // The pharmacy reaches the list through the side menu, the doctor through the main page's
    // button.
    void abrir(bool farmacia)
    {
        if (farmacia) {
            s->win->abrirMenuLateral();
            Gui::click(s->control<QPushButton>(QStringLiteral("SpeedButton11")));
        } else {
            Gui::click(s->control<QPushButton>(QStringLiteral("bCierresPrestadores")));
        }
    }
    // The first column's text of each row, in display order.
    QStringList filas()
    {
        QStringList out;
        for (int i = 0; i < pagina()->grillaresumenes->rowCount(); ++i)
            out << pagina()->grillaresumenes->item(i, 0)->text();
        return out;
    }
    // Clicks a row with the mouse, answering the folder chooser with the destination folder.
    void descargarFila(int fila)
    {
        // The folder is queued before the click, so the folder chooser opened by the download gets
        // its answer.
        s->dialogs->folders.enqueue(destino->path());
        QTableWidget* grilla = pagina()->grillaresumenes;
        // The cell's centre in viewport coordinates, where the grid receives mouse events.
        const QRect celda = grilla->visualRect(grilla->model()->index(fila, 0));
        QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, celda.center());
    }
    // The page's state once a download has finished, failed or been cancelled: the resting title,
    // no progress widgets, and the focus back on the grid.
    void verificarReposo()
    {
        QCOMPARE(pagina()->Edit17->text(), kDescargaResumenes);
        QVERIFY(pagina()->ldescarga->isHidden());
        QVERIFY(pagina()->pbDescarga->isHidden());
        QCOMPARE(s->win->currentPage(), pagina());
        QCOMPARE(QApplication::focusWidget(), pagina()->grillaresumenes);
    }

private slots:
    void initTestCase()
    {
        // A home with a documents folder, where the folder chooser starts.
        QVERIFY(QDir(casa.path()).mkdir("Documents"));
        // The folder chooser is expected to start in this home's Documents folder (checked in
        // descargaDeLaFarmacia).
        qputenv("HOME", QFile::encodeName(casa.path()));
        qunsetenv("XDG_CONFIG_HOME");
        tdb = std::make_unique<TestDatabase>("t_cierres", true);
        raizFtp = tdb->ftpRoot() + QLatin1Char('/') + kBase;
    }
    void init()
    {
        // Restored every test because cierresDelPrestador changes the locale.
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        const FtpSettings ftp = tdb->ftpSettings();
        // Brings back farmacia_lotes if noAbreLaPagina renamed it, clears both tables, names
        // provider 10450 kFarmacia, and leaves one current FTP entry rooted at kBase.
        tdb->exec(tdb->fillPlaceholders(
            QStringLiteral("RENAME TABLE IF EXISTS farmacia_lotes_aparte TO farmacia_lotes; DELETE FROM farmacia_lotes; "
                           "DELETE FROM liquidacion_prestadores; UPDATE prestadores SET PRESTADOR = '%1' "
                           "WHERE CPRESTADOR = 10450; DELETE FROM ftp_app; INSERT INTO ftp_app (HOST, PUERTO, "
                           "USUARIO, CLAVE, PATH_COMPLETO, VIGENTE) VALUES ('%2', %3, '%4', '@FTP_PASSWORD@', "
                           "'/%5/', 1)")
                .arg(kFarmacia, ftp.host)
                .arg(ftp.port)
                .arg(ftp.user, kBase)));
        // The FTP base folder starts empty in every test.
        QDir(raizFtp).removeRecursively();
        QVERIFY(QDir().mkpath(raizFtp));
        destino = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        // Any dialog a test did not expect fails it here.
        if (s)
            QCOMPARE(s->dialogs->unexpected, QStringList());
        s.reset();
        destino.reset();
    }

    void listaDeLaFarmacia()
    {
        lote("2023/04", "2023-04-01");
        lote("2023/05", "2023-05-01");
        lote("2023/05/1", "2023-05-15");
        // The duplicate must be listed only once.
        lote("2023/05", "2023-05-01"); // the same batch twice
        lote("2022/03", "2022-03-01"); // before April 2022
        // A batch of another pharmacy, which must not be listed.
        lote("9999", "2023-06-01", 10999);
        entrar(true);
        abrir(true);
        QVERIFY(s->control<QWidget>(QStringLiteral("MultiView1"))->isHidden());
        // Newest LOTE_DESDE first: 2023/05/1 (May 15) comes before 2023/05 (May 1) and 2023/04
        // (April 1).
        QCOMPARE(filas(), QStringList({"2023/05/1", "2023/05", "2023/04"}));
        QCOMPARE(pagina()->grillaresumenes->horizontalHeaderItem(0)->text(),
                 QStringLiteral("Seleccione el informe que desee descargar"));
        QVERIFY(!pagina()->Edit17->isEnabled());
        QCOMPARE(pagina()->Button52->text(), QStringLiteral("Volver"));
        verificarReposo();
        QCOMPARE(s->dialogs->messages, QStringList());

        // Back and in again: the list is read afresh.
        Gui::click(pagina()->Button52);
        QCOMPARE(s->win->currentPage(), s->win->page(QStringLiteral("tFarmacia")));
        // Added while the page is closed; the reopened list must include it.
        lote("2023/06", "2023-06-01");
        abrir(true);
        QCOMPARE(filas(), QStringList({"2023/06", "2023/05/1", "2023/05", "2023/04"}));
        verificarReposo();
        QCOMPARE(s->dialogs->messages, QStringList());
    }

    void descargaDeLaFarmacia_data()
    {
        QTest::addColumn<QString>("clote");
        QTest::addColumn<QString>("prestador");
        QTest::addColumn<QStringList>("remotos");
        QTest::addColumn<QStringList>("locales");
        const QString f = QStringLiteral("Farmacia_informes/10450/");
        // The two file names of a settlement: the summary and the detail, with the same prefix and
        // suffix.
        const auto par = [](const QString& antes, const QString& despues) {
            return QStringList{antes + "-Resumen.pdf" + despues, antes + "-Detalle.pdf" + despues};
        };
        // The remote file is Farmacia_informes/10450/2023_05/FARMACIA SAN MARTIN -Resumen.pdf, and
        // the local one FARMACIA SAN MARTIN 2023_05-Resumen.pdf.
        QTest::newRow("2023/05, nombre con blancos")
            << "2023/05" << kFarmacia << par(f + "2023_05/" + kFarmacia + " ", "")
            << par(kFarmacia + " 2023_05", "");
        // Remotely only the first slash becomes an underscore and the second stays a subfolder
        // (2023_05/1). Locally every slash becomes an underscore (2023_05_1).
        QTest::newRow("2023/05/1: un nivel más")
            << "2023/05/1" << kFarmacia << par(f + "2023_05/1/" + kFarmacia + " ", "")
            << par(kFarmacia + " 2023_05_1", "");
        // The slash turns into an underscore, so the key reaches no parent folder.
        QTest::newRow("lote ../x") << "../x" << kFarmacia << par(f + ".._x/" + kFarmacia + " ", "")
                                   << par(kFarmacia + " .._x", "");
        // The remote path keeps the backslash, while the local name replaces it with an
        // underscore.
        QTest::newRow("lote a\\b") << "a\\b" << kFarmacia << par(f + "a\\b/" + kFarmacia + " ", "")
                                   << par(kFarmacia + " a_b", "");
        // Each of :, * and ? becomes an underscore in the local name, and the key CON is kept as
        // it is.
        QTest::newRow("prestador :*?, lote CON") << "CON" << ":*?" << par(f + "CON/:*? ", "")
                                                 << par("___ CON", "");
        QTest::newRow("prestador a\\b") << "12" << "a\\b" << par(f + "12/a\\b ", "") << par("a_b 12", "");
    }
    void descargaDeLaFarmacia()
    {
        QFETCH(QString, clote);
        QFETCH(QString, prestador);
        QFETCH(QStringList, remotos);
        QFETCH(QStringList, locales);
        tdb->exec(QStringLiteral("UPDATE prestadores SET PRESTADOR = %1 WHERE CPRESTADOR = 10450").arg(tdb->literal(prestador)));
        lote(clote, "2023-05-01");
        // Each remote file's content names its own path, so every local file can be matched to the
        // remote one it came from.
        for (const QString& r : remotos)
            escribir(remoto(r), "contenido de " + r.toUtf8());
        entrar(true);
        abrir(true);
        QCOMPARE(filas(), QStringList{clote});

        descargarFila(0);
        QCOMPARE(s->dialogs->messages,
                 QStringList({kElija, kExito + QDir::toNativeSeparators(destino->path())}));
        // The folder chooser opened in the home's Documents folder.
        QCOMPARE(s->dialogs->folderStarts, QStringList{casa.path() + "/Documents"});
        QStringList esperados = locales;
        esperados.sort();
        QCOMPARE(archivos(destino->path()), esperados);
        // locales and remotos pair up by index.
        for (int i = 0; i < locales.size(); ++i)
            QCOMPARE(leer(enDestino(locales[i])), "contenido de " + remotos[i].toUtf8());
        verificarReposo();
    }

    // A ".." folder in the provider's name or in the settlement's key never reaches the server:
    // nothing is downloaded, not even the files of the folder it would lead to (another
    // provider's), and the failure is told.
    void unaCarpetaPuntoPuntoNoSeDescarga_data()
    {
        QTest::addColumn<QString>("clote");
        QTest::addColumn<QString>("prestador");
        QTest::addColumn<QString>("alcanzado");
        // The name ../x climbs out of batch folder 12, reaching Farmacia_informes/10450/x.
        QTest::newRow("prestador ../x") << "12" << "../x" << "Farmacia_informes/10450/x ";
        // This key climbs to the folder of pharmacy 10451.
        QTest::newRow("lote a/../../10451/K")
            << "a/../../10451/K" << kFarmacia << "Farmacia_informes/10451/K/" + kFarmacia + " ";
    }
    void unaCarpetaPuntoPuntoNoSeDescarga()
    {
        QFETCH(QString, clote);
        QFETCH(QString, prestador);
        QFETCH(QString, alcanzado);
        tdb->exec(QStringLiteral("UPDATE prestadores SET PRESTADOR = %1 WHERE CPRESTADOR = 10450").arg(tdb->literal(prestador)));
        lote(clote, "2023-05-01");
        // Files placed where the climb would lead; downloading them would show the path was
        // followed.
        escribir(remoto(alcanzado + "-Resumen.pdf"), "resumen ajeno");
        escribir(remoto(alcanzado + "-Detalle.pdf"), "detalle ajeno");
        entrar(true);
        abrir(true);
        descargarFila(0);
        QCOMPARE(s->dialogs->messages, QStringList({kElija, kNoDisponible}));
        // The destination stays empty; not even the summary is fetched.
        QCOMPARE(archivos(destino->path()), QStringList());
        verificarReposo();
    }

    // A folder so deep that the file's whole path would pass what the system takes: the user is
    // told so, and nothing is fetched or left behind.
    void unNombreDemasiadoLargoParaLaCarpeta()
    {
        lote("12", "2023-05-01");
        const QString carpeta = QStringLiteral("Farmacia_informes/10450/12/");
        escribir(remoto(carpeta + kFarmacia + " -Resumen.pdf"), "resumen");
        escribir(remoto(carpeta + kFarmacia + " -Detalle.pdf"), "detalle");
        const QString local = kFarmacia + QStringLiteral(" 12-Resumen.pdf");
        QString honda = destino->path();
        // The folder takes a path of 4070 bytes, its file about 4105 (the system takes 4095).
        while (honda.size() < 4070)
            honda += QLatin1Char('/') + QString(qBound(1, 4069 - int(honda.size()), 200), QLatin1Char('c'));
        QVERIFY(QDir().mkpath(honda));
        entrar(true);
        abrir(true);
        s->dialogs->folders.enqueue(honda);
        // Enter on the grid downloads the current row, the only one here.
        Gui::key(pagina()->grillaresumenes, Qt::Key_Return);
        // The message names the local file that would not fit.
        QCOMPARE(s->dialogs->messages, QStringList({kElija, kLargo.arg(local)}));
        QCOMPARE(archivos(honda), QStringList());
        verificarReposo();
    }

    void descargarDosVecesReemplaza()
    {
        lote("12", "2023-05-01");
        const QString resumen = remoto("Farmacia_informes/10450/12/" + kFarmacia + " -Resumen.pdf");
        const QString detalle = remoto("Farmacia_informes/10450/12/" + kFarmacia + " -Detalle.pdf");
        escribir(resumen, "primer resumen, el mas largo de los dos");
        escribir(detalle, "primer detalle, el mas largo de los dos");
        entrar(true);
        abrir(true);
        // The keyboard: Enter on the current row.
        s->dialogs->folders.enqueue(destino->path());
        Gui::key(pagina()->grillaresumenes, Qt::Key_Return);
        QCOMPARE(s->dialogs->take(), QStringList({kElija, kExito + QDir::toNativeSeparators(destino->path())}));

        escribir(resumen, "segundo resumen");
        escribir(detalle, "segundo detalle");
        descargarFila(0);
        QCOMPARE(s->dialogs->take(), QStringList({kElija, kExito + QDir::toNativeSeparators(destino->path())}));
        const QString local = kFarmacia + QStringLiteral(" 12");
        QCOMPARE(archivos(destino->path()), QStringList({local + "-Detalle.pdf", local + "-Resumen.pdf"}));
        QCOMPARE(leer(enDestino(local + "-Resumen.pdf")), QByteArray("segundo resumen"));
        QCOMPARE(leer(enDestino(local + "-Detalle.pdf")), QByteArray("segundo detalle"));
        verificarReposo();
    }

    void elegirCarpetaCanceladoNoDescarga()
    {
        lote("12", "2023-05-01");
        entrar(true);
        abrir(true);
        // An empty answer stands for a cancelled folder chooser.
        s->dialogs->folders.enqueue(QString());
        Gui::key(pagina()->grillaresumenes, Qt::Key_Return);
        // Only the prompt is shown, with no success or failure message.
        QCOMPARE(s->dialogs->take(), QStringList{kElija});
        QCOMPARE(archivos(destino->path()), QStringList());
        verificarReposo();
    }

    void fallaLaDescarga_data()
    {
        // cortado serves a detail that, per the row names, the server cuts off. Otherwise the
        // detail is not served at all.
        QTest::addColumn<bool>("cortado");
        QTest::addColumn<bool>("detalleAnterior");
        QTest::newRow("falta el detalle") << false << false;
        QTest::newRow("falta el detalle, había uno anterior") << false << true;
        QTest::newRow("detalle cortado por el servidor") << true << false;
        QTest::newRow("detalle cortado, había uno anterior") << true << true;
    }
    void fallaLaDescarga()
    {
        QFETCH(bool, cortado);
        QFETCH(bool, detalleAnterior);
        lote("12", "2023-05-01");
        const QString carpeta = QStringLiteral("Farmacia_informes/10450/12/");
        escribir(remoto(carpeta + kFarmacia + " -Resumen.pdf"), "resumen");
        if (cortado) {
            const QString detalle = remoto(carpeta + kFarmacia + " -Detalle.pdf");
            escribir(detalle, QByteArray(300000, 'd'));
            // An empty .cortar marker beside the served detail.
            escribir(detalle + ".cortar", QByteArray());
        }
        const QString local = kFarmacia + QStringLiteral(" 12");
        // A good detail already in the destination, which a failed download must leave as it was.
        if (detalleAnterior)
            escribir(enDestino(local + "-Detalle.pdf"), "detalle bueno de antes");
        entrar(true);
        abrir(true);
        descargarFila(0);
        QCOMPARE(s->dialogs->messages, QStringList({kElija, kNoDisponible}));
        // The summary stays; no partial file is left, and an earlier detail is as it was.
        QStringList quedan{local + "-Resumen.pdf"};
        if (detalleAnterior)
            quedan.prepend(local + "-Detalle.pdf");
        QCOMPARE(archivos(destino->path()), quedan);
        QCOMPARE(leer(enDestino(local + "-Resumen.pdf")), QByteArray("resumen"));
        if (detalleAnterior)
            QCOMPARE(leer(enDestino(local + "-Detalle.pdf")), QByteArray("detalle bueno de antes"));
        verificarReposo();
    }

    // The detail cannot be written under its name (a folder stands there): the failure is told,
    // the summary stays and no temporary file is left.
    void elArchivoLocalNoSePuedeEscribir()
    {
        lote("12", "2023-05-01");
        const QString carpeta = QStringLiteral("Farmacia_informes/10450/12/");
        escribir(remoto(carpeta + kFarmacia + " -Resumen.pdf"), "resumen");
        escribir(remoto(carpeta + kFarmacia + " -Detalle.pdf"), "detalle");
        const QString local = kFarmacia + QStringLiteral(" 12");
        // A folder under the detail's name, so writing the detail there cannot succeed.
        QVERIFY(QDir(destino->path()).mkdir(local + "-Detalle.pdf"));
        entrar(true);
        abrir(true);
        descargarFila(0);
        QCOMPARE(s->dialogs->messages, QStringList({kElija, kNoDisponible}));
        QCOMPARE(archivos(destino->path()), QStringList({local + "-Detalle.pdf", local + "-Resumen.pdf"}));
        QVERIFY(QFileInfo(enDestino(local + "-Detalle.pdf")).isDir());
        QCOMPARE(leer(enDestino(local + "-Resumen.pdf")), QByteArray("resumen"));
        verificarReposo();
    }

    void cancelarUnaDescargaLenta()
    {
        lote("12", "2023-05-01");
        const QString resumen = remoto("Farmacia_informes/10450/12/" + kFarmacia + " -Resumen.pdf");
        // A 4 MiB summary, with an empty .lento marker beside it for a slow transfer.
        escribir(resumen, QByteArray(4 * 1024 * 1024, 'r'));
        escribir(resumen + ".lento", QByteArray());
        escribir(remoto("Farmacia_informes/10450/12/" + kFarmacia + " -Detalle.pdf"), "detalle");
        entrar(true);
        abrir(true);

        // Once bytes arrive, the progress shows them against the size and the user cancels.
        auto* cancelar = s->control<QPushButton>(QStringLiteral("bCancelarEspera"));
        QString avance;
        bool estadoDuranteLaDescarga = false;
        // Polled every 20 ms while the click's download is being handled. It acts once: when the
        // bar first shows progress.
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            QProgressBar* pb = pagina()->pbDescarga;
            // Skips every tick until some progress shows, and every tick after it has acted.
            if (!avance.isEmpty() || pb->value() <= 0)
                return;
            avance = pb->format();
            estadoDuranteLaDescarga = pagina()->ldescarga->isVisible() && cancelar->isVisible() &&
                                      pagina()->Edit17->text() == u"AGUARDE MIENTRAS SE DESCARGAN SUS ARCHIVOS";
            // Cancels while the summary is still arriving.
            QTest::mouseClick(cancelar, Qt::LeftButton);
        });
        vigia.start(20);
        descargarFila(0);
        vigia.stop();

        QVERIFY(avance.startsWith(QStringLiteral("Archivo 1 de 2: ")));
        // 4 * 1024 * 1024 = 4194304 bytes, the summary's size.
        QVERIFY(avance.endsWith(QStringLiteral(" de 4194304 bytes")));
        QVERIFY(estadoDuranteLaDescarga);
        QCOMPARE(s->dialogs->messages, QStringList{kElija});
        // The cancelled summary leaves nothing, not even a partial file, and the detail is never
        // fetched.
        QCOMPARE(archivos(destino->path()), QStringList());
        QVERIFY(cancelar->isHidden());
        verificarReposo();
    }

    void cierresDelPrestador_data()
    {
        QTest::addColumn<QLocale>("regional");
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    }
    void cierresDelPrestador()
    {
        QFETCH(QLocale, regional);
        RegionalFormat::setLocale(regional);
        const QList<QDate> fechas{QDate(2023, 4, 30), QDate(2023, 3, 31), QDate(2023, 2, 28)};
        for (const QDate& d : fechas)
            cierre(d);
        // A second item of the same closing; the closing is listed once.
        cierre(fechas.first()); // two settled items of one closing
        // Another provider's closing, which must not be listed.
        cierre(QDate(2023, 5, 31), 30112);
        // Only the April detail is served, and this test expects only a detail file for the
        // doctor's closing.
        escribir(remoto("Prestadores_cierres/20731/2023-04-30/" + kDoctor + " -Detalle.pdf"), "cierre de abril");
        entrar(false);
        abrir(false);
        QStringList esperadas;
        // The expected list: newest closing first, in the locale's short date format.
        for (const QDate& d : fechas)
            esperadas << regional.toString(d, QLocale::ShortFormat);
        QCOMPARE(filas(), esperadas);
        // The list shows dates in the regional form, not ISO, in every row of the data.
        QVERIFY(!filas().first().contains(QStringLiteral("2023-04-30")));

        descargarFila(0);
        QCOMPARE(s->dialogs->messages,
                 QStringList({kElija, kExito + QDir::toNativeSeparators(destino->path())}));
        // The local name uses the ISO date whatever the locale.
        QCOMPARE(archivos(destino->path()), QStringList{kDoctor + " 2023-04-30-Detalle.pdf"});
        QCOMPARE(leer(enDestino(kDoctor + " 2023-04-30-Detalle.pdf")), QByteArray("cierre de abril"));
        verificarReposo();
    }

    void servidorInaccesible_data()
    {
        QTest::addColumn<bool>("farmacia");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("ftpRequireTls");
        const QString puertoCerrado = QStringLiteral("UPDATE ftp_app SET PUERTO = 1");
        // The pharmacy is sent back to its own page, while the doctor stays on the list.
        QTest::newRow("farmacia: vuelve a su pantalla") << true << puertoCerrado << false;
        QTest::newRow("prestador: queda en la lista") << false << puertoCerrado << false;
        // The test FTP server offers no TLS.
        QTest::newRow("TLS exigido, servidor sin TLS") << false << QString() << true;
    }
    void servidorInaccesible()
    {
        QFETCH(bool, farmacia);
        QFETCH(QString, sql);
        QFETCH(bool, ftpRequireTls);
        if (!sql.isEmpty())
            tdb->exec(sql);
        lote("12", "2023-05-01");
        cierre(QDate(2023, 4, 30));
        // Captures the log from sign-in through opening, to check that it never carries the FTP
        // password.
        const LogCapture log;
        entrar(farmacia, ftpRequireTls);
        abrir(farmacia);
        QCOMPARE(s->dialogs->messages, QStringList{kActualizando});
        if (farmacia) {
            QCOMPARE(s->win->currentPage(), s->win->page(QStringLiteral("tFarmacia")));
        } else {
            // The list still shows its one closing even though the server cannot be reached.
            QCOMPARE(filas().size(), 1);
            verificarReposo();
        }
        const QString clave = tdb->ftpSettings().password;
        QVERIFY(!clave.isEmpty());
        for (const QString& texto : log.lines())
            QVERIFY2(!texto.contains(clave), qPrintable(texto.left(200)));
    }

    void noAbreLaPagina_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("mensajes");
        // Without batches the page stays closed, with no message.
        QTest::newRow("sin lotes") << "DELETE FROM farmacia_lotes" << QStringList();
        QTest::newRow("error de la base")
            << "RENAME TABLE farmacia_lotes TO farmacia_lotes_aparte" << QStringList{kErrorBase};
    }
    void noAbreLaPagina()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, mensajes);
        lote("12", "2023-05-01");
        entrar(true);
        // The table is broken after sign-in, so only the opening of the list meets it.
        tdb->exec(sql);
        abrir(true);
        QCOMPARE(s->dialogs->messages, mensajes);
        QCOMPARE(s->win->currentPage(), s->win->page(QStringLiteral("tFarmacia")));
    }

    // The FTP settings could not be read at start-up: they are read when the list opens.
    void releeLaConfiguracionFtpFaltante()
    {
        // No current FTP entry at sign-in, so the session starts without FTP settings.
        tdb->exec("UPDATE ftp_app SET VIGENTE = 0");
        lote("12", "2023-05-01");
        escribir(remoto("Farmacia_informes/10450/12/" + kFarmacia + " -Resumen.pdf"), "resumen");
        escribir(remoto("Farmacia_informes/10450/12/" + kFarmacia + " -Detalle.pdf"), "detalle");
        entrar(true);
        QVERIFY(s->db->ftpSettingsMissing());
        tdb->exec("UPDATE ftp_app SET VIGENTE = 1");
        abrir(true);
        // Opening reads the now-current settings; no kActualizando is shown.
        QCOMPARE(s->dialogs->messages, QStringList());
        descargarFila(0);
        QCOMPARE(s->dialogs->messages,
                 QStringList({kElija, kExito + QDir::toNativeSeparators(destino->path())}));
        // Both files of the batch arrived.
        QCOMPARE(archivos(destino->path()).size(), 2);
    }

    void volver_data()
    {
        QTest::addColumn<bool>("farmacia");
        QTest::addColumn<bool>("conEsc");
        QTest::addColumn<QString>("destino");
        // The pharmacy goes back to its page and the doctor to the main page, by the button or by
        // Esc.
        QTest::newRow("farmacia, Volver") << true << false << "tFarmacia";
        QTest::newRow("farmacia, Esc") << true << true << "tFarmacia";
        QTest::newRow("prestador, Volver") << false << false << "tPrincipal";
        QTest::newRow("prestador, Esc") << false << true << "tPrincipal";
    }
    void volver()
    {
        QFETCH(bool, farmacia);
        QFETCH(bool, conEsc);
        QFETCH(QString, destino);
        lote("12", "2023-05-01");
        cierre(QDate(2023, 4, 30));
        entrar(farmacia);
        abrir(farmacia);
        QCOMPARE(s->win->currentPage(), pagina());
        // Esc is sent to the grid, which has the focus.
        if (conEsc)
            Gui::key(pagina()->grillaresumenes, Qt::Key_Escape);
        else
            Gui::click(pagina()->Button52);
        QCOMPARE(s->win->currentPage(), s->win->page(destino));
        QCOMPARE(s->dialogs->messages, QStringList());
    }
};

QTEST_MAIN(TstCierres)
#include "tst_cierres.moc"
