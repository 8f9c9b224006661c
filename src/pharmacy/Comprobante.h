#pragma once
// The dispensation voucher: plain-text items that the voucher screen shows one per memo line and
// prints joined by line breaks, so that the boxes' price stubs can be stuck on it and the affiliate
// can sign it.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Batch;
class TSeguridad;

namespace Comprobante {

// A medicine as the dispensing form shows it.
struct Medicamento
{
    QString nombre;
    QString precio;
    QString cantidad;
};

// First page: the order, the affiliate and medicines 1 and 2 (the block of medicine 2 is always
// there).
QStringList pagina1(const QDate& fecha, const QString& orden, const QString& sigla, const QString& plan,
                    const QString& cobertura, const QString& persona, const Medicamento& m1,
                    const Medicamento& m2);
// Second page: medicines 3 and 4.
QStringList pagina2(const QDate& fecha, const QString& orden, const QString& persona, const Medicamento& m3,
                    const Medicamento& m4);

// A stored line of an earlier dispensation.
struct LineaEntregada
{
    QString presentacion;
    double precio = 0;
    QString cantidad;
};
// The reprint of an earlier dispensation: every stored line on one page.
QStringList reimpresion(const QDate& fecha, const QString& orden, const QString& sigla, const QString& plan,
                        const QString& porcentaje, bool pmi, const QString& persona, const QString& dni,
                        const QList<LineaEntregada>& lineas);

// The affiliate key of the voucher lookup: decimal digits only; none for an empty or other text.
std::optional<qint64> claveAfiliado(const QString& cinternoafiliado);

// What the voucher of a dispensation shows.
struct Datos
{
    QString orden;
    QString sigla;
    QString plan;
    QString cobertura; // as the form shows it, with its "%"
    QString persona;   // the affiliate's lines
    std::array<Medicamento, 4> medicamentos;
    // Medicines 3 and 4 go on a second page.
    bool segundaPagina() const
    {
        return !medicamentos[2].nombre.isEmpty() || !medicamentos[3].nombre.isEmpty();
    }
};
// The voucher's affiliate: the insurer's acronym and the plan, read by qAfiliados.
struct Afiliado
{
    QString sigla;
    QString plan;
};
// Queues the voucher's affiliate lookup in `batch` (it travels with the recording's lines); false,
// with nothing queued, when the affiliate key is not a number.
bool pedirAfiliado(TSeguridad& db, Batch& batch, const QString& cinternoafiliado);
// What that lookup found, once the batch has run.
Afiliado afiliado(TSeguridad& db);
QStringList pagina1(const QDate& fecha, const Datos& d);
QStringList pagina2(const QDate& fecha, const Datos& d);

} // namespace Comprobante
