#pragma once
// The dispensing form layFarmaciaCarga: its four medicine lines, each a barcode entry, a quantity,
// a unit price and an eraser, and the total of the lines. The form holds the lines' values and
// renders them: what the pharmacist types goes into a line, what the form sets goes through its
// entry into the line, and a line locked on a looked-up medicine makes its barcode entry
// read-only. Enter on a barcode looks the package up in the price list; Enter on a quantity or a
// price goes on to the next line (from the last price, to what the screen names); a package
// scanned into a field that does not take it goes to the first free line. Lines are numbered 1
// to 4.
#include "pharmacy/Dispensacion.h"

#include <QWidget>
#include <array>

class NamedQuery;
class QLineEdit;
class QToolButton;

class FormularioDispensa : public QWidget
{
    Q_OBJECT
public:
    // `medicamentos`: the price list's query of the barcode lookup.
    FormularioDispensa(NamedQuery& medicamentos, QWidget* parent);

    QLineEdit* barras(int n) const { return m_barras[size_t(n - 1)]; }
    QLineEdit* cantidad(int n) const { return m_cantidad[size_t(n - 1)]; }
    QLineEdit* precio(int n) const { return m_precio[size_t(n - 1)]; }
    QToolButton* borra(int n) const { return m_borra[size_t(n - 1)]; }
    // Makes the form's total, eFarmaciaPrecioTotal, where the screen shows it (below the form); the
    // form keeps it up to date.
    QLineEdit* crearTotal(QWidget* parent);
    // Where Enter in the last price puts the focus.
    void setSiguiente(QWidget* siguiente) { m_siguiente = siguiente; }

    const Dispensacion::LineaDispensa& linea(int n) const { return m_lineas[size_t(n - 1)]; }
    Dispensacion::LineaDispensa& linea(int n) { return m_lineas[size_t(n - 1)]; }
    std::array<Dispensacion::LineaDispensa, 4>& lineas() { return m_lineas; }

    // For a new prescription: price codes and reference prices 0, every line cleared, no total.
    void preparar();
    // Before recording: an empty price reads "0", a quantity that is not one reads "1", and every
    // price is normalised.
    void completar();
    // After recording or cancelling: prices "0", quantities "1", barcodes emptied.
    void vaciar();
    // The focus where the next scan belongs: the first free barcode entry, else the last quantity.
    void enfocar();

    void eFarmaciaBarrasKeyDown(int n);
    void eFarmaciaCantidadChange(int n);
    void eFarmaciaCantidadExit(int n);
    void eFarmaciaPrecioChange(int n);
    void borraClick(int n);
    bool sumaPrecios();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bloquear(int n, bool bloqueada);
    // Where a package scanned into a field that does not take it goes: the first line without a
    // package, unless that line is locked.
    QLineEdit* libre() const;

    NamedQuery& m_medicamentos;
    std::array<Dispensacion::LineaDispensa, 4> m_lineas;
    std::array<QLineEdit*, 4> m_barras{};
    std::array<QLineEdit*, 4> m_cantidad{};
    std::array<QLineEdit*, 4> m_precio{};
    std::array<QToolButton*, 4> m_borra{};
    QLineEdit* m_total = nullptr;
    QWidget* m_siguiente = nullptr;
};
