#pragma once
// Runs blocking database and FTP work on a thread of its own while the caller, on the window's
// thread, waits in a local event loop: the window keeps painting, user input is swallowed, and a
// busy indicator is shown after a moment. Handlers stay written as straight-line code.
#include <QObject>
#include <QThread>
#include <functional>

class IoThread : public QObject
{
    Q_OBJECT
public:
    explicit IoThread(QObject* parent = nullptr);
    ~IoThread() override;

    // Runs work on the I/O thread and returns when it is done.
    void run(const std::function<void()>& work);

    // True while some caller waits for work.
    static bool busy();
    // Runs task now when nothing waits, else right after the outermost wait ends (timers use
    // this so that they never start database work in the middle of an operation).
    static void whenIdle(QObject* context, const std::function<void()>& task);
    // Called with true when a wait has lasted a moment, false when it ends (the window shows a
    // busy cursor). Set once by the window layer.
    static void setBusyIndicator(std::function<void(bool)> indicator);

private:
    QThread m_thread;
    QObject* m_worker = nullptr;
};
