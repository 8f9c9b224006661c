#pragma once
// What the user does while the program waits for the database or the FTP server. Keys (a barcode
// scanner is a keyboard) are kept in order and delivered when the wait ends, to the widget that
// has the focus then; clicks are swallowed, so a second click never starts a second operation;
// closing the window interrupts the wait and is carried out after it. After a moment the busy
// indicator shows, and later offers "Cancelar" (Esc does the same).
#include "data/IoThread.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>

class QEvent;
class QWidget;
class QAbstractButton;

class InputGate : public QObject, public WaitUi
{
    Q_OBJECT
public:
    // `indicator` is shown while busy and `cancel` while the wait may be cancelled; both are
    // hidden otherwise.
    InputGate(QWidget* indicator, QAbstractButton* cancel, QObject* parent = nullptr);
    ~InputGate() override;

    void waitBegins() override;
    void waitEnds() override;
    void indicate(Indicator indicator) override;
    bool idle() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    bool holdKey(QObject* watched, QEvent* event);
    // The key comes right after the last one held, as the characters of a scanner's reading do.
    bool continuesTheRun(QEvent* event) const;
    // A click on "Cancelar" while it is offered.
    bool isCancelClick(QEvent* event) const;
    void deliverHeld();

    QWidget* m_indicator;
    QAbstractButton* m_cancel;
    bool m_cancellable = false;
    // Esc cancelled this wait: its release is dropped too, while the wait lasts.
    bool m_escapeCancelled = false;
    bool m_cursorSet = false;
    bool m_deliveryAsked = false;
    std::deque<Held> m_held;
    ulong m_lastHeldMs = 0; // when the last key held was typed
    QPointer<QObject> m_runReceiver; // where it was typed
    QEvent* m_delivering = nullptr;
};
