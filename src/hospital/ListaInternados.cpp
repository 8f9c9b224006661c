/*
 * Shows the records of a named query, filtered by clinic, as a list of three-line rows, and keeps
 * the query's current record on the selected row. abrir reopens the query with the clinic and
 * calls llenar, which builds one row per record in order. The row-change handler then moves the
 * query, so list row n is query record n.
 */
#include "hospital/ListaInternados.h"

#include "data/TSeguridad.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A fixed row height, in pixels, for the three lines.
constexpr int kAltoItem = 80;

QLabel* linea(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    // Plain text keeps names and diagnoses from being read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

ListaInternados::ListaInternados(const QString& name, NamedQuery& query, QWidget* parent)
    : QListWidget(parent), m_query(query)
{
    setObjectName(name);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // A cleared list reports row -1, and the query is not moved then.
        if (row >= 0)
            m_query.moveTo(row);
    });
}

void ListaInternados::abrir(int cclinica)
{
    clear();
    runOperation([&] {
        m_query.close();
        m_query.setParam(QStringLiteral("cclinica"), cclinica);
        m_query.open();
        llenar();
    });
}

void ListaInternados::llenar()
{
    NamedQuery& q = m_query;
    clear();
    for (q.first(); !q.eof(); q.next()) {
        const QStringList textos{q.asString(QStringLiteral("persona_DNI")),
                                 q.asString(QStringLiteral("fec_internacion")),
                                 q.asString(QStringLiteral("texto_diagnostico"))};
        auto* fila = new QWidget;
        auto* lineas = new QVBoxLayout(fila);
        lineas->setContentsMargins(6, 2, 6, 2);
        lineas->setSpacing(0);
        lineas->addWidget(linea(textos[0], fila));
        QLabel* fechas = linea(textos[1], fila);
        fechas->setStyleSheet(QStringLiteral("color: #00008b;"));
        lineas->addWidget(fechas);
        QLabel* diagnostico = linea(textos[2], fila);
        diagnostico->setWordWrap(true);
        lineas->addWidget(diagnostico);
        auto* item = new QListWidgetItem(this);
        item->setSizeHint(QSize(0, kAltoItem));
        // The lines drawn over the item are no text of the list's own: a screen reader reads the
        // row by this name.
        item->setData(Qt::AccessibleTextRole, textos.join(QLatin1Char('\n')));
        setItemWidget(item, fila);
    }
    // The query goes back to its first record, which matches row 0 being selected next.
    q.first();
    if (count() > 0)
        setCurrentRow(0);
}
