#pragma once
// The help page tAyuda: where the validation code is printed on an order.
#include "screen/Page.h"

class TAyuda : public Page
{
    Q_OBJECT
public:
    explicit TAyuda(Navegador& win);

    // "Regresar a Validación de Ordenes": back to the screen that asked for help.
    void Button3Click();

signals:
    void volverAFarmacia();
    void volverAOrdenes();
};
