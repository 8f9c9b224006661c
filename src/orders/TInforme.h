#pragma once
#include "app/Page.h"

class TInforme : public Page
{
    Q_OBJECT
public:
    explicit TInforme(TFMulti& win);
};
