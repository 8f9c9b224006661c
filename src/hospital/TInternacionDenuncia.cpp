/*
 * Builds the admission-notice form and sends it. nuevaDenuncia receives the affiliate shown in the
 * lookup and its affiliation, keeps the affiliation for the record and presets admission to now.
 * bEnviarDenunciaClick checks the diagnosis and the physician, then packs them into an
 * Internaciones::Denuncia with the affiliation, the chosen date and time and the session's clinic,
 * and records it through grabarDenuncia. Success clears the two texts and asks for the inpatient
 * list read afresh. Cancelar and Escape only signal the way back.
 */
#include "hospital/TInternacionDenuncia.h"

#include "data/Columnas.h"
#include "data/TSeguridad.h"
#include "hospital/Internaciones.h"
#include "platform/Dialogs.h"
#include "screen/Largo.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TInternacionDenuncia::TInternacionDenuncia(Navegador& w) : Page(w, QStringLiteral("tInternacionDenuncia"))
{
    auto* layout = new QVBoxLayout(this);
    Edit2 = title(QStringLiteral("Edit2"), QString::fromUtf8("Denuncia de Internación"));
    // The provider line is read from the session once, when the page is built.
    Label7 = label(QStringLiteral("Label7"), sesion.lineaPrestador);
    ldenunciaDNI = label(QStringLiteral("ldenunciaDNI"), QStringLiteral("Afiliado:"));
    ldenunciaPersona = label(QStringLiteral("ldenunciaPersona"), QStringLiteral("Afiliado:"));
    lDenunciaFEC_NAC = label(QStringLiteral("lDenunciaFEC_NAC"), QStringLiteral("Afiliado:"));
    RadioButton1 = new QRadioButton(QString::fromUtf8("Internación Programada"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QString::fromUtf8("Internación de Urgencia"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Label8 = label(QStringLiteral("Label8"), QStringLiteral("Por favor, complete la información requerida:"));
    denunciaDiagnostico = edit(QStringLiteral("denunciaDiagnostico"));
    denunciaFechaIngreso = new QDateEdit(this);
    denunciaFechaIngreso->setObjectName(QStringLiteral("denunciaFechaIngreso"));
    denunciaFechaIngreso->setCalendarPopup(true);
    denunciaHoraIngreso = new QTimeEdit(this);
    denunciaHoraIngreso->setObjectName(QStringLiteral("denunciaHoraIngreso"));
    // Only hours and minutes are shown and edited.
    denunciaHoraIngreso->setDisplayFormat(QStringLiteral("HH:mm"));
    denunciaMedico = edit(QStringLiteral("denunciaMedico"));
    Largo::limitar(denunciaMedico, Columnas::kPrestador); // typing stops where the name would be cut
    bEnviarDenuncia = button(QStringLiteral("bEnviarDenuncia"), QStringLiteral("Enviar Denuncia"));
    bEnviarDenuncia->setAutoDefault(true);
    Button9 = button(QStringLiteral("Button9"), QStringLiteral("Cancelar"));
    Button9->setAutoDefault(true);

    for (QWidget* c : std::initializer_list<QWidget*>{Edit2, Label7, ldenunciaDNI, ldenunciaPersona, lDenunciaFEC_NAC,
                                                      RadioButton1, RadioButton2, Label8})
        layout->addWidget(c);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("Diagnóstico:"), denunciaDiagnostico);
    auto* ingreso = new QHBoxLayout;
    ingreso->addWidget(denunciaFechaIngreso);
    ingreso->addWidget(denunciaHoraIngreso);
    form->addRow(QStringLiteral("Fecha y hora de Ingreso:"), ingreso);
    form->addRow(QString::fromUtf8("Médico Tratante:"), denunciaMedico);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(bEnviarDenuncia);
    layout->addWidget(Button9);

    connect(bEnviarDenuncia, &QPushButton::clicked, this, &TInternacionDenuncia::bEnviarDenunciaClick);
    // Cancelar signals straight back; the typed diagnosis and physician are left in place.
    connect(Button9, &QPushButton::clicked, this, &TInternacionDenuncia::volverAInternados);
    escapeGoesBack([this] { emit volverAInternados(); });
}

void TInternacionDenuncia::nuevaDenuncia(const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual)
{
    // The affiliation is kept for bEnviarDenunciaClick; the displayed affiliate only fills the
    // labels.
    m_afiliado = actual;
    win.showPage(this);
    ldenunciaDNI->setText(afiliado.dni);
    ldenunciaPersona->setText(afiliado.persona);
    // Birth date and sex share one label, three spaces apart.
    lDenunciaFEC_NAC->setText(afiliado.fecNac + QStringLiteral("   ") + afiliado.sexo);
    // One clock reading sets both editors.
    const QDateTime ahora = QDateTime::currentDateTime();
    denunciaFechaIngreso->setDate(ahora.date());
    denunciaHoraIngreso->setTime(ahora.time());
    denunciaDiagnostico->setFocus();
}

void TInternacionDenuncia::bEnviarDenunciaClick()
{
    // Any diagnosis text, even one character, is accepted.
    if (denunciaDiagnostico->text().isEmpty()) {
        Dialogs::instance().message(QString::fromUtf8("Por favor, complete el campo \"Diagnóstico/Motivo Internacion\""));
        focusToCorrect(denunciaDiagnostico);
        return;
    }
    // The physician needs at least three characters: "Paz" passes, "Al" does not.
    if (denunciaMedico->text().length() < 3) {
        Dialogs::instance().message(QString::fromUtf8("Por favor, complete el campo \"Médico Tratante\""));
        focusToCorrect(denunciaMedico);
        return;
    }
    // Every field is read from the widgets now, so the date and time are the ones the user may
    // have changed, not the clock reading from opening.
    Internaciones::Denuncia d;
    d.afiliado = m_afiliado;
    d.fechaIngreso = denunciaFechaIngreso->date();
    d.horaIngreso = denunciaHoraIngreso->time();
    d.diagnostico = denunciaDiagnostico->text();
    d.medico = denunciaMedico->text();
    // The clinic is the session's provider, both code and name, not anything typed on this page.
    d.cclinica = sesion.cprestador;
    d.clinica = sesion.prestador;
    // Only the recording decides the message: a list that fails to reload afterwards must not
    // invite the clinic to send the same admission again.
    if (!runGuarded([&] { Internaciones::grabarDenuncia(db, d); })) {
        // A failure keeps the diagnosis and the physician and puts the focus on Enviar Denuncia.
        Dialogs::instance().message(QStringLiteral("Ha ocurrido un error al enviar la denuncia. Por favor reintente."));
        bEnviarDenuncia->setFocus();
        return;
    }
    Dialogs::instance().message(QString::fromUtf8("La denuncia fue enviada con éxito a VELMORA"));
    // The texts are cleared only after a recorded notice.
    denunciaMedico->clear();
    denunciaDiagnostico->clear();
    emit verInternados();
}
