/*
 * Shows this pharmacy's dispensation history in a five-column grid and acts on the selected row.
 * The whole list and a filtered search both go through cargar, which fills the grid and brings the
 * page forward only when the query returned rows. Reprint and annulment read the order number and
 * the internal key from the current row's cells and run inside runOperation. They call releer when
 * the row no longer matches the database. Clearing the grid, as releer and Button35Click do, is
 * what lets a later empty result show an empty list.
 */
#include "pharmacy/THistorialFarmacia.h"

#include "app/TFMulti.h"
#include "data/TSeguridad.h"
#include "pharmacy/Historial.h"
#include "pharmacy/TFarmacia.h"
#include "pharmacy/TImpFarma.h"
#include "platform/Dialogs.h"
#include "platform/RegionalFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of the grid, in the same order as the header labels and the cell list built in
// cargar, since both are placed by position.
enum Columna { Fecha, Cant, Medicamento, NroOrden, CodInterno };

// Every message of this page goes through the installed Dialogs service.
void mensaje(const QString& texto)
{
    Dialogs::instance().message(texto);
}

} // namespace

THistorialFarmacia::THistorialFarmacia(TFMulti& w) : Page(w, QStringLiteral("tHistorialFarmacia"))
{
    auto* layout = new QVBoxLayout(this);
    lHistorialFarmacia = label(QStringLiteral("lHistorialFarmacia"), QString());
    Edit10 = title(QStringLiteral("Edit10"), QStringLiteral("Hitorial de Entrega de Medicamentos"));
    Label40 = label(QStringLiteral("Label40"), QString::fromUtf8("Basado en los últimos 90 días"));
    eBuscarOrden = edit(QStringLiteral("eBuscarOrden"),
                        QString::fromUtf8("BUSCAR POR Nº DE ORDEN (EJ: 1-1019568) O DNI"));
    eBuscarOrden->setToolTip(QStringLiteral("PRESIONE LA TECLA ENTRAR PARA BUSCAR"));
    // Only digits and dashes can be typed, which is enough for an order like 1-1019568 or a DNI.
    eBuscarOrden->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), eBuscarOrden));
    grillaHistorialFarmacia = new QTableWidget(0, 5, this);
    grillaHistorialFarmacia->setTabKeyNavigation(false); // Tab leaves the list; the arrows move in it
    grillaHistorialFarmacia->setObjectName(QStringLiteral("grillaHistorialFarmacia"));
    grillaHistorialFarmacia->setHorizontalHeaderLabels(
        {QStringLiteral("Fecha"), QStringLiteral("Cant"), QStringLiteral("Medicamento"),
         QStringLiteral("Nro Orden"), QStringLiteral("Cod Interno")});
    // Rows are read-only and selected whole, one at a time, because the buttons act on a single
    // current row.
    grillaHistorialFarmacia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grillaHistorialFarmacia->setSelectionBehavior(QAbstractItemView::SelectRows);
    grillaHistorialFarmacia->setSelectionMode(QAbstractItemView::SingleSelection);
    grillaHistorialFarmacia->verticalHeader()->hide();
    // The medicine takes the room the date, quantity and order leave; the internal key comes last.
    QHeaderView* columnas = grillaHistorialFarmacia->horizontalHeader();
    // Every column first fits its contents; the two calls after this one override that for the
    // medicine and key columns.
    columnas->setSectionResizeMode(QHeaderView::ResizeToContents);
    columnas->setSectionResizeMode(Medicamento, QHeaderView::Stretch);
    columnas->setSectionResizeMode(CodInterno, QHeaderView::Interactive);
    // The internal key column starts 70 pixels wide and the user can drag it wider.
    columnas->resizeSection(CodInterno, 70);
    grillaHistorialFarmacia->setWordWrap(false);

    // Created in the order they stand, which is the order Tab goes through them.
    Button35 = button(QStringLiteral("Button35"), QString::fromUtf8("Atrás"));
    Image8 = button(QStringLiteral("Image8"), QStringLiteral("Reimprimir"));
    Image8->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Image8->setToolTip(QStringLiteral("Reimprimir recetario"));
    Button42 = button(QStringLiteral("Button42"), QStringLiteral("Anular Receta"));
    Button43 = button(QStringLiteral("Button43"), QStringLiteral("?"));
    Button43->setFixedWidth(40);
    for (QWidget* c : std::initializer_list<QWidget*>{lHistorialFarmacia, Edit10, Label40, eBuscarOrden})
        layout->addWidget(c);
    layout->addWidget(grillaHistorialFarmacia, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Button35);
    botones->addWidget(Image8);
    botones->addWidget(Button42);
    botones->addWidget(Button43);
    layout->addLayout(botones);

    connect(eBuscarOrden, &QLineEdit::returnPressed, this, &THistorialFarmacia::eBuscarOrdenKeyDown);
    connect(Button35, &QPushButton::clicked, this, &THistorialFarmacia::Button35Click);
    connect(Button42, &QPushButton::clicked, this, &THistorialFarmacia::Button42Click);
    connect(Button43, &QPushButton::clicked, this, &THistorialFarmacia::Button43Click);
    connect(Image8, &QPushButton::clicked, this, &THistorialFarmacia::Image8Click);
    // Escape behaves like the Atrás button.
    escapeGoesBack([this] { Button35Click(); });
}

void THistorialFarmacia::bFarmaciaHistorialClick()
{
    win.cerrarMenuLateral();
    // The header label copies the provider line of the pharmacy screen.
    lHistorialFarmacia->setText(win.farmacia()->lDatosPrestadorFarmacia->text());
    cargar(QString());
}

std::optional<int> THistorialFarmacia::cargar(const QString& busqueda)
{
    QList<Historial::Fila> filas;
    // When runGuarded returns false the query did not complete, and returning nullopt lets callers
    // tell a failure apart from a search with no rows.
    if (!runGuarded([&] { filas = Historial::cargar(db, db.cprestador, busqueda); })) {
        mensaje(QStringLiteral("No se ha podido realizar la consulta. Por favor reintente mas tarde."));
        return std::nullopt;
    }
    // With no rows, the grid, the page and the focus are left as they were, so each caller decides
    // what an empty result shows.
    if (filas.isEmpty())
        return 0;
    // Setting the row count to the result size drops the surplus rows of an earlier, longer list,
    // and every cell is then replaced by a new item.
    grillaHistorialFarmacia->setRowCount(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        const Historial::Fila& f = filas[i];
        const QStringList celdas{RegionalFormat::formatDate(f.fecha), f.cantidad, f.medicamento, f.nroOrden,
                                 f.cinterno};
        for (int c = 0; c < celdas.size(); ++c)
            grillaHistorialFarmacia->setItem(i, c, new QTableWidgetItem(celdas[c]));
    }
    // The first row becomes current, so reprint and annulment have a row to act on without a
    // click.
    grillaHistorialFarmacia->setCurrentCell(0, Medicamento);
    db.disconnectDb();
    win.showPage(this);
    eBuscarOrden->setFocus();
    return int(filas.size());
}

void THistorialFarmacia::eBuscarOrdenKeyDown()
{
    // The text is emptied once the search has an answer, found or not; a search that failed keeps
    // it for another try.
    // An empty text searches for a DNI that nobody has: nothing is found.
    const QString texto = eBuscarOrden->text();
    // For example, a search with 2 rows shows them, and a search with none shows the message and
    // reloads the full list. A failed search leaves its text in the entry for focusToCorrect.
    const std::optional<int> encontradas = texto.isEmpty() ? std::optional<int>(0) : cargar(texto);
    if (!encontradas)
        return focusToCorrect(eBuscarOrden);
    eBuscarOrden->clear();
    if (*encontradas != 0)
        return;
    mensaje(QStringLiteral("No se encontraron registros"));
    cargar(QString());
}

int THistorialFarmacia::filaActual() const
{
    // This gives -1 for an empty grid, which both row actions treat as nothing to do.
    return grillaHistorialFarmacia->rowCount() > 0 ? grillaHistorialFarmacia->currentRow() : -1;
}

void THistorialFarmacia::Image8Click()
{
    const int fila = filaActual();
    if (fila < 0)
        return;
    // Both keys come from the grid's cells, so the reprint uses the order number exactly as
    // displayed.
    const QString orden = grillaHistorialFarmacia->item(fila, NroOrden)->text();
    const QString cinterno = grillaHistorialFarmacia->item(fila, CodInterno)->text();
    runOperation([&] {
        const std::optional<Historial::Reimpresion> r = Historial::reimpresion(db, db.cprestador, cinterno);
        if (!r) {
            // The row was read before its lines left this pharmacy (an annulment from another desk).
            mensaje(QStringLiteral("No se encontraron registros"));
            releer();
            return;
        }
        // The reprint carries today's date, not the date of the dispensation, and reaches the
        // voucher screen through mostrarReimpresion.
        win.impFarma()->mostrarReimpresion(Comprobante::reimpresion(QDate::currentDate(), orden, r->sigla,
                                                                    r->plan, r->cobertura, r->pmi, r->persona,
                                                                    r->dni, r->lineas));
    });
}

void THistorialFarmacia::Button42Click()
{
    runOperation([&] {
        // Confirmation is asked before the row is checked, and a No ends the call here with its
        // own message.
        if (!Dialogs::instance().question(
                QString::fromUtf8("Se borrarán los medicamentos cargados en la orden, ¿Desea continuar?"),
                QString::fromUtf8("Anulación de orden"))) {
            mensaje(QString::fromUtf8("Se ha cancelado la anulación"));
            return;
        }
        const int fila = filaActual();
        if (fila < 0)
            return;
        const QString orden = grillaHistorialFarmacia->item(fila, NroOrden)->text();
        const QString cinterno = grillaHistorialFarmacia->item(fila, CodInterno)->text();
        // The annulment plan for this key is read first and then passed to anular together with
        // the provider.
        const Historial::PlanAnulacion plan = Historial::planAnulacion(db, cinterno);
        bool anulada = false;
        // A failure inside the guard reports it and returns without rereading, so the grid keeps
        // the row for another try.
        if (!runGuarded([&] { anulada = Historial::anular(db, db.cprestador, cinterno, plan); })) {
            mensaje(QStringLiteral("No se ha podido anular la orden seleccionada."));
            return;
        }
        // Nothing of this pharmacy was left on the order (a row read before a change): the list
        // is read again.
        mensaje(anulada ? QStringLiteral("Se ha anulado la carga de medicamentos de la orden Nro: ") + orden
                        : QStringLiteral("No se ha podido anular la orden seleccionada."));
        releer();
    });
}

void THistorialFarmacia::releer()
{
    // The grid is emptied first because cargar leaves it untouched when nothing is found;
    // otherwise a history that became empty would still show the annulled rows.
    grillaHistorialFarmacia->setRowCount(0);
    cargar(QString());
    eBuscarOrden->setFocus();
}

void THistorialFarmacia::Button43Click()
{
    mensaje(
        QString::fromUtf8("Al presionar la opción \"Anular Receta\" se darán de baja los medicamentos que "
                          "fueron cargados a la orden seleccionada en el listado. Dicha orden/recetario "
                          "pasará a estar nuevamente disponible."));
}

void THistorialFarmacia::Button35Click()
{
    // The rows are cleared on the way out, so they are not seen again if the next load finds none.
    grillaHistorialFarmacia->setRowCount(0);
    win.farmacia()->mostrar();
}
