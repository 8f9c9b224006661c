#pragma once
// The test's own database on the private test server: created fresh from db/schema.sql and
// db/indexes.sql, with helpers to put rows in and read them back. It talks to the server through
// its own admin connection, never through the code under test.
#include "data/DbTypes.h"
#include "platform/FtpClient.h"

#include <QString>
#include <QVariantMap>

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

    // Connection settings for the client under test: this database on the test server.
    DbSettings settings() const;
    // The test FTP server, and the folder it serves.
    FtpSettings ftpSettings() const;
    QString ftpRoot() const;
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
    // How many sessions on this database wait for a row lock that another transaction holds.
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

    st_mysql* m_mysql = nullptr;
    QString m_name;
    bool m_owned = true;
};
