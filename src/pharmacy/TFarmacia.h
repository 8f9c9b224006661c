#pragma once
// The pharmacy screen tFarmacia: finding and validating a prescription (by DNI and code, by the
// prescription's barcode, by DNI alone through the chooser of pending prescriptions, or a
// delivery order without a code), the dispensing form with its four medicine lines, and
// recording the dispensation.
#include "pharmacy/Grabacion.h"
#include "screen/Page.h"

#include <array>

class QCheckBox;
class QFrame;
class QToolButton;
namespace Dispensacion {
enum class Caso;
struct Linea;
} // namespace Dispensacion

class TFarmacia : public Page
{
    Q_OBJECT
public:
    // The chooser's validation codes and the lines' reference prices are the window's.
    TFarmacia(Navegador& win, std::array<QString, 4>& cval, std::array<double, 4>& prKairos);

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

    // The dispensing form; lines are numbered 1 to 4.
    void eFarmaciaBarrasKeyDown(int n);
    void eFarmaciaCantidadChange(int n);
    void eFarmaciaCantidadExit(int n);
    void eFarmaciaPrecioChange(int n);
    void borraClick(int n);
    bool sumaPrecios();

    // Recording and resetting.
    void bFarmaciaGrabarClick();
    void bFarmaciaCancelarGrabadoClick();

    QLineEdit* barras(int n) const { return eFarmaciaBarras[size_t(n - 1)]; }
    QLineEdit* cantidad(int n) const { return eFarmaciaCantidad[size_t(n - 1)]; }
    QLineEdit* precio(int n) const { return eFarmaciaPrecio[size_t(n - 1)]; }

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
    QWidget* layFarmaciaCarga;
    std::array<QLineEdit*, 4> eFarmaciaBarras{};
    std::array<QLineEdit*, 4> eFarmaciaCantidad{};
    std::array<QLineEdit*, 4> eFarmaciaPrecio{};
    std::array<QToolButton*, 4> borra{};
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
    void buildEntry(QWidget* content);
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
    void prepararCarga();
    void mostrarCarga();
    void ValidacionSinCodigo();
    Dispensacion::ComponerComprobante comprobante();
    Dispensacion::Linea linea(int n);
    std::array<Dispensacion::Linea, 4> lineas();

    double& prKairos(int n);
    int& cMedicamentoPrecio(int n);
    QString& cval(int n);

    // The delivery order of the last no-code validation: its key and coverage.
    QString m_cinternoEntrega;
    double m_coberturaEntrega = 0;
    // The plan of the prescription found by code.
    int m_cplan = 0;
    std::array<QString, 4>& m_cval;
    std::array<double, 4>& m_prKairos;
    bool m_grabando = false;
};
