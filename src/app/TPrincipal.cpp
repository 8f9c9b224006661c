/*
 * Builds the main menu page: a label for the provider's data, six buttons that share the page's
 * height, and a news frame that stays hidden until an announcement is found. After startNovedades,
 * a timer fires every 3 seconds and hands tNovedadesTimer to IoThread::whenIdleOnce.
 * tNovedadesTimer reads qNovedades, fills the frame's three labels from the query when it has a
 * row, and stops the timer, so a completed read ends the polling.
 */
#include "app/TPrincipal.h"

#include "data/TSeguridad.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kAltoMaximoBoton = 96;

} // namespace

TPrincipal::TPrincipal(Navegador& w) : Page(w, QStringLiteral("tPrincipal"))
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
    // The buttons share the page's height (up to a comfortable size for a finger), so the menu
    // fills the portrait window whatever the number of buttons a provider sees.
    for (QPushButton* b : {bPrincipalAtencion, bPrincipalInternacion, SpeedButton1, bHistorialInternaciones,
                           bCierresPrestadores, Button6}) {
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        b->setMaximumHeight(kAltoMaximoBoton);
        layout->addWidget(b, 1);
    }

    layNovedades = new QFrame(this);
    layNovedades->setObjectName(QStringLiteral("layNovedades"));
    auto* nov = new QVBoxLayout(layNovedades);
    lNovedadesTitulo = label(QStringLiteral("lNovedadesTitulo"), QString(), layNovedades);
    lNovedadesTexto = label(QStringLiteral("lNovedadesTexto"), QString(), layNovedades);
    lNovedadesURL = label(QStringLiteral("lNovedadesURL"), QString(), layNovedades);
    lNovedadesURL->setStyleSheet(QStringLiteral("color: blue;"));
    nov->addWidget(lNovedadesTitulo);
    nov->addWidget(lNovedadesTexto);
    nov->addWidget(lNovedadesURL);
    layout->addWidget(layNovedades);
    // Stays hidden unless a lookup finds a row; an empty result leaves it hidden and still stops
    // the timer.
    layNovedades->hide();

    tNovedades = new QTimer(this);
    tNovedades->setObjectName(QStringLiteral("tNovedades"));
    // There are 3000 ms between tries; the timer only runs once startNovedades has been called.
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
    // This is set before the operation so that a tick arriving while it runs returns at once; it
    // is cleared after runOperation returns.
    m_buscando = true;
    runOperation([&] {
        NamedQuery& q = db.qNovedades;
        // The query is closed first so that each lookup opens it afresh.
        q.close();
        q.open();
        if (!q.isEmpty()) {
            layNovedades->show();
            lNovedadesTitulo->setText(q.asString(QStringLiteral("ANUNCIO")));
            lNovedadesTexto->setText(q.asString(QStringLiteral("ANUNCIO_DETALLE")));
            lNovedadesURL->setText(q.asString(QStringLiteral("ANUNCIO_URL")));
        }
        q.close();
        // Stopping here, after the read, ends the polling; the isActive check above then ignores
        // any tick that was already handed off before the stop.
        tNovedades->stop();
    });
    m_buscando = false;
}
