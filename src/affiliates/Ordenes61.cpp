/*
 * Builds and writes orders of branch kSucursal. grabarOrden runs inside retryConflicts in two
 * batches. The first batch opens the transaction, takes the branch lock, reads the newest number,
 * opens the header and line queries (and the optional extra table) and, when needed, reads the
 * admission's plan. The second batch appends the header, the numbered lines and any extra rows,
 * then commits with ordenGrabada as the check for a lost answer. filaEncabezado and filaLinea turn
 * an appended query row into a Statement. claveOrden and numeroSiguiente derive the key and the
 * number.
 */
#include "affiliates/Ordenes61.h"

#include "data/Columnas.h"
#include "data/TSeguridad.h"

#include <QRandomGenerator>

namespace Ordenes61 {

namespace {

// Sets a text column unless the text is empty (the column then keeps its default).
void textoSiHay(NamedQuery& q, const QString& columna, const QString& texto, int largo)
{
    // Empty text leaves the column untouched, so the database default stands. Any other text goes
    // through columnText with the column length `largo`.
    if (!texto.isEmpty())
        q.setField(columna, SqlText::columnText(texto, largo));
}

// Appends one row to the header query that the read batch opened, fills it, and takes it back as a
// Statement for the write batch.
Statement filaEncabezado(NamedQuery& q, const Encabezado& e, const Orden& orden)
{
    q.append();
    q.setField(QStringLiteral("CSUCURSAL"), kSucursal);
    q.setField(QStringLiteral("CORDEN"), orden.corden);
    q.setField(QStringLiteral("CINTERNO"), orden.cinterno);
    q.setField(QStringLiteral("CAFILIADO"), e.cafiliado);
    q.setField(QStringLiteral("CPERSONA"), e.cpersona);
    q.setField(QStringLiteral("PERSONA"), SqlText::columnText(e.persona, Columnas::kPersona));
    // No plan leaves CPLAN unset. This happens when neither the affiliate nor the admission
    // supplied one.
    if (e.cplan)
        q.setField(QStringLiteral("CPLAN"), *e.cplan);
    textoSiHay(q, QStringLiteral("PRESTADOR_REALIZA"), e.prestadorRealiza, Columnas::kPrestador);
    if (!e.diagnostico.isEmpty())
        q.setField(QStringLiteral("DIAGNOSTICO"), e.diagnostico);
    // An order tied to a hospitalisation records its number and also marks SI_INTERNACION.
    if (e.cinternacion) {
        q.setField(QStringLiteral("CINTERNACION"), *e.cinternacion);
        q.setField(QStringLiteral("SI_INTERNACION"), true);
    }
    q.setField(QStringLiteral("CPRESTADOR_REALIZA"), e.cprestadorRealiza);
    q.setField(QStringLiteral("FALTA"), orden.falta);
    q.setField(QStringLiteral("CORDEN_TIPO"), e.cordenTipo);
    q.setField(QStringLiteral("CNOMENCLADOR_TIPO"), 1);
    q.setField(QStringLiteral("EXTERNA"), true);
    q.setField(QStringLiteral("VIGENTE"), true);
    q.setField(QStringLiteral("USUALTA"), kUsuarioAlta);
    return q.takeAppended();
}

Statement filaLinea(NamedQuery& q, const Practica& p, int ndetalle, const Orden& orden)
{
    q.append();
    q.setField(QStringLiteral("CINTERNO"), orden.cinterno);
    // ndetalle comes from grabarOrden's counter, numbered 1, 2, 3 in the order of `lineas`.
    q.setField(QStringLiteral("NDETALLE"), ndetalle);
    q.setField(QStringLiteral("CANTIDAD"), 1);
    q.setField(QStringLiteral("CNOMENCLADOR"), p.cnomenclador);
    q.setField(QStringLiteral("CPRACTICA"), SqlText::columnText(p.cpractica, Columnas::kCodigoPractica));
    q.setField(QStringLiteral("PRACTICA"), SqlText::columnText(p.practica, Columnas::kPractica));
    q.setField(QStringLiteral("CPRESTADOR"), p.cprestador);
    textoSiHay(q, QStringLiteral("PRESTADOR"), p.prestador, Columnas::kPrestador);
    q.setField(QStringLiteral("FALTA"), orden.falta);
    q.setField(QStringLiteral("USUALTA"), kUsuarioAlta);
    return q.takeAppended();
}

// The plan the admission of a hospitalisation recorded.
Statement planDeLaInternacion(qint64 cinternacion)
{
    return Statement(QStringLiteral("SELECT CPLAN FROM internaciones WHERE CSUCURSAL = :sucursal AND "
                                    "CINTERNACION = :cinternacion"))
        .bind(QStringLiteral("sucursal"), kSucursal)
        .bind(QStringLiteral("cinternacion"), cinternacion);
}

// The order's header, by its number and its key: the header and its lines are written together.
StoredCheck ordenGrabada(TSeguridad& db, const Orden& orden)
{
    return rowsStored(
        db,
        Statement(QStringLiteral("SELECT COUNT(*) FROM atenciones_sin_orden WHERE CSUCURSAL = :sucursal "
                                 "AND CORDEN = :corden AND CINTERNO = :cinterno"))
            .bind(QStringLiteral("sucursal"), kSucursal)
            .bind(QStringLiteral("corden"), orden.corden)
            .bind(QStringLiteral("cinterno"), orden.cinterno),
        1);
}

std::optional<int> plan(const DbResult& r)
{
    // An empty result or a NULL CPLAN gives no plan, so the header is written without one.
    if (r.rows.isEmpty() || r.rows[0].value(0).isNull())
        return std::nullopt;
    return r.rows[0][0].toInt();
}

} // namespace

QString claveOrden(const QDateTime& momento, int aleatorio)
{
    // A time of 14:07:09.042 gives "140709042". With the six-digit date in front, the stamp is 15
    // characters, and the random number adds 3 or 4 more. left keeps the first kClave characters
    // of that.
    return (momento.toString(QStringLiteral("yyMMddHHmmsszzz")) + QString::number(aleatorio))
        .left(Columnas::kClave);
}

QString claveNueva()
{
    // bounded's upper bound is exclusive, so the number runs from 999 to 9999. The key is
    // therefore 18 or 19 characters before the cut.
    return claveOrden(QDateTime::currentDateTime(), int(QRandomGenerator::global()->bounded(999, 10000)));
}

Statement bloqueoDeNumeracion()
{
    return Statement(QStringLiteral("SELECT CSUCURSAL FROM sucursales WHERE CSUCURSAL = :sucursal FOR UPDATE"))
        .bind(QStringLiteral("sucursal"), kSucursal);
}

Statement ordenMasAlta()
{
    return Statement(QStringLiteral("SELECT CORDEN FROM atenciones_sin_orden_numeros WHERE CSUCURSAL = :sucursal "
                                    "ORDER BY CORDEN DESC LIMIT 1 FOR UPDATE"))
        .bind(QStringLiteral("sucursal"), kSucursal);
}

qint64 numeroSiguiente(const DbResult& masAlto)
{
    // A newest number of 4500 gives 4501.
    return (masAlto.rows.isEmpty() ? 0 : masAlto.rows[0].value(0).toLongLong()) + 1;
}

// Two round trips: the transaction's start with the reads (the branch's lock, the newest order
// number, the tables' columns, the admission's plan), then every row with the commit.
Orden grabarOrden(TSeguridad& db, const Encabezado& encabezado, const QList<Practica>& lineas, const Ademas& ademas,
                  const std::function<QString()>& clave)
{
    Orden orden;
    // The lambda is redone on a conflict, so each attempt rebuilds both batches and draws a fresh
    // number, key and time. `orden` returns the values of the last attempt.
    retryConflicts([&] {
        Batch lecturas(db);
        // The transaction starts inside the read batch, so it begins in the same round trip as the
        // reads.
        Transaction t(db, lecturas);
        // The lock is queued before the number read, so the number is read while the branch is
        // locked.
        lecturas.add(bloqueoDeNumeracion());
        const int numero = lecturas.add(ordenMasAlta());
        NamedQuery& q = db.qAtencionSinOrden;
        // Opening the queries here lets filaEncabezado and filaLinea append rows with known
        // columns later.
        lecturas.open(q);
        NamedQuery& d = db.qAtencionSinOrdenDeta;
        lecturas.open(d);
        if (ademas.tabla)
            lecturas.open(*ademas.tabla);
        // Only an order that has a hospitalisation but no plan of its own reads the admission's
        // plan. Otherwise leerPlan stays -1 and is never used.
        const bool planDeInternacion = encabezado.cinternacion && !encabezado.cplan;
        const int leerPlan = planDeInternacion ? lecturas.add(planDeLaInternacion(*encabezado.cinternacion)) : -1;
        lecturas.run();

        // The plan is filled into a copy, so the caller's Encabezado is left unchanged and each
        // retry reads the plan again.
        Encabezado e = encabezado;
        if (planDeInternacion)
            e.cplan = plan(lecturas.result(leerPlan));
        orden.corden = numeroSiguiente(lecturas.result(numero));
        // The key is drawn after the reads, once per attempt.
        orden.cinterno = clave();
        orden.falta = QDateTime::currentDateTime();
        Batch escrituras(db);
        escrituras.add(filaEncabezado(q, e, orden));
        int ndetalle = 0;
        for (const Practica& p : lineas)
            escrituras.add(filaLinea(d, p, ++ndetalle, orden));
        if (ademas.escribir)
            ademas.escribir(escrituras, orden);
        // ordenGrabada goes with the commit. It expects exactly one header row with this number
        // and key.
        t.commitIn(escrituras, ordenGrabada(db, orden));
        escrituras.run();
        // The queries are closed only after the write batch has run.
        q.close();
        d.close();
    });
    return orden;
}

Orden grabarAtencionSinOrden(TSeguridad& db, const AfiliadoActual& afiliado, int cprestador,
                             const QString& medico, const QString& motivo,
                             const std::function<QString()>& clave)
{
    Encabezado e;
    e.cafiliado = afiliado.cafiliado;
    e.cpersona = afiliado.cpersona;
    e.persona = afiliado.persona;
    e.cplan = afiliado.cplan;
    e.cprestadorRealiza = cprestador;
    e.prestadorRealiza = medico;
    e.diagnostico = motivo;
    // The single line uses nomenclator 1521, and the same provider and doctor as the header.
    const Practica consulta{1521, QStringLiteral("42.01.01"), QStringLiteral("CONSULTA"), cprestador, medico};
    // An empty Ademas means no extra rows.
    return grabarOrden(db, e, {consulta}, {}, clave);
}

} // namespace Ordenes61
