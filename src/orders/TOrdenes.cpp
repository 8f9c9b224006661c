#include "orders/TOrdenes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TOrdenes::TOrdenes(TFMulti& w) : Page(w, QStringLiteral("tOrdenes"))
{
    auto* layout = new QVBoxLayout(this);
    lDatosPrestadorOrdenes = label(QStringLiteral("lDatosPrestadorOrdenes"), QString());
    eDNI = edit(QStringLiteral("eDNI"));
    eValidacion = edit(QStringLiteral("eValidacion"));
    Button1 = button(QStringLiteral("Button1"), QString::fromUtf8("¿Dónde encuentro el código de validación?"));
    // Attention without an order is switched off in this configuration: the button is never enabled.
    bNoPoseeOrden = button(QStringLiteral("bNoPoseeOrden"), QString::fromUtf8("¿El paciente no posee una orden? Presione aquí"));
    bNoPoseeOrden->setEnabled(false);
    bMenuPrincipal = button(QStringLiteral("bMenuPrincipal"), QString::fromUtf8("Volver al menú principal"));
    for (QWidget* c : std::initializer_list<QWidget*>{lDatosPrestadorOrdenes, eDNI, eValidacion, Button1,
                                                      bNoPoseeOrden, bMenuPrincipal})
        layout->addWidget(c);
    layout->addStretch(1);
}
