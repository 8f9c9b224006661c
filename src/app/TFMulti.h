#pragma once
// The main window: a fixed portrait window with a header bar and the page control TabControl1
// holding every screen. Switching pages, the window-wide shortcuts and the closing live here.
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class TSeguridad;
class QTabWidget;
class QLabel;
class QApplication;
class TConexion;
class TPrincipal;
class TOrdenes;
class TInforme;
class THistorialConsultas;
class TFarmacia;
class TImpFarma;
class TConsultaMedicamentos;
class THistorialFarmacia;
class TActualizacion;
class TfarmaInformes;
class TAyuda;
class TRegistro;
class TAfiliados;
class TSinOrden;
class TInternaciones;
class TInternacionDenuncia;
class TInternacionDetalle;
class TAlta;
class TPracticas;
class TTraslado;
class THistorialInternaciones;
class TInterDeta;
class QFrame;
class QPushButton;

class TFMulti : public QWidget
{
    Q_OBJECT
public:
    explicit TFMulti(TSeguridad& seguridad, QWidget* parent = nullptr);
    ~TFMulti() override;

    // Style, fonts and names shared by every window of the program.
    static void initApplication(QApplication& app);

    TSeguridad& seguridad() { return m_db; }
    // The parent of the page being built: the stack of the page control it goes to. A page
    // created there needs no reparenting (which restyles every control of it) to become a tab.
    QWidget* pageParent() const { return m_pageParent; }

    // Shows a page: makes it available if hidden and current in its page control; a page of a
    // nested control first makes its holder page current in TabControl1. Every page switch goes
    // through here: a page not built yet is built first. The next key goes to the page shown:
    // when the focus was left on a control that is no longer on screen, the page's first
    // control in tab order takes it (a handler may then put it elsewhere).
    void showPage(QWidget* page);
    void showPage(const QString& name);
    // Makes a page unavailable (it keeps its controls' contents).
    void hidePage(QWidget* page);
    void hidePage(const QString& name);
    // The page named `name`, built if it was not yet.
    QWidget* page(const QString& name);
    QWidget* currentPage() const;
    bool isPageHidden(const QString& name) const;
    // The control named `name` on any page, for code that reaches a page's controls by name:
    // pages not built yet are built, in the catalogue's order, until one holds it. Null when no
    // page has it.
    template <typename T> T* control(const QString& name)
    {
        T* found = findChild<T*>(name);
        while (!found && buildNextPage())
            found = findChild<T*>(name);
        return found;
    }

    // The sign-in screen and the main menu exist from the start; every other page is built the
    // first time it is shown or reached through its accessor.
    TConexion* conexion() const { return m_conexion; }
    TPrincipal* principal() const { return m_principal; }
    TOrdenes* ordenes();
    TInforme* informe();
    THistorialConsultas* historialConsultas();
    TFarmacia* farmacia();
    TImpFarma* impFarma();
    TConsultaMedicamentos* consultaMedicamentos();
    THistorialFarmacia* historialFarmacia();
    TActualizacion* actualizacion();
    TfarmaInformes* farmaInformes();
    TAyuda* ayuda();
    TRegistro* registro();
    TAfiliados* afiliados();
    TSinOrden* sinOrden();
    TInternaciones* internaciones();
    TInternacionDenuncia* internacionDenuncia();
    TInternacionDetalle* internacionDetalle();
    TAlta* alta();
    TPracticas* practicas();
    TTraslado* traslado();
    THistorialInternaciones* historialInternaciones();
    TInterDeta* interDeta();

    // The pharmacy's side menu MultiView1, sliding in over the window.
    void abrirMenuLateral();
    void cerrarMenuLateral();
    // "Cerrar Sesion": records the close and ends the program.
    void logoff();
    // The on-screen keyboard covers the lower part of the window: the validation success
    // panel collapses while it is shown.
    void tecladoVisible(bool visible);
    bool tecladoEnPantalla() const { return m_teclado; }
    // The report's prescribed medicines are offered (a branch whose type reports without
    // prescribing hides them until the session ends).
    void mostrarMedicamentos(bool mostrar);
    bool medicamentosVisibles() const { return m_medicamentos; }

    // A local configuration file is in use: "Internaciones" is never offered, the no-order
    // button is shown.
    void setLocalConfigurationButtons();

    // Fields of the main window that the screens share.
    QString servidor;
    int puerto = 0;
    QString base_de_datos_central;
    QString VersionActual;
    // The published version read at the last sign-in attempt.
    QString VersionNueva;
    bool primera_vista = false;
    // A local configuration file was in use at the last connectivity check.
    bool configuracionLocal = false;
    QString cinterno;
    // The signed-in provider's line shown at the top of its screens, and the pharmacy's.
    QString lineaPrestador;
    QString lineaFarmacia;

    // Every activation of the window.
    void FormActivate();

    // Window-wide keys, handled whatever control has the focus: the page that owns the
    // operation registers it for a key press (QEvent::KeyPress) or release (QEvent::KeyRelease).
    // A handler returns true when it acted; the key then goes no further. Handlers of one key run
    // in the order they were registered until one acts. A release acts only when its key was
    // pressed in this window and the press did nothing here: the release of an Esc that closed a
    // message box, or that already left a page, is not a second Esc.
    void addShortcut(Qt::Key key, QEvent::Type when, std::function<bool()> handler);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shortcut
    {
        Qt::Key key;
        QEvent::Type when;
        std::function<bool()> handler;
    };

    // A page of the catalogue built on first use: until then a placeholder of the same name holds
    // its place (and its caption and availability) in its page control.
    struct LazyPage
    {
        QTabWidget* control;
        QWidget* widget; // the placeholder, then the page
        std::function<QWidget*()> create;
        bool built = false;
    };

    QTabWidget* addTabControl(QWidget* holder, const QString& name);
    void addPage(QTabWidget* control, QWidget* page, const QString& caption, bool hiddenAtStart);
    void addPage(QTabWidget* control, const QString& name, const QString& caption, bool hiddenAtStart,
                 std::function<QWidget*()> create);
    template <typename P>
    void addPage(QTabWidget* control, const QString& name, const QString& caption, bool hiddenAtStart)
    {
        addPage(control, name, caption, hiddenAtStart, [this] { return new P(*this); });
    }
    template <typename P> P* pageAs(const QString& name) { return static_cast<P*>(page(name)); }
    QWidget* build(LazyPage& lazy);
    // Creates a page inside the stack of `control`.
    template <typename Create> auto createIn(QTabWidget* control, Create create)
    {
        QWidget* previous = std::exchange(m_pageParent, stackOf(control));
        auto* page = create();
        m_pageParent = previous;
        return page;
    }
    static QWidget* stackOf(QTabWidget* control);
    bool buildNextPage();
    // The page or its placeholder, without building it.
    QWidget* pageOrPlaceholder(const QString& name) const;
    // The page if it has been built, else null.
    QWidget* builtPage(const QString& name) const;
    QWidget* placeholder(const QString& name);
    void connectMainMenu();
    void buildSideMenu();
    // An entry of the side menu and the operation it runs (which closes the menu first).
    void menuEntry(const QString& name, const QString& text, std::function<void()> operation);

    TSeguridad& m_db;
    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_historiales = nullptr;
    QTabWidget* m_opciones = nullptr;
    TConexion* m_conexion = nullptr;
    TPrincipal* m_principal = nullptr;
    std::vector<LazyPage> m_lazy;
    QWidget* m_pageParent = nullptr;
    QFrame* m_menu = nullptr;
    // Where the focus was when the side menu opened: it goes back there when the menu closes.
    QPointer<QWidget> m_antesDelMenu;
    bool m_teclado = false;
    bool m_medicamentos = true;
    QList<Shortcut> m_shortcuts;
    // Keys pressed in this window whose press no shortcut used: their release may act.
    QSet<int> m_releaseMayAct;
};
