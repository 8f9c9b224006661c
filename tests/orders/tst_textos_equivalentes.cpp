// The statements the program sends instead of two stored texts give the same rows: the
// consultation history without the report's text, and the vademecum search through the
// catalogue's two- and three-character pieces (db/indexes.sql).
#include "OrdersFixture.h"
#include "data/NamedQuery.h"
#include "orders/Listado.h"
#include "orders/Vademecum.h"
#include "platform/RegionalFormat.h"

#include <QTableWidget>

using namespace OrdersFixture;

namespace {

// Columns compared between the two statements; the first four, in this order, are also the ones
// the grid shows, so the grid check takes them with mid(0, 4).
const QStringList kColumnasHistorial = {"FECHA_AT",  "cinterno", "NRO_DOC", "AFILIADO",
                                        "NRO_ORDEN", "DET",      "COD",     "PRACTICA"};

// Every row of an open query, the named columns read as the screens read them.
QList<QStringList> leer(NamedQuery& q, const QStringList& columnas)
{
    QList<QStringList> out;
    // Starts from first() rather than the current row, so a query already read can be read again,
    // as the program's query is read here and then again by Listado::contenido.
    for (q.first(); !q.eof(); q.next()) {
        QStringList fila;
        for (const QString& c : columnas)
            fila << q.asString(c);
        out << fila;
    }
    return out;
}

} // namespace

class TstTextosEquivalentes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Created after the fixture rows are written, and replaced for each history row, so each
    // sign-in starts from a fresh session.
    std::unique_ptr<Session> s;

    // A consultation record of an order, validated (or not) `diasAtras` days ago at `hora`.
    void registro(const QString& cinterno, int ndetalle, const char* codigo, int diasAtras, const char* hora)
    {
        // The server computes FMODI as diasAtras days before today at hora: 2 and "10:00:00" give
        // the day before yesterday at ten. A null codigo writes CVALIDACION as NULL, a record
        // never validated. Every record is marked reported and carries a long INFORME, the text
        // the program's statement leaves out.
        tdb->exec(QStringLiteral(
                      "INSERT INTO hc_consultas (CINTERNO, NDETALLE, CVALIDACION, SI_INFORMADO, INFORME, "
                      "FMODI) VALUES ('%1', %2, %3, 1, 'Informe largo de la consulta', "
                      "TIMESTAMP(DATE_SUB(CURDATE(), INTERVAL %4 DAY), '%5'))")
                      .arg(cinterno)
                      .arg(ndetalle)
                      .arg(codigo ? QStringLiteral("'%1'").arg(QString::fromLatin1(codigo))
                                  : QStringLiteral("NULL"))
                      .arg(diasAtras)
                      .arg(QString::fromLatin1(hora)));
    }

    // Vademecum rows beyond the fixture's: more than 20 holding IBUPROFENO, keyed against the
    // order they were written in, accents, case, a quote, wildcards and blanks in the data.
    void vademecum()
    {
        QStringList valores;
        for (int i = 0; i < 45; ++i) {
            // Keys fall by 7 from 500 to 192 as rows are written, so key order is the reverse of
            // insertion order. Doses run from 100 to 980 in steps of 20 and boxes cycle 10, 20,
            // 30. Rows i = 4, 13, 22, 31 and 40 get VIGENTE 0, which leaves 40 current rows, more
            // than the 20 a search returns.
            const int clave = 500 - i * 7;
            valores << QStringLiteral(
                           "(%1, %2, 'IBUPROFENO', 'IBUPROFENO %3 MG COMPRIMIDOS X %4', %5, '7797%1')")
                           .arg(clave)
                           .arg(60000 + clave)
                           .arg(100 + i * 20)
                           .arg(10 + i % 3 * 10)
                           .arg(i % 9 == 4 ? 0 : 1);
        }
        tdb->exec(QStringLiteral(
                      "INSERT INTO vademecum (CVADEMECUM, CMEDICAMENTO_PRECIO, DROGA, PRESENTACION, VIGENTE, "
                      "CBARRA) VALUES ") +
                  valores.join(u','));
        // Rows for single cases: an accented name, a lower-case drug, an eñe, an underscore and a
        // percent sign in the data, and doubled and trailing blanks in a presentation.
        tdb->exec(
            QString::fromUtf8("INSERT INTO vademecum (CVADEMECUM, CMEDICAMENTO_PRECIO, DROGA, PRESENTACION, "
                              "VIGENTE, CBARRA) VALUES "
                              "(20, 50020, 'ÁCIDO FÓLICO', 'ÁCIDO FÓLICO 1 MG COMPRIMIDOS X 30', 1, '77920'),"
                              "(21, 50021, 'acido valproico', 'Acido Valproico 500 mg jarabe', 1, '77921'),"
                              "(22, 50022, 'ÑANDUTÍ', 'ÑANDUTÍ CREMA 2% X 30 G', 1, '77922'),"
                              "(23, 50023, 'DESCUENTO_50', 'PROMO 100% DESCUENTO_50  X 2', 1, '77923'),"
                              "(24, 50024, 'LORATADINA', 'LORATADINA 10 MG  COMPRIMIDOS  ', 1, '77924'),"
                              "(25, 50025, 'PARACETAMOL', 'PARACETAMOL 1 G', 1, '77925'),"
                              "(26, 50026, 'DICLOFENAC', 'DICLOFENAC 75 MG AMPOLLAS', 1, '77926')"));
        // The catalogue changes under the pieces: a row rewritten, another one gone.
        tdb->exec("UPDATE vademecum SET DROGA = 'KETOROLAC', PRESENTACION = 'KETOROLAC 10 MG X 10' WHERE "
                  "CVADEMECUM = 25");
        // Row 26 is gone from the catalogue, so no search may still find it; the DICLOFENAC search
        // expects no rows.
        tdb->exec("DELETE FROM vademecum WHERE CVADEMECUM = 26");
    }

    // The history of doctor 4100 and of provider 4200: several orders a day, lines, records
    // validated twice or not at all, the 90 days' edges, keys of two lengths.
    void historial()
    {
        // An order with two lines and one record; the seventh argument is the order's age in days.
        orden(*tdb, 1, 1001, "100000000000000001", 1001, "AAAAA", 3,
              {{1, 1521, "42.01.01", "CONSULTA"}, {2, 1710, "17.01.01", "ELECTROCARDIOGRAMA"}});
        registro("100000000000000001", 1, "AAAAA", 2, "10:00:00");
        orden(*tdb, 1, 1002, "100000000000000002", 1002, "BBBBB", 5);
        registro("100000000000000002", 1, "BBBBB", 1, "09:00:00");
        // Two records of the same order on the same day, one in the morning and one in the
        // evening.
        registro("100000000000000002", 2, "BBBBB", 1, "17:30:00");
        orden(*tdb, 3, 1003, "100000000000000003", 1001, "CCCCC", 90,
              {{1, 1521, "42.01.01", "CONSULTA"},
               {2, 3421, "34.02.01", "RADIOGRAFÍA"},
               {3, 6601, "66.04.75", "HEMOGRAMA"}});
        registro("100000000000000003", 1, "CCCCC", 2, "08:00:00");
        // Orders 1003 at 90 days and 1004 at 91 sit on either side of the history's edge.
        orden(*tdb, 1, 1004, "100000000000000004", 1002, "DDDDD", 91);
        registro("100000000000000004", 1, "DDDDD", 1, "08:00:00");
        orden(*tdb, 1, 1005, "100000000000000005", 1001, "EEEEE", 10);
        // A record with no code: the order was never validated.
        registro("100000000000000005", 1, nullptr, 1, "08:00:00");
        orden(*tdb, 1, 1006, "100000000000000006", 1002, "FFFFF", 4);
        registro("100000000000000006", 1, "FFFFF", 3, "12:00:00");
        // The second line of 1006 gets a record written today without a code.
        registro("100000000000000006", 2, nullptr, 0, "12:00:00");
        orden(*tdb, 2, 7, "90000000000000007", 1002, "GGGGG", 6,
              {{1, 1522, "42.01.02", "CONSULTA EN DOMICILIO"}});
        registro("90000000000000007", 1, "GGGGG", 2, "11:00:00");
        // The only order written here for provider 4200, and the one row expected when that
        // provider signs in.
        orden(*tdb, 1, 1008, "100000000000000008", 1001, "HHHHH", 2, {{1, 1521, "42.01.01", "CONSULTA"}},
              4200);
        registro("100000000000000008", 1, "HHHHH", 2, "10:00:00");
    }

private slots:
    void initTestCase()
    {
        // Set before any data is read, so dates and numbers read as strings from the queries and
        // from the grid follow the same regional format.
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        tdb = std::make_unique<TestDatabase>("t_textos_equivalentes");
        base(*tdb);
        vademecum();
        historial();
        s = std::make_unique<Session>(*tdb);
    }
    // Only the session is dropped here; the test database object lives as long as the test object.
    void cleanupTestCase() { s.reset(); }

    void historialConsultas_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<int>("cprestador");
        QTest::addColumn<int>("filas");
        QTest::newRow("médica") << kDoctorCuit << 4100 << 8;
        QTest::newRow("otro prestador") << kTipo3Cuit << 4200 << 1;
    }
    void historialConsultas()
    {
        QFETCH(QString, cuit);
        QFETCH(int, cprestador);
        QFETCH(int, filas);
        // A new session for each data row, because each row signs in with a different CUIT.
        s.reset();
        s = std::make_unique<Session>(*tdb);
        s->signIn(cuit, kClave);
        s->dialogs->take();
        // After this click the program's own history statement is open and the grid is filled;
        // both are compared below.
        Gui::click(s->control<QPushButton>("SpeedButton1"));

        NamedQuery& programa = s->db->qHistorialConsultas;
        // Built by name from the stored text; the check after it makes sure the program sends a
        // different statement, or the comparison would hold trivially.
        NamedQuery guardado(*s->db, QStringLiteral("qHistorialConsultas"));
        QVERIFY(programa.sqlLines() != guardado.sqlLines());
        guardado.setPartialGroupBy(true);
        // The stored text gets its provider parameter here by hand, while the program's query is
        // opened as the session left it.
        guardado.setParam(QStringLiteral("CPRESTADOR"), cprestador);
        guardado.open();
        programa.open();
        // The program's statement does not return the report-text column at all.
        QVERIFY(!programa.hasColumn(QStringLiteral("INFORME_ATENCION")));
        const QList<QStringList> esperadas = leer(guardado, kColumnasHistorial);
        QCOMPARE(esperadas.size(), filas);
        QCOMPARE(leer(programa, kColumnasHistorial), esperadas);
        // The export built from each query must match as well, so the file written from the
        // program's statement equals one written from the stored text.
        QCOMPARE(Listado::contenido(programa), Listado::contenido(guardado));

        // The grid shows the stored text's rows: date, DNI, name and the hidden order key.
        auto* grilla = s->control<QTableWidget>("grillaHistorialConsultas");
        QList<QStringList> enPantalla;
        // Grid columns 0, 3, 1 and 2 are read in this order to line up with FECHA_AT, cinterno,
        // NRO_DOC and AFILIADO; column 3 is the hidden order key.
        for (int f = 0; f < grilla->rowCount(); ++f)
            enPantalla << QStringList{grilla->item(f, 0)->text(), grilla->item(f, 3)->text(),
                                      grilla->item(f, 1)->text(), grilla->item(f, 2)->text()};
        QList<QStringList> esperadasEnPantalla;
        for (const QStringList& f : esperadas)
            esperadasEnPantalla << f.mid(0, 4);
        QCOMPARE(enPantalla, esperadasEnPantalla);
    }

    void busquedaVademecum_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("conPiezas");
        QTest::addColumn<int>("filas");
        QTest::newRow("más de 20") << "IBUPRO" << true << 20;
        QTest::newRow("en medio de palabras") << "profeno 5" << true << 4;
        QTest::newRow("minúsculas sin acento") << "acido f" << true << 1;
        QTest::newRow("mayúsculas") << "ACIDO VALPROICO" << true << 1;
        QTest::newRow("eñe") << QString::fromUtf8("ñandutí") << true << 1;
        QTest::newRow("comilla") << "D'ORO" << true << 1;
        QTest::newRow("blancos dobles") << "MG  COMP" << true << 1;
        QTest::newRow("blanco final") << "COMPRIMIDOS  " << true << 1;
        QTest::newRow("fila cambiada") << "ketorolac 10" << true << 1;
        QTest::newRow("antes del cambio") << "PARACETAMOL 1 G" << true << 0;
        QTest::newRow("fila borrada") << "DICLOFENAC" << true << 0;
        QTest::newRow("fuera de vigencia") << "DISCONTINUADO" << true << 0;
        QTest::newRow("sin coincidencias") << "XYZZY" << true << 0;
        QTest::newRow("tres letras") << "PRO" << true << 20;
        QTest::newRow("dos letras") << "mg" << true << 20;
        QTest::newRow("dos letras sin coincidencias") << "zq" << true << 0;
        QTest::newRow("letra y blanco") << "G " << true << 20;
        QTest::newRow("una letra") << "z" << false << 0;
        QTest::newRow("guion bajo") << "DESCUENTO_5" << false << 1;
        QTest::newRow("por ciento") << "100% D" << false << 1;
        QTest::newRow("comodín") << "IBU_ROFENO 1_0" << false << 4;
        QTest::newRow("vacío") << "" << false << 20;
    }
    void busquedaVademecum()
    {
        QFETCH(QString, texto);
        QFETCH(bool, conPiezas);
        QFETCH(int, filas);
        // Whether the text yields pieces: per the rows above, a single character, or a % or _ in
        // the text, gives none.
        QCOMPARE(!Vademecum::piezas(texto).isEmpty(), conPiezas);

        NamedQuery guardado(*s->db, QStringLiteral("qVademecum"));
        // The reference is the stored qVademecum with a plain LIKE on drug and presentation, so
        // the expected counts follow the server's own handling of case and accents.
        guardado.setCondition(QStringLiteral("(DROGA LIKE :busqueda OR PRESENTACION LIKE :busqueda)"));
        // Wrapped in % for a substring match. A % or _ typed inside stays a wildcard, so
        // "IBU_ROFENO 1_0" matches doses 100, 120, 140 and 160, while 180 is not current.
        guardado.setParam(QStringLiteral("busqueda"), QString(QLatin1Char('%') + texto + QLatin1Char('%')));
        guardado.open();
        const QList<QStringList> esperadas =
            leer(guardado, {"CVADEMECUM", "CMEDICAMENTO_PRECIO", "DROGA", "PRESENTACION", "CBARRA"});
        QCOMPARE(esperadas.size(), filas);

        QList<QStringList> obtenidas;
        // Compared row by row with the order kept, so buscar must return the same rows as the
        // stored text, in the same order and under the same limit.
        for (const Vademecum::Medicamento& m : Vademecum::buscar(s->db->qVademecum, texto))
            obtenidas << QStringList{QString::number(m.cvademecum), QString::number(m.cmedicamentoPrecio),
                                     m.droga, m.presentacion, m.cbarra};
        QCOMPARE(obtenidas, esperadas);
    }

    // A central database where db/indexes.sql was not applied yet: the search finds the same
    // rows with the stored text alone, with no message. After the searches above: the program
    // remembers it for the rest of the run.
    void busquedaSinTablaDePiezas()
    {
        // The table is renamed back before any comparison, so a failing check does not leave the
        // piece table missing for later test functions.
        tdb->exec("RENAME TABLE vademecum_trigramas TO vademecum_trigramas_aparte");
        const QList<Vademecum::Medicamento> filas = Vademecum::buscar(s->db->qVademecum, "profeno 5");
        tdb->exec("RENAME TABLE vademecum_trigramas_aparte TO vademecum_trigramas");
        // "profeno 5" gives 4 rows, doses 500, 520, 560 and 580; dose 540 is not current.
        QCOMPARE(filas.size(), 4);
        QCOMPARE(s->dialogs->take(), QStringList());
        // The condition no longer names the piece table, although the table is back.
        QVERIFY(!s->db->qVademecum.condition().contains("vademecum_trigramas"));
    }

    void piezas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("piezas");
        QTest::newRow("tres") << "abc" << QStringList{"abc"};
        QTest::newRow("todas") << "abcdef" << QStringList{"abc", "bcd", "cde", "def"};
        // Three equal triples collapse into one piece.
        QTest::newRow("repetidas") << "aaaaa" << QStringList{"aaa"};
        // At eleven characters the pieces start every second character, at 0, 2, 4, 6 and 8, and
        // the last one ends on the final character; at six characters all four starts are kept.
        QTest::newRow("repartidas") << "abcdefghijk" << QStringList{"abc", "cde", "efg", "ghi", "ijk"};
        // A character outside the 16-bit plane counts as one, as the server counts it.
        QTest::newRow("fuera del plano")
            << QString::fromUtf8("a😀bc") << QStringList{QString::fromUtf8("a😀b"), QString::fromUtf8("😀bc")};
        // Two characters give the text itself as one piece; a single character gives none, as the
        // "una letra" search expects.
        QTest::newRow("dos") << "ab" << QStringList{"ab"};
        QTest::newRow("dos fuera del plano") << QString::fromUtf8("😀b") << QStringList{QString::fromUtf8("😀b")};
        QTest::newRow("una") << "a" << QStringList{};
    }
    void piezas()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, piezas);
        QCOMPARE(Vademecum::piezas(texto), piezas);
    }
};

QTEST_MAIN(TstTextosEquivalentes)
#include "tst_textos_equivalentes.moc"
