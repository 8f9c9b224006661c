#pragma once
// The price enquiry tConsultaMedicamentos: a scanned barcode answered with the medicine's name,
// its unit price and its sale type. Writes nothing.
#include "screen/Page.h"

class TConsultaMedicamentos : public Page
{
    Q_OBJECT
public:
    explicit TConsultaMedicamentos(Navegador& win);

    // The side menu's "Consultar Medicamento": an empty enquiry, the focus in the barcode.
    void SpeedButton10Click();
    // Enter in the barcode: the enquiry.
    void Edit18KeyDown();
    // Back to the pharmacy screen.
    void SpeedButton13Click();

    QLineEdit* Edit18;
    QLabel* Label70;
    QLabel* Label71;
    QPushButton* SpeedButton13;

signals:
    void volverAFarmacia();
};
