#pragma once
// What the user does while the program waits for the database or the FTP server. Keys (a barcode
// scanner is a keyboard) are kept in order and delivered when the wait ends, to the widget that
// has the focus then; clicks are swallowed, so a second click never starts a second operation;
// closing the window interrupts the wait and is carried out after it. After a moment the busy
// indicator shows, and later offers "Cancelar" (Esc does the same).
//
// A held key acts only on the screen it was typed on. Text always arrives: a scanner's reading,
// with the Enter that ends it, reaches the field that has the focus then. A key that commands
// (Enter, Esc, Tab, a function key, Space on a button: any key that types no text) is dropped,
// with its release, when a dialog was open or opened before it was delivered, or when it would
// reach a control that the wait opened: one it showed (a page it switched to, a panel over the
// page) or enabled, or a control that is not a field (a button, a list) other than the one it was
// typed on.
#include "data/IoThread.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <deque>
#include <memory>
#include <optional>

class QEvent;
class QKeyEvent;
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
        QPointer<QWidget> focus;    // where it was typed
        quint64 order = 0;          // its place among the keys held since the last delivery
        bool acrossADialog = false; // a dialog was open when it was typed, or opened after it
        bool endsReading = false;   // an Enter typed at scanner speed after a character
    };

    bool holdKey(QObject* watched, QEvent* event);
    // The key comes right after the last one held, as the characters of a scanner's reading do.
    bool continuesTheRun(QEvent* event) const;
    // A click on "Cancelar" while it is offered.
    bool isCancelClick(QEvent* event) const;
    // While keys are held: a dialog shown, a control shown or enabled.
    void noteOpened(QObject* watched, QEvent* event);
    void deliverHeld();
    // Whether a held key may act on `target`, the widget it is delivered to; a press dropped here
    // takes its release with it.
    bool mayAct(const Held& held, QWidget* target);
    // A command key reaches `target` on the screen it was typed on.
    bool onTheScreenTyped(const Held& held, QWidget* target) const;
    bool openedSince(const Held& held, const QWidget* target) const;
    // A press that only types text: a scanner's characters, letters typed by hand.
    static bool typesText(const QKeyEvent* key);
    // A field that takes what is typed into it.
    static bool takesText(const QWidget* target);

    QWidget* m_indicator;
    QAbstractButton* m_cancel;
    bool m_cancellable = false;
    // Esc cancelled this wait: its release is dropped too, while the wait lasts.
    bool m_escapeCancelled = false;
    bool m_cursorSet = false;
    bool m_deliveryAsked = false;
    std::deque<Held> m_held;
    quint64 m_heldCount = 0; // keys held since the last delivery
    // Controls shown or enabled while keys were held, with the number of keys held before.
    QHash<const QObject*, quint64> m_opened;
    // Keys whose press was dropped: their release goes too.
    QSet<int> m_droppedPresses;
    ulong m_lastHeldMs = 0;            // when the last key held was typed
    std::optional<ulong> m_lastTextMs; // when the last character was typed
    QPointer<QObject> m_runReceiver;   // where it was typed
    QEvent* m_delivering = nullptr;
};
