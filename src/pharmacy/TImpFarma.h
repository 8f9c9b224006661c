#pragma once
// The voucher screen tImpFarma: the dispensation voucher composed after recording, printed (one or
// two pages, as one job on the counter's printer), or left.
#include "pharmacy/Comprobante.h"
#include "screen/Page.h"

class PrintQueue;
class QPlainTextEdit;

class TImpFarma : public Page
{
    Q_OBJECT
public:
    explicit TImpFarma(Navegador& win);

    // The voucher of a dispensation just recorded: its first page (medicines 1 and 2) into the
    // memo; the print run adds the second page (medicines 3 and 4) when there is one.
    void imprimir_comp_farmacia(const Comprobante::Datos& comprobante);
    void imprimir_comp_farmacia2();
    // Shows the screen with the voucher the memo holds.
    void verComprobante();
    // The print run on the printer chosen the first time (F5, "Imprimir"), or on one chosen now in
    // the print dialog (Shift+F5, "Elegir impresora…").
    void FarmaciaImprimirClick();
    void FarmaciaElegirImpresoraClick();
    bool ImprimirExecute(bool elegirImpresora);
    void FarmaciaCancelarImpresionClick();
    // The reprint of an earlier dispensation into the memo, and the voucher screen shown; its print
    // run prints that one page.
    void mostrarReimpresion(const QStringList& comprobante);
    // A voucher is still in the memo.
    bool tieneComprobante() const;

    QLineEdit* Edit16;
    QLabel* Label6;
    QPlainTextEdit* mImpFarma;
    QPushButton* FarmaciaImprimir;
    QPushButton* FarmaciaElegirImpresora;
    QPushButton* FarmaciaCancelarImpresion;

signals:
    // "Salir", or the print run ended: the dispensing form reset and the pharmacy screen shown.
    void volverAFarmacia();

private:
    void mostrar(const QStringList& lineas);
    void imprimir(bool elegirImpresora);

    bool m_reimpresion = false;
    Comprobante::Datos m_comprobante;
    PrintQueue* m_impresion;
};
