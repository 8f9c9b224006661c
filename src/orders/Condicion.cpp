/*
 * Sets a query's condition and parameter, closing it only when either differs from before.
 */
#include "orders/Condicion.h"

#include "data/NamedQuery.h"

void fijarCondicion(NamedQuery& q, const QString& condicion, const QString& parametro, const QVariant& valor)
{
    if (q.condition() == condicion && q.param(parametro) == valor)
        return;
    q.close();
    q.setCondition(condicion);
    q.setParam(parametro, valor);
}
