#pragma once
#include "app/Page.h"

class TFarmacia : public Page
{
    Q_OBJECT
public:
    explicit TFarmacia(TFMulti& win);
};
