/*
 * Manages a test database over the MariaDB C client, using an admin connection taken from the file
 * named by VELMORA_TEST_SERVERS. The creating constructor drops and rebuilds the database from the
 * schema scripts and, in own-accounts mode, provisions a scoped schema with accounts through
 * scripts/provision-accounts. exec, rows and value run SQL on that connection and fail the run on
 * any error. settings and deploymentFile call syncAccounts, which calls provision only when the
 * set of providers has changed. The destructor drops what the creating constructor made.
 */
#include "support/TestDatabase.h"

#include "data/DeploymentSettings.h"
#include "platform/FileVersion.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <mysql.h>

namespace {

QSettings& servers()
{
    // Opened once per process; every accessor below reads the same settings object.
    static QSettings s(qEnvironmentVariable("VELMORA_TEST_SERVERS"), QSettings::IniFormat);
    // A missing or wrong file reads as port 0, which stops the run at the first access.
    if (s.value(QStringLiteral("mariadb/port")).toInt() == 0)
        qFatal("VELMORA_TEST_SERVERS does not name the test servers' file; run the tests through ctest");
    return s;
}

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

} // namespace

TestDatabase::TestDatabase(const QString& name, Existing) : m_name(name), m_owned(false)
{
    connectAdmin();
    // This connection does not own the database: m_owned is false, so the destructor leaves it in
    // place, and m_scoped stays empty.
    exec(QStringLiteral("USE `%1`").arg(name));
}

QStringList TestDatabase::tables()
{
    QStringList out;
    for (const auto& r : rows("SELECT table_name AS t FROM information_schema.tables WHERE table_schema = "
                              "DATABASE() AND table_type = 'BASE TABLE' ORDER BY table_name"))
        out << r.value("t").toString();
    return out;
}

void TestDatabase::reloadDemo()
{
    QStringList borrar;
    for (const QString& t : tables())
        borrar << QStringLiteral("DELETE FROM `%1`").arg(t);
    // All DELETEs go in one multi-statement batch, which works because connectAdmin enables
    // CLIENT_MULTI_STATEMENTS.
    exec(borrar.join(u';'));
    exec(fillPlaceholders(readFile(QStringLiteral(VELMORA_SOURCE_DIR "/db/demo.sql"))));
}

TestDatabase::TestDatabase(const QString& name, bool withDemo)
    : m_name(cuentasPropias() ? name + QStringLiteral("_c") : name)
{
    connectAdmin();
    exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`; USE `%1`").arg(m_name));
    // Indexes are applied after the schema because they refer to its tables; demo data comes last,
    // with its placeholders filled.
    exec(readFile(QStringLiteral(VELMORA_SOURCE_DIR "/db/schema.sql")));
    exec(readFile(QStringLiteral(VELMORA_SOURCE_DIR "/db/indexes.sql")));
    if (withDemo)
        exec(fillPlaceholders(readFile(QStringLiteral(VELMORA_SOURCE_DIR "/db/demo.sql"))));
    if (cuentasPropias()) {
        m_scoped = m_name + QStringLiteral("p");
        dropScoped(); // left by a run that did not end
        // Scoped objects are dropped first so that install always starts from nothing.
        provision({QStringLiteral("install")});
    }
}

bool TestDatabase::cuentasPropias()
{
    return qEnvironmentVariable("VELMORA_TEST_CUENTAS") == QLatin1String("1");
}

QString TestDatabase::provision(const QStringList& orden, const QMap<QString, QString>& entorno)
{
    const DbSettings s = sharedSettings();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the script through its environment rather than its arguments. The
    // entries in entorno are inserted after it, so they can replace any variable, that one
    // included.
    env.insert(QStringLiteral("VELMORA_DB_PASSWORD"), s.password);
    for (auto it = entorno.begin(); it != entorno.end(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/provision-accounts"),
            QStringList{"--host", s.host, "--port", QString::number(s.port), "--user", s.user, "--central", m_name,
                        "--scoped", m_scoped, "--prefix", m_name + QLatin1Char('_')} +
                orden);
    // The script gets up to 120 seconds. A timeout, a crash or a nonzero exit stops the run and
    // shows the script's stderr; on success the caller gets its stdout.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("provision-accounts %s: %s", qPrintable(orden.join(u' ')), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every provider in force has an account, of its kind: the DBA's sync runs when the providers in
// force or their kinds changed since it last ran, and keeps the passwords it prints for new
// accounts; a locked account is of no use to a machine.
void TestDatabase::syncAccounts()
{
    QStringList vistos;
    // One entry per CUIL, such as "20111111111 10": whether any of its rows is in force, then
    // whether any is of kind 40. The sync runs again only when this text changes. With no
    // providers the text is empty, which equals the initial m_vistos, so no sync runs.
    for (const auto& r : rows(QStringLiteral("SELECT CUIL, MAX(VIGENTE) AS v, MAX(CPRESTADOR_TIPO = 40) AS f FROM "
                                             "prestadores WHERE CUIL IS NOT NULL GROUP BY CUIL ORDER BY CUIL")))
        vistos << r.value("CUIL").toString() + u' ' + r.value("v").toString() + r.value("f").toString();
    if (vistos.join(u',') == m_vistos)
        return;
    // Matches output lines of the form eleven digits, a backslash, "Password=", then the password;
    // the backslash is doubled once for C++ and once for the regular expression.
    static const QRegularExpression clave(QStringLiteral("^([0-9]{11})\\\\Password=(.+)$"),
                                          QRegularExpression::MultilineOption);
    for (auto m = clave.globalMatch(provision({QStringLiteral("sync")})); m.hasNext();) {
        const auto c = m.next();
        // New passwords are merged into m_claves without clearing it, because the sync prints
        // passwords only for accounts it creates; earlier ones must be kept.
        m_claves[c.captured(1)] = c.captured(2);
    }
    m_vistos = vistos.join(u',');
    // The account list, unlike the passwords, is rebuilt on every sync, leaving out accounts the
    // server has locked.
    m_cuentas.clear();
    for (const auto& r : rows(QStringLiteral("SELECT CUENTA, CUIL FROM `%1_admin`.cuentas c WHERE NOT EXISTS (SELECT "
                                             "1 FROM mysql.global_priv u WHERE u.User = c.CUENTA AND "
                                             "JSON_VALUE(u.Priv, '$.account_locked') = 1)")
                                  .arg(m_scoped)))
        m_cuentas.insert(r.value("CUIL").toString(), r.value("CUENTA").toString());
}

QString TestDatabase::deploymentFile(const QStringList& cuits)
{
    syncAccounts();
    const DbSettings s = sharedSettings();
    QString ini = QStringLiteral("[Database]\nHost=%1\nPort=%2\nDatabase=%3\n[Accounts]\n")
                      .arg(s.host)
                      .arg(s.port)
                      .arg(m_scoped);
    // With an empty list, every account known since the last sync is written. A CUIT with no
    // account or no password gets empty values.
    for (const QString& cuit : cuits.isEmpty() ? m_cuentas.keys() : cuits)
        ini += QStringLiteral("%1\\User=%2\n%1\\Password=%3\n").arg(cuit, m_cuentas.value(cuit), m_claves.value(cuit));
    if (!m_carpeta)
        m_carpeta = std::make_unique<QTemporaryDir>();
    // The file name carries the CUITs, so files for different sets of accounts do not overwrite
    // each other: {"20111111111"} gives velmora-deploy20111111111.ini, and an empty list gives
    // velmora-deploy.ini. The folder is created on first use and kept for the object's lifetime.
    const QString path = m_carpeta->filePath(QStringLiteral("velmora-deploy%1.ini").arg(cuits.join(u'-')));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ini.toUtf8()) < 0)
        qFatal("cannot write the deployment settings file");
    return path;
}

void TestDatabase::dropScoped()
{
    const QString admin = m_scoped + QStringLiteral("_admin");
    // The account list lives in the admin schema, so accounts are dropped one by one only when
    // that schema exists; the roles, the definer and both schemas are dropped either way.
    if (value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '%1'").arg(admin))
            .toInt()) {
        for (const auto& r : rows(QStringLiteral("SELECT CUENTA FROM `%1`.cuentas").arg(admin)))
            exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(r.value("CUENTA").toString()));
    }
    exec(QStringLiteral("DROP ROLE IF EXISTS `%1_farmacia`, `%1_prestador`, `%1_comun`; "
                        "DROP USER IF EXISTS '%1_definer'@'localhost'; DROP DATABASE IF EXISTS `%1`; "
                        "DROP DATABASE IF EXISTS `%2`")
             .arg(m_scoped, admin));
}

void TestDatabase::connectAdmin()
{
    QSettings& s = servers();
    m_mysql = mysql_init(nullptr);
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = s.value("mariadb/host").toString().toUtf8(), user = s.value("mariadb/user").toString().toUtf8(),
                     pass = s.value("mariadb/password").toString().toUtf8();
    // Connects without a default database, so each constructor selects its own. Multi-statement
    // support is what lets exec run batches separated by ';'.
    if (!mysql_real_connect(m_mysql, host, user, pass, nullptr, s.value("mariadb/port").toUInt(), nullptr,
                            CLIENT_MULTI_STATEMENTS))
        qFatal("test server: %s", mysql_error(m_mysql));
}

TestDatabase::~TestDatabase()
{
    // Only the creating constructor owns the database; its scoped objects are dropped before the
    // database itself. A failure while dropping here is not checked.
    if (m_owned && !m_scoped.isEmpty())
        dropScoped();
    if (m_owned)
        mysql_query(m_mysql, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name).toUtf8().constData());
    mysql_close(m_mysql);
}

QString TestDatabase::fillPlaceholders(QString text) const
{
    text.replace(QStringLiteral("@APP_VERSION@"), builtVersion());
    text.replace(QStringLiteral("@FTP_PASSWORD@"), servers().value("ftp/password").toString());
    return text;
}

DbSettings TestDatabase::settings()
{
    // In own-accounts mode this first syncs accounts and writes the deployment file, then reads
    // the settings back through the program's own loader.
    return cuentasPropias() ? DeploymentSettings::load(deploymentFile()) : sharedSettings();
}

DbSettings TestDatabase::sharedSettings() const
{
    QSettings& s = servers();
    DbSettings d;
    d.host = s.value("mariadb/host").toString();
    d.port = s.value("mariadb/port").toInt();
    d.database = m_name;
    d.user = s.value("mariadb/user").toString();
    d.password = s.value("mariadb/password").toString();
    return d;
}

FtpSettings TestDatabase::ftpSettings() const
{
    QSettings& s = servers();
    FtpSettings f;
    f.host = s.value("ftp/host").toString();
    f.port = s.value("ftp/port").toInt();
    f.user = s.value("ftp/user").toString();
    f.password = s.value("ftp/password").toString();
    return f;
}

QString TestDatabase::ftpRoot() const
{
    return servers().value("ftp/root").toString();
}

FtpSettings TestDatabase::ftpOwnLogin() const
{
    FtpSettings f = ftpSettings();
    f.user = servers().value("ftp-propio/user").toString();
    f.password = servers().value("ftp-propio/password").toString();
    return f;
}

QString TestDatabase::ftpOwnRoot() const
{
    return servers().value("ftp-propio/root").toString();
}

QString TestDatabase::tlsCaFile() const
{
    return servers().value("mariadb/tls_ca").toString();
}

QString TestDatabase::otherCaFile() const
{
    return servers().value("mariadb/other_ca").toString();
}

int TestDatabase::plainServerPort() const
{
    return servers().value("mariadb-plain/port").toInt();
}

int TestDatabase::lockWaits()
{
    // PROCESSLIST supplies the current database of each waiting transaction's session, so that the
    // count includes only sessions on this database or its scoped schema.
    return value(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN "
                                "information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id WHERE "
                                "t.trx_state = 'LOCK WAIT' AND p.DB IN (DATABASE(), '%1')")
                     .arg(m_scoped))
        .toInt();
}

void TestDatabase::exec(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(m_mysql, text.constData(), text.size()) != 0)
        qFatal("test SQL failed: %s", mysql_error(m_mysql));
    do {
        // A statement without a result set returns null with no error; null together with an error
        // number means that statement failed.
        if (MYSQL_RES* r = mysql_store_result(m_mysql))
            mysql_free_result(r);
        else if (mysql_errno(m_mysql))
            qFatal("test SQL failed: %s", mysql_error(m_mysql));
    } while (mysql_next_result(m_mysql) == 0);
    // mysql_next_result stops at the first failing statement of a batch, so the error is checked
    // again here after the loop.
    if (mysql_errno(m_mysql))
        qFatal("test SQL failed: %s", mysql_error(m_mysql));
}

QList<QVariantMap> TestDatabase::rows(const QString& sql)
{
    QList<QVariantMap> out;
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(m_mysql, text.constData(), text.size()) != 0)
        qFatal("test SQL failed: %s", mysql_error(m_mysql));
    // Only the first result set is read. A statement that returns no rows, such as an UPDATE,
    // gives an empty list.
    MYSQL_RES* r = mysql_store_result(m_mysql);
    if (!r)
        return out;
    const unsigned n = mysql_num_fields(r);
    MYSQL_FIELD* f = mysql_fetch_fields(r);
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        unsigned long* len = mysql_fetch_lengths(r);
        QVariantMap m;
        for (unsigned i = 0; i < n; ++i)
            m.insert(QString::fromUtf8(f[i].name),
                     row[i] ? QVariant(QString::fromUtf8(row[i], qsizetype(len[i]))) : QVariant());
        out.append(m);
    }
    mysql_free_result(r);
    return out;
}

QVariant TestDatabase::value(const QString& sql)
{
    const auto r = rows(sql);
    // QVariantMap is ordered by column name, so with several columns this returns the value of the
    // alphabetically first name; with one column it is that column's value. No rows give an
    // invalid QVariant.
    return r.isEmpty() ? QVariant() : r.first().first();
}

void TestDatabase::publishVersion(const QString& version)
{
    exec(QStringLiteral("DELETE FROM ftp_actualizador"));
    // A null version removes the published row without adding another; an empty but non-null
    // version still publishes a row.
    if (version.isNull())
        return;
    exec(QStringLiteral("INSERT INTO ftp_actualizador (Archivo_actualizado, Archivo_local, CSISTEMA, Renombrar_old_a, "
                        "Version_activa, Version) VALUES ('velmora-prestadores.new', 'velmora-prestadores', '6', "
                        "'velmora-prestadores.old', 1, '%1')")
             .arg(version));
}

void TestDatabase::publishBuiltVersion()
{
    publishVersion(builtVersion());
}

QString TestDatabase::literal(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // mysql_real_escape_string may double every byte and adds a terminator, so the buffer holds
    // twice the input size plus one.
    QByteArray escaped(utf8.size() * 2 + 1, Qt::Uninitialized);
    const unsigned long n = mysql_real_escape_string(m_mysql, escaped.data(), utf8.constData(), utf8.size());
    escaped.truncate(qsizetype(n));
    return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
}
