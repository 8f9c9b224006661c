#pragma once
// The admission notice tInternacionDenuncia: the affiliate chosen in the lookup, the diagnosis,
// the date and time of admission and the treating physician, sent as a new admission.
#include "affiliates/Afiliados.h"
#include "screen/Page.h"

class QDateEdit;
class QTimeEdit;
class QRadioButton;

class TInternacionDenuncia : public Page
{
    Q_OBJECT
public:
    explicit TInternacionDenuncia(Navegador& win);

    // Opened by the affiliate screen's "Siguiente" with the affiliate it shows and its affiliation:
    // admission now.
    void nuevaDenuncia(const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual);
    void bEnviarDenunciaClick();

    QLineEdit* Edit2;
    QLabel* Label7;
    QLabel* ldenunciaDNI;
    QLabel* ldenunciaPersona;
    QLabel* lDenunciaFEC_NAC;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLabel* Label8;
    QLineEdit* denunciaDiagnostico;
    QDateEdit* denunciaFechaIngreso;
    QTimeEdit* denunciaHoraIngreso;
    QLineEdit* denunciaMedico;
    QPushButton* bEnviarDenuncia;
    QPushButton* Button9;

signals:
    // "Volver": back to the inpatient list.
    void volverAInternados();
    // The notice was sent: the inpatient list read afresh.
    void verInternados();

private:
    AfiliadoActual m_afiliado;
};
