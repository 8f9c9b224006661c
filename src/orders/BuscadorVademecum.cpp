#include "orders/BuscadorVademecum.h"

#include "data/TSeguridad.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

BuscadorVademecum::BuscadorVademecum(NamedQuery& qVademecum, QLineEdit* campo, QListWidget* lista)
    : QObject(campo), m_query(qVademecum), m_campo(campo), m_lista(lista)
{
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
    m_campo->clear();
    m_lista->clear();
    m_filas.clear();
}

bool BuscadorVademecum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_campo && event->type() == QEvent::KeyPress) {
        // The field takes the key first, so the search sees the text with it.
        static_cast<QObject*>(m_campo)->event(event);
        buscar();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void BuscadorVademecum::buscar()
{
    m_lista->clear();
    m_filas.clear();
    runOperation([&] {
        m_filas = Vademecum::buscar(m_query, m_campo->text());
        for (const Vademecum::Medicamento& m : std::as_const(m_filas))
            m_lista->addItem(m.presentacion);
    });
}

void BuscadorVademecum::seleccionar(int linea)
{
    if (linea >= 0 && linea < m_filas.size())
        Vademecum::seleccionar(m_query, linea);
}
