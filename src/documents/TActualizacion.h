#pragma once
#include "app/Page.h"

class TActualizacion : public Page
{
    Q_OBJECT
public:
    explicit TActualizacion(TFMulti& win);
};
