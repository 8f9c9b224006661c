#pragma once
// A medicine in the insurer's price list, found by its barcode (the price lookup of the dispensing
// form and of the price enquiry).
#include <QString>
#include <optional>

class NamedQuery;

struct PrecioMedicamento
{
    qint64 cmedicamentoPrecio = 0;
    QString nombre;
    double prVenta = 0;
    QString codigoVenta;
    QString tipoVenta; // the sale type's name
    bool ventaLibre() const { return codigoVenta == u"1"; }
};

// Looks the barcode up with qMedicamentos, bound as it is typed; nullopt when it is not listed.
// The query is left closed.
std::optional<PrecioMedicamento> buscarPrecio(NamedQuery& qMedicamentos, const QString& cbarra);

// The price enquiry's answer: the name, "Valor $" and the price in the system's number format,
// "Tipo de venta : " and the sale type, one per line.
QString textoConsultaPrecio(const PrecioMedicamento& precio);
