#pragma once
// The inpatient list tInternaciones: the clinic's open admissions of the last three months, the
// way to their detail and to a new admission notice.
#include "hospital/Internaciones.h"
#include "screen/Page.h"

class ListaInternados;

class TInternaciones : public Page
{
    Q_OBJECT
public:
    explicit TInternaciones(Navegador& win);

    // The main menu's "Internaciones": the list read afresh.
    void bPrincipalInternacionClick();
    // "Detalle de Internación", or Enter on the list: the selected inpatient's detail.
    void SpeedButton2Click();
    // "+ Denuncia de Internación": the affiliate lookup for an admission.
    void bCargarInternacionClick();
    // Back to the list (from the notice and the detail).
    void Button9Click();

    QLabel* ldatosPrestadorInternacion;
    QLineEdit* LInternacionesTitulo;
    ListaInternados* listaInt;
    QPushButton* SpeedButton2;
    QPushButton* bCargarInternacion;
    QPushButton* Button18;

signals:
    void detalleDe(const Internaciones::Internado& internado);
    // The affiliate lookup, opened for an admission notice.
    void afiliadoParaDenuncia();
    // "Volver": the main menu, the affiliate lookup left empty.
    void volverAlMenu();
};
