// Platform services: the file version block, regional formats and the FTP client against the
// private FTP server.
#include "platform/FileVersion.h"
#include "platform/FtpClient.h"
#include "platform/RegionalFormat.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Uses tdb's database and the FTP server's root folder. local holds the files the tests write and
// is removed together with the object.
class TstPlatform : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    QTemporaryDir local;

    // Writes straight into the server's folder on disk, creating any missing folders, so the file
    // is served by FTP without an upload. QFile closes it on return. A failed QVERIFY here only
    // leaves this helper.
    void putOnServer(const QString& path, const QByteArray& content)
    {
        const QString full = tdb->ftpRoot() + "/" + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_platform"); }

    void versionOfTheBuiltProgram()
    {
        QCOMPARE(VerVersion(VELMORA_PROGRAM), builtVersion());
        // The version must be four dot-separated numbers, like 1.2.3.4.
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(builtVersion()).hasMatch());
    }

    void versionOfAFileWithoutBlock()
    {
        const QString path = local.filePath("sin_bloque.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 3 << 20 makes a 3 MiB file, larger than one 1 MiB read, so several reads are searched
        // and none holds a block.
        f.write(QByteArray(3 << 20, 'x'));
        f.close();
        QCOMPARE(VerVersion(path), QString("0.0.0.0"));
        QCOMPARE(VerVersion(local.filePath("no_existe.exe")), QString("0.0.0.0"));
    }

    void versionBlockSplitAcrossReads()
    {
        // A copy of the program's block placed across the 1 MiB boundary of the reader.
        QFile program(VELMORA_PROGRAM);
        QVERIFY(program.open(QIODevice::ReadOnly));
        const QByteArray all = program.readAll();
        QByteArray marker("VELMORA-VERSION-");
        const qsizetype at = all.indexOf(marker);
        QVERIFY(at >= 0);
        // 1048566 bytes of filler, 10 short of 1 MiB. The 24 bytes copied next (the 16-byte marker
        // plus 8) land 10 bytes before the boundary and 14 after it, so the reader must join two
        // reads.
        QByteArray file((1 << 20) - 10, 'y');
        file += all.mid(at, 24) + QByteArray(100, 'z');
        const QString path = local.filePath("partido.bin");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        QCOMPARE(VerVersion(path), builtVersion());
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma") << "es_AR" << 2569.0 << "2569";
        // 1234.5 * 2 + 100 is exactly 2569 in double, so it prints without decimals, as the first
        // row does.
        QTest::newRow("comma decimals") << "es_AR" << 1234.5 * 2 + 100 << "2569";
        QTest::newRow("comma fraction") << "es_AR" << 12.5 << "12,5";
        QTest::newRow("point fraction") << "en_US" << 12.5 << "12.5";
        // Digits are never grouped; the comma is only the decimal mark.
        QTest::newRow("no thousands separator") << "es_AR" << 1234567.25 << "1234567,25";
        QTest::newRow("fifteen digits") << "en_US" << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << "es_AR" << -3.75 << "-3,75";
    }
    void numbers()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        RegionalFormat::setLocale(QLocale(locale));
        QCOMPARE(RegionalFormat::formatNumber(value), text);
        // value_or(-1e9) turns a failed parse into a value that no row expects.
        QCOMPARE(RegionalFormat::parseNumber(text).value_or(-1e9), value == 0.1 + 0.2 ? 0.3 : value);
    }

    void parsingRefusesWhatIsNotANumber()
    {
        RegionalFormat::setLocale(QLocale("es_AR"));
        QVERIFY(!RegionalFormat::parseNumber("12a").has_value());
        QVERIFY(!RegionalFormat::parseNumber("").has_value());
        // A grouped number is refused, matching formatNumber, which never writes thousands
        // separators.
        QVERIFY(!RegionalFormat::parseNumber("1.234,5").has_value());
        QCOMPARE(RegionalFormat::parseNumber("1234,5").value(), 1234.5);
    }

    // A time of day from the database is shown in the locale's long format, without a time zone.
    void timesOfDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("es_AR") << "es_AR" << "22:15:00";
        QTest::newRow("en_US") << "en_US" << "10:15:00 PM";
        QTest::newRow("C") << "C" << "22:15:00";
    }
    void timesOfDay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        RegionalFormat::setLocale(QLocale(locale));
        QCOMPARE(RegionalFormat::formatTime(QTime(22, 15)), text);
        // A date and time is the locale's date, one space, then the time as formatTime writes it.
        QCOMPARE(RegionalFormat::formatDateTime(QDateTime(QDate(2026, 3, 7), QTime(22, 15))),
                 RegionalFormat::formatDate(QDate(2026, 3, 7)) + ' ' + text);
    }

    // A system without regional settings (the C locale) writes as Argentina does, never with
    // English month names; any other system locale stands.
    void regionalSettings_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("used");
        // The C locale is replaced by es_AR; any other locale is kept.
        QTest::newRow("none") << "C" << "es_AR";
        QTest::newRow("es_AR") << "es_AR" << "es_AR";
        QTest::newRow("en_US") << "en_US" << "en_US";
    }
    void regionalSettings()
    {
        QFETCH(QString, system);
        QFETCH(QString, used);
        QCOMPARE(RegionalFormat::regional(QLocale(system)).name(), used);
    }

    // The first FTP test: libcurl is not part of the program as it starts, the first connection
    // loads it.
    void libcurlLoadedWithTheFirstConnection()
    {
        // Looks for a mapping path containing "/libcurl" in the process's memory map, which exists
        // on Linux.
        const auto loaded = [] {
            QFile maps("/proc/self/maps");
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcurl");
        };
        FtpClient ftp(tdb->ftpSettings());
        // Holds only while no earlier test has connected: Qt runs the slots in declaration order,
        // and the tests above open no FTP connection.
        QVERIFY(!loaded());
        QVERIFY2(ftp.connectToHost(), qPrintable(ftp.errorText()));
        QVERIFY(loaded());
    }

    void downloadsAFileWhosePathHasBlanks()
    {
        // Non-ASCII text and 200000 filler bytes make a byte-for-byte comparison meaningful.
        const QByteArray content = QByteArray("%PDF-1.4 liquidación ") + QByteArray(200000, 'p');
        putOnServer("liquidaciones/Farmacia informes/Resumen 2026 05.pdf", content);
        FtpClient ftp(tdb->ftpSettings());
        QVERIFY2(ftp.connectToHost(), qPrintable(ftp.errorText()));
        QVERIFY2(ftp.changeDir("/liquidaciones"), qPrintable(ftp.errorText()));
        // A relative change after an absolute one, with a blank in the folder name.
        QVERIFY2(ftp.changeDir("Farmacia informes"), qPrintable(ftp.errorText()));
        qint64 last = 0;
        const QString target = local.filePath("Resumen 2026 05.pdf");
        QVERIFY2(ftp.download("Resumen 2026 05.pdf", target, [&](qint64 received, qint64) { last = received; }),
                 qPrintable(ftp.errorText()));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        QCOMPARE(last, qint64(content.size()));
        ftp.disconnectFromHost();
        QVERIFY(!ftp.isConnected());
    }

    void missingFileAndFolderFail()
    {
        FtpClient ftp(tdb->ftpSettings());
        QVERIFY(ftp.connectToHost());
        const QString target = local.filePath("nada.pdf");
        QVERIFY(!ftp.download("no existe.pdf", target));
        QCOMPARE(ftp.errorCode(), 78);
        // A failed download leaves no file at the target path.
        QVERIFY(!QFile::exists(target));
        QVERIFY(!ftp.changeDir("/carpeta inexistente"));
        QCOMPARE(ftp.errorCode(), 9);
    }

    void failedDownloadKeepsTheExistingFile()
    {
        const QString target = local.filePath("conservado.pdf");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("anterior");
        f.close();
        FtpClient ftp(tdb->ftpSettings());
        QVERIFY(ftp.connectToHost());
        // The failed download must not replace or truncate the file already at the target.
        QVERIFY(!ftp.download("falta.pdf", target));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("anterior"));
    }

    void refusedWithoutShowingThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("requireTls");
        QTest::addColumn<int>("code");
        QTest::newRow("wrong password") << "clave-equivocada-123" << false << 67;
        // The test server offers no TLS: the client stops before it sends user or password.
        QTest::newRow("TLS required, server without TLS") << QString() << true << 64;
    }
    void refusedWithoutShowingThePassword()
    {
        QFETCH(QString, password);
        QFETCH(bool, requireTls);
        QFETCH(int, code);
        FtpSettings s = tdb->ftpSettings();
        if (!password.isNull())
            s.password = password;
        s.requireTls = requireTls;
        FtpClient ftp(s);
        QVERIFY(!ftp.connectToHost());
        QCOMPARE(ftp.errorCode(), code);
        QVERIFY(!ftp.errorText().isEmpty());
        QVERIFY(!ftp.errorText().contains(s.password));
        QVERIFY(!ftp.isConnected());
    }
};

QTEST_GUILESS_MAIN(TstPlatform)
#include "tst_platform.moc"
