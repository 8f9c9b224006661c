// TLS to the central database: with Tls on, the client connects only to a server whose
// certificate chains to the deployment's certificate authority; a server without TLS, or with a
// certificate of another authority, is refused, and the password shows in no message or log.
// Also how the deployment settings name the certificate authority and the FTP client's choice.
#include "app/TFMulti.h"
#include "data/DbConnection.h"
#include "data/DeploymentSettings.h"
#include "data/TSeguridad.h"
#include "support/Gui.h"
#include "support/LogCapture.h"
#include "support/ScriptedDialogs.h"
#include "support/SilentServer.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kError = QString::fromUtf8("Error, revise su conexión a internet.");
const QString kSinConectividad = QStringLiteral("No se ha podido comprobar la conectividad de su dispositivo.");
const QString kListo = QString::fromUtf8("Conectividad comprobada con éxito");
constexpr unsigned kTlsRefused = 2026; // CR_SSL_CONNECTION_ERROR

// A server that greets as MariaDB, takes the client's login, then asks it to log in again with
// the authentication method `plugin`; it keeps everything the client sends after that request.
class AuthSwitchServer
{
public:
    explicit AuthSwitchServer(QByteArray plugin) : m_plugin(std::move(plugin))
    {
        m_thread = std::thread([this] { serve(); });
    }
    ~AuthSwitchServer()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // What the client sent after the request, once it closed the connection.
    QByteArray afterSwitch()
    {
        m_thread.join();
        return m_after;
    }

    int port() const { return m_listener.port; }

private:
    static QByteArray packet(quint8 sequence, const QByteArray& payload)
    {
        QByteArray p(4, '\0');
        p[0] = char(payload.size() & 0xff);
        p[1] = char((payload.size() >> 8) & 0xff);
        p[2] = char((payload.size() >> 16) & 0xff);
        p[3] = char(sequence);
        return p + payload;
    }

    // Up to `size` bytes, waiting at most 10 s in all; fewer when the client closed.
    static QByteArray receive(int fd, qsizetype size)
    {
        QByteArray in;
        while (in.size() < size) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, size_t(qMin<qsizetype>(size - in.size(), sizeof buffer)), 0);
            if (n <= 0)
                break;
            in.append(buffer, n);
        }
        return in;
    }

    void serve()
    {
        pollfd p{m_listener.fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return;
        const int fd = ::accept(m_listener.fd, nullptr, nullptr);
        const QByteArray salt("abcdefghijklmnopqrst");
        const quint32 caps = 0x1 | 0x8 | 0x200 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x80000;
        QByteArray greeting;
        greeting += char(10);
        greeting += QByteArray("5.5.5-10.11.0-MariaDB") + '\0';
        greeting += QByteArray("\1\0\0\0", 4) + salt.left(8) + '\0';
        greeting += char(caps & 0xff);
        greeting += char((caps >> 8) & 0xff);
        greeting += char(0x2d);
        greeting += QByteArray("\2\0", 2);
        greeting += char((caps >> 16) & 0xff);
        greeting += char((caps >> 24) & 0xff);
        greeting += char(21);
        greeting += QByteArray(10, '\0') + salt.mid(8) + '\0';
        greeting += QByteArray("mysql_native_password") + '\0';
        ::send(fd, packet(0, greeting).constData(), size_t(packet(0, greeting).size()), 0);
        const QByteArray header = receive(fd, 4);
        if (header.size() == 4) {
            receive(fd, quint8(header[0]) | quint8(header[1]) << 8 | quint8(header[2]) << 16);
            const QByteArray request = packet(quint8(header[3]) + 1, '\xfe' + m_plugin + '\0' + salt + '\0');
            ::send(fd, request.constData(), size_t(request.size()), 0);
            m_after = receive(fd, 65536);
        }
        ::close(fd);
    }

    SilentServer m_listener; // takes the connection; serve() does the speaking
    QByteArray m_plugin;
    std::thread m_thread;
    QByteArray m_after;
};

enum class Server { Tls, Plain };
enum class Authority { Own, Other, System };

} // namespace

Q_DECLARE_METATYPE(Server)
Q_DECLARE_METATYPE(Authority)

class TstTls : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;

    DbSettings settings(Server server, bool tls, Authority authority) const
    {
        DbSettings s = tdb->settings();
        if (server == Server::Plain) {
            s.port = tdb->plainServerPort();
            s.database = QStringLiteral("information_schema"); // it has no test database
        }
        s.tls = tls;
        s.tlsCaFile = authority == Authority::Own     ? tdb->tlsCaFile()
                      : authority == Authority::Other ? tdb->otherCaFile()
                                                      : QString();
        return s;
    }

    static void checkNoPassword(const QStringList& texts, const QString& password)
    {
        QVERIFY(!password.isEmpty());
        for (const QString& t : texts)
            QVERIFY2(!t.contains(password), qPrintable(t.left(200)));
    }

    // The deployment settings read from the settings file beside the program (in `dir`) holding
    // `ini` under [Database], with the environment variables given set (a null value: unset)
    // while it is read.
    static DbSettings leerAjustes(const QTemporaryDir& dir, const QString& ini,
                                  const QList<QPair<const char*, QByteArray>>& variables)
    {
        QFile file(dir.filePath("velmora-deploy.ini"));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the settings file");
        file.write("[Database]\n" + ini.toUtf8() + "\n");
        file.close();
        const QByteArray previousIni = qgetenv("VELMORA_DEPLOY_INI");
        qunsetenv("VELMORA_DEPLOY_INI");
        for (const auto& [name, value] : variables)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        const DbSettings s = DeploymentSettings::load(DeploymentSettings::settingsFile(dir.path()));
        qputenv("VELMORA_DEPLOY_INI", previousIni);
        for (const auto& [name, value] : variables)
            qunsetenv(name);
        return s;
    }

private slots:
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_tls"); }

    void connection_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<Authority>("authority");
        QTest::addColumn<unsigned>("error");
        QTest::newRow("certificate of its authority") << Server::Tls << true << Authority::Own << 0u;
        QTest::newRow("certificate of another authority") << Server::Tls << true << Authority::Other << kTlsRefused;
        QTest::newRow("no authority named: the system's") << Server::Tls << true << Authority::System << kTlsRefused;
        QTest::newRow("server without TLS") << Server::Plain << true << Authority::Own << kTlsRefused;
        // The same account on the server without TLS works when TLS is off: the refusal above is TLS's.
        QTest::newRow("server without TLS, Tls off") << Server::Plain << false << Authority::System << 0u;
    }
    void connection()
    {
        QFETCH(Server, server);
        QFETCH(bool, tls);
        QFETCH(Authority, authority);
        QFETCH(unsigned, error);
        const DbSettings s = settings(server, tls, authority);
        const LogCapture log;
        DbConnection conn;
        DbError failure;
        QCOMPARE(conn.open(s, &failure), error == 0);
        QCOMPARE(failure.code, error);
        checkNoPassword({failure.message}, s.password);
        checkNoPassword(log.lines(), s.password);
        if (error != 0)
            return;
        DbResult status;
        QVERIFY(conn.execute(s, Statement("SHOW SESSION STATUS LIKE 'Ssl_version'"), &status, &failure));
        QCOMPARE(status.rows.size(), 1);
        QCOMPARE(status.rows[0][1].toString().startsWith("TLSv1."), tls);
    }

    // A TLS connection the server drops is closed at the first failed statement, as a plain one
    // is, so that the next statement connects again: one message for one drop.
    void aDroppedConnectionIsClosed()
    {
        const DbSettings s = settings(Server::Tls, true, Authority::Own);
        DbConnection conn;
        DbError failure;
        QVERIFY(conn.open(s, &failure));
        DbResult id;
        QVERIFY(conn.execute(s, Statement("SELECT CONNECTION_ID()"), &id, &failure));
        tdb->exec("KILL " + id.rows[0][0].toString());
        DbResult result;
        QVERIFY(!conn.execute(s, Statement("SELECT 1"), &result, &failure));
        QVERIFY(!conn.isOpen());
        QVERIFY(conn.open(s, &failure));
        QVERIFY(conn.execute(s, Statement("SELECT CONNECTION_ID()"), &result, &failure));
        QVERIFY(result.rows[0][0] != id.rows[0][0]);
    }

    // Without TLS nothing vouches for the server: a server that asks for a method that would hand
    // it the password (in clear, or encrypted with a key the server itself sends) gets nothing.
    void noPasswordToAServerWithoutTls_data()
    {
        QTest::addColumn<QByteArray>("plugin");
        QTest::addColumn<bool>("answered");
        QTest::newRow("clear text") << QByteArray("mysql_clear_password") << false;
        QTest::newRow("dialog") << QByteArray("dialog") << false;
        QTest::newRow("SHA-256 with the server's key") << QByteArray("sha256_password") << false;
        QTest::newRow("cached SHA-2 with the server's key") << QByteArray("caching_sha2_password") << false;
        // A method that proves the password without sending it is answered.
        QTest::newRow("challenge and response") << QByteArray("mysql_native_password") << true;
    }
    void noPasswordToAServerWithoutTls()
    {
        QFETCH(QByteArray, plugin);
        QFETCH(bool, answered);
        AuthSwitchServer server(plugin);
        DbSettings s = tdb->settings();
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.tls = false;
        DbConnection conn;
        DbError failure;
        QVERIFY(!conn.open(s, &failure));
        const QByteArray sent = server.afterSwitch();
        QCOMPARE(!sent.isEmpty(), answered);
        QVERIFY(!sent.contains(s.password.toUtf8()));
        checkNoPassword({failure.message}, s.password);
    }

    // The window's connectivity check with Tls on: a refused server is a failed check with the
    // usual messages (the FTP settings read at start-up fails first), and nothing shows the password.
    void connectivityCheck_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<Authority>("authority");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("certificate of its authority") << Server::Tls << Authority::Own << QStringList();
        QTest::newRow("certificate of another authority")
            << Server::Tls << Authority::Other << QStringList{kError, kError, kSinConectividad};
        QTest::newRow("server without TLS")
            << Server::Plain << Authority::Own << QStringList{kError, kError, kSinConectividad};
    }
    void connectivityCheck()
    {
        QFETCH(Server, server);
        QFETCH(Authority, authority);
        QFETCH(QStringList, messages);
        const DbSettings s = settings(server, true, authority);
        const LogCapture log;
        ScriptedDialogs& dialogs = ScriptedDialogs::install();
        TSeguridad db(s);
        TFMulti win(db);
        win.show();
        auto* verificando = Gui::control<QLabel>(&win, "lverificando");
        auto* reintentar = Gui::control<QPushButton>(&win, "bReintentar");
        QVERIFY(Gui::waitFor([&] { return verificando->text() == kListo || !reintentar->isHidden(); }));
        QCOMPARE(dialogs.messages, messages);
        QCOMPARE(reintentar->isHidden(), messages.isEmpty());
        QCOMPARE(Gui::control<QWidget>(&win, "Panel1")->isHidden(), !messages.isEmpty());
        checkNoPassword(dialogs.messages, s.password);
        checkNoPassword(log.lines(), s.password);
    }

    void deploymentSettings_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QByteArray>("caVariable");
        QTest::addColumn<QByteArray>("ftpVariable");
        QTest::addColumn<QString>("caFile"); // relative: to the settings file's folder
        QTest::addColumn<bool>("ftpRequireTls");
        QTest::newRow("nothing set") << "" << QByteArray() << QByteArray() << "" << false;
        QTest::newRow("authority beside the file") << "TlsCaFile=certs/ca.pem" << QByteArray() << QByteArray()
                                                   << "certs/ca.pem" << false;
        QTest::newRow("absolute authority") << "TlsCaFile=/etc/velmora/ca.pem" << QByteArray() << QByteArray()
                                            << "/etc/velmora/ca.pem" << false;
        QTest::newRow("environment names the authority")
            << "TlsCaFile=ca.pem" << QByteArray("/otra/ca.pem") << QByteArray() << "/otra/ca.pem" << false;
        QTest::newRow("FTP try") << "FtpTls=try" << QByteArray() << QByteArray() << "" << false;
        QTest::newRow("FTP require") << "FtpTls=require" << QByteArray() << QByteArray() << "" << true;
        QTest::newRow("FTP misspelt value requires") << "FtpTls=requerir" << QByteArray() << QByteArray() << ""
                                                     << true;
        QTest::newRow("environment tries") << "FtpTls=require" << QByteArray() << QByteArray("TRY") << "" << false;
        QTest::newRow("environment requires") << "FtpTls=try" << QByteArray() << QByteArray("require") << ""
                                              << true;
    }
    void deploymentSettings()
    {
        QFETCH(QString, ini);
        QFETCH(QByteArray, caVariable);
        QFETCH(QByteArray, ftpVariable);
        QFETCH(QString, caFile);
        QFETCH(bool, ftpRequireTls);
        QTemporaryDir dir;
        const DbSettings s =
            leerAjustes(dir, ini, {{"VELMORA_DB_TLS_CA", caVariable}, {"VELMORA_FTP_TLS", ftpVariable}});
        QCOMPARE(s.tlsCaFile, caFile.isEmpty() ? QString() : QDir(dir.path()).absoluteFilePath(caFile));
        QCOMPARE(s.ftpRequireTls, ftpRequireTls);
    }

    // [Accounts] names the own-accounts mode: the accounts of the CUITs that use this machine, in
    // the order of their CUITs, and the connection starts as the first. The shared account's user
    // and password, from the file or the environment, are then not used.
    void accounts_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QByteArray>("userVariable");
        QTest::addColumn<QStringList>("accounts"); // CUIT, user and password of each
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        const QString compartida = QStringLiteral("User=prestadores\nPassword=compartida\n");
        const QString farmacia = QStringLiteral("30712345671\\User=prestador_30712345671\n"
                                                "30712345671\\Password=Zb3-_farmacia\n");
        const QString medico = QStringLiteral("20223456783\\User=prestador_20223456783\n"
                                              "20223456783\\Password=Qm9_medico\n");
        const QStringList cuentaFarmacia{"30712345671 prestador_30712345671 Zb3-_farmacia"};
        const QStringList cuentaMedico{"20223456783 prestador_20223456783 Qm9_medico"};
        QTest::newRow("the shared account") << compartida << QByteArray() << QStringList() << "prestadores"
                                            << "compartida";
        QTest::newRow("one account") << compartida + "[Accounts]\n" + farmacia << QByteArray() << cuentaFarmacia
                                     << "prestador_30712345671"
                                     << "Zb3-_farmacia";
        QTest::newRow("two accounts: the lower CUIT first")
            << compartida + "[Accounts]\n" + farmacia + medico << QByteArray() << cuentaMedico + cuentaFarmacia
            << "prestador_20223456783"
            << "Qm9_medico";
        QTest::newRow("the environment's user is not used")
            << "[Accounts]\n" + farmacia << QByteArray("prestadores") << cuentaFarmacia << "prestador_30712345671"
            << "Zb3-_farmacia";
        QTest::newRow("a CUIT without a user is no account")
            << compartida + "[Accounts]\n30712345671\\Password=x\n" << QByteArray() << QStringList()
            << "prestadores"
            << "compartida";
    }
    void accounts()
    {
        QFETCH(QString, ini);
        QFETCH(QByteArray, userVariable);
        QFETCH(QStringList, accounts);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QTemporaryDir dir;
        const DbSettings s = leerAjustes(dir, ini, {{"VELMORA_DB_USER", userVariable}});
        QStringList leidas;
        for (const DbAccount& a : s.accounts)
            leidas << a.cuit + u' ' + a.user + u' ' + a.password;
        QCOMPARE(leidas, accounts);
        QCOMPARE(s.user, user);
        QCOMPARE(s.password, password);
        QCOMPARE(s.asFirstAccount().user, user);
    }

    // Tls, from the settings file or the environment: off only when turned off in so many words.
    void tlsSwitch_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<bool>("tls");
        QTest::newRow("not given") << "" << QByteArray() << false;
        QTest::newRow("true") << "Tls=true" << QByteArray() << true;
        QTest::newRow("1") << "Tls=1" << QByteArray() << true;
        QTest::newRow("yes") << "Tls=yes" << QByteArray() << true;
        QTest::newRow("misspelt") << "Tls=verdadero" << QByteArray() << true;
        QTest::newRow("false") << "Tls=false" << QByteArray() << false;
        QTest::newRow("off") << "Tls=Off" << QByteArray() << false;
        QTest::newRow("environment on") << "Tls=false" << QByteArray("on") << true;
        QTest::newRow("environment 0") << "Tls=true" << QByteArray("0") << false;
    }
    void tlsSwitch()
    {
        QFETCH(QString, ini);
        QFETCH(QByteArray, variable);
        QFETCH(bool, tls);
        QTemporaryDir dir;
        QCOMPARE(leerAjustes(dir, ini, {{"VELMORA_DB_TLS", variable}}).tls, tls);
    }
};

QTEST_MAIN(TstTls)
#include "tst_tls.moc"
