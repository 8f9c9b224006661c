#include "orders/TOrdenes.h"

#include "data/EventLog.h"
#include "data/TSeguridad.h"
#include "orders/Consultas.h"
#include "platform/Dialogs.h"
#include "screen/Largo.h"
#include "screen/Mayusculas.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

bool esEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void mensaje(const char* texto)
{
    Dialogs::instance().message(QString::fromUtf8(texto));
}

} // namespace

TOrdenes::TOrdenes(Navegador& w) : Page(w, QStringLiteral("tOrdenes"))
{
    auto* layout = new QVBoxLayout(this);
    Edit1 = title(QStringLiteral("Edit1"), QString::fromUtf8("Validación de Ordenes"));
    eDNI = edit(QStringLiteral("eDNI"), QStringLiteral("Ingrese DNI del Paciente"));
    Largo::limitar(eDNI, 8);
    eDNI->setInputMethodHints(Qt::ImhDigitsOnly);
    Button31 = button(QStringLiteral("Button31"), QStringLiteral("Siguiente"));

    pValidacion = new QFrame(this);
    pValidacion->setObjectName(QStringLiteral("pValidacion"));
    pValidacion->setEnabled(false);
    auto* panel = new QVBoxLayout(pValidacion);
    eValidacion = edit(QStringLiteral("eValidacion"), QString::fromUtf8("Código de Validación"), pValidacion);
    eValidacion->setValidator(new Mayusculas(eValidacion));
    Largo::limitar(eValidacion, 5);
    eValidacion->setInputMethodHints(Qt::ImhUppercaseOnly);
    Button32 = button(QStringLiteral("Button32"), QStringLiteral("Siguiente"), pValidacion);
    Button1 = button(QStringLiteral("Button1"),
                     QString::fromUtf8("¿Dónde encuentro el código de validación?"), pValidacion);
    panel->addWidget(eValidacion);
    panel->addWidget(Button32);
    panel->addWidget(Button1);

    lDatosPrestadorOrdenes = label(QStringLiteral("lDatosPrestadorOrdenes"), sesion.lineaPrestador);
    // Attention without an order is switched off in this configuration: the button is never enabled.
    bNoPoseeOrden = button(QStringLiteral("bNoPoseeOrden"),
                           QString::fromUtf8("¿El paciente no posee una orden? Presione aquí"));
    bNoPoseeOrden->setEnabled(false);
    bMenuPrincipal = button(QStringLiteral("bMenuPrincipal"), QString::fromUtf8("Volver al menú principal"));
    for (QWidget* c : std::initializer_list<QWidget*>{Edit1, eDNI, Button31, pValidacion,
                                                      lDatosPrestadorOrdenes, bNoPoseeOrden, bMenuPrincipal})
        layout->addWidget(c);
    layout->addStretch(1);

    eDNI->installEventFilter(this);
    eValidacion->installEventFilter(this);
    connect(Button31, &QPushButton::clicked, this, &TOrdenes::Button31Click);
    connect(Button32, &QPushButton::clicked, this, &TOrdenes::Button32Click);
    connect(Button1, &QPushButton::clicked, this, &TOrdenes::Button1Click);
    connect(bMenuPrincipal, &QPushButton::clicked, this, &TOrdenes::bMenuPrincipalClick);
}

bool TOrdenes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == eDNI)
            eDNIKeyDown(key);
        else if (watched == eValidacion)
            eValidacionKeyDown(key);
    }
    return Page::eventFilter(watched, event);
}

void TOrdenes::bPrincipalAtencionClick()
{
    win.showPage(this);
    // A new patient: the DNI left from the last one is selected, and typing replaces it.
    focusToCorrect(eDNI);
}

void TOrdenes::eDNIKeyDown(int key)
{
    runOperation([&] {
        db.qorden.close();
        db.disconnectDb();
        if (esEnter(key))
            validar_DNI();
    });
}

void TOrdenes::Button31Click()
{
    runOperation([&] { validar_DNI(); });
}

void TOrdenes::eValidacionKeyDown(int key)
{
    if (esEnter(key))
        runOperation([&] { validar_orden(); });
}

void TOrdenes::Button32Click()
{
    runOperation([&] { validar_orden(); });
}

void TOrdenes::Button1Click()
{
    win.showPage(QStringLiteral("tAyuda"));
}

void TOrdenes::mostrar()
{
    win.showPage(this);
    focusFirstEmpty({eDNI, eValidacion});
}

void TOrdenes::vaciar()
{
    eDNI->clear();
    eValidacion->clear();
}

void TOrdenes::bMenuPrincipalClick()
{
    vaciar();
    win.showPage(QStringLiteral("tPrincipal"));
}

void TOrdenes::validar_DNI()
{
    const auto dni = Consultas::numeroDni(eDNI->text());
    if (!dni) {
        mensaje("Verifique DNI ingresado");
        focusToCorrect(eDNI);
        return;
    }
    NamedQuery& q = db.qorden;
    q.close();
    q.setParam(QStringLiteral("dni"), *dni);
    q.setParam(QStringLiteral("cprestador"), sesion.cprestador);
    if (!runGuarded([&] {
            db.connectDb();
            q.open();
        })) {
        mensaje("Sin conectividad. Verifique que su dispositivo tenga acceso a internet.");
        focusToCorrect(eDNI);
        return;
    }
    if (q.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("No hay ordenes pendientes con el DNI: ") + eDNI->text());
        q.close();
        db.disconnectDb();
        focusToCorrect(eDNI);
        return;
    }
    pValidacion->setEnabled(true);
    // A code left from an earlier try is selected: the code typed next replaces it.
    focusToCorrect(eValidacion);
}

void TOrdenes::validar_orden()
{
    const QString codigo = eValidacion->text();
    if (codigo.length() < 5) {
        mensaje("Código inválido");
        focusToCorrect(eValidacion);
        return;
    }
    // The last line that carries the code and is not reported yet is the order validated. With
    // the orders closed (the DNI was changed) nothing matches.
    NamedQuery& q = db.qorden;
    sesion.cinterno.clear();
    int fila = -1;
    for (q.first(); !q.eof(); q.next()) {
        if (q.asString(QStringLiteral("CVALIDACION")) == codigo &&
            !q.asBoolean(QStringLiteral("SI_INFORMADO"))) {
            sesion.cinterno = q.asString(QStringLiteral("CINTERNO"));
            fila = q.recNo();
        }
    }
    if (sesion.cinterno.isEmpty()) {
        mensaje("Código de validación incorrecto o ya utilizado");
        focusToCorrect(eValidacion);
        return;
    }
    q.moveTo(fila);
    validacion();
}

void TOrdenes::validacion()
{
    constexpr auto kError = "Ha ocurrido un error al validar. Intente Nuevamente. ERR2211";
    pValidacion->setEnabled(false);
    // Disabling the code's panel took the focus from the code: when the validation fails and this
    // screen stays, the DNI takes it, selected, since loading it again is the way on.
    const auto foco = qScopeGuard([this] {
        if (isVisible())
            focusToCorrect(eDNI);
    });
    const NamedQuery& q = db.qorden;
    const QString codigo = eValidacion->text();
    const bool existe = Consultas::existeConsulta(db, sesion.cinterno);
    // A new record and the code are written together or not at all, in one round trip; the
    // commit travels with the validation's log row. A failure to create the record stops the
    // validation; a failure to register the code is reported. A record that another desk created
    // or gave its code since the orders were loaded here means the order is validated already.
    bool creada = existe;
    bool yaUtilizado = false;
    bool anotada = false;
    const bool registrado = runGuarded([&] {
        Batch b(db);
        Transaction t(db, b);
        const int crear =
            existe ? -1
                   : Consultas::crearConsulta(db, b,
                                              {sesion.cinterno, q.asLargeInt(QStringLiteral("CPERSONA")),
                                               q.asLargeInt(QStringLiteral("CPRESTADOR_REALIZA")),
                                               q.asInteger(QStringLiteral("CNOMENCLADOR")),
                                               q.asDateTime(QStringLiteral("FECHA_CARGA")).date()});
        const int registrar = Consultas::registrarCodigo(db, b, sesion.cinterno, codigo, existe);
        try {
            b.run();
        } catch (const OperationAborted& abort) {
            creada = existe || b.ran(crear);
            yaUtilizado = b.failed() == crear && isDuplicateKey(abort.error());
            if (yaUtilizado)
                return;
            throw;
        }
        creada = true;
        yaUtilizado = b.result(registrar).affectedRows != 1;
        if (yaUtilizado)
            return;
        Batch fin(db);
        const int commit = t.commitIn(fin, Consultas::codigoRegistrado(db, sesion.cinterno, codigo));
        const bool conRegistro = EventLog::validacion(db, fin, sesion.cuil, sesion.cinterno);
        try {
            fin.run();
        } catch (const OperationAborted& abort) {
            if (!fin.ran(commit))
                throw;
            showAbort(abort); // the log row is dropped; the validation stands
        }
        anotada = conRegistro;
    });
    if (yaUtilizado) {
        mensaje("Código de validación incorrecto o ya utilizado");
        db.qorden.close();
        db.disconnectDb();
        return;
    }
    if (!creada)
        return;
    if (registrado)
        abrirInforme();
    else
        mensaje(kError);
    db.qorden.close();
    db.disconnectDb();
    if (!anotada)
        EventLog::validacion(db, sesion.cuil, sesion.cinterno);
}

// The order validated is the current row of qorden.
void TOrdenes::abrirInforme()
{
    db.disconnectDb();
    const NamedQuery& q = db.qorden;
    emit informeDe({q.asString(QStringLiteral("CSUCURSAL")), q.asString(QStringLiteral("CORDEN")),
                    q.asString(QStringLiteral("NRO_DOC")), q.asString(QStringLiteral("PERSONA")),
                    q.asString(QStringLiteral("SEXO")) == u"F",
                    q.asDateTime(QStringLiteral("FEC_NAC")).date()});
    win.hidePage(this);
}
