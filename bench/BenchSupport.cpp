#include "BenchSupport.h"

#include "pharmacy/TFarmacia.h"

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
    // One connection kept for the counting, so that counting adds no connection of its own;
    // only the statement kinds a client sends are summed (no SHOW, no COM_QUIT).
    static MYSQL* m = [&] {
        MYSQL* c = mysql_init(nullptr);
        if (!mysql_real_connect(c, s.host.toUtf8(), s.user.toUtf8(), s.password.toUtf8(), nullptr,
                                unsigned(s.port), nullptr, 0))
            qFatal("bench: cannot reach the server: %s", mysql_error(c));
        return c;
    }();
    ServerCounters c;
    if (mysql_query(m, "SHOW GLOBAL STATUS WHERE Variable_name IN ('Com_select', 'Com_insert', 'Com_update', "
                       "'Com_delete', 'Com_begin', 'Com_commit', 'Com_rollback', 'Connections')") != 0)
        qFatal("bench: %s", mysql_error(m));
    if (MYSQL_RES* r = mysql_store_result(m)) {
        while (MYSQL_ROW row = mysql_fetch_row(r)) {
            if (QByteArray(row[0]) == "Connections")
                c.connections = QByteArray(row[1]).toLongLong();
            else
                c.questions += QByteArray(row[1]).toLongLong();
        }
        mysql_free_result(r);
    }
    return c;
}

double roundTripsSince(const DbSettings& direct, const ServerCounters& before)
{
    const ServerCounters after = serverCounters(direct);
    return double(after.questions - before.questions) + 1.5 * double(after.connections - before.connections);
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

void printFlow(const QString& flow, double ms, double trips)
{
    const double bound = trips * proxyRttMs();
    print(QStringLiteral("%1 at %2 ms round trip").arg(flow).arg(proxyRttMs()),
          QStringLiteral("%1 ms for %2 round trips (bound %3 ms): ratio %4")
              .arg(ms, 0, 'f', 0)
              .arg(trips)
              .arg(bound, 0, 'f', 0)
              .arg(ms / bound, 0, 'f', 2));
}

void signInPharmacy(Session& session)
{
    session.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
    if (session.db->cprestador != 10450 || session.win->currentPage() != session.win->farmacia())
        qFatal("the pharmacy did not sign in: %s",
               qPrintable(session.dialogs->take().join(QStringLiteral(" | "))));
    session.dialogs->take();
}

} // namespace Bench
