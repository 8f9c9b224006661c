#pragma once
// The discharge tAlta: the physician who signs it, the report, the date and time of leaving.
#include "hospital/Internaciones.h"
#include "screen/Page.h"

class QDateEdit;
class QPlainTextEdit;
class QTimeEdit;

class TAlta : public Page
{
    Q_OBJECT
public:
    explicit TAlta(Navegador& win);

    // The detail's "Alta" for its inpatient: leaving now, the focus in the physician.
    void abrir(const Internaciones::Internado& internado);
    void Button22Click();
    void Button23Click();

    static constexpr int kLargoMedico = 70;
    static constexpr int kLargoInforme = 300;

    QLineEdit* Edit8;
    QLineEdit* eMedicoAlta;
    QPlainTextEdit* mInformeAlta;
    QDateEdit* eFechaAlta;
    QTimeEdit* eHoraAlta;
    QPushButton* Button22;
    QPushButton* Button23;

signals:
    // The detail of the inpatient as it now stands (discharged by another desk meanwhile).
    void detalleDe(const Internaciones::Internado& internado);
    // The discharge was stored: the inpatient list read afresh.
    void verInternados();
    // "Cancelar": back to the detail.
    void volverAlDetalle();

private:
    void vaciar();

    Internaciones::Internado m_internado;
};
