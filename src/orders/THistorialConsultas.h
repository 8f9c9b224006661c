#pragma once
// The consultation history tHistorialConsultas: the consultations validated in the last 90 days,
// the report and medicines of each, completing a report that has no medicines yet, and the
// export of the list.
#include "screen/Page.h"

class QFrame;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class BuscadorVademecum;

class THistorialConsultas : public Page
{
    Q_OBJECT
public:
    static constexpr auto kEditar = "Editar Informe / Medicamentos";
    static constexpr auto kGrabar = "Grabar";

    explicit THistorialConsultas(Navegador& win);

    QLineEdit* Edit5;
    QLabel* Label23;
    QLabel* Label24;
    QTableWidget* grillaHistorialConsultas;
    QLabel* lCINTERNO;
    QLabel* Label33;
    QPlainTextEdit* mHistorialConsultas;
    QLabel* Label31;
    QLineEdit* eHistorialMedicamento1;
    QLabel* Label32;
    QLineEdit* eHistorialMedicamento2;
    QPushButton* Button26;
    QPushButton* bCancelarEdicionInforme;
    QPushButton* Button44;
    QPushButton* Button19;
    QFrame* lHistorialBusquedaMedicamentos;
    QLineEdit* eBuscaMedicamento2;
    QListWidget* listaBuscaMedicamento;
    QPushButton* Button27;
    QPushButton* Button28;

    void SpeedButton1Click();
    void rellenaGrillaConsultas();
    void vaciarGrilla();
    void grillaHistorialConsultasSelChanged(int fila);
    void Button26Click();
    void bCancelarEdicionInformeClick();
    void Button44Click();
    void Button19Click();

private:
    void editarInforme();
    void grabarEdicion();
    void habilitarEdicion(bool habilitar);
    void ajustarInforme();

    BuscadorVademecum* m_buscador;
    // The order key of the selected consultation; empty until a row is selected.
    QString m_cinterno;
};
