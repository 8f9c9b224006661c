// The pharmacy counter's rules without a screen: the search decision, barcode, quantity and price
// rules, the total, the recording plan and statements, the voucher text and the printer's font.
#include "pharmacy/Comprobante.h"
#include "pharmacy/Dispensacion.h"
#include "platform/Printing.h"
#include "platform/RegionalFormat.h"

#include <QTest>

using namespace Dispensacion;
// Registers Busqueda and Lectura with the meta-type system so that QTest::addColumn and QFETCH can
// carry them as data columns. Without these declarations the data-driven tests below do not
// compile.
Q_DECLARE_METATYPE(Busqueda)
Q_DECLARE_METATYPE(Lectura)

namespace {
// kComa is the system format with a comma for decimals, as the expected "1234,5" rows show, and
// kPunto is the one with a point. RegionalFormat::setLocale is global and keeps its value from one
// test to the next, so every test whose result depends on the format sets one of these two first.
const QLocale kComa(QLocale::Spanish, QLocale::Argentina);
const QLocale kPunto(QLocale::English, QLocale::UnitedStates);

// Returns, as text, the value bound under `name` in the statement's parameter list. The name is
// compared exactly, without the leading colon, and the first match wins. It returns "<unbound>"
// when no parameter has that name, which lets a test prove that a placeholder is absent, as with
// prkairos in the insert without a code.
QString param(const Sentencia& s, const QString& name)
{
    for (const auto& [n, v] : s.params) {
        if (n == name)
            return v.toString();
    }
    return QStringLiteral("<unbound>");
}
} // namespace

// Calls the counter's free functions in Dispensacion, Comprobante and Printing directly, mostly
// through data rows, so no window, database or printer is involved.
class TstDispensacion : public QObject
{
    Q_OBJECT

private slots:
    // The rows show the DNI is checked before the code. A 6-digit or empty DNI is refused even
    // with a full 5-character code. A 7- or 8-digit DNI with no code lists by DNI, a 1- or
    // 4-character code is refused, and 5 characters search by code.
    void searchDecision_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<Busqueda>("esperada");
        QTest::newRow("7 digits, no code") << "8123456"
                                           << "" << Busqueda::ListadoPorDni;
        QTest::newRow("8 digits, no code") << "33987654"
                                           << "" << Busqueda::ListadoPorDni;
        QTest::newRow("6 digits, no code") << "812345"
                                           << "" << Busqueda::DniNoValido;
        QTest::newRow("6 digits, full code") << "812345"
                                             << "X8C4V" << Busqueda::DniNoValido;
        QTest::newRow("empty DNI, code") << ""
                                         << "X8C4V" << Busqueda::DniNoValido;
        QTest::newRow("1-character code") << "33987654"
                                          << "X" << Busqueda::CodigoNoValido;
        QTest::newRow("4-character code") << "33987654"
                                          << "X8C4" << Busqueda::CodigoNoValido;
        QTest::newRow("7 digits, 5-character code") << "8123456"
                                                    << "X8C4V" << Busqueda::PorCodigo;
    }
    void searchDecision()
    {
        QFETCH(QString, dni);
        QFETCH(QString, codigo);
        QFETCH(Busqueda, esperada);
        QCOMPARE(decidirBusqueda(dni, codigo), esperada);
    }

    void barcodeRules_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("linea");
        QTest::addColumn<Lectura>("esperada");
        QTest::newRow("3 chars, line 1") << "779" << 1 << Lectura::Corta;
        QTest::newRow("3 chars, line 2") << "779" << 2 << Lectura::Corta;
        QTest::newRow("3 chars, line 3") << "779" << 3 << Lectura::Valida;
        QTest::newRow("3 chars, line 4") << "779" << 4 << Lectura::Valida;
        QTest::newRow("4 chars, line 1") << "7791" << 1 << Lectura::Valida;
        QTest::newRow("short with a letter, line 1") << "7a" << 1 << Lectura::Corta;
        QTest::newRow("letter at the end") << "7791234500017x" << 1 << Lectura::ConLetras;
        QTest::newRow("capital letter first, line 4") << "A791" << 4 << Lectura::ConLetras;
        // Only ASCII a-z and A-Z count as letters. Dashes, blanks, quotes, semicolons, backslashes
        // and ñ all pass as valid, so the barcode check does not filter punctuation.
        QTest::newRow("dash and blank pass") << "7791-234 500" << 2 << Lectura::Valida;
        QTest::newRow("quotes and semicolons pass") << "1';--\\" << 1 << Lectura::Valida;
        QTest::newRow("accented letter is no a-z") << "7791\u00f1" << 1 << Lectura::Valida;
    }
    void barcodeRules()
    {
        QFETCH(QString, codigo);
        QFETCH(int, linea);
        QFETCH(Lectura, esperada);
        QCOMPARE(revisarCodigoBarras(codigo, linea), esperada);
    }

    // A quantity is one or two digits, so 0 through 99. Empty text, three digits, a sign or any
    // other character gives no value, which value_or turns into -1 for the comparison.
    void quantities_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperada"); // -1: not a quantity
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("two digits") << "99" << 99;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("three digits") << "100" << -1;
        QTest::newRow("sign") << "-1" << -1;
        QTest::newRow("statement") << "1;DROP" << -1;
    }
    void quantities()
    {
        QFETCH(QString, texto);
        QFETCH(int, esperada);
        QCOMPARE(cantidad(texto).value_or(-1), esperada);
    }

    // repararPrecio rewrites a typed price in the system's format. A point or comma becomes the
    // locale's separator, and a blank also becomes that separator: "12 5" gives "12,5" or "12.5".
    // Empty text, letters, or both separators at once all give "0".
    void priceRepair_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("comma system, comma price") << kComa << "1234,5"
                                                   << "1234,5";
        QTest::newRow("comma system, point price") << kComa << "12.50"
                                                   << "12,50";
        QTest::newRow("comma system, blank") << kComa << "12 5"
                                             << "12,5";
        QTest::newRow("comma system, empty") << kComa << ""
                                             << "0";
        QTest::newRow("comma system, letters") << kComa << "abc"
                                               << "0";
        QTest::newRow("comma system, two separators never settle") << kComa << "1.2,3"
                                                                   << "0";
        QTest::newRow("point system, comma price") << kPunto << "12,50"
                                                   << "12.50";
        QTest::newRow("point system, point price") << kPunto << "12.50"
                                                   << "12.50";
        QTest::newRow("point system, blank") << kPunto << "12 5"
                                             << "12.5";
        QTest::newRow("point system, empty") << kPunto << ""
                                             << "0";
    }
    void priceRepair()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        RegionalFormat::setLocale(locale);
        QCOMPARE(repararPrecio(texto), esperado);
    }

    // normalizarPrecio swaps separators like repararPrecio does, but it does not treat a blank as
    // a separator. In the point system "12 5" therefore becomes "0" here, whereas repararPrecio
    // gives "12.5".
    void priceNormalisedBeforeRecording_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("comma system, point") << kComa << "12.50"
                                             << "12,50";
        QTest::newRow("comma system, comma") << kComa << "12,50"
                                             << "12,50";
        QTest::newRow("comma system, letters") << kComa << "abc"
                                               << "0";
        QTest::newRow("point system, comma") << kPunto << "12,50"
                                             << "12.50";
        QTest::newRow("point system, blank is not repaired here") << kPunto << "12 5"
                                                                  << "0";
    }
    void priceNormalisedBeforeRecording()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        RegionalFormat::setLocale(locale);
        QCOMPARE(normalizarPrecio(texto), esperado);
    }

    // The total is the sum of quantity × price over the four lines, and empty prices add nothing.
    // For the first row, 2 × 1234,5 + 1 × 100 = 2569. For "three decimals stay", 3 × 0,125 + 1 ×
    // 1,001 = 1,376, unrounded. An empty quantity is accepted beside an empty price but makes a
    // priced line uncomputable.
    void total_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QStringList>("precios");
        QTest::addColumn<QString>("esperado"); // empty: the total cannot be computed
        QTest::newRow("no rounding, comma")
            << kComa << QStringList{"2", "1", "1", "1"} << QStringList{"1234,5", "100", "", ""} << "2569";
        QTest::newRow("no rounding, point")
            << kPunto << QStringList{"2", "1", "1", "1"} << QStringList{"1234.5", "100", "", ""} << "2569";
        QTest::newRow("three decimals stay")
            << kComa << QStringList{"3", "1", "1", "1"} << QStringList{"0,125", "", "", "1,001"} << "1,376";
        QTest::newRow("cleared line counts 0")
            << kComa << QStringList{"1", "1", "1", "1"} << QStringList{"0", "5210,75", "", ""} << "5210,75";
        QTest::newRow("empty quantity of an empty price")
            << kComa << QStringList{"", "1", "1", "1"} << QStringList{"", "10", "", ""} << "10";
        QTest::newRow("empty quantity of a priced line")
            << kComa << QStringList{"", "1", "1", "1"} << QStringList{"10", "", "", ""} << "";
    }
    void total()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, precios);
        QFETCH(QString, esperado);
        RegionalFormat::setLocale(locale);
        // sumaPrecios takes fixed four-line arrays, so each data row must list exactly four
        // quantities and four prices. A shorter list would index the QStringList out of range.
        std::array<QString, 4> c, p;
        for (int i = 0; i < 4; ++i) {
            c[size_t(i)] = quantities[i];
            p[size_t(i)] = precios[i];
        }
        const auto t = sumaPrecios(c, p);
        // An empty expected string stands for an empty optional, so one QString column covers both
        // a computed total and a refused one.
        QCOMPARE(t ? RegionalFormat::formatNumber(*t) : QString(), esperado);
    }

    // casoGrabado(cm, cm2) picks the case, and planGrabado yields one step per filled field. Only
    // cm2 decides updates: with cm = 0 and cm2 = 2, fields 1 and 2 are still updated. With cm2 = 1
    // and four fields, the plan is 1U then inserts 2–4, the first insert carrying the blank mark.
    // With no lines, only the fourth of four fields carries it. Negative counts plan nothing.
    void recordingPlan_data()
    {
        QTest::addColumn<int>("cm");
        QTest::addColumn<int>("cm2");
        QTest::addColumn<QString>("campos"); // filled medicine fields, "1" to "4"
        QTest::addColumn<QString>(
            "esperado"); // per statement: line, U(pdate) or I(nsert), + for the blank text
        QTest::newRow("two lines, three fields") << 2 << 2 << "123"
                                                 << "1U 2U 3I";
        QTest::newRow("lines without medicine count") << 0 << 2 << "12"
                                                      << "1U 2U";
        QTest::newRow("one line, four fields") << 1 << 1 << "1234"
                                               << "1U 2I+ 3I 4I";
        QTest::newRow("no line, two fields") << 0 << 0 << "12"
                                             << "1I 2I";
        QTest::newRow("no line, fields 1 and 3") << 0 << 0 << "13"
                                                 << "1I 3I";
        QTest::newRow("no line, four fields") << 0 << 0 << "1234"
                                              << "1I 2I 3I 4I+";
        QTest::newRow("no line, field 1 inserted with its text") << 0 << 0 << "1"
                                                                 << "1I";
        QTest::newRow("existing lines, empty field 1 writes nothing") << 2 << 2 << "2"
                                                                      << "2U";
        QTest::newRow("negative count") << -1 << -1 << "12"
                                        << "";
    }
    void recordingPlan()
    {
        QFETCH(int, cm);
        QFETCH(int, cm2);
        QFETCH(QString, campos);
        QFETCH(QString, esperado);
        // Each character of campos must be a digit from 1 to 4. con[d-1] marks field d as filled,
        // so any other character would index outside the array.
        std::array<bool, 4> con{};
        for (QChar c : campos)
            con[size_t(c.digitValue() - 1)] = true;
        QStringList pasos;
        for (const Paso& p : planGrabado(casoGrabado(cm, cm2), cm2, con)) {
            QString t = QString::number(p.linea) + (p.insertar ? u'I' : u'U');
            if (p.insertar && p.espacioAntesDeKairos)
                t += u'+';
            pasos << t;
        }
        QCOMPARE(pasos.join(u' '), esperado);
    }

    // The medicine name carries a quote and a statement, but only the constants and NDETALLE (3)
    // appear in the SQL text. The name, order key, barcode, pharmacy, quantity and both prices are
    // bound by name. The update only touches a line not yet delivered, where CFARMACIA_ENTREGA is
    // null or 0.
    void statementsKeepValuesApart()
    {
        const Linea l{3, "O'Brien'); DROP TABLE ordenes; --", 2, 1234.5, 1000.25, 50001};
        const Sentencia u = escribirLinea(Escritura::Actualizar, l, "250609101500333607", 10450);
        QCOMPARE(u.sql, QString("UPDATE ordenes_deta_receta_modificaciones SET FENTREGA = now(), FMODI=NOW(), USUMODI=7104, "
                                "PRESENTACION_ENTREGADO=:presentacion, CBARRA_ENTREGADO= :cbarra, "
                                "CFARMACIA_ENTREGA= :cfarmacia, CANTIDAD= :cantidad, PR_VENTA= :prventa, "
                                "PR_KAIROS=:prkairos WHERE CINTERNO= :cinterno AND NDETALLE=3 "
                                "AND (CFARMACIA_ENTREGA IS NULL OR CFARMACIA_ENTREGA = 0)"));
        QCOMPARE(param(u, "presentacion"), l.medicamento);
        QCOMPARE(param(u, "cinterno"), QString("250609101500333607"));
        QCOMPARE(param(u, "cbarra"), QString("50001"));
        QCOMPARE(param(u, "cfarmacia"), QString("10450"));
        QCOMPARE(param(u, "cantidad"), QString("2"));
        // The doubles are bound as numbers, so their text uses a point whatever the locale: 1234.5
        // and 1000.25.
        QCOMPARE(param(u, "prventa"), QString("1234.5"));
        QCOMPARE(param(u, "prkairos"), QString("1000.25"));

        const Sentencia i = escribirLinea(Escritura::InsertarConEspacio, l, "250609101500333607", 10450);
        QCOMPARE(i.sql,
                 QString("INSERT INTO ordenes_deta_receta_altas (PR_VENTA, CINTERNO, NDETALLE, FALTA,USUALTA,"
                         "PRESENTACION_ENTREGADO,CBARRA_ENTREGADO, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD, "
                         "PR_KAIROS)  VALUES (:prventa ,:cinterno ,3, now(), 7104, :presentacion,:cbarra, "
                         ":cfarmacia, now(), :cantidad,:prkairos)"));
        // Insertar and InsertarConEspacio write the same columns. The only difference is the blank
        // in "CANTIDAD, PR_KAIROS", which is what the '+' of the recording plan selects.
        QVERIFY(escribirLinea(Escritura::Insertar, l, "1", 1).sql.contains("CANTIDAD,PR_KAIROS)  VALUES ("));
        QCOMPARE(param(i, "prkairos"), QString("1000.25"));

        // The delivery without a code writes no PR_KAIROS column, so the prkairos placeholder is
        // never bound.
        const Sentencia s = escribirLinea(Escritura::SinCodigo, l, "250609150000888112", 10450);
        QCOMPARE(
            s.sql,
            QString("INSERT INTO ordenes_deta_receta_altas (PR_VENTA, CINTERNO, NDETALLE, FALTA,USUALTA,"
                    "PRESENTACION_ENTREGADO,CBARRA_ENTREGADO, CFARMACIA_ENTREGA, FENTREGA, CANTIDAD)  "
                    "VALUES (:prventa ,:cinterno ,3, now(), 7104, :presentacion,:cbarra, :cfarmacia, now(), "
                    ":cantidad)"));
        QCOMPARE(param(s, "prkairos"), QString("<unbound>"));
    }

    // Page 1 is a list of lines. It has a header with the date in the locale's format, 49-dash
    // rules, the order line with plan and percentage, and the affiliate block. Each medicine gets
    // a heading, its name cut to 45 characters (the 60-character name loses 15), "Precio de Lista:
    // $" with the price text as given, its quantity, and 47-underscore boxes separated by blank
    // lines. An empty name still keeps its line.
    void voucherPages()
    {
        RegionalFormat::setLocale(kComa);
        const QDate hoy(2026, 3, 9);
        const QString fecha = RegionalFormat::formatDate(hoy);
        const QString nombre60 = QString("ABCDEFGHIJ").repeated(6);
        const QString raya(49, '-'), troquel(47, '_');
        const QStringList p1 = Comprobante::pagina1(hoy, "1-204470", "VELMORA", "PLAN 500", "70%",
                                                    "Afiliado: RODR\u00cdGUEZ\nDNI: 33987654",
                                                    {nombre60, "6420,5", "2"}, {"", "0", "1"});
        const QStringList esperado1{"VELMORA  - Fecha de Impresi\u00f3n: " + fecha,
                                    raya,
                                    "Orden Nro: 1-204470 | VELMORA / PLAN 500 / 70%",
                                    "Afiliado: RODR\u00cdGUEZ\nDNI: 33987654",
                                    raya,
                                    "Medicamento #1",
                                    nombre60.left(45),
                                    "Precio de Lista: $6420,5",
                                    "Cantidad: 2",
                                    troquel,
                                    "\n\n\n\n\n\n",
                                    troquel + "\n",
                                    "Medicamento #2",
                                    "",
                                    "Precio de Lista: $0",
                                    "Cantidad: 1",
                                    troquel,
                                    "\n\n\n\n\n\n",
                                    troquel,
                                    "\n\n\n\n",
                                    "Firma Afiliado",
                                    raya};
        QCOMPARE(p1, esperado1);
        QCOMPARE(p1[6].size(), 45);

        // Page 2 carries medicines 3 and 4, at offsets 5 and 12. Its header adds "pág 2", and its
        // order line omits the plan. It has exactly as many lines as page 1, so both pages have
        // the same layout.
        const QStringList p2 =
            Comprobante::pagina2(hoy, "1-204470", "Afiliado: X\nDNI: 1", {"C", "1", "3"}, {"D", "2", "4"});
        QCOMPARE(p2[0], "VELMORA p\u00e1g 2 - Fecha de Impresi\u00f3n: " + fecha);
        QCOMPARE(p2[2], QString("Orden Nro: 1-204470"));
        QCOMPARE(p2.mid(5, 4), QStringList({"Medicamento #3", "C", "Precio de Lista: $1", "Cantidad: 3"}));
        QCOMPARE(p2.mid(12, 4), QStringList({"Medicamento #4", "D", "Precio de Lista: $2", "Cantidad: 4"}));
        QCOMPARE(p2.size(), esperado1.size());
    }

    // The reprint puts all medicines on one page, seven lines apart: medicine 1 at index 7 and
    // medicine 3 at index 21. Prices are doubles formatted by the locale, so 9850.4 gives "9850,4"
    // and 0.5 gives "0,5". "%" is appended to the percentage "40", and the DNI is shown on its own
    // line.
    void reprintOnOnePage()
    {
        RegionalFormat::setLocale(kComa);
        const QDate hoy(2026, 3, 9);
        const QStringList r = Comprobante::reimpresion(
            hoy, "1-204350", "VELMORA", "PLAN 300", "40", true, "GONZ\u00c1LEZ, MAR\u00cdA LAURA", "28456789",
            {{"OMEPRAZOL", 9850.4, "1"}, {"B", 10, "2"}, {"C", 0.5, "3"}});
        QCOMPARE(r[0], "VELMORA  - Fecha de Reimpresi\u00f3n: " + RegionalFormat::formatDate(hoy));
        QCOMPARE(r[2], QString("Orden Nro: 1-204350 | VELMORA / PLAN 300 / 40%"));
        QCOMPARE(r[3], QString("Receta con PLAN MATERNO INFANTIL- 100%"));
        QCOMPARE(r[5], QString("DNI: 28456789"));
        QCOMPARE(r.mid(7, 4),
                 QStringList({"Medicamento #1", "OMEPRAZOL", "Precio de Lista: $9850,4", "Cantidad: 1"}));
        QCOMPARE(r.mid(21, 4), QStringList({"Medicamento #3", "C", "Precio de Lista: $0,5", "Cantidad: 3"}));
        QCOMPARE(r.mid(r.size() - 3), QStringList({"\n\n\n\n", "Firma Afiliado", QString(49, '-')}));
        // When the P.M.I. flag is false, the maternal-plan line is absent, here with no medicines
        // at all.
        QVERIFY(!Comprobante::reimpresion(hoy, "1", "S", "P", "40", false, "N", "1", {}).contains(r[3]));
    }

    // The affiliate key must be plain digits that fit a signed 64-bit integer. Nineteen nines
    // exceed the largest qlonglong, so that row is refused like the empty, negative and statement
    // rows.
    void affiliateKey_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qlonglong>("clave"); // -1: refused
        QTest::newRow("digits") << "700008" << 700008LL;
        QTest::newRow("empty") << "" << -1LL;
        QTest::newRow("statement") << "1 OR 1=1" << -1LL;
        QTest::newRow("negative") << "-5" << -1LL;
        QTest::newRow("too long for a key") << QString(19, '9') << -1LL;
    }
    void affiliateKey()
    {
        QFETCH(QString, texto);
        QFETCH(qlonglong, clave);
        QCOMPARE(Comprobante::claveAfiliado(texto).value_or(-1), clave);
    }

    // Each row pairs a page width in printer units with the exact point size expected, including
    // the widths of exactly 1000 and just over 1000.
    void printerFontSize_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("tamano");
        QTest::newRow("1000 units") << 1000 << 40;
        QTest::newRow("4960 units") << 4960 << 62;
        QTest::newRow("just over 1000") << 1001 << 12;
        QTest::newRow("464 units") << 464 << 18;
    }
    void printerFontSize()
    {
        QFETCH(int, ancho);
        QFETCH(int, tamano);
        QCOMPARE(Printing::fontSizeForPageWidth(ancho), tamano);
    }
};

// The test runs with QCoreApplication only, since none of these tests creates a widget.
QTEST_GUILESS_MAIN(TstDispensacion)
#include "tst_dispensacion.moc"
