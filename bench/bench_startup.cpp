// Start-up figures: process start to the sign-in screen ready, peak memory, and the longest
// pause of the window's event loop while connecting to a server that never answers.
#include "BenchSupport.h"
#include "support/Session.h"
#include "support/SilentServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <time.h>
#include <unistd.h>

namespace {

// Milliseconds since this process started (from its start time in /proc).
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

bool ready(TFMulti& win)
{
    return win.findChild<QLabel*>(QStringLiteral("lverificando"))->text().startsWith(QStringLiteral("Conectividad"));
}

} // namespace

// The measured start: a fresh process that builds the window and waits for the check.
int measureStart(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_startup"), TestDatabase::Existing{});
    ScriptedDialogs::install();
    TSeguridad db(tdb.settings());
    TFMulti win(db);
    win.show();
    Gui::waitFor([&] { return ready(win); }, 30000);
    Bench::print(QStringLiteral("process start to sign-in ready (local server)"),
                 QString::number(msSinceProcessStart(), 'f', 0) + QStringLiteral(" ms"));
    Bench::print(QStringLiteral("peak memory at sign-in ready"),
                 QString::number(Bench::peakMemoryMiB(), 'f', 1) + QStringLiteral(" MiB"));
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--start")
        return measureStart(argc, argv);
    QApplication app(argc, argv);
    TestDatabase tdb(QStringLiteral("b_startup"), true);
    ScriptedDialogs::install();
    QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--start")});
    {
        Session s(tdb);
        s.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
        Bench::print(QStringLiteral("peak memory after a pharmacy signed in"),
                     QString::number(Bench::peakMemoryMiB(), 'f', 1) + QStringLiteral(" MiB"));
    }
    {
        // A port that accepts connections and never answers: the connection waits its 5 s.
        SilentServer silent;
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QFile ini(dir.filePath(QStringLiteral("VELMORA_Prestadores.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[Donde]\nServidor=127.0.0.1\nPuerto=%1\nbd=x\n").arg(silent.port).toUtf8());
        ini.close();

        TSeguridad db(tdb.settings());
        TFMulti win(db);
        win.show();
        QElapsedTimer clock, gap;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (gap.isValid())
                longest = std::max(longest, gap.elapsed());
            gap.restart();
        });
        ticker.start(1);
        clock.start();
        Gui::waitFor([&] { return win.findChild<QWidget*>(QStringLiteral("bReintentar"))->isVisible(); }, 30000);
        ticker.stop();
        Bench::print(QStringLiteral("connecting to a silent server: wait"),
                     QString::number(clock.elapsed()) + QStringLiteral(" ms"));
        Bench::print(QStringLiteral("connecting to a silent server: longest stall"),
                     QString::number(longest) + QStringLiteral(" ms"));
        QDir::setCurrent(previous);
    }
    return 0;
}
