#pragma once
// A clinic's inpatients: the admission notice that records a new one.
#include "affiliates/Ordenes61.h"
#include "data/AfiliadoActual.h"

#include <QDate>
#include <QTime>
#include <functional>

class NamedQuery;
class TSeguridad;

namespace Internaciones {

struct Denuncia
{
    AfiliadoActual afiliado;
    QDate fechaIngreso;
    QTime horaIngreso;
    QString diagnostico;
    QString medico;
    int cclinica = 0;
    QString clinica;
};

struct Admision
{
    int cinternacion = 0;
    QString cinterno;
};

// An admission key: the date and time as in an order key, then a number from 10000 to 99998,
// cut to 18 characters.
QString claveNueva();

// Records an admission of branch 61: its number (the highest plus one, taken under the branch's
// lock so that two clinics never take the same) and key, in one transaction, again with a new number and key
// when the server answers that another client took them at the same moment. A COMMIT whose answer
// is lost counts as done when the admission is found with its number and key.
Admision grabarDenuncia(TSeguridad& db, const Denuncia& denuncia, const std::function<QString()>& clave = claveNueva);

// An admission as the inpatient list and the history read it (their rows have the same columns).
struct Internado
{
    int cinternacion = 0;
    QString cinterno;
    int cclinica = 0;
    qint64 cafiliado = 0;
    qint64 cpersona = 0;
    QString persona;
    QString personaDni;
    QString fecInternacion;
    QString textoDiagnostico;
    QString diagnostico;
    QDate fecNac;
    QString sexo;
    QDate fechaInternacion;
    QTime horaInternacion;
    QDate fechaAlta;
    QTime horaAlta;
    QString prestador;
};

// The current row of qInternados or qHistorialInternaciones.
Internado internado(const NamedQuery& q);

// The lines of the detail screens.
QString lineaNacimiento(const Internado& i);
QString lineaIngreso(const Internado& i);
QString lineaEgreso(const Internado& i);
QString lineaMedico(const Internado& i);

// The practices recorded for an admission (newest first), as display lines.
QStringList practicas(TSeguridad& db, const Internado& i);
// The medicines given during an admission (newest first), as display lines.
QStringList medicacion(TSeguridad& db, const Internado& i);

// A note on an admission: numbered after the newest note of the admission, under its lock. A
// COMMIT whose answer is lost (here and in the discharge) counts as done when the note is found
// with its number and time.
void grabarEvolucion(TSeguridad& db, const Internado& i, const QString& medico, const QString& matricula,
                     const QString& texto);
// The discharge: the signed note and the discharge date and time of the admission, together.
// An admission discharged already (from another desk, or since its detail was read) is not
// discharged again: nothing is written, `i` takes that discharge's date and time, and the answer
// is false.
bool grabarAlta(TSeguridad& db, Internado& i, const QString& medico, const QString& informe,
                const QDateTime& alta);

// The practices in force whose name contains a text, at most 20, as qnomenclador returns them.
QList<Ordenes61::Practica> buscarPracticas(NamedQuery& qnomenclador, const QString& texto);
// A practice's line in the search list.
QString lineaPractica(const Ordenes61::Practica& p);

struct MedicamentoDado
{
    int cvademecum = 0;
    QString cbarra;
    QString medicamento;
};

// The practices (as an order of branch 61 belonging to the admission) and the medicines given,
// in one transaction; nothing is written for an empty list. A COMMIT whose answer is lost counts as
// done when the order is found (see Ordenes61::grabarOrden), or, for medicines alone, their rows
// with the time they were written at.
void grabarPracticas(TSeguridad& db, const Internado& i, int cprestador, const QList<Ordenes61::Practica>& practicas,
                     const QList<MedicamentoDado>& medicamentos);

} // namespace Internaciones
