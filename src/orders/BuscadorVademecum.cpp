#include "orders/BuscadorVademecum.h"

#include "data/TSeguridad.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

BuscadorVademecum::BuscadorVademecum(TSeguridad& db, QWidget* capa, QLineEdit* campo, QListWidget* lista,
                                     QLineEdit* medicamento1, QLineEdit* medicamento2)
    : QObject(campo), m_db(db), m_capa(capa), m_campo(campo), m_lista(lista), m_medicamento1(medicamento1),
      m_medicamento2(medicamento2), m_pausa(new QTimer(this))
{
    setObjectName(QStringLiteral("BuscadorVademecum"));
    m_pausa->setSingleShot(true);
    m_pausa->setInterval(kPausaMs);
    // Never in the middle of another operation's wait.
    connect(m_pausa, &QTimer::timeout, this, [this] {
        m_buscando = true;
        IoThread::whenIdleOnce(this, [this] { buscar(); });
    });
    m_capa->hide();
    m_capa->parentWidget()->installEventFilter(this);
    m_campo->installEventFilter(this);
    connect(m_lista, &QListWidget::currentRowChanged, this, &BuscadorVademecum::seleccionar);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &BuscadorVademecum::aceptar);
}

void BuscadorVademecum::abrir(bool medicamento1)
{
    runOperation([&] {
        Vademecum::abrir(m_db.qVademecum);
        m_capa->show();
        m_capa->raise();
        m_campo->setFocus();
        m_campo->selectAll();
        m_db.esMedicamento1 = medicamento1;
    });
}

void BuscadorVademecum::aceptar()
{
    const auto medicamento = seleccionado();
    if (!medicamento)
        return;
    QLineEdit* campo = m_db.esMedicamento1 ? m_medicamento1 : m_medicamento2;
    int& precio = m_db.esMedicamento1 ? m_db.CMedicamentoPrecio1() : m_db.CMedicamentoPrecio2();
    campo->setText(medicamento->presentacion);
    precio = int(medicamento->cmedicamentoPrecio);
    cerrar();
}

void BuscadorVademecum::cancelar()
{
    m_pausa->stop();
    m_campo->clear();
    m_lista->clear();
    m_filas.clear();
    cerrar();
}

void BuscadorVademecum::cerrar()
{
    m_capa->hide();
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
    return m_pausa->isActive() || m_buscando;
}

bool BuscadorVademecum::eventFilter(QObject* watched, QEvent* event)
{
    // The overlay covers the whole screen.
    if (watched == m_capa->parentWidget() && event->type() == QEvent::Resize)
        m_capa->setGeometry(m_capa->parentWidget()->rect());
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
        const QList<Vademecum::Medicamento> filas = Vademecum::buscar(m_db.qVademecum, texto);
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
        Vademecum::seleccionar(m_db.qVademecum, linea);
}
