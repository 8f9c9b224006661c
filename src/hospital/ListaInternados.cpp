#include "hospital/ListaInternados.h"

#include "data/NamedQuery.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAltoItem = 80;

QLabel* linea(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

ListaInternados::ListaInternados(const QString& name, NamedQuery& query, QWidget* parent)
    : QListWidget(parent), m_query(query)
{
    setObjectName(name);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_query.moveTo(row);
    });
}

void ListaInternados::llenar()
{
    NamedQuery& q = m_query;
    clear();
    for (q.first(); !q.eof(); q.next()) {
        auto* fila = new QWidget;
        auto* lineas = new QVBoxLayout(fila);
        lineas->setContentsMargins(6, 2, 6, 2);
        lineas->setSpacing(0);
        lineas->addWidget(linea(q.asString(QStringLiteral("persona_DNI")), fila));
        QLabel* fechas = linea(q.asString(QStringLiteral("fec_internacion")), fila);
        fechas->setStyleSheet(QStringLiteral("color: #00008b;"));
        lineas->addWidget(fechas);
        QLabel* diagnostico = linea(q.asString(QStringLiteral("texto_diagnostico")), fila);
        diagnostico->setWordWrap(true);
        lineas->addWidget(diagnostico);
        auto* item = new QListWidgetItem(this);
        item->setSizeHint(QSize(0, kAltoItem));
        setItemWidget(item, fila);
    }
    q.first();
    if (count() > 0)
        setCurrentRow(0);
}
