#pragma once
// Finding controls by name and driving them as a user would.
#include "app/TFMulti.h"

#include <QElapsedTimer>
#include <QMultiMap>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace Gui {

// The control named `name` under root (on the main window: its pages not built yet are built
// until one holds it); fails the test (and aborts it) when there is none.
template <typename T> T* control(QObject* root, const QString& name)
{
    auto* window = qobject_cast<TFMulti*>(root);
    T* c = window ? window->control<T>(name) : root->findChild<T*>(name);
    if (!c)
        qFatal("no control %s of the expected kind", qPrintable(name));
    return c;
}

// Types text into a widget, one character at a time (accented characters and emoji included).
void type(QWidget* w, const QString& text);
// Presses and releases a key on the widget (or the focused widget when w is null).
void key(QWidget* w, Qt::Key key);
void click(QWidget* button);
// Waits (processing events) until condition holds or timeoutMs passes; returns the condition.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

// Keys as the window system delivers them while the program may be busy: each press and release
// is posted from a timer, at its time, to the active window, which hands it to the widget that has
// the focus when it is delivered, possibly in the middle of a wait. '\n' is Enter, '\x1b' is Esc,
// ' ' is Space; a capital letter is typed with Shift (pressed before the letter, released after it),
// so each event of it arrives at a moment of its own. Keys are stamped with one clock for every
// stream, as the window system stamps them.
class KeyStream : public QObject
{
public:
    // Adds `text`, one character every `intervalMs` after the previous one.
    void add(const QString& text, int intervalMs);
    // Adds a key that types nothing (F10, Tab...).
    void addKey(Qt::Key key, int intervalMs);
    // A pause in typing before what is added next.
    void pause(int ms) { m_endMs += ms; }
    // What is added next waits until `ready` holds (a message on screen, a wait begun); its times
    // count from then.
    void when(std::function<bool()> ready) { m_gates.insert(m_endMs, std::move(ready)); }
    void start();
    // Every event has been delivered (to its widget, or held by a wait).
    bool done() const { return m_delivered; }

protected:
    bool event(QEvent* e) override;
    // Characters typed so far.
    int typed() const { return m_typed; }

private:
    struct Event
    {
        qint64 atMs;
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool character;
    };
    void addPressAndRelease(Qt::Key key, const QString& text, bool shift, int intervalMs);
    void tick();

    QList<Event> m_events;
    // Conditions the events from a time on wait for.
    QMultiMap<qint64, std::function<bool()>> m_gates;
    qint64 m_endMs = 0;
    qint64 m_shiftMs = 0; // how much later than planned the gates let the events go
    qint64 m_startMs = 0; // when the stream began, on the keys' clock
    qsizetype m_next = 0;
    int m_typed = 0;
    bool m_delivered = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace Gui
