#pragma once
// The transfer request tTraslado: a form only, nothing of it is stored or sent. Its province box
// lists the provinces in force when the screen is shown; leaving it lists that province's
// localities. And tInternacionesOpcionesTraslados, the notice that transfers are not available
// yet, which the detail's "+ Traslado" leads to.
#include "screen/Page.h"

class QComboBox;

class TTraslado : public Page
{
    Q_OBJECT
public:
    explicit TTraslado(Navegador& win);

    // Leaving the province box: its localities.
    void ComboProvinciaExit();
    void Button13Click();
    void Button14Click();

    QLineEdit* Edit4;
    QLabel* trasladoNombre;
    QLineEdit* trasladoDiagnostico;
    QLineEdit* trasladoSolicita;
    QLineEdit* trasladoPractica;
    QComboBox* ComboProvincia;
    QComboBox* comboLocalidad;
    QLineEdit* trasladoDestino;
    QLineEdit* trasladoRecibe;
    QLabel* lTrasladoRecordatorio;
    QPushButton* Button13;
    QPushButton* Button14;

signals:
    // Back to the inpatient's detail.
    void volverAlDetalle();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void llenarProvincias();
};

class TInternacionesOpcionesTraslados : public Page
{
    Q_OBJECT
public:
    explicit TInternacionesOpcionesTraslados(Navegador& win);

    QLabel* lTraslados;
    QPushButton* Button21;

signals:
    // "Volver": back to the inpatient's detail.
    void volverAlDetalle();
};
