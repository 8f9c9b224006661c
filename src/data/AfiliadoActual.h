#pragma once
// The affiliation the affiliate lookup made current: handed with the affiliate it showed to the
// screen that goes on with it (the attention without an order, the admission notice).
#include <QString>

struct AfiliadoActual
{
    int cafiliado = 0;
    int cpersona = 0;
    QString persona;
    int cplan = 0;
};
