#pragma once
// The vademecum search bound to a search field and a result list: a key press in the field empties
// the list, and the search runs once typing pauses (one round trip per pause, never blocking the
// typing); a change of the selected line positions the catalogue query, and a double click on a
// line asks to accept it. The screen that owns the controls shows and hides them.
#include "orders/Vademecum.h"

#include <QObject>
#include <optional>

class NamedQuery;
class QLineEdit;
class QListWidget;
class QTimer;

class BuscadorVademecum : public QObject
{
    Q_OBJECT
public:
    BuscadorVademecum(NamedQuery& qVademecum, QLineEdit* campo, QListWidget* lista);

    // Opens the catalogue query if it is closed, shows the overlay that holds the search, puts
    // the focus in the field and selects its text.
    void abrir(QWidget* capa);
    // The medicine of the selected line; none when no line is selected.
    std::optional<Vademecum::Medicamento> seleccionado() const;
    // Empties the field and the list.
    void limpiar();
    // A search is still to run for what was typed.
    bool pendiente() const;

    // The pause in typing after which the search runs.
    static constexpr int kPausaMs = 250;

signals:
    void aceptar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buscar();
    void seleccionar(int linea);

    NamedQuery& m_query;
    QLineEdit* m_campo;
    QListWidget* m_lista;
    QTimer* m_pausa;
    bool m_buscando = false;
    // The rows the list was filled from, line by line.
    QList<Vademecum::Medicamento> m_filas;
};
