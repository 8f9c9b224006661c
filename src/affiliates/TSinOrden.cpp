/*
 * Builds the page tSinOrden. The constructor lays out the affiliate's labels, the specialist's
 * entry (with a Mayusculas validator, at most kLargoEspecialista characters) and the reason memo
 * (at most kLargoMotivo characters). The inputs stay disabled until nuevaAtencion brings an
 * affiliate and its affiliation. Grabar checks minimum lengths, then writes through
 * Ordenes61::grabarAtencionSinOrden under runGuarded, with the button disabled during the write.
 * Both a successful save and Cancelar end in volverAlMenu, which clears the inputs and returns to
 * tPrincipal.
 */
#include "affiliates/TSinOrden.h"

#include "affiliates/Ordenes61.h"
#include "data/TSeguridad.h"
#include "platform/Dialogs.h"
#include "screen/Largo.h"
#include "screen/Mayusculas.h"
#include "screen/Memo.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSinOrden::TSinOrden(Navegador& w) : Page(w, QStringLiteral("tSinOrden"))
{
    auto* layout = new QVBoxLayout(this);
    lDatosPrestadorSinOrden = label(QStringLiteral("lDatosPrestadorSinOrden"), sesion.lineaPrestador);
    pSinOrdenAfiliado = panel(QStringLiteral("pSinOrdenAfiliado"));
    pSinOrdenAfiliado->setFrameShape(QFrame::StyledPanel);
    QLayout* afiliado = pSinOrdenAfiliado->layout();
    lSinOrdenDNI = label(QStringLiteral("lSinOrdenDNI"), QString(), pSinOrdenAfiliado);
    lSinOrdenPersona = label(QStringLiteral("lSinOrdenPersona"), QString(), pSinOrdenAfiliado);
    lSinOrdenFEC_NAC = label(QStringLiteral("lSinOrdenFEC_NAC"), QString(), pSinOrdenAfiliado);
    lSinOrdenSEXO = label(QStringLiteral("lSinOrdenSEXO"), QString(), pSinOrdenAfiliado);
    for (QLabel* l : {lSinOrdenDNI, lSinOrdenPersona, lSinOrdenFEC_NAC, lSinOrdenSEXO})
        afiliado->addWidget(l);

    Label10 = label(QStringLiteral("Label10"), QStringLiteral("Nombre del Especialista:"));
    Panel16 = panel(QStringLiteral("Panel16"));
    // Zero margins mean the panel adds no space around the entry.
    Panel16->layout()->setContentsMargins(0, 0, 0, 0);
    eSinOrdenEspecialista =
        edit(QStringLiteral("eSinOrdenEspecialista"), QString::fromUtf8("Médico que realiza la consulta"), Panel16);
    eSinOrdenEspecialista->setValidator(new Mayusculas(eSinOrdenEspecialista));
    Largo::limitar(eSinOrdenEspecialista, kLargoEspecialista);
    Panel16->layout()->addWidget(eSinOrdenEspecialista);
    lSinOrdenEspecialista = label(QStringLiteral("lSinOrdenEspecialista"), QStringLiteral("Motivo de la Consulta / Informe"));
    Panel14 = panel(QStringLiteral("Panel14"));
    Panel14->layout()->setContentsMargins(0, 0, 0, 0);
    mSinOrdenMotivoC = new QPlainTextEdit(Panel14);
    mSinOrdenMotivoC->setObjectName(QStringLiteral("mSinOrdenMotivoC"));
    // Tab moves the focus instead of inserting a tab character, so the keyboard can go on to
    // Grabar.
    mSinOrdenMotivoC->setTabChangesFocus(true);
    Panel14->layout()->addWidget(mSinOrdenMotivoC);
    bSinOrdenGrabar = button(QStringLiteral("bSinOrdenGrabar"), QStringLiteral("Grabar"));
    // Enter on the focused button presses it, and the same holds for Cancelar.
    bSinOrdenGrabar->setAutoDefault(true);
    bSinOrdenCancelar = button(QStringLiteral("bSinOrdenCancelar"), QStringLiteral("Cancelar"));
    bSinOrdenCancelar->setAutoDefault(true);
    for (QWidget* c : std::initializer_list<QWidget*>{lDatosPrestadorSinOrden, pSinOrdenAfiliado, Label10, Panel16,
                                                      lSinOrdenEspecialista, Panel14, bSinOrdenGrabar,
                                                      bSinOrdenCancelar})
        layout->addWidget(c);
    // The inputs are disabled until nuevaAtencion enables them. volverAlMenu leaves them enabled
    // afterwards.
    for (QWidget* c : std::initializer_list<QWidget*>{Panel14, Panel16, mSinOrdenMotivoC, eSinOrdenEspecialista})
        c->setEnabled(false);

    Largo::limitar(mSinOrdenMotivoC, kLargoMotivo);
    connect(bSinOrdenGrabar, &QPushButton::clicked, this, &TSinOrden::bSinOrdenGrabarClick);
    connect(bSinOrdenCancelar, &QPushButton::clicked, this, &TSinOrden::bSinOrdenCancelarClick);
    escapeGoesBack([this] { bSinOrdenCancelarClick(); });
}

void TSinOrden::nuevaAtencion(const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual)
{
    // m_afiliado is what Grabar writes; the labels only display the affiliate.
    m_afiliado = actual;
    lSinOrdenDNI->setText(afiliado.dni);
    lSinOrdenPersona->setText(afiliado.persona);
    lSinOrdenFEC_NAC->setText(afiliado.fecNac);
    lSinOrdenSEXO->setText(afiliado.sexo);
    // The page is shown first, then the inputs are enabled and the focus goes to the specialist.
    win.showPage(this);
    for (QWidget* c : std::initializer_list<QWidget*>{Panel14, Panel16, mSinOrdenMotivoC, eSinOrdenEspecialista})
        c->setEnabled(true);
    eSinOrdenEspecialista->setFocus();
}

void TSinOrden::bSinOrdenGrabarClick()
{
    const QString medico = eSinOrdenEspecialista->text();
    const QString motivo = Memo::texto(mSinOrdenMotivoC);
    // At least 5 characters, counted as typed with spaces included. "PEREZ" passes and "LOPE" does
    // not.
    if (medico.length() < 5) {
        Dialogs::instance().message(QStringLiteral("Por favor, ingrese el nombre del especialista."));
        eSinOrdenEspecialista->setFocus();
        return;
    }
    // At least 4 characters of the memo, as Memo::texto returns it.
    if (motivo.length() < 4) {
        Dialogs::instance().message(QString::fromUtf8("Por favor, Ingrese el motivo / informe de la atención."));
        mSinOrdenMotivoC->setFocus();
        return;
    }
    // Disabled during the write, so a second press cannot start another order. It is re-enabled
    // whatever the result.
    bSinOrdenGrabar->setEnabled(false);
    const bool grabada = runGuarded(
        [&] { Ordenes61::grabarAtencionSinOrden(db, m_afiliado, sesion.cprestador, medico, motivo); });
    bSinOrdenGrabar->setEnabled(true);
    if (!grabada) {
        // On failure the header query is closed and the typed texts are kept, so Grabar can be
        // pressed again.
        db.qAtencionSinOrden.close();
        Dialogs::instance().message(QString::fromUtf8("NO SE HA PODIDO GRABAR LA ORDEN. \n"
                                                      "POR FAVOR VERIFIQUE SU CONEXIÓN A INTERNET\n"
                                                      "Y VUELVA A INTENTARLO. GRACIAS"));
        bSinOrdenGrabar->setFocus();
        return;
    }
    Dialogs::instance().message(QString::fromUtf8("ATENCIÓN GRABADA CON ÉXITO. GRACIAS."));
    volverAlMenu();
}

void TSinOrden::bSinOrdenCancelarClick()
{
    // Cancel re-enables Grabar and discards what was typed.
    bSinOrdenGrabar->setEnabled(true);
    volverAlMenu();
}

void TSinOrden::volverAlMenu()
{
    // Both inputs are cleared. The affiliate's labels and m_afiliado stay until the next
    // nuevaAtencion replaces them.
    eSinOrdenEspecialista->clear();
    mSinOrdenMotivoC->clear();
    win.showPage(QStringLiteral("tPrincipal"));
    win.hidePage(this);
}
