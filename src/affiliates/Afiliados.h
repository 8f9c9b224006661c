#pragma once
// The affiliate lookup by DNI: the patient, the holder of the family group, and the affiliation
// that becomes current for the next screen (attention without an order, admission notice).
#include "data/AfiliadoActual.h"

#include <QString>
#include <optional>

class TSeguridad;

namespace Afiliados {

// The affiliate found, as its labels show it; the next screens copy these texts.
struct Mostrado
{
    QString dni;
    QString persona;
    QString fecNac;
    QString sexo;
};

// The holder of the family group, as its labels show it.
struct Titular
{
    QString dni;
    QString cuil;
    QString nombre;
};

struct Busqueda
{
    Mostrado afiliado;
    // The affiliate found is not the holder: the holder's panel is shown.
    bool mostrarTitular = false;
    // The group's holder, when the group has one.
    std::optional<Titular> titular;
    AfiliadoActual actual;
};

// Runs the lookup of a typed DNI (qGrupo, then qBeneficiario). Nothing when the text is not a
// whole number, when no family group has it in an active state, or when its affiliation is not
// found: the screen then says "SIN RESULTADOS" and keeps what it showed.
std::optional<Busqueda> buscar(TSeguridad& db, const QString& dni);

// The labels of an empty screen.
Mostrado vacio();

} // namespace Afiliados
