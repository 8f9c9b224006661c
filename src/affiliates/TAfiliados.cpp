/*
 * Builds the page tAfiliados. The constructor lays out the DNI entry, the affiliate and holder
 * panels and two buttons, starting empty with the holder hidden and Siguiente disabled. Enter in
 * the DNI runs Afiliados::buscar under runGuarded. A success fills the panels, keeps the
 * affiliation in m_actual and enables Siguiente. m_esInternacion is set by abrirParaInternacion
 * and cleared by the other ways in. It decides which signal Siguiente emits, and that signal
 * carries the label texts read back by mostrado. Volver closes qGrupo and empties the screen.
 */
#include "affiliates/TAfiliados.h"

#include "data/TSeguridad.h"
#include "platform/Dialogs.h"
#include "screen/Largo.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAfiliados::TAfiliados(Navegador& w) : Page(w, QStringLiteral("tAfiliados"))
{
    auto* layout = new QVBoxLayout(this);
    lAfiliadosBusqueda = title(QStringLiteral("lAfiliadosBusqueda"), QString::fromUtf8("Búsqueda de Afiliados"));
    lDatosPrestadorAfiliados = label(QStringLiteral("lDatosPrestadorAfiliados"), sesion.lineaPrestador);
    eAfiliadosDNI = edit(QStringLiteral("eAfiliadosDNI"), QStringLiteral("Ingrese DNI del Paciente"));
    // Eight characters at most. The digits-only setting is only a hint to input methods, and
    // buscar itself rejects text that is not a number.
    Largo::limitar(eAfiliadosDNI, 8);
    eAfiliadosDNI->setInputMethodHints(Qt::ImhDigitsOnly);

    pAfiliadosAfiliado = panel(QStringLiteral("pAfiliadosAfiliado"));
    pAfiliadosAfiliado->setFrameShape(QFrame::StyledPanel);
    lAfiliadosDNI = label(QStringLiteral("lAfiliadosDNI"), QString(), pAfiliadosAfiliado);
    lAfiliadosPersona = label(QStringLiteral("lAfiliadosPersona"), QString(), pAfiliadosAfiliado);
    lAfiliadosFec_Nac = label(QStringLiteral("lAfiliadosFec_Nac"), QString(), pAfiliadosAfiliado);
    lAfiliadosSexo = label(QStringLiteral("lAfiliadosSexo"), QString(), pAfiliadosAfiliado);
    for (QLabel* l : {lAfiliadosDNI, lAfiliadosPersona, lAfiliadosFec_Nac, lAfiliadosSexo})
        pAfiliadosAfiliado->layout()->addWidget(l);

    pAfiliadosTitular = panel(QStringLiteral("pAfiliadosTitular"));
    pAfiliadosTitular->setFrameShape(QFrame::StyledPanel);
    ltitdni = label(QStringLiteral("ltitdni"), QString(), pAfiliadosTitular);
    ltitcuil = label(QStringLiteral("ltitcuil"), QString(), pAfiliadosTitular);
    ltitNombre = label(QStringLiteral("ltitNombre"), QString(), pAfiliadosTitular);
    for (QLabel* l : {ltitdni, ltitcuil, ltitNombre})
        pAfiliadosTitular->layout()->addWidget(l);

    bAfiliadosSiguiente = button(QStringLiteral("bAfiliadosSiguiente"), QStringLiteral("Siguiente"));
    // Enter on the focused button continues, as after a lookup.
    bAfiliadosSiguiente->setAutoDefault(true);
    Button7 = button(QStringLiteral("Button7"), QStringLiteral("Volver"));
    for (QWidget* c : std::initializer_list<QWidget*>{lAfiliadosBusqueda, lDatosPrestadorAfiliados, eAfiliadosDNI,
                                                      pAfiliadosAfiliado, pAfiliadosTitular})
        layout->addWidget(c);
    layout->addStretch(1);
    layout->addWidget(bAfiliadosSiguiente);
    layout->addWidget(Button7);
    // The constructor sets the empty labels and the holder's DNI prefix. The holder's panel stays
    // hidden until a lookup finds someone who is not the holder.
    mostrar(Afiliados::vacio());
    ltitdni->setText(QStringLiteral("DNI: "));
    pAfiliadosTitular->hide();
    // Siguiente waits for a successful lookup, since before one m_actual holds no affiliate.
    bAfiliadosSiguiente->setEnabled(false);

    connect(eAfiliadosDNI, &QLineEdit::returnPressed, this, &TAfiliados::eAfiliadosDNIKeyDown);
    connect(bAfiliadosSiguiente, &QPushButton::clicked, this, &TAfiliados::bAfiliadosSiguienteClick);
    connect(Button7, &QPushButton::clicked, this, &TAfiliados::Button7Click);
    // Escape acts as Volver.
    escapeGoesBack([this] { Button7Click(); });
}

void TAfiliados::abrir()
{
    win.showPage(this);
    // The DNI of the last lookup stays, selected: the next one typed replaces it.
    focusToCorrect(eAfiliadosDNI);
}

void TAfiliados::abrirParaInternacion()
{
    m_esInternacion = true;
    abrir();
}

void TAfiliados::bNoPoseeOrdenClick()
{
    m_esInternacion = false;
    // Only the holder's panel is hidden here. The affiliate's labels, m_actual and the enabled
    // state of Siguiente stay as the last lookup left them.
    pAfiliadosTitular->hide();
    abrir();
}

void TAfiliados::eAfiliadosDNIKeyDown()
{
    // The holder's panel is hidden before the lookup. On SIN RESULTADOS or a failure it stays
    // hidden, while the affiliate's labels keep the previous result.
    pAfiliadosTitular->hide();
    // A search that failed leaves the DNI selected: what is typed next replaces it.
    const bool hecho = runGuarded([&] {
        const auto busqueda = Afiliados::buscar(db, eAfiliadosDNI->text());
        if (!busqueda) {
            Dialogs::instance().message(QStringLiteral("SIN RESULTADOS"));
            focusToCorrect(eAfiliadosDNI);
            return;
        }
        // A group listed without its holder's row shows no holder, never the previous family's.
        const Afiliados::Titular titular = busqueda->titular.value_or(Afiliados::Titular{});
        ltitdni->setText(titular.dni);
        ltitcuil->setText(titular.cuil);
        ltitNombre->setText(titular.nombre);
        // The holder's panel is visible only when the affiliate found is not the holder.
        pAfiliadosTitular->setVisible(busqueda->mostrarTitular);
        mostrar(busqueda->afiliado);
        m_actual = busqueda->actual;
        bAfiliadosSiguiente->setEnabled(true);
        bAfiliadosSiguiente->setFocus();
    });
    // When runGuarded reports a failure, focus returns to the DNI, as it does for SIN RESULTADOS.
    if (!hecho)
        focusToCorrect(eAfiliadosDNI);
}

void TAfiliados::bAfiliadosSiguienteClick()
{
    // On the admission path the flag is cleared, so the next lookup defaults to the attention
    // without an order. This page stays shown, unlike on the other path, which hides it.
    if (m_esInternacion) {
        m_esInternacion = false;
        emit denunciaDe(mostrado(), m_actual);
        return;
    }
    emit atencionSinOrdenDe(mostrado(), m_actual);
    win.hidePage(this);
}

void TAfiliados::Button7Click()
{
    m_esInternacion = false;
    // qGrupo is closed here because buscar leaves it open after each lookup.
    db.qGrupo.close();
    eAfiliadosDNI->clear();
    win.showPage(QStringLiteral("tPrincipal"));
    // The labels are emptied, but m_actual keeps the last affiliation. Siguiente is disabled so
    // that it cannot be sent.
    mostrar(Afiliados::vacio());
    ltitdni->setText(QStringLiteral("DNI: "));
    ltitcuil->clear();
    ltitNombre->clear();
    bAfiliadosSiguiente->setEnabled(false);
}

void TAfiliados::mostrar(const Afiliados::Mostrado& afiliado)
{
    lAfiliadosDNI->setText(afiliado.dni);
    lAfiliadosPersona->setText(afiliado.persona);
    lAfiliadosFec_Nac->setText(afiliado.fecNac);
    lAfiliadosSexo->setText(afiliado.sexo);
}

Afiliados::Mostrado TAfiliados::mostrado() const
{
    // The affiliate is read back from the labels, so the next screen gets the texts exactly as
    // shown, prefixes included.
    return {lAfiliadosDNI->text(), lAfiliadosPersona->text(), lAfiliadosFec_Nac->text(), lAfiliadosSexo->text()};
}
