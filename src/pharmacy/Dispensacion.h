#pragma once
// The pharmacy counter's rules that need no screen: how a search is chosen, the barcode, quantity
// and price rules of the dispensing form, the running total, and the statements that record a
// dispensation (values always as named parameters).
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace Dispensacion {

// The search button decides on the lengths of the DNI and the validation code.
enum class Busqueda { ListadoPorDni, DniNoValido, CodigoNoValido, PorCodigo };
Busqueda decidirBusqueda(const QString& dni, const QString& codigo);

// Text of a chooser button for one pending prescription.
QString textoBotonReceta(const QString& prestador, const QString& ordenCompleta, const QDate& emision,
                         const QString& sucursal);

// The maternal and infant plan is offered to women of any age and to boys up to two years.
bool ofrecePMI(const QString& sexo, double edad);

// A scanned barcode on dispensing line 1 to 4, before it is looked up.
enum class Lectura { Valida, Corta, ConLetras };
Lectura revisarCodigoBarras(const QString& codigo, int linea);

// A quantity field holds a whole number of one or two digits.
std::optional<int> cantidad(const QString& texto);

// A price field after any change: repaired until it reads as a number in the regional format
// (first "." to ",", first blank to ",", first "," to "."; each repair is checked again from the
// start), "0" when nothing helps.
QString repararPrecio(const QString& texto);
// A price field before recording: first "." to ",", else first "," to ".", else "0".
QString normalizarPrecio(const QString& texto);

// The total of the form: quantity times unit price for each line (an empty price counts 0),
// summed in line order without rounding. None when a priced line's quantity or its price does
// not read as a number.
std::optional<double> sumaPrecios(const std::array<QString, 4>& cantidades,
                                  const std::array<QString, 4>& precios);

// One line of the dispensing form. Its barcode field shows the barcode typed or scanned until a
// lookup finds the medicine; then the medicine's name, locked. The price code and the reference
// price describe the line only while it is locked: clearing the line keeps them.
struct LineaDispensa
{
    QString codigoBarras;
    QString nombre;
    QString cantidad = QStringLiteral("1"); // as typed
    QString precio;                         // unit price, in the system's number format
    double precioReferencia = 0;            // the price list's unit price
    int cMedicamentoPrecio = 0;
    bool bloqueada = false;
    // The text of the barcode field.
    const QString& medicamento() const { return bloqueada ? nombre : codigoBarras; }
};

// Recording ---------------------------------------------------------------------------------------

// How the lines of a prescription are written.
enum class Caso { LineasExistentes, SinLineas, Ninguno };
Caso casoGrabado(int cantidadMedicamentos, int cantidadMedicamentos2);

// The statement that writes a line: an update of its prescribed line, an insert with its reference
// price (two texts, with and without a blank before PR_KAIROS, which the server reads alike), or an
// insert on a delivery order found without a code (no reference price).
enum class Escritura { Actualizar, Insertar, InsertarConEspacio, SinCodigo };

struct Paso
{
    int linea = 0;
    bool insertar = false;
    bool espacioAntesDeKairos = false; // the INSERT text of this line
    Escritura escritura() const
    {
        if (!insertar)
            return Escritura::Actualizar;
        return espacioAntesDeKairos ? Escritura::InsertarConEspacio : Escritura::Insertar;
    }
};
// The statement of each filled line, in line order. An empty medicine field writes nothing.
QList<Paso> planGrabado(Caso caso, int cantidadMedicamentos2, const std::array<bool, 4>& lineaConMedicamento);

// A line as it is written.
struct Linea
{
    int ndetalle = 0;
    QString medicamento; // the medicine field (the name after a lookup)
    int cantidad = 0;
    double precio = 0; // unit price charged
    double kairos = 0; // reference price of the price list
    qint64 cmedicamentoPrecio = 0;
};

struct Sentencia
{
    QString sql;
    QList<QPair<QString, QVariant>> params;
};

// The statement that writes `linea` to the order `cinterno` as dispensed by `cprestador`. An update
// changes only a line not yet dispensed: a line that another recording dispensed first, or that
// does not exist, matches no row.
Sentencia escribirLinea(Escritura escritura, const Linea& linea, const QString& cinterno, int cprestador);

// The lines that hold a medicine: the ones a recording writes.
int lineasConMedicamento(const std::array<Linea, 4>& lineas);
// How many of those lines the order holds as the pharmacy's recording left them (dispensed by it,
// with their price code and quantity): a recording whose answer was lost is stored when it counts
// them all.
Sentencia contarLineasEntregadas(const std::array<Linea, 4>& lineas, const QString& cinterno, int cprestador);

} // namespace Dispensacion
