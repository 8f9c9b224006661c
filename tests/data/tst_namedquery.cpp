// The data module's named queries against a real server.
#include "data/TSeguridad.h"
#include "support/LatencyProxy.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {
// The one message the shown failures put on screen, whatever the cause: a lost connection, a
// refused statement, a duplicate key or an unreachable server.
const QString kError = QString::fromUtf8("Error, revise su conexión a internet.");
}

class TstNamedQuery : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Rebuilt in init with the test database's settings, so each test function starts from a new
    // connection.
    std::unique_ptr<TSeguridad> db;
    // Set in init. Its take() returns the messages shown so far and leaves the list empty, which
    // the later isEmpty checks rely on.
    ScriptedDialogs* dialogs = nullptr;

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_namedquery");
        // Created once for all test functions. The defaults (QTY 5, NOTE 'sin nota') are what
        // insertNamesOnlyTheColumnsSet expects for columns it leaves unset.
        tdb->exec("CREATE TABLE items (ID INT PRIMARY KEY, NAME VARCHAR(50), QTY INT NOT NULL DEFAULT 5, "
                  "NOTE VARCHAR(20) NOT NULL DEFAULT 'sin nota', PRICE DOUBLE, FROM_DATE DATE)");
    }
    void init()
    {
        dialogs = &ScriptedDialogs::install();
        // Every test function starts from the same three rows: QTY sums to 6, row 1 alone has a
        // date, and row 3 has no price.
        tdb->exec("DELETE FROM items; INSERT INTO items VALUES (1,'uno',1,'a',1.5,'2026-01-02'),"
                  "(2,'dos',2,'b',2.25,NULL),(3,'tres',3,'c',NULL,NULL)");
        db = std::make_unique<TSeguridad>(tdb->settings());
    }
    void cleanup() { db.reset(); }

    void storedQueriesCarryTheirLines()
    {
        // The stored texts keep their lines as written. The line at index 1 of
        // ftp_archivo_actualizar keeps its double space, and qAux starts with no text.
        QCOMPARE(db->qPrestadores.sqlLines(),
                 QStringList({"select * FROM prestadores WHERE CUIL= :cuil", "AND VIGENTE=1", "ORDER BY CPRESTADOR ASC"}));
        QCOMPARE(db->ftp_archivo_actualizar.sqlLines().at(1), QString("WHERE version_activa = 1  AND csistema = 6"));
        QCOMPARE(db->qNovedades.sqlLines().size(), 14);
        QVERIFY(db->qAux.sqlLines().isEmpty());
    }

    void repeatedParameterIsBoundOnce()
    {
        NamedQuery& q = db->qAux;
        // The same name appears twice in the text. A single setParam fills both places, and only
        // row 2 (NOTE 'b') matches.
        q.setSql("SELECT ID FROM items WHERE NAME = :n OR NOTE = :n ORDER BY ID");
        q.setParam("n", "b");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asInteger("ID"), 2);
    }

    void typedReadsByColumnName()
    {
        NamedQuery& q = db->qAux;
        q.setSql("SELECT * FROM items ORDER BY ID");
        q.open();
        QCOMPARE(q.recordCount(), 3);
        // The column name is written in lower case here and still finds NAME.
        QCOMPARE(q.asString("name"), QString("uno"));
        QCOMPARE(q.asLargeInt("QTY"), 1);
        QCOMPARE(q.asFloat("PRICE"), 1.5);
        QCOMPARE(q.asDateTime("FROM_DATE").date(), QDate(2026, 1, 2));
        q.next();
        // The second row's NULL date reads as null. After the third row, one more next() reaches
        // eof.
        QVERIFY(q.isNull("FROM_DATE"));
        q.next();
        q.next();
        QVERIFY(q.eof());
    }

    // A second open() on an open query keeps the rows already read, so the new value of :id takes
    // effect only after close().
    void openingAnOpenQueryDoesNothing()
    {
        NamedQuery& q = db->qAux;
        q.setSql("SELECT ID FROM items WHERE ID = :id");
        q.setParam("id", 1);
        q.open();
        q.setParam("id", 2);
        q.open();
        QCOMPARE(q.asInteger("ID"), 1);
        q.close();
        q.open();
        QCOMPARE(q.asInteger("ID"), 2);
    }

    // The extra condition is joined with AND to the whole of the existing WHERE. If it were
    // appended bare, "QTY = 5 OR ID = 1 AND NAME LIKE ..." would match rows 4 and 5, and LIMIT 1
    // would give 4. The grouped form matches only 5 ('d''arcy'). The quote is bound as a value, so
    // no message appears.
    void extraConditionWithAQuoteKeepsTheLimit()
    {
        tdb->exec("INSERT INTO items (ID, NAME) VALUES (4, 'd''artagnan'), (5, 'd''arcy')");
        NamedQuery& q = db->qAux;
        q.setSql("SELECT ID FROM items\nWHERE QTY = 5 OR ID = 1\nORDER BY ID\nLIMIT 1");
        q.setCondition("NAME LIKE :p");
        q.setParam("p", "%d'arc%");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asInteger("ID"), 5);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void replacingALine()
    {
        NamedQuery& q = db->qAux;
        q.setSql("SELECT ID FROM items\nWHERE ID = 1");
        // Lines are counted from 0, so index 1 is the WHERE line.
        q.replaceLine(1, "WHERE ID = 3");
        q.open();
        QCOMPARE(q.asInteger("ID"), 3);
    }

    // The INSERT built by post() names only ID and NAME, so QTY and NOTE take the table defaults.
    // The NAME with a quote, a semicolon and a comment marker is stored exactly as given, and the
    // row count goes from 3 to 4.
    void insertNamesOnlyTheColumnsSet()
    {
        NamedQuery& q = db->qAux;
        q.setSql("SELECT * FROM items ORDER BY ID DESC LIMIT 1");
        q.open();
        q.append();
        q.setField("ID", 10);
        q.setField("NAME", "O'Higgins; DROP TABLE items; --");
        q.post();
        const auto rows = tdb->rows("SELECT NAME, QTY, NOTE FROM items WHERE ID = 10");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["NAME"].toString(), QString("O'Higgins; DROP TABLE items; --"));
        QCOMPARE(rows[0]["QTY"].toString(), QString("5"));
        QCOMPARE(rows[0]["NOTE"].toString(), QString("sin nota"));
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items").toInt(), 4);
    }

    // The filter leaves rows 2 and 3, and edit() works on the current row, 2. Afterwards only row
    // 2's NOTE has changed, and its NAME is still the one it had.
    void updateByPrimaryKeyChangesOneRow()
    {
        NamedQuery& q = db->qAux;
        q.setSql("SELECT * FROM items WHERE QTY >= :q ORDER BY ID");
        q.setParam("q", 2);
        q.open();
        q.edit();
        q.setField("NOTE", "cambiado");
        q.post();
        QCOMPARE(q.asString("NOTE"), QString("cambiado"));
        const auto rows = tdb->rows("SELECT ID, NOTE, NAME FROM items ORDER BY ID");
        QCOMPARE(rows[0]["NOTE"].toString(), QString("a"));
        QCOMPARE(rows[1]["NOTE"].toString(), QString("cambiado"));
        QCOMPARE(rows[1]["NAME"].toString(), QString("dos"));
        QCOMPARE(rows[2]["NOTE"].toString(), QString("c"));
    }

    // An empty date, date and time or time (read from a NULL column, say) is written as NULL:
    // the server refuses '' for a date.
    void emptyDatesAreWrittenAsNull_data()
    {
        QTest::addColumn<QVariant>("empty");
        QTest::newRow("date") << QVariant(QDate());
        QTest::newRow("date and time") << QVariant(QDateTime());
        QTest::newRow("time") << QVariant(QTime());
    }
    // execSql with an empty date value must leave no message, write the other column, and leave
    // FROM_DATE NULL.
    void emptyDatesAreWrittenAsNull()
    {
        QFETCH(QVariant, empty);
        NamedQuery& q = db->qAux;
        q.setSql("UPDATE items SET FROM_DATE = :d, NOTE = 'con fecha vacia' WHERE ID = 1");
        q.setParam("d", empty);
        q.execSql();
        QCOMPARE(dialogs->messages, QStringList());
        const auto rows = tdb->rows("SELECT NOTE, FROM_DATE FROM items WHERE ID = 1");
        QCOMPARE(rows[0]["NOTE"].toString(), QString("con fecha vacia"));
        QVERIFY(rows[0]["FROM_DATE"].isNull());
    }

    // After disconnectDb, the next open() connects again on its own, with no message.
    void reconnectsAfterCloseWithoutAMessage()
    {
        db->connectDb();
        QVERIFY(db->connected());
        db->disconnectDb();
        QVERIFY(!db->connected());
        db->qAux.setSql("SELECT COUNT(*) AS N FROM items");
        db->qAux.open();
        QCOMPARE(db->qAux.asInteger("N"), 3);
        QVERIFY(db->connected());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // The connection id is read and the query closed before another connection kills it. The first
    // open afterwards fails once with the message and ends the operation. The open after that runs
    // on a new connection with a different id and shows nothing.
    void reconnectsAfterTheServerDroppedTheConnection()
    {
        db->qAux.setSql("SELECT CONNECTION_ID() AS ID");
        db->qAux.open();
        const QString id = db->qAux.asString("ID");
        db->qAux.close();
        tdb->exec("KILL " + id);
        bool after = false;
        runOperation([&] {
            db->qAux.open(); // the lost connection: one message, the operation stops
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(dialogs->take(), QStringList{kError});
        db->qAux.open();
        QVERIFY(db->qAux.asString("ID") != id);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // An unknown column ends the operation at execSql with the message, and no row changes.
    void rejectedStatementShowsTheMessageAndStops()
    {
        bool after = false;
        runOperation([&] {
            db->qAux.setSql("UPDATE items SET NO_SUCH_COLUMN = 1");
            db->qAux.execSql();
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(dialogs->take(), QStringList{kError});
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items").toInt(), 3);
    }

    // The test server checks GROUP BY as MySQL 8 does by default: the stored texts that select
    // columns their GROUP BY does not name are refused as they stand, and run through their query
    // with the mode off for that statement only.
    void partialGroupByRunsUnderOnlyFullGroupBy_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("qFarmaInformes") << "qFarmaInformes" << "cprestador" << QVariant(10450);
        QTest::newRow("qHistorialConsultas") << "qHistorialConsultas" << "CPRESTADOR" << QVariant(20731);
        QTest::newRow("qBusquedaSoloDni") << "qBusquedaSoloDni" << "dni" << QVariant("28456789");
    }
    void partialGroupByRunsUnderOnlyFullGroupBy()
    {
        QFETCH(QString, query);
        QFETCH(QString, parameter);
        QFETCH(QVariant, value);
        // This test relies on the server's global mode including ONLY_FULL_GROUP_BY.
        QVERIFY(tdb->value("SELECT @@GLOBAL.sql_mode").toString().contains("ONLY_FULL_GROUP_BY"));
        NamedQuery* q = nullptr;
        for (NamedQuery* candidate : {&db->qFarmaInformes, &db->qHistorialConsultas, &db->qBusquedaSoloDni}) {
            if (candidate->name() == query)
                q = candidate;
        }
        QVERIFY(q);

        NamedQuery& plain = db->qAux;
        // The same text run through qAux as it stands must be refused with error 1055.
        plain.setSql(q->sqlText());
        plain.setParam(parameter, value);
        unsigned refused = 0;
        try {
            plain.open();
        } catch (const OperationAborted& abort) {
            refused = abort.error().code;
        }
        QCOMPARE(refused, 1055u); // ER_WRONG_FIELD_WITH_GROUP

        q->setParam(parameter, value);
        // The stored query itself opens without error and shows no message.
        QVERIFY(runGuarded([&] { q->open(); }));
        QCOMPARE(dialogs->take(), QStringList());
        q->close();
        // The session is back in the server's mode for the statements that follow.
        plain.setSql("SELECT @@SESSION.sql_mode AS MODO");
        plain.open();
        QVERIFY(plain.asString("MODO").contains("ONLY_FULL_GROUP_BY"));
    }

    // clearParams leaves :id unbound, so execSql aborts before anything reaches the table, and the
    // count stays 3.
    void unboundParameterIsRefused()
    {
        bool aborted = false;
        try {
            db->qAux.setSql("DELETE FROM items WHERE ID = :id");
            db->qAux.clearParams();
            db->qAux.execSql();
        } catch (const OperationAborted&) {
            aborted = true;
        }
        QVERIFY(aborted);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items").toInt(), 3);
    }

    // A statement of the program's own through qAux leaves the query closed and empty, and the
    // next one carries only its own values: one left by an earlier statement is never sent.
    void auxStatementCarriesOnlyItsOwnValues()
    {
        {
            // When q leaves its scope, qAux is left closed and with no text.
            AuxStatement q(*db, "SELECT NAME FROM items WHERE ID = :id", {{"id", 2}});
            q->open();
            QCOMPARE(q->asString("NAME"), QString("dos"));
        }
        QVERIFY(!db->qAux.isOpen());
        QVERIFY(db->qAux.sqlLines().isEmpty());
        bool aborted = false;
        try {
            // An empty value list does not reuse the 2 bound above. The DELETE aborts on the
            // unbound :id, and all three rows remain.
            AuxStatement q(*db, "DELETE FROM items WHERE ID = :id", {});
            q->execSql();
        } catch (const OperationAborted&) {
            aborted = true;
        }
        QVERIFY(aborted);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items").toInt(), 3);
    }

    // The duplicate key aborts before commit(). When t leaves scope, the DELETE of row 1 is
    // undone, so the count stays 3.
    void transactionRollsBackWhenNotCommitted()
    {
        runOperation([&] {
            Transaction t(*db);
            db->qAux.setSql("DELETE FROM items WHERE ID = 1");
            db->qAux.execSql();
            db->qAux.setSql("INSERT INTO items (ID) VALUES (2)"); // duplicate key
            db->qAux.execSql();
            t.commit({});
        });
        QCOMPARE(dialogs->take(), QStringList{kError});
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items").toInt(), 3);
    }

    // Statements queued in a batch reach the server as one command, and each brings back its own
    // rows or counts.
    void batchKeepsEachResultInOneRoundTrip()
    {
        // A proxy with no delay, so the test can count the commands that reach the server and cut
        // or lose them.
        LatencyProxy proxy(tdb->settings().port, 0);
        TSeguridad viaProxy(proxy.through(tdb->settings()));
        NamedQuery& q = viaProxy.qAux;
        q.setSql("SELECT ID, NAME FROM items WHERE ID >= :desde ORDER BY ID");
        q.setParam("desde", 2);
        viaProxy.connectDb();
        // 0 sets no cut, so commands() counts only the batch: it must be exactly 1.
        proxy.cutAtCommand(0);
        Batch b(viaProxy);
        const int abrir = b.open(q);
        // The bound value holds a quote and a semicolon. It is stored exactly as given, and the
        // statement count is not split.
        const int cambiar = b.add(Statement("UPDATE items SET NAME = :n WHERE ID IN (1, 2)").bind("n", "o'k;"));
        const int insertar = b.add(Statement("INSERT INTO items (ID) VALUES (4)"));
        const int contar = b.add(Statement("SELECT COUNT(*), MAX(NAME) FROM items"));
        b.run();
        QCOMPARE(proxy.commands(), 1);
        // -1 means no statement failed.
        QCOMPARE(b.failed(), -1);
        QVERIFY(q.isOpen());
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.asString("NAME"), QString("dos")); // read before the update that follows it
        QCOMPARE(b.result(abrir).rows.size(), 2);
        QCOMPARE(b.result(cambiar).affectedRows, 2u);
        QCOMPARE(b.result(insertar).affectedRows, 1u);
        // MAX(NAME) is 'tres': the inserted row 4 has a NULL NAME, and 'o'k;' sorts before 'tres'.
        QCOMPARE(b.result(contar).rows.value(0).value(0).toInt(), 4);
        QCOMPARE(b.result(contar).rows.value(0).value(1).toString(), QString("tres"));
        QCOMPARE(tdb->value("SELECT NAME FROM items WHERE ID = 2").toString(), QString("o'k;"));
        QCOMPARE(dialogs->take(), QStringList());
    }

    // An error stops the statements after it, is the failing statement's, and the transaction
    // the batch opened leaves nothing written.
    void batchErrorStopsTheRest_data()
    {
        QTest::addColumn<int>("fallida");
        QTest::newRow("first write") << 1;
        QTest::newRow("middle") << 2;
        QTest::newRow("last write") << 3;
    }
    // `fallida` chooses which of the three writes is replaced by a duplicate insert of ID 2.
    // b.failed() must then equal that index, so the writes sit at indices 1 to 3 of the batch.
    void batchErrorStopsTheRest()
    {
        QFETCH(int, fallida);
        const QStringList escrituras{"DELETE FROM items WHERE ID = 1", "UPDATE items SET QTY = 50",
                                     "INSERT INTO items (ID) VALUES (7)"};
        bool after = false;
        // Starts at -2 so that neither "no failure" (-1) nor any statement index can match by
        // accident.
        int failed = -2;
        bool ran = true;
        runOperation([&] {
            Batch b(*db);
            Transaction t(*db, b);
            for (int i = 1; i <= 3; ++i)
                b.add(Statement(i == fallida ? "INSERT INTO items (ID) VALUES (2)" : escrituras[i - 1]));
            // @despues still being NULL afterwards shows that this statement never ran.
            b.add(Statement("SET @despues = 1"));
            try {
                b.run();
            } catch (const OperationAborted&) {
                failed = b.failed();
                ran = b.ran(fallida);
                // Rethrown so that runOperation still shows the message and `after` stays false.
                throw;
            }
            after = true;
            t.commit({});
        });
        QVERIFY(!after);
        QCOMPARE(failed, fallida);
        QVERIFY(!ran);
        QCOMPARE(dialogs->take(), QStringList{kError});
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items").toInt(), 3);
        // A QTY sum of 6 shows that the UPDATE to 50, when it ran, was undone along with the rest.
        QCOMPARE(tdb->value("SELECT SUM(QTY) FROM items").toInt(), 6);
        db->qAux.setSql("SELECT @despues AS DESPUES");
        db->qAux.open();
        QVERIFY(db->qAux.isNull("DESPUES"));
    }

    // A stored text with a partial GROUP BY rides in a batch too, and the session gets the
    // server's mode back whether it ran or failed.
    void batchWithPartialGroupBy_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("fails");
        QTest::newRow("runs") << "" << false;
        QTest::newRow("fails") << "NO_SUCH_COLUMN = 1" << true;
    }
    // An empty condition runs the stored query. NO_SUCH_COLUMN makes it fail. Either way, the
    // session's mode must include ONLY_FULL_GROUP_BY afterwards.
    void batchWithPartialGroupBy()
    {
        QFETCH(QString, condition);
        QFETCH(bool, fails);
        LatencyProxy proxy(tdb->settings().port, 0);
        TSeguridad viaProxy(proxy.through(tdb->settings()));
        viaProxy.connectDb();
        proxy.cutAtCommand(0);
        NamedQuery& q = viaProxy.qHistorialConsultas;
        q.setParam("CPRESTADOR", 20731);
        q.setCondition(condition);
        Batch b(viaProxy);
        b.open(q);
        const int modo = b.add(Statement("SELECT @@SESSION.sql_mode"));
        DbError error;
        // runQuietly reports success as a bool and fills `error` instead of showing a message.
        QCOMPARE(b.runQuietly(&error), !fails);
        QCOMPARE(proxy.commands(), fails ? 2 : 1); // a failure puts the mode back on its own
        if (!fails)
            QVERIFY(b.result(modo).rows.value(0).value(0).toString().contains("ONLY_FULL_GROUP_BY"));
        // The query is left open only when the batch ran.
        QCOMPARE(q.isOpen(), !fails);
        viaProxy.qAux.setSql("SELECT @@SESSION.sql_mode AS MODO");
        viaProxy.qAux.open();
        QVERIFY(viaProxy.qAux.asString("MODO").contains("ONLY_FULL_GROUP_BY"));
    }

    // The answer to a write's COMMIT lost on the way back (the COMMIT alone, or closing a batch):
    // the write's own check, on a new connection, finds it stored, and the operation goes on
    // without a message. A COMMIT that never reached the server is found not stored: the message,
    // nothing written. A statement the server refused stopped the COMMIT: nothing is asked.
    void lostAnswerToACommit_data()
    {
        QTest::addColumn<bool>("enLote");
        QTest::addColumn<int>("corte"); // 0: none; k > 0: before command k; k < 0: after command -k
        QTest::addColumn<bool>("rechazada");
        QTest::addColumn<bool>("grabada");
        QTest::addColumn<int>("preguntas");
        // START, INSERT, COMMIT: three commands; in a batch, one.
        QTest::newRow("alone, answer lost") << false << -3 << false << true << 1;
        QTest::newRow("alone, cut before") << false << 3 << false << false << 1;
        QTest::newRow("batch, answer lost") << true << -1 << false << true << 1;
        QTest::newRow("batch, cut before") << true << 1 << false << false << 1;
        QTest::newRow("batch, refused") << true << 0 << true << false << 0;
    }
    // In "alone, answer lost", -3 loses the answer to the COMMIT, the third command. The check is
    // asked once and finds row 9, so the operation goes on and the table holds 4 rows. In "batch,
    // refused", the duplicate ID 2 fails the INSERT, the COMMIT is never sent, and the check is
    // never asked.
    void lostAnswerToACommit()
    {
        QFETCH(bool, enLote);
        QFETCH(int, corte);
        QFETCH(bool, rechazada);
        QFETCH(bool, grabada);
        QFETCH(int, preguntas);
        LatencyProxy proxy(tdb->settings().port, 0);
        TSeguridad viaProxy(proxy.through(tdb->settings()));
        viaProxy.connectDb();
        // A negative corte loses the answer to command -corte. Zero or a positive value cuts
        // before that command, with 0 meaning no cut.
        corte < 0 ? proxy.loseAnswerTo(-corte) : proxy.cutAtCommand(corte);
        int preguntadas = 0;
        // Counts each time the transaction asks whether the write was stored. The check compares
        // the count of rows with ID 9 against 1.
        const StoredCheck encontrada = [&] {
            ++preguntadas;
            return rowsStored(viaProxy, Statement("SELECT COUNT(*) FROM items WHERE ID = 9"), 1)();
        };
        const Statement insertar(rechazada ? "INSERT INTO items (ID) VALUES (2)"
                                           : "INSERT INTO items (ID) VALUES (9)");
        bool siguio = false;
        runOperation([&] {
            if (enLote) {
                Batch b(viaProxy);
                Transaction t(viaProxy, b);
                b.add(insertar);
                // The COMMIT and its check go into the batch, so start, insert and commit travel
                // as a single command.
                t.commitIn(b, encontrada);
                b.run();
            } else {
                Transaction t(viaProxy);
                viaProxy.execute(insertar);
                t.commit(encontrada);
            }
            siguio = true;
        });
        QCOMPARE(siguio, grabada);
        QCOMPARE(preguntadas, preguntas);
        QCOMPARE(dialogs->take(), grabada ? QStringList() : QStringList{kError});
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items WHERE ID = 9").toInt(), grabada ? 1 : 0);
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM items").toInt(), grabada ? 4 : 3);
        // The check read on a connection of its own.
        QCOMPARE(proxy.connections(), 1 + preguntas);
    }

    void aStatementWithASeparatorIsRefused()
    {
        runOperation([&] {
            Batch b(*db);
            b.add(Statement("UPDATE items SET QTY = 0"));
            // A statement that contains ';' is refused. The QTY sum of 6 shows that the UPDATE
            // queued before it left no change either.
            b.add(Statement("SELECT 1; DELETE FROM items"));
            b.run();
        });
        QCOMPARE(dialogs->take(), QStringList{kError});
        QCOMPARE(tdb->value("SELECT SUM(QTY) FROM items").toInt(), 6);
    }

    void ftpSettingsRead()
    {
        // With no rows in ftp_app, reading the settings leaves the host and path empty.
        tdb->exec("DELETE FROM ftp_app");
        db = std::make_unique<TSeguridad>(tdb->settings());
        db->readFtpSettings();
        QVERIFY(db->ftp.host.isEmpty());
        QVERIFY(db->path_ftp.isEmpty());
        tdb->exec("INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, PATH_COMPLETO, PATH_ACTUA, VIGENTE) VALUES "
                  "('old.example', 21, 'x', 'y', '/viejo', '/a', 0), ('127.0.0.1', 2121, 'velmora', 'pw', '/liq', '/act', 1)");
        db = std::make_unique<TSeguridad>(tdb->settings());
        db->readFtpSettings();
        QCOMPARE(db->ftp.host, QString("127.0.0.1"));
        QCOMPARE(db->ftp.port, 2121);
        QCOMPARE(db->ftp.user, QString("velmora"));
        QCOMPARE(db->ftp.password, QString("pw"));
        QCOMPARE(db->path_ftp, QString("/liq"));
        QVERIFY(db->connected());
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A server nobody listens on: exactly one message, no FTP settings, and not connected.
    void unreachableServerShowsOneMessage()
    {
        DbSettings dead = tdb->settings();
        dead.port = 1; // nothing listens there
        db = std::make_unique<TSeguridad>(dead);
        db->readFtpSettings();
        QCOMPARE(dialogs->take(), QStringList{kError});
        QVERIFY(db->ftp.host.isEmpty());
        QVERIFY(!db->connected());
    }
};

QTEST_GUILESS_MAIN(TstNamedQuery)
#include "tst_namedquery.moc"
