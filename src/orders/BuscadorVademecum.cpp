#include "orders/BuscadorVademecum.h"

#include "data/TSeguridad.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

BuscadorVademecum::BuscadorVademecum(NamedQuery& qVademecum, QLineEdit* campo, QListWidget* lista)
    : QObject(campo), m_query(qVademecum), m_campo(campo), m_lista(lista), m_pausa(new QTimer(this))
{
    setObjectName(QStringLiteral("BuscadorVademecum"));
    m_pausa->setSingleShot(true);
    m_pausa->setInterval(kPausaMs);
    // Never in the middle of another operation's wait.
    connect(m_pausa, &QTimer::timeout, this, [this] {
        m_buscando = true;
        IoThread::whenIdleOnce(this, [this] { buscar(); });
    });
    m_campo->installEventFilter(this);
    connect(m_lista, &QListWidget::currentRowChanged, this, &BuscadorVademecum::seleccionar);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &BuscadorVademecum::aceptar);
}

void BuscadorVademecum::abrir(QWidget* capa)
{
    Vademecum::abrir(m_query);
    capa->show();
    capa->raise();
    m_campo->setFocus();
    m_campo->selectAll();
}

std::optional<Vademecum::Medicamento> BuscadorVademecum::seleccionado() const
{
    const int linea = m_lista->currentRow();
    if (linea < 0 || linea >= m_filas.size() || !m_lista->item(linea)->isSelected())
        return std::nullopt;
    return m_filas[linea];
}

void BuscadorVademecum::limpiar()
{
    m_pausa->stop();
    m_campo->clear();
    m_lista->clear();
    m_filas.clear();
}

bool BuscadorVademecum::pendiente() const
{
    return m_pausa->isActive() || m_buscando;
}

bool BuscadorVademecum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_campo && event->type() == QEvent::KeyPress) {
        m_lista->clear();
        m_filas.clear();
        m_pausa->start();
    }
    return QObject::eventFilter(watched, event);
}

void BuscadorVademecum::buscar()
{
    m_buscando = false;
    if (m_pausa->isActive())
        return; // typing went on: the next pause searches
    const QString texto = m_campo->text();
    runOperation([&] {
        const QList<Vademecum::Medicamento> filas = Vademecum::buscar(m_query, texto);
        // Rows of a text that is no longer in the field are dropped.
        if (m_campo->text() != texto || m_pausa->isActive())
            return;
        m_lista->clear();
        m_filas = filas;
        for (const Vademecum::Medicamento& m : std::as_const(m_filas))
            m_lista->addItem(m.presentacion);
    });
}

void BuscadorVademecum::seleccionar(int linea)
{
    if (linea >= 0 && linea < m_filas.size())
        Vademecum::seleccionar(m_query, linea);
}
