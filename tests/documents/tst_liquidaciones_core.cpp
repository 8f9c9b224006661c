// Where a settlement's documents are on the server and where they go on this computer, without a
// window: the server's names stay exact, the local names never leave the chosen folder.
#include "documents/Liquidaciones.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Liquidaciones;

// Runs without a window, calling archivos and carpetaInicial directly; each data row is one
// settlement and pairs the exact server paths with the local file names expected for it.
class TstLiquidacionesCore : public QObject
{
    Q_OBJECT

private slots:
    void archivosDeUnaLiquidacion_data()
    {
        // With farmacia true a row expects two files, Resumen then Detalle, under
        // Farmacia_informes and code 10450; with false it expects only Detalle, under
        // Prestadores_cierres and code 20731, matching the code the test method passes.
        QTest::addColumn<bool>("farmacia");
        QTest::addColumn<QString>("prestador");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QStringList>("remotos");
        QTest::addColumn<QStringList>("locales");
        const QString lotes = QStringLiteral("/liq/Farmacia_informes/10450/");
        // The remote path is the base, the folder, the code, the key (here 2023_05), a double
        // slash, then the provider and a space before the suffix; the local name is the provider,
        // a space, the key and the suffix, e.g. FARMACIA SUR 2023_05-Resumen.pdf.
        QTest::newRow("lote 2023/05") << true << "FARMACIA SUR" << claveLote("2023/05")
                                      << QStringList{lotes + "2023_05//FARMACIA SUR -Resumen.pdf",
                                                     lotes + "2023_05//FARMACIA SUR -Detalle.pdf"}
                                      << QStringList{"FARMACIA SUR 2023_05-Resumen.pdf",
                                                     "FARMACIA SUR 2023_05-Detalle.pdf"};
        // In the remote path only the first slash of the key changes, giving 2023_05/1, while the
        // local name changes every slash, giving 2023_05_1, so no subfolder appears locally.
        QTest::newRow("lote 2023/05/1: un nivel más") << true << "FARMACIA SUR" << claveLote("2023/05/1")
                                      << QStringList{lotes + "2023_05/1//FARMACIA SUR -Resumen.pdf",
                                                     lotes + "2023_05/1//FARMACIA SUR -Detalle.pdf"}
                                      << QStringList{"FARMACIA SUR 2023_05_1-Resumen.pdf",
                                                     "FARMACIA SUR 2023_05_1-Detalle.pdf"};
        // Blanks inside the provider's name are kept in both the remote and the local name.
        QTest::newRow("lote 12 de un nombre con blancos") << true << "FARMACIA SUR" << claveLote("12")
                                      << QStringList{lotes + "12//FARMACIA SUR -Resumen.pdf",
                                                     lotes + "12//FARMACIA SUR -Detalle.pdf"}
                                      << QStringList{"FARMACIA SUR 12-Resumen.pdf", "FARMACIA SUR 12-Detalle.pdf"};
        // A key that climbs out of the folder stays a single name locally: .._x has no separator
        // left, so the file still lands in carpeta.
        QTest::newRow("lote ../x") << true << "F" << claveLote("../x")
                                   << QStringList{lotes + ".._x//F -Resumen.pdf", lotes + ".._x//F -Detalle.pdf"}
                                   << QStringList{"F .._x-Resumen.pdf", "F .._x-Detalle.pdf"};
        // With two levels the remote path keeps the second slash, .._../x, but the local name
        // replaces both, .._.._x.
        QTest::newRow("lote ../../x") << true << "F" << claveLote("../../x")
                                      << QStringList{lotes + ".._../x//F -Resumen.pdf",
                                                     lotes + ".._../x//F -Detalle.pdf"}
                                      << QStringList{"F .._.._x-Resumen.pdf", "F .._.._x-Detalle.pdf"};
        // The provider ../x is kept untouched on the server, while locally its leading dot and its
        // slash become underscores, giving _._x, and the backslash of the key becomes _, giving
        // a_b.
        QTest::newRow("prestador ../x, lote a\\b")
            << true << "../x" << claveLote("a\\b")
            << QStringList{lotes + "a\\b//../x -Resumen.pdf", lotes + "a\\b//../x -Detalle.pdf"}
            << QStringList{"_._x a_b-Resumen.pdf", "_._x a_b-Detalle.pdf"};
        // Each of : * ? becomes _ locally, giving ___, while the provider name CON is kept as it
        // is.
        QTest::newRow("prestador CON, lote :*?") << true << "CON" << claveLote(":*?")
                                      << QStringList{lotes + ":*?//CON -Resumen.pdf", lotes + ":*?//CON -Detalle.pdf"}
                                      << QStringList{"CON ___-Resumen.pdf", "CON ___-Detalle.pdf"};
        // Each of < | >, both quotes and the tab become _ locally, while the blank between the
        // words stays: <a|b> "c" and a tab give _a_b_ _c__.
        QTest::newRow("prestador <a|b> \"c\", control") << true << "<a|b> \"c\"\t" << claveLote("1")
                                      << QStringList{lotes + "1//<a|b> \"c\"\t -Resumen.pdf",
                                                     lotes + "1//<a|b> \"c\"\t -Detalle.pdf"}
                                      << QStringList{"_a_b_ _c__ 1-Resumen.pdf", "_a_b_ _c__ 1-Detalle.pdf"};
        // A name starting with "-" or "." would read as an option to a command or hide the file.
        QTest::newRow("prestador -rf CLINICA")
            << false << "-rf CLINICA" << claveCierre(QDate(2026, 11, 30))
            << QStringList{"/liq/Prestadores_cierres/20731/2026-11-30//-rf CLINICA -Detalle.pdf"}
            << QStringList{"_rf CLINICA 2026-11-30-Detalle.pdf"};
        // Only the leading dot is replaced, giving _FARMACIA; the rest of the name is untouched.
        QTest::newRow("prestador .FARMACIA")
            << true << ".FARMACIA" << claveLote("12")
            << QStringList{lotes + "12//.FARMACIA -Resumen.pdf", lotes + "12//.FARMACIA -Detalle.pdf"}
            << QStringList{"_FARMACIA 12-Resumen.pdf", "_FARMACIA 12-Detalle.pdf"};
        // A closing key comes from a date and reads 2023-04-30 in both names, with only the
        // Detalle file.
        QTest::newRow("cierre de fin de mes") << false << "DR PEREZ" << claveCierre(QDate(2023, 4, 30))
                                      << QStringList{"/liq/Prestadores_cierres/20731/2023-04-30//DR PEREZ -Detalle.pdf"}
                                      << QStringList{"DR PEREZ 2023-04-30-Detalle.pdf"};
    }
    // Checks the count, each remote path in order, each local path in native separators, and that
    // each local file's parent is carpeta itself.
    void archivosDeUnaLiquidacion()
    {
        QFETCH(bool, farmacia);
        QFETCH(QString, prestador);
        QFETCH(QString, clave);
        QFETCH(QStringList, remotos);
        QFETCH(QStringList, locales);
        // The folder is never created; only paths are compared.
        const QString carpeta = QStringLiteral("/home/usuario/Liquidaciones");
        const QList<Archivo> lista =
            archivos(QStringLiteral("/liq/"), farmacia, farmacia ? 10450 : 20731, prestador, clave, carpeta);
        QCOMPARE(lista.size(), remotos.size());
        for (int i = 0; i < lista.size(); ++i) {
            QCOMPARE(lista[i].remoto, remotos[i]);
            // The expected local path is built with '/' and then converted, so the comparison
            // holds on Windows as on other systems.
            QCOMPARE(lista[i].local, QDir::toNativeSeparators(carpeta + QLatin1Char('/') + locales[i]));
            // The local file is directly in the chosen folder, whatever the name held.
            QCOMPARE(QFileInfo(QDir::fromNativeSeparators(lista[i].local)).absolutePath(), carpeta);
        }
    }

#ifndef Q_OS_WIN
    // The folder chooser starts in the documents folder, or at home while there is none.
    void startingFolder()
    {
        // HOME is pointed at an empty temporary directory so the real user's folders play no part;
        // the directory is removed when casa goes out of scope.
        QTemporaryDir casa;
        // The previous HOME is kept to be put back at the end.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(casa.path()));
        // With XDG_CONFIG_HOME unset, the documents location is looked up under the temporary
        // home, where no user-dirs setting exists, so it resolves to HOME/Documents.
        qunsetenv("XDG_CONFIG_HOME");
        // No Documents folder exists yet, so the chooser starts at home.
        QCOMPARE(carpetaInicial(), casa.path());
        QVERIFY(QDir(casa.path()).mkdir("Documents"));
        // Once the folder exists it is preferred over home.
        QCOMPARE(carpetaInicial(), casa.path() + "/Documents");
        qputenv("HOME", home);
    }
#endif
};

// Uses a core application, since nothing here opens a window.
QTEST_GUILESS_MAIN(TstLiquidacionesCore)
#include "tst_liquidaciones_core.moc"
