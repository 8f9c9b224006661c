#include "data/IoThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <atomic>

namespace {

int g_waitDepth = 0;
std::function<void(bool)> g_indicator;
QList<QPair<QPointer<QObject>, std::function<void()>>> g_pending;

// Swallows the user's input (keys, mouse, touch, closing the window) while an operation waits.
class InputSwallower : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
            return true;
        case QEvent::Close:
            e->ignore();
            return true;
        default:
            return false;
        }
    }
};

void runPending()
{
    while (g_waitDepth == 0 && !g_pending.isEmpty()) {
        auto [context, task] = g_pending.takeFirst();
        if (context)
            task();
    }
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

void IoThread::run(const std::function<void()>& work)
{
    if (QThread::currentThread() == &m_thread) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done = false;
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
            work();
            done = true;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);

    InputSwallower swallower;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(&swallower);
    ++g_waitDepth;
    QTimer busyTimer;
    busyTimer.setSingleShot(true);
    bool indicatorShown = false;
    QObject::connect(&busyTimer, &QTimer::timeout, [&] {
        if (g_indicator) {
            g_indicator(true);
            indicatorShown = true;
        }
    });
    busyTimer.start(250);
    while (!done)
        loop.exec();
    busyTimer.stop();
    if (indicatorShown)
        g_indicator(false);
    --g_waitDepth;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(&swallower);
    if (g_waitDepth == 0 && !g_pending.isEmpty())
        QTimer::singleShot(0, QCoreApplication::instance(), runPending);
}

bool IoThread::busy()
{
    return g_waitDepth > 0;
}

void IoThread::whenIdle(QObject* context, const std::function<void()>& task)
{
    if (g_waitDepth == 0) {
        task();
        return;
    }
    g_pending.append({QPointer<QObject>(context), task});
}

void IoThread::setBusyIndicator(std::function<void(bool)> indicator)
{
    g_indicator = std::move(indicator);
}
