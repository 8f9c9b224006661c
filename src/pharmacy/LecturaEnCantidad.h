#pragma once
// A package scanned while the focus is in a field of the form that does not take it: a line's
// quantity (after the previous package's lookup, before Enter was pressed there), a price, or a
// line that already holds a package (both read-only). A barcode scanner types its digits a few
// milliseconds apart; a person types a quantity far slower. Digits that come that fast and do not
// fit in the field (more than a quantity's two characters; any, in a read-only field) are a
// barcode: the field gets back the text it had before them, and the digits go on in the first
// free barcode entry, where the scanner's Enter then looks the package up. Without a free line
// the reading is dropped and the field kept.
#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

class LecturaEnCantidad : public QObject
{
public:
    // `libre()`: the barcode entry a reading goes to, or null.
    LecturaEnCantidad(std::function<QLineEdit*()> libre, QObject* parent);
    void vigilar(QLineEdit* campo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QLineEdit*()> m_libre;
    // The field the current run of fast digits is typed in, its text before them, the digits and
    // when the last one came.
    QLineEdit* m_campo = nullptr;
    QString m_antes;
    QString m_digitos;
    ulong m_ultima = 0;
    // A reading with nowhere to go: the rest of its digits are dropped.
    bool m_descartando = false;
};
