#pragma once
// The vademecum search: the medicines in force whose active ingredient or presentation contains
// a text, at most 20, as the catalogue query qVademecum returns them. The report, the report
// editing of the history and the inpatient medicines share it.
#include <QList>
#include <QString>
#include <QStringList>

class NamedQuery;

namespace Vademecum {

struct Medicamento
{
    int cvademecum = 0;
    qint64 cmedicamentoPrecio = 0;
    QString droga;
    QString presentacion;
    QString cbarra;
};

// The pieces of three characters (at most five, spread over the text, without repeats) that a
// row must hold to hold the text; none for a text shorter than three characters or holding a
// LIKE wildcard or escape, which the server then compares with every row.
QStringList piezas(const QString& texto);
// Searches for the text: the server is asked again only when the condition differs from the
// one the open query ran with; otherwise the rows already fetched are returned. The query is
// left on its first row.
QList<Medicamento> buscar(NamedQuery& qVademecum, const QString& texto);
// Positions the query on the row of list line `linea` (0-based).
void seleccionar(NamedQuery& qVademecum, int linea);

} // namespace Vademecum
