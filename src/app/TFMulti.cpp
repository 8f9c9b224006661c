#include "app/TFMulti.h"

#include "affiliates/TAfiliados.h"
#include "affiliates/TSinOrden.h"
#include "app/InputGate.h"
#include "app/TAyuda.h"
#include "app/TPrincipal.h"
#include "documents/TActualizacion.h"
#include "hospital/ListaInternados.h"
#include "hospital/TAlta.h"
#include "hospital/THistorialInternaciones.h"
#include "hospital/TInternacionDenuncia.h"
#include "hospital/TInternacionDetalle.h"
#include "hospital/TInternaciones.h"
#include "hospital/TPracticas.h"
#include "hospital/TTraslado.h"
#include "documents/TfarmaInformes.h"
#include "orders/THistorialConsultas.h"
#include "orders/TInforme.h"
#include "orders/TOrdenes.h"
#include "pharmacy/TFarmacia.h"
#include "pharmacy/TConsultaMedicamentos.h"
#include "pharmacy/THistorialFarmacia.h"
#include "pharmacy/TImpFarma.h"
#include "data/EventLog.h"
#include "data/TSeguridad.h"
#include "platform/FileVersion.h"
#include "signin/TConexion.h"
#include "signin/TRegistro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr auto kCaption = "VELMORA PRESTADORES";
}

void TFMulti::initApplication(QApplication& app)
{
    // No display name: the desktop would append it to the window caption.
    app.setApplicationName(QString::fromUtf8(kCaption));
    // Qt's own dialogs and buttons speak Spanish.
    auto* qtSpanish = new QTranslator(&app);
    if (qtSpanish->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtSpanish);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile style(QStringLiteral(":/app/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
}

TFMulti::TFMulti(TSeguridad& seguridad, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_db(seguridad)
{
    setObjectName(QStringLiteral("FMulti"));
    setFixedSize(433, 640);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(this);
    header->setObjectName(QStringLiteral("imgLogo"));
    header->setText(QStringLiteral("VELMORA <span style='font-weight:normal'>prestadores</span>"));
    header->setAlignment(Qt::AlignCenter);
    header->setFixedHeight(56);
    layout->addWidget(header);
    auto* busy = new QLabel(QStringLiteral("Aguarde por favor..."), header);
    busy->setObjectName(QStringLiteral("lOcupado"));
    busy->setGeometry(300, 36, 130, 18);
    auto* cancelWait = new QPushButton(QStringLiteral("Cancelar"), header);
    cancelWait->setObjectName(QStringLiteral("bCancelarEspera"));
    cancelWait->setGeometry(340, 6, 86, 28);
    cancelWait->setFocusPolicy(Qt::NoFocus);
    new InputGate(busy, cancelWait, this);
    m_tabs = addTabControl(this, QStringLiteral("TabControl1"));
    layout->addWidget(m_tabs);

    // The page catalogue, in order. Pages hidden at start become available when entered.
    m_conexion = new TConexion(*this);
    m_principal = new TPrincipal(*this);
    m_ordenes = new TOrdenes(*this);
    m_informe = new TInforme(*this);
    m_historialConsultas = new THistorialConsultas(*this);
    m_farmacia = new TFarmacia(*this);
    m_impFarma = new TImpFarma(*this);
    m_consultaMedicamentos = new TConsultaMedicamentos(*this);
    m_historialFarmacia = new THistorialFarmacia(*this);
    m_actualizacion = new TActualizacion(*this);
    m_farmaInformes = new TfarmaInformes(*this);
    m_ayuda = new TAyuda(*this);
    m_registro = new TRegistro(*this);
    m_afiliados = new TAfiliados(*this);
    m_sinOrden = new TSinOrden(*this);
    m_internacionDetalle = new TInternacionDetalle(*this);
    m_internaciones = new TInternaciones(*this);
    m_internacionDenuncia = new TInternacionDenuncia(*this);
    m_alta = new TAlta(*this);
    m_practicas = new TPracticas(*this);
    m_traslado = new TTraslado(*this);
    m_historialInternaciones = new THistorialInternaciones(*this);
    m_interDeta = new TInterDeta(*this);
    addPage(m_tabs, m_conexion, QStringLiteral("Ingreso"), false);
    addPage(m_tabs, m_ordenes, QStringLiteral("Ordenes"), true);
    addPage(m_tabs, m_informe, QStringLiteral("Informes"), true);
    addPage(m_tabs, m_registro, QStringLiteral("Registro"), true);
    addPage(m_tabs, m_ayuda, QStringLiteral("Ayuda"), true);
    addPage(m_tabs, m_afiliados, QStringLiteral("Afiliados"), true);
    addPage(m_tabs, m_principal, QStringLiteral("Inicio"), true);
    addPage(m_tabs, m_sinOrden, QString::fromUtf8("Atención Sin Orden"), true);
    addPage(m_tabs, m_internaciones, QStringLiteral("Internaciones"), true);
    addPage(m_tabs, m_internacionDenuncia, QString(), false);
    addPage(m_tabs, m_internacionDetalle, QString(), false);
    addPage(m_tabs, m_practicas, QString(), false);
    QWidget* historiales = placeholder(QStringLiteral("tHistoriales"));
    addPage(m_tabs, historiales, QString(), false);
    m_historiales = addTabControl(historiales, QStringLiteral("tabHISTORIALES"));
    addPage(m_historiales, m_historialConsultas, QString(), false);
    addPage(m_historiales, m_alta, QString(), false);
    addPage(m_historiales, m_historialInternaciones, QString(), false);
    addPage(m_historiales, m_historialFarmacia, QString(), false);
    addPage(m_historiales, m_interDeta, QString(), false);
    QWidget* opciones = placeholder(QStringLiteral("tInternacionesOpciones"));
    addPage(m_tabs, opciones, QString(), false);
    m_opciones = addTabControl(opciones, QStringLiteral("tabInternacionesOpciones"));
    addPage(m_opciones, new TInternacionesOpcionesTraslados(*this), QString(), false);
    addPage(m_opciones, m_impFarma, QString(), false);
    addPage(m_opciones, m_farmaInformes, QString(), false);
    addPage(m_tabs, m_farmacia, QString(), false);
    addPage(m_tabs, m_actualizacion, QString(), false);
    addPage(m_tabs, m_consultaMedicamentos, QString(), false);
    // The transfer request form: no operation shows it.
    addPage(m_tabs, m_traslado, QString(), true);

    m_tabs->setCurrentWidget(m_conexion);
    VersionActual = VerVersion(QCoreApplication::applicationFilePath());
    setWindowTitle(QString::fromUtf8(kCaption) + QStringLiteral(" - ") + VersionActual);

    buildSideMenu();
    connect(findChild<QPushButton*>(QStringLiteral("Button4")), &QPushButton::clicked, m_registro,
            &TRegistro::Button4Click);
    connect(m_principal->Button6, &QPushButton::clicked, this, &TFMulti::logoff);
    connect(m_ordenes->bNoPoseeOrden, &QPushButton::clicked, m_afiliados, &TAfiliados::bNoPoseeOrdenClick);
    connect(m_principal->bPrincipalInternacion, &QPushButton::clicked, m_internaciones,
            &TInternaciones::bPrincipalInternacionClick);
    connect(m_principal->bHistorialInternaciones, &QPushButton::clicked, m_historialInternaciones,
            &THistorialInternaciones::bHistorialInternacionesClick);
    connect(m_historialInternaciones->Button33, &QPushButton::clicked, m_interDeta, &TInterDeta::Button33Click);
    connect(m_historialInternaciones->ListView1, &QListWidget::itemActivated, m_interDeta,
            &TInterDeta::Button33Click);
    connect(m_principal->bCierresPrestadores, &QPushButton::clicked, m_farmaInformes,
            &TfarmaInformes::bCierresPrestadoresClick);
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this,
            [this] { tecladoVisible(QGuiApplication::inputMethod()->isVisible()); });
    qApp->installEventFilter(this);
    // The window is on screen before the first connection: the FTP settings are read first (the
    // connection stays open for the connectivity check), then the check runs.
    QTimer::singleShot(0, this, [this] { IoThread::whenIdle(this, [this] { m_db.readFtpSettings(); }); });
    m_conexion->startCheck();
    m_principal->startNovedades();
}

TFMulti::~TFMulti() = default;

QTabWidget* TFMulti::addTabControl(QWidget* holder, const QString& name)
{
    auto* tabs = new QTabWidget(holder);
    tabs->setObjectName(name);
    tabs->tabBar()->hide();
    tabs->setDocumentMode(true);
    if (holder != this) {
        auto* l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(tabs);
    }
    return tabs;
}

void TFMulti::addPage(QTabWidget* control, QWidget* page, const QString& caption, bool hiddenAtStart)
{
    const int index = control->addTab(page, caption);
    if (hiddenAtStart)
        control->setTabVisible(index, false);
}

QWidget* TFMulti::placeholder(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

QWidget* TFMulti::page(const QString& name) const
{
    auto* p = m_tabs->findChild<QWidget*>(name);
    if (!p)
        qFatal("no page %s", qPrintable(name));
    return p;
}

static QTabWidget* controlOf(QWidget* page)
{
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    }
    return nullptr;
}

void TFMulti::showPage(QWidget* p)
{
    QTabWidget* control = controlOf(p);
    if (control != m_tabs) {
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            if (controlOf(w) == m_tabs && m_tabs->indexOf(w) >= 0) {
                showPage(w);
                break;
            }
        }
    }
    const int index = control->indexOf(p);
    control->setTabVisible(index, true);
    control->setCurrentIndex(index);
}

void TFMulti::showPage(const QString& name)
{
    showPage(page(name));
}

void TFMulti::hidePage(QWidget* p)
{
    QTabWidget* control = controlOf(p);
    control->setTabVisible(control->indexOf(p), false);
}

void TFMulti::hidePage(const QString& name)
{
    hidePage(page(name));
}

bool TFMulti::isPageHidden(const QString& name) const
{
    QWidget* p = page(name);
    QTabWidget* control = controlOf(p);
    return !control->isTabVisible(control->indexOf(p));
}

QWidget* TFMulti::currentPage() const
{
    QWidget* current = m_tabs->currentWidget();
    if (current && current->objectName() == u"tHistoriales")
        return m_historiales->currentWidget();
    if (current && current->objectName() == u"tInternacionesOpciones")
        return m_opciones->currentWidget();
    return current;
}

void TFMulti::FormActivate()
{
    m_conexion->FormActivate(!primera_vista);
    primera_vista = true;
}

void TFMulti::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QWidget::changeEvent(event);
}

void TFMulti::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!primera_vista)
        FormActivate();
}

void TFMulti::closeEvent(QCloseEvent* event)
{
    EventLog::cierre(m_db, cinterno);
    event->accept();
}

void TFMulti::setLocalConfigurationButtons()
{
    m_principal->bPrincipalInternacion->hide();
    m_ordenes->bNoPoseeOrden->show();
}

void TFMulti::addShortcut(Qt::Key key, QEvent::Type when, std::function<bool()> handler)
{
    m_shortcuts.append({key, when, std::move(handler)});
}

bool TFMulti::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            for (const Shortcut& s : std::as_const(m_shortcuts)) {
                if (s.key == key->key() && s.when == type && s.handler())
                    return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton* TFMulti::menuEntry(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, m_menu);
    b->setObjectName(name);
    b->setFlat(true);
    m_menu->layout()->addWidget(b);
    return b;
}

void TFMulti::buildSideMenu()
{
    m_menu = new QFrame(this);
    m_menu->setObjectName(QStringLiteral("MultiView1"));
    m_menu->setGeometry(0, 0, 260, height());
    m_menu->setAutoFillBackground(true);
    m_menu->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_menu);
    auto* title = new QLabel(QString::fromUtf8("Menú"), m_menu);
    title->setObjectName(QStringLiteral("lMenuTitulo"));
    layout->addWidget(title);
    connect(menuEntry(QStringLiteral("SpeedButton9"), QStringLiteral("Ver Historial")), &QPushButton::clicked,
            m_historialFarmacia, &THistorialFarmacia::bFarmaciaHistorialClick);
    connect(menuEntry(QStringLiteral("SpeedButton10"), QStringLiteral("Consultar Medicamento")),
            &QPushButton::clicked, m_consultaMedicamentos, &TConsultaMedicamentos::SpeedButton10Click);
    connect(menuEntry(QStringLiteral("SpeedButton11"), QStringLiteral("Cierres Mensuales")), &QPushButton::clicked,
            m_farmaInformes, &TfarmaInformes::bResumenesClick);
    connect(menuEntry(QStringLiteral("speLogoff"), QString::fromUtf8("Cerrar Sesión")), &QPushButton::clicked, this,
            &TFMulti::logoff);
    for (auto* entry : m_menu->findChildren<QPushButton*>())
        connect(entry, &QPushButton::pressed, this, &TFMulti::cerrarMenuLateral);
    layout->addStretch(1);
    m_menu->hide();

    connect(m_farmacia->SpeedButton12, &QPushButton::clicked, this, &TFMulti::abrirMenuLateral);
    connect(m_farmacia->bFarmaciaHistorial, &QPushButton::clicked, m_historialFarmacia,
            &THistorialFarmacia::bFarmaciaHistorialClick);
}

void TFMulti::abrirMenuLateral()
{
    m_menu->raise();
    m_menu->show();
}

void TFMulti::cerrarMenuLateral()
{
    m_menu->hide();
}

void TFMulti::logoff()
{
    cerrarMenuLateral();
    m_principal->bPrincipalInternacion->show();
    m_principal->bHistorialInternaciones->show();
    hidePage(m_principal);
    showPage(m_conexion);
    m_conexion->limpiarIngreso();
    m_db.EsClinica = 0;
    m_db.esFarmacia = 0;
    for (const char* name : {"lMedicamentos", "lMedic1", "lMedic2"}) {
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->show();
    }
    close();
}

void TFMulti::tecladoVisible(bool visible)
{
    if (auto* exito = findChild<QWidget*>(QStringLiteral("pExito")))
        exito->setFixedHeight(visible ? 0 : 104);
}
