#pragma once
// The pharmacy screen tFarmacia: finding and validating a prescription (by DNI and code, by the
// prescription's barcode, by DNI alone through the chooser of pending prescriptions, or a
// delivery order without a code), the dispensing form with its four medicine lines, and
// recording the dispensation.
#include "pharmacy/FormularioDispensa.h"
#include "pharmacy/Grabacion.h"
#include "screen/Page.h"

#include <array>

class QCheckBox;
class QFrame;
class QToolButton;
class QVBoxLayout;

class TFarmacia : public Page
{
    Q_OBJECT
public:
    static constexpr auto kEncabezadoMedicamentos = "MEDICACIÓN PRESCRIPTA POR EL MÉDICO:";

    explicit TFarmacia(Navegador& win);

    // Back on this screen from another one, with the focus where the pharmacist's next keystroke
    // or scan belongs (enfocar).
    void mostrar();

    // Finding the prescription.
    void bFarmaciaValidaClick();
    bool ValidaConCodigoDeBarrasExecute();
    void bNoTieneCodigoClick();
    void BotonClick(int n);
    void SalirValPorOrden();
    void CheckPMIClick();

    // Recording and resetting.
    void bFarmaciaGrabarClick();
    void bFarmaciaCancelarGrabadoClick();

    // The prescription open in the form.
    Dispensacion::RecetaAbierta& recetaAbierta() { return m_abierta; }

    // The form's entries; lines are numbered 1 to 4.
    QLineEdit* barras(int n) const { return layFarmaciaCarga->barras(n); }
    QLineEdit* cantidad(int n) const { return layFarmaciaCarga->cantidad(n); }
    QLineEdit* precio(int n) const { return layFarmaciaCarga->precio(n); }
    QToolButton* borra(int n) const { return layFarmaciaCarga->borra(n); }

    QLabel* lDatosPrestadorFarmacia;
    QLineEdit* Edit9;
    QFrame* pfarmaciaDNI;
    QLineEdit* eDNIFarmacia;
    QFrame* pFarmaciaValidacion;
    QLineEdit* eValidacionFarmacia;
    QPushButton* bFarmaciaValida;
    QPushButton* bNoTieneCodigo;
    QPushButton* Button34;
    QWidget* Layout27;
    QLabel* lFarmaciaDatosPaciente;
    QLabel* Label62;
    QLabel* lFarmaciaMedicamentos;
    FormularioDispensa* layFarmaciaCarga;
    QLineEdit* eFarmaciaPrecioTotal;
    QLabel* Label58;
    QLabel* lporcentajeCobertura;
    QWidget* layPMI;
    QCheckBox* CheckPMI;
    QLabel* Label61;
    QWidget* layAcciones;
    QPushButton* bFarmaciaGrabar;
    QPushButton* bFarmaciaCancelarGrabado;
    QLabel* Label36;
    // Room for the side menu's button on the bottom bar.
    QWidget* barraInferior;
    // Opens the side menu (the window connects it).
    QPushButton* SpeedButton12;
    // "Ver Historial" (the window connects it).
    QPushButton* bFarmaciaHistorial;
    QFrame* recRecetasPorDNI;
    QLabel* Label63;
    QLabel* lDatosPersonaRecetario;
    std::array<QPushButton*, 4> Boton{};
    QPushButton* CornerButton1;

signals:
    // The voucher of the dispensation being recorded, composed; and the voucher screen shown.
    void comprobanteCompuesto(const Comprobante::Datos& comprobante);
    void verComprobante();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The screen's zones under its heading (the entry, the prescription and the form scrolled, the
    // actions below them, the bottom bar) into `layout`.
    void buildZones(QVBoxLayout* layout);
    void buildEntry(QWidget* content);
    void connectEntry();
    void buildPrescription(QWidget* content);
    void buildForm(QWidget* content);
    void buildChooser();
    void registerShortcuts();
    bool farmaciaIngresada() const;

    void listadoPorDni();
    void busquedaPorCodigo();
    void restaurarBuscar();
    // While this screen is shown, the focus where the next keystroke or scan belongs: the first
    // free barcode line of an open dispensation, the first prescription of the chooser, or the DNI
    // or the code, whichever is empty. F1 and F9 also work over other screens, whose focus stays.
    void enfocar();
    // After a refusal: the entry to correct, or where the next keystroke belongs when that entry is
    // not on screen (a search by F1 or F9 over an open dispensation).
    void corregir(QLineEdit* entrada);
    void mostrarCarga();
    Dispensacion::ComponerComprobante comprobante();
    void informarGrabado(Dispensacion::Grabado grabado);

    Dispensacion::RecetaAbierta m_abierta;
    // The validation codes of the chooser's buttons.
    std::array<QString, 4> m_cval;
    bool m_grabando = false;
};
