// The benchmarks' latency proxy on its own, for trying the program by hand on a slow link:
//     latency_proxy TARGET_PORT RTT_MS
// prints the loopback port to connect to, then forwards until it is stopped (Ctrl+C or a
// signal), and prints the round trips it counted. A new connection costs what it costs on a real
// link unless VELMORA_PROXY_REAL_CONNECT is 0.
#include "support/LatencyProxy.h"

#include <QTextStream>
#include <csignal>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t stop = 0;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        QTextStream(stderr) << "usage: latency_proxy TARGET_PORT RTT_MS\n";
        return 2;
    }
    LatencyProxy proxy(QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toInt());
    proxy.setRealConnect(qEnvironmentVariable("VELMORA_PROXY_REAL_CONNECT", QStringLiteral("1")) != u"0");
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    QTextStream(stdout) << proxy.port() << Qt::endl;
    while (!stop)
        ::pause();
    QTextStream(stdout) << proxy.connections() << " connections, " << proxy.roundTrips() << " round trips"
                        << Qt::endl;
    return 0;
}
