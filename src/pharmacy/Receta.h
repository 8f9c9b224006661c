#pragma once
// A prescription found at the counter by the affiliate's DNI and its validation code: what the
// dispensing form needs of it, read with the order, coverage and line-count queries. The screen
// shows it; nothing here touches a widget.
#include <QString>
#include <QStringList>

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

} // namespace Dispensacion
