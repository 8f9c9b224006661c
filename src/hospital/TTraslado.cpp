/*
 * Builds two pages. The transfer form: its provinces are read once the first time it is shown, and
 * it reads localities each time the province box loses focus, both after the event loop goes idle.
 * Its "Enviar" shows a notice and then leaves like "Cancelar". And the notice page, whose "Volver"
 * and Escape both emit volverAlDetalle.
 */
#include "hospital/TTraslado.h"

#include "data/TSeguridad.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTraslado::TTraslado(Navegador& w) : Page(w, QStringLiteral("tTraslado"))
{
    auto* layout = new QVBoxLayout(this);
    Edit4 = title(QStringLiteral("Edit4"), QStringLiteral("Solicitud de Traslado del Paciente"));
    trasladoNombre = label(QStringLiteral("trasladoNombre"), QStringLiteral("Afiliado:"));
    trasladoDiagnostico = edit(QStringLiteral("trasladoDiagnostico"));
    trasladoSolicita = edit(QStringLiteral("trasladoSolicita"));
    trasladoPractica = edit(QStringLiteral("trasladoPractica"));
    ComboProvincia = new QComboBox(this);
    ComboProvincia->setObjectName(QStringLiteral("ComboProvincia"));
    comboLocalidad = new QComboBox(this);
    comboLocalidad->setObjectName(QStringLiteral("comboLocalidad"));
    trasladoDestino = edit(QStringLiteral("trasladoDestino"));
    trasladoRecibe = edit(QStringLiteral("trasladoRecibe"));
    lTrasladoRecordatorio = label(QStringLiteral("lTrasladoRecordatorio"), QStringLiteral("Recuerde que:"));
    Button13 = button(QStringLiteral("Button13"), QStringLiteral("Enviar Solicitud"));
    Button14 = button(QStringLiteral("Button14"), QStringLiteral("Cancelar"));
    // With autoDefault, Enter on a focused button presses it.
    for (QPushButton* b : {Button13, Button14})
        b->setAutoDefault(true);
    layout->addWidget(Edit4);
    layout->addWidget(trasladoNombre);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("Diagnóstico:"), trasladoDiagnostico);
    form->addRow(QString::fromUtf8("Médico Solicitante:"), trasladoSolicita);
    form->addRow(QString::fromUtf8("Práctica a Realizar:"), trasladoPractica);
    layout->addLayout(form);
    layout->addWidget(label(QStringLiteral("lTrasladoProvincia"), QStringLiteral("Provincia y Localidad de Destino")));
    layout->addWidget(ComboProvincia);
    layout->addWidget(comboLocalidad);
    auto* destino = new QFormLayout;
    destino->addRow(QString::fromUtf8("Centro Médico de Destino:"), trasladoDestino);
    destino->addRow(QString::fromUtf8("Médico que Recibirá al Paciente"), trasladoRecibe);
    layout->addLayout(destino);
    layout->addWidget(lTrasladoRecordatorio);
    layout->addStretch(1);
    layout->addWidget(Button13);
    layout->addWidget(Button14);

    // Watched for FocusOut only; see eventFilter.
    ComboProvincia->installEventFilter(this);
    connect(Button13, &QPushButton::clicked, this, &TTraslado::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TTraslado::Button14Click);
}

void TTraslado::showEvent(QShowEvent* event)
{
    Page::showEvent(event);
    // Provinces are read only while the box is empty. A read that failed leaves it empty, so the
    // next showing tries again.
    if (ComboProvincia->count() == 0)
        IoThread::whenIdleOnce(this, [this] { llenarProvincias(); });
}

bool TTraslado::eventFilter(QObject* watched, QEvent* event)
{
    // Deferred through IoThread::whenIdleOnce; the event itself is not consumed and still reaches
    // the base filter.
    if (watched == ComboProvincia && event->type() == QEvent::FocusOut)
        IoThread::whenIdleOnce(this, [this] { ComboProvinciaExit(); });
    return Page::eventFilter(watched, event);
}

void TTraslado::llenarProvincias()
{
    runGuarded([&] {
        NamedQuery& q = db.qProvincias;
        // Closed before opening so the rows are read afresh.
        q.close();
        q.open();
        for (q.first(); !q.eof(); q.next())
            ComboProvincia->addItem(q.asString(QStringLiteral("PROVINCIA")));
        q.close();
        // No province starts selected, so ComboProvinciaExit does nothing until the user picks
        // one.
        ComboProvincia->setCurrentIndex(-1);
    });
}

void TTraslado::ComboProvinciaExit()
{
    // Any failure, a missing province included, is passed over in silence.
    if (ComboProvincia->currentIndex() < 0)
        return;
    try {
        NamedQuery& q = db.qLocalidades;
        q.close();
        // The province is passed by its displayed text.
        q.setParam(QStringLiteral("provincia"), ComboProvincia->currentText());
        q.open();
        // Cleared only after the query opened, so a failed read leaves the previous province's
        // localities in the box.
        comboLocalidad->clear();
        for (q.first(); !q.eof(); q.next())
            comboLocalidad->addItem(q.asString(QStringLiteral("LOCALIDAD_SOLA")));
    } catch (const OperationAborted&) {
    }
}

void TTraslado::Button13Click()
{
    Dialogs::instance().message(QString::fromUtf8("La solicitud de traslado estará disponible muy pronto."));
    // After the notice it leaves the same way "Cancelar" does.
    Button14Click();
}

void TTraslado::Button14Click()
{
    emit volverAlDetalle();
}

TInternacionesOpcionesTraslados::TInternacionesOpcionesTraslados(Navegador& w)
    : Page(w, QStringLiteral("tInternacionesOpcionesTraslados"))
{
    auto* layout = new QVBoxLayout(this);
    lTraslados = label(QStringLiteral("lTraslados"),
                       QString::fromUtf8("La opción \"Traslados\" se encuentra bajo desarrollo y estará disponible muy "
                                         "pronto. Gracias."));
    Button21 = button(QStringLiteral("Button21"), QStringLiteral("Volver"));
    Button21->setAutoDefault(true);
    layout->addWidget(lTraslados);
    layout->addStretch(1);
    layout->addWidget(Button21);
    // The button's signal is forwarded straight to the page's own signal.
    connect(Button21, &QPushButton::clicked, this, &TInternacionesOpcionesTraslados::volverAlDetalle);
    // Escape leaves the same way as "Volver".
    escapeGoesBack([this] { emit volverAlDetalle(); });
}
