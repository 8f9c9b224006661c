#include "app/InputGate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>

namespace {

// A scanner types its characters a few milliseconds apart; nobody answers a message that fast.
constexpr ulong kScannerGapMs = 60;

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The widget a key sent to `receiver` reaches: a window hands it to its focus widget, even when
// another window is active.
QWidget* widgetReached(QObject* receiver)
{
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return qobject_cast<QWidget*>(window->focusObject());
    return qobject_cast<QWidget*>(receiver);
}

} // namespace

InputGate::InputGate(QWidget* indicator, QAbstractButton* cancel, QObject* parent)
    : QObject(parent), m_indicator(indicator), m_cancel(cancel)
{
    m_indicator->hide();
    m_cancel->hide();
    connect(m_cancel, &QAbstractButton::clicked, this, [] { IoThread::cancelWait(); });
    IoThread::setUi(this);
}

InputGate::~InputGate()
{
    IoThread::setUi(nullptr);
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void InputGate::waitBegins()
{
    // First in line, before the window's own shortcuts.
    qApp->installEventFilter(this);
    // An Esc that cancelled an earlier wait has nothing to do with this one, even if its release
    // has not come yet: an Esc pressed now is held like any key until "Cancelar" is offered.
    m_escapeCancelled = false;
}

void InputGate::waitEnds()
{
    indicate(Indicator::Hidden);
}

void InputGate::indicate(Indicator indicator)
{
    m_cancellable = indicator == Indicator::Cancellable;
    m_indicator->setVisible(indicator != Indicator::Hidden);
    m_cancel->setVisible(m_cancellable);
    const bool cursor = indicator != Indicator::Hidden;
    if (cursor == m_cursorSet)
        return;
    m_cursorSet = cursor;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool InputGate::idle() const
{
    return QApplication::activeModalWidget() == nullptr;
}

bool InputGate::isCancelClick(QEvent* event) const
{
    if (!m_cancellable || !event->isPointerEvent())
        return false;
    auto* pointer = static_cast<QPointerEvent*>(event);
    return pointer->pointCount() > 0 &&
           m_cancel->rect().contains(m_cancel->mapFromGlobal(pointer->point(0).globalPosition().toPoint()));
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event == m_delivering)
        return false;
    const bool busy = IoThread::busy();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        return holdKey(watched, event);
    case QEvent::Show:
    case QEvent::EnabledChange:
        noteOpened(watched, event);
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return busy;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return busy && !isCancelClick(event);
    case QEvent::Close: {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!busy || !window || !window->isWindow())
            return false;
        // Leaving must always be possible: the wait is interrupted, and the window closes once
        // the operation has ended.
        event->ignore();
        IoThread::whenIdle(window, [window] { window->close(); });
        IoThread::cancelWait(true);
        return true;
    }
    default:
        return false;
    }
}

bool InputGate::holdKey(QObject* watched, QEvent* event)
{
    const auto* key = event->type() == QEvent::InputMethod ? nullptr : static_cast<QKeyEvent*>(event);
    const bool press = key && key->type() == QEvent::KeyPress;
    const bool endsReading = press && isEnter(key) && m_lastTextMs && key->timestamp() >= *m_lastTextMs &&
                             key->timestamp() - *m_lastTextMs <= kScannerGapMs;
    if (press && typesText(key))
        m_lastTextMs = key->timestamp();
    if (IoThread::busy()) {
        if (key && key->key() == Qt::Key_Escape && (m_cancellable || m_escapeCancelled)) {
            // Esc cancels a wait that offers "Cancelar"; its release goes nowhere.
            m_escapeCancelled = key->type() == QEvent::KeyPress;
            if (m_escapeCancelled)
                IoThread::cancelWait();
            return true;
        }
    } else if (m_held.empty() || !watched->isWindowType() || (!idle() && !continuesTheRun(event))) {
        // Nothing held before it, a key already delivered that goes on to the parent widgets (a
        // key fresh from the keyboard comes to the window first), or a dialog the user is
        // answering. The rest of a scanner's reading that a wait held in part is no answer: a
        // message shown as the wait ended would take its digits and its Enter, and the digits
        // held would go on alone after it.
        if (!key || !watched->isWindowType())
            return false;
        // A press typed now ends what a dropped one left; the release of a press that was dropped
        // goes with it.
        const bool pressDropped = m_droppedPresses.remove(key->key());
        return !press && pressDropped;
    }
    if (key)
        m_lastHeldMs = key->timestamp();
    // The rest of a reading typed over a dialog belongs to the window the reading began in.
    const bool overADialog = !IoThread::busy() && !idle();
    if (!overADialog || !m_runReceiver)
        m_runReceiver = watched;
    m_held.push_back({m_runReceiver, std::unique_ptr<QEvent>(event->clone()),
                      widgetReached(QApplication::focusWidget() ? QApplication::focusWidget() : watched),
                      ++m_heldCount, !idle(), endsReading});
    if (!m_deliveryAsked) {
        m_deliveryAsked = true;
        IoThread::whenIdle(this, [this] { deliverHeld(); });
    }
    return true;
}

bool InputGate::continuesTheRun(QEvent* event) const
{
    if (event->type() == QEvent::InputMethod)
        return false;
    const ulong at = static_cast<QKeyEvent*>(event)->timestamp();
    return at >= m_lastHeldMs && at - m_lastHeldMs <= kScannerGapMs;
}

void InputGate::noteOpened(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (m_held.empty() || !widget || event->spontaneous() ||
        (event->type() == QEvent::EnabledChange && !widget->isEnabled()))
        return;
    if (event->type() == QEvent::Show && widget->isWindow() && widget->isModal()) {
        for (Held& held : m_held)
            held.acrossADialog = true;
        return;
    }
    m_opened.insert(widget, m_heldCount);
}

void InputGate::deliverHeld()
{
    m_deliveryAsked = false;
    while (!m_held.empty()) {
        Held held = std::move(m_held.front());
        m_held.pop_front();
        QWidget* focus = QApplication::focusWidget();
        QObject* target = focus ? focus : held.receiver.data();
        if (!target || !mayAct(held, widgetReached(target)))
            continue;
        m_delivering = held.event.get();
        QCoreApplication::sendEvent(target, held.event.get());
        m_delivering = nullptr;
    }
    m_heldCount = 0;
    m_opened.clear();
}

bool InputGate::mayAct(const Held& held, QWidget* target)
{
    if (held.event->type() == QEvent::InputMethod)
        return true;
    const auto* key = static_cast<const QKeyEvent*>(held.event.get());
    if (key->type() == QEvent::KeyRelease)
        return !m_droppedPresses.remove(key->key());
    const bool spaceOnAButton = key->key() == Qt::Key_Space && qobject_cast<QAbstractButton*>(target);
    const bool acts = (typesText(key) && !spaceOnAButton) || (held.endsReading && takesText(target)) ||
                      onTheScreenTyped(held, target);
    if (acts)
        m_droppedPresses.remove(key->key());
    else
        m_droppedPresses.insert(key->key());
    return acts;
}

bool InputGate::onTheScreenTyped(const Held& held, QWidget* target) const
{
    if (held.acrossADialog || openedSince(held, target))
        return false;
    // A control other than a field (a button, a list) acts on the key at once: only the one it
    // was typed on takes it.
    return target == held.focus || takesText(target);
}

bool InputGate::openedSince(const Held& held, const QWidget* target) const
{
    for (const QWidget* w = target; w; w = w->parentWidget()) {
        const auto opened = m_opened.constFind(w);
        if (opened != m_opened.cend() && held.order <= *opened)
            return true;
    }
    return false;
}

bool InputGate::typesText(const QKeyEvent* key)
{
    // Control, Alt or Meta with a key commands (a shortcut, a button's mnemonic), unless Control
    // and Alt come together: some systems type AltGr's characters that way.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods && mods != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

bool InputGate::takesText(const QWidget* target)
{
    return target &&
           (qobject_cast<const QLineEdit*>(target) || target->testAttribute(Qt::WA_InputMethodEnabled));
}
