#pragma once
// The signed-in provider and branch: what the sign-in found, held by the main window and handed
// to the screens that work for it. Plain values; the sign-in fills them, the log-off clears the
// provider's kind.
#include <QString>

struct Sesion
{
    int cprestador = 0;
    QString prestador;
    // The branch's CUIT as decimal digits (empty while nobody is signed in).
    QString cuil;
    int esFarmacia = 0;
    int EsClinica = 0;
    // The internal key of the order validated last (empty while none is).
    QString cinterno;
    // The provider's line shown at the top of its screens, and the pharmacy's shorter one.
    QString lineaPrestador;
    QString lineaFarmacia;
};
