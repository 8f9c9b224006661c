#pragma once
// The order validation screen tOrdenes.
#include "app/Page.h"

class TOrdenes : public Page
{
    Q_OBJECT
public:
    explicit TOrdenes(TFMulti& win);

    QLabel* lDatosPrestadorOrdenes;
    QLineEdit* eDNI;
    QLineEdit* eValidacion;
    QPushButton* bMenuPrincipal;
    QPushButton* bNoPoseeOrden;
    QPushButton* Button1;
};
