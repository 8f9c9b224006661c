// Changing the access key from the sign-in screen.
#include "support/LatencyProxy.h"
#include "support/Session.h"

#include <QLineEdit>
#include <QPushButton>

// Drives the key-change page of the sign-in window through a Session on a test database whose
// providers are reseeded before every test. fill opens the page, checks that it and the CUIT field
// came up, and types the four fields, but never submits, so each test chooses whether Enter or
// Button5 sends the change. keys reads all stored keys in CPRESTADOR order, so one string shows
// which rows were written and which were not. aLostAnswerIsFoundOut swaps in a Session that goes
// through a LatencyProxy, so a statement can be cut before it leaves or have its answer dropped.
class TstRegistro : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;

    // GROUP_CONCAT leaves out NULL keys, so with the seeded rows the result holds only providers
    // 500, 700 and 800, in that order: "1234,5678,1111". Provider 900 has no key and never
    // appears.
    QString keys() { return tdb->value("SELECT GROUP_CONCAT(CLAVE_APP ORDER BY CPRESTADOR) FROM prestadores").toString(); }
    void fill(const QString& cuit, const QString& current, const QString& k1, const QString& k2)
    {
        Gui::click(s->control<QPushButton>("Button4"));
        QCOMPARE(s->win->currentPage()->objectName(), QString("tRegistro"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("eCuilNuevaClave"));
        Gui::type(s->control<QLineEdit>("eCuilNuevaClave"), cuit);
        Gui::key(nullptr, Qt::Key_Return);
        Gui::type(s->control<QLineEdit>("eClaveAnterior"), current);
        Gui::key(nullptr, Qt::Key_Return);
        Gui::type(s->control<QLineEdit>("eClave1"), k1);
        Gui::key(nullptr, Qt::Key_Return);
        // The repeated key is typed last and left unsent; whatever the caller does next is what
        // submits the change.
        Gui::type(s->control<QLineEdit>("eClave2"), k2);
    }

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_registro");
        // Published once for the whole class, so the sign-in at the end of
        // onlyTheFirstBranchGetsTheNewKey meets the version it was built with.
        tdb->publishBuiltVersion();
    }
    void init()
    {
        // Reseeded for every test, so each starts from "1234,5678,1111". CUIT 30711111112 has two
        // branches, 500 with key 1234 and 700 with 5678; 800 is not in force; 900 has no key.
        tdb->exec("DELETE FROM prestadores");
        tdb->exec("INSERT INTO prestadores (CPRESTADOR, PRESTADOR, CUIL, VIGENTE, CPRESTADOR_TIPO, CLAVE_APP) VALUES "
                  "(500, 'FARMACIA CENTRO', 30711111112, 1, 40, 1234),"
                  "(700, 'ORTOPEDIA CENTRO', 30711111112, 1, 10, 5678),"
                  "(800, 'VIEJO', 20111111118, 0, 1, 1111),"
                  "(900, 'SIN CLAVE', 20333333334, 1, 1, NULL)");
        // Built after the seeding, so each test gets a fresh window that reads the seeded rows.
        s = std::make_unique<Session>(*tdb);
    }
    void cleanup() { s.reset(); }

    void onlyTheFirstBranchGetsTheNewKey_data()
    {
        QTest::addColumn<QString>("newKey");
        QTest::addColumn<QString>("stored");
        // Only branch 500, the CUIT's first row, takes the new key; branch 700 keeps 5678. A
        // three-digit key is stored as "987", with no padding.
        QTest::newRow("four digits") << "9876" << "9876,5678,1111";
        QTest::newRow("three digits") << "987" << "987,5678,1111";
    }
    void onlyTheFirstBranchGetsTheNewKey()
    {
        QFETCH(QString, newKey);
        QFETCH(QString, stored);
        fill("30711111112", "1234", newKey, newKey);
        // This Enter, sent from the repeated key's field, is what submits the change.
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Registrado con éxito")});
        QCOMPARE(keys(), stored);
        QCOMPARE(s->win->currentPage()->objectName(), QString("tConexion"));
        QVERIFY(s->win->isPageHidden("tRegistro"));
        for (const char* e : {"eCuilNuevaClave", "eClaveAnterior", "eClave1", "eClave2"})
            QVERIFY(s->control<QLineEdit>(e)->text().isEmpty());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("eCuil"));
        // The new key signs in; a three-digit key is typed with a leading zero.
        s->signIn("30711111112", newKey.rightJustified(4, '0'), 0);
        // The third argument picks the chooser's first entry; landing on 500 shows the new key
        // matched the branch that was changed.
        QCOMPARE(s->win->sesion().cprestador, 500);
    }

    // The connection drops as the key's UPDATE goes out. Cut before it reached the server:
    // nothing changed, and the connection's message. Reached the server, its answer lost: the
    // key is found stored, on a new connection, and the change is told as done.
    void aLostAnswerIsFoundOut_data()
    {
        QTest::addColumn<bool>("reached");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("page");
        QTest::newRow("cut before the update") << false << QString::fromUtf8("Error, revise su conexión a internet.")
                                               << "1234,5678,1111" << "tRegistro";
        QTest::newRow("answer to the update lost")
            << true << QString::fromUtf8("Registrado con éxito") << "9876,5678,1111" << "tConexion";
    }
    void aLostAnswerIsFoundOut()
    {
        QFETCH(bool, reached);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        QFETCH(QString, page);
        // Placed between this test's Session and the server, so its statements can be counted,
        // read back, cut or have their answers dropped.
        LatencyProxy proxy(tdb->settings().port, 0);
        s = std::make_unique<Session>(proxy.through(tdb->settings()));
        fill("30711111112", "1234", "9876", "9876");
        // The provider's reading, then the UPDATE.
        reached ? proxy.loseAnswerTo(2) : proxy.cutAtCommand(2);
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(s->dialogs->take(), QStringList{message});
        // When the UPDATE reached the server, 9876 is stored even though the program never got the
        // server's answer.
        QCOMPARE(keys(), stored);
        QCOMPARE(s->win->currentPage()->objectName(), page);
        // In both cases the key was looked for before anything was told.
        const QList<QByteArray> textos = proxy.commandTexts();
        // Both cases begin by reading the provider and end with the COUNT(*) that checks whether
        // the key is stored.
        QVERIFY(textos.value(0).startsWith("select * FROM prestadores"));
        QVERIFY(textos.last().startsWith("SELECT COUNT(*) FROM prestadores"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("k1");
        QTest::addColumn<QString>("k2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("newKeysEmptied");
        QTest::newRow("unknown CUIT") << "30799999999" << "1234" << "9876" << "9876" << "Su CUIT no se ha encontrado." << false;
        // Provider 800 is not in force, so even its own key 1111 finds no CUIT.
        QTest::newRow("CUIT not in force") << "20111111118" << "1111" << "9876" << "9876" << "Su CUIT no se ha encontrado." << false;
        // 5678 is the key of branch 700 under the same CUIT, and it is still refused.
        QTest::newRow("wrong current key") << "30711111112" << "5678" << "9876" << "9876" << "La clave actual no es correcta." << false;
        QTest::newRow("current key not a number") << "30711111112" << "12a4" << "9876" << "9876" << "La clave actual no es correcta." << false;
        // A provider without a key has none to prove: the insurer gives it one.
        QTest::newRow("provider without a key") << "20333333334" << "0" << "9876" << "9876" << "La clave actual no es correcta." << false;
        QTest::newRow("empty current key") << "30711111112" << "" << "9876" << "9876" << "La clave actual no es correcta." << false;
        QTest::newRow("empty new key") << "30711111112" << "1234" << "" << "" << QString::fromUtf8("Ingrese la nueva clave (sólo números).") << false;
        QTest::newRow("leading zero") << "30711111112" << "1234" << "0987" << "0987" << "La clave no puede comenzar en 0." << false;
        // The only refusal that clears the new keys and puts focus back on eClave1 for them to be
        // typed again.
        QTest::newRow("repetition differs") << "30711111112" << "1234" << "9876" << "9875" << "Las claves no son iguales. Intente de nuevo." << true;
    }
    void refusals()
    {
        QFETCH(QString, cuit);
        QFETCH(QString, current);
        QFETCH(QString, k1);
        QFETCH(QString, k2);
        QFETCH(QString, message);
        QFETCH(bool, newKeysEmptied);
        fill(cuit, current, k1, k2);
        // Submitted with the button rather than Enter.
        Gui::click(s->control<QPushButton>("Button5"));
        QCOMPARE(s->dialogs->take(), QStringList{message});
        // Every refusal leaves all the seeded keys as they were.
        QCOMPARE(keys(), QString("1234,5678,1111"));
        QCOMPARE(s->win->currentPage()->objectName(), QString("tRegistro"));
        // eClave1 is empty either because the refusal cleared it or because the row never typed
        // anything; the other refusals keep what was typed.
        QCOMPARE(s->control<QLineEdit>("eClave1")->text().isEmpty(), newKeysEmptied || k1.isEmpty());
        if (newKeysEmptied)
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("eClave1"));
    }

    void leavingWritesNothing()
    {
        fill("30711111112", "1234", "9876", "9876");
        // Button50 leaves the page: nothing is written, no dialog is shown, the fields are cleared
        // and focus goes back to eCuil.
        Gui::click(s->control<QPushButton>("Button50"));
        QCOMPARE(keys(), QString("1234,5678,1111"));
        QCOMPARE(s->win->currentPage()->objectName(), QString("tConexion"));
        QVERIFY(s->control<QLineEdit>("eCuilNuevaClave")->text().isEmpty());
        QVERIFY(s->dialogs->messages.isEmpty());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("eCuil"));
    }
};

QTEST_MAIN(TstRegistro)
#include "tst_registro.moc"
