/*
 * The history page lists a doctor's consultations from qHistorialConsultas, which runs a stored
 * variant that leaves out the report text. When a row is chosen it shows that consultation's
 * medicines and report from qHistorialMedicamentos, filtered by the row's cinterno. A report with
 * no medicines yet can be edited and stored through Consultas::grabarInforme, with the medicines
 * picked through BuscadorVademecum. SpeedButton1Click is the entry point: it resets all state,
 * shows the page and fills the grid. m_cinterno is set only after a consultation has been read,
 * and editing needs it. Button44 writes the same query's rows to a file and opens that file.
 */
#include "orders/THistorialConsultas.h"

#include "data/TSeguridad.h"
#include "orders/BuscadorVademecum.h"
#include "orders/Condicion.h"
#include "orders/Consultas.h"
#include "orders/Listado.h"
#include "platform/Dialogs.h"
#include "platform/ShellOpen.h"
#include "screen/Memo.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// These are the grid's column indexes. Cinterno is the hidden fourth column that holds each row's
// order key, and the selection handler reads that key back.
enum Columna { Fecha, Dni, Nombre, Cinterno };

// This is the filter handed to fijarCondicion so that qHistorialMedicamentos returns only the
// chosen consultation's rows, with the key bound as :cinterno.
const QString kCondicionConsulta = QStringLiteral("ordenes.cinterno = :cinterno");

void mensaje(const QString& texto)
{
    Dialogs::instance().message(texto);
}

// Returns an empty string when the cell has no item, for example when the row index is past the
// grid's rows. The caller then builds its label or key from empty text and does not dereference a
// null item.
QString celda(const QTableWidget* grilla, int fila, Columna columna)
{
    const QTableWidgetItem* item = grilla->item(fila, columna);
    return item ? item->text() : QString();
}

} // namespace

THistorialConsultas::THistorialConsultas(Navegador& w) : Page(w, QStringLiteral("tHistorialConsultas"))
{
    auto* layout = new QVBoxLayout(this);
    Edit5 = title(QStringLiteral("Edit5"), QStringLiteral("Hitorial de Consultas"));
    Label23 = label(QStringLiteral("Label23"), QString::fromUtf8("Basado en los últimos 90 días"));
    Label24 = label(QStringLiteral("Label24"), sesion.lineaPrestador);

    // The grid starts with no rows and 4 columns, matching Columna; rellenaGrillaConsultas sets
    // the row count.
    grillaHistorialConsultas = new QTableWidget(0, 4, this);
    grillaHistorialConsultas->setTabKeyNavigation(false); // Tab leaves the list; the arrows move in it
    grillaHistorialConsultas->setObjectName(QStringLiteral("grillaHistorialConsultas"));
    grillaHistorialConsultas->setHorizontalHeaderLabels(
        {QStringLiteral("Fecha"), QStringLiteral("DNI"), QStringLiteral("Nombre"), QString()});
    grillaHistorialConsultas->setColumnHidden(Cinterno, true);
    grillaHistorialConsultas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grillaHistorialConsultas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grillaHistorialConsultas->setSelectionMode(QAbstractItemView::SingleSelection);
    grillaHistorialConsultas->verticalHeader()->hide();

    lCINTERNO = label(QStringLiteral("lCINTERNO"), QStringLiteral("DETALLE:"));
    Label33 = label(QStringLiteral("Label33"), QString::fromUtf8("Informe de la Atención"));
    mHistorialConsultas = new QPlainTextEdit(this);
    mHistorialConsultas->setObjectName(QStringLiteral("mHistorialConsultas"));
    mHistorialConsultas->setTabChangesFocus(true);
    // Outside editing the memo is disabled and its height follows its text. Both clearing it and
    // setPlainText on selection end up in ajustarInforme. While editing, the memo keeps the free
    // height that habilitarEdicion gives it and scrolls instead.
    connect(mHistorialConsultas, &QPlainTextEdit::textChanged, this, [this] {
        if (!mHistorialConsultas->isEnabled())
            ajustarInforme();
    });
    Label31 = label(QStringLiteral("Label31"), QStringLiteral("Medicamento #1"));
    eHistorialMedicamento1 = edit(QStringLiteral("eHistorialMedicamento1"));
    Label32 = label(QStringLiteral("Label32"), QStringLiteral("Medicamento #2"));
    eHistorialMedicamento2 = edit(QStringLiteral("eHistorialMedicamento2"));
    eHistorialMedicamento1->setReadOnly(true);
    eHistorialMedicamento2->setReadOnly(true);
    // The caption is this button's state. Button26Click compares it with kEditar to choose between
    // starting an edit and saving one, so the caption must only ever be kEditar or kGrabar.
    Button26 = button(QStringLiteral("Button26"), QString::fromUtf8(kEditar));
    bCancelarEdicionInforme = button(QStringLiteral("bCancelarEdicionInforme"), QStringLiteral("Cancelar"));
    Button44 = button(QStringLiteral("Button44"), QStringLiteral("Exportar Lista"));
    Button19 = button(QStringLiteral("Button19"), QStringLiteral("Volver"));
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Button26, bCancelarEdicionInforme, Button44, Button19})
        botones->addWidget(b);
    // The grid takes the height the rest leaves, in compact rows; the report shows a few lines
    // (all the page's height left while editing, when the grid is hidden); each medicine field
    // stands beside its label.
    grillaHistorialConsultas->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    for (QWidget* c : std::initializer_list<QWidget*>{Edit5, Label23, Label24})
        layout->addWidget(c);
    // Stretch 1 gives the grid all the vertical space that the other rows leave.
    layout->addWidget(grillaHistorialConsultas, 1);
    layout->addWidget(lCINTERNO);
    layout->addWidget(Label33);
    layout->addWidget(mHistorialConsultas);
    for (auto [etiqueta, campo] :
         {std::pair{Label31, eHistorialMedicamento1}, std::pair{Label32, eHistorialMedicamento2}}) {
        etiqueta->setWordWrap(false);
        auto* fila = new QHBoxLayout;
        fila->addWidget(etiqueta);
        fila->addWidget(campo, 1);
        layout->addLayout(fila);
    }
    layout->addLayout(botones);

    // The vademecum search, over the screen.
    lHistorialBusquedaMedicamentos = new QFrame(this);
    lHistorialBusquedaMedicamentos->setObjectName(QStringLiteral("lHistorialBusquedaMedicamentos"));
    lHistorialBusquedaMedicamentos->setAutoFillBackground(true);
    auto* busqueda = new QVBoxLayout(lHistorialBusquedaMedicamentos);
    eBuscaMedicamento2 =
        edit(QStringLiteral("eBuscaMedicamento2"), QString::fromUtf8("Búsque aquí el medicamento"),
             lHistorialBusquedaMedicamentos);
    listaBuscaMedicamento = new QListWidget(lHistorialBusquedaMedicamentos);
    listaBuscaMedicamento->setObjectName(QStringLiteral("listaBuscaMedicamento"));
    Button27 = button(QStringLiteral("Button27"), QStringLiteral("Aceptar"), lHistorialBusquedaMedicamentos);
    Button28 = button(QStringLiteral("Button28"), QStringLiteral("Cancelar"), lHistorialBusquedaMedicamentos);
    auto* botonesBusqueda = new QHBoxLayout;
    botonesBusqueda->addWidget(Button27);
    botonesBusqueda->addWidget(Button28);
    busqueda->addWidget(eBuscaMedicamento2);
    busqueda->addWidget(listaBuscaMedicamento);
    busqueda->addLayout(botonesBusqueda);
    // The search gets its overlay frame, its field, its list and the two read-only medicine slots
    // with their labels. grabarEdicion later asks it for codigoPrecio(1) and codigoPrecio(2), the
    // codes that go with the text shown in each slot.
    m_buscador = new BuscadorVademecum(db.qVademecum, lHistorialBusquedaMedicamentos, eBuscaMedicamento2,
                                       listaBuscaMedicamento, {eHistorialMedicamento1, Label31},
                                       {eHistorialMedicamento2, Label32});

    // The page starts outside editing: the memo and medicine fields are disabled and the memo is
    // sized to its text.
    habilitarEdicion(false);
    bCancelarEdicionInforme->hide();

    // The grid and the export run the stored history's equivalent without the report's text.
    db.qHistorialConsultas.setSql(
        storedSqlLines(QStringLiteral("qHistorialConsultasSinInforme")).value().join(u'\n'));
    db.qHistorialConsultas.setPartialGroupBy(false);

    // A row of -1 comes from clearing the grid, and an unchanged row comes from moving between
    // columns of the same row; neither reloads anything. Signals are blocked while the grid is
    // filled or emptied, so only a user's pick gets here.
    connect(grillaHistorialConsultas, &QTableWidget::currentCellChanged, this,
            [this](int fila, int, int filaAnterior, int) {
                if (fila >= 0 && fila != filaAnterior)
                    grillaHistorialConsultasSelChanged(fila);
            });
    connect(Button26, &QPushButton::clicked, this, &THistorialConsultas::Button26Click);
    connect(bCancelarEdicionInforme, &QPushButton::clicked, this,
            &THistorialConsultas::bCancelarEdicionInformeClick);
    // Aceptar hands the chosen medicine to the search, which fills the slot it was opened for.
    connect(Button27, &QPushButton::clicked, m_buscador, &BuscadorVademecum::aceptar);
    // Cancelar only hides the search here: its text and lines stay for the next opening.
    connect(Button28, &QPushButton::clicked, m_buscador, &BuscadorVademecum::cerrar);
    connect(Button44, &QPushButton::clicked, this, &THistorialConsultas::Button44Click);
    connect(Button19, &QPushButton::clicked, this, &THistorialConsultas::Button19Click);
}

// Runs on every visit. Both queries are closed before their prestador parameters are set, and any
// edit left open is cancelled. m_cinterno is emptied before the grid, so Editar does nothing until
// a new row is picked. The page is shown before the grid is filled, and the fill sizes its columns
// from the grid's width at that point.
void THistorialConsultas::SpeedButton1Click()
{
    runOperation([&] {
        Label24->setText(sesion.lineaPrestador);
        // Both queries are read afresh: reports may have changed since the last visit.
        db.qHistorialConsultas.close();
        db.qHistorialMedicamentos.close();
        db.qHistorialConsultas.setParam(QStringLiteral("CPRESTADOR"), sesion.cprestador);
        db.qHistorialMedicamentos.setParam(QStringLiteral("cprestador"), sesion.cprestador);
        bCancelarEdicionInformeClick();
        m_cinterno.clear();
        lCINTERNO->setText(QStringLiteral("DETALLE:"));
        eHistorialMedicamento1->clear();
        eHistorialMedicamento2->clear();
        mHistorialConsultas->clear();
        vaciarGrilla();
        win.showPage(this);
        db.qHistorialConsultas.open();
        // qHistorialMedicamentos runs when a row is chosen, for that consultation only: opened
        // here it would read all the doctor's consultations with their reports for no screen.
        rellenaGrillaConsultas();
        // The grid keeps its own copies of the values, so the query is closed right away;
        // Button44Click opens it again for the export.
        db.qHistorialConsultas.close();
        // The arrows go to the consultations, whatever had the focus on the last visit.
        grillaHistorialConsultas->setFocus();
    });
}

// Column widths are 17, 17 and 60 percent of the grid's width; for a width of 500 px that is 85,
// 85 and 300. The row count comes from recordCount before the loop. An empty result leaves zero
// rows and shows a message.
void THistorialConsultas::rellenaGrillaConsultas()
{
    QTableWidget* grilla = grillaHistorialConsultas;
    const int ancho = grilla->width();
    grilla->setColumnWidth(Fecha, ancho * 17 / 100);
    grilla->setColumnWidth(Dni, ancho * 17 / 100);
    grilla->setColumnWidth(Nombre, ancho * 60 / 100);
    NamedQuery& q = db.qHistorialConsultas;
    // Filling the grid selects nothing: a consultation is shown when the user picks a row.
    const QSignalBlocker bloqueo(grilla);
    vaciarGrilla();
    grilla->setRowCount(q.recordCount());
    if (q.isEmpty()) {
        mensaje(QStringLiteral("Sin consultas en los últimos 3 meses."));
        return;
    }
    int fila = 0;
    for (q.first(); !q.eof(); q.next(), ++fila) {
        grilla->setItem(fila, Fecha, new QTableWidgetItem(q.asString(QStringLiteral("FECHA_AT"))));
        grilla->setItem(fila, Dni, new QTableWidgetItem(q.asString(QStringLiteral("NRO_DOC"))));
        grilla->setItem(fila, Nombre, new QTableWidgetItem(q.asString(QStringLiteral("AFILIADO"))));
        grilla->setItem(fila, Cinterno, new QTableWidgetItem(q.asString(QStringLiteral("cinterno"))));
    }
}

// Empties the grid without choosing a consultation.
void THistorialConsultas::vaciarGrilla()
{
    // Blocking signals keeps the removal of rows from emitting currentCellChanged.
    const QSignalBlocker bloqueo(grillaHistorialConsultas);
    grillaHistorialConsultas->setRowCount(0);
}

// Changes to the chosen row go through runOperation, so a failed read leaves the fields cleared
// and m_cinterno empty.
void THistorialConsultas::grillaHistorialConsultasSelChanged(int fila)
{
    runOperation([&] {
        const QTableWidget* grilla = grillaHistorialConsultas;
        lCINTERNO->setText(QStringLiteral("DETALLE: ") + celda(grilla, fila, Fecha) + QStringLiteral(" - ") +
                           celda(grilla, fila, Nombre));
        eHistorialMedicamento1->clear();
        eHistorialMedicamento2->clear();
        mHistorialConsultas->clear();
        // Until its reading succeeds, no consultation is chosen: empty fields after a failure
        // must not pass for a report without medicines, open to editing.
        m_cinterno.clear();
        const QString cinterno = celda(grilla, fila, Cinterno);
        NamedQuery& q = db.qHistorialMedicamentos;
        fijarCondicion(q, kCondicionConsulta, QStringLiteral("cinterno"), cinterno);
        q.open();
        m_cinterno = cinterno;
        // The first row gives medicine #1; a second row gives medicine #2. DETA_ATENCION is read
        // from whichever row is current afterwards, which is the second row when there are two.
        q.first();
        eHistorialMedicamento1->setText(q.asString(QStringLiteral("MEDICAMENTO")));
        if (q.recordCount() > 1) {
            q.next();
            eHistorialMedicamento2->setText(q.asString(QStringLiteral("MEDICAMENTO")));
        }
        mHistorialConsultas->setPlainText(q.asString(QStringLiteral("DETA_ATENCION")));
    });
}

// The same button both starts and saves an edit; its caption says which one is due.
void THistorialConsultas::Button26Click()
{
    runOperation([&] {
        if (Button26->text() == QString::fromUtf8(kEditar))
            editarInforme();
        else
            grabarEdicion();
    });
}

void THistorialConsultas::editarInforme()
{
    // A slot holding more than one character counts as a medicine, the same rule recetaDeLaEdicion
    // uses, so a single stray character does not block editing. With no row chosen both fields are
    // empty and the next check stops instead.
    if (eHistorialMedicamento1->text().length() > 1 || eHistorialMedicamento2->text().length() > 1) {
        mensaje(QStringLiteral("Los informes con medicación cargada no se pueden modificar."));
        return;
    }
    // Nothing to edit until a consultation is chosen.
    if (m_cinterno.isEmpty())
        return;
    // Hiding the grid keeps the selection, and with it m_cinterno, from changing in the middle of
    // an edit. Selecting all the text lets typing replace the shown report.
    grillaHistorialConsultas->hide();
    Button26->setText(QString::fromUtf8(kGrabar));
    bCancelarEdicionInforme->show();
    habilitarEdicion(true);
    mHistorialConsultas->setFocus();
    mHistorialConsultas->selectAll();
}

void THistorialConsultas::grabarEdicion()
{
    const QString informe = Memo::texto(mHistorialConsultas);
    // The length is measured after newlines become CR LF. "ok" (2) is refused, while "a" newline
    // "b" becomes 4 characters and passes.
    if (informe.length() < 3) {
        mensaje(QString::fromUtf8("El informe de la atención no puede quedar vacío"));
        mHistorialConsultas->setFocus();
        return;
    }
    // grabado keeps SinConsulta when the lambda does not finish, such as when a database error
    // aborts the operation. That case shows the "could not update" message below.
    auto grabado = Consultas::Informe::SinConsulta;
    runOperation([&] {
        grabado = Consultas::grabarInforme(
            db, m_cinterno, informe,
            Consultas::recetaDeLaEdicion(eHistorialMedicamento1->text(), m_buscador->codigoPrecio(1),
                                         eHistorialMedicamento2->text(), m_buscador->codigoPrecio(2)));
    });
    if (grabado == Consultas::Informe::EntregadoPorFarmacia) {
        mensaje(QString::fromUtf8(Consultas::kEntregadoPorFarmacia));
        (eHistorialMedicamento1->text().isEmpty() ? eHistorialMedicamento2 : eHistorialMedicamento1)
            ->setFocus();
        return;
    }
    if (grabado != Consultas::Informe::Grabado) {
        // Editing goes on, so the report can be saved again or abandoned.
        mensaje(QString::fromUtf8("No se pudo actualizar el informe de prestación. Intente nuevamente."));
        return;
    }
    // The next selection reads the consultation back with what was just stored.
    db.qHistorialMedicamentos.close();
    mensaje(QString::fromUtf8("Se Actualizado el informe de prestación. Gracias."));
    // Leaving editing brings the grid back and fits the disabled memo to the stored text.
    bCancelarEdicionInformeClick();
}

void THistorialConsultas::bCancelarEdicionInformeClick()
{
    grillaHistorialConsultas->show();
    Button26->setText(QString::fromUtf8(kEditar));
    bCancelarEdicionInforme->hide();
    habilitarEdicion(false);
}

// While editing, the fixed height is lifted (minimum 0, maximum QWIDGETSIZE_MAX), so the layout
// gives the memo the height the hidden grid left free. Leaving editing fixes the height again
// through ajustarInforme.
void THistorialConsultas::habilitarEdicion(bool habilitar)
{
    mHistorialConsultas->setEnabled(habilitar);
    if (habilitar) {
        mHistorialConsultas->setMinimumHeight(0);
        mHistorialConsultas->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        ajustarInforme();
    }
    eHistorialMedicamento1->setEnabled(habilitar);
    eHistorialMedicamento2->setEnabled(habilitar);
}

// Outside editing the report is disabled, and a disabled memo does not scroll: it shows five
// lines, or all the lines its report takes (a report is a few lines long).
void THistorialConsultas::ajustarInforme()
{
    // Up to as many lines as leave the grid a few rows and the buttons in the window.
    constexpr int kLineasInforme = 5, kLineasMaximas = 14;
    // Adds up the laid-out height of every block and clamps it to between 5 and 14 line spacings.
    // With a 16 px spacing a three-line report (48 px) becomes 80 px. With a document margin of 4
    // and a frame of 1, the height is then ceil(80 + 8) + 2 + 1 = 91.
    QPlainTextEdit* m = mHistorialConsultas;
    const QTextDocument* d = m->document();
    qreal alto = 0;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        alto += d->documentLayout()->blockBoundingRect(b).height();
    const qreal linea = QFontMetricsF(m->font()).lineSpacing();
    alto = std::clamp(alto, linea * kLineasInforme, linea * kLineasMaximas);
    // The memo counts a pixel more than its margins as hidden.
    m->setFixedHeight(int(std::ceil(alto + 2 * d->documentMargin())) + 2 * m->frameWidth() + 1);
}

// The folder is made before any query runs; mkpath also succeeds when the folder already exists.
// The query is reopened with the current prestador and closed once its rows are encoded. QSaveFile
// replaces the file only on commit, so a failed open, a short write or a failed commit leaves any
// earlier list as it was. Only then is the file handed to shellOpen.
void THistorialConsultas::Button44Click()
{
    const QString carpeta = Listado::carpeta();
    if (!QDir().mkpath(carpeta)) {
        mensaje(QStringLiteral("No se pudo crear la carpeta ") + QDir::toNativeSeparators(carpeta) +
                QStringLiteral(". La lista no fue exportada."));
        return;
    }
    runOperation([&] {
        NamedQuery& q = db.qHistorialConsultas;
        q.close();
        q.setParam(QStringLiteral("CPRESTADOR"), sesion.cprestador);
        q.open();
        const QByteArray contenido = Listado::contenido(q);
        q.close();
        QSaveFile archivo(Listado::archivo());
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() ||
            !archivo.commit()) {
            mensaje(QStringLiteral("No se pudo crear el archivo ") +
                    QDir::toNativeSeparators(archivo.fileName()) +
                    QStringLiteral(". La lista no fue exportada."));
            return;
        }
        shellOpen(archivo.fileName());
    });
}

// Going back leaves any edit as it stands; the next SpeedButton1Click resets the page.
void THistorialConsultas::Button19Click()
{
    win.showPage(QStringLiteral("tPrincipal"));
}
