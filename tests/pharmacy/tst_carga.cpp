// The dispensing form: scanning a package into each of the four lines with their lookup rules,
// quantities, the price repair and the running total in the system's number format.
#include "Mostrador.h"
#include "platform/RegionalFormat.h"

namespace {
const QString kAmoxicilina = QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16");
const QString kIbuprofeno = QStringLiteral("IBUPROFENO 400 MG COMPRIMIDOS X 20");
const QString kEnalapril = QStringLiteral("ENALAPRIL 10 MG COMPRIMIDOS X 30");
// The covered medicine the setup scans into each line.
const char* const kCodigoDeLinea[] = {"7791234500017", "7791234500024", "7791234500031", "7791234500048"};
} // namespace

// Drives the dispensing form through the Mostrador helper. Each test starts from reloaded demo
// data with a member found and the form open. Each test ends by checking that no unexpected dialog
// appeared.
class TstCarga : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Rebuilt in init and destroyed in cleanup, so every test gets a fresh form; tdb lives for the
    // whole test case.
    std::unique_ptr<Mostrador> m;

    // The form page under test, reached through the helper so it follows the current Mostrador.
    TFarmacia* f() { return m->f(); }
    // The form's record for line n, read to see what recording would store (reference price,
    // medicine key) apart from what the fields show.
    const Dispensacion::LineaDispensa& linea(int n) { return f()->layFarmaciaCarga->linea(n); }
    void llenar(const QString& lineas)
    {
        for (QChar c : lineas) {
            // digitValue turns the character '3' into 3, which picks kCodigoDeLinea[2].
            const int n = c.digitValue();
            m->escanear(n, kCodigoDeLinea[n - 1]);
        }
        QCOMPARE(m->mensajes(), QStringList());
    }

private slots:
    // Created once per test case; init reloads it before each test.
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_carga"); }
    void init()
    {
        // Set before the form is built, so prices and totals render with the decimal comma the
        // expected strings use, as in "6420,5".
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        // Reloading the demo data undoes the previous test's inserts and any renamed table.
        tdb->reloadDemo();
        // Extra price rows. Two have sale code '2' and are priced 1234.5 and 100 for the total
        // tests. One has code '9', which scanning reports as not found.
        tdb->exec("INSERT INTO medicamentos_precios (CMEDICAMENTO_PRECIO, CBARRA, NOMBRE, PR_VENTA, "
                  "CODIGO_VENTA) VALUES "
                  "(60001, '1234500000001', 'JARABE DE PRUEBA', 1234.5, '2'), "
                  "(60002, '1000000000002', 'GOTAS DE PRUEBA', 100, '2'), "
                  "(60003, '7790000000009', 'SIN TIPO DE VENTA', 10, '9')");
        // Built after the data is in place; the search by DNI and code opens the form, and no
        // message means it succeeded.
        m = std::make_unique<Mostrador>(*tdb);
        m->buscar("33987654", "X8C4V");
        QCOMPARE(m->mensajes(), QStringList());
    }
    void cleanup()
    {
        // A dialog the test queued no answer for is listed as unexpected and fails here, before
        // the form is torn down.
        QCOMPARE(m->s.dialogs->unexpected, QStringList());
        m.reset();
    }

    // Each row fills earlier lines and optionally erases one. It then scans a code into a line and
    // states the single message expected, the barcode text left and whether the line locked.
    void scanningALine_data()
    {
        QTest::addColumn<int>("linea");
        QTest::addColumn<QString>("previas"); // lines filled first
        QTest::addColumn<int>("borrada");     // a line erased after that (0: none)
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("texto"); // of the barcode edit afterwards
        QTest::addColumn<bool>("bloqueada");
        const QString corto = QString::fromUtf8("Introduzca un código de barras válido.");
        const QString letras = QString::fromUtf8("Solo se permite introducir códigos de barras");
        const QString noEncontrado = QStringLiteral("Medicamento no encontrado.");
        const QString saltear = QStringLiteral("No se pueden saltear campos. Completar en campo %1");
        QTest::newRow("covered, line 1") << 1 << "" << 0 << "7791234500017"
                                         << "" << kAmoxicilina << true;
        QTest::newRow("covered, line 4") << 4 << "123" << 0 << "7791234500017"
                                         << "" << kAmoxicilina << true;
        QTest::newRow("three characters, line 1") << 1 << "" << 0 << "779" << corto << "779" << false;
        QTest::newRow("three characters, line 2") << 2 << "1" << 0 << "779" << corto << "779" << false;
        QTest::newRow("three characters, line 3") << 3 << "12" << 0 << "779" << noEncontrado << "" << false;
        QTest::newRow("three characters, line 4") << 4 << "123" << 0 << "779" << noEncontrado << "" << false;
        // A letter at either end is refused with the letters message, and the field is emptied.
        QTest::newRow("letter, line 1") << 1 << "" << 0 << "7791234500017A" << letras << "" << false;
        QTest::newRow("letter, line 4") << 4 << "123" << 0 << "b7791" << letras << "" << false;
        // A dash or a blank is not refused as a letter: such codes reach the lookup and fail
        // there.
        QTest::newRow("dash is looked up") << 1 << "" << 0 << "7791-2345" << noEncontrado << "" << false;
        QTest::newRow("blank is looked up") << 2 << "1" << 0 << "7791 2345" << noEncontrado << "" << false;
        // The row inserted with sale code '9' exists in the price table, yet it is reported as not
        // found.
        QTest::newRow("sale type without a name")
            << 1 << "" << 0 << "7790000000009" << noEncontrado << "" << false;
        // Scanning a line whose predecessor is empty names that predecessor in the message, and
        // focus moves to it.
        QTest::newRow("line 2 before line 1")
            << 2 << "" << 0 << "7791234500024" << saltear.arg(1) << "" << false;
        QTest::newRow("line 3 before line 2")
            << 3 << "1" << 0 << "7791234500031" << saltear.arg(2) << "" << false;
        QTest::newRow("line 1 empty does not matter for line 3") << 3 << "12" << 1 << "7791234500031"
                                                                 << "" << kEnalapril << true;
        QTest::newRow("skipping checked on a locked line")
            << 2 << "12" << 1 << "" << saltear.arg(1) << "" << false;
        QTest::newRow("Enter on a locked line") << 2 << "12" << 0 << ""
                                                << "" << kIbuprofeno << true;
    }
    void scanningALine()
    {
        QFETCH(int, linea);
        QFETCH(QString, previas);
        QFETCH(int, borrada);
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        QFETCH(QString, texto);
        QFETCH(bool, bloqueada);
        // Filling and erasing happen before the scan, so the skip rule sees the resulting gap.
        llenar(previas);
        if (borrada)
            Gui::click(f()->borra(borrada));
        m->escanear(linea, codigo);
        // An empty mensaje column means no message at all, not one empty message.
        QCOMPARE(m->mensajes(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        QCOMPARE(f()->barras(linea)->text(), texto);
        QCOMPARE(f()->barras(linea)->isReadOnly(), bloqueada);
        // The focus goes where the next scan belongs: the quantity of a filled line, the line to
        // complete after a skipped one, else the line itself.
        if (bloqueada)
            QCOMPARE(QApplication::focusWidget(), f()->cantidad(linea));
        else if (mensaje.startsWith("No se pueden saltear"))
            QCOMPARE(QApplication::focusWidget(), f()->barras(linea - 1));
        else
            QCOMPARE(QApplication::focusWidget(), f()->barras(linea));
    }

    void aCoveredMedicineAndItsQuantity()
    {
        m->escanear(1, "7791234500017");
        QCOMPARE(f()->precio(1)->text(), QString("6420,5"));
        // The name, longer than its field, shows its beginning.
        QCOMPARE(f()->barras(1)->cursorPosition(), 0);
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), QString("6420,5"));
        QCOMPARE(linea(1).precioReferencia, 6420.5);
        QCOMPARE(linea(1).cMedicamentoPrecio, 50001);
        QCOMPARE(QApplication::focusWidget(), f()->cantidad(1));
        // The quantity typed replaces the 1.
        Gui::type(f()->cantidad(1), "3");
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), QString("19261,5"));
        // Non-digits are dropped: typing "x7" after "3" leaves "37".
        Gui::type(f()->cantidad(1), "x7");
        QCOMPARE(f()->cantidad(1)->text(), QString("37"));
    }

    // A price of seven figures and its total for 99 packages show every digit; a price longer
    // than its field shows its leading digits, never its end alone.
    void aLargePriceShowsItsLeadingDigits()
    {
        // 1523456.75 x 99 = 150822218,25, nine integer digits, expected whole. The second price
        // has nine stored decimals and is expected as "9876543,12345679", fifteen significant
        // digits.
        tdb->exec("INSERT INTO medicamentos_precios (CMEDICAMENTO_PRECIO, CBARRA, NOMBRE, PR_VENTA, CODIGO_VENTA) "
                  "VALUES (60004, '1523456000001', 'INSULINA DE PRUEBA', 1523456.75, '2'), "
                  "(60005, '1523456000002', 'ONCOLOGICO DE PRUEBA', 9876543.123456789, '2')");
        // Whether the field shows the whole of its text: the cursor moves from its start to its
        // end by the text's whole width (a field too narrow scrolls on the way).
        const auto entero = [](QLineEdit* e) {
            // grab paints the field after the move, so the cursor rectangle read next reflects the
            // new position.
            const auto cursor = [e](int posicion) {
                e->setCursorPosition(posicion);
                e->grab();
                return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            };
            // The cursor's x travel from position 0 to the end. A field too narrow scrolls its
            // text instead, so its travel falls short of the text's advance.
            const int recorrido = -cursor(0) + cursor(e->text().length());
            // Puts the cursor back at 0 so the field again shows its leading digits.
            cursor(0);
            return recorrido >= e->fontMetrics().horizontalAdvance(e->text());
        };
        m->escanear(1, "1523456000001");
        Gui::type(f()->cantidad(1), "99");
        QCOMPARE(f()->precio(1)->text(), QString("1523456,75"));
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), QString("150822218,25"));
        // Cursor position 0 is what keeps the leading digits, not the tail, in view.
        QCOMPARE(f()->precio(1)->cursorPosition(), 0);
        QCOMPARE(f()->eFarmaciaPrecioTotal->cursorPosition(), 0);
        // In the program's own look (its style sheet's padding), once it has settled.
        TFMulti::initApplication(*qApp);
        // QTRY_VERIFY waits for the style sheet to take effect through posted events; the total is
        // checked once the price has settled.
        QTRY_VERIFY(entero(f()->precio(1)));
        QVERIFY(entero(f()->eFarmaciaPrecioTotal));

        m->escanear(2, "1523456000002");
        QCOMPARE(f()->precio(2)->text(), QString("9876543,12345679"));
        QCOMPARE(f()->precio(2)->cursorPosition(), 0);
    }

    // A lookup that fails leaves the barcode selected: scanned again, the package replaces it.
    void aFailedLookupIsReplacedByTheNextScan()
    {
        // Renaming the price table away makes the lookup query fail and raise the connection
        // error. It is renamed back at once, so the retyped scan succeeds.
        tdb->exec("RENAME TABLE medicamentos_precios TO medicamentos_precios_fuera");
        m->escanear(1, kCodigoDeLinea[0]);
        tdb->exec("RENAME TABLE medicamentos_precios_fuera TO medicamentos_precios");
        QCOMPARE(m->mensajes(), QStringList{QString::fromUtf8("Error, revise su conexión a internet.")});
        QCOMPARE(QApplication::focusWidget(), f()->barras(1));
        QCOMPARE(f()->barras(1)->selectedText(), QString(kCodigoDeLinea[0]));
        // Typing over the selected code replaces it instead of appending, so Return looks up one
        // clean code.
        Gui::type(QApplication::focusWidget(), kCodigoDeLinea[0]);
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(m->mensajes(), QStringList());
        QCOMPARE(f()->barras(1)->text(), kAmoxicilina);
    }

    void aFreeSaleMedicineIsRefused()
    {
        m->escanear(1, "7791234500017");
        m->escanear(2, "7791234500055");
        QCOMPARE(m->mensajes(),
                 QStringList{"Medicamento de tipo de venta libre, no cubierto por la obra social."});
        QVERIFY(f()->barras(2)->text().isEmpty());
        QVERIFY(!f()->barras(2)->isReadOnly());
        QCOMPARE(f()->precio(2)->text(), QString("0"));
        QCOMPARE(f()->cantidad(2)->text(), QString("1"));
        QCOMPARE(linea(2).precioReferencia, 0.0);
        QCOMPARE(linea(2).cMedicamentoPrecio, 50005);
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), QString("6420,5"));
        QCOMPARE(QApplication::focusWidget(), f()->barras(2));
    }

    void totalWithoutRounding_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<QString>("total");
        const QLocale coma(QLocale::Spanish, QLocale::Argentina),
            punto(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("decimal comma, 1234,5 x 2 + 100") << coma << "2"
                                                         << "1234,5"
                                                         << "2569";
        QTest::newRow("decimal point, 1234.5 x 2 + 100") << punto << "2"
                                                         << "1234.5"
                                                         << "2569";
        QTest::newRow("decimal comma, 1234,5 x 3 + 100") << coma << "3"
                                                         << "1234,5"
                                                         << "3803,5";
        QTest::newRow("decimal point, 1234.5 x 3 + 100") << punto << "3"
                                                         << "1234.5"
                                                         << "3803.5";
    }
    void totalWithoutRounding()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, cantidad);
        QFETCH(QString, precio);
        QFETCH(QString, total);
        // Overrides init's locale before any scan, so price and total use this locale's separator.
        RegionalFormat::setLocale(locale);
        m->escanear(1, "1234500000001");
        m->escanear(2, "1000000000002");
        // Cleared first so the quantity is exactly the typed text.
        f()->cantidad(1)->clear();
        Gui::type(f()->cantidad(1), cantidad);
        QCOMPARE(m->mensajes(), QStringList());
        QCOMPARE(f()->precio(1)->text(), precio);
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), total);
    }

    // One row per line, 1 to 4.
    void anEmptiedQuantityBecomesOne_data()
    {
        QTest::addColumn<int>("linea");
        for (int n = 1; n <= 4; ++n)
            QTest::addRow("line %d", n) << n;
    }
    void anEmptiedQuantityBecomesOne()
    {
        QFETCH(int, linea);
        llenar(QString("1234").left(linea));
        f()->cantidad(linea)->setText("5");
        const QString conCinco = f()->eFarmaciaPrecioTotal->text();
        f()->cantidad(linea)->setFocus();
        f()->cantidad(linea)->clear();
        // While the emptied field keeps focus, the total still reflects quantity 5.
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), conCinco);
        // Moving focus away is what turns the empty quantity into 1.
        f()->barras(1)->setFocus();
        QCOMPARE(f()->cantidad(linea)->text(), QString("1"));
        // With every quantity back at 1, the total is the plain sum of the shown prices, parsed
        // and reformatted in the current locale.
        double esperado = 0;
        for (int n = 1; n <= linea; ++n)
            esperado += RegionalFormat::parseNumber(f()->precio(n)->text()).value();
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), RegionalFormat::formatNumber(esperado));
    }

    void theEraserClearsALine()
    {
        llenar("12");
        f()->cantidad(1)->setText("2");
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), QString("16731")); // 6420,5 x 2 + 3890
        Gui::click(f()->borra(1));
        QVERIFY(f()->barras(1)->text().isEmpty());
        QVERIFY(!f()->barras(1)->isReadOnly());
        QCOMPARE(f()->cantidad(1)->text(), QString("1"));
        QCOMPARE(f()->precio(1)->text(), QString("0"));
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), QString("3890"));
        QCOMPARE(QApplication::focusWidget(), f()->barras(1));
        // What recording would write for the line stays until the line holds a medicine again.
        QCOMPARE(linea(1).precioReferencia, 6420.5);
    }

    // At the window's size, in the program's own look, with four lines filled: what the pharmacist
    // reads before recording (the coverage and the total) and the buttons that record or cancel lie
    // in the visible part of the form, none below the fold of its scroll area.
    void whatIsReadBeforeRecordingIsInSight()
    {
        // The program's style sheet changes sizes, so it is applied before the lines are filled
        // and measured.
        TFMulti::initApplication(*qApp);
        llenar("1234");
        // Four covered lines under this member's 70% plan total 25371,65.
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("70%"));
        QCOMPARE(f()->eFarmaciaPrecioTotal->text(), QString("25371,65"));
        // The new style's polish and layout requests are posted events: wait for them to settle.
        for (QWidget* c : std::initializer_list<QWidget*>{f()->Label58, f()->lporcentajeCobertura,
                                                          f()->eFarmaciaPrecioTotal, f()->bFarmaciaGrabar,
                                                          f()->bFarmaciaCancelarGrabado})
            QTRY_VERIFY2(c->visibleRegion().boundingRect() == c->rect(), qPrintable(c->objectName()));
        // They go with the form.
        Gui::click(f()->bFarmaciaCancelarGrabado);
        // Cancelling hides the loading layout, and the coverage, total and record button go with
        // it.
        QVERIFY(f()->layFarmaciaCarga->isHidden());
        for (QWidget* c : std::initializer_list<QWidget*>{f()->lporcentajeCobertura,
                                                          f()->eFarmaciaPrecioTotal, f()->bFarmaciaGrabar})
            QVERIFY2(!c->isVisible(), qPrintable(c->objectName()));
    }

    void enterMovesOn_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hacia");
        for (int n = 1; n <= 3; ++n) {
            QTest::addRow("quantity %d", n)
                << QString("eFarmaciaCantidad%1").arg(n) << QString("eFarmaciaBarras%1").arg(n + 1);
            QTest::addRow("price %d", n)
                << QString("eFarmaciaPrecio%1").arg(n) << QString("eFarmaciaBarras%1").arg(n + 1);
        }
        QTest::newRow("quantity 4") << "eFarmaciaCantidad4"
                                    << "eFarmaciaPrecio4";
        QTest::newRow("price 4") << "eFarmaciaPrecio4"
                                 << "bFarmaciaGrabar";
    }
    void enterMovesOn()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hacia);
        // Fields are found by object name, so the names in the rows must match the form's.
        auto* e = m->s.control<QLineEdit>(desde);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), hacia);
        // Moving on raises no message, even with every line empty.
        QCOMPARE(m->mensajes(), QStringList());
    }

    void aFailedSearchClearsTheLines()
    {
        llenar("12");
        // The input dialog opened by F9 is answered with the invalid DNI "999".
        m->s.dialogs->inputs << QString("999");
        m->tecla(Qt::Key_F9);
        // mid(1) skips the first message; the comparison requires exactly one more, the invalid
        // DNI notice.
        QCOMPARE(m->mensajes().mid(1), QStringList{"DNI no v\u00e1lido"});
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(f()->barras(n)->text().isEmpty());
            QVERIFY(!f()->barras(n)->isReadOnly());
            // An emptied price reads "0"; a price that was never set stays empty.
            QCOMPARE(f()->precio(n)->text(), n <= 2 ? QString("0") : QString());
        }
        QVERIFY(f()->eFarmaciaPrecioTotal->text().isEmpty());
        // Unlike the eraser, a failed search also resets the lines' records: reference price 0 and
        // key 0.
        QCOMPARE(linea(1).precioReferencia, 0.0);
        QCOMPARE(linea(2).cMedicamentoPrecio, 0);
    }

    // After cancelling with Esc, a new search through F1 must clear and unlock the lines left
    // locked, so the next scan is looked up afresh.
    void aNoCodeValidationAfterLockedLines()
    {
        llenar("12");
        m->tecla(Qt::Key_Escape);
        QVERIFY(f()->layFarmaciaCarga->isHidden());
        QVERIFY(f()->barras(1)->isReadOnly()); // cancelling leaves the lines locked
        // Answers for the dialogs F1 opens: a DNI, then an order number; the two messages come
        // from that flow.
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        QCOMPARE(m->mensajes().size(), 2);
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(f()->barras(n)->text().isEmpty());
            QVERIFY(!f()->barras(n)->isReadOnly());
        }
        m->escanear(1, "7791234500079");
        QCOMPARE(f()->barras(1)->text(), QString::fromUtf8("LOSARTÁN 50 MG COMPRIMIDOS X 30"));
    }
};

QTEST_MAIN(TstCarga)
#include "tst_carga.moc"
