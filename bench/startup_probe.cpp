// Preloaded (LD_PRELOAD) into a program whose start-up bench_startup measures, so that the
// program itself is the one users run, unchanged. It notes when the first window has been shown
// (its first paint done) and, when VELMORA_PROBE_READY is set, when the sign-in screen is ready
// (the connectivity check succeeded), each with the monotonic clock in milliseconds, the
// process's peak resident memory (VmHWM, KiB) and the processor time it has used so far (all
// its threads, milliseconds) at that moment. The lines go to the file named by
// VELMORA_PROBE_OUT; then the process ends (after 30 s at the latest, with what it noted).
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <time.h>
#include <unistd.h>

namespace {

double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

QByteArray peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0);
    }
    return "0";
}

class Probe : public QObject
{
public:
    Probe() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(30000, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's first paint starts here; the zero timer runs once that paint (its
        // children's included) is done.
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { shown(); });
        }
        return false;
    }

private:
    void shown()
    {
        note("shown");
        if (!qEnvironmentVariableIsSet("VELMORA_PROBE_READY"))
            return finish();
        auto* poll = new QTimer(this);
        poll->setTimerType(Qt::PreciseTimer);
        connect(poll, &QTimer::timeout, this, [this] {
            if (signInReady()) {
                note("ready");
                finish();
            }
        });
        poll->start(1);
    }

    static bool signInReady()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("lverificando")))
                return l->text().startsWith(QStringLiteral("Conectividad"));
        }
        return false;
    }

    void note(const char* moment)
    {
        m_lines += QByteArray(moment) + ' ' + QByteArray::number(clockMs(CLOCK_MONOTONIC), 'f', 3) + ' ' +
                   peakMemoryKiB() + ' ' + QByteArray::number(clockMs(CLOCK_PROCESS_CPUTIME_ID), 'f', 3) + '\n';
    }

    void finish()
    {
        QFile out(qEnvironmentVariable("VELMORA_PROBE_OUT"));
        if (out.open(QIODevice::WriteOnly))
            out.write(m_lines);
        out.close();
        // Nothing after the measured moment matters: no shutdown work is measured or waited for.
        _exit(0);
    }

    QByteArray m_lines;
};

void installProbe()
{
    new Probe;
}

// Runs when the library is preloaded: the probe is installed as the program's QApplication is
// constructed.
__attribute__((constructor)) void registerProbe()
{
    qAddPreRoutine(installProbe);
}

} // namespace
