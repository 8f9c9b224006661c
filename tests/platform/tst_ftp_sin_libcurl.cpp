// Without a loadable libcurl (this test's loader finds a file that is no library under its name
// first): the FTP client fails every call as when the server cannot be reached, and the screens
// that use it give their usual message; nothing crashes.
#include "platform/FtpClient.h"
#include "support/Session.h"

#include <QPushButton>
#include <QTemporaryDir>

class TstFtpSinLibcurl : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    QTemporaryDir local;

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_ftp_sin_libcurl", true);
        const FtpSettings ftp = tdb->ftpSettings();
        tdb->exec(tdb->fillPlaceholders(
            QStringLiteral(
                "DELETE FROM ftp_app; INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, PATH_COMPLETO, "
                "VIGENTE) VALUES ('%1', %2, '%3', '@FTP_PASSWORD@', '/cierres/', 1); "
                "INSERT INTO farmacia_lotes (CLOTE, CFARMACIA_ENTREGA, LOTE_DESDE) "
                "VALUES ('12', 10450, '2023-05-01')")
                .arg(ftp.host)
                .arg(ftp.port)
                .arg(ftp.user)));
    }

    void cadaLlamadaFallaComoSinServidor()
    {
        FtpClient ftp(tdb->ftpSettings());
        // A second attempt fails the same way: the failed load is remembered, not retried.
        for (int intento = 0; intento < 2; ++intento) {
            QVERIFY(!ftp.connectToHost());
            QCOMPARE(ftp.errorCode(), 2);
            QVERIFY2(ftp.errorText().startsWith("libcurl could not be loaded: "),
                     qPrintable(ftp.errorText()));
            QVERIFY(!ftp.errorText().contains(tdb->ftpSettings().password));
            QVERIFY(!ftp.isConnected());
        }
        QVERIFY(!ftp.changeDir("/cierres"));
        const QString destino = local.filePath("resumen.pdf");
        QVERIFY(!ftp.download("resumen.pdf", destino));
        QVERIFY(!QFile::exists(destino));
    }

    void lasLiquidacionesAvisanComoConElServidorCaido()
    {
        Session s(*tdb);
        s.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"));
        s.win->abrirMenuLateral();
        Gui::click(s.control<QPushButton>(QStringLiteral("SpeedButton11")));
        QCOMPARE(s.dialogs->messages,
                 QStringList{QStringLiteral("Por favor, intente mas tarde, estamos actualizando archivos.")});
        QCOMPARE(s.win->currentPage(), s.win->page(QStringLiteral("tFarmacia")));
        QCOMPARE(s.dialogs->unexpected, QStringList());
    }
};

QTEST_MAIN(TstFtpSinLibcurl)
#include "tst_ftp_sin_libcurl.moc"
