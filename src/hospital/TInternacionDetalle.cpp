/*
 * Shows one inpatient's admission and lets the user move on from it. mostrar(internado) keeps a
 * copy, which the note, the discharge and the practices screen use. mostrar() fills the labels
 * from that copy, reads its practices and medicines in one guarded step, and only then shows the
 * page, so a failed reading leaves the previous screen up. While a note is written, the evolution
 * panel takes the place of the practices memo, and a saved note re-reads the whole detail. volver
 * returns here without reading again.
 */
#include "hospital/TInternacionDetalle.h"

#include "data/TSeguridad.h"
#include "platform/Dialogs.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the detail's read-only memos; Tab moves the focus on instead of typing a tab.
QPlainTextEdit* memoDeLectura(const QString& name, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setTabChangesFocus(true);
    return m;
}

} // namespace

TInternacionDetalle::TInternacionDetalle(Navegador& w) : Page(w, QStringLiteral("tInternacionDetalle"))
{
    auto* layout = new QVBoxLayout(this);
    Edit6 = title(QStringLiteral("Edit6"), QString::fromUtf8("Detalle de Internación"));
    Label15 = label(QStringLiteral("Label15"), sesion.lineaPrestador);
    detalleNombre = label(QStringLiteral("detalleNombre"), QString());
    detalleDNIyOS = label(QStringLiteral("detalleDNIyOS"), QStringLiteral("OBRA SOCIAL: Pendiente"));
    detalleFecNacySexo = label(QStringLiteral("detalleFecNacySexo"), QString());
    detalleFechayHoraIngreso = label(QStringLiteral("detalleFechayHoraIngreso"), QString());
    detalleDiagnostico = label(QStringLiteral("detalleDiagnostico"), QString());
    detalleFechayHoraEgreso = label(QStringLiteral("detalleFechayHoraEgreso"), QString());
    detalleMedico = label(QStringLiteral("detalleMedico"), QString());
    listaInternadoDetalle = memoDeLectura(QStringLiteral("listaInternadoDetalle"), this);
    Memo2 = memoDeLectura(QStringLiteral("Memo2"), this);

    // The evolution panel starts hidden and is shown only by SpeedButton4Click.
    layEvolucion = panel(QStringLiteral("layEvolucion"));
    Edit3 = title(QStringLiteral("Edit3"), QString::fromUtf8("Evolución del paciente"), layEvolucion);
    memoEvolucion = new QPlainTextEdit(layEvolucion);
    memoEvolucion->setObjectName(QStringLiteral("memoEvolucion"));
    memoEvolucion->setTabChangesFocus(true);
    eMedicoEvolucion = edit(QStringLiteral("eMedicoEvolucion"), QString(), layEvolucion);
    eMatriculaEvolucion = edit(QStringLiteral("eMatriculaEvolucion"), QString(), layEvolucion);
    Button11 = button(QStringLiteral("Button11"), QStringLiteral("Guardar"), layEvolucion);
    Button12 = button(QStringLiteral("Button12"), QStringLiteral("Cancelar"), layEvolucion);
    // The static_cast needs panel() to have given the frame a QVBoxLayout.
    auto* evolucion = static_cast<QVBoxLayout*>(layEvolucion->layout());
    evolucion->addWidget(Edit3);
    evolucion->addWidget(memoEvolucion);
    auto* firma = new QFormLayout;
    firma->addRow(QString::fromUtf8("Médico:"), eMedicoEvolucion);
    firma->addRow(QString::fromUtf8("Matrícula:"), eMatriculaEvolucion);
    evolucion->addLayout(firma);
    evolucion->addWidget(Button11);
    evolucion->addWidget(Button12);
    layEvolucion->hide();

    detalleInternacionLayOpciones = panel(QStringLiteral("detalleInternacionLayOpciones"));
    SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("+ Traslado"), detalleInternacionLayOpciones);
    SpeedButton4 = button(QStringLiteral("SpeedButton4"), QString::fromUtf8("+ Evolución del Paciente"),
                          detalleInternacionLayOpciones);
    SpeedButton5 = button(QStringLiteral("SpeedButton5"), QString::fromUtf8("+ Práctica / Medicamento"),
                          detalleInternacionLayOpciones);
    SpeedButton6 = button(QStringLiteral("SpeedButton6"), QStringLiteral("Alta"), detalleInternacionLayOpciones);
    // Only QLayout::addWidget is used here, so any layout kind on the options panel works.
    for (QPushButton* b : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        detalleInternacionLayOpciones->layout()->addWidget(b);
    // The transfer and the evolution note are switched off on this screen.
    SpeedButton3->setEnabled(false);
    SpeedButton4->setEnabled(false);
    Button10 = button(QStringLiteral("Button10"), QStringLiteral("Volver"));
    for (QPushButton* b : {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, Button10, Button11, Button12})
        b->setAutoDefault(true);

    // layEvolucion sits right after the practices memo, so when that memo is hidden the panel
    // appears in its place.
    for (QWidget* c : std::initializer_list<QWidget*>{Edit6, Label15, detalleNombre, detalleDNIyOS, detalleFecNacySexo,
                                                      detalleFechayHoraIngreso, detalleDiagnostico,
                                                      detalleFechayHoraEgreso, detalleMedico, listaInternadoDetalle,
                                                      layEvolucion, Memo2, detalleInternacionLayOpciones, Button10})
        layout->addWidget(c);

    connect(SpeedButton3, &QPushButton::clicked, this, &TInternacionDetalle::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TInternacionDetalle::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TInternacionDetalle::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TInternacionDetalle::SpeedButton6Click);
    connect(Button11, &QPushButton::clicked, this, &TInternacionDetalle::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &TInternacionDetalle::Button12Click);
    connect(Button10, &QPushButton::clicked, this, &TInternacionDetalle::volverAInternados);
    escapeGoesBack([this] { emit volverAInternados(); });
}

void TInternacionDetalle::mostrar(const Internaciones::Internado& internado)
{
    // A copy, so the later actions keep this admission whatever the list's query does next.
    m_internado = internado;
    mostrar();
}

void TInternacionDetalle::mostrar()
{
    const Internaciones::Internado& i = m_internado;
    // The labels are set before the reading, so they show this admission even when the reading
    // below fails.
    detalleNombre->setText(i.personaDni);
    detalleFecNacySexo->setText(Internaciones::lineaNacimiento(i));
    detalleFechayHoraIngreso->setText(Internaciones::lineaIngreso(i));
    detalleDiagnostico->setText(i.textoDiagnostico);
    detalleMedico->setText(Internaciones::lineaMedico(i));
    detalleFechayHoraEgreso->setText(Internaciones::lineaEgreso(i));
    // A reading that failed stops here, and the lists keep what was read before: the detail is
    // never shown as if the patient had nothing.
    QStringList practicas, medicacion;
    // Both readings share one guard, so a failure in the medicines leaves the practices memo
    // untouched too.
    if (!runGuarded([&] {
            practicas = Internaciones::practicas(db, i);
            medicacion = Internaciones::medicacion(db, i);
        }))
        return;
    listaInternadoDetalle->setPlainText(practicas.join(QLatin1Char('\n')));
    Memo2->setPlainText(medicacion.join(QLatin1Char('\n')));
    // Shown only after both memos are filled; the early return on failure skips this and leaves up
    // whatever page was showing.
    win.showPage(this);
    SpeedButton5->setFocus();
}

void TInternacionDetalle::SpeedButton4Click()
{
    // The practices memo is hidden while the note is written.
    listaInternadoDetalle->hide();
    layEvolucion->show();
    memoEvolucion->setFocus();
}

void TInternacionDetalle::Button11Click()
{
    // Fewer than three characters is refused; the physician and the registration number are passed
    // as typed.
    if (memoEvolucion->toPlainText().length() < 3) {
        Dialogs::instance().message(QString::fromUtf8("La evolución no puede quedar sin texto."));
        memoEvolucion->setFocus();
        return;
    }
    const bool grabada = runGuarded([&] {
        Internaciones::grabarEvolucion(db, m_internado, eMedicoEvolucion->text(), eMatriculaEvolucion->text(),
                                       memoEvolucion->toPlainText());
    });
    // On failure the panel stays open with the note, and the focus goes to Guardar for another
    // try.
    if (!grabada) {
        Dialogs::instance().message(QStringLiteral("Ha ocurrido un error. Verifique su conectividad a internet."));
        Button11->setFocus();
        return;
    }
    Dialogs::instance().message(QString::fromUtf8("Se ha grabado la evolución del paciente con éxito."));
    layEvolucion->hide();
    // mostrar() re-reads from the kept admission; the practices memo is shown again even if that
    // reading fails.
    mostrar();
    listaInternadoDetalle->show();
}

void TInternacionDetalle::Button12Click()
{
    // Cancelling does not clear the editors, so the typed note is still there the next time the
    // panel opens.
    layEvolucion->hide();
    listaInternadoDetalle->show();
    SpeedButton5->setFocus();
}

void TInternacionDetalle::SpeedButton3Click()
{
    // The transfer page is reached by name; the button that calls this is disabled in the
    // constructor.
    win.showPage(QStringLiteral("tInternacionesOpcionesTraslados"));
}

void TInternacionDetalle::volver()
{
    // Shows the page without reading again, so what was shown before stays.
    win.showPage(this);
    SpeedButton5->setFocus();
}

void TInternacionDetalle::SpeedButton6Click()
{
    // The kept copy is sent, so the discharge screen works on the admission shown here.
    emit altaDe(m_internado);
}

void TInternacionDetalle::SpeedButton5Click()
{
    // The same kept copy goes to the practices and medicines screen.
    emit practicasDe(m_internado);
}
