#pragma once
// The discharge tAlta: the physician who signs it, the report, the date and time of leaving.
#include "screen/Page.h"

class QDateEdit;
class QPlainTextEdit;
class QTimeEdit;

class TAlta : public Page
{
    Q_OBJECT
public:
    explicit TAlta(TFMulti& win);

    // The detail's "Alta": leaving now, the focus in the physician.
    void abrir();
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

private:
    void vaciar();
};
