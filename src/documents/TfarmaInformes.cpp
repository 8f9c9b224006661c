/*
 * Lists a pharmacy's settlement batches or a provider's closings in a one-column table, and
 * downloads the chosen settlement's files into a folder the user picks. Each row's key is kept in
 * m_claves at the row's index. Both ways into the page go through abrirLista, which shows the list
 * and then checks the FTP server on the I/O thread through esperar. A click or Enter on a row runs
 * descargar under runOperation. Download progress reaches the widgets through queued calls to
 * mostrarAvance, and terminarDescarga restores the title, hides the progress widgets and gives
 * focus back to the list on every way out of descargar.
 */
#include "documents/TfarmaInformes.h"

#include "data/TSeguridad.h"
#include "platform/Dialogs.h"
#include "platform/NombreDeArchivo.h"
#include "platform/RegionalFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const kDescargaResumenes = "Descarga de Resúmenes";
const char* const kAguarde = "AGUARDE MIENTRAS SE DESCARGAN SUS ARCHIVOS";
const char* const kElija = "Elija donde desea guardar los archivos:";
const char* const kActualizando = "Por favor, intente mas tarde, estamos actualizando archivos.";
const char* const kExito = "Archivos descargados con éxito en ";
const char* const kNoDisponible = "No disponible en este momento. Intente mas tarde. Gracias";
const char* const kDemasiadoLargo =
    "El nombre del archivo \"%1\" es demasiado largo para la carpeta elegida.";

// All of this page's notices go through the application's single Dialogs instance.
void mensaje(const QString& texto)
{
    Dialogs::instance().message(texto);
}

} // namespace

TfarmaInformes::TfarmaInformes(Navegador& w) : Page(w, QStringLiteral("tfarmaInformes"))
{
    auto* layout = new QVBoxLayout(this);
    Edit17 = title(QStringLiteral("Edit17"), QString::fromUtf8(kDescargaResumenes));
    grillaresumenes = new QTableWidget(0, 1, this);
    grillaresumenes->setTabKeyNavigation(false); // Tab leaves the list; the arrows move in it
    grillaresumenes->setObjectName(QStringLiteral("grillaresumenes"));
    auto* columna = new QTableWidgetItem(QStringLiteral("Seleccione el informe que desee descargar"));
    grillaresumenes->setHorizontalHeaderItem(0, columna);
    // The rows are read-only and selected whole, one at a time, so currentRow names the settlement
    // that Enter acts on.
    grillaresumenes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grillaresumenes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grillaresumenes->setSelectionMode(QAbstractItemView::SingleSelection);
    grillaresumenes->verticalHeader()->hide();
    grillaresumenes->horizontalHeader()->setStretchLastSection(true);
    // The page watches the list's key presses so that Enter acts like a click on the current row.
    grillaresumenes->installEventFilter(this);
    ldescarga = label(QStringLiteral("ldescarga"), QStringLiteral("DESCARGANDO... AGUARDE POR FAVOR"));
    ldescarga->setAlignment(Qt::AlignCenter);
    ldescarga->hide();
    pbDescarga = new QProgressBar(this);
    pbDescarga->setObjectName(QStringLiteral("pbDescarga"));
    pbDescarga->hide();
    Button52 = button(QStringLiteral("Button52"), QStringLiteral("Volver"));
    layout->addWidget(Edit17);
    layout->addWidget(grillaresumenes, 1);
    layout->addWidget(ldescarga);
    layout->addWidget(pbDescarga);
    layout->addWidget(Button52);

    connect(grillaresumenes, &QTableWidget::cellClicked, this, &TfarmaInformes::grillaresumenesCellClick);
    connect(Button52, &QPushButton::clicked, this, &TfarmaInformes::Button52Click);
    // Escape does what the Volver button does.
    escapeGoesBack([this] { Button52Click(); });
}

bool TfarmaInformes::eventFilter(QObject* watched, QEvent* event)
{
    // Enter or Return on the list downloads the current row, as a click does. Returning true keeps
    // the table from also handling the key. With no current row, currentRow is -1 and
    // grillaresumenesCellClick ignores it.
    if (watched == grillaresumenes && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            grillaresumenesCellClick(grillaresumenes->currentRow(), 0);
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void TfarmaInformes::bResumenesClick()
{
    // The side menu is closed before the list is read.
    win.cerrarMenuLateral();
    runOperation([&] {
        // The FTP settings are loaded only when first needed, and before abrirLista copies db.ftp.
        if (db.ftpSettingsMissing())
            db.loadFtpSettings();
        // Only a server that does not answer sends a pharmacy back to its screen. An empty list
        // returns true, so the page is neither opened nor left.
        if (!abrirLista(Liquidaciones::lotesFarmacia(db, sesion.cprestador)))
            emit volverAFarmacia();
    });
}

void TfarmaInformes::bCierresPrestadoresClick()
{
    runOperation([&] {
        if (db.ftpSettingsMissing())
            db.loadFtpSettings();
        // The answer is ignored here: after the message the page stays open even when the server
        // does not answer.
        abrirLista(Liquidaciones::cierresPrestador(db, sesion.cprestador));
    });
}

bool TfarmaInformes::abrirLista(const QList<Liquidaciones::Liquidacion>& lista)
{
    // An empty list shows nothing, makes no server check and reports success.
    if (lista.isEmpty())
        return true;
    // The keys are rebuilt together with the rows so that row i's key is m_claves[i], which the
    // cell click relies on.
    m_claves.clear();
    grillaresumenes->setRowCount(int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        grillaresumenes->setItem(i, 0, new QTableWidgetItem(lista[i].texto));
        m_claves.append(lista[i].clave);
    }
    // The first row is made current so that Enter works at once.
    grillaresumenes->setCurrentCell(0, 0);
    win.showPage(this);
    grillaresumenes->setFocus();
    bool disponible = false;
    // The worker reads a copy of the settings, not db.ftp itself.
    const FtpSettings ftp = db.ftp;
    const WaitEnd fin = esperar([&](const std::atomic<bool>& cancelar) {
        disponible = Liquidaciones::servidorDisponible(ftp, cancelar);
    });
    ldescarga->hide();
    // A check that was cancelled or ended otherwise than Done counts as available. Only a finished
    // check that found no server gives the message and false.
    if (disponible || fin != WaitEnd::Done)
        return true;
    mensaje(QString::fromUtf8(kActualizando));
    grillaresumenes->setFocus();
    return false;
}

WaitEnd TfarmaInformes::esperar(const std::function<void(const std::atomic<bool>&)>& trabajo)
{
    // The flag is local and is shared by reference between the work and the cancel action given to
    // runIo: cancelling sets it, and the work receives it by reference.
    std::atomic<bool> cancelar = false;
    return db.runIo([&] { trabajo(cancelar); }, [&] { cancelar = true; }, 0);
}

void TfarmaInformes::grillaresumenesCellClick(int fila, int)
{
    // A row out of range, such as -1 when nothing is current, does nothing.
    if (fila < 0 || fila >= m_claves.size())
        return;
    runOperation([&] { descargar(m_claves[fila]); });
}

void TfarmaInformes::descargar(const QString& clave)
{
    // An empty answer from the folder chooser resets the page before anything is fetched.
    const QString carpeta =
        Dialogs::instance().chooseFolder(QString::fromUtf8(kElija), Liquidaciones::carpetaInicial());
    if (carpeta.isEmpty()) {
        terminarDescarga();
        return;
    }
    const QList<Liquidaciones::Archivo> archivos = Liquidaciones::archivos(
        db.path_ftp, sesion.esFarmacia == 1, sesion.cprestador, sesion.prestador, clave, carpeta);
    // Told before anything is fetched, and as what it is.
    for (const Liquidaciones::Archivo& a : archivos) {
        // The first file whose local name does not fit stops the whole download, and its message
        // names only that file.
        if (!NombreDeArchivo::cabe(a.local)) {
            terminarDescarga();
            mensaje(QString::fromUtf8(kDemasiadoLargo).arg(QFileInfo(a.local).fileName()));
            return;
        }
    }
    ldescarga->show();
    Edit17->setText(QString::fromUtf8(kAguarde));
    // A 0..0 range shows a busy bar until the first progress notice brings a size.
    pbDescarga->setRange(0, 0);
    pbDescarga->setFormat(QString());
    pbDescarga->show();
    const int cuantos = int(archivos.size());
    const FtpSettings ftp = db.ftp;
    auto resultado = Liquidaciones::Resultado::Fallo;
    const WaitEnd fin = esperar([&](const std::atomic<bool>& cancelar) {
        resultado = Liquidaciones::descargar(ftp, archivos, cancelar, [this, cuantos](int archivo, qint64 recibido,
                                                                                      qint64 total) {
            // The progress callback runs on the worker. It posts each notice to this page's thread
            // with a queued call, and copies every value it passes because the notice may run
            // after descargar has returned.
            QMetaObject::invokeMethod(
                this, [this, archivo, cuantos, recibido, total] { mostrarAvance(archivo, cuantos, recibido, total); }, Qt::QueuedConnection);
        });
    });
    terminarDescarga();
    // A cancelled wait or a cancelled transfer ends without a message; only a finished run tells
    // its result.
    if (fin != WaitEnd::Done || resultado == Liquidaciones::Resultado::Cancelado)
        return;
    if (resultado == Liquidaciones::Resultado::Descargados)
        mensaje(QString::fromUtf8(kExito) + QDir::toNativeSeparators(carpeta));
    else
        mensaje(QString::fromUtf8(kNoDisponible));
}

void TfarmaInformes::mostrarAvance(int archivo, int archivos, qint64 recibido, qint64 total)
{
    if (pbDescarga->isHidden())
        return; // a late notice of a download already over
    // Files are counted from one: archivo 0 of 3 shows "Archivo 1 de 3: ".
    const QString cual = QStringLiteral("Archivo %1 de %2: ").arg(archivo + 1).arg(archivos);
    // When the size is not known, the bar stays busy and shows only the bytes received.
    if (total <= 0) {
        pbDescarga->setRange(0, 0);
        pbDescarga->setFormat(cual + QStringLiteral("%1 bytes").arg(RegionalFormat::formatNumber(double(recibido))));
        return;
    }
    // A 0..1000 range gives tenths of a percent: 250000 of 1000000 bytes gives 250. The product is
    // computed in qint64 before the division.
    pbDescarga->setRange(0, 1000);
    pbDescarga->setValue(int(recibido * 1000 / total));
    pbDescarga->setFormat(cual + QStringLiteral("%1 de %2 bytes")
                                     .arg(RegionalFormat::formatNumber(double(recibido)),
                                          RegionalFormat::formatNumber(double(total))));
}

void TfarmaInformes::terminarDescarga()
{
    Edit17->setText(QString::fromUtf8(kDescargaResumenes));
    ldescarga->hide();
    pbDescarga->hide();
    grillaresumenes->setFocus();
}

void TfarmaInformes::Button52Click()
{
    // Only esFarmacia equal to 1 counts as a pharmacy; any other value goes to tPrincipal.
    if (sesion.esFarmacia == 1)
        emit volverAFarmacia();
    else
        win.showPage(QStringLiteral("tPrincipal"));
}
