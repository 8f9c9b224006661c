/*
 * Builds the program's main window: a fixed-size frame whose header holds the busy label and the
 * wait's cancel button, both handed to an InputGate, above a tab control with its strip hidden
 * that holds every screen. Two of those screens hold tab controls of their own. At first only the
 * sign-in screen and the main menu exist. Every other screen is a named placeholder until page()
 * or a typed accessor asks for it; build then swaps the real page in, and conectar wires its
 * signals to the window and to other pages, which are built only when a signal reaches them. Pages
 * register key shortcuts through addShortcut, and an application-wide event filter runs them,
 * while the flags in m_sesion decide in entrar and logoff which screens and buttons show.
 */
#include "app/TFMulti.h"

#include "affiliates/TAfiliados.h"
#include "affiliates/TSinOrden.h"
#include "app/InputGate.h"
#include "app/TAyuda.h"
#include "app/TPrincipal.h"
#include "data/EventLog.h"
#include "data/TSeguridad.h"
#include "documents/TActualizacion.h"
#include "documents/TfarmaInformes.h"
#include "hospital/TAlta.h"
#include "hospital/THistorialInternaciones.h"
#include "hospital/TInternacionDenuncia.h"
#include "hospital/TInternacionDetalle.h"
#include "hospital/TInternaciones.h"
#include "hospital/TPracticas.h"
#include "hospital/TTraslado.h"
#include "orders/THistorialConsultas.h"
#include "orders/TInforme.h"
#include "orders/TOrdenes.h"
#include "pharmacy/TConsultaMedicamentos.h"
#include "pharmacy/TFarmacia.h"
#include "pharmacy/THistorialFarmacia.h"
#include "pharmacy/TImpFarma.h"
#include "platform/Dialogs.h"
#include "platform/FileVersion.h"
#include "platform/QtSpanish.h"
#include "platform/RegionalFormat.h"
#include "screen/CirculoDeTab.h"
#include "signin/TConexion.h"
#include "signin/TRegistro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

namespace {
constexpr auto kCaption = "VELMORA PRESTADORES";
}

// Qt consults translators from the last installed to the first, so qtbase_es, when it loads, is
// asked first and QtSpanish supplies what it leaves untranslated.
void TFMulti::initApplication(QApplication& app)
{
    // No display name: the desktop would append it to the window caption.
    app.setApplicationName(QString::fromUtf8(kCaption));
    // Qt's own dialogs and buttons speak Spanish: Qt's translation, and what it leaves in English.
    app.installTranslator(new QtSpanish(&app));
    auto* qtSpanish = new QTranslator(&app);
    if (qtSpanish->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtSpanish);
    // The date and time entries and their calendars write as the program's dates do.
    QLocale::setDefault(RegionalFormat::locale());
    // If the style resource is missing, the application runs on the plain Fusion style with no
    // style sheet.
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
    // The window cannot be resized; the side menu built later takes this same height.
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
    // NoFocus keeps Tab and typing off the cancel button, which is reached by a click or, through
    // the gate, by Esc.
    cancelWait->setFocusPolicy(Qt::NoFocus);
    // The gate is owned by the window and hides both widgets until a wait asks for them.
    new InputGate(busy, cancelWait, this);
    m_tabs = addTabControl(this, QStringLiteral("TabControl1"));
    layout->addWidget(m_tabs);

    // The page catalogue, in order. Pages hidden at start become available when entered. Only
    // the sign-in screen and the main menu (whose announcements lookup runs from the start) are
    // built now; every other page when first used.
    m_conexion = createIn(m_tabs, [this] {
        return conectar(
            new TConexion(*this, [this](const QString& version) { return nuevaVersion(version); }));
    });
    m_principal = createIn(m_tabs, [this] { return new TPrincipal(*this); });
    addPage(m_tabs, m_conexion, QStringLiteral("Ingreso"), false);
    addPage<TOrdenes>(m_tabs, QStringLiteral("tOrdenes"), QStringLiteral("Ordenes"), true);
    addPage<TInforme>(m_tabs, QStringLiteral("tInforme"), QStringLiteral("Informes"), true);
    addPage<TRegistro>(m_tabs, QStringLiteral("tRegistro"), QStringLiteral("Registro"), true);
    addPage<TAyuda>(m_tabs, QStringLiteral("tAyuda"), QStringLiteral("Ayuda"), true);
    addPage<TAfiliados>(m_tabs, QStringLiteral("tAfiliados"), QStringLiteral("Afiliados"), true);
    addPage(m_tabs, m_principal, QStringLiteral("Inicio"), true);
    addPage<TSinOrden>(m_tabs, QStringLiteral("tSinOrden"), QString::fromUtf8("Atención Sin Orden"), true);
    addPage<TInternaciones>(m_tabs, QStringLiteral("tInternaciones"), QStringLiteral("Internaciones"), true);
    addPage<TInternacionDenuncia>(m_tabs, QStringLiteral("tInternacionDenuncia"), QString(), false);
    addPage<TInternacionDetalle>(m_tabs, QStringLiteral("tInternacionDetalle"), QString(), false);
    addPage<TPracticas>(m_tabs, QStringLiteral("tPracticas"), QString(), false);
    // tHistoriales and tInternacionesOpciones are plain holders on the main control, each with a
    // tab control of its own; currentPage looks through them to their current page.
    QWidget* historiales = placeholder(QStringLiteral("tHistoriales"));
    addPage(m_tabs, historiales, QString(), false);
    m_historiales = addTabControl(historiales, QStringLiteral("tabHISTORIALES"));
    addPage<THistorialConsultas>(m_historiales, QStringLiteral("tHistorialConsultas"), QString(), false);
    addPage<TAlta>(m_historiales, QStringLiteral("tAlta"), QString(), false);
    addPage<THistorialInternaciones>(m_historiales, QStringLiteral("tHistorialInternaciones"), QString(),
                                     false);
    addPage<THistorialFarmacia>(m_historiales, QStringLiteral("tHistorialFarmacia"), QString(), false);
    addPage<TInterDeta>(m_historiales, QStringLiteral("tInterDeta"), QString(), false);
    QWidget* opciones = placeholder(QStringLiteral("tInternacionesOpciones"));
    addPage(m_tabs, opciones, QString(), false);
    m_opciones = addTabControl(opciones, QStringLiteral("tabInternacionesOpciones"));
    addPage<TInternacionesOpcionesTraslados>(m_opciones, QStringLiteral("tInternacionesOpcionesTraslados"),
                                             QString(), false);
    addPage<TImpFarma>(m_opciones, QStringLiteral("tImpFarma"), QString(), false);
    addPage<TfarmaInformes>(m_opciones, QStringLiteral("tfarmaInformes"), QString(), false);
    addPage(m_tabs, QStringLiteral("tFarmacia"), QString(), false,
            [this] { return conectar(new TFarmacia(*this)); });
    addPage<TActualizacion>(m_tabs, QStringLiteral("tActualizacion"), QString(), false);
    addPage<TConsultaMedicamentos>(m_tabs, QStringLiteral("tConsultaMedicamentos"), QString(), false);
    // The transfer request form: no operation shows it.
    addPage<TTraslado>(m_tabs, QStringLiteral("tTraslado"), QString(), true);

    // The sign-in screen is shown first, whatever the catalogue order.
    m_tabs->setCurrentWidget(m_conexion);
    // The version block built into this very program file.
    setWindowTitle(QString::fromUtf8(kCaption) + QStringLiteral(" - ") + builtVersion());

    connectMainMenu();
    buildSideMenu();
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this,
            [this] { tecladoVisible(QGuiApplication::inputMethod()->isVisible()); });
    // Every key sent to any widget in the application passes through eventFilter, which runs the
    // registered shortcuts.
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
    // Pages are switched only in code, through showPage and hidePage.
    tabs->tabBar()->hide();
    // With its tab strip hidden it is no stop for Tab: the focus would go to the hidden strip, so
    // Tab from a screen's last control would stay there instead of going round to its first.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->setDocumentMode(true);
    // The caller adds the main control to the window's layout; a holder page gets a margin-free
    // layout that its control fills.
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

void TFMulti::addPage(QTabWidget* control, const QString& name, const QString& caption, bool hiddenAtStart,
                      std::function<QWidget*()> create)
{
    // The placeholder carries the page's name, so lookups by name find it before the page exists;
    // create runs later, in build.
    QWidget* holder = placeholder(name);
    addPage(control, holder, caption, hiddenAtStart);
    m_lazy.push_back({control, holder, std::move(create)});
}

QWidget* TFMulti::stackOf(QTabWidget* control)
{
    // Returns the first QStackedWidget among the control's direct children, or null when there is
    // none.
    return control->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget* TFMulti::placeholder(const QString& name)
{
    // Made without a parent; adding it as a tab gives it one.
    auto* w = new QWidget;
    w->setObjectName(name);
    return w;
}

// The page takes its placeholder's place: same index, caption and availability, and current if
// the placeholder was.
QWidget* TFMulti::build(LazyPage& lazy)
{
    // built is set before create runs, so a create that asks for this same page gets the
    // placeholder back instead of building a second page.
    if (lazy.built)
        return lazy.widget;
    lazy.built = true;
    QTabWidget* control = lazy.control;
    QWidget* page = createIn(control, lazy.create);
    QWidget* holder = lazy.widget;
    const int index = control->indexOf(holder);
    const bool visible = control->isTabVisible(index);
    // Inserting at the holder's index pushes the holder one place on. With the holder at 3, the
    // page takes 3, the holder moves to 4, and removeTab(4) drops it. The page is made current
    // before that removal, so the control does not switch to another tab.
    control->insertTab(index, page, control->tabText(index));
    control->setTabVisible(index, visible);
    if (control->currentWidget() == holder)
        control->setCurrentIndex(index);
    control->removeTab(index + 1);
    // removeTab leaves the widget alive, so the holder is deleted here.
    delete holder;
    // From here on, name lookups in m_lazy compare against the page's own object name.
    lazy.widget = page;
    return page;
}

bool TFMulti::buildNextPage()
{
    // Builds at most one page per call, in catalogue order, and returns false once every lazy page
    // exists.
    for (LazyPage& lazy : m_lazy) {
        if (!lazy.built) {
            build(lazy);
            return true;
        }
    }
    return false;
}

QWidget* TFMulti::pageOrPlaceholder(const QString& name) const
{
    // findChild searches the whole tree under the main control, so it finds pages of the nested
    // controls too; an unknown name ends the program.
    auto* p = m_tabs->findChild<QWidget*>(name);
    if (!p)
        qFatal("no page %s", qPrintable(name));
    return p;
}

QWidget* TFMulti::builtPage(const QString& name) const
{
    // A lazy page not built yet gives null and stays unbuilt; pages created up front go through
    // pageOrPlaceholder.
    for (const LazyPage& lazy : m_lazy) {
        if (lazy.widget->objectName() == name)
            return lazy.built ? lazy.widget : nullptr;
    }
    return pageOrPlaceholder(name);
}

QWidget* TFMulti::page(const QString& name)
{
    // Unlike builtPage, this builds a lazy page on its first request.
    for (LazyPage& lazy : m_lazy) {
        if (lazy.widget->objectName() == name)
            return build(lazy);
    }
    return pageOrPlaceholder(name);
}

static QTabWidget* controlOf(const QWidget* page)
{
    // The search starts at the parent, because a page's nearest tab control is above it; it
    // returns null when no ancestor is a tab control.
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    }
    return nullptr;
}

void TFMulti::showPage(QWidget* p)
{
    QTabWidget* control = controlOf(p);
    // A page of a nested control first needs its holder made current on the main control. For
    // tAlta, tHistoriales is shown there first, then tAlta inside tabHISTORIALES.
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
    // A focus that is still visible in the window is kept. Otherwise the focus goes to the first
    // control inside the page, along the focus chain, that is visible, enabled and a Tab stop; the
    // loop ends when the chain comes back round to the page.
    if (QWidget* f = focusWidget(); f && f->isVisibleTo(this))
        return;
    for (QWidget* w = p->nextInFocusChain(); w != p; w = w->nextInFocusChain()) {
        if (p->isAncestorOf(w) && w->isVisibleTo(p) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TFMulti::showPage(const QString& name)
{
    showPage(page(name));
}

void TFMulti::hidePage(QWidget* p)
{
    QTabWidget* control = controlOf(p);
    // Only the tab's availability changes; the page itself stays built.
    control->setTabVisible(control->indexOf(p), false);
}

void TFMulti::hidePage(const QString& name)
{
    // Goes by name through pageOrPlaceholder, so a lazy page not built yet has its placeholder
    // hidden and is not built.
    hidePage(pageOrPlaceholder(name));
}

bool TFMulti::isPageHidden(const QString& name) const
{
    // Also answers for a placeholder without building its page.
    QWidget* p = pageOrPlaceholder(name);
    QTabWidget* control = controlOf(p);
    return !control->isTabVisible(control->indexOf(p));
}

bool TFMulti::isCurrentInItsControl(const QWidget* p) const
{
    return controlOf(p)->currentWidget() == p;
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
    // The first call passes true and every later one false; both showEvent and changeEvent lead
    // here.
    m_conexion->FormActivate(!m_primeraVista);
    m_primeraVista = true;
}

void TFMulti::changeEvent(QEvent* event)
{
    // Runs on every activation of this window, not only the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QWidget::changeEvent(event);
}

void TFMulti::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs only if no activation came before the first show, so the call with true is made exactly
    // once.
    if (!m_primeraVista)
        FormActivate();
}

void TFMulti::closeEvent(QCloseEvent* event)
{
    // The close is always accepted, after it has been logged with the session's identifiers.
    EventLog::cierre(m_db, m_sesion.cuil, m_sesion.cinterno);
    event->accept();
}

void TFMulti::setLocalConfigurationButtons()
{
    m_principal->bPrincipalInternacion->hide();
    // ordenes() builds the orders page if it does not exist yet.
    ordenes()->bNoPoseeOrden->show();
}

void TFMulti::addShortcut(Qt::Key key, QEvent::Type when, std::function<bool()> handler)
{
    // Handlers are kept in registration order; eventFilter tries them in that order, and the first
    // one that returns true takes the key.
    m_shortcuts.append({key, when, std::move(handler)});
}

bool TFMulti::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only presses and releases aimed at widgets, and never auto-repeats, may run a shortcut.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return QWidget::eventFilter(watched, event);
    // A key counts for this window when the widget it is sent to belongs to this window.
    const bool here = static_cast<QWidget*>(watched)->window() == this;
    // A release acts only after this window saw the press and no shortcut took it. An Esc pressed
    // in a dialog removes the key, so a release that reaches this window after the dialog closes
    // passes on untouched.
    if (type == QEvent::KeyPress) {
        if (here)
            m_releaseMayAct.insert(key->key());
        else
            m_releaseMayAct.remove(key->key());
    } else if (!m_releaseMayAct.remove(key->key())) {
        return QWidget::eventFilter(watched, event); // pressed elsewhere, or the press acted
    }
    if (!here)
        return QWidget::eventFilter(watched, event);
    // A copy: a handler that builds a page adds that page's keys to the list meanwhile.
    const QList<Shortcut> shortcuts = m_shortcuts;
    for (const Shortcut& s : shortcuts) {
        if (s.key == key->key() && s.when == type && s.handler()) {
            // A press that acted takes its release with it, so a release shortcut on the same key
            // does not run.
            m_releaseMayAct.remove(key->key());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFMulti::menuEntry(const QString& name, const QString& text, std::function<void()> operation)
{
    // Entries stack in the menu's layout, above the stretch that is added after them.
    auto* b = new QPushButton(text, m_menu);
    b->setObjectName(name);
    b->setFlat(true);
    b->setAutoDefault(true); // Enter presses the focused entry, as Space does
    m_menu->layout()->addWidget(b);
    // Each operation closes the menu itself, on the click: an entry hidden on the press, while
    // the mouse button is down, would never be clicked.
    connect(b, &QPushButton::clicked, this, std::move(operation));
}

void TFMulti::connectMainMenu()
{
    // Button4 is looked up by name on the sign-in screen. Each handler builds its page on the
    // first click, through the accessor.
    connect(m_conexion->findChild<QPushButton*>(QStringLiteral("Button4")), &QPushButton::clicked, this,
            [this] { registro()->Button4Click(); });
    connect(m_principal->bPrincipalAtencion, &QPushButton::clicked, this,
            [this] { ordenes()->bPrincipalAtencionClick(); });
    connect(m_principal->bPrincipalInternacion, &QPushButton::clicked, this,
            [this] { internaciones()->bPrincipalInternacionClick(); });
    connect(m_principal->SpeedButton1, &QPushButton::clicked, this,
            [this] { historialConsultas()->SpeedButton1Click(); });
    connect(m_principal->bHistorialInternaciones, &QPushButton::clicked, this,
            [this] { historialInternaciones()->bHistorialInternacionesClick(); });
    connect(m_principal->bCierresPrestadores, &QPushButton::clicked, this,
            [this] { farmaInformes()->bCierresPrestadoresClick(); });
    connect(m_principal->Button6, &QPushButton::clicked, this, &TFMulti::logoff);
}

void TFMulti::buildSideMenu()
{
    m_menu = new QFrame(this);
    m_menu->setObjectName(QStringLiteral("MultiView1"));
    // The menu is not in the window's layout: it lies over the pages at the left edge, 260 pixels
    // wide and as tall as the window.
    m_menu->setGeometry(0, 0, 260, height());
    m_menu->setAutoFillBackground(true);
    m_menu->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_menu);
    auto* title = new QLabel(QString::fromUtf8("Menú"), m_menu);
    title->setObjectName(QStringLiteral("lMenuTitulo"));
    layout->addWidget(title);
    menuEntry(QStringLiteral("SpeedButton9"), QStringLiteral("Ver Historial"),
              [this] { historialFarmacia()->bFarmaciaHistorialClick(); });
    menuEntry(QStringLiteral("SpeedButton10"), QStringLiteral("Consultar Medicamento"),
              [this] { consultaMedicamentos()->SpeedButton10Click(); });
    menuEntry(QStringLiteral("SpeedButton11"), QStringLiteral("Cierres Mensuales"),
              [this] { farmaInformes()->bResumenesClick(); });
    menuEntry(QStringLiteral("speLogoff"), QString::fromUtf8("Cerrar Sesión"), [this] { logoff(); });
    layout->addStretch(1);
    // While it is open, Tab goes round its entries, never to the screen under it.
    new CirculoDeTab(m_menu);
    m_menu->hide();
    // Esc closes the menu without choosing; the page behind it sees no Esc.
    addShortcut(Qt::Key_Escape, QEvent::KeyPress, [this] {
        if (m_menu->isHidden())
            return false;
        cerrarMenuLateral();
        return true;
    });
}

void TFMulti::abrirMenuLateral()
{
    // The focus before opening is remembered, so closing can give it back.
    m_antesDelMenu = QApplication::focusWidget();
    m_menu->raise();
    m_menu->show();
    // The next key goes to the menu, on its first entry.
    m_menu->findChild<QPushButton*>(QStringLiteral("SpeedButton9"))->setFocus();
}

void TFMulti::cerrarMenuLateral()
{
    // The focus goes back only if it was inside the menu, so a focus moved elsewhere in the
    // meantime stays where it is.
    const bool conFoco = m_menu->isAncestorOf(QApplication::focusWidget());
    m_menu->hide();
    if (conFoco && m_antesDelMenu)
        m_antesDelMenu->setFocus();
}

void TFMulti::logoff()
{
    // Undoes what entrar did: the hidden clinic buttons come back, the main menu gives way to the
    // sign-in screen, the session flags return to 0 and the medicines show again. The window then
    // closes, and closeEvent logs the exit.
    cerrarMenuLateral();
    m_principal->bPrincipalInternacion->show();
    m_principal->bHistorialInternaciones->show();
    hidePage(m_principal);
    showPage(m_conexion);
    m_conexion->limpiarIngreso();
    m_sesion.EsClinica = 0;
    m_sesion.esFarmacia = 0;
    mostrarMedicamentos(true);
    close();
}

// A page not built yet takes these states from the window when it is built (see conectar).
void TFMulti::tecladoVisible(bool visible)
{
    // The state is stored so that a TInforme built later receives it in conectar; builtPage
    // ensures the page is not built just for this.
    m_teclado = visible;
    if (auto* informe = static_cast<TInforme*>(builtPage(QStringLiteral("tInforme"))))
        informe->tecladoVisible(visible);
}

void TFMulti::mostrarMedicamentos(bool mostrar)
{
    m_medicamentos = mostrar;
    // On a new TInforme, conectar hides the medicines only when this stored value is false.
    if (auto* informe = static_cast<TInforme*>(builtPage(QStringLiteral("tInforme"))))
        informe->mostrarMedicamentos(mostrar);
}

// What the pages ask of one another -----------------------------------------------------------

bool TFMulti::nuevaVersion(const QString& version)
{
    // Returns true after starting the download when empaquetado() is false; otherwise it only
    // shows the notice and returns false.
    if (!actualizacion()->empaquetado()) {
        actualizacion()->DescargarNuevaVersion();
        return true;
    }
    Dialogs::instance().message(TActualizacion::avisoNuevaVersion(version));
    return false;
}

void TFMulti::entrar(bool ocultaMedicamentos)
{
    // An esFarmacia of 1 goes straight to the pharmacy screen. Otherwise the main menu opens, with
    // the clinic-only buttons hidden unless EsClinica is 1, and hiding bNoPoseeOrden builds the
    // orders page.
    if (m_sesion.esFarmacia == 1) {
        farmacia()->mostrar();
    } else {
        if (m_sesion.EsClinica != 1) {
            m_principal->bPrincipalInternacion->hide();
            m_principal->bHistorialInternaciones->hide();
            ordenes()->bNoPoseeOrden->hide();
        }
        showPage(m_principal);
        m_principal->setEnabled(true);
        hidePage(m_conexion);
        // The menu's first button, not an entry of a page that is not shown: keys typed on the
        // menu never land in a field the provider cannot see.
        m_principal->bPrincipalAtencion->setFocus();
    }
    // Applies after either branch: a true argument hides the medicines whatever screen opens.
    if (ocultaMedicamentos)
        mostrarMedicamentos(false);
}

void TFMulti::mostrarLineasDelPrestador()
{
    // findChild finds only labels of pages already built, so a page built later does not receive
    // the line here.
    for (const char* name : {"lDatosPrestadorOrdenes", "lDatosPrestadorInforme", "lDatosPrestadorPrincipal",
                             "lDatosPrestadorSinOrden", "lDatosPrestadorAfiliados",
                             "ldatosPrestadorInternacion", "Label7", "Label15", "Label24"}) {
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(m_sesion.lineaPrestador);
    }
    // The pharmacy's line is written only for a pharmacy session.
    if (m_sesion.esFarmacia == 1) {
        if (auto* l = findChild<QLabel*>(QStringLiteral("lDatosPrestadorFarmacia")))
            l->setText(m_sesion.lineaFarmacia);
    }
}

void TFMulti::volverAFarmacia()
{
    farmacia()->mostrar();
}

// Each conectar overload wires a new page's signals and returns the same pointer, so it can wrap
// the new expression in a create function.
TConexion* TFMulti::conectar(TConexion* conexion)
{
    connect(conexion, &TConexion::configuracionLocal, this, &TFMulti::setLocalConfigurationButtons);
    connect(conexion, &TConexion::sucursalElegida, this, &TFMulti::entrar);
    connect(conexion, &TConexion::lineasDelPrestador, this, &TFMulti::mostrarLineasDelPrestador);
    return conexion;
}

TRegistro* TFMulti::conectar(TRegistro* registro)
{
    // The registration page's signals act on the sign-in screen, which always exists, so nothing
    // has to be built to connect them.
    connect(registro, &TRegistro::retirarSucursales, m_conexion, &TConexion::retirarSucursales);
    connect(registro, &TRegistro::volverAlIngreso, m_conexion, &TConexion::mostrar);
    return registro;
}

TAyuda* TFMulti::conectar(TAyuda* ayuda)
{
    connect(ayuda, &TAyuda::volverAFarmacia, this, &TFMulti::volverAFarmacia);
    connect(ayuda, &TAyuda::volverAOrdenes, this, [this] { ordenes()->mostrar(); });
    return ayuda;
}

TOrdenes* TFMulti::conectar(TOrdenes* ordenes)
{
    connect(ordenes->bNoPoseeOrden, &QPushButton::clicked, this,
            [this] { afiliados()->bNoPoseeOrdenClick(); });
    // The report page is looked up, and built if needed, only when an order asks for it.
    connect(ordenes, &TOrdenes::informeDe, this,
            [this](const Consultas::OrdenDelInforme& orden) { informe()->abrir(orden); });
    return ordenes;
}

TInforme* TFMulti::conectar(TInforme* informe)
{
    // A report page built late starts with the keyboard and medicines states the window has kept.
    informe->tecladoVisible(m_teclado);
    if (!m_medicamentos)
        informe->mostrarMedicamentos(false);
    connect(informe, &TInforme::informeGrabado, this, [this] { ordenes()->vaciar(); });
    return informe;
}

TAfiliados* TFMulti::conectar(TAfiliados* afiliados)
{
    connect(afiliados, &TAfiliados::denunciaDe, this,
            [this](const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual) {
                internacionDenuncia()->nuevaDenuncia(afiliado, actual);
            });
    connect(afiliados, &TAfiliados::atencionSinOrdenDe, this,
            [this](const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual) {
                sinOrden()->nuevaAtencion(afiliado, actual);
            });
    return afiliados;
}

TInternaciones* TFMulti::conectar(TInternaciones* internaciones)
{
    connect(internaciones, &TInternaciones::detalleDe, this,
            [this](const Internaciones::Internado& internado) { internacionDetalle()->mostrar(internado); });
    connect(internaciones, &TInternaciones::afiliadoParaDenuncia, this,
            [this] { afiliados()->abrirParaInternacion(); });
    connect(internaciones, &TInternaciones::volverAlMenu, this, [this] { afiliados()->Button7Click(); });
    return internaciones;
}

TInternacionDenuncia* TFMulti::conectar(TInternacionDenuncia* denuncia)
{
    connect(denuncia, &TInternacionDenuncia::volverAInternados, this,
            [this] { internaciones()->Button9Click(); });
    connect(denuncia, &TInternacionDenuncia::verInternados, this,
            [this] { internaciones()->bPrincipalInternacionClick(); });
    return denuncia;
}

TInternacionDetalle* TFMulti::conectar(TInternacionDetalle* detalle)
{
    connect(detalle, &TInternacionDetalle::volverAInternados, this,
            [this] { internaciones()->Button9Click(); });
    connect(detalle, &TInternacionDetalle::altaDe, this,
            [this](const Internaciones::Internado& internado) { alta()->abrir(internado); });
    connect(detalle, &TInternacionDetalle::practicasDe, this,
            [this](const Internaciones::Internado& internado) { practicas()->abrir(internado); });
    return detalle;
}

TAlta* TFMulti::conectar(TAlta* alta)
{
    connect(alta, &TAlta::detalleDe, this,
            [this](const Internaciones::Internado& internado) { internacionDetalle()->mostrar(internado); });
    connect(alta, &TAlta::verInternados, this, [this] { internaciones()->bPrincipalInternacionClick(); });
    connect(alta, &TAlta::volverAlDetalle, this, [this] { internacionDetalle()->volver(); });
    return alta;
}

TPracticas* TFMulti::conectar(TPracticas* practicas)
{
    connect(practicas, &TPracticas::detalleDe, this,
            [this](const Internaciones::Internado& internado) { internacionDetalle()->mostrar(internado); });
    connect(practicas, &TPracticas::volverAlDetalle, this, [this] { internacionDetalle()->volver(); });
    return practicas;
}

TTraslado* TFMulti::conectar(TTraslado* traslado)
{
    connect(traslado, &TTraslado::volverAlDetalle, this, [this] { internacionDetalle()->volver(); });
    return traslado;
}

TInternacionesOpcionesTraslados* TFMulti::conectar(TInternacionesOpcionesTraslados* traslados)
{
    connect(traslados, &TInternacionesOpcionesTraslados::volverAlDetalle, this,
            [this] { internacionDetalle()->volver(); });
    return traslados;
}

THistorialInternaciones* TFMulti::conectar(THistorialInternaciones* historial)
{
    connect(historial, &THistorialInternaciones::detalleDe, this,
            [this](const Internaciones::Internado& internado) { interDeta()->mostrar(internado); });
    return historial;
}

TInterDeta* TFMulti::conectar(TInterDeta* detalle)
{
    connect(detalle, &TInterDeta::volverAlHistorial, this, [this] { historialInternaciones()->mostrar(); });
    return detalle;
}

TFarmacia* TFMulti::conectar(TFarmacia* farmacia)
{
    // The menu button lives on the pharmacy page, so the side menu can be opened only once that
    // page exists.
    connect(farmacia->SpeedButton12, &QPushButton::clicked, this, &TFMulti::abrirMenuLateral);
    connect(farmacia->bFarmaciaHistorial, &QPushButton::clicked, this,
            [this] { historialFarmacia()->bFarmaciaHistorialClick(); });
    connect(farmacia, &TFarmacia::comprobanteCompuesto, this, [this](const Comprobante::Datos& comprobante) {
        impFarma()->imprimir_comp_farmacia(comprobante);
    });
    connect(farmacia, &TFarmacia::verComprobante, this, [this] { impFarma()->verComprobante(); });
    // Esc on the voucher's page also cancels the dispensing form: that page's keys are
    // registered whenever the pharmacy's page exists.
    impFarma();
    return farmacia;
}

TImpFarma* TFMulti::conectar(TImpFarma* comprobante)
{
    connect(comprobante, &TImpFarma::volverAFarmacia, this, [this] {
        TFarmacia* f = farmacia();
        runOperation([f] { f->bFarmaciaCancelarGrabadoClick(); });
        f->mostrar();
    });
    // Esc: first the dispensing form is cancelled, then a voucher still in the memo is left.
    addShortcut(Qt::Key_Escape, QEvent::KeyRelease, [this, comprobante] {
        bool acted = false;
        if (!farmacia()->layFarmaciaCarga->isHidden()) {
            runOperation([this] { farmacia()->bFarmaciaCancelarGrabadoClick(); });
            acted = true;
        }
        if (comprobante->tieneComprobante()) {
            comprobante->FarmaciaCancelarImpresionClick();
            acted = true;
        }
        return acted;
    });
    return comprobante;
}

THistorialFarmacia* TFMulti::conectar(THistorialFarmacia* historial)
{
    connect(historial, &THistorialFarmacia::reimpresion, this,
            [this](const QStringList& comprobante) { impFarma()->mostrarReimpresion(comprobante); });
    connect(historial, &THistorialFarmacia::volverAFarmacia, this, &TFMulti::volverAFarmacia);
    return historial;
}

TConsultaMedicamentos* TFMulti::conectar(TConsultaMedicamentos* consulta)
{
    connect(consulta, &TConsultaMedicamentos::volverAFarmacia, this, &TFMulti::volverAFarmacia);
    return consulta;
}

TfarmaInformes* TFMulti::conectar(TfarmaInformes* informes)
{
    connect(informes, &TfarmaInformes::volverAFarmacia, this, &TFMulti::volverAFarmacia);
    return informes;
}

TActualizacion* TFMulti::conectar(TActualizacion* actualizacion)
{
    // An update that ends the program closes the window through the normal close, so closeEvent
    // logs it.
    connect(actualizacion, &TActualizacion::cerrarPrograma, this, &TFMulti::close);
    return actualizacion;
}

// The pages ----------------------------------------------------------------------------------

TOrdenes* TFMulti::ordenes()
{
    // Each accessor asks pageAs for its page by the object name used in the constructor's
    // catalogue.
    return pageAs<TOrdenes>(QStringLiteral("tOrdenes"));
}

TInforme* TFMulti::informe()
{
    return pageAs<TInforme>(QStringLiteral("tInforme"));
}

THistorialConsultas* TFMulti::historialConsultas()
{
    return pageAs<THistorialConsultas>(QStringLiteral("tHistorialConsultas"));
}

TFarmacia* TFMulti::farmacia()
{
    return pageAs<TFarmacia>(QStringLiteral("tFarmacia"));
}

TImpFarma* TFMulti::impFarma()
{
    return pageAs<TImpFarma>(QStringLiteral("tImpFarma"));
}

TConsultaMedicamentos* TFMulti::consultaMedicamentos()
{
    return pageAs<TConsultaMedicamentos>(QStringLiteral("tConsultaMedicamentos"));
}

THistorialFarmacia* TFMulti::historialFarmacia()
{
    return pageAs<THistorialFarmacia>(QStringLiteral("tHistorialFarmacia"));
}

TActualizacion* TFMulti::actualizacion()
{
    return pageAs<TActualizacion>(QStringLiteral("tActualizacion"));
}

TfarmaInformes* TFMulti::farmaInformes()
{
    return pageAs<TfarmaInformes>(QStringLiteral("tfarmaInformes"));
}

TAyuda* TFMulti::ayuda()
{
    return pageAs<TAyuda>(QStringLiteral("tAyuda"));
}

TRegistro* TFMulti::registro()
{
    return pageAs<TRegistro>(QStringLiteral("tRegistro"));
}

TAfiliados* TFMulti::afiliados()
{
    return pageAs<TAfiliados>(QStringLiteral("tAfiliados"));
}

TSinOrden* TFMulti::sinOrden()
{
    return pageAs<TSinOrden>(QStringLiteral("tSinOrden"));
}

TInternaciones* TFMulti::internaciones()
{
    return pageAs<TInternaciones>(QStringLiteral("tInternaciones"));
}

TInternacionDenuncia* TFMulti::internacionDenuncia()
{
    return pageAs<TInternacionDenuncia>(QStringLiteral("tInternacionDenuncia"));
}

TInternacionDetalle* TFMulti::internacionDetalle()
{
    return pageAs<TInternacionDetalle>(QStringLiteral("tInternacionDetalle"));
}

TAlta* TFMulti::alta()
{
    return pageAs<TAlta>(QStringLiteral("tAlta"));
}

TPracticas* TFMulti::practicas()
{
    return pageAs<TPracticas>(QStringLiteral("tPracticas"));
}

TTraslado* TFMulti::traslado()
{
    return pageAs<TTraslado>(QStringLiteral("tTraslado"));
}

THistorialInternaciones* TFMulti::historialInternaciones()
{
    return pageAs<THistorialInternaciones>(QStringLiteral("tHistorialInternaciones"));
}

TInterDeta* TFMulti::interDeta()
{
    return pageAs<TInterDeta>(QStringLiteral("tInterDeta"));
}
