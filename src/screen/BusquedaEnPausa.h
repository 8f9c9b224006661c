#pragma once
// Search as you type: a change typed in the search field empties the results, and the search runs
// once typing pauses (one round trip per pause, never blocking the typing, never in the middle
// of another operation's wait). Results of a text that is no longer in the field are dropped.
#include <QObject>
#include <functional>

class QLineEdit;
class QTimer;

class BusquedaEnPausa : public QObject
{
    Q_OBJECT
public:
    // Runs the search for a text and returns what puts its rows on screen.
    using Busqueda = std::function<std::function<void()>(const QString& texto)>;

    // `vaciar` empties the results; `busqueda` searches, as one operation.
    BusquedaEnPausa(QLineEdit* campo, std::function<void()> vaciar, Busqueda busqueda);

    // A search is still to run for what was typed.
    bool pendiente() const;
    // Forgets a search still to run.
    void detener();

    // The pause in typing after which the search runs.
    static constexpr int kPausaMs = 250;

private:
    void buscar();

    QLineEdit* m_campo;
    std::function<void()> m_vaciar;
    Busqueda m_buscar;
    QTimer* m_pausa;
    bool m_buscando = false;
};
