// The local diagnostic log: a failed database statement or connection, FTP login, folder or
// download, and a failed update each leave one line with the time, the version, the operation and
// the error number, and nothing else: neither the values involved, nor the servers' messages,
// nor a password. The file is rotated at its size limit, keeping one old file.
#include "data/TSeguridad.h"
#include "documents/Actualizacion.h"
#include "platform/DiagnosticLog.h"
#include "platform/FileVersion.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stand in the values, names and passwords the failures carry: a hostile value for the database,
// and one an FTP server takes as a name or a password.
const QString kMarca = QStringLiteral("MARCA-7f3a'\"\t\n;DROP");
const QString kMarcaFtp = QStringLiteral("MARCA-ftp-9c1e");

QByteArray leer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstDiagnostico : public QObject
{
    Q_OBJECT
    QTemporaryDir datos; // the user's application-data folders
    std::unique_ptr<TestDatabase> tdb;
    QTemporaryDir local;

    // The log's lines as "operation<TAB>code", after checking each holds exactly the four fields.
    QStringList lineas()
    {
        QStringList out;
        const QRegularExpression forma(
            QStringLiteral("^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(?:Z|[+-]\\d\\d:\\d\\d))\\t"
                           "([0-9.]+)\\t([a-zA-Z_ ]+)\\t(-?\\d+)$"));
        for (const QString& linea :
             QString::fromUtf8(leer(DiagnosticLog::path())).split('\n', Qt::SkipEmptyParts)) {
            const auto m = forma.match(linea);
            if (!m.hasMatch())
                qFatal("unexpected log line: %s", qPrintable(linea));
            const QDateTime cuando = QDateTime::fromString(m.captured(1), Qt::ISODate);
            if (qAbs(cuando.secsTo(QDateTime::currentDateTime())) > 300 || m.captured(2) != builtVersion())
                qFatal("wrong time or version: %s", qPrintable(linea));
            out << m.captured(3) + '\t' + m.captured(4);
        }
        return out;
    }

    FtpSettings ftp() const { return tdb->ftpSettings(); }

private slots:
    void initTestCase()
    {
        QVERIFY(datos.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(datos.path()));
        tdb = std::make_unique<TestDatabase>("t_diagnostico");
        tdb->exec("CREATE TABLE marcas (CLAVE VARCHAR(60) PRIMARY KEY)");
    }
    void init() { QDir(QFileInfo(DiagnosticLog::path()).absolutePath()).removeRecursively(); }

    void ubicacion()
    {
        DiagnosticLog::record("prueba", 5);
        QCOMPARE(DiagnosticLog::path(),
                 QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/diagnostico.log");
        QVERIFY(DiagnosticLog::path().startsWith(datos.path() + '/'));
        QCOMPARE(lineas(), QStringList{"prueba\t5"});
    }

    // Each failure's lines; then none of the values, messages or passwords is anywhere in the log.
    void fallosSinDatos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("consulta con un valor repetido") << "sql" << QStringList{"qAux\t1062"};
        QTest::newRow("sentencia sin nombre") << "sentencia" << QStringList{"INSERT\t1062"};
        QTest::newRow("clave de la base equivocada") << "conexion" << QStringList{"conexion\t1045"};
        QTest::newRow("clave FTP equivocada") << "ftp clave" << QStringList{"ftp conexion\t67"};
        QTest::newRow("carpeta FTP inexistente") << "ftp carpeta" << QStringList{"ftp carpeta\t9"};
        QTest::newRow("archivo FTP inexistente") << "ftp archivo" << QStringList{"ftp descarga\t78"};
        QTest::newRow("actualización con clave FTP equivocada")
            << "actualizacion"
            << QStringList{
                   "ftp conexion\t67",
                   QStringLiteral("actualizacion\t%1").arg(int(ResultadoActualizacion::SinConexionFtp))};
        QTest::newRow("actualización sin base")
            << "actualizacion sin base"
            << QStringList{
                   "ftp_datos_conexion\t1045",
                   QStringLiteral("actualizacion\t%1").arg(int(ResultadoActualizacion::ErrorBaseDatos))};
    }
    void fallosSinDatos()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, esperado);
        DbSettings base = tdb->settings();
        const QString claveBase = base.password;
        const QString claveFtp = ftp().password;
        QVERIFY(!claveBase.isEmpty() && !claveFtp.isEmpty());
        if (caso == "sql" || caso == "sentencia") {
            tdb->exec("DELETE FROM marcas");
            TSeguridad db(base);
            const Statement insercion =
                Statement("INSERT INTO marcas (CLAVE) VALUES (:clave)").bind("clave", kMarca);
            db.execute(insercion);
            if (caso == "sql") {
                db.qAux.setSql("INSERT INTO marcas (CLAVE) VALUES (:clave)");
                db.qAux.setParam("clave", kMarca);
                QVERIFY_THROWS_EXCEPTION(OperationAborted, db.qAux.execSql());
            } else {
                QVERIFY_THROWS_EXCEPTION(OperationAborted, db.execute(insercion));
            }
        } else if (caso == "conexion") {
            base.password = kMarca;
            TSeguridad db(base);
            QVERIFY_THROWS_EXCEPTION(OperationAborted, db.connectDb());
        } else if (caso.startsWith("ftp")) {
            FtpSettings f = ftp();
            if (caso == "ftp clave")
                f.password = kMarcaFtp;
            FtpClient cliente(f);
            QCOMPARE(cliente.connectToHost(), caso != "ftp clave");
            if (caso == "ftp carpeta")
                QVERIFY(!cliente.changeDir(kMarcaFtp));
            if (caso == "ftp archivo")
                QVERIFY(!cliente.download(kMarcaFtp, local.filePath("descarga")));
        } else {
            tdb->exec(
                QStringLiteral("DELETE FROM ftp_app; INSERT INTO ftp_app (HOST, PUERTO, USUARIO, CLAVE, "
                               "PATH_COMPLETO, PATH_ACTUA, VIGENTE) VALUES ('%1', %2, '%3', %4, '/', '/', 1)")
                    .arg(ftp().host)
                    .arg(ftp().port)
                    .arg(ftp().user, tdb->literal(kMarcaFtp)));
            if (caso == "actualizacion sin base")
                base.password = kMarca;
            const std::atomic<bool> nunca = false;
            const Actualizacion a =
                actualizarPrograma(base, local.filePath("velmora-prestadores"), nunca, {});
            QVERIFY(a.resultado != ResultadoActualizacion::Instalada);
        }
        QCOMPARE(lineas(), esperado);
        const QByteArray registro = leer(DiagnosticLog::path());
        for (const QString& prohibido :
             {QStringLiteral("MARCA"), claveBase, claveFtp, QStringLiteral("Duplicate"),
              QStringLiteral("Access denied"), QStringLiteral("Login")})
            QVERIFY2(!registro.contains(prohibido.toUtf8()), qPrintable(prohibido));
    }

    // Past the size limit the file becomes the one old file and a new one starts.
    void rotacion()
    {
        const QString archivo = DiagnosticLog::path();
        const QString viejo = archivo + ".1";
        DiagnosticLog::record("primera", 1);
        QVERIFY(!QFile::exists(viejo));
        for (const char relleno : {'x', 'y'}) {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(DiagnosticLog::kMaxSize, relleno));
            f.close();
            DiagnosticLog::record("tras el limite", 2);
            QCOMPARE(lineas(), QStringList{"tras el limite\t2"});
            QCOMPARE(leer(viejo), QByteArray(DiagnosticLog::kMaxSize, relleno));
        }
        QCOMPARE(QDir(QFileInfo(archivo).absolutePath()).entryList(QDir::Files),
                 QStringList({"diagnostico.log", "diagnostico.log.1"}));
        // Below the limit, lines are added to the same file.
        DiagnosticLog::record("otra", 3);
        QCOMPARE(lineas(), QStringList({"tras el limite\t2", "otra\t3"}));
    }
};

QTEST_MAIN(TstDiagnostico)
#include "tst_diagnostico.moc"
