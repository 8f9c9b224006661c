#pragma once
// The vademecum search of a screen: an overlay over the screen holding a search field and a
// result list, for one of the screen's two medicine fields. A change typed in the search
// field empties the list, and the search runs once typing pauses (one round trip per pause, never
// blocking the typing); a change of the selected line positions the catalogue query, and a
// double click on a line, or Enter, accepts it (Down goes from the search field to the first
// line). Accepting puts the line's presentation in the medicine field the search was opened for
// and its price code in the data module; Delete or Backspace in a medicine field empties it. The
// screen builds the controls and connects its buttons and fields to abrir, aceptar, cancelar or
// cerrar.
#include "orders/Vademecum.h"

#include <QObject>
#include <optional>

class BusquedaEnPausa;
class QLineEdit;
class QListWidget;
class QWidget;
class TSeguridad;

class BuscadorVademecum : public QObject
{
    Q_OBJECT
public:
    // `capa` covers its parent, the screen, and holds `campo` and `lista`; the chosen medicine goes
    // to `medicamento1` or `medicamento2`.
    BuscadorVademecum(TSeguridad& db, QWidget* capa, QLineEdit* campo, QListWidget* lista,
                      QLineEdit* medicamento1, QLineEdit* medicamento2);

    // As one operation: opens the catalogue query if it is closed, shows the overlay, puts the
    // focus in the search field with its text selected, and remembers which medicine is chosen
    // (the data module's esMedicamento1).
    void abrir(bool medicamento1);
    // With a selected line: its presentation into the medicine field, its price code into
    // CMedicamentoPrecio1 or CMedicamentoPrecio2, and the overlay hidden. Without one, nothing.
    void aceptar();
    // Empties the search field and the list and hides the overlay; the medicine fields keep what
    // they had.
    void cancelar();
    // Hides the overlay, leaving the search as it is; the focus, when it was on the overlay,
    // goes back to the medicine field.
    void cerrar();
    // A search is still to run for what was typed.
    bool pendiente() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<Vademecum::Medicamento> seleccionado() const;
    void vaciar();
    void seleccionar(int linea);

    TSeguridad& m_db;
    QWidget* m_capa;
    QLineEdit* m_campo;
    QListWidget* m_lista;
    QLineEdit* m_medicamento1;
    QLineEdit* m_medicamento2;
    BusquedaEnPausa* m_busqueda;
    // The rows the list was filled from, line by line.
    QList<Vademecum::Medicamento> m_filas;
};
