#pragma once
// The consultation report screen tInforme: the validated order, the report text and up to two
// prescribed medicines chosen from the vademecum.
#include "orders/Consultas.h"
#include "screen/Page.h"

class QFrame;
class QListWidget;
class QPlainTextEdit;
class BuscadorVademecum;

class TInforme : public Page
{
    Q_OBJECT
public:
    static constexpr auto kPlaceholder = "Escriba aquí el informe de la atención";

    explicit TInforme(Navegador& win);

    // The report of the order just validated: its heading, the placeholder line in the memo, and
    // the screen shown.
    void abrir(const Consultas::OrdenDelInforme& orden);

    // The on-screen keyboard covers the lower part of the window: the validation success panel
    // collapses while it is shown.
    void tecladoVisible(bool visible);
    // The prescribed medicines, offered or not.
    void mostrarMedicamentos(bool mostrar);

    QFrame* pExito;
    QLabel* lExito;
    QLabel* lnroOrden;
    QLabel* ldni;
    QLabel* lPersona;
    QLabel* lSexo;
    QLabel* lfecNac;
    QLabel* lInforme;
    QPlainTextEdit* mInforme;
    QLabel* lMedicamentos;
    QWidget* lMedic1;
    QLineEdit* eInformeMedicamento1;
    QLabel* Label29;
    QWidget* lMedic2;
    QLineEdit* eInformeMedicamento2;
    QLabel* Label30;
    QPushButton* Button2;
    QPushButton* Button24;
    QLabel* lDatosPrestadorInforme;
    QFrame* LayInformeMedicamentos;
    QLineEdit* eInformeBuscaMedicamento;
    QListWidget* listaInformeBuscaMedicamento;
    QPushButton* Button29;
    QPushButton* Button30;

    void mInformeEnter();
    void Button2Click();
    void Button24Click();

    // Stores the report and its medicines; false when nothing was stored.
    bool grabarInforme();

signals:
    // The report was sent; the main menu is shown.
    void informeGrabado();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BuscadorVademecum* m_buscador;
};
