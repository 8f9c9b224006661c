#include "orders/THistorialConsultas.h"

THistorialConsultas::THistorialConsultas(TFMulti& w) : Page(w, QStringLiteral("tHistorialConsultas"))
{
}
