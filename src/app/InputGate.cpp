#include "app/InputGate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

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
    if (IoThread::busy()) {
        const auto* key = event->type() == QEvent::InputMethod ? nullptr : static_cast<QKeyEvent*>(event);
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
        return false;
    }
    if (event->type() != QEvent::InputMethod)
        m_lastHeldMs = static_cast<QKeyEvent*>(event)->timestamp();
    // The rest of a reading typed over a dialog belongs to the window the reading began in.
    const bool overADialog = !IoThread::busy() && !idle();
    if (!overADialog || !m_runReceiver)
        m_runReceiver = watched;
    m_held.push_back({m_runReceiver, std::unique_ptr<QEvent>(event->clone())});
    if (!m_deliveryAsked) {
        m_deliveryAsked = true;
        IoThread::whenIdle(this, [this] { deliverHeld(); });
    }
    return true;
}

bool InputGate::continuesTheRun(QEvent* event) const
{
    // A scanner types its characters a few milliseconds apart; nobody answers a message that fast.
    constexpr ulong kScannerGapMs = 60;
    if (event->type() == QEvent::InputMethod)
        return false;
    const ulong at = static_cast<QKeyEvent*>(event)->timestamp();
    return at >= m_lastHeldMs && at - m_lastHeldMs <= kScannerGapMs;
}

void InputGate::deliverHeld()
{
    m_deliveryAsked = false;
    while (!m_held.empty()) {
        Held held = std::move(m_held.front());
        m_held.pop_front();
        QObject* target = QApplication::focusWidget();
        if (!target)
            target = held.receiver;
        if (!target)
            continue;
        m_delivering = held.event.get();
        QCoreApplication::sendEvent(target, held.event.get());
        m_delivering = nullptr;
    }
}
