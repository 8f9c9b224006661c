/*
 * Drives the pharmacy screen from search to recording. bFarmaciaValidaClick passes the typed DNI
 * and code to decidirBusqueda, which chooses a refusal, the chooser of pending prescriptions or a
 * lookup by code. F9 fills both entries from a scanned barcode and reruns that search; F1 or
 * bNoTieneCodigo asks for a DNI and order number and opens a delivery order directly. A found
 * prescription or order is copied into m_abierta by abrir and shown through mostrarCarga.
 * Recording passes m_abierta, the form's lines and the P.M.I. mark to grabar, and informarGrabado
 * acts on the outcome.
 */
#include "pharmacy/TFarmacia.h"

#include "data/TSeguridad.h"
#include "pharmacy/Receta.h"
#include "platform/Dialogs.h"
#include "platform/RegionalFormat.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <utility>

using namespace Dispensacion;

namespace {

void mensaje(const char* texto)
{
    // The texts hold accented letters, hence the UTF-8 conversion.
    Dialogs::instance().message(QString::fromUtf8(texto));
}

} // namespace

TFarmacia::TFarmacia(Navegador& w) : Page(w, QStringLiteral("tFarmacia"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 0);
    lDatosPrestadorFarmacia = label(QStringLiteral("lDatosPrestadorFarmacia"), sesion.lineaFarmacia);
    Edit9 = title(QStringLiteral("Edit9"), QString::fromUtf8("Validación de Receta y Carga de Medicamentos"));
    layout->addWidget(lDatosPrestadorFarmacia);
    layout->addWidget(Edit9);

    buildZones(layout);
    connectEntry();
    buildChooser();
    registerShortcuts();
}

void TFarmacia::connectEntry()
{
    // With these filters, Enter in the DNI moves on to the code, and Enter in the code runs the
    // search (see eventFilter).
    eDNIFarmacia->installEventFilter(this);
    eValidacionFarmacia->installEventFilter(this);
    connect(bFarmaciaValida, &QPushButton::clicked, this, &TFarmacia::bFarmaciaValidaClick);
    connect(bNoTieneCodigo, &QPushButton::clicked, this, &TFarmacia::bNoTieneCodigoClick);
    connect(Button34, &QPushButton::clicked, this, [this] { win.showPage(QStringLiteral("tAyuda")); });
}

void TFarmacia::registerShortcuts()
{
    // F10 records only while this page is the current one; on any other page the handler answers
    // false.
    win.addShortcut(Qt::Key_F10, QEvent::KeyPress, [this] {
        if (win.currentPage() != this)
            return false;
        bFarmaciaGrabarClick();
        return true;
    });
    // The current-page check for F9 is inside ValidaConCodigoDeBarrasExecute.
    win.addShortcut(Qt::Key_F9, QEvent::KeyPress, [this] { return ValidaConCodigoDeBarrasExecute(); });
    win.addShortcut(Qt::Key_F1, QEvent::KeyPress, [this] {
        // F1 checks only for a signed-in pharmacy, not the current page, so its dialogs can open
        // over another screen.
        if (!farmaciaIngresada())
            return false;
        bNoTieneCodigoClick();
        return true;
    });
}

bool TFarmacia::eventFilter(QObject* watched, QEvent* event)
{
    // Each time the form is shown or hidden, the action bar outside the scroll area follows it;
    // false lets the event go on to the form.
    if (watched == layFarmaciaCarga && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        layAcciones->setVisible(event->type() == QEvent::Show);
        return false;
    }
    // Only Enter goes further; every other event reaches the entries untouched.
    if (!Page::isEnter(event))
        return false;
    if (watched == eDNIFarmacia) {
        eValidacionFarmacia->setFocus();
        return true;
    }
    if (watched == eValidacionFarmacia) {
        bFarmaciaValidaClick();
        return true;
    }
    return false;
}

// Finding the prescription ---------------------------------------------------------------------

void TFarmacia::restaurarBuscar()
{
    bFarmaciaValida->setText(QStringLiteral("Buscar"));
    bFarmaciaValida->setEnabled(true);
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
    m_abierta.cantidadMedicamentos = 0;
    // The button reads "Aguarde..." and is disabled while the lookup runs. repaint draws it at
    // once, because the lookup below runs before control returns to the event loop.
    bFarmaciaValida->setText(QStringLiteral("Aguarde..."));
    bFarmaciaValida->setEnabled(false);
    bFarmaciaValida->repaint();
    layFarmaciaCarga->preparar();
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
    // All four buttons are hidden first, so slots left over from an earlier DNI never stay on
    // screen.
    for (QPushButton* b : Boton)
        b->hide();
    const RecetasPorDni r = recetasPorDni(db, eDNIFarmacia->text());
    // n runs 1 to 4 to match the buttons' names and BotonClick(n); index n-1 reaches Boton,
    // r.botones and m_cval.
    for (int n = 1; n <= 4; ++n) {
        const auto& pendiente = r.botones[size_t(n - 1)];
        if (!pendiente)
            continue;
        QPushButton* b = Boton[size_t(n - 1)];
        // The doctor's and branch's names are shown as they are: a "&" is no keyboard accelerator.
        b->setText(QString(pendiente->texto).replace(u'&', QStringLiteral("&&")));
        b->show();
        // A skipped slot keeps the code of an earlier listing, but its button stays hidden and
        // cannot pass it on.
        m_cval[size_t(n - 1)] = pendiente->cvalidacion;
    }
    // An empty result closes the chooser through SalirValPorOrden, which also restores the search
    // button left at "Aguarde...".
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
    // A code not found sends the correction to the code; a prescription already delivered sends it
    // to the DNI.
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
    abrir(m_abierta, r);
    // Unticking before setting the coverage, and ticking again only for r.siPmi, uses setChecked,
    // which does not emit clicked. CheckPMIClick therefore does not run, and the label keeps
    // r.cobertura.
    CheckPMI->setChecked(false);
    layPMI->setVisible(r.ofrecePmi);
    lFarmaciaMedicamentos->clear();
    lFarmaciaDatosPaciente->setText(datosDelPaciente(r));

    // Coverage: the plan's share, or 100% for an order already in the maternal and infant plan.
    lporcentajeCobertura->setText(RegionalFormat::formatNumber(r.cobertura) + u'%');
    if (r.siPmi)
        CheckPMI->setChecked(true);
    else
        CheckPMI->show();

    lFarmaciaMedicamentos->setText(medicamentosPrescriptos(r));
    Label62->setText(QString::fromUtf8(kEncabezadoMedicamentos));

    // mostrarCarga hides the entry frames and the chooser, shows the prescription and the form,
    // then focuses the form.
    mostrarCarga();
}

bool TFarmacia::ValidaConCodigoDeBarrasExecute()
{
    if (win.currentPage() != this)
        return false;
    runOperation([this] {
        const auto leido = Dialogs::instance().input(
            QString::fromUtf8("Validación por Código de barras"),
            QString::fromUtf8("Pase el lector por el código de barras del receteario"), QString());
        // A cancelled dialog leaves both entries as they were and runs no search.
        if (!leido)
            return;
        const Identificacion leida = identificarPorCodigoDeBarras(db, *leido);
        // Whatever identificarPorCodigoDeBarras returns is written in unchecked;
        // bFarmaciaValidaClick then refuses it or searches with it.
        eDNIFarmacia->setText(leida.dni);
        eValidacionFarmacia->setText(leida.codigo);
        bFarmaciaValidaClick();
    });
    // True even when the dialog was cancelled: F9 was taken on this page.
    return true;
}

bool TFarmacia::farmaciaIngresada() const
{
    // esFarmacia must be exactly 1 and the provider code positive; a session with cprestador 0,
    // for example, gets neither F1 nor the button's dialogs.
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
        // Cancelling either dialog ends the operation with nothing changed on screen.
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

        layFarmaciaCarga->preparar();
        abrir(m_abierta, e);
        lporcentajeCobertura->setText(RegionalFormat::formatNumber(e.cobertura) + u'%');
        lFarmaciaMedicamentos->clear();
        // An order brings no prescribed list, so the heading above it is cleared and the list
        // label carries a one-line notice instead.
        Label62->clear();
        lFarmaciaDatosPaciente->setText(datosDelPaciente(e));
        lFarmaciaMedicamentos->setText(
            QStringLiteral("Esta receta corresponde a una orden de entrega de medicamentos."));
        mostrarCarga();
        db.qOrdenFarmacia.close();
        CheckPMI->setChecked(false);
        layPMI->setVisible(e.ofrecePmi);
    });
}

void TFarmacia::BotonClick(int n)
{
    // n is the 1-based slot. The stored code goes into the entry, the chooser closes, and the
    // normal search by DNI and code runs, so eDNIFarmacia must still hold the listed DNI.
    eValidacionFarmacia->setText(m_cval[size_t(n - 1)]);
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
    // The open form comes first, then the first visible chooser button, then whichever of DNI and
    // code is empty first.
    if (!layFarmaciaCarga->isHidden())
        return layFarmaciaCarga->enfocar();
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
    // isVisibleTo(this) is false while the entry's frame is hidden, as under an open form; focus
    // then goes wherever enfocar chooses.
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
    // Also restores the search button left at "Aguarde..." by the search that opened the chooser.
    restaurarBuscar();
    eDNIFarmacia->setFocus();
}

void TFarmacia::CheckPMIClick()
{
    if (CheckPMI->isChecked()) {
        // Ticking sets 100% in the open dispensation and the label without reading the database.
        m_abierta.cobertura = 100;
        lporcentajeCobertura->setText(QStringLiteral("100%"));
        return;
    }
    // When the plan's coverage cannot be read the box is ticked again, as the coverage shown
    // still is: the mark recorded and the percentage printed then agree.
    const bool leida = runGuarded([this] {
        // Unticking reads the coverage without P.M.I.; the label and m_abierta.cobertura change
        // only once the read has returned.
        const double cargo = coberturaSinPmi(db, m_abierta);
        lporcentajeCobertura->setText(RegionalFormat::formatNumber(cargo) + u'%');
        m_abierta.cobertura = cargo;
    });
    if (!leida)
        CheckPMI->setChecked(true);
}

// Recording --------------------------------------------------------------------------------------

void TFarmacia::bFarmaciaGrabarClick()
{
    // Recording needs the form, and one recording at a time.
    if (m_grabando || layFarmaciaCarga->isHidden())
        return;
    m_grabando = true;
    // Taken before the button is disabled, because disabling it moves the focus away.
    const bool desdeElBoton = bFarmaciaGrabar->hasFocus();
    bFarmaciaGrabar->setEnabled(false);
    // The guard runs when fin leaves scope, so the flag and the button come back however
    // runOperation ends, even by an exception.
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
        layFarmaciaCarga->completar();
        // Starts as No, so a guarded call that throws before grabar returns is reported as a
        // failed recording.
        Grabado grabado = Grabado::No;
        runGuarded([&] {
            grabado = grabar(db, sesion.cprestador, m_abierta, layFarmaciaCarga->lineas(), CheckPMI->isChecked(),
                             comprobante());
        });
        informarGrabado(grabado);
    });
}

void TFarmacia::informarGrabado(Grabado grabado)
{
    switch (grabado) {
    case Grabado::Nada:
        return;
    case Grabado::SinMedicamentos:
        mensaje("Debe completar al menos 1 campo de medicamento a entregar.");
        // The pharmacist goes straight to the first barcode line to add a medicine.
        barras(1)->setFocus();
        return;
    case Grabado::YaEntregada:
        // Another recording dispensed the prescription first; this one wrote nothing.
        mensaje("La medicación ya fue entregada al afiliado.");
        bFarmaciaCancelarGrabadoClick();
        return;
    case Grabado::No:
        if (m_abierta.sinCodigo) {
            // Nothing was written: the same delivery order can be recorded again.
            mensaje("No se ha podido realizar la operación, si el problema persiste comuníquese con Velmora "
                    "Sistemas");
            return;
        }
        // A prescription with a code is cleared after a failure, so the search starts over from
        // the DNI.
        mensaje("No se ha podido grabar. De persistir el problema por favor contacte a Velmora.");
        bFarmaciaCancelarGrabadoClick();
        return;
    case Grabado::Si:
        // std::exchange returns the old sinCodigo and clears it, so the next dispensation starts
        // unmarked; the two messages differ only in punctuation.
        mensaje(std::exchange(m_abierta.sinCodigo, false) ? "Grabado realizado con éxito, gracias."
                                                          : "Grabado realizado con éxito. Gracias.");
        emit verComprobante();
        return;
    }
}

// The voucher of the recording, from the form as it stands and the affiliate its lookup found,
// onto the voucher screen.
ComponerComprobante TFarmacia::comprobante()
{
    // The callable reads the order, the coverage label, the person and the four lines when it is
    // called, not when comprobante() returns it.
    return [this](const Comprobante::Afiliado& afiliado) {
        Comprobante::Datos datos{m_abierta.orden, afiliado.sigla, afiliado.plan, lporcentajeCobertura->text(),
                                 m_abierta.persona, {}};
        for (int n = 1; n <= 4; ++n) {
            const LineaDispensa& l = layFarmaciaCarga->linea(n);
            datos.medicamentos[size_t(n - 1)] = {l.medicamento(), l.precio, l.cantidad};
        }
        emit comprobanteCompuesto(datos);
    };
}

void TFarmacia::bFarmaciaCancelarGrabadoClick()
{
    db.qPorcentajeCobertura.close();
    eDNIFarmacia->clear();
    eValidacionFarmacia->clear();
    pfarmaciaDNI->show();
    pFarmaciaValidacion->show();
    restaurarBuscar();
    layFarmaciaCarga->vaciar();
    lFarmaciaDatosPaciente->clear();
    lFarmaciaMedicamentos->clear();
    layFarmaciaCarga->hide();
    // The connection is dropped on every cancel, including those that informarGrabado triggers
    // after a failed or refused recording.
    db.disconnectDb();
    eDNIFarmacia->setFocus();
    Layout27->hide();
}
