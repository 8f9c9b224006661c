#pragma once
// The main window: a fixed portrait window with a header bar and the page control TabControl1
// holding every screen. It builds the pages (the page catalogue) and connects what one page asks of
// another; switching pages, the window-wide shortcuts, the side menu and the closing live here.
#include "data/Sesion.h"
#include "screen/Navegador.h"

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
class TInternacionesOpcionesTraslados;
class QFrame;
class QPushButton;

class TFMulti : public QWidget, public Navegador
{
    Q_OBJECT
public:
    explicit TFMulti(TSeguridad& seguridad, QWidget* parent = nullptr);
    ~TFMulti() override;

    // Style, fonts and names shared by every window of the program.
    static void initApplication(QApplication& app);

    // Navegador: every page switch goes through here.
    TSeguridad& seguridad() override { return m_db; }
    Sesion& sesion() override { return m_sesion; }
    QWidget* pageParent() const override { return m_pageParent; }
    void showPage(QWidget* page) override;
    void showPage(const QString& name) override;
    void hidePage(QWidget* page) override;
    void hidePage(const QString& name) override;
    QWidget* currentPage() const override;
    bool isCurrentInItsControl(const QWidget* page) const override;
    void addShortcut(Qt::Key key, QEvent::Type when, std::function<bool()> handler) override;
    void cerrarMenuLateral() override;

    // The page named `name`, built if it was not yet.
    QWidget* page(const QString& name);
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
    // "Cerrar Sesion": records the close and ends the program.
    void logoff();
    // The on-screen keyboard covers the lower part of the window: the validation success
    // panel collapses while it is shown.
    void tecladoVisible(bool visible);


    // Every activation of the window.
    void FormActivate();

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
        addPage(control, name, caption, hiddenAtStart, [this] { return conectar(new P(*this)); });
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

    // What a page asks of the others, connected as it is built (a page that asks nothing has no
    // connections).
    template <typename P> P* conectar(P* page) { return page; }
    TConexion* conectar(TConexion* conexion);
    TRegistro* conectar(TRegistro* registro);
    TAyuda* conectar(TAyuda* ayuda);
    TOrdenes* conectar(TOrdenes* ordenes);
    TInforme* conectar(TInforme* informe);
    TAfiliados* conectar(TAfiliados* afiliados);
    TInternaciones* conectar(TInternaciones* internaciones);
    TInternacionDenuncia* conectar(TInternacionDenuncia* denuncia);
    TInternacionDetalle* conectar(TInternacionDetalle* detalle);
    TAlta* conectar(TAlta* alta);
    TPracticas* conectar(TPracticas* practicas);
    TTraslado* conectar(TTraslado* traslado);
    TInternacionesOpcionesTraslados* conectar(TInternacionesOpcionesTraslados* traslados);
    THistorialInternaciones* conectar(THistorialInternaciones* historial);
    TInterDeta* conectar(TInterDeta* detalle);
    TFarmacia* conectar(TFarmacia* farmacia);
    TImpFarma* conectar(TImpFarma* comprobante);
    THistorialFarmacia* conectar(THistorialFarmacia* historial);
    TConsultaMedicamentos* conectar(TConsultaMedicamentos* consulta);
    TfarmaInformes* conectar(TfarmaInformes* informes);
    TActualizacion* conectar(TActualizacion* actualizacion);
    // The database publishes another version: the update takes over (true), or a packaged
    // program says how to install it.
    bool nuevaVersion(const QString& version);
    // The branch chosen: the pharmacy's screen, or the main menu with the buttons of the
    // provider's kind.
    void entrar(bool ocultaMedicamentos);
    // The pages built so far show the provider's lines; the others take them from the session
    // when built.
    void mostrarLineasDelPrestador();
    void volverAFarmacia();
    // A local configuration file is in use: "Internaciones" is never offered, the no-order
    // button is shown.
    void setLocalConfigurationButtons();
    // The report's prescribed medicines are offered (a branch whose type reports without
    // prescribing hides them until the session ends).
    void mostrarMedicamentos(bool mostrar);
    // An entry of the side menu and the operation it runs (which closes the menu first).
    void menuEntry(const QString& name, const QString& text, std::function<void()> operation);

    TSeguridad& m_db;
    Sesion m_sesion;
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
    bool m_primeraVista = false;
    bool m_teclado = false;
    bool m_medicamentos = true;
    QList<Shortcut> m_shortcuts;
    // Keys pressed in this window whose press no shortcut used: their release may act.
    QSet<int> m_releaseMayAct;
};
