/*
 * Holds the dispensing counter's rules, free of widgets and database handles, so the form and the
 * recording code share them. Text fields are judged by length and pattern, and prices are read
 * through RegionalFormat. On the recording side, a prescription's line counts become a plan of
 * Paso steps, which escribirLinea renders as parameterised SQL. The only state kept between calls
 * is two compiled regular expressions held in function-local statics.
 */
#include "pharmacy/Dispensacion.h"

#include "platform/RegionalFormat.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace Dispensacion {

// The empty-code listing is tried first, so a 7-character DNI with no code lists prescriptions. A
// 6-character DNI yields DniNoValido whatever the code, and "1234567" with code "123" yields
// CodigoNoValido.
Busqueda decidirBusqueda(const QString& dni, const QString& codigo)
{
    if (codigo.isEmpty() && dni.size() > 6)
        return Busqueda::ListadoPorDni;
    if (dni.size() < 7)
        return Busqueda::DniNoValido;
    if (codigo.size() < 5)
        return Busqueda::CodigoNoValido;
    return Busqueda::PorCodigo;
}

QString textoBotonReceta(const QString& prestador, const QString& ordenCompleta, const QDate& emision,
                         const QString& sucursal)
{
    return QStringLiteral("Prestador: ") + prestador + QStringLiteral("\nORDEN: ") + ordenCompleta +
           QString::fromUtf8("    EMISIÓN: ") + RegionalFormat::formatDate(emision) +
           QStringLiteral("\nSUCURSAL: ") + sucursal;
}

// Only "M" older than 2 is refused. An age of exactly 2 still gets the offer, and so does any
// other text in sexo, including an empty one.
bool ofrecePMI(const QString& sexo, double edad)
{
    return !(sexo == u"M" && edad > 2);
}

Lectura revisarCodigoBarras(const QString& codigo, int linea)
{
    if (linea <= 2 && codigo.size() < 4)
        return Lectura::Corta;
    static const QRegularExpression letra(QStringLiteral("[a-zA-Z]"));
    if (codigo.contains(letra))
        return Lectura::ConLetras;
    return Lectura::Valida;
}

std::optional<int> cantidad(const QString& texto)
{
    // The pattern is anchored: "0" and "07" are accepted (as 0 and 7), while "", "100", " 5" and
    // "-1" give no value.
    static const QRegularExpression entero(QStringLiteral("^[0-9]{1,2}$"));
    if (!entero.match(texto).hasMatch())
        return std::nullopt;
    return texto.toInt();
}

namespace {

bool esNumero(const QString& texto)
{
    return RegionalFormat::parseNumber(texto).has_value();
}

// Only the first occurrence changes: "1.234.5" with '.' to ',' becomes "1,234.5".
QString reemplazarPrimero(QString texto, QChar de, QChar a)
{
    const qsizetype i = texto.indexOf(de);
    if (i >= 0)
        texto[i] = a;
    return texto;
}

} // namespace

QString repararPrecio(const QString& texto)
{
    // Each repair is a new change of the field, checked again from the first step; a text seen
    // before would repeat forever, so it ends in "0".
    QSet<QString> vistos;
    QString t = texto;
    // Each pass changes one character: dots go first, then blanks, then a comma becomes a dot,
    // which the next pass turns back into a comma. So "12,5", where neither it nor "12.5" reads,
    // returns to a text already seen and ends as "0". A text with none of the three characters
    // also ends as "0" at once.
    while (!esNumero(t)) {
        if (vistos.contains(t))
            return QStringLiteral("0");
        vistos.insert(t);
        if (t.contains(u'.'))
            t = reemplazarPrimero(t, u'.', u',');
        else if (t.contains(u' '))
            t = reemplazarPrimero(t, u' ', u',');
        else if (t.contains(u','))
            t = reemplazarPrimero(t, u',', u'.');
        else
            return QStringLiteral("0");
    }
    return t;
}

// Unlike repararPrecio, at most two swaps are tried and blanks are left alone. The second swap
// works on the first one's result, so "1.5" that reads in neither form becomes "1,5", then "1.5",
// then "0".
QString normalizarPrecio(const QString& texto)
{
    QString t = texto;
    if (!esNumero(t))
        t = reemplazarPrimero(t, u'.', u',');
    if (!esNumero(t))
        t = reemplazarPrimero(t, u',', u'.');
    if (!esNumero(t))
        t = QStringLiteral("0");
    return t;
}

std::optional<double> sumaPrecios(const std::array<QString, 4>& cantidades,
                                  const std::array<QString, 4>& precios)
{
    std::array<double, 4> importes{};
    for (size_t i = 0; i < 4; ++i) {
        // A line with an empty price adds 0 even if its quantity is unreadable. A priced line
        // needs a one- or two-digit quantity: quantity "2" with a price reading 10.5 gives 21, but
        // quantity "" with that price fails the whole sum.
        if (precios[i].isEmpty())
            continue;
        const auto c = cantidad(cantidades[i]);
        const auto p = RegionalFormat::parseNumber(precios[i]);
        if (!c || !p)
            return std::nullopt;
        // The product is taken in long double and only then narrowed to double.
        importes[i] = double(static_cast<long double>(*c) * static_cast<long double>(*p));
    }
    return ((importes[0] + importes[1]) + importes[2]) + importes[3];
}

Caso casoGrabado(int cantidadMedicamentos, int cantidadMedicamentos2)
{
    // Either count at 1 or more means lines already exist, and both at 0 means none. Ninguno is
    // left only when the first count is below 1 and the second is negative, e.g. (0, -1).
    if (cantidadMedicamentos >= 1 || cantidadMedicamentos2 >= 1)
        return Caso::LineasExistentes;
    if (cantidadMedicamentos2 == 0)
        return Caso::SinLineas;
    return Caso::Ninguno;
}

QList<Paso> planGrabado(Caso caso, int cantidadMedicamentos2, const std::array<bool, 4>& lineaConMedicamento)
{
    QList<Paso> pasos;
    // Lines with an empty medicine field are skipped in every case. Ninguno matches neither
    // branch, so its plan is empty.
    for (int n = 1; n <= 4; ++n) {
        if (!lineaConMedicamento[size_t(n - 1)])
            continue;
        if (caso == Caso::LineasExistentes)
            pasos.append({n, cantidadMedicamentos2 < n, n <= 2});
        else if (caso == Caso::SinLineas)
            pasos.append({n, true, n == 4});
    }
    return pasos;
}

Sentencia escribirLinea(Escritura escritura, const Linea& linea, const QString& cinterno, int cprestador)
{
    // The detail number is spliced into the SQL as a decimal integer; every other value goes in as
    // a named parameter.
    const QString n = QString::number(linea.ndetalle);
    const bool conKairos = escritura != Escritura::SinCodigo;
    Sentencia s;
    // The lines are written through the views of the lines changed and of the new lines: a
    // pharmacy's own account reads the lines through a view that takes no writes.
    if (escritura == Escritura::Actualizar) {
        s.sql = QStringLiteral("UPDATE ordenes_deta_receta_modificaciones SET FENTREGA = now(), FMODI=NOW(), USUMODI=7104, "
                               "PRESENTACION_ENTREGADO=:presentacion, CBARRA_ENTREGADO= :cbarra, "
                               "CFARMACIA_ENTREGA= :cfarmacia, CANTIDAD= :cantidad, PR_VENTA= :prventa, "
                               "PR_KAIROS=:prkairos WHERE CINTERNO= :cinterno AND NDETALLE=") +
                n + QStringLiteral(" AND (CFARMACIA_ENTREGA IS NULL OR CFARMACIA_ENTREGA = 0)");
    } else {
        // SinCodigo drops both the PR_KAIROS column and its :prkairos placeholder, and prkairos is
        // then left unbound as well.
        const QString kairos = !conKairos                                   ? QString()
                               : escritura == Escritura::InsertarConEspacio ? QStringLiteral(", PR_KAIROS")
                                                                            : QStringLiteral(",PR_KAIROS");
        s.sql =
            QStringLiteral("INSERT INTO ordenes_deta_receta_altas (PR_VENTA, CINTERNO, NDETALLE, FALTA,USUALTA,"
                           "PRESENTACION_ENTREGADO,CBARRA_ENTREGADO, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD") +
            kairos + QStringLiteral(")  VALUES (:prventa ,:cinterno ,") + n +
            QStringLiteral(", now(), 7104, :presentacion,:cbarra, :cfarmacia, now(), :cantidad") +
            (conKairos ? QStringLiteral(",:prkairos)") : QStringLiteral(")"));
    }
    // The price code is bound as text, the quantity as an int and the charged price as a double.
    s.params = {{QStringLiteral("prventa"), linea.precio},
                {QStringLiteral("cinterno"), cinterno},
                {QStringLiteral("presentacion"), linea.medicamento},
                {QStringLiteral("cbarra"), QString::number(linea.cmedicamentoPrecio)},
                {QStringLiteral("cfarmacia"), cprestador},
                {QStringLiteral("cantidad"), linea.cantidad}};
    if (conKairos)
        s.params.append({QStringLiteral("prkairos"), linea.kairos});
    return s;
}

int lineasConMedicamento(const std::array<Linea, 4>& lineas)
{
    // Counts the same lines that planGrabado and grabarEntrega write: those whose medicine field
    // is not empty.
    return int(
        std::count_if(lineas.begin(), lineas.end(), [](const Linea& l) { return !l.medicamento.isEmpty(); }));
}

Sentencia contarLineasEntregadas(const std::array<Linea, 4>& lineas, const QString& cinterno, int cprestador)
{
    Sentencia s;
    s.params = {{QStringLiteral("cinterno"), cinterno}, {QStringLiteral("cfarmacia"), cprestador}};
    QStringList unaPorLinea;
    for (const Linea& l : lineas) {
        if (l.medicamento.isEmpty())
            continue;
        const QString n = QString::number(l.ndetalle);
        unaPorLinea << QStringLiteral(
                           "(NDETALLE = %1 AND CBARRA_ENTREGADO = :cbarra%1 AND CANTIDAD = :cantidad%1)")
                           .arg(n);
        s.params.append({QStringLiteral("cbarra") + n, QString::number(l.cmedicamentoPrecio)});
        s.params.append({QStringLiteral("cantidad") + n, l.cantidad});
    }
    s.sql = QStringLiteral("SELECT COUNT(*) FROM ordenes_deta_receta WHERE CINTERNO = :cinterno AND "
                           "CFARMACIA_ENTREGA = :cfarmacia AND (%1)")
                .arg(unaPorLinea.join(QStringLiteral(" OR ")));
    return s;
}

} // namespace Dispensacion
