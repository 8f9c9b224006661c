#pragma once
// SQL text with named parameters. Values never become part of the text here: a Statement keeps
// them apart and the connection turns each into a literal with its own escaping when it sends it.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace SqlText {

struct Placeholder
{
    qsizetype position; // of the ':'
    qsizetype length;   // ':' and the name
    QString name;       // as written
};

// The `:name` placeholders of a statement, skipping quoted strings, quoted identifiers and comments.
QList<Placeholder> placeholders(const QString& sql);

// The statement holds a ';' outside quotes and comments: it is more than one statement.
bool hasSeparator(const QString& sql);

// Joins an extra condition to a statement's WHERE with AND (adding a WHERE when there is none),
// keeping any trailing GROUP BY, HAVING, ORDER BY or LIMIT after it.
QString joinCondition(const QString& sql, const QString& condition);

// Text cut to a column's length, which counts characters (code points): before a whole character
// as a reader sees it, never inside one (an emoji of two UTF-16 units, a letter and its accent
// written apart).
QString columnText(const QString& text, int length);

} // namespace SqlText

class Statement
{
public:
    Statement() = default;
    explicit Statement(QString sql) : m_sql(std::move(sql)) {}

    const QString& sql() const { return m_sql; }
    // Binds a value to every place its name stands (names compare without regard to case).
    Statement& bind(const QString& name, const QVariant& value);
    void bindAll(const QMap<QString, QVariant>& values);

    // The names the text uses that have no value yet.
    QStringList unbound() const;
    // The text with every placeholder replaced by literal(value). Call only when unbound() is empty.
    QString render(const std::function<QString(const QVariant&)>& literal) const;

    // The statement selects columns its GROUP BY does not name (a stored text that predates
    // ONLY_FULL_GROUP_BY): the connection runs it with that mode off for this statement only.
    void setPartialGroupBy(bool on) { m_partialGroupBy = on; }
    bool partialGroupBy() const { return m_partialGroupBy; }

    // What the statement does, for the diagnostic log: the name of its named query, else its first
    // keyword (fixed text of the program, never a value).
    void setOperation(const QString& name) { m_operation = name; }
    QString operation() const;

private:
    QString m_sql;
    QString m_operation;
    bool m_partialGroupBy = false;
    QMap<QString, QVariant> m_values; // keyed by lower-case name
};
