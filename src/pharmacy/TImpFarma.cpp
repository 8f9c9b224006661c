#include "pharmacy/TImpFarma.h"

TImpFarma::TImpFarma(TFMulti& w) : Page(w, QStringLiteral("tImpFarma"))
{
}
