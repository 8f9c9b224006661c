#pragma once
// The main menu tPrincipal ("Inicio"): the provider data line, the menu buttons and the
// announcements area.
#include "screen/Page.h"

class QTimer;

class TPrincipal : public Page
{
    Q_OBJECT
public:
    explicit TPrincipal(Navegador& win);

    // The announcements are looked up 3 s after start, and every 3 s until one lookup succeeds.
    void startNovedades();
    void tNovedadesTimer();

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
    QTimer* tNovedades;

private:
    bool m_buscando = false;
};
