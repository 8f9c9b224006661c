#pragma once
#include "app/Page.h"

class TActualizacion : public Page
{
    Q_OBJECT
public:
    explicit TActualizacion(TFMulti& win);

    // Downloads the published version and puts it in place of this program.
    void DescargarNuevaVersion();
};
