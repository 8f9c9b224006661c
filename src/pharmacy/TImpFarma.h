#pragma once
#include "app/Page.h"

class TImpFarma : public Page
{
    Q_OBJECT
public:
    explicit TImpFarma(TFMulti& win);
};
