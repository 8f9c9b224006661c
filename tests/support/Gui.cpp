#include "support/Gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QWindow>

namespace Gui {

void type(QWidget* w, const QString& text)
{
    // A character of two UTF-16 units (an emoji) arrives in one key event, as a keyboard gives it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
        i += units - 1;
    }
}

void key(QWidget* w, Qt::Key k)
{
    QWidget* target = w ? w : QApplication::focusWidget();
    QTest::keyClick(target, k);
}

void click(QWidget* button)
{
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        b->click();
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

void KeyStream::add(const QString& text, int intervalMs)
{
    for (const QChar ch : text) {
        const bool enter = ch == u'\n';
        Qt::Key key = Qt::Key_unknown;
        if (enter)
            key = Qt::Key_Return;
        else if (ch == u'\x1b')
            key = Qt::Key_Escape;
        else if (ch == u' ')
            key = Qt::Key_Space;
        else if (ch.isDigit())
            key = Qt::Key(Qt::Key_0 + ch.digitValue());
        else if (ch.toUpper() >= u'A' && ch.toUpper() <= u'Z')
            key = Qt::Key(Qt::Key_A + (ch.toUpper().unicode() - u'A'));
        addPressAndRelease(key, enter ? QStringLiteral("\r") : QString(ch), ch.isUpper(), intervalMs);
    }
}

void KeyStream::addKey(Qt::Key key, int intervalMs)
{
    addPressAndRelease(key, QString(), false, intervalMs);
}

void KeyStream::addPressAndRelease(Qt::Key key, const QString& text, bool shift, int intervalMs)
{
    const qint64 at = m_endMs;
    m_endMs += intervalMs;
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const qint64 step = qMax<qint64>(1, intervalMs / 4);
    if (shift)
        m_events.append({at, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), false});
    m_events.append({at + step, QEvent::KeyPress, key, mods, text, true});
    m_events.append({at + 2 * step, QEvent::KeyRelease, key, mods, text, false});
    if (shift)
        m_events.append({at + 3 * step, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString(), false});
}

void KeyStream::start()
{
    m_clock.start();
    // The keys' clock: milliseconds since the machine started, the same for every stream.
    m_startMs = m_clock.msecsSinceReference();
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_timer.start();
}

void KeyStream::tick()
{
    // Posted to the window, as the window system does: the window hands each key to the widget
    // that has the focus when the event loop delivers it, which may be in the middle of a wait.
    while (m_next < m_events.size()) {
        const Event& e = m_events[m_next];
        // A gate holds back the events planned from its time on, until it opens.
        if (!m_gates.isEmpty() && m_gates.firstKey() <= e.atMs) {
            const auto gate = m_gates.begin();
            if (!gate.value()())
                return;
            m_shiftMs = qMax(m_shiftMs, m_clock.elapsed() - gate.key());
            m_gates.erase(gate);
            continue;
        }
        const qint64 at = e.atMs + m_shiftMs;
        if (at > m_clock.elapsed())
            return;
        ++m_next;
        QWidget* window = QApplication::activeWindow();
        if (!window || !window->windowHandle())
            continue;
        // Stamped with its time, as the window system stamps a key.
        auto* key = new QKeyEvent(e.type, e.key, e.modifiers, e.text);
        key->setTimestamp(ulong(m_startMs + at));
        QCoreApplication::postEvent(window->windowHandle(), key);
        if (e.character)
            ++m_typed;
    }
    m_timer.stop();
    // Posted events arrive in order: this one comes after the last key.
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

bool KeyStream::event(QEvent* e)
{
    if (e->type() != QEvent::User)
        return QObject::event(e);
    m_delivered = true;
    return true;
}

} // namespace Gui
