#pragma once
// Practices and medicines for an inpatient, tPracticas: up to 10 practices from the nomenclator
// and up to 10 medicines from the vademecum, collected in two grids and saved together.
#include "hospital/Internaciones.h"
#include "orders/Vademecum.h"
#include "screen/Page.h"

class BusquedaEnPausa;
class QListWidget;
class QRadioButton;
class QTableWidget;

class TPracticas : public Page
{
    Q_OBJECT
public:
    explicit TPracticas(Navegador& win);

    // The detail's "+ Práctica / Medicamento" for its inpatient: both grids empty.
    void abrir(const Internaciones::Internado& internado);
    // Either radio button: the other kind's search and grid.
    void radioChange();
    // A line of the list chosen: into the first free row of the grid of its kind; false when
    // nothing was added.
    bool listaPracticasItemClick();
    void Button15Click();
    void Button16Click();

    static constexpr int kFilas = 10;
    // Grid columns: the tick, the code, the name, and the hidden catalogue number.
    enum Columna { Marca, Codigo, Nombre, Numero };

    QLineEdit* epracticasTitulo;
    QLabel* lpracticasNombre;
    QRadioButton* radioPracticas;
    QRadioButton* radioMedicamentos;
    QLineEdit* eBuscaPractica;
    QListWidget* listaPracticas;
    QTableWidget* grillaPracticas;
    QTableWidget* grillaMedicamentos;
    QPushButton* Button15;
    QPushButton* Button16;

signals:
    // The practices and medicines were stored: the inpatient's detail read afresh.
    void detalleDe(const Internaciones::Internado& internado);
    // "Cancelar": back to the detail.
    void volverAlDetalle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* grilla(const QString& name, const QString& nombre);
    void vaciarGrillas();
    void vaciarLista();
    std::function<void()> buscar(const QString& texto);
    QList<Ordenes61::Practica> practicasMarcadas() const;
    QList<Internaciones::MedicamentoDado> medicamentosMarcados() const;

    Internaciones::Internado m_internado;
    BusquedaEnPausa* m_busqueda;
    QList<Ordenes61::Practica> m_practicas;
    QList<Vademecum::Medicamento> m_medicamentos;
};
