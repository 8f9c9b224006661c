// The price enquiry: a scanned barcode answered with name, price in the system's format and sale
// type; the free-sale notice; a barcode not in the price list; opened from the side menu and left
// with its back button or Esc.
#include "Mostrador.h"
#include "pharmacy/TConsultaMedicamentos.h"
#include "platform/RegionalFormat.h"

#include <QDialog>

class TstConsultaPrecio : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Mostrador> m;

    TConsultaMedicamentos* c() { return m->s.win->consultaMedicamentos(); }
    void abrir()
    {
        Gui::click(m->f()->SpeedButton12);
        Gui::click(m->s.control<QPushButton>("SpeedButton10"));
    }

private slots:
    void initTestCase()
    {
        tdb = Mostrador::baseDeDatos("t_consulta_precio");
        tdb->exec(
            "INSERT INTO medicamentos_precios (CMEDICAMENTO_PRECIO, CBARRA, NOMBRE, PR_VENTA, CODIGO_VENTA) "
            "VALUES (60001, '7790000001520', 'JARABE DE PRUEBA', 1520.75, '3')");
    }
    void init()
    {
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        m = std::make_unique<Mostrador>(*tdb);
    }
    void cleanup()
    {
        QCOMPARE(m->s.dialogs->unexpected, QStringList());
        m.reset();
    }

    void enquiry_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<QString>("queda"); // in the barcode edit afterwards
        QTest::newRow("covered")
            << "7790000001520"
            << "JARABE DE PRUEBA\nValor $1520,75\nTipo de venta : VENTA BAJO RECETA ARCHIVADA"
            << QStringList() << "7790000001520";
        QTest::newRow("free sale")
            << "7791234500055"
            << "PARACETAMOL 500 MG COMPRIMIDOS X 20\nValor $2150\nTipo de venta : VENTA LIBRE"
            << QStringList{"Medicamento de tipo de venta libre, no cubierto por la obra social."}
            << "7791234500055";
        QTest::newRow("not listed") << "7799999999999"
                                    << "" << QStringList{"Medicamento no encontrado"} << "";
        QTest::newRow("letters are looked up too") << "ABC'; --"
                                                   << "" << QStringList{"Medicamento no encontrado"} << "";
        QTest::newRow("empty") << ""
                               << "" << QStringList{"Medicamento no encontrado"} << "";
    }
    void enquiry()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, respuesta);
        QFETCH(QStringList, mensajes);
        QFETCH(QString, queda);
        abrir();
        QCOMPARE(m->paginaActual(), QString("tConsultaMedicamentos"));
        QVERIFY(m->s.control<QWidget>("MultiView1")->isHidden());
        QCOMPARE(QApplication::focusWidget(), c()->Edit18);
        Gui::type(c()->Edit18, codigo);
        Gui::key(c()->Edit18, Qt::Key_Return);
        QCOMPARE(m->mensajes(), mensajes);
        QCOMPARE(c()->Label71->text(), respuesta);
        QCOMPARE(c()->Edit18->text(), queda);
        // The next scan goes into the barcode edit and replaces what is there.
        QCOMPARE(QApplication::focusWidget(), c()->Edit18);
        Gui::type(c()->Edit18, "7");
        QCOMPARE(c()->Edit18->text(), QString("7"));
    }

    // An enquiry that fails leaves the barcode selected: scanned again, it replaces it.
    void aFailedEnquiryIsReplacedByTheNextScan()
    {
        abrir();
        tdb->exec("RENAME TABLE medicamentos_precios TO medicamentos_precios_fuera");
        Gui::type(c()->Edit18, "7790000001520");
        Gui::key(c()->Edit18, Qt::Key_Return);
        tdb->exec("RENAME TABLE medicamentos_precios_fuera TO medicamentos_precios");
        QCOMPARE(m->mensajes(), QStringList{QString::fromUtf8("Error, revise su conexión a internet.")});
        QCOMPARE(c()->Label71->text(), QString());
        QCOMPARE(QApplication::focusWidget(), c()->Edit18);
        Gui::type(c()->Edit18, "7790000001520");
        Gui::key(c()->Edit18, Qt::Key_Return);
        QCOMPARE(c()->Edit18->text(), QString("7790000001520"));
        QVERIFY(c()->Label71->text().startsWith("JARABE DE PRUEBA"));
    }

    void reopenedEmptyAndLeft()
    {
        abrir();
        Gui::type(c()->Edit18, "7791234500017");
        Gui::key(c()->Edit18, Qt::Key_Return);
        QVERIFY(!c()->Label71->text().isEmpty());
        Gui::click(c()->SpeedButton13);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        abrir();
        QVERIFY(c()->Edit18->text().isEmpty());
        QVERIFY(c()->Label71->text().isEmpty());
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QCOMPARE(m->mensajes(), QStringList());
    }

    // A price asked in the middle of a dispensation: the side menu used with the mouse, the
    // enquiry left with its button or with Esc, and the dispensation found as it was, the focus
    // on its next free line for the next package.
    void inTheMiddleOfADispensation_data()
    {
        QTest::addColumn<bool>("conEsc");
        QTest::newRow("Volver") << false;
        QTest::newRow("Esc") << true;
    }
    void inTheMiddleOfADispensation()
    {
        QFETCH(bool, conEsc);
        m->buscar("33987654", "X8C4V");
        m->escanear(1, "7791234500017");
        QCOMPARE(m->mensajes(), QStringList());
        QTest::mouseClick(m->f()->SpeedButton12, Qt::LeftButton);
        QTest::mouseClick(m->s.control<QPushButton>("SpeedButton10"), Qt::LeftButton);
        QCOMPARE(m->paginaActual(), QString("tConsultaMedicamentos"));
        QVERIFY(m->s.control<QWidget>("MultiView1")->isHidden());
        Gui::type(c()->Edit18, "7791234500024");
        Gui::key(c()->Edit18, Qt::Key_Return);
        QVERIFY(c()->Label71->text().contains("IBUPROFENO"));
        if (conEsc)
            Gui::key(nullptr, Qt::Key_Escape);
        else
            Gui::click(c()->SpeedButton13);
        QCOMPARE(m->paginaActual(), QString("tFarmacia"));
        QVERIFY(m->f()->layFarmaciaCarga->isVisible());
        QCOMPARE(m->f()->barras(1)->text(), QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16"));
        QCOMPARE(QApplication::focusWidget(), m->f()->barras(2));
        QCOMPARE(m->mensajes(), QStringList());
    }

    // A button clicked with the mouse leaves the focus where the next scan goes: here the side
    // menu, opened and closed again.
    void theMouseLeavesTheFocusInTheForm()
    {
        m->buscar("33987654", "X8C4V");
        m->escanear(1, "7791234500017");
        QWidget* antes = QApplication::focusWidget();
        QCOMPARE(antes, m->f()->cantidad(1));
        QTest::mouseClick(m->f()->SpeedButton12, Qt::LeftButton);
        QVERIFY(m->s.control<QWidget>("MultiView1")->isVisible());
        Gui::key(nullptr, Qt::Key_Escape);
        QVERIFY(m->s.control<QWidget>("MultiView1")->isHidden());
        QCOMPARE(QApplication::focusWidget(), antes);
        // The P.M.I box too.
        QTest::mouseClick(m->f()->CheckPMI, Qt::LeftButton, {}, QPoint(8, m->f()->CheckPMI->height() / 2));
        QVERIFY(m->f()->CheckPMI->isChecked());
        QCOMPARE(QApplication::focusWidget(), antes);
    }

    // The Esc that closes a message box is pressed in the box and released in the window behind
    // it: that release is not an Esc of the window, and the dispensation stays.
    void anEscapeThatClosedAMessage()
    {
        m->buscar("33987654", "X8C4V");
        m->escanear(1, "7791234500017");
        QDialog mensaje;
        mensaje.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mensaje));
        QTest::keyPress(&mensaje, Qt::Key_Escape);
        QVERIFY(mensaje.isHidden());
        QTest::keyRelease(m->f()->cantidad(1), Qt::Key_Escape);
        QVERIFY(m->f()->layFarmaciaCarga->isVisible());
        QCOMPARE(m->f()->barras(1)->text(), QString::fromUtf8("AMOXICILINA 500 MG CÁPSULAS X 16"));
        // An Esc of the window still cancels it.
        Gui::key(m->f()->cantidad(1), Qt::Key_Escape);
        QVERIFY(m->f()->layFarmaciaCarga->isHidden());
        QVERIFY(m->f()->barras(1)->text().isEmpty());
    }
};

QTEST_MAIN(TstConsultaPrecio)
#include "tst_consulta_precio.moc"
