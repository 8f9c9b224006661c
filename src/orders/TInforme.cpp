#include "orders/TInforme.h"

TInforme::TInforme(TFMulti& w) : Page(w, QStringLiteral("tInforme"))
{
}
