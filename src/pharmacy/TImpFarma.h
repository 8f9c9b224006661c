#pragma once
// The voucher screen tImpFarma: the dispensation voucher composed after recording, printed one or
// two pages at a time, or left.
#include "pharmacy/Comprobante.h"
#include "screen/Page.h"

class QPlainTextEdit;

class TImpFarma : public Page
{
    Q_OBJECT
public:
    explicit TImpFarma(TFMulti& win);

    // The voucher of a dispensation just recorded: its first page (medicines 1 and 2) into the
    // memo; the print run adds the second page (medicines 3 and 4) when there is one.
    void imprimir_comp_farmacia(const Comprobante::Datos& comprobante);
    void imprimir_comp_farmacia2();
    // Shows the screen with the voucher the memo holds.
    void verComprobante();
    void FarmaciaImprimirClick();
    bool ImprimirExecute();
    void FarmaciaCancelarImpresionClick();
    // The reprint of an earlier dispensation into the memo, and the voucher screen shown; its print
    // run prints that one page.
    void mostrarReimpresion(const QStringList& comprobante);

    QLineEdit* Edit16;
    QLabel* Label6;
    QPlainTextEdit* mImpFarma;
    QPushButton* FarmaciaImprimir;
    QPushButton* FarmaciaCancelarImpresion;

private:
    void mostrar(const QStringList& lineas);

    bool m_reimpresion = false;
    Comprobante::Datos m_comprobante;
};
