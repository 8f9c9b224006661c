#pragma once
// The main menu tPrincipal ("Inicio"): the provider data line, the menu buttons and the
// announcements area.
#include "app/Page.h"

class TPrincipal : public Page
{
    Q_OBJECT
public:
    explicit TPrincipal(TFMulti& win);

    QLabel* lDatosPrestadorPrincipal;
    QPushButton* bPrincipalAtencion;
    QPushButton* bPrincipalInternacion;
    QPushButton* SpeedButton1;
    QPushButton* bHistorialInternaciones;
    QPushButton* bCierresPrestadores;
    QPushButton* Button6;
    QWidget* layNovedades;
    QLabel* lNovedadesTitulo;
    QLabel* lNovedadesTexto;
    QLabel* lNovedadesURL;
};
