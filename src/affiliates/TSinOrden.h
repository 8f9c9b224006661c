#pragma once
// The attention without an order tSinOrden: the doctor who attended and the reason, saved as an
// order of the program's own branch for the current affiliate.
#include "affiliates/Afiliados.h"
#include "screen/Page.h"

class QFrame;
class QPlainTextEdit;

class TSinOrden : public Page
{
    Q_OBJECT
public:
    explicit TSinOrden(Navegador& win);

    // Opened by the affiliate screen's "Siguiente" with the affiliate it shows and its affiliation.
    void nuevaAtencion(const Afiliados::Mostrado& afiliado, const AfiliadoActual& actual);
    void bSinOrdenGrabarClick();
    void bSinOrdenCancelarClick();

    static constexpr int kLargoEspecialista = 70;
    static constexpr int kLargoMotivo = 300;

    QLabel* lDatosPrestadorSinOrden;
    QFrame* pSinOrdenAfiliado;
    QLabel* lSinOrdenDNI;
    QLabel* lSinOrdenPersona;
    QLabel* lSinOrdenFEC_NAC;
    QLabel* lSinOrdenSEXO;
    QLabel* Label10;
    QFrame* Panel16;
    QLineEdit* eSinOrdenEspecialista;
    QLabel* lSinOrdenEspecialista;
    QFrame* Panel14;
    QPlainTextEdit* mSinOrdenMotivoC;
    QPushButton* bSinOrdenGrabar;
    QPushButton* bSinOrdenCancelar;

private:
    void volverAlMenu();

    AfiliadoActual m_afiliado;
};
