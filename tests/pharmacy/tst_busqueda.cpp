// Finding and validating a prescription at the pharmacy counter: by DNI and code, the chooser of
// pending prescriptions, the prescription's barcode (F9), a delivery order without a code (F1),
// the refusals, the coverage and the P.M.I option.
#include "Mostrador.h"
#include "app/TFMulti.h"
#include "platform/RegionalFormat.h"

#include <QStyleOptionButton>

// Every test starts from freshly reloaded demo data and a newly signed-in counter. Cleanup fails
// any test that left an unexpected dialog.
class TstBusqueda : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Rebuilt in init and reset in cleanup, while tdb lives for the whole test case.
    std::unique_ptr<Mostrador> m;

    TFarmacia* f() { return m->f(); }
    Dispensacion::RecetaAbierta& abierta() { return f()->recetaAbierta(); }
    // The entry state: the DNI and code panels are shown, the load layouts are hidden, and the
    // search button reads "Buscar" and is enabled.
    bool enEntrada()
    {
        return !f()->pfarmaciaDNI->isHidden() && !f()->pFarmaciaValidacion->isHidden() &&
               f()->layFarmaciaCarga->isHidden() && f()->Layout27->isHidden() &&
               f()->bFarmaciaValida->text() == u"Buscar" && f()->bFarmaciaValida->isEnabled();
    }
    // The load state is the reverse of the entry state, with the chooser of prescriptions hidden
    // as well.
    bool enCarga()
    {
        return f()->pfarmaciaDNI->isHidden() && f()->pFarmaciaValidacion->isHidden() &&
               !f()->layFarmaciaCarga->isHidden() && !f()->Layout27->isHidden() &&
               f()->recRecetasPorDNI->isHidden();
    }
    // Hidden buttons are kept in place as "-", so gaps in the chooser show up in the list.
    QStringList botonesVisibles()
    {
        QStringList out;
        for (QPushButton* b : f()->Boton)
            out << (b->isHidden() ? QString("-") : b->objectName());
        return out;
    }

private slots:
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_busqueda"); }
    void init()
    {
        // The locale is set before the window is built, so the chooser's dates use the same format
        // as RegionalFormat::formatDate in the checks.
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        tdb->reloadDemo();
        m = std::make_unique<Mostrador>(*tdb);
    }
    void cleanup()
    {
        // Checked before the reset, while the finished test's dialogs still hold what they
        // recorded.
        QCOMPARE(m->s.dialogs->unexpected, QStringList());
        m.reset();
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("preparar");
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("corregir"); // the entry that gets the next keystroke
        const QString sinResultados =
            QString::fromUtf8("Búsqueda sin resultados. Revise los datos y reintente por favor.");
        // Six digits fail the DNI check before the code is looked at. Seven digits, in the last
        // row, pass it and reach the lookup.
        QTest::newRow("six digits, no code") << ""
                                             << "812345"
                                             << ""
                                             << "DNI no v\u00e1lido" << "eDNIFarmacia";
        QTest::newRow("six digits, full code") << ""
                                               << "339876"
                                               << "X8C4V"
                                               << "DNI no v\u00e1lido" << "eDNIFarmacia";
        // A code of three characters is refused before any lookup, while five characters pass the
        // check.
        QTest::newRow("three-character code") << ""
                                              << "33987654"
                                              << "X8C"
                                              << "C\u00f3digo no v\u00e1lido" << "eValidacionFarmacia";
        QTest::newRow("unknown code") << ""
                                      << "33987654"
                                      << "ZZZZZ" << sinResultados << "eValidacionFarmacia";
        QTest::newRow("code of another person") << ""
                                                << "14567890"
                                                << "X8C4V" << sinResultados << "eValidacionFarmacia";
        // Nine and eight days back are refused, and loadedWithinTheWindow accepts seven days,
        // which pins the window's edge between seven and eight days.
        QTest::newRow("loaded nine days ago") << "UPDATE ordenes SET FECHA_CARGA = DATE_SUB(CURDATE(), "
                                                 "INTERVAL 9 DAY) WHERE CVALIDACION = 'X8C4V'"
                                              << "33987654"
                                              << "X8C4V" << sinResultados << "eValidacionFarmacia";
        QTest::newRow("loaded eight days ago") << "UPDATE ordenes SET FECHA_CARGA = DATE_SUB(CURDATE(), "
                                                  "INTERVAL 8 DAY) WHERE CVALIDACION = 'X8C4V'"
                                               << "33987654"
                                               << "X8C4V" << sinResultados << "eValidacionFarmacia";
        QTest::newRow("order not in state 4")
            << "UPDATE ordenes SET CORDEN_ESTADO = 3 WHERE CVALIDACION = 'X8C4V'"
            << "33987654"
            << "X8C4V" << sinResultados << "eValidacionFarmacia";
        // Dispensing one of the two lines is enough to refuse the whole prescription, and the
        // focus goes back to the DNI edit.
        QTest::newRow("one of two lines dispensed") << "UPDATE ordenes_deta_receta SET CFARMACIA_ENTREGA = "
                                                       "20999 WHERE CINTERNO = '250609101500333607' "
                                                       "AND NDETALLE = 2"
                                                    << "33987654"
                                                    << "X8C4V"
                                                    << "La medicaci\u00f3n ya fue entregada al afiliado." << "eDNIFarmacia";
        QTest::newRow("dispensed by this pharmacy") << ""
                                                    << "28456789"
                                                    << "Q2Z7W"
                                                    << "La medicaci\u00f3n ya fue entregada al afiliado." << "eDNIFarmacia";
        QTest::newRow("seven digits without prescriptions") << ""
                                                            << "8123456"
                                                            << ""
                                                            << "No se encontraron recetas asociadas al DNI."
                                                            << "eDNIFarmacia";
    }
    void refusals()
    {
        QFETCH(QString, preparar);
        QFETCH(QString, dni);
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        QFETCH(QString, corregir);
        // An empty preparar means the demo data is used as it is.
        if (!preparar.isEmpty())
            tdb->exec(preparar);
        m->buscar(dni, codigo);
        QCOMPARE(m->mensajes(), QStringList{mensaje});
        QVERIFY(enEntrada());
        QVERIFY(f()->recRecetasPorDNI->isHidden());
        // The code edit keeps what was typed, even after a refusal.
        QCOMPARE(f()->eValidacionFarmacia->text(), codigo);
        // The keyboard is not stranded: typing goes into the entry to correct, replacing it.
        QCOMPARE(QApplication::focusWidget()->objectName(), corregir);
        // Typing "7" must leave exactly "7", so the focused entry's old text was replaced rather
        // than extended.
        Gui::type(QApplication::focusWidget(), "7");
        QCOMPARE(m->s.control<QLineEdit>(corregir)->text(), QString("7"));
    }

    void aPrescriptionFoundByCode()
    {
        Gui::type(f()->eDNIFarmacia, "33987654");
        QTest::keyClick(f()->eDNIFarmacia, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f()->eValidacionFarmacia);
        // Lower case typed into the code edit is shown in upper case.
        Gui::type(f()->eValidacionFarmacia, "x8c4v");
        QCOMPARE(f()->eValidacionFarmacia->text(), QString("X8C4V"));
        // A click on the button, instead of Enter, must reach the same search.
        Gui::click(f()->bFarmaciaValida);

        QCOMPARE(m->mensajes(), QStringList());
        QVERIFY(enCarga());
        QCOMPARE(
            f()->lFarmaciaDatosPaciente->text(),
            QString::fromUtf8("AFILIADO: RODRÍGUEZ, CARLA INÉS | DNI: 33987654\nORDEN NRO: 1-204470\nOS: "
                              "VELMORA\nMÉDICO: GOMEZ MARTIN ALEJANDRO"));
        QCOMPARE(f()->lFarmaciaMedicamentos->text(),
                 QString::fromUtf8(
                     " *Medicamento #1 =AMOXICILINA 500 MG CÁPSULAS X 16\n *Medicamento #2 =IBUPROFENO "
                     "400 MG COMPRIMIDOS X 20\n"));
        QCOMPARE(f()->Label62->text(), QString::fromUtf8("MEDICACIÓN PRESCRIPTA POR EL MÉDICO:"));
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("70%"));
        QCOMPARE(abierta().cobertura, 70.0);
        QVERIFY(!f()->CheckPMI->isChecked());
        QCOMPARE(abierta().cinterno, QString("250609101500333607"));
        QCOMPARE(abierta().orden, QString("1-204470"));
        QCOMPARE(abierta().persona, QString::fromUtf8("Afiliado: RODRÍGUEZ, CARLA INÉS\nDNI: 33987654"));
        QCOMPARE(abierta().cafiliado, QString("700008"));
        QCOMPARE(abierta().cantidadMedicamentos, 2);
        // The two counts differ: cantidadMedicamentos counts the named medicines,
        // cantidadMedicamentos2 counts the lines. noMedicineNamed shows 0 against lineas.
        QCOMPARE(abierta().cantidadMedicamentos2, 2);
        QVERIFY(!abierta().sinCodigo);
        QCOMPARE(QApplication::focusWidget(), f()->barras(1));
        // While a prescription is loaded, the search button stays disabled and reads "Aguarde...".
        QCOMPARE(f()->bFarmaciaValida->text(), QString("Aguarde..."));
        QVERIFY(!f()->bFarmaciaValida->isEnabled());
    }

    void noMedicineNamed_data()
    {
        QTest::addColumn<int>("lineas");
        QTest::newRow("no line at all") << 0;
        QTest::newRow("lines without medicine") << 2;
    }
    void noMedicineNamed()
    {
        QFETCH(int, lineas);
        // The lines are seeded without a medicine name: none at all, or two unnamed ones.
        Mostrador::receta(*tdb, "260101000000000001", 300001, 1, "AB12C", lineas, 0, false);
        m->buscar("33987654", "AB12C");
        QVERIFY(enCarga());
        QCOMPARE(f()->lFarmaciaMedicamentos->text(),
                 QString::fromUtf8(
                     "El médico no ha grabado los medicamentos en el sistema. Puede hacer entrega de los "
                     "mismos basándose en la receta médica si el afiliado posee una."));
        QCOMPARE(abierta().cantidadMedicamentos, 0);
        QCOMPARE(abierta().cantidadMedicamentos2, lineas);
    }

    void loadedWithinTheWindow()
    {
        tdb->exec("UPDATE ordenes SET FECHA_CARGA = DATE_SUB(CURDATE(), INTERVAL 7 DAY) WHERE CVALIDACION = "
                  "'X8C4V'");
        m->buscar("33987654", "X8C4V");
        QCOMPARE(m->mensajes(), QStringList());
        QVERIFY(enCarga());
    }

    void chooser_data()
    {
        // Character i belongs to the prescription loaded i days ago, so index 0 is the newest.
        QTest::addColumn<QString>("entregadas"); // per prescription, newest first: 1 delivered
        QTest::addColumn<QStringList>("botones");
        // Five prescriptions are pending but only four buttons exist, so the oldest one of the
        // five has no button.
        QTest::newRow("five pending") << "00000" << QStringList{"Boton1", "Boton2", "Boton3", "Boton4"};
        QTest::newRow("newest delivered") << "10000" << QStringList{"-", "Boton2", "Boton3", "Boton4"};
        // Prescriptions 1 and 3 are delivered, so Boton2 and Boton4 are hidden and the others keep
        // their places.
        QTest::newRow("holes are kept") << "01010" << QStringList{"Boton1", "-", "Boton3", "-"};
        QTest::newRow("all delivered") << "11111" << QStringList{"-", "-", "-", "-"};
    }
    void chooser()
    {
        QFETCH(QString, entregadas);
        QFETCH(QStringList, botones);
        // Removes the demo orders of this person so that only the seeded ones can be listed.
        tdb->exec("DELETE FROM ordenes WHERE CPERSONA = 900008");
        for (int i = 0; i < 5; ++i)
            Mostrador::receta(*tdb, QString("26010100000000000%1").arg(i), 300000 + i, i,
                              QString("CODE%1").arg(i), 2, entregadas[i] == u'1' ? 1 : 0);
        // A pending prescription nine days old must never appear among the buttons.
        Mostrador::receta(*tdb, "260101000000000009", 300009, 9, "OLD09", 2);
        // An empty code makes the search open the chooser instead of loading a prescription.
        m->buscar("33987654", "");

        QCOMPARE(m->mensajes(), QStringList());
        QVERIFY(!f()->recRecetasPorDNI->isHidden());
        QCOMPARE(botonesVisibles(), botones);
        QCOMPARE(f()->lDatosPersonaRecetario->text(),
                 QString::fromUtf8("RODRÍGUEZ, CARLA INÉS\nDNI: 33987654  - OS/PLAN: VELMORA-PLAN 500"));
        QCOMPARE(f()->bFarmaciaValida->text(), QString("Aguarde..."));
        QVERIFY(!f()->bFarmaciaValida->isEnabled());
        // Button n shows order 1-(300000+n-1), issued n-1 days ago; for example, Boton3 shows
        // order 1-300002 from two days ago.
        for (int n = 1; n <= 4; ++n) {
            if (f()->Boton[size_t(n - 1)]->isHidden())
                continue;
            const int i = n - 1;
            QCOMPARE(f()->Boton[size_t(i)]->text(),
                     QString::fromUtf8(
                         "Prestador: GOMEZ MARTIN ALEJANDRO\nORDEN: 1-%1    EMISIÓN: %2\nSUCURSAL: CASA "
                         "CENTRAL ROSARIO")
                         .arg(300000 + i)
                         .arg(RegionalFormat::formatDate(QDate::currentDate().addDays(-i))));
        }
        // The corner button closes the list, empties the person label and returns the focus to the
        // DNI edit.
        Gui::click(f()->CornerButton1);
        QVERIFY(enEntrada());
        QVERIFY(f()->recRecetasPorDNI->isHidden());
        QVERIFY(f()->lDatosPersonaRecetario->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f()->eDNIFarmacia);
    }

    void choosingTheSecondButton()
    {
        tdb->exec("DELETE FROM ordenes WHERE CPERSONA = 900008");
        // The newest prescription has one of its two lines dispensed, so only the one loaded a day
        // ago is listed, on Boton2.
        Mostrador::receta(*tdb, "260101000000000000", 300000, 0, "NEW00", 2, 1);
        Mostrador::receta(*tdb, "260101000000000001", 300001, 1, "NXT01", 3);
        m->buscar("33987654", "");
        QCOMPARE(botonesVisibles(), QStringList({"-", "Boton2", "-", "-"}));
        // The focus is on the first prescription listed; Tab and Shift+Tab go round the list's
        // own buttons, never to the screen under it.
        QCOMPARE(QApplication::focusWidget(), f()->Boton[1]);
        Gui::key(nullptr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f()->CornerButton1);
        Gui::key(nullptr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f()->Boton[1]);
        Gui::key(nullptr, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), f()->CornerButton1);
        Gui::key(nullptr, Qt::Key_Backtab);
        // Enter takes the prescription.
        QCOMPARE(QApplication::focusWidget(), f()->Boton[1]);
        Gui::key(nullptr, Qt::Key_Return);
        QCOMPARE(m->mensajes(), QStringList());
        QCOMPARE(f()->eValidacionFarmacia->text(), QString("NXT01"));
        QVERIFY(enCarga());
        QCOMPARE(abierta().cinterno, QString("260101000000000001"));
        // The three lines seeded for NXT01 show that the chosen prescription, not the first one,
        // was loaded.
        QCOMPARE(abierta().cantidadMedicamentos2, 3);
    }

    void pmiOffered_data()
    {
        QTest::addColumn<bool>("sinCodigo");
        QTest::addColumn<QString>("sexo");
        QTest::addColumn<int>("edad");
        QTest::addColumn<bool>("ofrecido");
        // Both ways of opening a dispensation must give the same answer for the same three
        // patients.
        for (bool sinCodigo : {false, true}) {
            const char* camino = sinCodigo ? "delivery order, " : "prescription, ";
            QTest::addRow("%smale aged 3", camino) << sinCodigo << "M" << 3 << false;
            QTest::addRow("%smale aged 2", camino) << sinCodigo << "M" << 2 << true;
            QTest::addRow("%sfemale aged 45", camino) << sinCodigo << "F" << 45 << true;
        }
    }
    void pmiOffered()
    {
        QFETCH(bool, sinCodigo);
        QFETCH(QString, sexo);
        QFETCH(int, edad);
        QFETCH(bool, ofrecido);
        // The prescription X8C4V is Carla's (900008); the delivery order 3-5120 is Roberto's (900006).
        tdb->exec(
            QString("UPDATE personas SET SEXO = '%1', FEC_NAC = DATE_SUB(CURDATE(), INTERVAL %2 YEAR) WHERE "
                    "CPERSONA = %3")
                .arg(sexo)
                .arg(edad)
                .arg(sinCodigo ? 900006 : 900008));
        if (sinCodigo) {
            // The two queued answers reply to F1's prompts, for the DNI and then the order number.
            m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
            m->tecla(Qt::Key_F1);
        } else {
            m->buscar("33987654", "X8C4V");
        }
        QVERIFY(enCarga());
        QCOMPARE(!f()->layPMI->isHidden(), ofrecido);
        QVERIFY(!f()->CheckPMI->isChecked());
    }

    void pmiSwitchesTheCoverage()
    {
        // This prescription opens with P.M.I. ticked at 100%. Unticking gives the plan's 40%, and
        // ticking again gives 100%.
        m->buscar("70123456", "P9L2K");
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("100%"));
        QVERIFY(f()->CheckPMI->isChecked());
        QCOMPARE(abierta().cobertura, 100.0);
        Gui::click(f()->CheckPMI);
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("40%"));
        QCOMPARE(abierta().cobertura, 40.0);
        Gui::click(f()->CheckPMI);
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("100%"));
        QCOMPARE(abierta().cobertura, 100.0);
        QCOMPARE(m->mensajes(), QStringList());
    }

    void coverageFollowsTheNewPrescription()
    {
        // A second search without recording in between takes the new plan, not the previous one's.
        m->buscar("33987654", "X8C4V");
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("70%"));
        // The F9 reading over an open dispensation replaces it, and unticking must then give the
        // new plan's 40%, not the previous 70%.
        m->s.dialogs->inputs << QString("250610170000555809");
        m->tecla(Qt::Key_F9);
        QCOMPARE(abierta().cinterno, QString("250610170000555809"));
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("100%"));
        Gui::click(f()->CheckPMI);
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("40%"));
        QCOMPARE(abierta().cobertura, 40.0);
    }

    void barcodeValidation_data()
    {
        QTest::addColumn<QString>("leido");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<bool>("encontrada");
        QTest::newRow("prescription's key") << "250609101500333607" << QStringList{} << true;
        // A key that matches no prescription is reported with the same message as a bad DNI.
        QTest::newRow("unknown key") << "250609101500333600" << QStringList{"DNI no v\u00e1lido"} << false;
        // A reading with quotes in it is refused like an unknown key, even though it starts with a
        // valid one.
        QTest::newRow("quotes in the reading")
            << "250609101500333607' OR '1'='1" << QStringList{"DNI no v\u00e1lido"} << false;
        QTest::newRow("dispensed prescription")
            << "250605083000666910" << QStringList{"La medicaci\u00f3n ya fue entregada al afiliado."}
            << false;
    }
    void barcodeValidation()
    {
        QFETCH(QString, leido);
        QFETCH(QStringList, mensajes);
        QFETCH(bool, encontrada);
        m->s.dialogs->inputs << leido;
        m->tecla(Qt::Key_F9);
        // The barcode prompt is always the first message, and it comes before any refusal.
        mensajes.prepend("Pase el lector por el c\u00f3digo de barras del receteario");
        QCOMPARE(m->mensajes(), mensajes);
        QCOMPARE(enCarga(), encontrada);
        if (encontrada) {
            QCOMPARE(f()->eDNIFarmacia->text(), QString("33987654"));
            QCOMPARE(f()->eValidacionFarmacia->text(), QString("X8C4V"));
            QCOMPARE(abierta().cinterno, leido);
        }
    }

    // A prescription already dispensed, read over an open dispensation, is refused and leaves
    // the dispensation its own order and affiliate: what is recorded next, and its voucher, are
    // the open prescription's. Nor is P.M.I. offered to a patient it was not offered to.
    void aRefusedReadingKeepsTheOpenPrescriptionsKeys()
    {
        // A man of 40 is not offered P.M.I., so the check below shows the refused reading did not
        // bring it in.
        tdb->exec("UPDATE personas SET SEXO = 'M', FEC_NAC = DATE_SUB(CURDATE(), INTERVAL 40 YEAR) "
                  "WHERE CPERSONA = 900008");
        m->buscar("33987654", "X8C4V");
        QVERIFY(f()->layPMI->isHidden());
        // Kept so the same keys can be compared after the refused reading.
        const QString orden = abierta().orden, afiliado = abierta().cafiliado;
        m->s.dialogs->inputs << QString("250605083000666910");
        m->tecla(Qt::Key_F9);
        QCOMPARE(m->mensajes().last(), QString::fromUtf8("La medicación ya fue entregada al afiliado."));
        QCOMPARE(abierta().cinterno, QString("250609101500333607"));
        QCOMPARE(abierta().orden, orden);
        QCOMPARE(abierta().cafiliado, afiliado);
        QVERIFY(enCarga());
        QVERIFY(f()->layPMI->isHidden());
    }

    // A reading that fails after the other prescription's coverage was read leaves the open
    // dispensation its own: P.M.I. unticked again shows the open prescription's share.
    void aFailedReadingKeepsTheOpenPrescriptionsCoverage()
    {
        m->buscar("33987654", "X8C4V");
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("70%"));
        QVERIFY(f()->layPMI->isVisible());
        // The other prescription's order and coverage are read; its line counts fail.
        tdb->exec("ALTER TABLE ordenes_deta_receta RENAME COLUMN NDETALLE TO NDETALLE_FUERA");
        m->s.dialogs->inputs << QString("250608121000444708");
        m->tecla(Qt::Key_F9);
        tdb->exec("ALTER TABLE ordenes_deta_receta RENAME COLUMN NDETALLE_FUERA TO NDETALLE");
        QCOMPARE(m->mensajes().last(), QString::fromUtf8("Error, revise su conexión a internet."));
        QVERIFY(enCarga());
        // Ticking gives 100% and unticking gives 70% again, which proves the other prescription's
        // coverage was not kept.
        Gui::click(f()->CheckPMI);
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("100%"));
        Gui::click(f()->CheckPMI);
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("70%"));
        QCOMPARE(abierta().cobertura, 70.0);
    }

    void aFailedUntickKeepsThePmiMark()
    {
        tdb->exec("UPDATE ordenes SET SI_PMI = 1 WHERE CVALIDACION = 'X8C4V'");
        m->buscar("33987654", "X8C4V");
        QVERIFY(f()->CheckPMI->isChecked());
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("100%"));
        // The plan's coverage cannot be read as the box is unticked.
        tdb->exec("ALTER TABLE planes RENAME COLUMN CARGO_OS TO CARGO_OS_FUERA");
        Gui::click(f()->CheckPMI);
        tdb->exec("ALTER TABLE planes RENAME COLUMN CARGO_OS_FUERA TO CARGO_OS");
        QCOMPARE(m->mensajes(), QStringList{QString::fromUtf8("Error, revise su conexión a internet.")});
        QVERIFY(f()->CheckPMI->isChecked());
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("100%"));
        QCOMPARE(abierta().cobertura, 100.0);
        // Another try reads it.
        Gui::click(f()->CheckPMI);
        QVERIFY(!f()->CheckPMI->isChecked());
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("70%"));
        QCOMPARE(abierta().cobertura, 70.0);
    }

    void barcodeCancelledOrOnAnotherScreen()
    {
        m->buscar("33987654", "X8C4V");
        m->escanear(1, "7791234500017");
        // An empty answer stands for a cancelled prompt, which must leave the scanned line as it
        // was.
        m->s.dialogs->inputs << std::nullopt;
        m->tecla(Qt::Key_F9);
        QCOMPARE(m->mensajes().size(), 1); // the prompt only
        // The scanned barcode's line shows the medicine's name, and it is still there after the
        // cancel.
        QCOMPARE(f()->barras(1)->text(), QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16"));

        // On another page F9 neither prompts nor switches pages.
        m->s.win->showPage(QStringLiteral("tAyuda"));
        m->tecla(Qt::Key_F9);
        QCOMPARE(m->mensajes(), QStringList());
        QCOMPARE(m->paginaActual(), QString("tAyuda"));
    }

    void deliveryOrderWithoutCode()
    {
        // The DNI typed on the screen is offered; the order number starts empty.
        Gui::type(f()->eDNIFarmacia, "14567890");
        // inputValues records what each prompt offered, so the first prompt offers the DNI typed
        // on the screen and the second offers nothing.
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        Gui::click(f()->bNoTieneCodigo);
        QCOMPARE(m->mensajes(), QStringList({"Ingrese DNI del afiliado", "Ingrese el n\u00famero de orden"}));
        QCOMPARE(m->s.dialogs->inputValues, QStringList({"14567890", ""}));
        QVERIFY(enCarga());
        QVERIFY(abierta().sinCodigo);
        QCOMPARE(abierta().orden, QString("3-5120"));
        QCOMPARE(abierta().cafiliado, QString("700006"));
        QCOMPARE(abierta().cobertura, 70.0);
        QCOMPARE(f()->lporcentajeCobertura->text(), QString("70%"));
        QCOMPARE(abierta().persona, QString::fromUtf8("Afiliado: FERNÁNDEZ, ROBERTO OSCAR\nDNI: 14567890"));
        QCOMPARE(f()->lFarmaciaDatosPaciente->text(),
                 QString::fromUtf8(
                     "MÉDICO: AUDITORÍA MÉDICA VELMORA\nAFILIADO: FERNÁNDEZ, ROBERTO OSCAR\nDNI: 14567890 "
                     "| OS-PLAN: OSPLI-PLAN INTEGRAL\n"));
        QCOMPARE(f()->lFarmaciaMedicamentos->text(),
                 QString("Esta receta corresponde a una orden de entrega de medicamentos."));
        QVERIFY(f()->Label62->text().isEmpty());
        QVERIFY(f()->layPMI->isHidden()); // a man of 60
        QCOMPARE(QApplication::focusWidget(), f()->barras(1));
    }

    // F1 over an open dispensation with a wrong order number changes nothing on the screen, and
    // the focus stays in the form: the next scan goes to its next free line.
    void aRefusedDeliveryOrderOverTheForm()
    {
        m->buscar("33987654", "X8C4V");
        m->escanear(1, "7791234500017");
        // The order 3-9999 is not found.
        m->s.dialogs->inputs << QString("14567890") << QString("3-9999");
        m->tecla(Qt::Key_F1);
        QCOMPARE(m->mensajes().last(), QString("Orden no encontrada"));
        QVERIFY(enCarga());
        QCOMPARE(QApplication::focusWidget(), f()->barras(2));
    }

    void deliveryOrderRefusals()
    {
        m->s.dialogs->inputs << QString("14567890") << QString("3-9999");
        m->tecla(Qt::Key_F1);
        // mid(2) skips the two prompts of F1.
        QCOMPARE(m->mensajes().mid(2), QStringList{"Orden no encontrada"});
        QVERIFY(enEntrada());

        // The order 3-5098 was already delivered, and F1 refuses it with its own message.
        m->s.dialogs->inputs << QString("16234567") << QString("3-5098");
        m->tecla(Qt::Key_F1);
        QCOMPARE(m->mensajes().mid(2), QStringList{"Esta medicaci\u00f3n ya fue entregada, gracias."});
        QVERIFY(enEntrada());

        // The next delivery order is checked against its own lines.
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        QCOMPARE(m->mensajes().mid(2), QStringList());
        QVERIFY(enCarga());
    }

    void deliveryOrderFromAnotherScreen()
    {
        m->s.win->showPage(QStringLiteral("tAyuda"));
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        QCOMPARE(m->mensajes().size(), 2);
        QCOMPARE(m->paginaActual(), QString("tAyuda"));
        // The prompts still show and a delivery order opens, although the page in view stays
        // tAyuda.
        QVERIFY(abierta().sinCodigo);
    }

    void deliveryOrderNeedsASignedInPharmacy_data()
    {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("clave");
        QTest::newRow("nobody signed in") << ""
                                          << "";
        QTest::newRow("a doctor") << "20223456783"
                                  << "2468";
        QTest::newRow("the pharmacy's orthopaedics branch") << "30712345671"
                                                            << "4321";
    }
    void deliveryOrderNeedsASignedInPharmacy()
    {
        QFETCH(QString, cuit);
        QFETCH(QString, clave);
        m.reset();
        // Rebuilt without the pharmacy's sign-in, so each row signs in its own way or not at all.
        m = std::make_unique<Mostrador>(*tdb, false);
        if (!cuit.isEmpty())
            m->s.signIn(cuit, clave, cuit == u"30712345671" ? 1 : 0);
        // Drops whatever the sign-in raised, so only F1's messages are checked.
        m->mensajes();
        m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
        m->tecla(Qt::Key_F1);
        QCOMPARE(m->mensajes(), QStringList());
        // Both queued answers are still there, which shows F1 asked nothing.
        QCOMPARE(m->s.dialogs->inputs.size(), 2);
        QVERIFY(f()->layFarmaciaCarga->isHidden());
        QCOMPARE(f()->lFarmaciaDatosPaciente->text(), QString("--"));
        m->s.dialogs->inputs.clear();
    }

    // In the program's own look, the focused prescription of the list shows its three lines whole:
    // the outline takes the room of the padding instead of cutting the first line.
    void aFocusedChoiceShowsItsThreeLines()
    {
        // Installs the program's own look, so the style metrics measured below are the program's.
        TFMulti::initApplication(*qApp);
        tdb->exec("DELETE FROM ordenes WHERE CPERSONA = 900008");
        Mostrador::receta(*tdb, "260101000000000000", 300000, 0, "NEW00", 2, 1);
        Mostrador::receta(*tdb, "260101000000000001", 300001, 1, "NXT01", 3);
        m->buscar("33987654", "");
        QPushButton* b = f()->Boton[1];
        QCOMPARE(QApplication::focusWidget(), b);
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        opcion.text = b->text();
        QVERIFY(opcion.state & QStyle::State_HasFocus);
        // QTRY retries until the look takes effect. The contents rectangle of the focused button
        // must be at least as tall as its three lines of text, and on failure the button's height
        // is printed.
        QTRY_VERIFY2(b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b).height() >=
                         b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).height(),
                     qPrintable(QString::number(b->height())));
    }
};

QTEST_MAIN(TstBusqueda)
#include "tst_busqueda.moc"
