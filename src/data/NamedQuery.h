#pragma once
// A named query of the data module: its stored SQL lines, named parameters bound by name, the
// rows of its last opening (copied out, so reading them never touches the network), an extra
// server-side condition, and inserting or updating one row of its table.
#include "data/DbTypes.h"
#include "data/SqlText.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <optional>

class TSeguridad;

// The stored SQL lines of the named query `name` (resource ":/sql/<name>.sql"), one per line;
// nullopt when there is none.
std::optional<QStringList> storedSqlLines(const QString& name);

// One new row of `table` naming exactly the columns given, the values bound:
// "INSERT INTO `table` (`column`, ...) VALUES (...)".
Statement insertStatement(const QString& table, const QList<QPair<QString, QVariant>>& fields);

class NamedQuery
{
public:
    // Loads the stored SQL from the resource ":/sql/<name>.sql" when hasStoredSql is true.
    NamedQuery(TSeguridad& db, const QString& name, bool hasStoredSql = true);

    const QString& name() const { return m_name; }

    // The SQL lines. Changing them closes nothing: change them on a closed query.
    const QStringList& sqlLines() const { return m_lines; }
    void setSql(const QString& text);
    void clearSql();
    void replaceLine(int index, const QString& text);
    QString sqlText() const;

    // Binds a value to a named parameter (every place the name stands).
    void setParam(const QString& name, const QVariant& value);
    void clearParams();
    // The value bound to a parameter (invalid when none is).
    QVariant param(const QString& name) const;

    // The extra condition joined to the stored WHERE with AND. It may use its own parameters,
    // bound with setParam. A different condition closes the query so the next open runs it.
    void setCondition(const QString& condition);
    const QString& condition() const { return m_condition; }

    // The stored SELECT groups by fewer columns than it selects: it runs with the session's
    // ONLY_FULL_GROUP_BY off (see Statement::setPartialGroupBy).
    void setPartialGroupBy(bool on) { m_partialGroupBy = on; }

    // Runs the SELECT and keeps its rows; does nothing when the query is already open.
    void open();
    // The same as a locking read (FOR UPDATE): inside a transaction, the rows read stay locked
    // until it ends, so another client reading them for update waits.
    void openForUpdate();
    void close();
    bool isOpen() const { return m_open; }
    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE, or a stored UPDATE).
    void execSql();
    // What open() and execSql() send, for a Batch; and what the batch brings back.
    Statement openingStatement() const;
    Statement lockingStatement() const;
    Statement execStatement() const;
    void takeRows(const DbResult& result);
    void takeCounts(const DbResult& result);
    quint64 rowsAffected() const { return m_affected; }
    quint64 lastInsertId() const { return m_insertId; }

    int recordCount() const { return int(m_result.rows.size()); }
    bool isEmpty() const { return m_result.rows.isEmpty(); }
    void first();
    void next();
    bool eof() const;
    int recNo() const { return m_row; }
    // Moves to the row at index (0-based).
    void moveTo(int index);

    bool hasColumn(const QString& column) const;
    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const;
    QString asString(const QString& column) const;
    int asInteger(const QString& column) const;
    qint64 asLargeInt(const QString& column) const;
    double asFloat(const QString& column) const;
    bool asBoolean(const QString& column) const;
    QDateTime asDateTime(const QString& column) const;

    // Appends an empty row to fill with setField; post() sends one INSERT naming exactly the
    // columns set.
    void append();
    // Starts changing the current row; post() sends one UPDATE of the changed columns,
    // identifying the row by the table's primary key.
    void edit();
    void setField(const QString& column, const QVariant& value);
    // A statement that commits on its own (no transaction open) may say how to find it stored
    // when its answer is lost (see TSeguridad::executeCommit): found, it counts as one row written.
    void post(const StoredCheck& stored = {});
    // The INSERT of the appended row, for a Batch, instead of post(): the row is not kept among
    // the query's rows.
    Statement takeAppended();
    void cancel();

private:
    enum class EditState { Browse, Insert, Edit };

    void checkStoredSql() const;
    Statement statementFor(const QString& sql) const;
    Statement appendedInsert() const;
    int columnIndex(const QString& column) const;
    const QList<QVariant>* currentRow() const;
    QString tableName() const;

    TSeguridad& m_db;
    QString m_name;
    QStringList m_lines;
    bool m_missingSql = false;
    bool m_partialGroupBy = false;
    QMap<QString, QVariant> m_params;
    QString m_condition;
    bool m_open = false;
    DbResult m_result;
    int m_row = 0;
    quint64 m_affected = 0;
    quint64 m_insertId = 0;
    EditState m_state = EditState::Browse;
    QList<QVariant> m_editRow;
    QList<int> m_changed;
};

// One statement of the program's own (no stored text) through the spare query qAux: the query is
// closed, `sql` becomes its text and only `values` are bound. Run it through the query (open,
// execSql, a Batch's execSql); when this ends, the query is closed and its text emptied.
class AuxStatement
{
public:
    AuxStatement(TSeguridad& db, const QString& sql, const QList<QPair<QString, QVariant>>& values);
    ~AuxStatement();
    AuxStatement(const AuxStatement&) = delete;
    AuxStatement& operator=(const AuxStatement&) = delete;

    NamedQuery& operator*() { return m_query; }
    NamedQuery* operator->() { return &m_query; }

private:
    NamedQuery& m_query;
};
