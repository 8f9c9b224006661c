#pragma once
// The sign-in screen tConexion: the connectivity check that must succeed before the CUIT and key
// entries appear.
#include "data/LocalConfig.h"
#include "screen/Page.h"

class QTimer;
class QFrame;
class QComboBox;

class TConexion : public Page
{
    Q_OBJECT
public:
    // What the window does when the database publishes another version than this program's:
    // true when an update takes over (the sign-in stops there).
    using NuevaVersion = std::function<bool(const QString& version)>;

    TConexion(Navegador& win, NuevaVersion nuevaVersion);

    // Enables tsplash: the first connectivity check runs 100 ms later.
    void startCheck();
    // The window's activation: centres the entries; on the first one hides the entry panels.
    void FormActivate(bool first);

    void tsplashTimer();
    void bReintentarClick();
    // Sign-in: "Ingresar" or Enter in the key entry.
    void bIngresarClick();
    // Branch choice: "Ingresar" of the chooser or Enter in the list.
    void Button48Click();
    // Escape in the chooser.
    void ComboBox1Escape();
    // Log-off empties the entries and puts the focus back in the CUIT entry.
    void limpiarIngreso();
    // Back on this screen from the key change: the focus in the branch list when it is shown,
    // otherwise in the CUIT or the key, whichever is still to be typed.
    void mostrar();
    // The branches listed are rows of qPrestadores as the sign-in left it: reading the query again
    // for a CUIT withdraws the list, so that no branch is chosen from another provider's rows.
    void retirarSucursales();

    // The published version read at the last sign-in attempt.
    const QString& versionNueva() const { return m_versionNueva; }

signals:
    // A local configuration file is in use: the window offers what goes with it.
    void configuracionLocal();
    // The branch was chosen and the session holds the provider's kind: the window opens the
    // provider's first screen; the report then offers no prescribed medicines when
    // `ocultaMedicamentos`.
    void sucursalElegida(bool ocultaMedicamentos);
    // The session holds the provider's lines: the screens built so far show them.
    void lineasDelPrestador();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void get_prestador();
    void refuse(const QString& message, QLineEdit* focus, bool selectAll = false);

    QLabel* lverificando;
    QPushButton* bReintentar;
    QLabel* lInfoConexion;
    QFrame* Panel1;
    QFrame* Panel2;
    QLineEdit* eCuil;
    QLineEdit* eClave;
    QPushButton* bIngresar;
    QPushButton* Button4;
    QFrame* Panel34;
    QComboBox* ComboBox1;
    QPushButton* Button48;
    QTimer* tsplash;
    NuevaVersion m_nuevaVersion;
    QString m_versionNueva;
    // The local configuration file as last found.
    LocalConfig m_local;
};
