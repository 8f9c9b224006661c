/*
 * Reads and writes a clinic's admissions of branch 61: a new admission with its number and key,
 * notes on an admission, its discharge, and the practices and medicines given. The admission, note
 * and discharge writes run inside retryConflicts and a Transaction. The commits made in this file
 * are given a StoredCheck, built by rowsStored from a count query that finds the rows by their
 * number, key or write time. Reads use the named queries held by TSeguridad: each function closes
 * the query, sets its parameters and opens it again. The display lines are built from an Internado
 * filled from the current row of a query.
 */
#include "hospital/Internaciones.h"

#include "data/Columnas.h"
#include "data/TSeguridad.h"
#include "orders/Condicion.h"
#include "platform/RegionalFormat.h"

#include <QRandomGenerator>

namespace Internaciones {

namespace {

QStringList lineas(NamedQuery& q)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.asString(QStringLiteral("todo"));
    return out;
}

// A note appended to an admission: the admission's discharge date and time as the lock read them
// (no row when the admission no longer exists), and how to find the note stored (by its number and
// its time).
struct Nota
{
    // Rows of the locking read: none when the admission is gone, otherwise FECHA_ALTA in column 0
    // and HORA_ALTA in column 1.
    DbResult admision;
    // Finds the note by its admission, number, date and time.
    StoredCheck grabada;
};

// Appends a note to an admission, numbered after its newest note, under the admission's lock.
// The notes key the admission by its number written as text.
Nota escribirNota(TSeguridad& db, const Internado& i, const QString& texto)
{
    // The FOR UPDATE read locks the admission row before the note is numbered. Notes added to the
    // same admission inside transactions therefore wait for each other, and the discharge fields
    // are read as of the lock.
    const DbResult admision = db.execute(
        Statement(
            QStringLiteral("SELECT FECHA_ALTA, HORA_ALTA FROM internaciones WHERE CSUCURSAL = :sucursal AND "
                           "CINTERNACION = :cinternacion FOR UPDATE"))
            .bind(QStringLiteral("sucursal"), Ordenes61::kSucursal)
            .bind(QStringLiteral("cinternacion"), i.cinternacion));
    NamedQuery& q = db.qinternadosEvolucion;
    q.close();
    q.setParam(QStringLiteral("cinterno"), QString::number(i.cinternacion));
    q.openForUpdate();
    // The number is taken from the row the query is on after opening, plus one, and is 1 when
    // there is no note: a newest note numbered 4 gives 5.
    const int idinforme = (q.isEmpty() ? 0 : q.asInteger(QStringLiteral("IDINFORME"))) + 1;
    // One timestamp is used both for the row and for the count, so the check matches exactly this
    // note.
    const QDateTime ahora = QDateTime::currentDateTime();
    q.append();
    q.setField(QStringLiteral("CINTERNO"), QString::number(i.cinternacion));
    q.setField(QStringLiteral("IDINFORME"), idinforme);
    q.setField(QStringLiteral("CSUCURSAL"), Ordenes61::kSucursal);
    q.setField(QStringLiteral("CUSUARIO_VISITA"), Ordenes61::kUsuarioAlta);
    q.setField(QStringLiteral("ESTADO_GENERAL_PACIENTE"),
               SqlText::columnText(texto, Columnas::kNotaInternacion));
    q.setField(QStringLiteral("FECHA_VISITA"), ahora.date());
    q.setField(QStringLiteral("HORA_VISITA"), ahora.time());
    q.post();
    q.close();
    // The check counts the rows with this admission, number, date and time, and expects exactly 1.
    return {admision, rowsStored(db,
                                 Statement(QStringLiteral(
                                               "SELECT COUNT(*) FROM internaciones_enfermeria WHERE CINTERNO = "
                                               ":cinterno AND IDINFORME = :idinforme AND FECHA_VISITA = :fecha AND "
                                               "HORA_VISITA = :hora"))
                                     .bind(QStringLiteral("cinterno"), QString::number(i.cinternacion))
                                     .bind(QStringLiteral("idinforme"), idinforme)
                                     .bind(QStringLiteral("fecha"), ahora.date())
                                     .bind(QStringLiteral("hora"), ahora.time()),
                                 1)};
}

// The medication rows, written at `falta`, queued in `escrituras`; `q` (qInternadosMedicamentos)
// is open.
void escribirMedicamentos(Batch& escrituras, NamedQuery& q, const QString& cinterno,
                          const QList<MedicamentoDado>& medicamentos, const QDateTime& falta)
{
    // Numbers start at 1 on every call. The rows of one save are told apart by falta, not by these
    // numbers.
    int idinforme = 0;
    for (const MedicamentoDado& m : medicamentos) {
        q.append();
        q.setField(QStringLiteral("CSUCURSAL"), Ordenes61::kSucursal);
        q.setField(QStringLiteral("CINTERNO"), cinterno);
        q.setField(QStringLiteral("IDINFORME"), ++idinforme);
        q.setField(QStringLiteral("CMEDICAMENTO"), m.cvademecum);
        q.setField(QStringLiteral("MEDICAMENTO"),
                   SqlText::columnText(m.medicamento, Columnas::kMedicamentoInternado));
        q.setField(QStringLiteral("CBARRA"), SqlText::columnText(m.cbarra, Columnas::kBarraInternado));
        q.setField(QStringLiteral("FALTA"), falta);
        q.setField(QStringLiteral("USUALTA"), Ordenes61::kUsuarioAlta);
        // Each appended row is handed to the write batch; nothing reaches the server until the
        // caller runs that batch.
        escrituras.add(q.takeAppended());
    }
}

// The medication rows of one save: the rows have no number of their own, so they are found by
// the admission and the time they were written at.
StoredCheck medicamentosGrabados(TSeguridad& db, const QString& cinterno, const QDateTime& falta,
                                 qint64 filas)
{
    // Counts the rows with this admission key and write time, and expects as many as were queued.
    return rowsStored(
        db,
        Statement(QStringLiteral("SELECT COUNT(*) FROM internaciones_medicamentos WHERE CINTERNO = "
                                 ":cinterno AND FALTA = :falta"))
            .bind(QStringLiteral("cinterno"), cinterno)
            .bind(QStringLiteral("falta"), falta),
        filas);
}

// The admission, by its number and its key.
StoredCheck admisionGrabada(TSeguridad& db, const Admision& a)
{
    // Both the number and the key must match, so a stored admission with another number or key
    // does not count as this one.
    return rowsStored(
        db,
        Statement(QStringLiteral("SELECT COUNT(*) FROM internaciones WHERE CSUCURSAL = :sucursal AND "
                                 "CINTERNACION = :cinternacion AND CINTERNO = :cinterno"))
            .bind(QStringLiteral("sucursal"), Ordenes61::kSucursal)
            .bind(QStringLiteral("cinternacion"), a.cinternacion)
            .bind(QStringLiteral("cinterno"), a.cinterno),
        1);
}

// The newest admission number of the branch among every clinic's admissions, as a locking read,
// from the view of the numbers (a clinic's own account sees only its own admissions in
// internaciones).
Statement admisionMasAlta()
{
    // Locks the branch's highest-numbered admission so that the next number is read under that
    // lock.
    return Statement(QStringLiteral("SELECT CINTERNACION FROM internaciones_numeros WHERE CSUCURSAL = :sucursal "
                                    "ORDER BY CINTERNACION DESC LIMIT 1 FOR UPDATE"))
        .bind(QStringLiteral("sucursal"), Ordenes61::kSucursal);
}

} // namespace

QString claveNueva()
{
    // bounded(10000, 99999) excludes its upper bound, so the number ranges from 10000 to 99998.
    return Ordenes61::claveOrden(QDateTime::currentDateTime(), int(QRandomGenerator::global()->bounded(10000, 99999)));
}

Admision grabarDenuncia(TSeguridad& db, const Denuncia& d, const std::function<QString()>& clave)
{
    Admision a;
    // Everything the lambda writes to `a` is overwritten on each attempt, so the values returned
    // are those of the attempt that committed.
    retryConflicts([&] {
        // Two round trips: the start with the branch's lock, the newest admission number and the
        // table's columns, then the row with the commit.
        Batch lecturas(db);
        Transaction t(db, lecturas);
        // The branch lock is queued first, so the highest number is read while the lock is held.
        lecturas.add(Ordenes61::bloqueoDeNumeracion());
        const int numero = lecturas.add(admisionMasAlta());
        NamedQuery& q = db.qinternaciones;
        lecturas.open(q);
        lecturas.run();
        a.cinternacion = int(Ordenes61::numeroSiguiente(lecturas.result(numero)));
        // The key comes from the caller's function, called once per attempt; a test can supply
        // keys of its own.
        a.cinterno = clave();
        const QDateTime ahora = QDateTime::currentDateTime();
        q.append();
        q.setField(QStringLiteral("CSUCURSAL"), Ordenes61::kSucursal);
        q.setField(QStringLiteral("CINTERNO"), a.cinterno);
        q.setField(QStringLiteral("CINTERNACION"), a.cinternacion);
        q.setField(QStringLiteral("CAFILIADO"), d.afiliado.cafiliado);
        q.setField(QStringLiteral("CPERSONA"), d.afiliado.cpersona);
        q.setField(QStringLiteral("CPLAN"), d.afiliado.cplan);
        q.setField(QStringLiteral("PERSONA"), SqlText::columnText(d.afiliado.persona, Columnas::kPersona));
        q.setField(QStringLiteral("HORA_INTERNACION"), d.horaIngreso);
        q.setField(QStringLiteral("FECHA_INTERNACION"), d.fechaIngreso);
        q.setField(QStringLiteral("FECHA_DENUNCIA"), ahora.date());
        q.setField(QStringLiteral("CCLINICA"), d.cclinica);
        q.setField(QStringLiteral("CLINICA"), SqlText::columnText(d.clinica, Columnas::kClinica));
        q.setField(QStringLiteral("DIAGNOSTICO"), d.diagnostico);
        q.setField(QStringLiteral("PRESTADOR"), SqlText::columnText(d.medico, Columnas::kPrestador));
        q.setField(QStringLiteral("VIGENTE"), 1);
        q.setField(QStringLiteral("FALTA"), ahora);
        q.setField(QStringLiteral("USUALTA"), Ordenes61::kUsuarioAlta);
        Batch escrituras(db);
        escrituras.add(q.takeAppended());
        // The commit is queued after the insert in the same batch, together with the check that
        // finds this number and key; the batch runs on the next line.
        t.commitIn(escrituras, admisionGrabada(db, a));
        escrituras.run();
        q.close();
    });
    return a;
}

// Reads the current row only and does not move the query. lineaEgreso treats an invalid fechaAlta
// as an admission not yet discharged.
Internado internado(const NamedQuery& q)
{
    Internado i;
    i.cinternacion = q.asInteger(QStringLiteral("CINTERNACION"));
    i.cinterno = q.asString(QStringLiteral("CINTERNO"));
    i.cclinica = q.asInteger(QStringLiteral("CCLINICA"));
    i.cafiliado = q.asLargeInt(QStringLiteral("CAFILIADO"));
    i.cpersona = q.asLargeInt(QStringLiteral("CPERSONA"));
    i.persona = q.asString(QStringLiteral("PERSONA"));
    i.personaDni = q.asString(QStringLiteral("persona_DNI"));
    i.fecInternacion = q.asString(QStringLiteral("fec_internacion"));
    i.textoDiagnostico = q.asString(QStringLiteral("texto_diagnostico"));
    i.diagnostico = q.asString(QStringLiteral("DIAGNOSTICO"));
    i.fecNac = q.value(QStringLiteral("FEC_NAC")).toDate();
    i.sexo = q.asString(QStringLiteral("SEXO"));
    i.fechaInternacion = q.value(QStringLiteral("FECHA_INTERNACION")).toDate();
    i.horaInternacion = q.value(QStringLiteral("HORA_INTERNACION")).toTime();
    i.fechaAlta = q.value(QStringLiteral("FECHA_ALTA")).toDate();
    i.horaAlta = q.value(QStringLiteral("HORA_ALTA")).toTime();
    i.prestador = q.asString(QStringLiteral("PRESTADOR"));
    return i;
}

QString lineaNacimiento(const Internado& i)
{
    return QStringLiteral("F. Nacimiento: ") + RegionalFormat::formatDate(i.fecNac) + QStringLiteral("  Sexo: ") + i.sexo;
}

QString lineaIngreso(const Internado& i)
{
    return QStringLiteral("Fecha Ingreso: ") + RegionalFormat::formatDate(i.fechaInternacion) +
           QStringLiteral("   Hora Ingreso: ") + RegionalFormat::formatTime(i.horaInternacion);
}

QString lineaEgreso(const Internado& i)
{
    // An invalid discharge date shows the pending line, and horaAlta is then ignored.
    if (!i.fechaAlta.isValid())
        return QStringLiteral("Fecha y Hora de Egreso: Pendiente");
    return QStringLiteral("Fecha Egreso: ") + RegionalFormat::formatDate(i.fechaAlta) +
           QStringLiteral("   Hora Egreso: ") + RegionalFormat::formatTime(i.horaAlta);
}

QString lineaMedico(const Internado& i)
{
    return QString::fromUtf8("Médico: ") + i.prestador;
}

QStringList practicas(TSeguridad& db, const Internado& i)
{
    // The query is shared, so it is closed before new parameters are set; it is left at its end
    // after the lines are read.
    NamedQuery& q = db.qinternadosDetalle;
    q.close();
    q.setParam(QStringLiteral("cclinica"), i.cclinica);
    q.setParam(QStringLiteral("cinternacion"), i.cinternacion);
    q.open();
    return lineas(q);
}

QStringList medicacion(TSeguridad& db, const Internado& i)
{
    NamedQuery& q = db.qInternadosDetalleMedicacion;
    q.close();
    // Medicines are found by the admission's key, while practices are found by clinic and number.
    q.setParam(QStringLiteral("cinterno"), i.cinterno);
    q.open();
    return lineas(q);
}

void grabarEvolucion(TSeguridad& db, const Internado& i, const QString& medico, const QString& matricula,
                     const QString& texto)
{
    retryConflicts([&] {
        Transaction t(db);
        // The stored text is "Méd: <doctor> -Mat. <license> -<text>"; for doctor X, license 123
        // and text Estable it reads "Méd: X -Mat. 123 -Estable".
        const Nota nota = escribirNota(db, i,
                                       QString::fromUtf8("Méd: ") + medico + QStringLiteral(" -Mat. ") + matricula +
                                           QStringLiteral(" -") + texto);
        t.commit(nota.grabada);
    });
}

bool grabarAlta(TSeguridad& db, Internado& i, const QString& medico, const QString& informe,
                const QDateTime& alta)
{
    // Each attempt sets this from the update's row count; it is what the caller receives.
    bool abierta = true;
    retryConflicts([&] {
        Transaction t(db);
        // The signed note and the discharge are committed together: the note found stored is the
        // discharge found stored.
        const Nota nota = escribirNota(db, i,
                                       QString::fromUtf8("ALTA firmada por el Méd: ") + medico +
                                           QStringLiteral(" //INFORME: ") + informe);
        NamedQuery& q = db.qInternadosAlta;
        // Date and time are passed as text, in yyyy-MM-dd and HH:mm:ss form.
        q.setParam(QStringLiteral("fechaAlta"), alta.date().toString(QStringLiteral("yyyy-MM-dd")));
        q.setParam(QStringLiteral("horaAlta"), alta.time().toString(QStringLiteral("HH:mm:ss")));
        q.setParam(QStringLiteral("cinternacion"), i.cinternacion);
        q.execSql();
        // The discharge closes an open admission only. One that is no longer there, or that was
        // discharged meanwhile, is not discharged: its signed note goes with the rollback.
        abierta = q.rowsAffected() != 0;
        if (abierta) {
            // The commit carries the note's check, which stands for the discharge too.
            t.commit(nota.grabada);
            return;
        }
        // No commit is made on this path. When the locking read found no row, the failure is
        // reported through db.fail.
        if (nota.admision.rows.isEmpty())
            db.fail({0, QStringLiteral("the admission to discharge no longer exists")},
                    QStringLiteral("qInternadosAlta"));
        // Otherwise `i` takes the discharge already stored, as read under the lock, and false is
        // returned.
        i.fechaAlta = nota.admision.rows[0][0].toDate();
        i.horaAlta = nota.admision.rows[0][1].toTime();
    });
    return abierta;
}

QList<Ordenes61::Practica> buscarPracticas(NamedQuery& q, const QString& texto)
{
    // The text is wrapped in % on both sides, so any name containing it matches.
    fijarCondicion(q, QStringLiteral("PRACTICA LIKE :busqueda"), QStringLiteral("busqueda"),
                   QString(QLatin1Char('%') + texto + QLatin1Char('%')));
    q.open();
    QList<Ordenes61::Practica> filas;
    for (q.first(); !q.eof(); q.next()) {
        Ordenes61::Practica p;
        p.cnomenclador = q.asLargeInt(QStringLiteral("CNOMENCLADOR"));
        p.cpractica = q.asString(QStringLiteral("CPRACTICA"));
        p.practica = q.asString(QStringLiteral("PRACTICA"));
        filas.append(p);
    }
    // After reading every row, the query is put back on its first row.
    q.first();
    return filas;
}

QString lineaPractica(const Ordenes61::Practica& p)
{
    // Code 420101 with practice "consulta" gives "420101  CONSULTA".
    return p.cpractica + QStringLiteral("  ") + p.practica.toUpper();
}

void grabarPracticas(TSeguridad& db, const Internado& i, int cprestador, const QList<Ordenes61::Practica>& practicas,
                     const QList<MedicamentoDado>& medicamentos)
{
    NamedQuery& q = db.qInternadosMedicamentos;
    // With no practices, the medicines alone are written in their own transaction, stamped with
    // one time that serves both the rows and the check. With neither practices nor medicines,
    // nothing is opened.
    if (practicas.isEmpty()) {
        if (medicamentos.isEmpty())
            return;
        Batch lecturas(db);
        Transaction t(db, lecturas);
        lecturas.open(q);
        lecturas.run();
        Batch escrituras(db);
        const QDateTime ahora = QDateTime::currentDateTime();
        escribirMedicamentos(escrituras, q, i.cinterno, medicamentos, ahora);
        t.commitIn(escrituras, medicamentosGrabados(db, i.cinterno, ahora, medicamentos.size()));
        escrituras.run();
        q.close();
        return;
    }
    Ordenes61::Encabezado e;
    e.cafiliado = i.cafiliado;
    e.cpersona = i.cpersona;
    e.persona = i.persona;
    e.cinternacion = i.cinternacion;
    e.cordenTipo = 5;
    e.cprestadorRealiza = cprestador;
    e.prestadorRealiza = i.prestador;
    e.diagnostico = i.diagnostico;
    // The order is written through grabarOrden. Its callback queues the medicine rows stamped with
    // the order's falta, so they carry the order's time.
    Ordenes61::grabarOrden(db, e, practicas,
                           {&q, [&](Batch& escrituras, const Ordenes61::Orden& orden) {
                                escribirMedicamentos(escrituras, q, i.cinterno, medicamentos, orden.falta);
                            }});
    // The medicines query is closed once the order has been written.
    q.close();
}

} // namespace Internaciones
