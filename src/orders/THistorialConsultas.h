#pragma once
#include "app/Page.h"

class THistorialConsultas : public Page
{
    Q_OBJECT
public:
    explicit THistorialConsultas(TFMulti& win);
};
