#pragma once
// The inpatient detail tInternacionDetalle: the admission, its practices and medicines, and the
// ways to the discharge, the practices and medicines screen, and (switched off here) the
// evolution note and the transfer.
#include "hospital/Internaciones.h"
#include "screen/Page.h"

class QFrame;
class QPlainTextEdit;

class TInternacionDetalle : public Page
{
    Q_OBJECT
public:
    explicit TInternacionDetalle(Navegador& win);

    // Evolution note: the panel shown, saved, cancelled.
    void SpeedButton4Click();
    void Button11Click();
    void Button12Click();
    // The transfer notice.
    void SpeedButton3Click();
    // "Alta": the discharge screen.
    void SpeedButton6Click();
    // "+ Práctica / Medicamento".
    void SpeedButton5Click();

    // The detail of the same inpatient again, its practices and medicines read afresh.
    void mostrar();
    // The detail of an inpatient (the one selected in the list, or the same one as it now stands,
    // discharged meanwhile), read afresh.
    void mostrar(const Internaciones::Internado& internado);
    // Back on the detail from a screen it led to, as it was: the focus on "+ Práctica / Medicamento".
    void volver();
    const Internaciones::Internado& internado() const { return m_internado; }

    QLineEdit* Edit6;
    QLabel* Label15;
    QLabel* detalleNombre;
    QLabel* detalleDNIyOS;
    QLabel* detalleFecNacySexo;
    QLabel* detalleFechayHoraIngreso;
    QLabel* detalleDiagnostico;
    QLabel* detalleFechayHoraEgreso;
    QLabel* detalleMedico;
    QPlainTextEdit* listaInternadoDetalle;
    QPlainTextEdit* Memo2;
    QFrame* detalleInternacionLayOpciones;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton5;
    QPushButton* SpeedButton6;
    QPushButton* Button10;
    QFrame* layEvolucion;
    QLineEdit* Edit3;
    QPlainTextEdit* memoEvolucion;
    QLineEdit* eMedicoEvolucion;
    QLineEdit* eMatriculaEvolucion;
    QPushButton* Button11;
    QPushButton* Button12;

signals:
    // "Volver": back to the inpatient list.
    void volverAInternados();
    // The discharge, and the practices and medicines screen, of this inpatient.
    void altaDe(const Internaciones::Internado& internado);
    void practicasDe(const Internaciones::Internado& internado);

private:
    Internaciones::Internado m_internado;
};
