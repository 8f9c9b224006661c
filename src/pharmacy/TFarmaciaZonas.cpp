// The pharmacy screen's zones: the entry of the DNI and the validation code, the prescription's
// data and the dispensing form with the P.M.I. option (scrolled), the coverage, the total and the
// buttons that record or cancel below them, the bottom bar, and the chooser of pending
// prescriptions over the screen; each control with its name and texts.
#include "pharmacy/TFarmacia.h"

#include "screen/CirculoDeTab.h"
#include "screen/Largo.h"
#include "screen/Mayusculas.h"
#include "data/TSeguridad.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The row has no margins. Given a parent, it becomes that widget's layout; given nullptr, the
// caller nests it with addLayout, as buildEntry and buildForm do.
QHBoxLayout* fila(QWidget* parent)
{
    auto* l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    if (parent)
        parent->setLayout(l);
    return l;
}

} // namespace

void TFarmacia::buildZones(QVBoxLayout* layout)
{
    // The entry, the prescription and the form scroll together; stretch 1 gives the scroll area
    // all the height left over by the bars.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With widgetResizable and no horizontal bar, the content always takes the viewport's width
    // and long labels do not scroll sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the form's blank space, a label or a button leaves the focus in its entry.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    buildEntry(content);
    buildPrescription(content);
    buildForm(content);
    // The trailing stretch keeps short content at the top of the scroll area.
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    // layAcciones is created in buildForm, so buildForm must run before this line.
    layout->addWidget(layAcciones);

    barraInferior = new QWidget(this);
    // The bottom bar keeps a fixed 52-pixel height whatever the page's size.
    barraInferior->setFixedHeight(52);
    auto* barra = fila(barraInferior);
    SpeedButton12 = button(QStringLiteral("SpeedButton12"), QString::fromUtf8("Menú"), barraInferior);
    SpeedButton12->setFixedWidth(90);
    barra->addWidget(SpeedButton12);
    bFarmaciaHistorial =
        button(QStringLiteral("bFarmaciaHistorial"), QStringLiteral("Ver Historial"), barraInferior);
    barra->addWidget(bFarmaciaHistorial);
    Label36 =
        label(QStringLiteral("Label36"), QString::fromUtf8("VERSIÓN PARA USO EN FARMACIAS"), barraInferior);
    Label36->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With stretch 1, the version label takes the rest of the bar's width, right-aligned.
    barra->addWidget(Label36, 1);
    layout->addWidget(barraInferior);
}

void TFarmacia::buildEntry(QWidget* content)
{
    pfarmaciaDNI = new QFrame(content);
    pfarmaciaDNI->setObjectName(QStringLiteral("pfarmaciaDNI"));
    eDNIFarmacia =
        edit(QStringLiteral("eDNIFarmacia"), QStringLiteral("Ingrese DNI del Afiliado"), pfarmaciaDNI);
    Largo::limitar(eDNIFarmacia, 8);
    // ImhPreferNumbers only asks an on-screen keyboard for digits; it blocks nothing that is
    // typed.
    eDNIFarmacia->setInputMethodHints(Qt::ImhPreferNumbers);
    fila(pfarmaciaDNI)->addWidget(eDNIFarmacia);

    pFarmaciaValidacion = new QFrame(content);
    pFarmaciaValidacion->setObjectName(QStringLiteral("pFarmaciaValidacion"));
    auto* v = new QVBoxLayout(pFarmaciaValidacion);
    v->setContentsMargins(0, 0, 0, 0);
    eValidacionFarmacia = edit(QStringLiteral("eValidacionFarmacia"),
                               QString::fromUtf8("Código de Validación"), pFarmaciaValidacion);
    // Uppercase and no predictive text keep an on-screen keyboard from changing the letters of the
    // code.
    eValidacionFarmacia->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    eValidacionFarmacia->setValidator(new Mayusculas(eValidacionFarmacia));
    Largo::limitar(eValidacionFarmacia, 5);
    bFarmaciaValida =
        button(QStringLiteral("bFarmaciaValida"), QStringLiteral("Buscar"), pFarmaciaValidacion);
    bNoTieneCodigo =
        button(QStringLiteral("bNoTieneCodigo"), QString::fromUtf8("No poseo código"), pFarmaciaValidacion);
    Button34 = button(QStringLiteral("Button34"),
                      QString::fromUtf8("¿Dónde encuentro el código de validación?"), pFarmaciaValidacion);
    Button34->setFlat(true);
    v->addWidget(eValidacionFarmacia);
    // The row of Buscar and "No poseo código" is nested below the code entry by the addLayout that
    // follows.
    auto* botones = fila(nullptr);
    botones->addWidget(bFarmaciaValida);
    botones->addWidget(bNoTieneCodigo);
    v->addLayout(botones);
    v->addWidget(Button34);

    // content's layout is the QVBoxLayout from buildZones; the entry frames come first, above the
    // prescription and the form.
    content->layout()->addWidget(pfarmaciaDNI);
    content->layout()->addWidget(pFarmaciaValidacion);
}

void TFarmacia::buildPrescription(QWidget* content)
{
    Layout27 = new QWidget(content);
    Layout27->setObjectName(QStringLiteral("Layout27"));
    auto* v = new QVBoxLayout(Layout27);
    v->setContentsMargins(0, 4, 0, 4);
    // "--" holds the place until busquedaPorCodigo or bNoTieneCodigoClick writes the patient and
    // the medicines.
    lFarmaciaDatosPaciente = label(QStringLiteral("lFarmaciaDatosPaciente"), QStringLiteral("--"), Layout27);
    Label62 = label(QStringLiteral("Label62"), QString::fromUtf8(kEncabezadoMedicamentos), Layout27);
    lFarmaciaMedicamentos = label(QStringLiteral("lFarmaciaMedicamentos"), QStringLiteral("--"), Layout27);
    v->addWidget(lFarmaciaDatosPaciente);
    v->addWidget(Label62);
    v->addWidget(lFarmaciaMedicamentos);
    // The prescription block stays hidden until mostrarCarga shows it.
    Layout27->hide();
    content->layout()->addWidget(Layout27);
}

void TFarmacia::buildForm(QWidget* content)
{
    // The form reads db.qMedicamentos, the same query as the price enquiry.
    layFarmaciaCarga = new FormularioDispensa(db.qMedicamentos, content);
    // layPMI is a child of the form and sits in the form's layout, so it shows and hides with it;
    // each lookup also sets its visibility from ofrecePmi.
    layPMI = new QWidget(layFarmaciaCarga);
    layPMI->setObjectName(QStringLiteral("layPMI"));
    auto* pmi = new QVBoxLayout(layPMI);
    pmi->setContentsMargins(0, 0, 0, 0);
    CheckPMI = new QCheckBox(QStringLiteral("P.M.I"), layPMI);
    CheckPMI->setObjectName(QStringLiteral("CheckPMI"));
    CheckPMI->setFocusPolicy(Qt::TabFocus); // a click leaves the focus where the next scan goes
    Label61 = label(
        QStringLiteral("Label61"),
        QString::fromUtf8("Si considera que a la paciente le corresponde PMI por estar cursando embarazo, le "
                          "pedimos que indique tildando aquí (Sujeto a auditoría posterior)"),
        layPMI);
    pmi->addWidget(CheckPMI);
    pmi->addWidget(Label61);
    layFarmaciaCarga->layout()->addWidget(layPMI);
    // Only the user's click switches the coverage; the program's setChecked does not.
    connect(CheckPMI, &QCheckBox::clicked, this, &TFarmacia::CheckPMIClick);

    // Below the scrolled form and always in sight, shown with it: what the pharmacist reads before
    // recording (the coverage and the total), then the buttons that record or cancel.
    layAcciones = new QWidget(this);
    auto* pie = new QVBoxLayout(layAcciones);
    pie->setContentsMargins(0, 0, 0, 0);
    pie->setSpacing(2);
    auto* resumen = fila(nullptr);
    Label58 = label(QStringLiteral("Label58"), QStringLiteral("COBERTURA"), layAcciones);
    lporcentajeCobertura = label(QStringLiteral("lporcentajeCobertura"), QStringLiteral("100%"), layAcciones);
    // The coverage is drawn at 24 points in bold, the largest figure in the footer.
    QFont grande = lporcentajeCobertura->font();
    grande.setPointSize(24);
    grande.setBold(true);
    lporcentajeCobertura->setFont(grande);
    resumen->addWidget(Label58);
    resumen->addWidget(lporcentajeCobertura);
    resumen->addStretch(1);
    resumen->addWidget(new QLabel(QStringLiteral("TOTAL"), layAcciones));
    // The form creates the total entry, with layAcciones as its parent.
    eFarmaciaPrecioTotal = layFarmaciaCarga->crearTotal(layAcciones);
    resumen->addWidget(eFarmaciaPrecioTotal);
    pie->addLayout(resumen);
    auto* acciones = fila(nullptr);
    bFarmaciaGrabar = button(QStringLiteral("bFarmaciaGrabar"), QStringLiteral("F10 - Grabar"), layAcciones);
    bFarmaciaCancelarGrabado =
        button(QStringLiteral("bFarmaciaCancelarGrabado"), QStringLiteral("ESC - Cancelar"), layAcciones);
    acciones->addWidget(bFarmaciaGrabar);
    acciones->addWidget(bFarmaciaCancelarGrabado);
    pie->addLayout(acciones);
    layFarmaciaCarga->setSiguiente(bFarmaciaGrabar);
    // The bar starts hidden. From then on the form's event filter shows and hides it with each
    // Show and Hide of layFarmaciaCarga.
    layAcciones->hide();
    layFarmaciaCarga->installEventFilter(this);
    connect(bFarmaciaGrabar, &QPushButton::clicked, this, &TFarmacia::bFarmaciaGrabarClick);
    // Cancel goes through runOperation, while Grabar calls bFarmaciaGrabarClick directly, which
    // wraps its own work.
    connect(bFarmaciaCancelarGrabado, &QPushButton::clicked, this,
            [this] { runOperation([this] { bFarmaciaCancelarGrabadoClick(); }); });

    // The form stays hidden until a lookup calls mostrarCarga.
    layFarmaciaCarga->hide();
    content->layout()->addWidget(layFarmaciaCarga);
}

void TFarmacia::buildChooser()
{
    // The chooser is a child of the page, not of the scrolled content. resizeEvent stretches it
    // over the whole page, and autoFillBackground hides what lies beneath.
    recRecetasPorDNI = new QFrame(this);
    recRecetasPorDNI->setObjectName(QStringLiteral("recRecetasPorDNI"));
    recRecetasPorDNI->setAutoFillBackground(true);
    recRecetasPorDNI->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(recRecetasPorDNI);
    Label63 = label(QStringLiteral("Label63"), QStringLiteral("RECETARIOS PENDIENTES DE ENTREGA"),
                    recRecetasPorDNI);
    Label63->setAlignment(Qt::AlignCenter);
    lDatosPersonaRecetario = label(QStringLiteral("lDatosPersonaRecetario"), QString(), recRecetasPorDNI);
    v->addWidget(Label63);
    v->addWidget(lDatosPersonaRecetario);
    for (int n = 1; n <= 4; ++n) {
        // The text "Button" is a placeholder; listadoPorDni writes the real text before it shows
        // any button.
        QPushButton* b = button(QStringLiteral("Boton%1").arg(n), QStringLiteral("Button"), recRecetasPorDNI);
        // Focused, the outline takes the room of the padding: the first line of three is not cut.
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px; } "
                                        "QPushButton:focus { padding: 1px; }"));
        b->hide();
        Boton[size_t(n - 1)] = b;
        v->addWidget(b);
        // n is captured by value, so each button passes its own 1-based slot.
        connect(b, &QPushButton::clicked, this, [this, n] { BotonClick(n); });
    }
    v->addStretch(1);
    CornerButton1 = button(QStringLiteral("CornerButton1"), QStringLiteral("Volver"), recRecetasPorDNI);
    v->addWidget(CornerButton1);
    connect(CornerButton1, &QPushButton::clicked, this, &TFarmacia::SalirValPorOrden);
    // Over the screen: Tab goes round its own buttons, never to the fields under it.
    new CirculoDeTab(recRecetasPorDNI);
    // Hidden until listadoPorDni raises and shows it over the screen.
    recRecetasPorDNI->hide();
}

void TFarmacia::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    // Runs after the base class's resize, so the chooser always covers the page at its new size.
    recRecetasPorDNI->setGeometry(rect());
}
