#pragma once
// The order validation screen tOrdenes: the patient's DNI loads the pending orders addressed to
// the provider, the order's validation code records the consultation and opens the report.
#include "orders/Consultas.h"
#include "screen/Page.h"

class QFrame;

class TOrdenes : public Page
{
    Q_OBJECT
public:
    explicit TOrdenes(Navegador& win);

    // Back on this screen from the help picture: the focus in the DNI or the code, whichever is
    // still to be typed.
    void mostrar();
    // The DNI and the code emptied (a report sent, the main menu chosen).
    void vaciar();

    QLineEdit* Edit1;
    QLabel* lDatosPrestadorOrdenes;
    QLineEdit* eDNI;
    QPushButton* Button31;
    QFrame* pValidacion;
    QLineEdit* eValidacion;
    QPushButton* Button32;
    QPushButton* Button1;
    QPushButton* bNoPoseeOrden;
    QPushButton* bMenuPrincipal;

    void bPrincipalAtencionClick();
    void eDNIKeyDown(int key);
    void Button31Click();
    void eValidacionKeyDown(int key);
    void Button32Click();
    void Button1Click();
    void bMenuPrincipalClick();

    void validar_DNI();
    void validar_orden();
    void validacion();

signals:
    // The order validated: its report is written now.
    void informeDe(const Consultas::OrdenDelInforme& orden);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abrirInforme();
};
