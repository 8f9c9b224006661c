#pragma once
// The affiliate lookup tAfiliados: a DNI typed, the patient and the holder of the family group
// shown, and the affiliate made current for the attention without an order or the admission
// notice.
#include "affiliates/Afiliados.h"
#include "screen/Page.h"

class QFrame;

class TAfiliados : public Page
{
    Q_OBJECT
public:
    explicit TAfiliados(Navegador& win);

    // The way in, the focus in the DNI.
    void abrir();
    // The way in for an admission notice (the inpatient list's "+ Denuncia de Internación").
    void abrirParaInternacion();
    // The way in for an attention without an order (the order screen's bNoPoseeOrden).
    void bNoPoseeOrdenClick();
    // Enter in the DNI: the lookup.
    void eAfiliadosDNIKeyDown();
    // "Siguiente": the admission notice or the attention without an order.
    void bAfiliadosSiguienteClick();
    // "Volver": an empty screen, back to the main menu.
    void Button7Click();

    QLineEdit* lAfiliadosBusqueda;
    QLabel* lDatosPrestadorAfiliados;
    QLineEdit* eAfiliadosDNI;
    QFrame* pAfiliadosAfiliado;
    QLabel* lAfiliadosDNI;
    QLabel* lAfiliadosPersona;
    QLabel* lAfiliadosFec_Nac;
    QLabel* lAfiliadosSexo;
    QFrame* pAfiliadosTitular;
    QLabel* ltitdni;
    QLabel* ltitcuil;
    QLabel* ltitNombre;
    QPushButton* bAfiliadosSiguiente;
    QPushButton* Button7;

    // The affiliation of the affiliate found last.
    const AfiliadoActual& afiliadoActual() const { return m_actual; }
    // The lookup was opened for an admission notice: "Siguiente" goes there.
    bool esInternacion() const { return m_esInternacion; }

signals:
    // "Siguiente", with the affiliate shown and its affiliation: the admission notice, or the
    // attention without an order.
    void denunciaDe(const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual);
    void atencionSinOrdenDe(const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual);

private:
    void mostrar(const Afiliados::Mostrado& afiliado);
    Afiliados::Mostrado mostrado() const;

    AfiliadoActual m_actual;
    bool m_esInternacion = false;
};
