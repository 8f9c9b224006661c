/*
 * Loads practices or medicines for an inpatient. A pair of radio buttons picks which catalogue the
 * search field queries, and the results fill a list. Choosing a line copies it, ticked, into the
 * first free row of that kind's ten-row grid. m_practicas and m_medicamentos hold the rows behind
 * the list line by line, so a list index is also a catalogue row index. "Grabar" reads the ticked
 * rows of both grids, stores them in one call, then empties the grids and emits detalleDe. abrir
 * sets the inpatient and resets grids and mode before the page is shown.
 */
#include "hospital/TPracticas.h"

#include "data/TSeguridad.h"
#include "platform/Dialogs.h"
#include "screen/BusquedaEnPausa.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A row is free while nothing was added to it: a medicine without a barcode has an empty code,
// and its row is still taken.
bool filaLibre(const QTableWidget* g, int fila)
{
    // item() is null for a row never filled, and again after vaciarGrillas, because clearContents
    // deletes the items.
    const QTableWidgetItem* nombre = g->item(fila, TPracticas::Nombre);
    return !nombre || nombre->text().isEmpty();
}

bool filaMarcada(const QTableWidget* g, int fila)
{
    // The filaLibre check comes first because llenarFila sets all four items of a taken row, so
    // the Marca item exists here; an unticked row stays in the grid but is skipped on saving.
    return !filaLibre(g, fila) && g->item(fila, TPracticas::Marca)->checkState() == Qt::Checked;
}

QString celda(const QTableWidget* g, int fila, int columna)
{
    // Precondition: the cell has an item; it is only called for rows filaMarcada accepted.
    return g->item(fila, columna)->text();
}

void llenarFila(QTableWidget* g, int fila, const QString& codigo, const QString& nombre, qint64 numero)
{
    // The tick is user-checkable, so a row can be left out of saving without being removed from
    // the grid.
    auto* marca = new QTableWidgetItem;
    marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    marca->setCheckState(Qt::Checked);
    g->setItem(fila, TPracticas::Marca, marca);
    // The texts go in the enum's order after Codigo, so Codigo + c for c = 0, 1, 2 gives columns
    // 1, 2 and 3 (Codigo, Nombre, Numero).
    const QStringList textos{codigo, nombre, QString::number(numero)};
    for (int c = 0; c < textos.size(); ++c) {
        auto* item = new QTableWidgetItem(textos[c]);
        // Without ItemIsEditable the texts stay exactly as the catalogue gave them, and that is
        // what gets saved.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        g->setItem(fila, TPracticas::Codigo + c, item);
    }
}

// The first free row of a grid; -1 when all are taken.
int primeraLibre(const QTableWidget* g)
{
    // Unticked rows still count as taken, so ten additions fill a grid until it is emptied.
    for (int fila = 0; fila < TPracticas::kFilas; ++fila) {
        if (filaLibre(g, fila))
            return fila;
    }
    return -1;
}

} // namespace

TPracticas::TPracticas(Navegador& w) : Page(w, QStringLiteral("tPracticas"))
{
    auto* layout = new QVBoxLayout(this);
    epracticasTitulo = title(QStringLiteral("epracticasTitulo"), QString::fromUtf8("Carga de Prácticas/ Medicamentos"));
    lpracticasNombre = label(QStringLiteral("lpracticasNombre"), QStringLiteral("Afiliado:"));
    radioPracticas = new QRadioButton(QString::fromUtf8("Prácticas"), this);
    radioPracticas->setObjectName(QStringLiteral("radioPracticas"));
    radioPracticas->setChecked(true);
    radioMedicamentos = new QRadioButton(QStringLiteral("Medicamentos"), this);
    radioMedicamentos->setObjectName(QStringLiteral("radioMedicamentos"));
    eBuscaPractica = edit(QStringLiteral("eBuscaPractica"), QString::fromUtf8("Búsque aquí la práctica"));
    listaPracticas = new QListWidget(this);
    listaPracticas->setObjectName(QStringLiteral("listaPracticas"));
    grillaPracticas = grilla(QStringLiteral("grillaPracticas"), QString::fromUtf8("Práctica"));
    grillaMedicamentos = grilla(QStringLiteral("grillaMedicamentos"), QStringLiteral("Medicamento"));
    Button15 = button(QStringLiteral("Button15"), QStringLiteral("Grabar"));
    Button16 = button(QStringLiteral("Button16"), QStringLiteral("Cancelar"));
    // With autoDefault, Enter on a focused button presses it.
    for (QPushButton* b : {Button15, Button16})
        b->setAutoDefault(true);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(radioPracticas);
    tipo->addWidget(radioMedicamentos);
    layout->addWidget(epracticasTitulo);
    layout->addWidget(lpracticasNombre);
    layout->addLayout(tipo);
    for (QWidget* c : std::initializer_list<QWidget*>{eBuscaPractica, listaPracticas, grillaPracticas,
                                                      grillaMedicamentos, Button15, Button16})
        layout->addWidget(c);
    // Only one grid is visible at a time; radioChange keeps the grids and the radio buttons in
    // step.
    grillaMedicamentos->hide();

    // BusquedaEnPausa gets the field, a callback that empties the list, and buscar, which queries
    // now and returns a closure that fills the list.
    m_busqueda = new BusquedaEnPausa(
        eBuscaPractica, [this] { vaciarLista(); }, [this](const QString& texto) { return buscar(texto); });
    // Only radioPracticas is connected. In the exclusive pair, switching either way toggles it, so
    // radioChange runs once per switch.
    connect(radioPracticas, &QRadioButton::toggled, this, &TPracticas::radioChange);
    // A press, not a click: a double click is one press, and adds one row.
    connect(listaPracticas, &QListWidget::itemPressed, this, [this] {
        // itemPressed fires for any mouse button; only a left press adds a row.
        if (QApplication::mouseButtons() & Qt::LeftButton)
            listaPracticasItemClick();
    });
    // The filter handles Enter on the list and Down in the search field (see eventFilter).
    listaPracticas->installEventFilter(this);
    eBuscaPractica->installEventFilter(this);
    connect(Button15, &QPushButton::clicked, this, &TPracticas::Button15Click);
    connect(Button16, &QPushButton::clicked, this, &TPracticas::Button16Click);
    // Escape acts as "Cancelar".
    escapeGoesBack([this] { Button16Click(); });
}

QTableWidget* TPracticas::grilla(const QString& name, const QString& nombre)
{
    // The column count of 4 matches the Columna enum: Marca, Codigo, Nombre, Numero.
    auto* g = new QTableWidget(kFilas, 4, this);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({QString(), QString::fromUtf8("Código"), nombre, QString()});
    // Numero stays hidden, but its text is read back as the catalogue number on saving.
    g->setColumnHidden(Numero, true);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(Nombre, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(Marca, QHeaderView::ResizeToContents);
    // Tab leaves the grid instead of moving from cell to cell.
    g->setTabKeyNavigation(false);
    return g;
}

void TPracticas::abrir(const Internaciones::Internado& internado)
{
    // Kept for grabarPracticas and for the detalleDe signal after saving.
    m_internado = internado;
    vaciarGrillas();
    radioPracticas->setChecked(true);
    // Called explicitly because setChecked(true) on a button already checked emits no toggled, yet
    // the search, list and grid visibility still need resetting.
    radioChange();
    win.showPage(this);
    eBuscaPractica->setFocus();
}

void TPracticas::radioChange()
{
    // The pending search is stopped first, then the field, the list and both backing lists are
    // emptied, so nothing from the previous kind remains.
    m_busqueda->detener();
    eBuscaPractica->clear();
    vaciarLista();
    const bool medicamentos = radioMedicamentos->isChecked();
    eBuscaPractica->setPlaceholderText(medicamentos ? QString::fromUtf8("Búsque aquí el medicamento")
                                                    : QString::fromUtf8("Búsque aquí la práctica"));
    grillaPracticas->setVisible(!medicamentos);
    grillaMedicamentos->setVisible(medicamentos);
}

void TPracticas::vaciarGrillas()
{
    for (QTableWidget* g : {grillaPracticas, grillaMedicamentos}) {
        g->clearContents();
    }
}

void TPracticas::vaciarLista()
{
    // The list and both backing lists are cleared together, keeping list lines and rows aligned
    // for listaPracticasItemClick.
    listaPracticas->clear();
    m_practicas.clear();
    m_medicamentos.clear();
}

std::function<void()> TPracticas::buscar(const QString& texto)
{
    // The database is read here, at call time; the returned closure only copies the captured rows
    // into the backing list and the list, in the same order.
    if (radioMedicamentos->isChecked()) {
        const QList<Vademecum::Medicamento> filas = Vademecum::buscar(db.qVademecum, texto);
        return [this, filas] {
            m_medicamentos = filas;
            for (const Vademecum::Medicamento& m : filas)
                listaPracticas->addItem(m.presentacion);
        };
    }
    const QList<Ordenes61::Practica> filas = Internaciones::buscarPracticas(db.qnomenclador, texto);
    return [this, filas] {
        // Assigned before the lines are added, so list line i always corresponds to
        // m_practicas[i].
        m_practicas = filas;
        for (const Ordenes61::Practica& p : filas)
            listaPracticas->addItem(Internaciones::lineaPractica(p));
    };
}

bool TPracticas::listaPracticasItemClick()
{
    // currentRow is -1 when no line is current.
    const int linea = listaPracticas->currentRow();
    const bool medicamentos = radioMedicamentos->isChecked();
    const qsizetype encontradas = medicamentos ? m_medicamentos.size() : m_practicas.size();
    // The index is checked against the backing list of the current mode, so a list line with no
    // row behind it adds nothing.
    if (linea < 0 || linea >= encontradas)
        return false;
    QTableWidget* g = medicamentos ? grillaMedicamentos : grillaPracticas;
    const int fila = primeraLibre(g);
    // A full grid shows the limit message and leaves the focus on the list.
    if (fila < 0) {
        Dialogs::instance().message(medicamentos ? QStringLiteral("Ha llegado al límite de 10 medicamentos.")
                                                 : QString::fromUtf8("Ha llegado al límite de 10 prácticas."));
        listaPracticas->setFocus();
        return false;
    }
    if (medicamentos) {
        const Vademecum::Medicamento& m = m_medicamentos[linea];
        // A medicine's code is its barcode, which may be empty (filaLibre tests the name for that
        // reason); its hidden number is cvademecum.
        llenarFila(g, fila, m.cbarra, m.presentacion, m.cvademecum);
    } else {
        const Ordenes61::Practica& p = m_practicas[linea];
        // Nothing checks for duplicates, so the same line chosen twice takes two rows.
        llenarFila(g, fila, p.cpractica, p.practica, p.cnomenclador);
    }
    return true;
}

bool TPracticas::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return Page::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on a line adds it and goes back to the search, its text selected for the next one;
    // Down from the search goes to the results, on the line added last when it is still listed.
    if (watched == listaPracticas && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (listaPracticasItemClick())
            focusToCorrect(eBuscaPractica);
        // Enter is consumed even when nothing was added, and the focus only moves back to the
        // search field on success.
        return true;
    }
    if (watched == eBuscaPractica && key == Qt::Key_Down && listaPracticas->count() > 0) {
        listaPracticas->setFocus();
        // A current row is kept when there is one, such as the line added last; otherwise the
        // first line becomes current.
        if (listaPracticas->currentRow() < 0)
            listaPracticas->setCurrentRow(0);
        return true;
    }
    return Page::eventFilter(watched, event);
}

QList<Ordenes61::Practica> TPracticas::practicasMarcadas() const
{
    QList<Ordenes61::Practica> out;
    // Rows are read top to bottom, so the output keeps grid order.
    for (int fila = 0; fila < kFilas; ++fila) {
        if (!filaMarcada(grillaPracticas, fila))
            continue;
        Ordenes61::Practica p;
        // The hidden text was written by QString::number in llenarFila and is read back as a
        // number.
        p.cnomenclador = celda(grillaPracticas, fila, Numero).toLongLong();
        p.cpractica = celda(grillaPracticas, fila, Codigo);
        p.practica = celda(grillaPracticas, fila, Nombre);
        // The provider always comes from the session, not from the grid.
        p.cprestador = sesion.cprestador;
        out.append(p);
    }
    return out;
}

QList<Internaciones::MedicamentoDado> TPracticas::medicamentosMarcados() const
{
    QList<Internaciones::MedicamentoDado> out;
    for (int fila = 0; fila < kFilas; ++fila) {
        if (filaMarcada(grillaMedicamentos, fila))
            out.append({celda(grillaMedicamentos, fila, Numero).toInt(), celda(grillaMedicamentos, fila, Codigo),
                        celda(grillaMedicamentos, fila, Nombre)});
    }
    return out;
}

void TPracticas::Button15Click()
{
    // Both grids are read, whichever one is visible.
    const QList<Ordenes61::Practica> practicas = practicasMarcadas();
    const QList<Internaciones::MedicamentoDado> medicamentos = medicamentosMarcados();
    // At least one ticked row in either grid is required before anything is stored.
    if (practicas.isEmpty() && medicamentos.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("No ha seleccionado prácticas ni medicamentos."));
        eBuscaPractica->setFocus();
        return;
    }
    // When runGuarded reports a failure the grids are left as they are, so "Grabar" can be pressed
    // again.
    if (!runGuarded([&] {
            Internaciones::grabarPracticas(db, m_internado, sesion.cprestador, practicas, medicamentos);
        })) {
        Dialogs::instance().message(
            QString::fromUtf8("Ha ocurrido un error. Verifique su conexión a internet. Gracias."));
        Button15->setFocus();
        return;
    }
    // Stored: should the detail not be read back, nothing is left here to store twice.
    vaciarGrillas();
    Dialogs::instance().message(QString::fromUtf8("Se han grabado los registros con éxito."));
    // The detail page is asked to read the inpatient's data again.
    emit detalleDe(m_internado);
}

void TPracticas::Button16Click()
{
    // Unsaved rows are discarded before going back.
    vaciarGrillas();
    emit volverAlDetalle();
}
