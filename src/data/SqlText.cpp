/*
 * Scans MySQL-style text while skipping quoted runs and comments, and uses that to find :name
 * placeholders, statement separators and the top-level WHERE. joinCondition adds an extra
 * condition to the stored WHERE, and columnText cuts text to a number of characters. Statement
 * keeps values bound under lowercased names; render copies the SQL and replaces each placeholder
 * it finds with the text the caller's literal function gives for that value.
 */
#include "data/SqlText.h"

#include "platform/Texto.h"

#include <QRegularExpression>

namespace {

// Names start with a letter or underscore; digits may follow.
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Calls visit(i) for every character index outside quotes and comments.
// Quoted text ('...', "...", `...`) honours backslash escapes and doubled quotes.
template <typename Visit> void scanCode(const QString& s, Visit visit)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        // A quoted run is skipped whole. A backslash skips the next character except inside
        // backticks, and a doubled quote stays inside, e.g. 'it''s' is one run. An unclosed quote
        // runs to the end.
        if (c == u'\'' || c == u'"' || c == u'`') {
            ++i;
            while (i < n) {
                if (s[i] == u'\\' && c != u'`') {
                    i += 2;
                } else if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    ++i;
                }
            }
            continue;
        }
        // A "--" comment needs whitespace or the end of the text after it, so x--1 stays code. A
        // comment stops before the newline.
        if (c == u'#' || (c == u'-' && i + 1 < n && s[i + 1] == u'-' &&
                          (i + 2 == n || s[i + 2].isSpace()))) {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        // An unclosed block comment runs to the end.
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        visit(i);
        ++i;
    }
}

// Whole words only, in any case: WHERE matches "where x" but not "NOWHERE" or "WHERE_ID".
bool keywordAt(const QString& s, qsizetype i, QStringView word)
{
    if (i > 0 && isNameChar(s[i - 1]))
        return false;
    if (s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = i + word.size();
    return after >= s.size() || !isNameChar(s[after]);
}

// Position of the first top-level keyword that follows a WHERE body, at or after `from`.
struct TopLevel
{
    qsizetype where = -1;   // last top-level WHERE
    qsizetype trailer = -1; // first top-level GROUP/HAVING/ORDER/LIMIT/FOR/LOCK after it
};

TopLevel findTopLevel(const QString& s)
{
    static const QStringView trailers[] = {u"GROUP", u"HAVING", u"ORDER", u"LIMIT", u"FOR", u"LOCK"};
    TopLevel t;
    int depth = 0;
    // Depth counts parentheses so that keywords inside subqueries are ignored. A later top-level
    // WHERE resets the trailer, so the result refers to the last WHERE.
    scanCode(s, [&](qsizetype i) {
        const QChar c = s[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (depth != 0 || !isNameStart(c))
            return;
        if (keywordAt(s, i, u"WHERE")) {
            t.where = i;
            t.trailer = -1;
            return;
        }
        if (t.trailer < 0) {
            for (QStringView w : trailers) {
                if (keywordAt(s, i, w)) {
                    t.trailer = i;
                    break;
                }
            }
        }
    });
    return t;
}

} // namespace

namespace SqlText {

// A placeholder is a colon followed by a name start and not preceded by a colon or name character.
// For example, "id = :Id AND t > '10:30'" yields only Id, whose position is that of the colon and
// whose length is 3.
QList<Placeholder> placeholders(const QString& sql)
{
    QList<Placeholder> out;
    qsizetype skipUntil = -1;
    scanCode(sql, [&](qsizetype i) {
        if (i < skipUntil || sql[i] != u':')
            return;
        if (i > 0 && (sql[i - 1] == u':' || isNameChar(sql[i - 1])))
            return;
        if (i + 1 >= sql.size() || !isNameStart(sql[i + 1]))
            return;
        qsizetype end = i + 1;
        while (end < sql.size() && isNameChar(sql[end]))
            ++end;
        out.append({i, end - i, sql.mid(i + 1, end - i - 1)});
        skipUntil = end;
    });
    return out;
}

bool hasSeparator(const QString& sql)
{
    bool found = false;
    scanCode(sql, [&](qsizetype i) { found = found || sql[i] == u';'; });
    return found;
}

// For "SELECT * FROM t WHERE a = 1 ORDER BY b" and "c = :c" this gives "SELECT * FROM t WHERE (a =
// 1) AND (c = :c)\nORDER BY b". Without a WHERE it gives "SELECT * FROM t\nWHERE (c = :c)\nORDER
// BY b". The parentheses keep an OR in either part from binding across the AND.
QString joinCondition(const QString& sql, const QString& condition)
{
    if (condition.trimmed().isEmpty())
        return sql;
    const TopLevel t = findTopLevel(sql);
    const qsizetype end = t.trailer >= 0 ? t.trailer : sql.size();
    const QString tail = sql.mid(end);
    const QString cond = QStringLiteral("(") + condition + QStringLiteral(")");
    if (t.where < 0) {
        return sql.left(end).trimmed() + QStringLiteral("\nWHERE ") + cond +
               (tail.isEmpty() ? QString() : QStringLiteral("\n") + tail);
    }
    const qsizetype bodyStart = t.where + 5;
    const QString body = sql.mid(bodyStart, end - bodyStart).trimmed();
    return sql.left(t.where) + QStringLiteral("WHERE (") + body + QStringLiteral(") AND ") + cond +
           (tail.isEmpty() ? QString() : QStringLiteral("\n") + tail);
}

// Counts characters, not UTF-16 units: a surrogate pair counts once, so "a😀b" at length 2 gives a
// cut at unit 3. That cut is then passed to Texto::inicioDeCaracter.
QString columnText(const QString& text, int length)
{
    qsizetype units = 0;
    for (int characters = 0; characters < length && units < text.size(); ++characters)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate() ? 2 : 1;
    return text.left(Texto::inicioDeCaracter(text, units));
}

} // namespace SqlText

// A later bind of the same name, in any case, replaces the earlier value.
Statement& Statement::bind(const QString& name, const QVariant& value)
{
    m_values.insert(name.toLower(), value);
    return *this;
}

void Statement::bindAll(const QMap<QString, QVariant>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bind(it.key(), it.value());
}

// Without an explicit name, the first word is used in upper case, e.g. "  select ..." gives
// "SELECT"; it is empty when the text starts with no word.
QString Statement::operation() const
{
    if (!m_operation.isEmpty())
        return m_operation;
    static const QRegularExpression firstWord(QStringLiteral("^\\s*(\\w+)"));
    return firstWord.match(m_sql).captured(1).toUpper();
}

// Each unbound name is listed once, compared without case, in order of first appearance and
// spelled as first written.
QStringList Statement::unbound() const
{
    QStringList names;
    for (const auto& p : SqlText::placeholders(m_sql)) {
        if (!m_values.contains(p.name.toLower()) && !names.contains(p.name, Qt::CaseInsensitive))
            names.append(p.name);
    }
    return names;
}

// Unbound placeholders are rendered from an invalid QVariant.
QString Statement::render(const std::function<QString(const QVariant&)>& literal) const
{
    QString out;
    qsizetype pos = 0;
    for (const auto& p : SqlText::placeholders(m_sql)) {
        out += QStringView(m_sql).mid(pos, p.position - pos);
        out += literal(m_values.value(p.name.toLower()));
        pos = p.position + p.length;
    }
    out += QStringView(m_sql).mid(pos);
    return out;
}
