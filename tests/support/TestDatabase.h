#pragma once
// The test's own database on the private test server: created fresh from db/schema.sql and
// db/indexes.sql, with helpers to put rows in and read them back. It talks to the server through
// its own admin connection, never through the code under test.
//
// In the own-accounts mode of a test run (VELMORA_TEST_CUENTAS=1) the database also gets a scoped
// schema of its own (db/scoped.sql, by scripts/provision-accounts) and every provider in force an
// account of its own; the program then connects as a machine that holds all those accounts, through
// a deployment settings file with [Accounts]. The database's name then ends in "_c", so that both
// modes of a test may run at once on one server.
#include "data/DbTypes.h"
#include "platform/FtpClient.h"

#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

struct st_mysql;

class TestDatabase
{
public:
    // Creates database `name` (dropped first if it exists) from the schema and its indexes; demo
    // data on request.
    explicit TestDatabase(const QString& name, bool withDemo = false);
    // Uses database `name` as another process created it, and leaves it in place.
    struct Existing {};
    TestDatabase(const QString& name, Existing);
    ~TestDatabase();

    // The own-accounts mode of this test run.
    static bool cuentasPropias();

    // Connection settings for the client under test: this database on the test server (in the
    // own-accounts mode, its scoped schema and the accounts, read from the deployment settings
    // file; a provider in force that has no account yet gets one first).
    DbSettings settings();
    // The deployment settings file of the own-accounts mode: a machine that holds the accounts of
    // `cuits` (all when empty).
    QString deploymentFile(const QStringList& cuits = {});
    // The own-accounts mode: the scoped schema, and the account of the provider `cuit`.
    QString scopedName() const { return m_scoped; }
    QString accountOf(const QString& cuit) const { return m_cuentas.value(cuit); }
    // Runs scripts/provision-accounts with `orden` on this database's scoped schema; its output.
    QString provision(const QStringList& orden, const QMap<QString, QString>& entorno = {});
    // The test FTP server, and the folder it serves.
    FtpSettings ftpSettings() const;
    QString ftpRoot() const;
    // A provider's own login on the test FTP server, and the folder it is confined to.
    FtpSettings ftpOwnLogin() const;
    QString ftpOwnRoot() const;
    // The certificate authority of the test server's TLS certificate, and an unrelated one.
    QString tlsCaFile() const;
    QString otherCaFile() const;
    // A second test server, with the same account, that offers no TLS.
    int plainServerPort() const;
    QString name() const { return m_name; }

    // Puts the demo data back as it was loaded (every table emptied first).
    void reloadDemo();
    // The names of the database's tables.
    QStringList tables();

    // Runs statements (several, separated by ';'); fails the test on error.
    void exec(const QString& sql);
    // The rows of a SELECT, each a map from column name to value (NULL as an invalid QVariant).
    QList<QVariantMap> rows(const QString& sql);
    QVariant value(const QString& sql);
    // How many sessions on this database (or its scoped schema) wait for a row lock that another
    // transaction holds.
    int lockWaits();
    // Text as a quoted SQL literal for the test's own statements, escaped as this server reads
    // strings (with or without NO_BACKSLASH_ESCAPES).
    QString literal(const QString& text);

    // Publishes this program's version (system 6) so that signing in does not start an update;
    // another version text, or a null one for no published row at all.
    void publishVersion(const QString& version);
    void publishBuiltVersion();

    // Script text with @APP_VERSION@ and @FTP_PASSWORD@ replaced.
    QString fillPlaceholders(QString text) const;

private:
    void connectAdmin();
    DbSettings sharedSettings() const;
    void dropScoped();
    void syncAccounts();

    st_mysql* m_mysql = nullptr;
    QString m_name;
    bool m_owned = true;
    // The own-accounts mode: the scoped schema, the accounts open and their passwords by CUIT, the
    // providers in force and their kind as the last sync saw them, and the folder of the settings
    // files.
    QString m_scoped;
    QMap<QString, QString> m_cuentas;
    QMap<QString, QString> m_claves;
    QString m_vistos;
    std::unique_ptr<QTemporaryDir> m_carpeta;
};
