#include "pharmacy/TFarmacia.h"

TFarmacia::TFarmacia(TFMulti& w) : Page(w, QStringLiteral("tFarmacia"))
{
}
