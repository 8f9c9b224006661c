#pragma once
// A prescription found at the counter by the affiliate's DNI and its validation code (typed, or
// read from the prescription's barcode), or a delivery order found without a code: what the
// dispensing form needs of it, read with the order, coverage and line-count queries, and the
// prescription open in the form. The screen shows it; nothing here touches a widget.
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
// The patient's lines over the form, and the prescribed medicines one per line (or the doctor's
// not having recorded them).
QString datosDelPaciente(const Receta& receta);
QString medicamentosPrescriptos(const Receta& receta);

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
// The requesting doctor's and the patient's lines over the form.
QString datosDelPaciente(const Entrega& entrega);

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

// The DNI and validation code of the prescription whose internal key a reader took from its
// barcode; both empty when no order has that key.
struct Identificacion
{
    QString dni;
    QString codigo;
};
Identificacion identificarPorCodigoDeBarras(TSeguridad& db, const QString& cinterno);

// The prescription open in the dispensing form, as its lookup left it: what the recording and its
// voucher need.
struct RecetaAbierta
{
    // The prescription found by code: its key, plan and line counts (the lines naming a medicine
    // count 0 from the start of each search). The no-code path leaves them.
    QString cinterno;
    int cplan = 0;
    int cantidadMedicamentos = 0;
    int cantidadMedicamentos2 = 0;
    // Found without a code: the delivery order's key and coverage; the recording writes to it.
    bool sinCodigo = false;
    QString cinternoEntrega;
    double coberturaEntrega = 0;
    // Of the one found last: its order number ("branch-number"), the voucher's person ("Afiliado: ",
    // name, line break, "DNI: ", DNI), the affiliate's key, and the coverage shown in percent.
    QString orden;
    QString persona;
    QString cafiliado;
    double cobertura = 0;
};
// The prescription found by code, or the delivery order found without a code, opens in the form.
void abrir(RecetaAbierta& abierta, const Receta& receta);
void abrir(RecetaAbierta& abierta, const Entrega& entrega);

// The coverage once P.M.I. is unticked: a delivery order's own, else the plan's share of the
// prescription found by code (read again unless the coverage query still holds the plan's row).
double coberturaSinPmi(TSeguridad& db, const RecetaAbierta& abierta);

} // namespace Dispensacion
