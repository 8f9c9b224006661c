#include "documents/TActualizacion.h"

#include "app/TFMulti.h"

TActualizacion::TActualizacion(TFMulti& w) : Page(w, QStringLiteral("tActualizacion"))
{
}

void TActualizacion::DescargarNuevaVersion()
{
    win.showPage(this);
}
