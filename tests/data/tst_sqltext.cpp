// Placeholders and the extra condition, on the text alone.
#include "data/SqlText.h"

#include <QTest>

// Each slot ending in _data fills a table of rows. QtTest then runs the slot of the same name once
// per row, and QFETCH reads that row's columns.
class TstSqlText : public QObject
{
    Q_OBJECT
private slots:
    void placeholders_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "select * from t where a = :a and b=:b_2" << QStringList{"a", "b_2"};
        QTest::newRow("repeated") << "where x = :v or y = :v" << QStringList{"v", "v"};
        // Single quotes, double quotes and backticks each hide a colon. So of the four colons,
        // only the one in :yes counts.
        QTest::newRow("quoted") << "where a = ':no' and b = \"x:no\" and `c:no` = :yes" << QStringList{"yes"};
        // The string stays open past both a backslash-escaped quote and a doubled quote. So both
        // :no stay inside text.
        QTest::newRow("escaped quote") << "where a = 'it\\'s :no' and b = 'o''k :no' and c = :c" << QStringList{"c"};
        QTest::newRow("comments") << "select :a -- :no\n, /* :no */ :b # :no\n" << QStringList{"a", "b"};
        // A double colon is a cast, not a placeholder. The colon in '10:30' is quoted, so only :z
        // counts.
        QTest::newRow("time literal and cast") << "select '10:30', a::int, :z" << QStringList{"z"};
    }
    void placeholders()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QStringList found;
        for (const auto& p : SqlText::placeholders(sql))
            found << p.name;
        // The names are compared in order and with repeats. So the "repeated" row expects one
        // entry for each occurrence of :v.
        QCOMPARE(found, names);
    }

    void hasSeparator_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("separator");
        QTest::newRow("two statements") << "select 1; delete from t" << true;
        QTest::newRow("trailing") << "select 1;" << true;
        // The \' keeps the last string open, so the ; after it is still quoted.
        QTest::newRow("quoted") << "select ';', \";\", `a;b` from t where x = 'a\\';'" << false;
        QTest::newRow("comments") << "select 1 -- ;\n# ;\n/* ; */ from t" << false;
    }
    void hasSeparator()
    {
        QFETCH(QString, sql);
        QFETCH(bool, separator);
        QCOMPARE(SqlText::hasSeparator(sql), separator);
    }

    void joinCondition_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("joined");
        QTest::newRow("where and limit")
            << "SELECT * FROM vademecum\nWHERE VIGENTE=1 OR X=2\nLIMIT 20"
            << "SELECT * FROM vademecum\nWHERE (VIGENTE=1 OR X=2) AND (c = :p)\nLIMIT 20";
        QTest::newRow("no where") << "SELECT * FROM t\nORDER BY a" << "SELECT * FROM t\nWHERE (c = :p)\nORDER BY a";
        QTest::newRow("no where, no tail") << "SELECT * FROM t" << "SELECT * FROM t\nWHERE (c = :p)";
        // The WHERE and LIMIT inside the subquery's parentheses are not clause boundaries. Only
        // the outer ORDER BY starts the tail.
        QTest::newRow("subquery where stays")
            << "SELECT * FROM t WHERE a IN (SELECT b FROM u WHERE c=1 LIMIT 1) ORDER BY a"
            << "SELECT * FROM t WHERE (a IN (SELECT b FROM u WHERE c=1 LIMIT 1)) AND (c = :p)\nORDER BY a";
        QTest::newRow("keyword in text") << "SELECT * FROM t WHERE a = 'ORDER BY x' LIMIT 1"
                                         << "SELECT * FROM t WHERE (a = 'ORDER BY x') AND (c = :p)\nLIMIT 1";
    }
    void joinCondition()
    {
        QFETCH(QString, sql);
        QFETCH(QString, joined);
        QCOMPARE(SqlText::joinCondition(sql, "c = :p"), joined);
        // A null condition returns the text unchanged.
        QCOMPARE(SqlText::joinCondition(sql, QString()), sql);
    }

    void renderRefusesNothingBoundTwice()
    {
        // :a and :A name one parameter, so one bind fills both. The quoted ':a' is neither listed
        // nor replaced.
        Statement s("select :a, :A, ':a'");
        QCOMPARE(s.unbound(), QStringList{"a"});
        s.bind("a", 7);
        QVERIFY(s.unbound().isEmpty());
        QCOMPARE(s.render([](const QVariant& v) { return "<" + v.toString() + ">"; }), QString("select <7>, <7>, ':a'"));
    }

    // A column counts characters: an emoji (two UTF-16 units) is one, and never split.
    void columnText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largo");
        QTest::addColumn<QString>("esperado");
        const QString cara = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("short") << QString::fromUtf8("GÓMEZ") << 50 << QString::fromUtf8("GÓMEZ");
        QTest::newRow("cut") << QString::fromUtf8("GÓMEZ") << 3 << QString::fromUtf8("GÓM");
        // 3 characters are 4 UTF-16 units here, and all of them fit.
        QTest::newRow("emoji at the end kept whole") << ("AB" + cara) << 3 << ("AB" + cara);
        QTest::newRow("emoji after the cut") << ("ABC" + cara) << 3 << QString("ABC");
        // Two emojis already fill a length of 2, so the X is cut.
        QTest::newRow("emojis counted as one each") << (cara + cara + "X") << 2 << (cara + cara);
        // A letter and its accent written apart are two characters to the column, one to a reader:
        // the letter never goes without its accent.
        QTest::newRow("accent written apart, cut between")
            << QString::fromUtf8("ABe\u0301") << 3 << QString("AB");
        QTest::newRow("accent written apart, kept whole")
            << QString::fromUtf8("ABe\u0301") << 4 << QString::fromUtf8("ABe\u0301");
    }
    void columnText()
    {
        QFETCH(QString, texto);
        QFETCH(int, largo);
        QFETCH(QString, esperado);
        QCOMPARE(SqlText::columnText(texto, largo), esperado);
    }
};

// No widgets are used, so main runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TstSqlText)
#include "tst_sqltext.moc"
