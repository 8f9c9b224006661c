#include "orders/BuscadorVademecum.h"

#include "data/NamedQuery.h"
#include "screen/BusquedaEnPausa.h"
#include "screen/CirculoDeTab.h"
#include "screen/Page.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

BuscadorVademecum::BuscadorVademecum(NamedQuery& vademecum, QWidget* capa, QLineEdit* campo,
                                     QListWidget* lista, CampoMedicamento medicamento1,
                                     CampoMedicamento medicamento2)
    : QObject(campo), m_vademecum(vademecum), m_capa(capa), m_campo(campo), m_lista(lista),
      m_medicamento1(medicamento1), m_medicamento2(medicamento2)
{
    setObjectName(QStringLiteral("BuscadorVademecum"));
    m_busqueda = new BusquedaEnPausa(
        campo, [this] { vaciar(); },
        [this](const QString& texto) -> std::function<void()> {
            const QList<Vademecum::Medicamento> filas = Vademecum::buscar(m_vademecum, texto);
            return [this, filas] {
                m_filas = filas;
                for (const Vademecum::Medicamento& m : filas)
                    m_lista->addItem(m.presentacion);
            };
        });
    m_capa->hide();
    m_capa->parentWidget()->installEventFilter(this);
    // Tab goes round the search's own controls (the field, the list, the buttons): the screen's
    // controls under the overlay are out of the keyboard's reach.
    new CirculoDeTab(m_capa);
    for (QObject* o :
         std::initializer_list<QObject*>{m_campo, m_lista, m_medicamento1.campo, m_medicamento1.etiqueta,
                                         m_medicamento2.campo, m_medicamento2.etiqueta})
        o->installEventFilter(this);
    connect(m_lista, &QListWidget::currentRowChanged, this, &BuscadorVademecum::seleccionar);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &BuscadorVademecum::aceptar);
}

// The catalogue query is opened by the first search: the list keeps what it showed until a key
// is pressed, so rows read on opening would never be shown.
void BuscadorVademecum::abrir(bool medicamento1)
{
    m_capa->show();
    m_capa->raise();
    m_campo->setFocus();
    m_campo->selectAll();
    m_esMedicamento1 = medicamento1;
}

QLineEdit* BuscadorVademecum::elegido() const
{
    return (m_esMedicamento1 ? m_medicamento1 : m_medicamento2).campo;
}

void BuscadorVademecum::aceptar()
{
    const auto medicamento = seleccionado();
    if (!medicamento)
        return;
    elegido()->setText(medicamento->presentacion);
    m_codigosPrecio[m_esMedicamento1 ? 0 : 1] = int(medicamento->cmedicamentoPrecio);
    cerrar();
}

void BuscadorVademecum::cancelar()
{
    m_busqueda->detener();
    m_campo->clear();
    vaciar();
    cerrar();
}

void BuscadorVademecum::cerrar()
{
    // The focus goes back to the medicine field the search was opened for.
    const bool conFoco = m_capa->isAncestorOf(QApplication::focusWidget());
    m_capa->hide();
    if (conFoco)
        elegido()->setFocus();
}

std::optional<Vademecum::Medicamento> BuscadorVademecum::seleccionado() const
{
    const int linea = m_lista->currentRow();
    if (linea < 0 || linea >= m_filas.size() || !m_lista->item(linea)->isSelected())
        return std::nullopt;
    return m_filas[linea];
}

bool BuscadorVademecum::pendiente() const
{
    return m_busqueda->pendiente();
}

void BuscadorVademecum::vaciar()
{
    m_lista->clear();
    m_filas.clear();
}

bool BuscadorVademecum::eventFilter(QObject* watched, QEvent* event)
{
    // The overlay covers the whole screen.
    if (watched == m_capa->parentWidget() && event->type() == QEvent::Resize)
        m_capa->setGeometry(m_capa->parentWidget()->rect());
    // A medicine field opens its search only while it is enabled (a disabled field gets no
    // events, its label does).
    for (const bool primero : {true, false}) {
        const CampoMedicamento& m = primero ? m_medicamento1 : m_medicamento2;
        if ((watched == m.campo || watched == m.etiqueta) && Page::opens(event)) {
            if (m.campo->isEnabled())
                abrir(primero);
            return event->type() == QEvent::KeyPress;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // From the keyboard: Down goes from the search field to the first line, Enter on a line
    // accepts it.
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_campo && tecla == Qt::Key_Down && m_lista->count() > 0) {
        m_lista->setFocus();
        m_lista->setCurrentRow(0);
        return true;
    }
    if (watched == m_lista && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        aceptar();
        return true;
    }
    // Delete or Backspace in a medicine field takes the medicine out.
    if ((watched == m_medicamento1.campo || watched == m_medicamento2.campo) &&
        (tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace)) {
        static_cast<QLineEdit*>(watched)->clear();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void BuscadorVademecum::seleccionar(int linea)
{
    if (linea >= 0 && linea < m_filas.size())
        Vademecum::seleccionar(m_vademecum, linea);
}
