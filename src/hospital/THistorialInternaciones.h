#pragma once
// The hospitalisation history: tHistorialInternaciones lists the clinic's admissions discharged in
// the last three months, tInterDeta shows one of them with its practices and medicines.
#include "screen/Page.h"

class ListaInternados;
class QPlainTextEdit;

class THistorialInternaciones : public Page
{
    Q_OBJECT
public:
    explicit THistorialInternaciones(TFMulti& win);

    // The main menu's "Historial Internaciones": the list read afresh.
    void bHistorialInternacionesClick();
    // "Atrás": the main menu, the connection closed.
    void Button36Click();

    QLineEdit* Edit11;
    QLabel* Label42;
    ListaInternados* ListView1;
    QPushButton* Button33;
    QPushButton* Button36;
};

class TInterDeta : public Page
{
    Q_OBJECT
public:
    explicit TInterDeta(TFMulti& win);

    // "Ver Detalle": the admission selected in the history.
    void Button33Click();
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
};
