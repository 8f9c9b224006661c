/*
 * The report page is shown right after a validation. abrir writes the order and patient into the
 * header, puts a placeholder line in the memo and shows the page; when the memo gets the focus,
 * the event filter empties that placeholder. Button2Click checks the text, and grabarInforme
 * connects, builds the prescription with recetaDelInforme, and stores it with the report under
 * sesion.cinterno. On success it returns to tPrincipal and emits informeGrabado. Button24 leaves
 * without storing anything. BuscadorVademecum, over the page, fills the two medicine slots.
 */
#include "orders/TInforme.h"

#include "data/TSeguridad.h"
#include "orders/BuscadorVademecum.h"
#include "orders/Consultas.h"
#include "platform/Dialogs.h"
#include "screen/Largo.h"
#include "screen/Memo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The length handed to Largo::limitar for the report memo.
constexpr int kMaximoInforme = 350;

// A slot of the prescribed medicines: its label above its read-only field.
QWidget* grupoMedicamento(QWidget* parent, const QString& name, QLabel* etiqueta, QLineEdit* campo)
{
    // The label and field are reparented into one widget, so mostrarMedicamentos can show or hide
    // a whole slot through lMedic1 or lMedic2.
    auto* grupo = new QWidget(parent);
    grupo->setObjectName(name);
    auto* l = new QVBoxLayout(grupo);
    l->setContentsMargins(0, 0, 0, 0);
    etiqueta->setParent(grupo);
    campo->setParent(grupo);
    campo->setReadOnly(true);
    l->addWidget(etiqueta);
    l->addWidget(campo);
    return grupo;
}

} // namespace

TInforme::TInforme(Navegador& w) : Page(w, QStringLiteral("tInforme"))
{
    auto* layout = new QVBoxLayout(this);

    pExito = new QFrame(this);
    pExito->setObjectName(QStringLiteral("pExito"));
    auto* exito = new QVBoxLayout(pExito);
    exito->setSpacing(0);
    lExito = label(QStringLiteral("lExito"), QString::fromUtf8("VALIDACIÓN CORRECTA"), pExito);
    lnroOrden = label(QStringLiteral("lnroOrden"), QString(), pExito);
    ldni = label(QStringLiteral("ldni"), QString(), pExito);
    lPersona = label(QStringLiteral("lPersona"), QString(), pExito);
    lSexo = label(QStringLiteral("lSexo"), QString(), pExito);
    lfecNac = label(QStringLiteral("lfecNac"), QString(), pExito);
    for (QLabel* l : {lExito, lnroOrden, ldni, lPersona, lSexo, lfecNac})
        exito->addWidget(l);

    lInforme = label(QStringLiteral("lInforme"), QStringLiteral("Informe de la Consulta"));
    mInforme = new QPlainTextEdit(this);
    mInforme->setObjectName(QStringLiteral("mInforme"));
    mInforme->setTabChangesFocus(true);
    lMedicamentos = label(QStringLiteral("lMedicamentos"), QStringLiteral("Medicamentos Prescriptos"));
    Label29 = label(QStringLiteral("Label29"), QStringLiteral("Medicamento #1"));
    eInformeMedicamento1 = edit(QStringLiteral("eInformeMedicamento1"),
                                QString::fromUtf8("Clic aquí para seleccionar medicamento #1"));
    lMedic1 = grupoMedicamento(this, QStringLiteral("lMedic1"), Label29, eInformeMedicamento1);
    Label30 = label(QStringLiteral("Label30"), QStringLiteral("Medicamento #2"));
    eInformeMedicamento2 = edit(QStringLiteral("eInformeMedicamento2"),
                                QString::fromUtf8("Clic aquí para seleccionar medicamento #2"));
    lMedic2 = grupoMedicamento(this, QStringLiteral("lMedic2"), Label30, eInformeMedicamento2);
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("GRABAR INFORME"));
    Button24 = button(QStringLiteral("Button24"), QString::fromUtf8("Informar Después"));
    lDatosPrestadorInforme = label(QStringLiteral("lDatosPrestadorInforme"), sesion.lineaPrestador);
    for (QWidget* c : std::initializer_list<QWidget*>{pExito, lInforme, mInforme, lMedicamentos, lMedic1,
                                                      lMedic2, Button2, Button24, lDatosPrestadorInforme})
        layout->addWidget(c);

    // The vademecum search, over the screen.
    LayInformeMedicamentos = new QFrame(this);
    LayInformeMedicamentos->setObjectName(QStringLiteral("LayInformeMedicamentos"));
    LayInformeMedicamentos->setAutoFillBackground(true);
    auto* busqueda = new QVBoxLayout(LayInformeMedicamentos);
    eInformeBuscaMedicamento = edit(QStringLiteral("eInformeBuscaMedicamento"),
                                    QString::fromUtf8("Búsque aquí el medicamento"), LayInformeMedicamentos);
    listaInformeBuscaMedicamento = new QListWidget(LayInformeMedicamentos);
    listaInformeBuscaMedicamento->setObjectName(QStringLiteral("listaInformeBuscaMedicamento"));
    Button29 = button(QStringLiteral("Button29"), QStringLiteral("Aceptar"), LayInformeMedicamentos);
    Button30 = button(QStringLiteral("Button30"), QStringLiteral("Cancelar"), LayInformeMedicamentos);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Button29);
    botones->addWidget(Button30);
    busqueda->addWidget(eInformeBuscaMedicamento);
    busqueda->addWidget(listaInformeBuscaMedicamento);
    busqueda->addLayout(botones);
    m_buscador = new BuscadorVademecum(db.qVademecum, LayInformeMedicamentos, eInformeBuscaMedicamento,
                                       listaInformeBuscaMedicamento, {eInformeMedicamento1, Label29},
                                       {eInformeMedicamento2, Label30});

    // The filter catches FocusIn on the memo so the placeholder can be emptied when the user
    // enters it.
    mInforme->installEventFilter(this);
    Largo::limitar(mInforme, kMaximoInforme);
    connect(Button29, &QPushButton::clicked, m_buscador, &BuscadorVademecum::aceptar);
    // Cancelar here calls cancelar, where the history page calls cerrar.
    connect(Button30, &QPushButton::clicked, m_buscador, &BuscadorVademecum::cancelar);
    connect(Button2, &QPushButton::clicked, this, &TInforme::Button2Click);
    connect(Button24, &QPushButton::clicked, this, &TInforme::Button24Click);
}

void TInforme::abrir(const Consultas::OrdenDelInforme& orden)
{
    // The order number is shown as branch, dash and order, for example "12" and "3456" give
    // "12-3456".
    lnroOrden->setText(QString::fromUtf8(" Número de Orden: ") + orden.sucursal + QLatin1Char('-') +
                       orden.orden);
    ldni->setText(QStringLiteral(" DNI: ") + orden.dni);
    lPersona->setText(QStringLiteral(" Paciente: ") + orden.persona);
    lSexo->setText(orden.femenino ? QStringLiteral(" Sexo: FEMENINO") : QStringLiteral(" Sexo: MASCULINO"));
    // For example 1990-03-07 is shown as 07/03/1990; an invalid date gives an empty text.
    lfecNac->setText(QStringLiteral(" Fecha de Nacimiento: ") +
                     orden.fecNac.toString(QStringLiteral("dd/MM/yyyy")));
    // The line goes in first: the memo, which takes the focus as the page shows, empties it as the
    // focus enters.
    mInforme->appendPlainText(QString::fromUtf8(kPlaceholder));
    // The page is shown last, once every label holds this order's data. The filter then empties
    // the placeholder only while it is the memo's first block, as it is when the memo was empty.
    win.showPage(this);
}

void TInforme::tecladoVisible(bool visible)
{
    // The header with the order's data collapses to zero height while the on-screen keyboard is
    // visible and takes 104 px otherwise.
    pExito->setFixedHeight(visible ? 0 : 104);
}

void TInforme::mostrarMedicamentos(bool mostrar)
{
    // The cast lets the initializer list take a single element type, QWidget*, for a QLabel and
    // two group widgets.
    for (QWidget* w : {static_cast<QWidget*>(lMedicamentos), lMedic1, lMedic2})
        w->setVisible(mostrar);
}

bool TInforme::eventFilter(QObject* watched, QEvent* event)
{
    // Every event still goes on to Page::eventFilter, so the focus change is not consumed here.
    if (event->type() == QEvent::FocusIn && watched == mInforme)
        mInformeEnter();
    return Page::eventFilter(watched, event);
}

void TInforme::mInformeEnter()
{
    // The placeholder line is emptied; the line itself stays.
    const QTextBlock primera = mInforme->document()->firstBlock();
    // Only an exact match is emptied: once the user has typed into that line it is left alone.
    // Removing the text leaves one empty block, so the cursor starts on a blank first line.
    if (primera.text() != QString::fromUtf8(kPlaceholder))
        return;
    QTextCursor cursor(primera);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TInforme::Button2Click()
{
    runOperation([&] {
        // Called first so that a memo still showing only the placeholder measures 0 and is
        // refused. After CR LF conversion "abc" (3) is refused, while "ab" newline "c" (5) passes.
        mInformeEnter();
        if (Memo::texto(mInforme).length() < 4) {
            Dialogs::instance().message(QStringLiteral("Debe completar el informe para poder continuar."));
            mInforme->setFocus();
            return;
        }
        // On any failure the medicines and report stay as they are, so the user can correct them
        // and save again.
        if (!grabarInforme())
            return;
        eInformeMedicamento1->clear();
        eInformeMedicamento2->clear();
        mInforme->clear();
    });
}

bool TInforme::grabarInforme()
{
    // runGuarded returns false when connectDb fails; nothing is stored in that case.
    if (!runGuarded([&] { db.connectDb(); })) {
        Dialogs::instance().message(
            QStringLiteral("Error de Conectividad. Verifique que su dispositivo tenga acceso a internet."));
        return false;
    }
    const auto receta =
        Consultas::recetaDelInforme(eInformeMedicamento1->text(), m_buscador->codigoPrecio(1),
                                    eInformeMedicamento2->text(), m_buscador->codigoPrecio(2));
    // sesion.cinterno is the key of the order that was just validated. SinConsulta returns false
    // without a message from this method. The switch handles all three Informe values.
    switch (Consultas::grabarInforme(db, sesion.cinterno, Memo::texto(mInforme), receta)) {
    case Consultas::Informe::Grabado:
        break;
    case Consultas::Informe::SinConsulta:
        return false;
    case Consultas::Informe::EntregadoPorFarmacia:
        // Delete in the medicine's field takes it out.
        Dialogs::instance().message(QString::fromUtf8(Consultas::kEntregadoPorFarmacia));
        eInformeMedicamento1->setFocus();
        return false;
    }
    // The connection is closed only after a successful store; the failure paths return with it
    // still open.
    db.disconnectDb();
    Dialogs::instance().message(QString::fromUtf8("Informe enviado con éxito. Gracias"));
    win.hidePage(this);
    win.showPage(QStringLiteral("tPrincipal"));
    // The signal is emitted after the page has switched to tPrincipal.
    emit informeGrabado();
    mInforme->clear();
    return true;
}

void TInforme::Button24Click()
{
    // Clears the report and both medicine slots without storing anything, so the next order starts
    // from an empty page.
    eInformeMedicamento1->clear();
    eInformeMedicamento2->clear();
    mInforme->clear();
    win.showPage(QStringLiteral("tPrincipal"));
}
