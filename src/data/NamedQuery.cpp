/*
 * Gives each named query its SQL text, parameters, copied-out rows and single-row writes on top of
 * TSeguridad. The stored SQL is loaded from a resource at construction, and a missing resource
 * only stops the program once a statement is built. open, openForUpdate and execSql each build a
 * Statement through statementFor, run it through the database module and keep either the rows
 * (takeRows) or the counts (takeCounts). A cursor then walks the copied rows. append or edit, then
 * setField, then post send one INSERT or UPDATE of the columns set and mirror the change in the
 * local rows. AuxStatement borrows the shared query qAux and resets it on both ends.
 */
#include "data/NamedQuery.h"

#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"

#include <QFile>
#include <optional>

namespace {

// Wraps the name in backticks and doubles any backtick inside, e.g. a`b becomes `a``b`.
QString quoteIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + escaped + QLatin1Char('`');
}

} // namespace

// Strips a trailing carriage return from each line, so a file saved with CRLF gives the same
// lines. Drops the one empty line that a final newline leaves, e.g. "SELECT 1\n" gives ["SELECT
// 1"].
std::optional<QStringList> storedSqlLines(const QString& name)
{
    QFile file(QStringLiteral(":/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Values are never spliced into the text: each gets a placeholder numbered by its position (:v0,
// :v1, ...), bound afterwards.
Statement insertStatement(const QString& table, const QList<QPair<QString, QVariant>>& fields)
{
    QStringList names, values;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        names << quoteIdentifier(fields[i].first);
        values << QStringLiteral(":v%1").arg(i);
    }
    Statement statement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteIdentifier(table), names.join(u", "), values.join(u", ")));
    for (qsizetype i = 0; i < fields.size(); ++i)
        statement.bind(QStringLiteral("v%1").arg(i), fields[i].second);
    return statement;
}

// A missing resource is only recorded here; checkStoredSql stops the program when a statement is
// first built, and setSql clears the mark.
NamedQuery::NamedQuery(TSeguridad& db, const QString& name, bool hasStoredSql) : m_db(db), m_name(name)
{
    if (hasStoredSql) {
        const auto lines = storedSqlLines(name);
        m_missingSql = !lines;
        m_lines = lines.value_or(QStringList());
    }
}

void NamedQuery::checkStoredSql() const
{
    if (m_missingSql)
        qFatal("stored SQL of query %s is missing", qPrintable(m_name));
}

void NamedQuery::setSql(const QString& text)
{
    m_missingSql = false;
    m_lines = text.split(QLatin1Char('\n'));
}

void NamedQuery::clearSql()
{
    m_lines.clear();
}

// Pads with empty lines up to index, e.g. index 3 on a two-line query appends two empty lines and
// then sets the last one.
void NamedQuery::replaceLine(int index, const QString& text)
{
    while (m_lines.size() <= index)
        m_lines.append(QString());
    m_lines[index] = text;
}

QString NamedQuery::sqlText() const
{
    return m_lines.join(QLatin1Char('\n'));
}

// Names are lowercased here and in Statement::bind, so "Id" and ":ID" refer to the same parameter.
void NamedQuery::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.toLower(), value);
}

void NamedQuery::clearParams()
{
    m_params.clear();
}

QVariant NamedQuery::param(const QString& name) const
{
    return m_params.value(name.toLower());
}

// An unchanged condition keeps the rows already read, so only a real change costs a new SELECT.
void NamedQuery::setCondition(const QString& condition)
{
    if (condition == m_condition)
        return;
    m_condition = condition;
    close();
}

// Already open means no new read: close first to see fresh rows.
void NamedQuery::open()
{
    if (!m_open)
        takeRows(m_db.execute(openingStatement()));
}

void NamedQuery::openForUpdate()
{
    if (!m_open)
        takeRows(m_db.execute(lockingStatement()));
}

Statement NamedQuery::openingStatement() const
{
    return statementFor(SqlText::joinCondition(sqlText(), m_condition));
}

// FOR UPDATE goes on its own line after the joined condition, which joinCondition may already have
// placed before a trailing ORDER or LIMIT.
Statement NamedQuery::lockingStatement() const
{
    return statementFor(SqlText::joinCondition(sqlText(), m_condition) + QStringLiteral("\nFOR UPDATE"));
}

Statement NamedQuery::execStatement() const
{
    return statementFor(sqlText());
}

// Every statement of the query passes through here. It stops the program if the stored SQL is
// missing, binds every parameter set, and takes the query's name as its operation.
Statement NamedQuery::statementFor(const QString& sql) const
{
    checkStoredSql();
    Statement statement(sql);
    statement.bindAll(m_params);
    statement.setPartialGroupBy(m_partialGroupBy);
    statement.setOperation(m_name);
    return statement;
}

// A new reading replaces all rows, puts the cursor on the first row and drops any pending append
// or edit.
void NamedQuery::takeRows(const DbResult& result)
{
    m_result = result;
    m_open = true;
    m_row = 0;
    m_state = EditState::Browse;
}

void NamedQuery::takeCounts(const DbResult& result)
{
    m_affected = result.affectedRows;
    m_insertId = result.insertId;
}

void NamedQuery::close()
{
    m_open = false;
    m_result = DbResult();
    m_row = 0;
    m_state = EditState::Browse;
}

void NamedQuery::execSql()
{
    takeCounts(m_db.execute(execStatement()));
}

void NamedQuery::first()
{
    m_row = 0;
}

// The cursor stops at recordCount, the position one past the last row that eof reports.
void NamedQuery::next()
{
    if (m_row < recordCount())
        ++m_row;
}

bool NamedQuery::eof() const
{
    return m_row >= recordCount();
}

// Out-of-range indexes are clamped, e.g. with 3 rows moveTo(7) lands on 3 (eof) and moveTo(-1) on
// 0.
void NamedQuery::moveTo(int index)
{
    m_row = qBound(0, index, recordCount());
}

int NamedQuery::columnIndex(const QString& column) const
{
    for (qsizetype i = 0; i < m_result.columns.size(); ++i) {
        if (m_result.columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool NamedQuery::hasColumn(const QString& column) const
{
    return columnIndex(column) >= 0;
}

// During append or edit the edit row is read, so value() shows fields set with setField before
// post. While browsing, there is no row at eof or on an empty result.
const QList<QVariant>* NamedQuery::currentRow() const
{
    if (m_state != EditState::Browse)
        return &m_editRow;
    if (m_row < 0 || m_row >= recordCount())
        return nullptr;
    return &m_result.rows[m_row];
}

// An unknown column stops the program; no current row gives an invalid QVariant.
QVariant NamedQuery::value(const QString& column) const
{
    const int i = columnIndex(column);
    if (i < 0)
        qFatal("query %s has no column %s", qPrintable(m_name), qPrintable(column));
    const QList<QVariant>* row = currentRow();
    return row ? row->at(i) : QVariant();
}

bool NamedQuery::isNull(const QString& column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

// Doubles, dates, date-times and times are formatted through RegionalFormat; all other types use
// QVariant::toString.
QString NamedQuery::asString(const QString& column) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
        return RegionalFormat::formatNumber(v.toDouble());
    case QMetaType::QDate:
        return RegionalFormat::formatDate(v.toDate());
    case QMetaType::QDateTime:
        return RegionalFormat::formatDateTime(v.toDateTime());
    case QMetaType::QTime:
        return RegionalFormat::formatTime(v.toTime());
    default:
        return v.toString();
    }
}

// The 64-bit value is narrowed to int.
int NamedQuery::asInteger(const QString& column) const
{
    return int(asLargeInt(column));
}

// Doubles are truncated toward zero by the cast, e.g. 2.9 gives 2 and -2.9 gives -2. Values that
// do not convert give 0.
qint64 NamedQuery::asLargeInt(const QString& column) const
{
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

double NamedQuery::asFloat(const QString& column) const
{
    return value(column).toDouble();
}

bool NamedQuery::asBoolean(const QString& column) const
{
    return value(column).toLongLong() != 0;
}

// A date-only value becomes the start of that day.
QDateTime NamedQuery::asDateTime(const QString& column) const
{
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// The first column that reports a table names the target of every INSERT and UPDATE that post and
// takeAppended build; it is empty when no column reports one.
QString NamedQuery::tableName() const
{
    for (const DbColumn& c : m_result.columns) {
        if (!c.table.isEmpty())
            return c.table;
    }
    return QString();
}

// One null slot per column; the changed list is reset so that only columns set after this reach
// the INSERT.
void NamedQuery::append()
{
    if (!m_open)
        qFatal("append on closed query %s", qPrintable(m_name));
    m_editRow = QList<QVariant>(m_result.columns.size());
    m_changed.clear();
    m_state = EditState::Insert;
}

void NamedQuery::edit()
{
    if (!m_open || eof())
        qFatal("edit without a current row in query %s", qPrintable(m_name));
    m_editRow = m_result.rows[m_row];
    m_changed.clear();
    m_state = EditState::Edit;
}

// Columns are listed once, in the order first set: setting one twice sends only its last value.
void NamedQuery::setField(const QString& column, const QVariant& value)
{
    if (m_state == EditState::Browse)
        qFatal("setField outside append/edit in query %s", qPrintable(m_name));
    const int i = columnIndex(column);
    if (i < 0)
        qFatal("query %s has no column %s", qPrintable(m_name), qPrintable(column));
    m_editRow[i] = value;
    if (!m_changed.contains(i))
        m_changed.append(i);
}

// Placeholders carry the column index: :vN for new values and :kN for key values. For example,
// changing column 2 of a table keyed by column 0 sends "UPDATE `t` SET `c2` = :v2 WHERE `id` =
// :k0". Key values come from the row as read, not from the edit row, so changing a key column
// still targets the stored row.
void NamedQuery::post(const StoredCheck& stored)
{
    if (m_state == EditState::Browse)
        return;
    Statement statement;
    if (m_state == EditState::Insert) {
        statement = appendedInsert();
    } else {
        if (m_changed.isEmpty()) {
            m_state = EditState::Browse;
            return;
        }
        QStringList sets, keys;
        for (int i : m_changed)
            sets << quoteIdentifier(m_result.columns[i].name) + QStringLiteral(" = :v%1").arg(i);
        for (qsizetype i = 0; i < m_result.columns.size(); ++i) {
            if (m_result.columns[i].primaryKey)
                keys << quoteIdentifier(m_result.columns[i].name) + QStringLiteral(" = :k%1").arg(i);
        }
        if (keys.isEmpty())
            m_db.fail({0, QStringLiteral("the result of %1 has no primary key").arg(m_name)}, m_name);
        statement = Statement(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                  .arg(quoteIdentifier(tableName()), sets.join(u", "), keys.join(u" AND ")));
        for (int i : m_changed)
            statement.bind(QStringLiteral("v%1").arg(i), m_editRow[i]);
        for (qsizetype i = 0; i < m_result.columns.size(); ++i) {
            if (m_result.columns[i].primaryKey)
                statement.bind(QStringLiteral("k%1").arg(i), m_result.rows[m_row][i]);
        }
    }
    statement.setOperation(m_name);
    // Without a result, the write counts as one row and no insert id is known.
    const std::optional<DbResult> result = m_db.executeCommit(statement, stored);
    if (m_state == EditState::Edit && result && result->affectedRows == 0)
        m_db.fail({0, QStringLiteral("the row of %1 to update no longer exists").arg(m_name)}, m_name);
    m_affected = result ? result->affectedRows : 1;
    m_insertId = result ? result->insertId : 0;
    // The local rows follow the write without a reopen: an inserted row is appended and made
    // current, and an edited row is replaced. Columns the server filled (such as generated keys)
    // stay null in the copy.
    if (m_state == EditState::Insert) {
        m_result.rows.append(m_editRow);
        m_row = recordCount() - 1;
    } else {
        m_result.rows[m_row] = m_editRow;
    }
    m_state = EditState::Browse;
}

Statement NamedQuery::appendedInsert() const
{
    QList<QPair<QString, QVariant>> fields;
    for (int i : m_changed)
        fields.append({m_result.columns[i].name, m_editRow[i]});
    Statement statement = insertStatement(tableName(), fields);
    statement.setOperation(m_name);
    return statement;
}

// The append is cancelled once its INSERT is built, so the row never joins the local rows.
Statement NamedQuery::takeAppended()
{
    if (m_state != EditState::Insert)
        qFatal("takeAppended without an appended row in query %s", qPrintable(m_name));
    Statement statement = appendedInsert();
    cancel();
    return statement;
}

// Only pending changes are dropped; the cursor and rows stay as they were.
void NamedQuery::cancel()
{
    m_state = EditState::Browse;
    m_editRow.clear();
    m_changed.clear();
}

// qAux is shared: closing it and clearing every parameter keeps rows or values from an earlier use
// out of this statement. The destructor clears the rows and text but leaves the parameters until
// the next use.
AuxStatement::AuxStatement(TSeguridad& db, const QString& sql, const QList<QPair<QString, QVariant>>& values)
    : m_query(db.qAux)
{
    m_query.close();
    m_query.clearParams();
    m_query.setSql(sql);
    for (const auto& [name, value] : values)
        m_query.setParam(name, value);
}

AuxStatement::~AuxStatement()
{
    m_query.close();
    m_query.clearSql();
}
