#pragma once
// An extra server-side condition whose one value travels as a parameter.
#include <QString>
#include <QVariant>

class NamedQuery;

// Sets the query's extra condition and the value of its parameter. The query is closed, so that
// its next opening asks the server, only when the condition or the value differ from those it
// ran with; otherwise it keeps the rows already fetched.
void fijarCondicion(NamedQuery& q, const QString& condicion, const QString& parametro, const QVariant& valor);
