// Start-up figures: the real client and a bare Qt Widgets window side by side, from process
// start to the first shown window (and, for the client, to the sign-in screen ready), with the
// peak memory of each; then the peak memory after a pharmacy signed in, and the longest pause of
// the window's event loop while connecting to a server that never answers.
#include "BenchSupport.h"
#include "support/Session.h"
#include "support/SilentServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

namespace {

// An odd count, so the median is one middle start: the sixth of eleven.
constexpr int kRuns = 11;

// Uses the same clock as the probe's monotonic notes, so a probe time minus the spawn time is
// milliseconds since the process started.
double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// One start of a program under the start-up probe: milliseconds from the process's start to
// each moment the probe noted, the peak memory then (MiB) and the processor time used by then.
struct Moment
{
    // ms is relative to the spawn, mib is converted from the probe's KiB, cpuMs is the child's
    // processor time as the probe noted it; all stay 0 for a moment the probe never noted.
    double ms = 0, mib = 0, cpuMs = 0;
};
struct Start
{
    Moment shown, ready;
};

// Spawns the program with the given environment, waits for it to end and reads the probe's file;
// the run counts only if the process exited with status 0 and left the file.
Start startOnce(const QString& program, const QProcessEnvironment& env, const QString& probeOut)
{
    // Removes the previous run's file so its figures can never be read as this run's.
    QFile::remove(probeOut);
    QList<QByteArray> envText;
    for (const QString& v : env.toStringList())
        envText << v.toLocal8Bit();
    // envp points into envText's buffers, so envText must stay alive until posix_spawn has
    // returned.
    std::vector<char*> envp;
    for (QByteArray& v : envText)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    QByteArray path = program.toLocal8Bit();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    // Taken just before the spawn, so every moment includes exec, dynamic loading and the
    // preloaded probe.
    const double spawned = monotonicMs();
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, envp.data()) != 0)
        qFatal("bench: cannot start %s", path.constData());
    int status = 0;
    waitpid(pid, &status, 0);
    QFile out(probeOut);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !out.open(QIODevice::ReadOnly))
        qFatal("bench: %s ended without the probe's figures", path.constData());
    Start s;
    // Each line is "moment monotonic-ms KiB cpu-ms"; lines without exactly four fields, such as
    // the empty one after the last newline, are skipped.
    for (const QByteArray& line : out.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 4)
            continue;
        // With the spawn at 1000.0 and a line "shown 1234.5 204800 80.0", the moment is 234.5 ms,
        // 200.0 MiB and 80.0 ms of processor time.
        const Moment m{f[1].toDouble() - spawned, f[2].toDouble() / 1024.0, f[3].toDouble()};
        if (f[0] == "shown")
            s.shown = m;
        else if (f[0] == "ready")
            s.ready = m;
    }
    // A moment still at 0 was never noted; "ready" is required only when the environment asked the
    // probe for it.
    if (s.shown.ms <= 0 || (env.contains(QStringLiteral("VELMORA_PROBE_READY")) && s.ready.ms <= 0))
        qFatal("bench: %s did not get to each moment measured", path.constData());
    return s;
}

// Takes the list by value, so sorting leaves the caller's list as it was; for an even count it
// returns the upper of the two middle values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString ms(double v)
{
    return QString::number(v, 'f', 1) + QStringLiteral(" ms");
}

QString mib(double v)
{
    return QString::number(v, 'f', 1) + QStringLiteral(" MiB");
}

// 300 against 200 prints ": ratio 1.50".
QString ratio(double v, double bare)
{
    return QStringLiteral(": ratio %1").arg(v / bare, 0, 'f', 2);
}

// The bare window and the client, started in turn kRuns times each from an empty working
// folder; the medians, and the client's against the bare window's.
void compareStarts(TestDatabase& tdb)
{
    // Both programs start in an empty temporary folder, so neither picks up files from the bench's
    // own working folder.
    QTemporaryDir work;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORA_STARTUP_PROBE));
    env.insert(QStringLiteral("VELMORA_PROBE_OUT"), work.filePath(QStringLiteral("probe.txt")));
    QProcessEnvironment client = env;
    const DbSettings db = tdb.settings();
    client.insert(QStringLiteral("VELMORA_PROBE_READY"), QStringLiteral("1"));
    // Points at a path in that empty folder where no file is ever created.
    client.insert(QStringLiteral("VELMORA_DEPLOY_INI"), work.filePath(QStringLiteral("none.ini")));
    client.insert(QStringLiteral("VELMORA_DB_HOST"), db.host);
    client.insert(QStringLiteral("VELMORA_DB_PORT"), QString::number(db.port));
    client.insert(QStringLiteral("VELMORA_DB_NAME"), db.database);
    client.insert(QStringLiteral("VELMORA_DB_USER"), db.user);
    client.insert(QStringLiteral("VELMORA_DB_PASSWORD"), db.password);
    QList<Start> bare, starts;
    // Alternating the two programs spreads any drift in the machine's load evenly over both sets
    // of starts.
    for (int i = 0; i < kRuns; ++i) {
        bare << startOnce(QStringLiteral(VELMORA_BARE_WINDOW), env, work.filePath(QStringLiteral("probe.txt")));
        starts << startOnce(QStringLiteral(VELMORA_PROGRAM), client, work.filePath(QStringLiteral("probe.txt")));
    }
    QDir::setCurrent(previous);
    // Collects one figure from every start and returns its median; the figure is chosen by the
    // lambda passed in.
    const auto med = [](const QList<Start>& all, auto figure) {
        QList<double> values;
        for (const Start& s : all)
            values << figure(s);
        return median(values);
    };
    const double bareMs = med(bare, [](const Start& s) { return s.shown.ms; });
    const double bareCpu = med(bare, [](const Start& s) { return s.shown.cpuMs; });
    const double bareMiB = med(bare, [](const Start& s) { return s.shown.mib; });
    const double shownMs = med(starts, [](const Start& s) { return s.shown.ms; });
    const double shownCpu = med(starts, [](const Start& s) { return s.shown.cpuMs; });
    const double shownMiB = med(starts, [](const Start& s) { return s.shown.mib; });
    const double readyMiB = med(starts, [](const Start& s) { return s.ready.mib; });
    Bench::print(QStringLiteral("bare window: process start to shown"),
                 ms(bareMs) + QStringLiteral(" (median of %1 starts)").arg(kRuns));
    Bench::print(QStringLiteral("client: process start to shown window"),
                 ms(shownMs) + ratio(shownMs, bareMs) + QStringLiteral(" (goal 1.5)"));
    Bench::print(QStringLiteral("processor time until shown: bare / client"),
                 ms(bareCpu) + QStringLiteral(" / ") + ms(shownCpu) + ratio(shownCpu, bareCpu));
    Bench::print(QStringLiteral("client: process start to sign-in ready"),
                 ms(med(starts, [](const Start& s) { return s.ready.ms; })));
    Bench::print(QStringLiteral("bare window: peak memory when shown"), mib(bareMiB));
    Bench::print(QStringLiteral("client: peak memory when shown"), mib(shownMiB) + ratio(shownMiB, bareMiB));
    Bench::print(QStringLiteral("client: peak memory at sign-in ready"),
                 mib(readyMiB) + ratio(readyMiB, bareMiB) + QStringLiteral(" (goal 1.4)"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_startup"), true);
    ScriptedDialogs::install();
    compareStarts(tdb);
    {
        // This sign-in runs inside the bench process, so the peak it reports also includes
        // everything the bench itself has done so far.
        Session s(tdb);
        s.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
        Bench::print(QStringLiteral("peak memory after a pharmacy signed in (this bench)"), mib(Bench::peakMemoryMiB()));
    }
    {
        // A port that accepts connections and never answers: the connection waits its 5 s.
        SilentServer silent;
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // Written into the temporary working folder, pointing the server address at the silent
        // server's port.
        QFile ini(dir.filePath(QStringLiteral("VELMORA_Prestadores.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[Donde]\nServidor=127.0.0.1\nPuerto=%1\nbd=x\n").arg(silent.port).toUtf8());
        ini.close();

        TSeguridad db(tdb.settings());
        TFMulti win(db);
        win.show();
        QElapsedTimer clock, gap;
        qint64 longest = 0;
        // A 1 ms precise ticker: the gap between two ticks shows how long the event loop could not
        // run, so ticks at 10 and 95 ms make the longest stall 85 ms.
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // The first tick has no earlier tick, so no gap is counted.
            if (gap.isValid())
                longest = std::max(longest, gap.elapsed());
            gap.restart();
        });
        ticker.start(1);
        clock.start();
        // Waits up to 30 s for the retry button to appear; clock measures the whole wait.
        Gui::waitFor([&] { return win.findChild<QWidget*>(QStringLiteral("bReintentar"))->isVisible(); }, 30000);
        ticker.stop();
        Bench::print(QStringLiteral("connecting to a silent server: wait"),
                     QString::number(clock.elapsed()) + QStringLiteral(" ms"));
        Bench::print(QStringLiteral("connecting to a silent server: longest stall"),
                     QString::number(longest) + QStringLiteral(" ms"));
        // Restores the working folder before dir is deleted at the end of the block.
        QDir::setCurrent(previous);
    }
    return 0;
}
