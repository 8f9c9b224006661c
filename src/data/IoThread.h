#pragma once
// Runs blocking database and FTP work on a thread of its own while the caller, on the window's
// thread, waits in a local event loop: the window keeps painting and handlers stay written as
// straight-line code. What the user does meanwhile (keys kept for later, clicks swallowed, the
// busy indicator and its "Cancelar") is the window layer's part, installed as a WaitUi.
#include <QObject>
#include <QThread>
#include <functional>

// How a wait ended.
enum class WaitEnd {
    Done,      // the work ran to its end
    Cancelled, // the user cancelled it: the work was interrupted and has ended
    Closing,   // the user closed the window: interrupted too, and nothing more is to be shown
};

class WaitUi
{
public:
    enum class Indicator { Hidden, Busy, Cancellable };
    virtual ~WaitUi() = default;
    // The outermost wait begins and ends.
    virtual void waitBegins() = 0;
    virtual void waitEnds() = 0;
    // The wait has lasted a moment (Busy), long enough to offer "Cancelar" (Cancellable), or is over.
    virtual void indicate(Indicator indicator) = 0;
    // False while deferred work must still wait, such as while a modal dialog is open.
    virtual bool idle() const = 0;
};

class IoThread : public QObject
{
    Q_OBJECT
public:
    explicit IoThread(QObject* parent = nullptr);
    ~IoThread() override;

    // Runs work on the I/O thread and returns when it is done. `interrupt`, when given, is called
    // on the window's thread if the user cancels the wait; it must make `work` end soon (such as
    // by closing its connection). Without it the wait offers no "Cancelar"; with it, "Cancelar" is
    // offered once the wait has lasted cancelDelayMs.
    WaitEnd run(const std::function<void()>& work, const std::function<void()>& interrupt = {},
                int cancelDelayMs = kCancelDelayMs);

    // True while some caller waits for work.
    static bool busy();
    // Nothing waits and nothing deferred is left to run.
    static bool settled();
    // Runs task now when nothing waits and nothing else is deferred, else as soon as that is so,
    // in the order asked (timers and queued callbacks use this so that they never start database
    // work or open a dialog in the middle of an operation). Dropped when context is gone.
    static void whenIdle(QObject* context, const std::function<void()>& task);
    // The same, unless a task of `context` is still waiting (a timer's ticks during a long wait
    // run once).
    static void whenIdleOnce(QObject* context, const std::function<void()>& task);
    // The window layer; null for none.
    static void setUi(WaitUi* ui);
    // Interrupts the innermost cancellable wait; `closing` when the user is closing the window.
    static void cancelWait(bool closing = false);
    // How long a wait lasts before the busy indicator shows, and before it offers "Cancelar".
    static constexpr int kBusyDelayMs = 250;
    static constexpr int kCancelDelayMs = 8000;

private:
    QThread m_thread;
    QObject* m_worker = nullptr;
};
