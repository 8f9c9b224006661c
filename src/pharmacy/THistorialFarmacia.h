#pragma once
// The pharmacy's history tHistorialFarmacia: its dispensations of the last 90 days, searched by
// order number or DNI, with the reprint of an order's voucher and the annulment of its
// dispensation.
#include "screen/Page.h"

class QTableWidget;

class THistorialFarmacia : public Page
{
    Q_OBJECT
public:
    explicit THistorialFarmacia(Navegador& win);

    // "Ver Historial": loads the history and shows it (nothing happens without rows).
    void bFarmaciaHistorialClick();
    // Enter in the search entry.
    void eBuscarOrdenKeyDown();
    // Reprint of the selected order's voucher.
    void Image8Click();
    // Annulment of the selected order's dispensation, and its help.
    void Button42Click();
    void Button43Click();
    // "Atrás": back to the pharmacy screen.
    void Button35Click();

    QLabel* lHistorialFarmacia;
    QLineEdit* Edit10;
    QLabel* Label40;
    QLineEdit* eBuscarOrden;
    QTableWidget* grillaHistorialFarmacia;
    QPushButton* Button35;
    QPushButton* Button42;
    QPushButton* Button43;
    QPushButton* Image8;

signals:
    // The reprint of an order's voucher, onto the voucher screen.
    void reimpresion(const QStringList& comprobante);
    void volverAFarmacia();

private:
    // Loads the history filtered by `busqueda` (all for an empty one) and shows it when it has
    // rows. The number of rows; none when the lookup failed (after its messages).
    std::optional<int> cargar(const QString& busqueda);
    // The whole history read again, after an order's row was found stale or annulled; the keys
    // go to the search entry.
    void releer();
    int filaActual() const;
};
