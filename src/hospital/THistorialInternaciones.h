#pragma once
// The hospitalisation history: tHistorialInternaciones lists the clinic's admissions discharged in
// the last three months, tInterDeta shows one of them with its practices and medicines.
#include "hospital/Internaciones.h"
#include "screen/Page.h"

class ListaInternados;
class QPlainTextEdit;

class THistorialInternaciones : public Page
{
    Q_OBJECT
public:
    explicit THistorialInternaciones(Navegador& win);

    // The main menu's "Historial Internaciones": the list read afresh.
    void bHistorialInternacionesClick();
    // "Ver Detalle", or Enter on the list: the selected admission's detail.
    void Button33Click();
    // "Atrás": the main menu, the connection closed.
    void Button36Click();
    // Back on the list from the detail, the focus on it.
    void mostrar();

    QLineEdit* Edit11;
    QLabel* Label42;
    ListaInternados* ListView1;
    QPushButton* Button33;
    QPushButton* Button36;

signals:
    void detalleDe(const Internaciones::Internado& internado);
};

class TInterDeta : public Page
{
    Q_OBJECT
public:
    explicit TInterDeta(Navegador& win);

    // The detail of an admission of the history.
    void mostrar(const Internaciones::Internado& internado);
    void Button40Click();

    QLineEdit* Edit12;
    QLabel* Label43;
    QLabel* Label44;
    QLabel* Label45;
    QLabel* Label46;
    QLabel* Label47;
    QLabel* Label48;
    QLabel* Label50;
    QPlainTextEdit* listaInterDeta;
    QPushButton* Button40;

signals:
    // "Atrás": back to the history.
    void volverAlHistorial();
};
