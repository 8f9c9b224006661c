#include "data/IoThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <mutex>

namespace {

// One wait in progress; waits nest only when a deferred task is not at hand (they run one after
// another in practice), but the stack keeps "Cancelar" aimed at the innermost one.
struct Wait
{
    std::function<void()> interrupt;
    WaitEnd end = WaitEnd::Done;
};

// Waits belong to the thread that waits (a worker with a data module of its own waits too); the
// window layer and the deferred tasks are the window thread's.
thread_local QList<Wait*> g_waits;
thread_local WaitUi* g_ui = nullptr;
QList<QPair<QPointer<QObject>, std::function<void()>>> g_deferred;
bool g_deferredScheduled = false;
bool g_runningDeferred = false;

bool idle()
{
    return g_waits.isEmpty() && (!g_ui || g_ui->idle());
}

void runDeferred();

void scheduleDeferred(int delayMs)
{
    if (g_deferredScheduled || !QCoreApplication::instance())
        return;
    g_deferredScheduled = true;
    QTimer::singleShot(delayMs, QCoreApplication::instance(), runDeferred);
}

void runDeferred()
{
    g_deferredScheduled = false;
    if (g_runningDeferred || !g_waits.isEmpty())
        return; // the running task goes on with the rest, or the wait's end schedules again
    // The tasks asked for so far; those they ask for in turn wait for the next round, so that
    // the event loop runs in between.
    g_runningDeferred = true;
    for (qsizetype n = g_deferred.size(); n > 0 && !g_deferred.isEmpty() && idle(); --n) {
        auto [context, task] = g_deferred.takeFirst();
        if (context)
            task();
    }
    g_runningDeferred = false;
    // The next round; later while a modal dialog holds the rest.
    if (!g_deferred.isEmpty() && g_waits.isEmpty())
        scheduleDeferred(idle() ? 0 : 50);
}

} // namespace

IoThread::IoThread(QObject* parent) : QObject(parent)
{
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("velmora-io"));
    m_thread.start();
}

IoThread::~IoThread()
{
    m_thread.quit();
    m_thread.wait();
}

WaitEnd IoThread::run(const std::function<void()>& work, const std::function<void()>& interrupt, int cancelDelayMs)
{
    if (QThread::currentThread() == &m_thread) {
        work();
        return WaitEnd::Done;
    }
    // The end of the work, told to the waiting loop. The loop may return on its own (an event
    // loop exits when the application quits) and is gone once the caller has seen the end, so
    // the worker reaches it only under the lock, and only while the caller still waits.
    struct End
    {
        std::mutex mutex;
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    QEventLoop loop;
    const auto end = std::make_shared<End>();
    end->loop = &loop;
    QMetaObject::invokeMethod(
        m_worker,
        [&work, end] {
            work();
            const std::lock_guard lock(end->mutex);
            end->done = true;
            if (end->loop)
                QMetaObject::invokeMethod(end->loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    const auto finished = [&end] {
        const std::lock_guard lock(end->mutex);
        if (end->done)
            end->loop = nullptr;
        return end->done;
    };

    Wait wait{interrupt};
    const bool outermost = g_waits.isEmpty();
    g_waits.append(&wait);
    if (outermost && g_ui)
        g_ui->waitBegins();
    QTimer busyTimer, cancelTimer;
    busyTimer.setSingleShot(true);
    cancelTimer.setSingleShot(true);
    bool indicatorShown = false;
    QObject::connect(&busyTimer, &QTimer::timeout, [&] {
        if (g_ui) {
            g_ui->indicate(WaitUi::Indicator::Busy);
            indicatorShown = true;
        }
    });
    QObject::connect(&cancelTimer, &QTimer::timeout, [&] {
        busyTimer.stop(); // an offer made at once is not taken back by the busy indicator
        if (g_ui && wait.end == WaitEnd::Done) {
            g_ui->indicate(WaitUi::Indicator::Cancellable);
            indicatorShown = true;
        }
    });
    busyTimer.start(kBusyDelayMs);
    if (interrupt)
        cancelTimer.start(cancelDelayMs);
    while (!finished())
        loop.exec();
    g_waits.removeOne(&wait);
    if (indicatorShown && g_ui)
        g_ui->indicate(g_waits.isEmpty() ? WaitUi::Indicator::Hidden : WaitUi::Indicator::Busy);
    if (g_waits.isEmpty()) {
        if (g_ui)
            g_ui->waitEnds();
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread() && !g_deferred.isEmpty())
            scheduleDeferred(0);
    }
    return wait.end;
}

bool IoThread::busy()
{
    return !g_waits.isEmpty();
}

bool IoThread::settled()
{
    return g_waits.isEmpty() && g_deferred.isEmpty() && !g_runningDeferred;
}

void IoThread::whenIdle(QObject* context, const std::function<void()>& task)
{
    g_deferred.append({QPointer<QObject>(context), task});
    if (!g_runningDeferred && idle())
        runDeferred();
    else if (g_waits.isEmpty())
        scheduleDeferred(0);
}

void IoThread::whenIdleOnce(QObject* context, const std::function<void()>& task)
{
    for (const auto& pending : std::as_const(g_deferred)) {
        if (pending.first == context)
            return;
    }
    whenIdle(context, task);
}

void IoThread::setUi(WaitUi* ui)
{
    g_ui = ui;
}

void IoThread::cancelWait(bool closing)
{
    for (auto it = g_waits.rbegin(); it != g_waits.rend(); ++it) {
        Wait* w = *it;
        if (!w->interrupt)
            continue;
        if (w->end == WaitEnd::Done || closing)
            w->end = closing ? WaitEnd::Closing : WaitEnd::Cancelled;
        w->interrupt();
        return;
    }
}
