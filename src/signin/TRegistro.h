#pragma once
// The access-key change tRegistro, reached from the sign-in screen without signing in.
#include "screen/Page.h"

class QFrame;

class TRegistro : public Page
{
    Q_OBJECT
public:
    explicit TRegistro(TFMulti& win);

    // "Modificar clave de acceso" on the sign-in screen.
    void Button4Click();
    // "Aceptar", or Enter in the repeated key.
    void Button5Click();
    // "Volver".
    void Button50Click();

private:
    void volver();

    QFrame* pDatos;
    QFrame* pClave;
    QLineEdit* eCuilNuevaClave;
    QLineEdit* eClaveAnterior;
    QLineEdit* eClave1;
    QLineEdit* eClave2;
};
