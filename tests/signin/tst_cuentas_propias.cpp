// A machine that holds the own database accounts of some providers (a deployment settings file with
// [Accounts]): sign-in and the key change go on as the account of the CUIT typed, reconnecting when
// the connection is another account's; a CUIT without an account on the machine is not found,
// without asking the database; and a provider with an FTP login of its own fetches its settlement
// files with it, and cannot reach another provider's.
#include "data/DeploymentSettings.h"
#include "documents/TfarmaInformes.h"
#include "platform/FtpClient.h"
#include "support/LatencyProxy.h"
#include "support/Session.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kFarmacia = QStringLiteral("30712345671");
const QString kMedico = QStringLiteral("20223456783");
const QString kClinica = QStringLiteral("30546789124");
const QMap<QString, QString> kClave{{kFarmacia, "4321"}, {kMedico, "2468"}, {kClinica, "3579"}};

void escribir(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray leer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCuentasPropias : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<LatencyProxy> proxy;
    std::unique_ptr<Session> s;

    // The window on a machine that holds the accounts of `cuits`, through a proxy that counts the
    // connections and the statements.
    void maquina(const QStringList& cuits)
    {
        proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
        s = std::make_unique<Session>(proxy->through(DeploymentSettings::load(tdb->deploymentFile(cuits))));
        s->stopAnnouncements();
        proxy->cutAtCommand(0);
    }
    // The accounts of the sessions open on the scoped schema, as the server names them.
    QStringList sesiones()
    {
        QStringList out;
        for (const auto& r : tdb->rows(
                 QStringLiteral("SELECT USER FROM information_schema.PROCESSLIST WHERE DB = '%1'").arg(tdb->scopedName())))
            out << r.value("USER").toString();
        return out;
    }
    // Types the CUIT and its key and presses Enter: the chooser is shown, or a message.
    void ingresar(const QString& cuit)
    {
        auto* eCuil = s->control<QLineEdit>("eCuil");
        eCuil->clear();
        Gui::type(eCuil, cuit);
        Gui::type(s->control<QLineEdit>("eClave"), kClave.value(cuit, "1234"));
        Gui::key(s->control<QLineEdit>("eClave"), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        qputenv("VELMORA_TEST_CUENTAS", "1");
        tdb = std::make_unique<TestDatabase>("t_cuentas_propias", true);
    }
    void init() { tdb->publishBuiltVersion(); }
    void cleanup()
    {
        if (s)
            QCOMPARE(s->dialogs->unexpected, QStringList());
        s.reset();
        proxy.reset();
    }

    // The doctor has an account on the server, but not on this machine: as an unknown CUIT, and
    // no statement is sent for it.
    void aCuitWithoutAnAccountHereIsNotFound_data()
    {
        QTest::addColumn<bool>("cambioDeClave");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sign-in") << false << "El CUIT no fue encontrado";
        QTest::newRow("key change") << true << "Su CUIT no se ha encontrado.";
    }
    void aCuitWithoutAnAccountHereIsNotFound()
    {
        QFETCH(bool, cambioDeClave);
        QFETCH(QString, mensaje);
        maquina({kFarmacia, kClinica});
        const int conexiones = proxy->connections();
        if (cambioDeClave) {
            Gui::click(s->control<QPushButton>("Button4"));
            Gui::type(s->control<QLineEdit>("eCuilNuevaClave"), kMedico);
            Gui::type(s->control<QLineEdit>("eClaveAnterior"), kClave[kMedico]);
            Gui::type(s->control<QLineEdit>("eClave1"), "9876");
            Gui::type(s->control<QLineEdit>("eClave2"), "9876");
            Gui::click(s->control<QPushButton>("Button5"));
        } else {
            ingresar(kMedico);
        }
        QCOMPARE(s->dialogs->take(), QStringList{mensaje});
        QCOMPARE(proxy->commands(), 0);
        QCOMPARE(proxy->connections(), conexiones);
        QCOMPARE(tdb->value("SELECT CLAVE_APP FROM prestadores WHERE CUIL = 20223456783").toString(), kClave[kMedico]);
        if (!cambioDeClave) {
            QVERIFY(s->control<QWidget>("Panel34")->isHidden());
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("eCuil"));
            QCOMPARE(s->control<QLineEdit>("eCuil")->selectedText(), kMedico);
        }
    }

    // A machine of a doctor and a pharmacy (the doctor's CUIT is the lower: the connectivity check
    // connects as the doctor). Each CUIT typed lists its branches on a connection of its own
    // account, the only one open on the server; a change of account costs one connection and no
    // statement more. The last one signs in, and its sign-in is logged as its own.
    void aTwoCuitMachineSignsInAsEach_data()
    {
        QTest::addColumn<QStringList>("cuits");
        QTest::addColumn<QList<int>>("conexiones"); // new connections for each
        QTest::newRow("the first account's CUIT") << QStringList{kMedico} << QList<int>{0};
        QTest::newRow("the other's") << QStringList{kFarmacia} << QList<int>{1};
        QTest::newRow("the other's, then the first's again") << QStringList{kFarmacia, kMedico} << QList<int>{1, 1};
    }
    void aTwoCuitMachineSignsInAsEach()
    {
        QFETCH(QStringList, cuits);
        QFETCH(QList<int>, conexiones);
        maquina({kMedico, kFarmacia});
        tdb->exec("DELETE FROM apk_prestadores_eventos");
        QTRY_COMPARE(sesiones(), QStringList{tdb->accountOf(kMedico)});
        for (qsizetype i = 0; i < cuits.size(); ++i) {
            const int antes = proxy->connections();
            proxy->cutAtCommand(0);
            ingresar(cuits[i]);
            QCOMPARE(s->dialogs->take(), QStringList());
            QVERIFY(s->control<QWidget>("Panel34")->isVisible());
            // A closed session may take a moment to leave the server's list.
            QTRY_COMPARE(sesiones(), QStringList{tdb->accountOf(cuits[i])});
            QCOMPARE(proxy->connections() - antes, conexiones[i]);
            // The provider's branches (with the FTP settings, on a change of account), the version.
            QCOMPARE(proxy->commands(), 2);
            if (i + 1 < cuits.size())
                Gui::key(s->control<QComboBox>("ComboBox1"), Qt::Key_Escape);
        }
        s->control<QComboBox>("ComboBox1")->setCurrentIndex(0);
        Gui::click(s->control<QPushButton>("Button48"));
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(s->win->sesion().cuil, cuits.last());
        QCOMPARE(tdb->value("SELECT GROUP_CONCAT(CUIL, ' ', EVENTO) FROM apk_prestadores_eventos").toString(),
                 cuits.last() + " INGRESO");
    }

    // The pharmacy has an FTP login of its own, confined to its folder; the doctor uses the shared
    // one. The FTP settings follow the account of the CUIT typed (read at start-up as the doctor's).
    void eachProviderItsFtpLogin()
    {
        const FtpSettings compartido = tdb->ftpSettings();
        const FtpSettings propio = tdb->ftpOwnLogin();
        tdb->exec(QStringLiteral("DELETE FROM ftp_app; INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, "
                                 "PATH_COMPLETO, VIGENTE) VALUES ('%1', %2, '%3', %4, '/otros/', 1); "
                                 "DELETE FROM farmacia_lotes; INSERT INTO farmacia_lotes (CLOTE, CFARMACIA_ENTREGA, "
                                 "LOTE_DESDE) VALUES ('2023/05', 10450, '2023-05-01')")
                      .arg(compartido.host)
                      .arg(compartido.port)
                      .arg(compartido.user, tdb->literal(compartido.password)));
        tdb->provision({"ftp", "--path", "/", kFarmacia, propio.user}, {{"VELMORA_FTP_PASSWORD", propio.password}});
        const QString lote = QStringLiteral("Farmacia_informes/10450/2023_05/FARMACIA SAN MARTIN -%1.pdf");
        for (const char* parte : {"Resumen", "Detalle"})
            escribir(tdb->ftpOwnRoot() + u'/' + lote.arg(parte), QByteArray("de la farmacia: ") + parte);
        // Another provider's file, in the shared tree.
        const QString ajeno = QStringLiteral("/otros/Prestadores_cierres/20731/2023-05-31/GOMEZ -Detalle.pdf");
        escribir(tdb->ftpRoot() + ajeno, "del médico");

        maquina({kMedico, kFarmacia});
        QCOMPARE(s->db->ftp.user, compartido.user);
        ingresar(kFarmacia);
        QCOMPARE(s->db->ftp.user, propio.user);
        QCOMPARE(s->db->path_ftp, QString("/"));
        Gui::key(s->control<QComboBox>("ComboBox1"), Qt::Key_Escape);
        ingresar(kMedico);
        QCOMPARE(s->db->ftp.user, compartido.user);
        QCOMPARE(s->db->path_ftp, QString("/otros/"));
        Gui::key(s->control<QComboBox>("ComboBox1"), Qt::Key_Escape);
        s->signIn(kFarmacia, kClave[kFarmacia]);
        QCOMPARE(s->db->ftp.user, propio.user);

        // Its files, with its login.
        QTemporaryDir destino;
        s->win->abrirMenuLateral();
        Gui::click(s->control<QPushButton>("SpeedButton11"));
        QTableWidget* grilla = s->win->farmaInformes()->grillaresumenes;
        QCOMPARE(grilla->rowCount(), 1);
        s->dialogs->folders.enqueue(destino.path());
        QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {},
                          grilla->visualRect(grilla->model()->index(0, 0)).center());
        QCOMPARE(s->dialogs->take(),
                 QStringList({"Elija donde desea guardar los archivos:",
                              QString::fromUtf8("Archivos descargados con éxito en ") + destino.path()}));
        QCOMPARE(leer(destino.filePath("FARMACIA SAN MARTIN 2023_05-Resumen.pdf")), "de la farmacia: Resumen");
        QCOMPARE(leer(destino.filePath("FARMACIA SAN MARTIN 2023_05-Detalle.pdf")), "de la farmacia: Detalle");

        // Another provider's file is out of its login's reach; the shared login reaches it.
        for (const FtpSettings& login : {s->db->ftp, compartido}) {
            FtpClient ftp(login);
            QVERIFY(ftp.connectToHost());
            QCOMPARE(ftp.download(ajeno, destino.filePath("ajeno.pdf")), login.user == compartido.user);
        }
    }
};

QTEST_MAIN(TstCuentasPropias)
#include "tst_cuentas_propias.moc"
