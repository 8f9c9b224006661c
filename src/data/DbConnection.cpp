#include "data/DbConnection.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <errmsg.h>
#include <mysql.h>
#include <sys/socket.h>

namespace {

QVariant toVariant(const char* data, unsigned long length, const MYSQL_FIELD& field)
{
    if (!data)
        return QVariant();
    const QByteArray raw(data, qsizetype(length));
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return (field.flags & UNSIGNED_FLAG) ? QVariant(raw.toULongLong()) : QVariant(raw.toLongLong());
    case MYSQL_TYPE_BIT:
        return QVariant(raw.isEmpty() ? 0 : qlonglong(uchar(raw.back())));
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QVariant(raw.toDouble());
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return QVariant(QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyy-MM-dd")));
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: {
        QDateTime dt = QDateTime::fromString(QString::fromLatin1(raw.left(19)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(QMetaType(QMetaType::QDateTime));
    }
    case MYSQL_TYPE_TIME:
        return QVariant(QTime::fromString(QString::fromLatin1(raw.left(8)), QStringLiteral("HH:mm:ss")));
    default:
        if (field.charsetnr == 63 && (field.type == MYSQL_TYPE_BLOB || field.type == MYSQL_TYPE_TINY_BLOB ||
                                      field.type == MYSQL_TYPE_MEDIUM_BLOB || field.type == MYSQL_TYPE_LONG_BLOB))
            return QVariant(raw);
        return QVariant(QString::fromUtf8(raw));
    }
}

} // namespace

DbConnection::~DbConnection()
{
    close();
}

bool DbConnection::open(const DbSettings& s, DbError* error)
{
    close();
    // Nothing stands in for a server, port or database left unnamed (by a configuration file
    // that lacks one): not the local server, not the default port, not a session without a
    // database.
    if (s.host.isEmpty() || s.port <= 0 || s.database.isEmpty()) {
        *error = {CR_CONN_HOST_ERROR, QStringLiteral("no server, port or database named")};
        return false;
    }
    MYSQL* m = mysql_init(nullptr);
    if (!m) {
        *error = {CR_OUT_OF_MEMORY, QStringLiteral("out of memory")};
        return false;
    }
    // Every wait is bounded: the connect, and each read and write of a statement.
    const unsigned connectTimeout = unsigned(s.connectTimeoutSeconds), ioTimeout = unsigned(s.timeoutSeconds);
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &ioTimeout);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    my_bool off = 0;
    mysql_options(m, MYSQL_OPT_RECONNECT, &off);
    // TLS or no connection at all: a server without TLS, or whose certificate does not chain to
    // the deployment's certificate authority, is refused.
    if (s.tls) {
        const QByteArray caFile = s.tlsCaFile.toLocal8Bit();
        my_bool on = 1;
        mysql_options(m, MYSQL_OPT_SSL_ENFORCE, &on);
        mysql_options(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        if (!caFile.isEmpty())
            mysql_options(m, MYSQL_OPT_SSL_CA, caFile.constData());
    } else {
        // Without TLS nothing vouches for the server, so only the methods that prove the password
        // without handing it over: no clear text, and no encryption with a key the server sends.
        mysql_optionsv(m, MARIADB_OPT_RESTRICTED_AUTH, "mysql_native_password,client_ed25519");
    }
    const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), pass = s.password.toUtf8(),
                     db = s.database.toUtf8();
    // CLIENT_FOUND_ROWS: an UPDATE reports the rows it matched, so "no row" means the row is gone.
    // CLIENT_MULTI_STATEMENTS: statements that do not depend on each other travel in one round
    // trip (no value is ever part of a statement's text, so no value can add a statement).
    if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(), db.constData(), unsigned(s.port),
                            nullptr,
                            CLIENT_FOUND_ROWS | CLIENT_MULTI_STATEMENTS)) {
        *error = {mysql_errno(m), QString::fromUtf8(mysql_error(m))};
        mysql_close(m);
        return false;
    }
    m_mysql = m;
    const std::lock_guard lock(m_socketMutex);
    m_socket = int(mysql_get_socket(m));
    return true;
}

void DbConnection::close()
{
    if (m_mysql) {
        {
            const std::lock_guard lock(m_socketMutex);
            m_socket = -1;
        }
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
}

void DbConnection::interrupt()
{
    const std::lock_guard lock(m_socketMutex);
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

namespace {

// A date or time written out, quoted; NULL when it is empty (an invalid one writes nothing).
QString dateLiteral(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

QString DbConnection::literal(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return QString::number(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    // An empty date or time (Qt 6 does not count it as null) is no date: NULL, as the server
    // refuses '' for a date.
    case QMetaType::QDate:
        return dateLiteral(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return dateLiteral(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QTime:
        return dateLiteral(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    default:
        break;
    }
    const QByteArray text = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    QByteArray out(text.size() * 2 + 3, '\0');
    out[0] = '\'';
    // Connector/C escapes by the connection's character set, and doubles quotes instead of using
    // backslashes when the server runs with NO_BACKSLASH_ESCAPES.
    const unsigned long n = mysql_real_escape_string(m_mysql, out.data() + 1, text.constData(), text.size());
    out[qsizetype(n) + 1] = '\'';
    out.truncate(qsizetype(n) + 2);
    return QString::fromUtf8(out);
}

namespace {

// Statements of one batch travel as one text, each on lines of its own (a stored text may end in a
// comment).
const QString kSeparator = QStringLiteral("\n;\n");

// The session's mode without ONLY_FULL_GROUP_BY (MySQL 8's default has it), everything else kept,
// and the mode put back after the statement.
const QString kRelaxGroupBy = QStringLiteral(
    "SET @velmora_sql_mode = @@SESSION.sql_mode, SESSION sql_mode = TRIM(BOTH ',' FROM "
    "REPLACE(CONCAT(',', @@SESSION.sql_mode, ','), ',ONLY_FULL_GROUP_BY,', ','))");
const QString kRestoreGroupBy = QStringLiteral("SET SESSION sql_mode = @velmora_sql_mode");

// One piece of a batch's text: a statement, or the mode change around a partial GROUP BY.
struct Piece
{
    enum class Kind { Statement, Relax, Restore };
    Kind kind;
    int statement; // the statement it belongs to
};

// Why a statement cannot be sent; empty when it can.
QString refusal(const Statement& statement)
{
    const QStringList missing = statement.unbound();
    if (!missing.isEmpty())
        return QStringLiteral("parameter without a value: ") + missing.join(u", ");
    if (SqlText::hasSeparator(statement.sql()))
        return QStringLiteral("a statement holds a ';' of its own");
    return {};
}

} // namespace

bool DbConnection::execute(const DbSettings& settings, const Statement& statement, DbResult* result,
                           DbError* error)
{
    QList<DbResult> results;
    int failed = -1;
    const bool ok = executeBatch(settings, {statement}, &results, error, &failed);
    *result = ok ? results.value(0) : DbResult();
    return ok;
}

bool DbConnection::executeBatch(const DbSettings& settings, const QList<Statement>& statements,
                                QList<DbResult>* results, DbError* error, int* failed)
{
    results->clear();
    *failed = -1;
    QStringList texts;
    QList<Piece> pieces;
    for (int i = 0; i < statements.size(); ++i) {
        const QString why = refusal(statements[i]);
        if (!why.isEmpty()) {
            *error = {0, why};
            *failed = i;
            return false;
        }
    }
    if (!m_mysql && !open(settings, error)) {
        *failed = 0;
        return false;
    }
    for (int i = 0; i < statements.size(); ++i) {
        const Statement& st = statements[i];
        if (st.partialGroupBy()) {
            texts << kRelaxGroupBy;
            pieces.append({Piece::Kind::Relax, i});
        }
        texts << st.render([this](const QVariant& v) { return literal(v); });
        pieces.append({Piece::Kind::Statement, i});
        if (st.partialGroupBy()) {
            texts << kRestoreGroupBy;
            pieces.append({Piece::Kind::Restore, i});
        }
    }
    const QByteArray text = texts.join(kSeparator).toUtf8();
    bool relaxed = false;
    // Stops at the piece `p`: its statement failed, and the session gets its mode back.
    auto stop = [&](int p) {
        *failed = pieces[p].statement;
        discardPendingResults();
        if (relaxed && m_mysql) {
            const QByteArray restore = kRestoreGroupBy.toUtf8();
            if (mysql_real_query(m_mysql, restore.constData(), restore.size()) != 0)
                close(); // a session left in another mode is not used again
        }
        return false;
    };
    if (mysql_real_query(m_mysql, text.constData(), text.size()) != 0) {
        takeError(error);
        return stop(0);
    }
    for (int p = 0;; ++p) {
        DbResult result;
        if (!readResult(&result, error))
            return stop(p);
        if (pieces[p].kind == Piece::Kind::Statement)
            results->append(std::move(result));
        if (pieces[p].kind != Piece::Kind::Statement)
            relaxed = pieces[p].kind == Piece::Kind::Relax;
        if (p + 1 == pieces.size())
            break;
        const int status = mysql_next_result(m_mysql);
        if (status != 0) {
            if (status > 0)
                takeError(error);
            else
                *error = {CR_COMMANDS_OUT_OF_SYNC, QStringLiteral("fewer results than statements")};
            return stop(p + 1);
        }
    }
    discardPendingResults();
    return true;
}

void DbConnection::discardPendingResults()
{
    while (m_mysql && mysql_more_results(m_mysql) && mysql_next_result(m_mysql) == 0) {
        if (MYSQL_RES* res = mysql_store_result(m_mysql))
            mysql_free_result(res);
    }
}

bool DbConnection::readResult(DbResult* result, DbError* error)
{
    *result = DbResult();
    MYSQL_RES* res = mysql_store_result(m_mysql);
    if (!res) {
        if (mysql_field_count(m_mysql) != 0) {
            takeError(error);
            return false;
        }
        result->affectedRows = mysql_affected_rows(m_mysql);
        result->insertId = mysql_insert_id(m_mysql);
        return true;
    }
    result->hasResultSet = true;
    const unsigned count = mysql_num_fields(res);
    const MYSQL_FIELD* fields = mysql_fetch_fields(res);
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD& f = fields[i];
        result->columns.append({QString::fromUtf8(f.name),
                                QString::fromUtf8(f.org_table && *f.org_table ? f.org_table : f.table),
                                (f.flags & PRI_KEY_FLAG) != 0, int(f.type)});
    }
    result->rows.reserve(qsizetype(mysql_num_rows(res)));
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        QList<QVariant> values;
        values.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            values.append(toVariant(row[i], lengths[i], fields[i]));
        result->rows.append(std::move(values));
    }
    mysql_free_result(res);
    return true;
}

void DbConnection::takeError(DbError* error)
{
    *error = {mysql_errno(m_mysql), QString::fromUtf8(mysql_error(m_mysql))};
    const unsigned code = error->code;
    // The connection is gone, or cannot be trusted to carry the next statement: close it so that
    // the next statement connects again. Every error of the client library's own (a lost TLS
    // connection reads as "TLS/SSL error: unexpected eof", not as a lost server), and the
    // server's word that it ended the session.
    constexpr unsigned kConnectionKilled = 1927, kServerShutdown = 1053, kSessionKilled = 3169,
                       kInactivityTimeout = 4031;
    if ((code >= CR_MIN_ERROR && code <= CR_MAX_ERROR) || code == kConnectionKilled || code == kServerShutdown ||
        code == kSessionKilled || code == kInactivityTimeout)
        close();
}
