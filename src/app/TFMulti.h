#pragma once
// The main window: a fixed portrait window with a header bar and the page control TabControl1
// holding every screen. Switching pages, the window-wide shortcuts and the closing live here.
#include <QEvent>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>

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

    // Shows a page: makes it available if hidden and current in its page control; a page of a
    // nested control first makes its holder page current in TabControl1.
    void showPage(QWidget* page);
    void showPage(const QString& name);
    // Makes a page unavailable (it keeps its controls' contents).
    void hidePage(QWidget* page);
    void hidePage(const QString& name);
    QWidget* page(const QString& name) const;
    QWidget* currentPage() const;
    bool isPageHidden(const QString& name) const;

    TConexion* conexion() const { return m_conexion; }
    TPrincipal* principal() const { return m_principal; }
    TOrdenes* ordenes() const { return m_ordenes; }
    TInforme* informe() const { return m_informe; }
    THistorialConsultas* historialConsultas() const { return m_historialConsultas; }
    TFarmacia* farmacia() const { return m_farmacia; }
    TImpFarma* impFarma() const { return m_impFarma; }
    TConsultaMedicamentos* consultaMedicamentos() const { return m_consultaMedicamentos; }
    THistorialFarmacia* historialFarmacia() const { return m_historialFarmacia; }
    TActualizacion* actualizacion() const { return m_actualizacion; }
    TfarmaInformes* farmaInformes() const { return m_farmaInformes; }
    TAyuda* ayuda() const { return m_ayuda; }
    TRegistro* registro() const { return m_registro; }
    TAfiliados* afiliados() const { return m_afiliados; }
    TSinOrden* sinOrden() const { return m_sinOrden; }
    TInternaciones* internaciones() const { return m_internaciones; }
    TInternacionDenuncia* internacionDenuncia() const { return m_internacionDenuncia; }
    TInternacionDetalle* internacionDetalle() const { return m_internacionDetalle; }
    TAlta* alta() const { return m_alta; }
    TPracticas* practicas() const { return m_practicas; }
    TTraslado* traslado() const { return m_traslado; }
    THistorialInternaciones* historialInternaciones() const { return m_historialInternaciones; }
    TInterDeta* interDeta() const { return m_interDeta; }

    // The pharmacy's side menu MultiView1, sliding in over the window.
    void abrirMenuLateral();
    void cerrarMenuLateral();
    // "Cerrar Sesion": records the close and ends the program.
    void logoff();
    // The on-screen keyboard covers the lower part of the window: the validation success
    // panel collapses while it is shown.
    void tecladoVisible(bool visible);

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
    // Validation codes of the chooser's pending prescriptions 1 to 4, and the reference prices of
    // the dispensing form's lines 1 to 4.
    std::array<QString, 4> cval;
    std::array<double, 4> prKairos{};
    double& prKairos1() { return prKairos[0]; }
    double& prKairos2() { return prKairos[1]; }
    double& prKairos3() { return prKairos[2]; }
    double& prKairos4() { return prKairos[3]; }

    // Every activation of the window.
    void FormActivate();

    // Window-wide keys, handled whatever control has the focus: the page that owns the
    // operation registers it for a key press (QEvent::KeyPress) or release (QEvent::KeyRelease).
    // A handler returns true when it acted; the key then goes no further. Handlers of one key run
    // in the order they were registered until one acts.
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

    QTabWidget* addTabControl(QWidget* holder, const QString& name);
    void addPage(QTabWidget* control, QWidget* page, const QString& caption, bool hiddenAtStart);
    QWidget* placeholder(const QString& name);
    void buildSideMenu();
    QPushButton* menuEntry(const QString& name, const QString& text);

    TSeguridad& m_db;
    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_historiales = nullptr;
    QTabWidget* m_opciones = nullptr;
    TConexion* m_conexion = nullptr;
    TPrincipal* m_principal = nullptr;
    TOrdenes* m_ordenes = nullptr;
    TInforme* m_informe = nullptr;
    THistorialConsultas* m_historialConsultas = nullptr;
    TFarmacia* m_farmacia = nullptr;
    TImpFarma* m_impFarma = nullptr;
    TConsultaMedicamentos* m_consultaMedicamentos = nullptr;
    THistorialFarmacia* m_historialFarmacia = nullptr;
    TActualizacion* m_actualizacion = nullptr;
    TfarmaInformes* m_farmaInformes = nullptr;
    TAyuda* m_ayuda = nullptr;
    TRegistro* m_registro = nullptr;
    TAfiliados* m_afiliados = nullptr;
    TSinOrden* m_sinOrden = nullptr;
    TInternaciones* m_internaciones = nullptr;
    TInternacionDenuncia* m_internacionDenuncia = nullptr;
    TInternacionDetalle* m_internacionDetalle = nullptr;
    TAlta* m_alta = nullptr;
    TPracticas* m_practicas = nullptr;
    TTraslado* m_traslado = nullptr;
    THistorialInternaciones* m_historialInternaciones = nullptr;
    TInterDeta* m_interDeta = nullptr;
    QFrame* m_menu = nullptr;
    QList<Shortcut> m_shortcuts;
};
