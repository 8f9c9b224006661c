#pragma once
// The vademecum search of a screen: an overlay over the screen holding a search field and a
// result list, for one of the screen's two medicine fields. A click on a medicine field or on its
// label, or Enter or Space on either, opens the search for that field while the field is enabled;
// Delete or Backspace in a medicine field empties it. A change typed in the search field empties
// the list, and the search runs once typing pauses (one round trip per pause, never blocking the
// typing); a change of the selected line positions the catalogue query, and a double click on a
// line, or Enter, accepts it (Down goes from the search field to the first line). Accepting puts
// the line's presentation in the medicine field the search was opened for and keeps its price
// code for that field. The screen builds the controls and connects its buttons to aceptar,
// cancelar or cerrar.
#include "orders/Vademecum.h"

#include <QObject>
#include <array>
#include <optional>

class BusquedaEnPausa;
class NamedQuery;
class QLineEdit;
class QListWidget;
class QWidget;

class BuscadorVademecum : public QObject
{
    Q_OBJECT
public:
    // A medicine field and the label that opens its search too.
    struct CampoMedicamento
    {
        QLineEdit* campo;
        QWidget* etiqueta;
    };

    // `capa` covers its parent, the screen, and holds `campo` and `lista`; `vademecum` is the
    // catalogue query.
    BuscadorVademecum(NamedQuery& vademecum, QWidget* capa, QLineEdit* campo, QListWidget* lista,
                      CampoMedicamento medicamento1, CampoMedicamento medicamento2);

    // With a selected line: its presentation into the medicine field, its price code kept for that
    // field, and the overlay hidden. Without one, nothing.
    void aceptar();
    // Empties the search field and the list and hides the overlay; the medicine fields keep what
    // they had.
    void cancelar();
    // Hides the overlay, leaving the search as it is; the focus, when it was on the overlay,
    // goes back to the medicine field.
    void cerrar();
    // A search is still to run for what was typed.
    bool pendiente() const;
    // The price code of the medicine last accepted for field 1 or 2 (CMedicamentoPrecio1 or
    // CMedicamentoPrecio2); 0 until one is.
    int codigoPrecio(int medicamento) const { return m_codigosPrecio[size_t(medicamento - 1)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the overlay, puts the focus in the search field with its text selected, and remembers
    // which medicine is chosen (esMedicamento1).
    void abrir(bool medicamento1);
    // The medicine field the search was opened for.
    QLineEdit* elegido() const;
    std::optional<Vademecum::Medicamento> seleccionado() const;
    void vaciar();
    void seleccionar(int linea);

    NamedQuery& m_vademecum;
    QWidget* m_capa;
    QLineEdit* m_campo;
    QListWidget* m_lista;
    CampoMedicamento m_medicamento1;
    CampoMedicamento m_medicamento2;
    BusquedaEnPausa* m_busqueda;
    bool m_esMedicamento1 = false;
    std::array<int, 2> m_codigosPrecio{};
    // The rows the list was filled from, line by line.
    QList<Vademecum::Medicamento> m_filas;
};
