/*
 * Shows the self-update as a page and runs it off the window's thread. `DescargarNuevaVersion`
 * shows the page and starts a worker thread that calls `actualizarPrograma` with its own database
 * settings. The worker posts progress percentages and, unless it was cancelled, the final result
 * back to this page through queued calls. `terminarDescarga` joins the worker, keeps the update's
 * paths and shows either the restart button or the reason for the failure. The destructor sets the
 * cancel flag and waits, so the worker never outlives the page.
 */
#include "documents/TActualizacion.h"

#include "data/TSeguridad.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kDescargando = "Se está descargando una nueva versión del sistema, aguarde por favor";
const char* const kDescargada = "SE HA DESCARGADO UNA NUEVA VERSIÓN DEL SISTEMA";
const char* const kReinicie = "POR FAVOR REINICIE LA APLICACIÓN PARA ABRIR LA NUEVA VERSIÓN";
const char* const kFallo = "NO SE PUDO ACTUALIZAR EL SISTEMA";
const char* const kNoInicia =
    "No se pudo iniciar la nueva versión del sistema. Cierre la aplicación y vuelva a abrirla.";

// Why the update failed, in the user's words.
QString motivoFallo(const Actualizacion& a)
{
    // DescargaFallida and every result without its own case, Cancelada and Instalada included, get
    // the generic download message.
    switch (a.resultado) {
    case ResultadoActualizacion::ErrorBaseDatos:
        return QString::fromUtf8(TSeguridad::kErrorMessage);
    case ResultadoActualizacion::SinConexionFtp:
        return QString::fromUtf8(
            "No se pudo conectar con el servidor de actualizaciones. La actualización no se realizó.");
    case ResultadoActualizacion::SinPrograma:
        return QString::fromUtf8(
                   "No se encontró el programa a reemplazar (%1). La actualización no se realizó.")
            .arg(QDir::toNativeSeparators(a.rutas.PathCompleto));
    case ResultadoActualizacion::DescargaInvalida:
        return QString::fromUtf8(
            "La nueva versión descargada no es válida y fue descartada. La actualización no se realizó.");
    case ResultadoActualizacion::PublicacionInvalida:
        return QString::fromUtf8(
            "Los datos de la versión publicada no son válidos. La actualización no se realizó.");
    case ResultadoActualizacion::ReemplazoFallido:
        return QString::fromUtf8(
            "No se pudo reemplazar el programa por la nueva versión. El programa actual no fue modificado.");
    case ResultadoActualizacion::RestauracionFallida:
        return QString::fromUtf8(
            "No se pudo restaurar la versión anterior del programa. Es posible que deba reinstalarlo.");
    default:
        return QString::fromUtf8(
            "No se pudo descargar la nueva versión del sistema. La actualización no se realizó.");
    }
}

} // namespace

QString TActualizacion::avisoNuevaVersion(const QString& version)
{
    return QString::fromUtf8(
               "Hay una nueva versión del sistema%1. Instálela con el administrador de paquetes "
               "de su equipo; mientras tanto puede seguir usando esta versión.")
        .arg(version.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(version));
}

TActualizacion::TActualizacion(Navegador& w)
    : Page(w, QStringLiteral("tActualizacion")), m_programa(QCoreApplication::applicationFilePath())
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    Label64 = label(QStringLiteral("Label64"), QString::fromUtf8(kDescargando));
    Label64->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label64);
    pbActualizacion = new QProgressBar(this);
    pbActualizacion->setObjectName(QStringLiteral("pbActualizacion"));
    pbActualizacion->setRange(0, 100);
    pbActualizacion->setValue(0);
    layout->addWidget(pbActualizacion);
    Label65 = label(QStringLiteral("Label65"), QString::fromUtf8(kReinicie));
    Label65->setAlignment(Qt::AlignCenter);
    // The restart text and both buttons stay hidden until `terminarDescarga` or `mostrarFallo`
    // decides which apply.
    Label65->hide();
    layout->addWidget(Label65);
    SpeedButton7 = button(QStringLiteral("SpeedButton7"), QStringLiteral("REINICIAR APP"));
    SpeedButton7->hide();
    layout->addWidget(SpeedButton7);
    bActualizacionCerrar = button(QStringLiteral("bActualizacionCerrar"), QStringLiteral("CERRAR APP"));
    bActualizacionCerrar->hide();
    layout->addWidget(bActualizacionCerrar);
    layout->addStretch(1);

    connect(SpeedButton7, &QPushButton::clicked, this, &TActualizacion::SpeedButton7Click);
    connect(bActualizacionCerrar, &QPushButton::clicked, this, &TActualizacion::bActualizacionCerrarClick);
}

TActualizacion::~TActualizacion()
{
    if (m_worker) {
        // Setting the flag makes `actualizarPrograma` stop at its next step or transfer, so the
        // wait ends; renames already begun still finish first.
        m_cancelar = true;
        m_worker->wait();
    }
}

void TActualizacion::DescargarNuevaVersion()
{
    // One update at a time: `m_worker` is only cleared by `terminarDescarga`, so a call while one
    // runs is ignored.
    if (m_worker)
        return;
    Label64->setText(QString::fromUtf8(kDescargando));
    Label65->hide();
    SpeedButton7->hide();
    bActualizacionCerrar->hide();
    // The range is restored because an unknown total may have left the bar as a busy indicator.
    pbActualizacion->setRange(0, 100);
    pbActualizacion->setValue(0);
    pbActualizacion->show();
    win.showPage(this);

    // The worker has its own database connection and touches nothing of the window: it posts its
    // progress and its end to this page, whose destructor stops it and waits for it. With own
    // accounts it connects as the machine's first, whichever provider signed in.
    const DbSettings settings = db.settings().asFirstAccount();
    // Cleared before the thread starts so that a flag set earlier does not stop this run.
    m_cancelar = false;
    m_worker.reset(QThread::create([this, settings, programa = m_programa, renombrar = m_renombrar] {
        // -2 is outside the values a report can take (-1 to 100), so the first report is always
        // posted.
        int ultimo = -2;
        const auto progreso = [this, &ultimo](qint64 recibido, qint64 total) {
            // 512 of 2048 bytes gives 25; an unknown total gives -1. Only changes are posted, so
            // one transfer posts at most 102 events.
            const int porcentaje = total > 0 ? int(recibido * 100 / total) : -1;
            if (porcentaje == ultimo)
                return;
            ultimo = porcentaje;
            QMetaObject::invokeMethod(
                this, [this, porcentaje] { mostrarProgreso(porcentaje); }, Qt::QueuedConnection);
        };
        const Actualizacion a = actualizarPrograma(settings, programa, m_cancelar, progreso, renombrar);
        // The end may open a message: never in the middle of another operation's wait.
        if (a.resultado != ResultadoActualizacion::Cancelada)
            QMetaObject::invokeMethod(
                this, [this, a] { IoThread::whenIdle(this, [this, a] { terminarDescarga(a); }); },
                Qt::QueuedConnection);
    }));
    // The name tells this thread apart in debuggers and system tools.
    m_worker->setObjectName(QStringLiteral("velmora-actualizacion"));
    m_worker->start();
}

void TActualizacion::mostrarProgreso(int porcentaje)
{
    if (porcentaje < 0) {
        // A range of 0 to 0 turns QProgressBar into a busy indicator while the total is unknown.
        pbActualizacion->setRange(0, 0);
        return;
    }
    pbActualizacion->setRange(0, 100);
    pbActualizacion->setValue(porcentaje);
}

void TActualizacion::terminarDescarga(const Actualizacion& actualizacion)
{
    // The worker has posted its last event, so the wait returns at once; resetting it lets
    // `DescargarNuevaVersion` start a new run.
    m_worker->wait();
    m_worker.reset();
    // Kept for `SpeedButton7Click`, which launches `PathCompleto`, now the new version. When the
    // version record was never read, these are empty.
    PathCompleto = actualizacion.rutas.PathCompleto;
    PAthCompletoSolo = actualizacion.rutas.PAthCompletoSolo;
    PathNuevo = actualizacion.rutas.PathNuevo;
    PathRenombrado = actualizacion.rutas.PathRenombrado;
    pbActualizacion->hide();
    // Any result other than Instalada, DescargaFallida included, is shown as a failure.
    if (actualizacion.resultado != ResultadoActualizacion::Instalada) {
        mostrarFallo(motivoFallo(actualizacion));
        return;
    }
    Label64->setText(QString::fromUtf8(kDescargada));
    Label65->setText(QString::fromUtf8(kReinicie));
    Label65->show();
    SpeedButton7->show();
    SpeedButton7->setFocus(); // the page's only way on: Enter restarts
}

void TActualizacion::mostrarFallo(const QString& motivo)
{
    Label64->setText(QString::fromUtf8(kFallo));
    Label65->setText(motivo);
    Label65->show();
    bActualizacionCerrar->show();
    bActualizacionCerrar->setFocus(); // where the message gives the focus back
    // The labels are set before the message opens, so the page behind it already shows the
    // failure.
    Dialogs::instance().message(motivo);
}

void TActualizacion::SpeedButton7Click()
{
    runOperation([&] {
        // When the launcher reports failure, the page stays as it is with its restart button and
        // only the message is added.
        if (!m_lanzador(PathCompleto))
            Dialogs::instance().message(QString::fromUtf8(kNoInicia));
    });
}

void TActualizacion::bActualizacionCerrarClick()
{
    // The page only signals; whoever is connected to `cerrarPrograma` ends the program.
    runOperation([&] { emit cerrarPrograma(); });
}
