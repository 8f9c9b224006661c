#pragma once
// A prescription found at the counter by the affiliate's DNI and its validation code: what the
// dispensing form needs of it, read with the order, coverage and line-count queries. The screen
// shows it; nothing here touches a widget.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class TSeguridad;

namespace Dispensacion {

struct Receta
{
    enum class Estado { NoEncontrada, YaEntregada, Encontrada };
    Estado estado = Estado::NoEncontrada;
    // Read from the order even when nothing usable was found (empty then).
    QString cafiliado;
    QString orden; // branch, "-", number
    QString cinterno;
    QString persona;
    QString dni;
    QString osPlan;
    QString medico;
    int cplan = 0;
    bool ofrecePmi = false;
    // The order is in the maternal and infant plan already: 100% coverage.
    bool siPmi = false;
    // The insurer's share in percent: the plan's, or 100 for an order in the maternal plan.
    double cobertura = 0;
    // Prescription lines that name a medicine, and all of them.
    int cantidadMedicamentos = 0;
    int cantidadMedicamentos2 = 0;
    // The prescribed medicines as the order lists them.
    QStringList medicamentos;
};

// Looks the prescription up. A prescription with any line already dispensed is YaEntregada. The
// coverage query stays open with the plan's row when it was read (the P.M.I switch reads it).
Receta buscarReceta(TSeguridad& db, const QString& dni, const QString& codigo);

// A medicine delivery order without a code, found by the affiliate's DNI and the order number.
struct Entrega
{
    enum class Estado { NoEncontrada, YaEntregada, Encontrada };
    Estado estado = Estado::NoEncontrada;
    QString cinterno;
    QString cafiliado;
    QString orden; // branch, "-", number
    QString persona;
    QString dni;
    QString osPlan;
    QString solicitante;
    double cobertura = 0;
    bool ofrecePmi = false;
};
Entrega buscarEntrega(TSeguridad& db, const QString& dni, const QString& orden);

// The chooser of a DNI's prescriptions: one button for each pending one among the first four
// rows (a button's text and the prescription's validation code), and the person's line.
struct RecetasPorDni
{
    struct Boton
    {
        QString texto;
        QString cvalidacion;
    };
    bool vacio = true;
    std::array<std::optional<Boton>, 4> botones;
    QString persona;
};
RecetasPorDni recetasPorDni(TSeguridad& db, const QString& dni);

} // namespace Dispensacion
