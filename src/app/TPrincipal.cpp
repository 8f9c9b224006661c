#include "app/TPrincipal.h"

#include "data/TSeguridad.h"

#include <QLabel>
#include <QTimer>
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
    layNovedades->hide();

    tNovedades = new QTimer(this);
    tNovedades->setObjectName(QStringLiteral("tNovedades"));
    tNovedades->setInterval(3000);
    connect(tNovedades, &QTimer::timeout, this, [this] { IoThread::whenIdleOnce(this, [this] { tNovedadesTimer(); }); });
}

void TPrincipal::startNovedades()
{
    tNovedades->start();
}

void TPrincipal::tNovedadesTimer()
{
    // Skip ticks after a lookup succeeded, and while a failed one still shows its message.
    if (!tNovedades->isActive() || m_buscando)
        return;
    m_buscando = true;
    runOperation([&] {
        NamedQuery& q = db.qNovedades;
        q.close();
        q.open();
        if (!q.isEmpty()) {
            layNovedades->show();
            lNovedadesTitulo->setText(q.asString(QStringLiteral("ANUNCIO")));
            lNovedadesTexto->setText(q.asString(QStringLiteral("ANUNCIO_DETALLE")));
            lNovedadesURL->setText(q.asString(QStringLiteral("ANUNCIO_URL")));
        }
        q.close();
        tNovedades->stop();
    });
    m_buscando = false;
}
