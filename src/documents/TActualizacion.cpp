#include "documents/TActualizacion.h"

TActualizacion::TActualizacion(TFMulti& w) : Page(w, QStringLiteral("tActualizacion"))
{
}
