/*
 * Runs the discharge form for one inpatient. abrir keeps a copy of the admission and presets
 * leaving to the current date and time. Button22Click checks the physician and the report, stores
 * the discharge through Internaciones::grabarAlta, and picks the next screen from its answer. The
 * typed texts are cleared when the form is left (stored, already discharged or cancelled) but kept
 * when the recording fails, so a retry needs no retyping. Escape acts as Cancelar.
 */
#include "hospital/TAlta.h"

#include "data/TSeguridad.h"
#include "hospital/Internaciones.h"
#include "platform/Dialogs.h"
#include "screen/Largo.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAlta::TAlta(Navegador& w) : Page(w, QStringLiteral("tAlta"))
{
    auto* layout = new QVBoxLayout(this);
    Edit8 = title(QStringLiteral("Edit8"), QString::fromUtf8("Alta de Internación"));
    eMedicoAlta = edit(QStringLiteral("eMedicoAlta"), QString::fromUtf8("Médico que firma el alta"));
    // Typing in the physician field stops at kLargoMedico, 70 characters.
    Largo::limitar(eMedicoAlta, kLargoMedico);
    mInformeAlta = new QPlainTextEdit(this);
    mInformeAlta->setObjectName(QStringLiteral("mInformeAlta"));
    mInformeAlta->setTabChangesFocus(true);
    eFechaAlta = new QDateEdit(this);
    eFechaAlta->setObjectName(QStringLiteral("eFechaAlta"));
    eFechaAlta->setCalendarPopup(true);
    eHoraAlta = new QTimeEdit(this);
    eHoraAlta->setObjectName(QStringLiteral("eHoraAlta"));
    // Seconds are shown and edited, so the leaving time built in Button22Click carries them.
    eHoraAlta->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Button22 = button(QStringLiteral("Button22"), QStringLiteral("Grabar Alta"));
    Button23 = button(QStringLiteral("Button23"), QStringLiteral("Cancelar"));
    for (QPushButton* b : {Button22, Button23})
        b->setAutoDefault(true);
    layout->addWidget(Edit8);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("Médico que firma el alta:"), eMedicoAlta);
    form->addRow(QStringLiteral("Informe:"), mInformeAlta);
    auto* egreso = new QHBoxLayout;
    egreso->addWidget(eFechaAlta);
    egreso->addWidget(eHoraAlta);
    form->addRow(QStringLiteral("Fecha y Hora de Egreso:"), egreso);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(Button22);
    layout->addWidget(Button23);

    Largo::limitar(mInformeAlta, kLargoInforme);
    connect(Button22, &QPushButton::clicked, this, &TAlta::Button22Click);
    connect(Button23, &QPushButton::clicked, this, &TAlta::Button23Click);
    escapeGoesBack([this] { Button23Click(); });
}

void TAlta::abrir(const Internaciones::Internado& internado)
{
    m_internado = internado;
    // One reading of the clock feeds both editors, so the date and the time can't fall on
    // different sides of midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    eFechaAlta->setDate(ahora.date());
    eHoraAlta->setTime(ahora.time());
    win.showPage(this);
    eMedicoAlta->setFocus();
}

void TAlta::Button22Click()
{
    // Fewer than three characters is refused: "Ana" passes, "Dr" does not.
    if (eMedicoAlta->text().length() < 3) {
        Dialogs::instance().message(
            QString::fromUtf8("El campo \"´Médico que firma el alta\" no puede quedar incompleto"));
        focusToCorrect(eMedicoAlta);
        return;
    }
    // At least five characters are needed, and typing is held to kLargoInforme, 300.
    if (mInformeAlta->toPlainText().length() < 5) {
        Dialogs::instance().message(QStringLiteral("Por favor, complete el informe de Alta"));
        mInformeAlta->setFocus();
        return;
    }
    const QDateTime alta(eFechaAlta->date(), eHoraAlta->time());
    Internaciones::Internado internado = m_internado;
    // Starts true and is only looked at after a successful recording, where grabarAlta has set it.
    bool abierta = true;
    const bool grabada = runGuarded([&] {
        abierta =
            Internaciones::grabarAlta(db, internado, eMedicoAlta->text(), mInformeAlta->toPlainText(), alta);
    });
    // A failed recording keeps both texts and puts the focus on Grabar Alta for another try.
    if (!grabada) {
        Button22->setFocus();
        return;
    }
    if (!abierta) {
        // Another desk discharged the patient since the detail was read: the detail shows it.
        Dialogs::instance().message(QString::fromUtf8("La internación ya fue dada de alta."));
        vaciar();
        emit detalleDe(internado);
        return;
    }
    Dialogs::instance().message(QString::fromUtf8("Se ha grabado el Alta del paciente con éxito."));
    // Cleared before the signal, so the form is empty the next time abrir shows it.
    vaciar();
    emit verInternados();
}

void TAlta::Button23Click()
{
    // Signals first, then clears: a cancelled discharge drops the typed physician and report.
    emit volverAlDetalle();
    vaciar();
}

void TAlta::vaciar()
{
    eMedicoAlta->clear();
    mInformeAlta->clear();
}
