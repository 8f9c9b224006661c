#include "app/TPrincipal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPrincipal::TPrincipal(TFMulti& w) : Page(w, QStringLiteral("tPrincipal"))
{
    auto* layout = new QVBoxLayout(this);
    lDatosPrestadorPrincipal = label(QStringLiteral("lDatosPrestadorPrincipal"), QString());
    layout->addWidget(lDatosPrestadorPrincipal);
    bPrincipalAtencion = button(QStringLiteral("bPrincipalAtencion"), QString::fromUtf8("Atención / Consulta"));
    bPrincipalInternacion = button(QStringLiteral("bPrincipalInternacion"), QStringLiteral("Internaciones"));
    SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("Historial Consultas"));
    bHistorialInternaciones = button(QStringLiteral("bHistorialInternaciones"), QStringLiteral("Historial Internaciones"));
    bCierresPrestadores = button(QStringLiteral("bCierresPrestadores"), QStringLiteral("Cierre mensual"));
    Button6 = button(QStringLiteral("Button6"), QStringLiteral("Cerrar Sesion"));
    for (QWidget* b : {static_cast<QWidget*>(bPrincipalAtencion), static_cast<QWidget*>(bPrincipalInternacion),
                       static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(bHistorialInternaciones),
                       static_cast<QWidget*>(bCierresPrestadores), static_cast<QWidget*>(Button6)})
        layout->addWidget(b);

    layNovedades = new QWidget(this);
    layNovedades->setObjectName(QStringLiteral("layNovedades"));
    auto* nov = new QVBoxLayout(layNovedades);
    lNovedadesTitulo = label(QStringLiteral("lNovedadesTitulo"), QString(), layNovedades);
    lNovedadesTexto = label(QStringLiteral("lNovedadesTexto"), QString(), layNovedades);
    lNovedadesURL = label(QStringLiteral("lNovedadesURL"), QString(), layNovedades);
    lNovedadesURL->setStyleSheet(QStringLiteral("color: blue;"));
    nov->addWidget(lNovedadesTitulo);
    nov->addWidget(lNovedadesTexto);
    nov->addWidget(lNovedadesURL);
    layout->addStretch(1);
    layout->addWidget(layNovedades);
}
