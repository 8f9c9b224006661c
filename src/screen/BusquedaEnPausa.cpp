/*
 * Searches once the user pauses typing. Each edit clears the results and restarts a single-shot
 * timer. When the timer fires, buscar is deferred until the I/O thread is idle. Results are shown
 * only if the text is unchanged and no new pause has started. pendiente reports whether a search
 * is waiting or running.
 */
#include "screen/BusquedaEnPausa.h"

#include "data/TSeguridad.h"

#include <QLineEdit>
#include <QTimer>

BusquedaEnPausa::BusquedaEnPausa(QLineEdit* campo, std::function<void()> vaciar, Busqueda busqueda)
    : QObject(campo), m_campo(campo), m_vaciar(std::move(vaciar)), m_buscar(std::move(busqueda)),
      m_pausa(new QTimer(this))
{
    m_pausa->setSingleShot(true);
    m_pausa->setInterval(kPausaMs);
    connect(m_pausa, &QTimer::timeout, this, [this] {
        // Covers the gap between the timer firing and buscar running, so that pendiente stays true
        // during that gap.
        m_buscando = true;
        IoThread::whenIdleOnce(this, [this] { buscar(); });
    });
    // What the user types, not the keys that only move (Tab, arrows): those keep the results.
    connect(m_campo, &QLineEdit::textEdited, this, [this] {
        m_vaciar();
        m_pausa->start();
    });
}

bool BusquedaEnPausa::pendiente() const
{
    return m_pausa->isActive() || m_buscando;
}

void BusquedaEnPausa::detener()
{
    m_pausa->stop();
}

void BusquedaEnPausa::buscar()
{
    m_buscando = false;
    if (m_pausa->isActive())
        return; // typing went on: the next pause searches
    const QString texto = m_campo->text();
    // The search runs with the text captured here. Typing that happens meanwhile makes its results
    // stale.
    runOperation([&] {
        const std::function<void()> mostrar = m_buscar(texto);
        if (m_campo->text() != texto || m_pausa->isActive())
            return;
        // The old results are cleared just before the new ones are shown, so the two never mix.
        m_vaciar();
        mostrar();
    });
}
