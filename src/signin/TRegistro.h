#pragma once
// The access-key change tRegistro, reached from the sign-in screen without signing in.
#include "screen/Page.h"

class QFrame;

class TRegistro : public Page
{
    Q_OBJECT
public:
    explicit TRegistro(Navegador& win);

    // "Modificar clave de acceso" on the sign-in screen.
    void Button4Click();
    // "Aceptar", or Enter in the repeated key.
    void Button5Click();
    // "Volver".
    void Button50Click();

signals:
    // The key change reads the provider rows again: the sign-in's branch list goes.
    void retirarSucursales();
    // Back to the sign-in screen.
    void volverAlIngreso();

private:
    void volver();

    QFrame* pDatos;
    QFrame* pClave;
    QLineEdit* eCuilNuevaClave;
    QLineEdit* eClaveAnterior;
    QLineEdit* eClave1;
    QLineEdit* eClave2;
};
