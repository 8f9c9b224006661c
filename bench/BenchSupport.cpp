#include "BenchSupport.h"

#include <QTextStream>
#include <mysql.h>
#include <sys/resource.h>

namespace Bench {

DbSettings throughProxy(DbSettings direct)
{
    direct.port = qEnvironmentVariableIntValue("VELMORA_PROXY_PORT");
    return direct;
}

double proxyRttMs()
{
    return qEnvironmentVariable("VELMORA_PROXY_RTT_MS", QStringLiteral("40")).toDouble();
}

ServerCounters serverCounters(const DbSettings& s)
{
    ServerCounters c;
    MYSQL* m = mysql_init(nullptr);
    if (mysql_real_connect(m, s.host.toUtf8(), s.user.toUtf8(), s.password.toUtf8(), nullptr, unsigned(s.port),
                           nullptr, 0) &&
        mysql_query(m, "SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', 'Connections')") == 0) {
        if (MYSQL_RES* r = mysql_store_result(m)) {
            while (MYSQL_ROW row = mysql_fetch_row(r)) {
                if (QByteArray(row[0]) == "Questions")
                    c.questions = QByteArray(row[1]).toLongLong();
                else
                    c.connections = QByteArray(row[1]).toLongLong();
            }
            mysql_free_result(r);
        }
    }
    mysql_close(m);
    return c;
}

double roundTripsSince(const DbSettings& direct, const ServerCounters& before)
{
    const ServerCounters after = serverCounters(direct);
    // The second count adds one statement and one connection of its own.
    return double(after.questions - before.questions - 1) + 1.5 * double(after.connections - before.connections - 1);
}

double peakMemoryMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void print(const QString& name, const QString& figure)
{
    QTextStream(stdout) << name.leftJustified(48, QLatin1Char('.')) << ' ' << figure << Qt::endl;
}

} // namespace Bench
