#include "pharmacy/TFarmacia.h"

#include "pharmacy/LecturaEnCantidad.h"

#include "data/TSeguridad.h"
#include "pharmacy/Dispensacion.h"
#include "pharmacy/Grabacion.h"
#include "pharmacy/LecturaEnCantidad.h"
#include "pharmacy/PrecioMedicamento.h"
#include "pharmacy/Receta.h"
#include "platform/Dialogs.h"
#include "platform/RegionalFormat.h"
#include "screen/CirculoDeTab.h"
#include "screen/Largo.h"
#include "screen/Mayusculas.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Dispensacion;

namespace {

const char* const kEncabezadoMedicamentos = "MEDICACIÓN PRESCRIPTA POR EL MÉDICO:";

void mensaje(const char* texto)
{
    Dialogs::instance().message(QString::fromUtf8(texto));
}

QHBoxLayout* fila(QWidget* parent)
{
    auto* l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    if (parent)
        parent->setLayout(l);
    return l;
}

// An amount's entry, as wide as `muestra` needs in the entry's own font and style (whatever
// style the window takes), with room for the wider border of the focus. A longer amount shows
// its leading digits: the cursor goes to its start on every change.
class CampoImporte : public QLineEdit
{
public:
    CampoImporte(const QString& muestra, QWidget* parent) : QLineEdit(parent), m_muestra(muestra)
    {
        setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
        connect(this, &QLineEdit::textChanged, this, [this] { setCursorPosition(0); });
    }
    QSize sizeHint() const override
    {
        // Qt's own hint is room for 17 'x' plus the frame, padding and margins.
        constexpr int kBordeConFoco = 2;
        const QFontMetrics fm = fontMetrics();
        QSize s = QLineEdit::sizeHint();
        s.rwidth() += fm.horizontalAdvance(m_muestra) - 17 * fm.horizontalAdvance(QLatin1Char('x')) + 2 * kBordeConFoco;
        return s;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QString m_muestra;
};

CampoImporte* campoImporte(const QString& name, const QString& prompt, const QString& muestra, QWidget* parent)
{
    auto* e = new CampoImporte(muestra, parent);
    e->setObjectName(name);
    e->setPlaceholderText(prompt);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFarmacia::TFarmacia(Navegador& w, std::array<QString, 4>& cval, std::array<double, 4>& prKairos)
    : Page(w, QStringLiteral("tFarmacia")), m_cval(cval), m_prKairos(prKairos)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 0);
    lDatosPrestadorFarmacia = label(QStringLiteral("lDatosPrestadorFarmacia"), sesion.lineaFarmacia);
    Edit9 = title(QStringLiteral("Edit9"), QString::fromUtf8("Validación de Receta y Carga de Medicamentos"));
    layout->addWidget(lDatosPrestadorFarmacia);
    layout->addWidget(Edit9);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the form's blank space, a label or a button leaves the focus in its entry.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    buildEntry(content);
    buildPrescription(content);
    buildForm(content);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    layout->addWidget(layAcciones);

    barraInferior = new QWidget(this);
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
    barra->addWidget(Label36, 1);
    layout->addWidget(barraInferior);

    buildChooser();
    registerShortcuts();
}

void TFarmacia::buildEntry(QWidget* content)
{
    pfarmaciaDNI = new QFrame(content);
    pfarmaciaDNI->setObjectName(QStringLiteral("pfarmaciaDNI"));
    eDNIFarmacia =
        edit(QStringLiteral("eDNIFarmacia"), QStringLiteral("Ingrese DNI del Afiliado"), pfarmaciaDNI);
    Largo::limitar(eDNIFarmacia, 8);
    eDNIFarmacia->setInputMethodHints(Qt::ImhPreferNumbers);
    fila(pfarmaciaDNI)->addWidget(eDNIFarmacia);

    pFarmaciaValidacion = new QFrame(content);
    pFarmaciaValidacion->setObjectName(QStringLiteral("pFarmaciaValidacion"));
    auto* v = new QVBoxLayout(pFarmaciaValidacion);
    v->setContentsMargins(0, 0, 0, 0);
    eValidacionFarmacia = edit(QStringLiteral("eValidacionFarmacia"),
                               QString::fromUtf8("Código de Validación"), pFarmaciaValidacion);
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
    auto* botones = fila(nullptr);
    botones->addWidget(bFarmaciaValida);
    botones->addWidget(bNoTieneCodigo);
    v->addLayout(botones);
    v->addWidget(Button34);

    content->layout()->addWidget(pfarmaciaDNI);
    content->layout()->addWidget(pFarmaciaValidacion);

    eDNIFarmacia->installEventFilter(this);
    eValidacionFarmacia->installEventFilter(this);
    connect(bFarmaciaValida, &QPushButton::clicked, this, &TFarmacia::bFarmaciaValidaClick);
    connect(bNoTieneCodigo, &QPushButton::clicked, this, &TFarmacia::bNoTieneCodigoClick);
    connect(Button34, &QPushButton::clicked, this, [this] { win.showPage(QStringLiteral("tAyuda")); });
}

void TFarmacia::buildPrescription(QWidget* content)
{
    Layout27 = new QWidget(content);
    Layout27->setObjectName(QStringLiteral("Layout27"));
    auto* v = new QVBoxLayout(Layout27);
    v->setContentsMargins(0, 4, 0, 4);
    lFarmaciaDatosPaciente = label(QStringLiteral("lFarmaciaDatosPaciente"), QStringLiteral("--"), Layout27);
    Label62 = label(QStringLiteral("Label62"), QString::fromUtf8(kEncabezadoMedicamentos), Layout27);
    lFarmaciaMedicamentos = label(QStringLiteral("lFarmaciaMedicamentos"), QStringLiteral("--"), Layout27);
    v->addWidget(lFarmaciaDatosPaciente);
    v->addWidget(Label62);
    v->addWidget(lFarmaciaMedicamentos);
    Layout27->hide();
    content->layout()->addWidget(Layout27);
}

void TFarmacia::buildForm(QWidget* content)
{
    layFarmaciaCarga = new QWidget(content);
    layFarmaciaCarga->setObjectName(QStringLiteral("layFarmaciaCarga"));
    auto* v = new QVBoxLayout(layFarmaciaCarga);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    static const QRegularExpression importe(QStringLiteral("[0-9.,]*"));
    // A package scanned while the focus is in a quantity, a price or a line that already holds a
    // package goes to the first line that has no package yet (the lines are filled in order, none
    // skipped).
    auto* lectura = new LecturaEnCantidad(
        [this]() -> QLineEdit* {
            for (int n = 1; n <= 4; ++n) {
                if (barras(n)->text().isEmpty())
                    return barras(n)->isReadOnly() ? nullptr : barras(n);
            }
            return nullptr;
        },
        this);
    for (int n = 1; n <= 4; ++n) {
        const size_t i = size_t(n - 1);
        v->addWidget(new QLabel(QStringLiteral("Medicamento #%1").arg(n), layFarmaciaCarga));
        auto* row = fila(nullptr);
        eFarmaciaBarras[i] = edit(QStringLiteral("eFarmaciaBarras%1").arg(n),
                                  QString::fromUtf8("Lectura de código de barras"), layFarmaciaCarga);
        eFarmaciaCantidad[i] =
            edit(QStringLiteral("eFarmaciaCantidad%1").arg(n), QString(), layFarmaciaCarga);
        eFarmaciaCantidad[i]->setText(QStringLiteral("1"));
        eFarmaciaCantidad[i]->setFixedWidth(36);
        eFarmaciaCantidad[i]->setValidator(new QRegularExpressionValidator(digitos, eFarmaciaCantidad[i]));
        Largo::limitar(eFarmaciaCantidad[i], 2);
        eFarmaciaCantidad[i]->setInputMethodHints(Qt::ImhDigitsOnly);
        // Seven figures and their cents show whole.
        eFarmaciaPrecio[i] = campoImporte(QStringLiteral("eFarmaciaPrecio%1").arg(n), QStringLiteral("Precio x U."),
                                          QStringLiteral("0000000,00"), layFarmaciaCarga);
        eFarmaciaPrecio[i]->setValidator(new QRegularExpressionValidator(importe, eFarmaciaPrecio[i]));
        borra[i] = new QToolButton(layFarmaciaCarga);
        borra[i]->setObjectName(QStringLiteral("borra%1").arg(n));
        borra[i]->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        borra[i]->setToolTip(QStringLiteral("Borrar"));
        row->addWidget(eFarmaciaBarras[i], 1);
        row->addWidget(eFarmaciaCantidad[i]);
        row->addWidget(new QLabel(QStringLiteral("X"), layFarmaciaCarga));
        row->addWidget(eFarmaciaPrecio[i]);
        row->addWidget(new QLabel(QStringLiteral("$u"), layFarmaciaCarga));
        row->addWidget(borra[i]);
        v->addLayout(row);

        for (QLineEdit* e : {eFarmaciaBarras[i], eFarmaciaCantidad[i], eFarmaciaPrecio[i]}) {
            e->installEventFilter(this);
            lectura->vigilar(e);
        }
        connect(eFarmaciaCantidad[i], &QLineEdit::textChanged, this,
                [this, n] { eFarmaciaCantidadChange(n); });
        connect(eFarmaciaPrecio[i], &QLineEdit::textChanged, this, [this, n] { eFarmaciaPrecioChange(n); });
        connect(borra[i], &QToolButton::clicked, this, [this, n] { borraClick(n); });
    }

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
    v->addWidget(layPMI);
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
    QFont grande = lporcentajeCobertura->font();
    grande.setPointSize(24);
    grande.setBold(true);
    lporcentajeCobertura->setFont(grande);
    resumen->addWidget(Label58);
    resumen->addWidget(lporcentajeCobertura);
    resumen->addStretch(1);
    resumen->addWidget(new QLabel(QStringLiteral("TOTAL"), layAcciones));
    // The total of four lines of 99 packages at such prices.
    eFarmaciaPrecioTotal = campoImporte(QStringLiteral("eFarmaciaPrecioTotal"), QStringLiteral("TOTAL"),
                                        QStringLiteral("0000000000,00"), layAcciones);
    resumen->addWidget(eFarmaciaPrecioTotal);
    pie->addLayout(resumen);
    auto* acciones = fila(nullptr);
    bFarmaciaGrabar = button(QStringLiteral("bFarmaciaGrabar"), QStringLiteral("F10 - Grabar"), layAcciones);
    bFarmaciaCancelarGrabado =
        button(QStringLiteral("bFarmaciaCancelarGrabado"), QStringLiteral("ESC - Cancelar"), layAcciones);
    acciones->addWidget(bFarmaciaGrabar);
    acciones->addWidget(bFarmaciaCancelarGrabado);
    pie->addLayout(acciones);
    layAcciones->hide();
    layFarmaciaCarga->installEventFilter(this);
    connect(bFarmaciaGrabar, &QPushButton::clicked, this, &TFarmacia::bFarmaciaGrabarClick);
    connect(bFarmaciaCancelarGrabado, &QPushButton::clicked, this,
            [this] { runOperation([this] { bFarmaciaCancelarGrabadoClick(); }); });

    layFarmaciaCarga->hide();
    content->layout()->addWidget(layFarmaciaCarga);
}

void TFarmacia::buildChooser()
{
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
        QPushButton* b = button(QStringLiteral("Boton%1").arg(n), QStringLiteral("Button"), recRecetasPorDNI);
        // Focused, the outline takes the room of the padding: the first line of three is not cut.
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px; } "
                                        "QPushButton:focus { padding: 1px; }"));
        b->hide();
        Boton[size_t(n - 1)] = b;
        v->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, n] { BotonClick(n); });
    }
    v->addStretch(1);
    CornerButton1 = button(QStringLiteral("CornerButton1"), QStringLiteral("Volver"), recRecetasPorDNI);
    v->addWidget(CornerButton1);
    connect(CornerButton1, &QPushButton::clicked, this, &TFarmacia::SalirValPorOrden);
    // Over the screen: Tab goes round its own buttons, never to the fields under it.
    new CirculoDeTab(recRecetasPorDNI);
    recRecetasPorDNI->hide();
}

void TFarmacia::registerShortcuts()
{
    win.addShortcut(Qt::Key_F10, QEvent::KeyPress, [this] {
        if (win.currentPage() != this)
            return false;
        bFarmaciaGrabarClick();
        return true;
    });
    win.addShortcut(Qt::Key_F9, QEvent::KeyPress, [this] { return ValidaConCodigoDeBarrasExecute(); });
    win.addShortcut(Qt::Key_F1, QEvent::KeyPress, [this] {
        if (!farmaciaIngresada())
            return false;
        bNoTieneCodigoClick();
        return true;
    });
}

void TFarmacia::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    recRecetasPorDNI->setGeometry(rect());
}

bool TFarmacia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == layFarmaciaCarga && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        layAcciones->setVisible(event->type() == QEvent::Show);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        for (int n = 1; n <= 4; ++n) {
            if (watched == cantidad(n))
                eFarmaciaCantidadExit(n);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == eDNIFarmacia) {
        eValidacionFarmacia->setFocus();
        return true;
    }
    if (watched == eValidacionFarmacia) {
        bFarmaciaValidaClick();
        return true;
    }
    for (int n = 1; n <= 4; ++n) {
        if (watched == barras(n)) {
            eFarmaciaBarrasKeyDown(n);
            return true;
        }
        if (watched == cantidad(n)) {
            (n < 4 ? static_cast<QWidget*>(barras(n + 1)) : precio(4))->setFocus();
            return true;
        }
        if (watched == precio(n)) {
            (n < 4 ? static_cast<QWidget*>(barras(n + 1)) : bFarmaciaGrabar)->setFocus();
            return true;
        }
    }
    return false;
}

// Line n's values (1 to 4) kept for the recording.
double& TFarmacia::prKairos(int n)
{
    return m_prKairos[size_t(n - 1)];
}

int& TFarmacia::cMedicamentoPrecio(int n)
{
    return db.cMedicamentoPrecio[size_t(n - 1)];
}

QString& TFarmacia::cval(int n)
{
    return m_cval[size_t(n - 1)];
}

// Finding the prescription ---------------------------------------------------------------------

void TFarmacia::restaurarBuscar()
{
    bFarmaciaValida->setText(QStringLiteral("Buscar"));
    bFarmaciaValida->setEnabled(true);
}

void TFarmacia::prepararCarga()
{
    for (int n = 1; n <= 4; ++n) {
        prKairos(n) = 0;
        cMedicamentoPrecio(n) = 0;
    }
    for (int n = 1; n <= 4; ++n)
        borraClick(n);
    eFarmaciaPrecioTotal->clear();
}

void TFarmacia::mostrarCarga()
{
    recRecetasPorDNI->hide();
    pfarmaciaDNI->hide();
    pFarmaciaValidacion->hide();
    layFarmaciaCarga->show();
    Layout27->show();
    enfocar();
}

void TFarmacia::bFarmaciaValidaClick()
{
    db.cantidadMedicamentos = 0;
    bFarmaciaValida->setText(QStringLiteral("Aguarde..."));
    bFarmaciaValida->setEnabled(false);
    bFarmaciaValida->repaint();
    prepararCarga();
    // A database error leaves the search button usable again.
    const auto consultar = [this](void (TFarmacia::*busqueda)()) {
        if (!runGuarded([&] { (this->*busqueda)(); })) {
            restaurarBuscar();
            enfocar();
        }
    };
    switch (decidirBusqueda(eDNIFarmacia->text(), eValidacionFarmacia->text())) {
    case Busqueda::ListadoPorDni:
        consultar(&TFarmacia::listadoPorDni);
        break;
    case Busqueda::DniNoValido:
        mensaje("DNI no válido");
        restaurarBuscar();
        corregir(eDNIFarmacia);
        break;
    case Busqueda::CodigoNoValido:
        mensaje("Código no válido");
        restaurarBuscar();
        corregir(eValidacionFarmacia);
        break;
    case Busqueda::PorCodigo:
        consultar(&TFarmacia::busquedaPorCodigo);
        break;
    }
}

void TFarmacia::listadoPorDni()
{
    for (QPushButton* b : Boton)
        b->hide();
    const RecetasPorDni r = recetasPorDni(db, eDNIFarmacia->text());
    for (int n = 1; n <= 4; ++n) {
        const auto& pendiente = r.botones[size_t(n - 1)];
        if (!pendiente)
            continue;
        QPushButton* b = Boton[size_t(n - 1)];
        // The doctor's and branch's names are shown as they are: a "&" is no keyboard accelerator.
        b->setText(QString(pendiente->texto).replace(u'&', QStringLiteral("&&")));
        b->show();
        cval(n) = pendiente->cvalidacion;
    }
    if (r.vacio) {
        mensaje("No se encontraron recetas asociadas al DNI.");
        SalirValPorOrden();
        corregir(eDNIFarmacia);
        return;
    }
    lDatosPersonaRecetario->setText(r.persona);
    recRecetasPorDNI->raise();
    recRecetasPorDNI->show();
    enfocar();
}

void TFarmacia::busquedaPorCodigo()
{
    const Receta r = buscarReceta(db, eDNIFarmacia->text(), eValidacionFarmacia->text());
    if (r.estado == Receta::Estado::NoEncontrada) {
        mensaje("Búsqueda sin resultados. Revise los datos y reintente por favor.");
        restaurarBuscar();
        corregir(eValidacionFarmacia);
        return;
    }
    if (r.estado == Receta::Estado::YaEntregada) {
        mensaje("La medicación ya fue entregada al afiliado.");
        restaurarBuscar();
        corregir(eDNIFarmacia);
        return;
    }

    // The affiliate and order the voucher names, and whether P.M.I. is offered, change only with
    // the prescription: a refused search over an open dispensation leaves them its own.
    db.cinternoafiliado = r.cafiliado;
    db.farmaciaORDEN = r.orden;
    CheckPMI->setChecked(false);
    layPMI->setVisible(r.ofrecePmi);
    db.farmaciaCInterno = r.cinterno;
    db.farmaciaPersona = QStringLiteral("Afiliado: ") + r.persona + QStringLiteral("\nDNI: ") + r.dni;
    lFarmaciaMedicamentos->clear();
    lFarmaciaDatosPaciente->setText(QStringLiteral("AFILIADO: ") + r.persona + QStringLiteral(" | DNI: ") +
                                    r.dni + QStringLiteral("\nORDEN NRO: ") + r.orden +
                                    QStringLiteral("\nOS: ") + r.osPlan + QString::fromUtf8("\nMÉDICO: ") +
                                    r.medico);

    // Coverage: the plan's share, or 100% for an order already in the maternal and infant plan.
    m_cplan = r.cplan;
    lporcentajeCobertura->setText(RegionalFormat::formatNumber(r.cobertura) + u'%');
    db.porcCobertura = r.cobertura;
    if (r.siPmi)
        CheckPMI->setChecked(true);
    else
        CheckPMI->show();

    db.cantidadMedicamentos = r.cantidadMedicamentos;
    db.cantidadMedicamentos2 = r.cantidadMedicamentos2;
    QString lista;
    for (int n = 1; n <= r.medicamentos.size(); ++n)
        lista += QStringLiteral(" *Medicamento #%1 =").arg(n) + r.medicamentos[n - 1] + u'\n';
    if (db.cantidadMedicamentos < 1)
        lista = QString::fromUtf8(
            "El médico no ha grabado los medicamentos en el sistema. Puede hacer entrega de los "
            "mismos basándose en la receta médica si el afiliado posee una.");
    lFarmaciaMedicamentos->setText(lista);
    Label62->setText(QString::fromUtf8(kEncabezadoMedicamentos));

    mostrarCarga();
    db.ValidacionSinCodigo = 0;
}

bool TFarmacia::ValidaConCodigoDeBarrasExecute()
{
    if (win.currentPage() != this)
        return false;
    runOperation([this] {
        const auto leido = Dialogs::instance().input(
            QString::fromUtf8("Validación por Código de barras"),
            QString::fromUtf8("Pase el lector por el código de barras del receteario"), QString());
        if (!leido)
            return;
        NamedQuery& q = db.qAux;
        q.close();
        q.clearParams();
        q.setSql(
            QStringLiteral("SELECT personas.NRO_DOC, ordenes.CVALIDACION FROM ordenes INNER JOIN personas ON "
                           "ordenes.CPERSONA = personas.CPERSONA WHERE ordenes.CINTERNO=:cinterno"));
        q.setParam(QStringLiteral("cinterno"), *leido);
        q.open();
        eDNIFarmacia->setText(q.asString(QStringLiteral("NRO_DOC")));
        eValidacionFarmacia->setText(q.asString(QStringLiteral("CVALIDACION")));
        q.close();
        q.clearSql();
        bFarmaciaValidaClick();
    });
    return true;
}

bool TFarmacia::farmaciaIngresada() const
{
    return sesion.esFarmacia == 1 && sesion.cprestador > 0;
}

void TFarmacia::bNoTieneCodigoClick()
{
    // Only a signed-in pharmacy may see a patient's delivery orders.
    if (!farmaciaIngresada())
        return;
    runOperation([this] {
        db.qOrdenesSinValidacion.close();
        const QString titulo = QString::fromUtf8("Validación por DNI y número de orden");
        // The DNI already typed on the screen is offered, selected: Enter takes it, typing replaces it.
        const auto dni = Dialogs::instance().input(titulo, QStringLiteral("Ingrese DNI del afiliado"),
                                                   eDNIFarmacia->text());
        if (!dni)
            return;
        const auto orden =
            Dialogs::instance().input(titulo, QString::fromUtf8("Ingrese el número de orden"), QString());
        if (!orden)
            return;
        const Entrega e = buscarEntrega(db, *dni, *orden);
        if (e.estado == Entrega::Estado::NoEncontrada) {
            mensaje("Orden no encontrada");
            corregir(eDNIFarmacia);
            return;
        }
        if (e.estado == Entrega::Estado::YaEntregada) {
            mensaje("Esta medicación ya fue entregada, gracias.");
            corregir(eDNIFarmacia);
            return;
        }

        prepararCarga();
        db.cinternoafiliado = e.cafiliado;
        db.porcCobertura = e.cobertura;
        lporcentajeCobertura->setText(RegionalFormat::formatNumber(e.cobertura) + u'%');
        db.farmaciaORDEN = e.orden;
        db.farmaciaPersona = QStringLiteral("Afiliado: ") + e.persona + QStringLiteral("\nDNI: ") + e.dni;
        lFarmaciaMedicamentos->clear();
        Label62->clear();
        lFarmaciaDatosPaciente->setText(
            QString::fromUtf8("MÉDICO: ") + e.solicitante + QStringLiteral("\nAFILIADO: ") + e.persona +
            QStringLiteral("\nDNI: ") + e.dni + QStringLiteral(" | OS-PLAN: ") + e.osPlan + u'\n');
        lFarmaciaMedicamentos->setText(
            QStringLiteral("Esta receta corresponde a una orden de entrega de medicamentos."));
        mostrarCarga();
        db.qOrdenFarmacia.close();
        db.ValidacionSinCodigo = 1;
        m_cinternoEntrega = e.cinterno;
        m_coberturaEntrega = e.cobertura;
        CheckPMI->setChecked(false);
        layPMI->setVisible(e.ofrecePmi);
    });
}

void TFarmacia::BotonClick(int n)
{
    eValidacionFarmacia->setText(cval(n));
    SalirValPorOrden();
    bFarmaciaValidaClick();
}

void TFarmacia::mostrar()
{
    win.showPage(this);
    enfocar();
}

void TFarmacia::enfocar()
{
    if (!isVisible())
        return;
    if (!layFarmaciaCarga->isHidden()) {
        for (int n = 1; n <= 4; ++n) {
            if (barras(n)->text().isEmpty() && !barras(n)->isReadOnly())
                return barras(n)->setFocus();
        }
        return cantidad(4)->setFocus();
    }
    if (!recRecetasPorDNI->isHidden()) {
        for (QPushButton* b : Boton) {
            if (!b->isHidden())
                return b->setFocus();
        }
    }
    focusFirstEmpty({eDNIFarmacia, eValidacionFarmacia});
}

void TFarmacia::corregir(QLineEdit* entrada)
{
    if (entrada->isVisibleTo(this) && isVisible())
        focusToCorrect(entrada);
    else
        enfocar();
}

void TFarmacia::SalirValPorOrden()
{
    lDatosPersonaRecetario->clear();
    for (QPushButton* b : Boton)
        b->hide();
    recRecetasPorDNI->hide();
    restaurarBuscar();
    eDNIFarmacia->setFocus();
}

void TFarmacia::CheckPMIClick()
{
    if (CheckPMI->isChecked()) {
        db.porcCobertura = 100;
        lporcentajeCobertura->setText(QStringLiteral("100%"));
        return;
    }
    // When the plan's coverage cannot be read the box is ticked again, as the coverage shown
    // still is: the mark recorded and the percentage printed then agree.
    const bool leida = runGuarded([this] {
        double cargo = m_coberturaEntrega;
        if (db.ValidacionSinCodigo != 1) {
            NamedQuery& cobertura = db.qPorcentajeCobertura;
            if (!cobertura.isOpen()) {
                cobertura.setParam(QStringLiteral("cplan"), m_cplan);
                cobertura.open();
            }
            cargo = cobertura.asFloat(QStringLiteral("CARGO_OS"));
        }
        lporcentajeCobertura->setText(RegionalFormat::formatNumber(cargo) + u'%');
        db.porcCobertura = cargo;
    });
    if (!leida)
        CheckPMI->setChecked(true);
}

// The dispensing form ----------------------------------------------------------------------------

void TFarmacia::eFarmaciaBarrasKeyDown(int n)
{
    // A lookup that failed leaves the line as it was, selected: the next scan replaces it.
    const bool hecho = runGuarded([this, n] {
        if (n > 1 && barras(n - 1)->text().isEmpty()) {
            Dialogs::instance().message(
                QStringLiteral("No se pueden saltear campos. Completar en campo %1").arg(n - 1));
            borraClick(n);
            barras(n - 1)->setFocus();
            return;
        }
        QLineEdit* e = barras(n);
        const QString codigo = e->text();
        if (e->isReadOnly() || codigo.isEmpty())
            return;
        switch (revisarCodigoBarras(codigo, n)) {
        case Lectura::Corta:
            mensaje("Introduzca un código de barras válido.");
            focusToCorrect(e);
            return;
        case Lectura::ConLetras:
            mensaje("Solo se permite introducir códigos de barras");
            e->clear();
            e->setFocus();
            return;
        case Lectura::Valida:
            break;
        }
        const auto encontrado = buscarPrecio(db.qMedicamentos, codigo);
        if (!encontrado) {
            mensaje("Medicamento no encontrado.");
            e->clear();
            e->setFocus();
            return;
        }
        {
            const auto bloquear = qScopeGuard([&] {
                e->setReadOnly(true);
                focusToCorrect(cantidad(n)); // the quantity typed replaces the 1
            });
            e->setText(encontrado->nombre);
            e->setCursorPosition(0); // a long name shows its beginning
            precio(n)->setText(RegionalFormat::formatNumber(encontrado->prVenta));
            prKairos(n) = encontrado->prVenta;
            cMedicamentoPrecio(n) = int(encontrado->cmedicamentoPrecio);
        }
        if (encontrado->ventaLibre()) {
            mensaje("Medicamento de tipo de venta libre, no cubierto por la obra social.");
            precio(n)->setText(QStringLiteral("0"));
            prKairos(n) = 0;
            borraClick(n);
        }
    });
    if (!hecho)
        focusToCorrect(barras(n));
}

void TFarmacia::eFarmaciaCantidadChange(int n)
{
    if (!cantidad(n)->text().isEmpty())
        sumaPrecios();
}

void TFarmacia::eFarmaciaCantidadExit(int n)
{
    if (!Dispensacion::cantidad(cantidad(n)->text()))
        cantidad(n)->setText(QStringLiteral("1"));
}

void TFarmacia::eFarmaciaPrecioChange(int n)
{
    QLineEdit* e = precio(n);
    const QString reparado = repararPrecio(e->text());
    if (reparado != e->text()) {
        e->setText(reparado); // the change repairs and totals again
        return;
    }
    if (!sumaPrecios())
        e->setText(QStringLiteral("0"));
}

void TFarmacia::borraClick(int n)
{
    barras(n)->setReadOnly(false);
    barras(n)->clear();
    cantidad(n)->setText(QStringLiteral("1"));
    precio(n)->clear();
    barras(n)->setFocus();
}

bool TFarmacia::sumaPrecios()
{
    std::array<QString, 4> cantidades, precios;
    for (int n = 1; n <= 4; ++n) {
        cantidades[size_t(n - 1)] = cantidad(n)->text();
        precios[size_t(n - 1)] = precio(n)->text();
    }
    const auto total = Dispensacion::sumaPrecios(cantidades, precios);
    if (total)
        eFarmaciaPrecioTotal->setText(RegionalFormat::formatNumber(*total));
    return total.has_value();
}

// Recording --------------------------------------------------------------------------------------

// A line's price code and reference price describe it only while it holds a looked-up medicine
// (its barcode locked): after the eraser or a refusal they still name the medicine that was
// there. A line typed by hand has no price code, and its own price as reference. The reference
// price goes with the 15 significant digits the price itself is written with.
Linea TFarmacia::linea(int n)
{
    const double precioLinea = RegionalFormat::parseNumber(precio(n)->text()).value_or(0);
    const bool conMedicamento = barras(n)->isReadOnly();
    const double kairos = conMedicamento ? prKairos(n) : precioLinea;
    return {n,
            barras(n)->text(),
            Dispensacion::cantidad(cantidad(n)->text()).value_or(1),
            precioLinea,
            RegionalFormat::parseNumber(RegionalFormat::formatNumber(kairos)).value_or(0),
            conMedicamento ? cMedicamentoPrecio(n) : 0};
}

void TFarmacia::bFarmaciaGrabarClick()
{
    // Recording needs the form, and one recording at a time.
    if (m_grabando || layFarmaciaCarga->isHidden())
        return;
    m_grabando = true;
    const bool desdeElBoton = bFarmaciaGrabar->hasFocus();
    bFarmaciaGrabar->setEnabled(false);
    const auto fin = qScopeGuard([this, desdeElBoton] {
        m_grabando = false;
        bFarmaciaGrabar->setEnabled(true);
        // Disabling the focused button moved the focus on to "ESC - Cancelar": a recording that
        // failed and kept the form gives it back, so that Enter tries again rather than cancels
        // (unless a refusal put the focus where the correction goes).
        if (desdeElBoton && bFarmaciaCancelarGrabado->hasFocus() && !layFarmaciaCarga->isHidden() && isVisible())
            bFarmaciaGrabar->setFocus();
    });
    runOperation([this] {
        db.qPorcentajeCobertura.close();
        for (int n = 1; n <= 4; ++n) {
            if (precio(n)->text().isEmpty())
                precio(n)->setText(QStringLiteral("0"));
            eFarmaciaCantidadExit(n);
        }
        for (int n = 1; n <= 4; ++n)
            precio(n)->setText(normalizarPrecio(precio(n)->text()));
        if (barras(1)->text().size() < 3 && barras(2)->text().size() < 3) {
            mensaje("Debe completar al menos 1 campo de medicamento a entregar.");
            barras(1)->setFocus();
            return;
        }
        for (int n = 1; n <= 4; ++n) {
            if (prKairos(n) == 0)
                prKairos(n) = RegionalFormat::parseNumber(precio(n)->text()).value_or(0);
        }
        if (db.ValidacionSinCodigo == 1) {
            ValidacionSinCodigo();
            return;
        }
        // The prescription in the form, as the lookup left it in the shared fields.
        Receta receta;
        receta.cinterno = db.farmaciaCInterno;
        receta.cantidadMedicamentos = db.cantidadMedicamentos;
        receta.cantidadMedicamentos2 = db.cantidadMedicamentos2;
        if (casoGrabado(receta.cantidadMedicamentos, receta.cantidadMedicamentos2) == Caso::Ninguno)
            return;
        Grabado grabado = Grabado::No;
        runGuarded([&] {
            grabado = grabarReceta(db, sesion.cprestador, receta, lineas(), CheckPMI->isChecked(),
                                   db.cinternoafiliado, comprobante());
        });
        if (grabado == Grabado::YaEntregada) {
            // Another recording dispensed the prescription first; this one wrote nothing.
            mensaje("La medicación ya fue entregada al afiliado.");
            bFarmaciaCancelarGrabadoClick();
            return;
        }
        if (grabado == Grabado::No) {
            mensaje("No se ha podido grabar. De persistir el problema por favor contacte a Velmora.");
            bFarmaciaCancelarGrabadoClick();
            return;
        }
        mensaje("Grabado realizado con éxito. Gracias.");
        emit verComprobante();
    });
}

std::array<Linea, 4> TFarmacia::lineas()
{
    std::array<Linea, 4> todas;
    for (int n = 1; n <= 4; ++n)
        todas[size_t(n - 1)] = linea(n);
    return todas;
}

// The voucher of the recording, from the form as it stands and the affiliate its lookup found,
// onto the voucher screen.
ComponerComprobante TFarmacia::comprobante()
{
    return [this](const Comprobante::Afiliado& afiliado) {
        Comprobante::Datos datos{db.farmaciaORDEN, afiliado.sigla, afiliado.plan, lporcentajeCobertura->text(),
                                 db.farmaciaPersona, {}};
        for (int n = 1; n <= 4; ++n)
            datos.medicamentos[size_t(n - 1)] = {barras(n)->text(), precio(n)->text(), cantidad(n)->text()};
        emit comprobanteCompuesto(datos);
    };
}

void TFarmacia::ValidacionSinCodigo()
{
    bool grabado = false;
    runGuarded([&] {
        grabado = grabarEntrega(db, sesion.cprestador, m_cinternoEntrega, lineas(), CheckPMI->isChecked(),
                                db.cinternoafiliado, comprobante());
    });
    if (!grabado) {
        // Nothing was written: the same delivery order can be recorded again.
        mensaje("No se ha podido realizar la operación, si el problema persiste comuníquese con Velmora "
                "Sistemas");
        return;
    }
    db.ValidacionSinCodigo = 0;
    mensaje("Grabado realizado con éxito, gracias.");
    emit verComprobante();
}

void TFarmacia::bFarmaciaCancelarGrabadoClick()
{
    db.qPorcentajeCobertura.close();
    eDNIFarmacia->clear();
    eValidacionFarmacia->clear();
    pfarmaciaDNI->show();
    pFarmaciaValidacion->show();
    restaurarBuscar();
    for (int n = 1; n <= 4; ++n) {
        precio(n)->setText(QStringLiteral("0"));
        cantidad(n)->setText(QStringLiteral("1"));
    }
    lFarmaciaDatosPaciente->clear();
    lFarmaciaMedicamentos->clear();
    for (int n = 1; n <= 4; ++n)
        barras(n)->clear();
    layFarmaciaCarga->hide();
    db.disconnectDb();
    eDNIFarmacia->setFocus();
    Layout27->hide();
}
