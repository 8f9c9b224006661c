// The orders' plain pieces: the DNI typed, the prescription lines of a report, the export file.
#include "orders/Consultas.h"
#include "orders/Listado.h"

#include <QDir>
#include <QTest>

using Consultas::LineaReceta;
// Registers QList<LineaReceta> with Qt's meta-type system, so it can be a QTest column type and be
// read back with QFETCH in the receta rows.
Q_DECLARE_METATYPE(QList<LineaReceta>)

class TstOrdenesCore : public QObject
{
    Q_OBJECT

private slots:
    void numeroDni_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado"); // -1: refused
        QTest::newRow("dígitos") << "30111222" << 30111222;
        QTest::newRow("vacío") << "" << -1;
        QTest::newRow("letras") << "30a11222" << -1;
        QTest::newRow("decimal") << "3011,5" << -1;
        // Text a floating-point parser would accept, such as a comma decimal or an exponent, is
        // still expected to be refused: only a run of digits gives a number.
        QTest::newRow("exponente") << "3e5" << -1;
    }
    void numeroDni()
    {
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        const auto dni = Consultas::numeroDni(texto);
        // An empty result becomes -1, so refusals and accepted numbers compare in the one int
        // column; this works because no row expects a real DNI of -1.
        QCOMPARE(dni.value_or(-1), esperado);
    }

    void receta_data()
    {
        QTest::addColumn<QString>("m1");
        QTest::addColumn<QString>("m2");
        QTest::addColumn<QList<LineaReceta>>("informe");
        QTest::addColumn<QList<LineaReceta>>("edicion");
        const QList<LineaReceta> ninguna;
        // In each expected line the middle value is the code passed beside that medicine in the
        // calls below, 11 for m1 and 22 for m2, and the first value is the line's number.
        QTest::newRow("ambos") << "A1"
                               << "B2" << QList<LineaReceta>{{1, 11, "A1"}, {2, 22, "B2"}}
                               << QList<LineaReceta>{{1, 11, "A1"}, {2, 22, "B2"}};
        QTest::newRow("sólo el primero")
            << "A1"
            << "" << QList<LineaReceta>{{1, 11, "A1"}} << QList<LineaReceta>{{1, 11, "A1"}};
        // Right after the validation a second medicine needs a first one; later it is numbered 1.
        QTest::newRow("sólo el segundo") << ""
                                         << "B2" << ninguna << QList<LineaReceta>{{1, 22, "B2"}};
        // A one-character first medicine still gives a report line but no edition line, so the two
        // functions do not share one rule for short texts.
        QTest::newRow("un carácter") << "A"
                                     << "" << QList<LineaReceta>{{1, 11, "A"}} << ninguna;
        QTest::newRow("ninguno") << ""
                                 << "" << ninguna << ninguna;
    }
    void receta()
    {
        QFETCH(QString, m1);
        QFETCH(QString, m2);
        QFETCH(QList<LineaReceta>, informe);
        QFETCH(QList<LineaReceta>, edicion);
        // Both functions get the same four arguments, so each row shows side by side where the
        // report's list and the edition's list part.
        QCOMPARE(Consultas::recetaDelInforme(m1, 11, m2, 22), informe);
        QCOMPARE(Consultas::recetaDeLaEdicion(m1, 11, m2, 22), edicion);
    }

    void archivoDelListado()
    {
#ifdef Q_OS_WIN
        // On Windows the expected path is fixed and does not depend on the user's home.
        QCOMPARE(QDir::toNativeSeparators(Listado::archivo()),
                 QString("C:\\VELMORA PRESTADORES\\Listado.txt"));
#else
        const QByteArray home = qgetenv("HOME");
        // A home with a blank in it checks that the path is kept whole; with XDG_CONFIG_HOME
        // unset, the expected path is built from HOME alone.
        qputenv("HOME", "/tmp/casa de prueba");
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(Listado::archivo(),
                 QString("/tmp/casa de prueba/Documents/VELMORA PRESTADORES/Listado.txt"));
        // Puts the caller's HOME back, so later tests in the process see the real home.
        qputenv("HOME", home);
#endif
    }
};

// Runs the tests with a core application only; nothing here creates a widget.
QTEST_GUILESS_MAIN(TstOrdenesCore)
#include "tst_ordenes_core.moc"
