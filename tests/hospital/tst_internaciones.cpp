// The clinic's side as a clinic clerk uses it, on the demo data (CLINICA SANTA ROSA has admissions
// 2 and 3 open and admission 1 discharged 25 days ago): the list, the admission notice, the detail,
// the discharge, practices and medicines, the transfer form and the history.
#include "affiliates/TAfiliados.h"
#include "app/TPrincipal.h"
#include "data/TSeguridad.h"
#include "hospital/ListaInternados.h"
#include "hospital/TAlta.h"
#include "hospital/THistorialInternaciones.h"
#include "hospital/TInternacionDenuncia.h"
#include "hospital/TInternacionDetalle.h"
#include "hospital/TInternaciones.h"
#include "hospital/TPracticas.h"
#include "hospital/TTraslado.h"
#include "platform/RegionalFormat.h"
#include "support/Session.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>

namespace {
// Connection-error text the screens show when a database call fails; tests compare the queued
// dialog texts against it word for word, so a change of wording in the application breaks every
// comparison that uses it.
const QString kError = QString::fromUtf8("Error, revise su conexión a internet.");
// Success text after saving practices or medicines. It is also the cue for the whileShown hook in
// the saving-then-failed-reading test, which acts only while this dialog is up.
const QString kGrabados = QString::fromUtf8("Se han grabado los registros con éxito.");
} // namespace

// Each test slot runs between init and cleanup: the demo rows are reloaded, a fresh Session signs
// in as the clinic and opens the inpatient list, and afterwards the session is dropped along with
// any trigger named falla. The helpers read rows through the labels inside each list row, not
// through the items' own text.
class TstInternaciones : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Rebuilt by every init and reset by every cleanup, so windows and the dialog queue never
    // carry over between tests. tdb lives for the whole test case.
    std::unique_ptr<Session> s;

    // Reaches every screen through the session's window; only valid between init and cleanup, when
    // s is set.
    TFMulti& w() { return *s->win; }
    // Pages are told apart by object name, e.g. "tInternaciones" for the list and
    // "tInternacionDetalle" for the detail.
    QString paginaActual() { return w().currentPage()->objectName(); }
    // take drains the queue, so each call returns only the dialogs shown since the previous call.
    // init calls it once to throw away what sign-in showed.
    QStringList mensajes() { return s->dialogs->take(); }
    // Rows in the inpatient list; the demo starts with 2 open admissions.
    int internados() { return w().internaciones()->listaInt->count(); }
    // Rows are custom widgets, so the visible text is gathered from their QLabel children in
    // findChildren order and joined with '|'. A row with three labels gives "a|b|c", two
    // separators, which admissionNotice checks. Assumes the row carries an item widget.
    QString texto(QListWidget* lista, int fila)
    {
        QStringList out;
        for (QLabel* l : lista->itemWidget(lista->item(fila))->findChildren<QLabel*>())
            out << l->text();
        return out.join('|');
    }
    // Opens the detail of the listed admission of the patient named.
    void detalleDe(const QString& persona)
    {
        // No break, so if several rows start with the name, the last one stays selected.
        auto* lista = w().internaciones()->listaInt;
        for (int i = 0; i < lista->count(); ++i) {
            if (texto(lista, i).startsWith(persona))
                lista->setCurrentRow(i);
        }
        // QVERIFY inside a helper only returns from the helper; the calling test records the
        // failure but carries on.
        QVERIFY(texto(lista, lista->currentRow()).startsWith(persona));
        // SpeedButton2 opens the detail of the selected row; the page check proves the detail read
        // succeeded.
        Gui::click(w().internaciones()->SpeedButton2);
        QCOMPARE(paginaActual(), QString("tInternacionDetalle"));
    }
    // A screen reader's reading of a list: the accessible name of each row.
    QStringList leidas(QAbstractItemView* lista)
    {
        // Builds on Qt's accessibility layer: the view's table interface gives the row count, and
        // column 0's Name is what a screen reader speaks. Only called while accessibility is
        // active.
        QAccessibleTableInterface* tabla = QAccessible::queryAccessibleInterface(lista)->tableInterface();
        QStringList out;
        for (int i = 0; i < tabla->rowCount(); ++i)
            out << tabla->cellAt(i, 0)->text(QAccessible::Name);
        return out;
    }
    // Each row is read with every text it shows.
    void seLeenSusFilas(QListWidget* lista)
    {
        // One spoken name per row; a count mismatch fails before any row is compared.
        const QStringList leido = leidas(lista);
        QCOMPARE(leido.size(), lista->count());
        for (int i = 0; i < lista->count(); ++i) {
            for (const QString& t : texto(lista, i).split('|'))
                QVERIFY2(!t.isEmpty() && leido[i].contains(t), qPrintable(leido[i] + " / " + t));
        }
    }
    // From the inpatient list to the admission notice of RODRÍGUEZ, CARLA INÉS.
    TInternacionDenuncia* aLaDenuncia()
    {
        // Same steps as the start of admissionNotice. The first Return runs the lookup of DNI
        // 33987654, the second presses "Siguiente" to reach the notice.
        Gui::click(w().internaciones()->bCargarInternacion);
        Gui::type(w().afiliados()->eAfiliadosDNI, "33987654");
        Gui::key(nullptr, Qt::Key_Return);
        Gui::key(nullptr, Qt::Key_Return); // "Siguiente"
        return w().internacionDenuncia();
    }
    QStringList lineas(QPlainTextEdit* memo)
    {
        const QString t = memo->toPlainText();
        // Without the check, splitting an empty memo would give one empty string, counted as one
        // line. Blank lines inside the text are kept, which the history test relies on.
        return t.isEmpty() ? QStringList() : t.split('\n');
    }
    void buscarEnPracticas(const QString& texto)
    {
        auto* p = w().practicas();
        // Cleared first so the new search is not appended to the previous one.
        p->eBuscaPractica->clear();
        Gui::type(p->eBuscaPractica, texto);
        // Waits until results appear; a search with no match makes the wait fail.
        QVERIFY(Gui::waitFor([&] { return p->listaPracticas->count() > 0; }));
    }
    void agregar(int linea)
    {
        auto* lista = w().practicas()->listaPracticas;
        lista->setCurrentRow(linea);
        // Return on a result adds it as a row in the grid of the current mode, practices or
        // medicines.
        Gui::key(lista, Qt::Key_Return);
    }
    void falla(const QString& cuando, const QString& tabla)
    {
        // The trigger raises SQLSTATE 45000 for each row, so every matching statement fails.
        // cuando is e.g. "BEFORE INSERT". Only one trigger named falla can exist at a time; tests
        // drop it mid-test, and cleanup drops it again with IF EXISTS in case a test stopped
        // earlier.
        tdb->exec(QString("CREATE TRIGGER falla %1 ON %2 FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
                          "MESSAGE_TEXT = 'falla'")
                      .arg(cuando, tabla));
    }

private slots:
    // One database for the whole case; init restores its rows before each test.
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_internaciones", true); }
    void init()
    {
        // Every test starts from the same demo rows, whatever the previous test wrote, including
        // failed discharges or extra practices.
        tdb->reloadDemo();
        s = std::make_unique<Session>(*tdb);
        s->signIn("30546789124", "3579");
        // Sign-in reaches the main page only after some delay, so the test polls instead of
        // comparing at once.
        QVERIFY(Gui::waitFor([&] { return paginaActual() == u"tPrincipal"; }));
        mensajes();
        // The inpatient button must show for this clinic account; the rest of the file starts
        // behind it.
        QVERIFY(w().principal()->bPrincipalInternacion->isVisible());
        Gui::click(w().principal()->bPrincipalInternacion);
        QCOMPARE(paginaActual(), QString("tInternaciones"));
    }
    void cleanup()
    {
        // The session goes first, then the trigger, so no screen still runs against the database
        // while it changes.
        s.reset();
        tdb->exec("DROP TRIGGER IF EXISTS falla");
    }

    void admissionNotice()
    {
        // Two open admissions; each row has three label texts, hence two '|'.
        QCOMPARE(internados(), 2);
        QCOMPARE(texto(w().internaciones()->listaInt, 0).count('|'), 2);
        Gui::click(w().internaciones()->bCargarInternacion);
        QCOMPARE(paginaActual(), QString("tAfiliados"));
        Gui::type(w().afiliados()->eAfiliadosDNI, "33987654");
        Gui::key(nullptr, Qt::Key_Return);
        Gui::key(nullptr, Qt::Key_Return); // "Siguiente"
        auto* d = w().internacionDenuncia();
        QCOMPARE(paginaActual(), QString("tInternacionDenuncia"));
        // Once the notice shows, the affiliate screen no longer reports itself as in admission
        // mode.
        QVERIFY(!w().afiliados()->esInternacion());
        QCOMPARE(d->ldenunciaDNI->text(), QString("  AFILIADO    DNI: 33987654"));
        QCOMPARE(d->lDenunciaFEC_NAC->text(), "  FECHA DE NACIMIENTO: " + RegionalFormat::formatDate(QDate(1988, 3, 12)) +
                                                  "     SEXO: FEMENINO");
        QCOMPARE(d->denunciaFechaIngreso->date(), QDate::currentDate());
        // Allows up to 60 seconds between the form filling the time and this check.
        QVERIFY(qAbs(d->denunciaHoraIngreso->time().secsTo(QTime::currentTime())) < 60);
        // Focus lands on the diagnosis, the first field the clerk must fill.
        QCOMPARE(QApplication::focusWidget(), d->denunciaDiagnostico);

        Gui::click(d->bEnviarDenuncia);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("Por favor, complete el campo \"Diagnóstico/Motivo Internacion\"")});
        QCOMPARE(QApplication::focusWidget(), d->denunciaDiagnostico);
        Gui::type(d->denunciaDiagnostico, "APENDICITIS");
        // "DR" is refused as too short. Its whole text is selected afterwards, so the next typing
        // replaces it.
        Gui::type(d->denunciaMedico, "DR");
        Gui::click(d->bEnviarDenuncia);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("Por favor, complete el campo \"Médico Tratante\"")});
        QCOMPARE(d->denunciaMedico->selectedText(), QString("DR"));
        // A name longer than the admission holds stops where it would be cut.
        Gui::type(d->denunciaMedico, QString(60, u'X'));
        // 60 letters typed, 50 kept: the field stops at the admission's limit.
        QCOMPARE(d->denunciaMedico->text(), QString(50, u'X'));
        d->denunciaMedico->selectAll();
        Gui::type(d->denunciaMedico, "DR. SOSA");
        d->denunciaFechaIngreso->setDate(QDate::currentDate().addDays(-1));
        d->denunciaHoraIngreso->setTime(QTime(23, 40));

        // The insert of the admission fails. Both dialogs come in order, the page stays, and what
        // was typed is kept for a retry.
        falla("BEFORE INSERT", "internaciones");
        Gui::click(d->bEnviarDenuncia);
        QCOMPARE(mensajes(), (QStringList{kError, "Ha ocurrido un error al enviar la denuncia. Por favor reintente."}));
        QCOMPARE(paginaActual(), QString("tInternacionDenuncia"));
        QCOMPARE(d->denunciaMedico->text(), QString("DR. SOSA"));
        tdb->exec("DROP TRIGGER falla");

        Gui::click(d->bEnviarDenuncia);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("La denuncia fue enviada con éxito a VELMORA")});
        // After success the list reopens, read afresh with 3 rows, and the notice form is emptied
        // for the next one.
        QCOMPARE(paginaActual(), QString("tInternaciones"));
        QCOMPARE(internados(), 3);
        QVERIFY(d->denunciaMedico->text().isEmpty() && d->denunciaDiagnostico->text().isEmpty());
        // The demo holds admissions 1 to 3, so the new one is number 4.
        const auto r = tdb->rows("SELECT * FROM internaciones WHERE CINTERNACION = 4");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value("CSUCURSAL").toInt(), 61);
        // Only the length is fixed, 18 characters, as the cinterno of the detail test's admission.
        QCOMPARE(r[0].value("CINTERNO").toString().size(), 18);
        QCOMPARE(r[0].value("CAFILIADO").toInt(), 700008);
        QCOMPARE(r[0].value("CPLAN").toInt(), 11);
        QCOMPARE(r[0].value("PERSONA").toString(), QString::fromUtf8("RODRÍGUEZ, CARLA INÉS"));
        // The admission date is the one set by hand, yesterday; FECHA_DENUNCIA is the day of
        // sending.
        QCOMPARE(r[0].value("FECHA_INTERNACION").toDate(), QDate::currentDate().addDays(-1));
        QCOMPARE(r[0].value("HORA_INTERNACION").toTime(), QTime(23, 40));
        QCOMPARE(r[0].value("FECHA_DENUNCIA").toDate(), QDate::currentDate());
        QCOMPARE(r[0].value("CCLINICA").toInt(), 30112);
        QCOMPARE(r[0].value("CLINICA").toString(), QString("CLINICA SANTA ROSA"));
        QCOMPARE(r[0].value("PRESTADOR").toString(), QString("DR. SOSA"));
        QCOMPARE(r[0].value("DIAGNOSTICO").toString(), QString("APENDICITIS"));
        QVERIFY(r[0].value("FECHA_ALTA").isNull());
        // 7104 is the user code of the signed-in account; the discharge test checks the same code
        // in USUMODI and CUSUARIO_VISITA.
        QCOMPARE(r[0].value("USUALTA").toInt(), 7104);

        // The next notice: the DNI typed replaces the one of the last lookup.
        Gui::click(w().internaciones()->bCargarInternacion);
        // Opening the next notice puts focus on the DNI field.
        QCOMPARE(QApplication::focusWidget(), w().afiliados()->eAfiliadosDNI);
        Gui::type(w().afiliados()->eAfiliadosDNI, "28456789");
        // The field holds only the new DNI, not it joined to 33987654.
        QCOMPARE(w().afiliados()->eAfiliadosDNI->text(), QString("28456789"));
    }

    // A physician's name at the admission's limit never ends in half a character, on screen or in
    // the row, typed or pasted: what does not fit goes whole (an emoji, a letter with its accent
    // written apart).
    void thePhysicianKeepsWholeCharacters_data()
    {
        // Count of 'X' typed before the input. The field's limit of 50 counts UTF-16 units.
        QTest::addColumn<int>("antes"); // letters typed first
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("queda"); // of it, after those letters
        // One emoji outside the basic plane is a surrogate pair, two units. At 49 letters only one
        // unit is left, so it is dropped whole; at 48 both fit, making 50.
        const QString cara = QString::fromUtf8("\U0001F600");
        // "A", "e" and a combining acute accent: three units. At 48 letters "A" makes 49; "e" with
        // its accent would make 51, so both go and "A" stays.
        const QString acento = QString::fromUtf8("Ae\u0301");
        QTest::newRow("emoji typed at the limit") << 49 << false << cara << QString();
        QTest::newRow("emoji typed where it fits") << 48 << false << cara << cara;
        // Two emojis pasted at 49: neither fits whole, nothing is added.
        QTest::newRow("emojis pasted at the limit") << 49 << true << cara + cara << QString();
        QTest::newRow("accent written apart, pasted at the limit") << 48 << true << acento << QString("A");
    }
    void thePhysicianKeepsWholeCharacters()
    {
        QFETCH(int, antes);
        QFETCH(bool, pegado);
        QFETCH(QString, entrada);
        QFETCH(QString, queda);
        TInternacionDenuncia* d = aLaDenuncia();
        Gui::type(d->denunciaDiagnostico, "APENDICITIS");
        Gui::type(d->denunciaMedico, QString(antes, u'X'));
        if (pegado) {
            QGuiApplication::clipboard()->setText(entrada);
            // Ctrl+V pastes the clipboard, a different path from typing.
            QTest::keyClick(d->denunciaMedico, Qt::Key_V, Qt::ControlModifier);
        } else {
            Gui::type(d->denunciaMedico, entrada);
        }
        const QString medico = QString(antes, u'X') + queda;
        // Expected screen text: the letters plus what fits of the input.
        QCOMPARE(d->denunciaMedico->text(), medico);
        Gui::click(d->bEnviarDenuncia);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("La denuncia fue enviada con éxito a VELMORA")});
        // The stored PRESTADOR must match the screen exactly, so the row never ends mid-character
        // either.
        QCOMPARE(tdb->value("SELECT PRESTADOR FROM internaciones WHERE CINTERNACION = 4").toString(), medico);
    }

    // A screen reader reads the rows of the inpatient list and of the history: each one with the
    // texts it shows.
    void aScreenReaderReadsTheLists()
    {
        QAccessible::setActive(true);
        // The guard turns accessibility off on every exit, including a QVERIFY that returns early,
        // so later tests run without it.
        auto apagar = qScopeGuard([] { QAccessible::setActive(false); });
        QCOMPARE(internados(), 2);
        seLeenSusFilas(w().internaciones()->listaInt);
        Gui::key(nullptr, Qt::Key_Escape); // back to the main menu
        Gui::click(w().principal()->bHistorialInternaciones);
        // The history holds one row, the admission discharged 25 days ago.
        QCOMPARE(w().historialInternaciones()->ListView1->count(), 1);
        seLeenSusFilas(w().historialInternaciones()->ListView1);
    }

    // Reopening the list when the reading fails shows no rows of the earlier reading.
    void aFailedReadingEmptiesTheList()
    {
        const int antes = internados();
        QVERIFY(antes > 0);
        // With the table renamed the list's read fails; the handler is called directly to reload
        // the list already on screen.
        tdb->exec("RENAME TABLE internaciones TO internaciones_fuera");
        w().internaciones()->bPrincipalInternacionClick();
        // Renamed back before any check, so a failed comparison cannot leave the table renamed for
        // later tests.
        tdb->exec("RENAME TABLE internaciones_fuera TO internaciones");
        // value(0) gives an empty string when no dialog came, so a missing message fails the
        // comparison instead of indexing out of range.
        QCOMPARE(mensajes().value(0), kError);
        // The rows read before are gone, not shown as current.
        QCOMPARE(internados(), 0);
        w().internaciones()->bPrincipalInternacionClick();
        // A second reading with the table back restores all the rows.
        QCOMPARE(internados(), antes);
    }

    // The detail's medication cannot be read: the detail is not shown as if the patient had none.
    void aFailedReadingShowsNoDetail()
    {
        auto* lista = w().internaciones()->listaInt;
        for (int i = 0; i < lista->count(); ++i) {
            if (texto(lista, i).startsWith(QString::fromUtf8("SÁNCHEZ")))
                lista->setCurrentRow(i);
        }
        // Only the medication table goes away; the admission itself is still readable.
        tdb->exec("RENAME TABLE internaciones_medicamentos TO internaciones_medicamentos_fuera");
        Gui::click(w().internaciones()->SpeedButton2);
        tdb->exec("RENAME TABLE internaciones_medicamentos_fuera TO internaciones_medicamentos");
        QCOMPARE(mensajes(), QStringList{kError});
        // The page stays on the list instead of opening a detail that would show no medication.
        QCOMPARE(paginaActual(), QString("tInternaciones"));
        Gui::click(w().internaciones()->SpeedButton2);
        QCOMPARE(paginaActual(), QString("tInternacionDetalle"));
        // Read again with the table back, the detail shows the admission's 2 medication lines.
        QCOMPARE(lineas(w().internacionDetalle()->Memo2).size(), 2);
    }

    void detail()
    {
        detalleDe(QString::fromUtf8("SÁNCHEZ"));
        auto* d = w().internacionDetalle();
        QCOMPARE(d->detalleNombre->text(), QString::fromUtf8("SÁNCHEZ, HÉCTOR RAÚL - DNI: 8123456"));
        QCOMPARE(d->detalleFecNacySexo->text(), "F. Nacimiento: " + RegionalFormat::formatDate(QDate(1950, 7, 22)) + "  Sexo: M");
        QCOMPARE(d->detalleFechayHoraIngreso->text(),
                 "Fecha Ingreso: " + RegionalFormat::formatDate(QDate::currentDate().addDays(-4)) +
                     "   Hora Ingreso: " + RegionalFormat::formatTime(QTime(22, 15)));
        QCOMPARE(d->detalleDiagnostico->text(), QString::fromUtf8("Diagnóstico: NEUMONÍA AGUDA DE LA COMUNIDAD"));
        // An open admission shows "Pendiente" as its discharge.
        QCOMPARE(d->detalleFechayHoraEgreso->text(), QString("Fecha y Hora de Egreso: Pendiente"));
        QCOMPARE(d->detalleMedico->text(), QString::fromUtf8("Médico: DR. PABLO ACOSTA"));
        QCOMPARE(d->detalleDNIyOS->text(), QString("OBRA SOCIAL: Pendiente"));
        const QStringList practicas = lineas(d->listaInternadoDetalle);
        QCOMPARE(practicas.size(), 2);
        // The first practice line starts with an arrow, and one of the two lines names the
        // hemogram.
        QVERIFY(practicas[0].startsWith("-->") && practicas.join('\n').contains("66.04.75  HEMOGRAMA COMPLETO"));
        QCOMPARE(lineas(d->Memo2).size(), 2);
        QVERIFY(lineas(d->Memo2)[0].contains(QString::fromUtf8(" * MEDICACIÓN: ")));
        // The detail keeps the selected admission's identifiers; the second-desk test passes this
        // record to grabarAlta.
        QCOMPARE(d->internado().cinterno, QString("250607221500234515"));
        // SpeedButton3 and SpeedButton4 are disabled for this admission.
        QVERIFY(!d->SpeedButton3->isEnabled() && !d->SpeedButton4->isEnabled());

        // Another patient shows only his own.
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(paginaActual(), QString("tInternaciones"));
        detalleDe(QString::fromUtf8("LÓPEZ"));
        // The same detail widgets are refilled, not appended to: the other patient has no
        // practices or medication.
        QVERIFY(d->listaInternadoDetalle->toPlainText().isEmpty());
        QVERIFY(d->Memo2->toPlainText().isEmpty());
    }

    void discharge()
    {
        detalleDe(QString::fromUtf8("SÁNCHEZ"));
        Gui::click(w().internacionDetalle()->SpeedButton6);
        auto* a = w().alta();
        QCOMPARE(paginaActual(), QString("tAlta"));
        QCOMPARE(a->eFechaAlta->date(), QDate::currentDate());
        // "DR" is refused as too short, and its text is selected for replacement.
        Gui::type(a->eMedicoAlta, "DR");
        Gui::click(a->Button22);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("El campo \"´Médico que firma el alta\" no puede quedar incompleto")});
        QCOMPARE(QApplication::focusWidget(), a->eMedicoAlta);
        QCOMPARE(a->eMedicoAlta->selectedText(), QString("DR"));
        Gui::type(a->eMedicoAlta, "DR. ACOSTA");
        Gui::type(a->mInformeAlta, "BIEN");
        Gui::click(a->Button22);
        // A four-letter report, "BIEN", is refused; with "!" the five letters pass.
        QCOMPARE(mensajes(), QStringList{"Por favor, complete el informe de Alta"});
        Gui::type(a->mInformeAlta, "!");
        a->eFechaAlta->setDate(QDate(2025, 1, 5));
        // Date and time set by hand, seconds included, and compared exactly after saving.
        a->eHoraAlta->setTime(QTime(19, 3, 9));

        // The update fails: the signed note goes too, and the admission stays open.
        falla("BEFORE UPDATE", "internaciones");
        Gui::click(a->Button22);
        QCOMPARE(mensajes(), QStringList{kError});
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM internaciones_enfermeria WHERE CINTERNO = '2'").toInt(), 1);
        QCOMPARE(paginaActual(), QString("tAlta"));
        tdb->exec("DROP TRIGGER falla");

        Gui::click(a->Button22);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("Se ha grabado el Alta del paciente con éxito.")});
        QCOMPARE(paginaActual(), QString("tInternaciones"));
        // The discharged admission leaves the list: 2 become 1.
        QCOMPARE(internados(), 1);
        QVERIFY(a->eMedicoAlta->text().isEmpty() && a->mInformeAlta->toPlainText().isEmpty());
        // The demo note is informe 1, so the discharge note is 2.
        const auto n = tdb->rows("SELECT * FROM internaciones_enfermeria WHERE CINTERNO = '2' AND IDINFORME = 2");
        QCOMPARE(n.size(), 1);
        // Note text: "ALTA firmada por el Méd: " plus the doctor, " //INFORME: " plus the report.
        QCOMPARE(n[0].value("ESTADO_GENERAL_PACIENTE").toString(),
                 QString::fromUtf8("ALTA firmada por el Méd: DR. ACOSTA //INFORME: BIEN!"));
        QCOMPARE(n[0].value("CSUCURSAL").toInt(), 61);
        QCOMPARE(n[0].value("CUSUARIO_VISITA").toInt(), 7104);
        // The visit date is the day of saving, not the discharge date set on the form.
        QCOMPARE(n[0].value("FECHA_VISITA").toDate(), QDate::currentDate());
        const auto i = tdb->rows("SELECT FECHA_ALTA, HORA_ALTA, USUMODI FROM internaciones WHERE CINTERNACION = 2");
        QCOMPARE(i[0].value("FECHA_ALTA").toDate(), QDate(2025, 1, 5));
        QCOMPARE(i[0].value("HORA_ALTA").toTime(), QTime(19, 3, 9));
        QCOMPARE(i[0].value("USUMODI").toInt(), 7104);
    }

    // The admission is gone from the central database before "Grabar Alta": nothing is written,
    // not even the signed note, and the clerk is not told of a discharge.
    void theDischargeOfAnAdmissionNoLongerThere()
    {
        detalleDe(QString::fromUtf8("SÁNCHEZ"));
        Gui::click(w().internacionDetalle()->SpeedButton6);
        auto* a = w().alta();
        Gui::type(a->eMedicoAlta, "DR. ACOSTA");
        Gui::type(a->mInformeAlta, "ESTABLE");
        // The admission row disappears after the form was filled but before saving.
        tdb->exec("DELETE FROM internaciones WHERE CINTERNACION = 2");
        Gui::click(a->Button22);
        QCOMPARE(mensajes(), QStringList{kError});
        // Still only the demo's note: no discharge note for a missing admission.
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM internaciones_enfermeria WHERE CINTERNO = '2'").toInt(), 1);
        // The form stays, and no discharge message appears.
        QCOMPARE(paginaActual(), QString("tAlta"));
    }

    // Another desk discharges the patient while this desk's detail is open: before this desk's
    // "Grabar Alta", or while this desk waits for the admission that desk holds. The first
    // discharge stays as it was, with its one note, and this desk reads that the patient left.
    void aSecondDeskCannotDischargeAgain_data()
    {
        QTest::addColumn<bool>("aLaVez");
        QTest::newRow("discharged from another desk before") << false;
        QTest::newRow("being discharged from another desk") << true;
    }
    void aSecondDeskCannotDischargeAgain()
    {
        QFETCH(bool, aLaVez);
        detalleDe(QString::fromUtf8("SÁNCHEZ"));
        auto* d = w().internacionDetalle();
        Gui::click(d->SpeedButton6);
        auto* a = w().alta();
        Gui::type(a->eMedicoAlta, "DR. ACOSTA");
        Gui::type(a->mInformeAlta, "ESTABLE");
        const QDate fecha(2025, 1, 5);
        const QTime hora(19, 3, 9);
        // Set only by the timer, and only in the concurrent case.
        bool esperada = false;
        if (!aLaVez) {
            // The clinic's other desk (with own accounts, as the clinic's account).
            TSeguridad otra(tdb->settings());
            QVERIFY(otra.useAccountOf("30546789124"));
            // A copy of the detail's record; the detail itself still shows the admission open.
            Internaciones::Internado i = d->internado();
            // Saves the discharge by DR. GIL at the fixed date and time before this desk presses
            // "Grabar Alta".
            QVERIFY(Internaciones::grabarAlta(otra, i, "DR. GIL", "ALTA MEDICA", QDateTime(fecha, hora)));
        } else {
            // The other desk holds the admission until this one waits for it, then commits.
            tdb->exec(
                "START TRANSACTION; UPDATE internaciones SET FECHA_ALTA = '2025-01-05', HORA_ALTA = "
                "'19:03:09' WHERE CINTERNACION = 2; INSERT INTO internaciones_enfermeria (CINTERNO, "
                "IDINFORME, CSUCURSAL, CUSUARIO_VISITA, ESTADO_GENERAL_PACIENTE) VALUES ('2', 2, 61, 7104, "
                "'ALTA firmada por el Med: DR. GIL //INFORME: ALTA MEDICA')");
            // Every 20 ms the timer checks InnoDB for a transaction in LOCK WAIT, the
            // application's save blocked on that row. Only then does it commit, so the save
            // resumes and finds the discharge done. deleteLater ends the polling after the commit.
            auto* espera = new QTimer(this);
            connect(espera, &QTimer::timeout, this, [&, espera] {
                if (tdb->value(
                           "SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'")
                        .toInt() == 0)
                    return;
                tdb->exec("COMMIT");
                esperada = true;
                espera->deleteLater();
            });
            espera->start(20);
        }
        Gui::click(a->Button22);
        // Proves the commit came while the application's save was waiting, not before it started.
        if (aLaVez)
            QVERIFY(esperada);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("La internación ya fue dada de alta.")});
        // The demo note plus the other desk's: this desk added none.
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM internaciones_enfermeria WHERE CINTERNO = '2'").toInt(), 2);
        QVERIFY(
            tdb->value(
                   "SELECT ESTADO_GENERAL_PACIENTE FROM internaciones_enfermeria WHERE CINTERNO = '2' AND "
                   "IDINFORME = 2")
                .toString()
                .contains("DR. GIL"));
        // The first discharge's date and time are kept, not overwritten.
        const auto i = tdb->rows("SELECT FECHA_ALTA, HORA_ALTA FROM internaciones WHERE CINTERNACION = 2");
        QCOMPARE(i[0].value("FECHA_ALTA").toDate(), fecha);
        QCOMPARE(i[0].value("HORA_ALTA").toTime(), hora);
        // The detail, read again, shows the discharge; the keys go where they go on the detail.
        QCOMPARE(paginaActual(), QString("tInternacionDetalle"));
        QCOMPARE(d->detalleFechayHoraEgreso->text(),
                 "Fecha Egreso: " + RegionalFormat::formatDate(fecha) +
                     "   Hora Egreso: " + RegionalFormat::formatTime(hora));
        QCOMPARE(lineas(d->listaInternadoDetalle).size(), 2);
        // Focus goes to SpeedButton5, and the discharge form is emptied.
        QCOMPARE(QApplication::focusWidget(), d->SpeedButton5);
        QVERIFY(a->eMedicoAlta->text().isEmpty() && a->mInformeAlta->toPlainText().isEmpty());
    }

    void practicesAndMedicines()
    {
        detalleDe(QString::fromUtf8("LÓPEZ"));
        Gui::click(w().internacionDetalle()->SpeedButton5);
        auto* p = w().practicas();
        QCOMPARE(paginaActual(), QString("tPracticas"));
        // The practices grid shows first; the medicines grid is hidden until that mode is chosen.
        QVERIFY(p->grillaPracticas->isVisible() && !p->grillaMedicamentos->isVisible());
        QCOMPARE(p->eBuscaPractica->placeholderText(), QString::fromUtf8("Búsque aquí la práctica"));

        buscarEnPracticas("consulta");
        QCOMPARE(p->listaPracticas->item(0)->text(), QString("42.01.01  CONSULTA"));
        // A lowercase search finds the uppercase names. Two results; the practice out of force is
        // not listed.
        QCOMPARE(p->listaPracticas->count(), 2); // the one out of force is not offered
        agregar(0);
        buscarEnPracticas(QString::fromUtf8("TÓRAX"));
        agregar(0);
        buscarEnPracticas("HEMOGRAMA");
        agregar(0);
        // Grid rows keep the order added, so the hemogram is row 2.
        QCOMPARE(p->grillaPracticas->item(2, TPracticas::Codigo)->text(), QString("66.04.75"));
        // The second is left out.
        p->grillaPracticas->item(1, TPracticas::Marca)->setCheckState(Qt::Unchecked);

        p->radioMedicamentos->setChecked(true);
        // Switching to medicines empties the search and its results.
        QVERIFY(p->eBuscaPractica->text().isEmpty() && p->listaPracticas->count() == 0);
        QVERIFY(!p->grillaPracticas->isVisible() && p->grillaMedicamentos->isVisible());
        QCOMPARE(p->eBuscaPractica->placeholderText(), QString::fromUtf8("Búsque aquí el medicamento"));
        buscarEnPracticas("PARACETAMOL");
        agregar(0);
        // The practices grid keeps its rows while the medicines grid is shown.
        QCOMPARE(p->grillaPracticas->item(2, TPracticas::Codigo)->text(), QString("66.04.75"));

        // The medicine insert fails after the practices were handled. The order count stays at the
        // demo's 2, so the order is not kept either.
        falla("BEFORE INSERT", "internaciones_medicamentos");
        Gui::click(p->Button15);
        QCOMPARE(mensajes(), (QStringList{kError, QString::fromUtf8("Ha ocurrido un error. Verifique su conexión a internet. Gracias.")}));
        QCOMPARE(paginaActual(), QString("tPracticas"));
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atenciones_sin_orden").toInt(), 2);
        tdb->exec("DROP TRIGGER falla");

        Gui::click(p->Button15);
        QCOMPARE(mensajes(), QStringList{kGrabados});
        // After saving, the detail shows again with what was stored.
        QCOMPARE(paginaActual(), QString("tInternacionDetalle"));
        // Two practice lines, because one of the three was unticked; one medication line.
        QCOMPARE(lineas(w().internacionDetalle()->listaInternadoDetalle).size(), 2);
        QCOMPARE(lineas(w().internacionDetalle()->Memo2).size(), 1);
        // The demo orders are 1 and 2, so the new one is 3.
        const auto h = tdb->rows("SELECT * FROM atenciones_sin_orden WHERE CORDEN = 3");
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0].value("CORDEN_TIPO").toInt(), 5);
        QCOMPARE(h[0].value("SI_INTERNACION").toInt(), 1);
        // Admission 3 is the one whose detail is open.
        QCOMPARE(h[0].value("CINTERNACION").toInt(), 3);
        QCOMPARE(h[0].value("CAFILIADO").toInt(), 700007);
        QCOMPARE(h[0].value("CPRESTADOR_REALIZA").toInt(), 30112);
        QCOMPARE(h[0].value("PRESTADOR_REALIZA").toString(), QString("DR. ESTEBAN MOLINA"));
        // The plan and the diagnosis are the admission's own.
        QCOMPARE(h[0].value("CPLAN").toInt(), 20);
        QCOMPARE(h[0].value("DIAGNOSTICO").toString(), QString::fromUtf8("COLECISTITIS AGUDA. PREQUIRÚRGICO"));
        // literal quotes the cinterno as an SQL string.
        const auto l = tdb->rows("SELECT NDETALLE, CPRACTICA, CNOMENCLADOR FROM atencion_sin_orden_deta WHERE "
                                 "CINTERNO = " + tdb->literal(h[0].value("CINTERNO").toString()) + " ORDER BY NDETALLE");
        QCOMPARE(l.size(), 2);
        QCOMPARE(l[0].value("CPRACTICA").toString(), QString("42.01.01"));
        QCOMPARE(l[1].value("NDETALLE").toInt(), 2);
        // Row 2 is the hemogram, the third practice added, since the second was left out.
        QCOMPARE(l[1].value("CNOMENCLADOR").toInt(), 6601);
        // This admission had no medicines, so the first gets informe 1.
        const auto m = tdb->rows("SELECT * FROM internaciones_medicamentos WHERE CINTERNO = '250610064000345616'");
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].value("IDINFORME").toInt(), 1);
        QCOMPARE(m[0].value("CMEDICAMENTO").toInt(), 30005);
        QCOMPARE(m[0].value("CBARRA").toString(), QString("7791234500055"));
        QCOMPARE(m[0].value("MEDICAMENTO").toString(), QString("PARACETAMOL 500 MG COMPRIMIDOS X 20"));
    }

    // From the keyboard alone: the search, Down to the results, Enter adds the line and goes back
    // to the search for the next one. A medicine without a barcode takes its row, and is saved.
    void medicinesFromTheKeyboard()
    {
        // A medicine with neither barcode nor price entry; its grid row and saved row are checked
        // below.
        tdb->exec("INSERT INTO vademecum (CVADEMECUM, CMEDICAMENTO_PRECIO, DROGA, PRESENTACION, VIGENTE, CBARRA) "
                  "VALUES (39001, NULL, 'CLORURO DE SODIO', 'SUERO FISIOLOGICO 500 ML', 1, NULL)");
        detalleDe(QString::fromUtf8("LÓPEZ"));
        Gui::click(w().internacionDetalle()->SpeedButton5);
        auto* p = w().practicas();
        p->radioMedicamentos->setChecked(true);
        p->eBuscaPractica->setFocus();
        for (const char* texto : {"SUERO", "PARACETAMOL"}) {
            Gui::type(p->eBuscaPractica, texto);
            QVERIFY(Gui::waitFor([&] { return p->listaPracticas->count() > 0; }));
            // Down moves from the search to the results, and Return adds the highlighted one.
            Gui::key(nullptr, Qt::Key_Down);
            Gui::key(nullptr, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), p->eBuscaPractica);
            // Focus returns to the search with its whole text selected, so typing the next name
            // replaces it.
            QCOMPARE(p->eBuscaPractica->selectedText(), QString(texto));
        }
        // Grid rows follow the order added, as do the saved informe numbers.
        QCOMPARE(p->grillaMedicamentos->item(0, TPracticas::Nombre)->text(), QString("SUERO FISIOLOGICO 500 ML"));
        QCOMPARE(p->grillaMedicamentos->item(1, TPracticas::Nombre)->text(),
                 QString("PARACETAMOL 500 MG COMPRIMIDOS X 20"));
        Gui::click(p->Button15);
        QCOMPARE(mensajes(), QStringList{kGrabados});
        const auto m = tdb->rows("SELECT IDINFORME, CMEDICAMENTO, CBARRA, MEDICAMENTO FROM internaciones_medicamentos "
                                 "WHERE CINTERNO = '250610064000345616' ORDER BY IDINFORME");
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0].value("CMEDICAMENTO").toInt(), 39001);
        QCOMPARE(m[0].value("MEDICAMENTO").toString(), QString("SUERO FISIOLOGICO 500 ML"));
        // The missing barcode reads back as empty text.
        QVERIFY(m[0].value("CBARRA").toString().isEmpty());
        QCOMPARE(m[1].value("CBARRA").toString(), QString("7791234500055"));
    }

    // Medicines without practices: no order, the medication rows alone, all or none.
    void medicinesOnly()
    {
        detalleDe(QString::fromUtf8("LÓPEZ"));
        Gui::click(w().internacionDetalle()->SpeedButton5);
        w().practicas()->radioMedicamentos->setChecked(true);
        buscarEnPracticas("PARACETAMOL");
        agregar(0);
        buscarEnPracticas("AMOXICILINA");
        agregar(0);
        // Fails only on the second medicine row. The count of 0 after the failure shows the first
        // row was not kept either.
        tdb->exec("CREATE TRIGGER falla BEFORE INSERT ON internaciones_medicamentos FOR EACH ROW "
                  "IF NEW.IDINFORME = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF");
        const QString filas = "SELECT IDINFORME, CMEDICAMENTO FROM internaciones_medicamentos WHERE CINTERNO = "
                              "'250610064000345616' ORDER BY IDINFORME";
        Gui::click(w().practicas()->Button15);
        QCOMPARE(mensajes(), (QStringList{kError, QString::fromUtf8("Ha ocurrido un error. Verifique su conexión a internet. Gracias.")}));
        QCOMPARE(tdb->rows(filas).size(), 0);
        tdb->exec("DROP TRIGGER falla");

        Gui::click(w().practicas()->Button15);
        QCOMPARE(mensajes(), QStringList{kGrabados});
        const auto m = tdb->rows(filas);
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0].value("CMEDICAMENTO").toInt(), 30005);
        QCOMPARE(m[1].value("IDINFORME").toInt(), 2);
        // Saving medicines alone creates no order; the count stays at the demo's 2.
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atenciones_sin_orden").toInt(), 2);
        QCOMPARE(lineas(w().internacionDetalle()->Memo2).size(), 2);
    }

    // The rows were stored but the detail could not be read back: the clerk stays on the screen,
    // "Grabar" again must not store the same medicines a second time, and "Cancelar" shows the
    // detail as it was read before, not emptied.
    void aFailedReadingAfterSavingKeepsNothingToSaveAgain()
    {
        detalleDe(QString::fromUtf8("SÁNCHEZ"));
        // Medication text read before saving, compared after "Cancelar".
        const QString medicacion = w().internacionDetalle()->Memo2->toPlainText();
        QCOMPARE(lineas(w().internacionDetalle()->Memo2).size(), 2);
        Gui::click(w().internacionDetalle()->SpeedButton5);
        w().practicas()->radioMedicamentos->setChecked(true);
        buscarEnPracticas("PARACETAMOL");
        agregar(0);
        // The hook runs while the success dialog shows: after the rows were stored, before the
        // detail is read back. Renaming the table then makes only the read-back fail.
        s->dialogs->whileShown = [this](const QString& m) {
            if (m == kGrabados)
                tdb->exec("RENAME TABLE internaciones_medicamentos TO internaciones_medicamentos_fuera");
        };
        Gui::click(w().practicas()->Button15);
        // Cleared at once so later dialogs don't rename the table again.
        s->dialogs->whileShown = nullptr;
        tdb->exec("RENAME TABLE internaciones_medicamentos_fuera TO internaciones_medicamentos");
        // Success first, then the failed read-back.
        QCOMPARE(mensajes(), (QStringList{kGrabados, kError}));
        const QString filas = "SELECT COUNT(*) FROM internaciones_medicamentos WHERE CINTERNO = '250607221500234515'";
        // The admission's 2 demo medicines plus the new one.
        QCOMPARE(tdb->value(filas).toInt(), 3);

        Gui::click(w().practicas()->Button15);
        // The grids were emptied on saving, so "Grabar" finds nothing, and the count stays at 3.
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("No ha seleccionado prácticas ni medicamentos.")});
        QCOMPARE(tdb->value(filas).toInt(), 3);
        Gui::click(w().practicas()->Button16);
        QCOMPARE(paginaActual(), QString("tInternacionDetalle"));
        // "Cancelar" shows the detail from the reading before saving, neither emptied nor missing
        // the rows.
        QCOMPARE(w().internacionDetalle()->Memo2->toPlainText(), medicacion);
    }

    // The search text travels bound: a quote in it finds the practice that holds one.
    void aQuoteInThePracticeSearch()
    {
        // literal quotes the apostrophe for the insert.
        tdb->exec("INSERT INTO nomencladores (CNOMENCLADOR, CPRACTICA, PRACTICA, VIGENTE) VALUES "
                  "(9901, '99.01.01', " + tdb->literal("MANIOBRA DE O'BRIEN") + ", 1)");
        detalleDe(QString::fromUtf8("LÓPEZ"));
        Gui::click(w().internacionDetalle()->SpeedButton5);
        buscarEnPracticas("O'BRIEN");
        QCOMPARE(w().practicas()->listaPracticas->count(), 1);
        QCOMPARE(w().practicas()->listaPracticas->item(0)->text(), QString("99.01.01  MANIOBRA DE O'BRIEN"));
        // The search shows one result and raises no error dialog.
        QCOMPARE(mensajes(), QStringList());
    }

    void practicesLimitsAndNothingChosen()
    {
        detalleDe(QString::fromUtf8("LÓPEZ"));
        Gui::click(w().internacionDetalle()->SpeedButton5);
        auto* p = w().practicas();
        Gui::click(p->Button15);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("No ha seleccionado prácticas ni medicamentos.")});
        buscarEnPracticas("CONSULTA");
        // Adds kFilas rows, alternating the first two results; repeats are accepted without a
        // message.
        for (int i = 0; i < TPracticas::kFilas; ++i)
            agregar(i % 2);
        QCOMPARE(mensajes(), QStringList());
        agregar(0);
        // One more than the grid holds is refused. This passes only while kFilas and the 10 in the
        // message agree.
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("Ha llegado al límite de 10 prácticas.")});
        // Every row unticked: nothing is written.
        for (int i = 0; i < TPracticas::kFilas; ++i)
            p->grillaPracticas->item(i, TPracticas::Marca)->setCheckState(Qt::Unchecked);
        Gui::click(p->Button15);
        QCOMPARE(mensajes(), QStringList{QString::fromUtf8("No ha seleccionado prácticas ni medicamentos.")});
        // Every row unticked counts as nothing chosen, and no order is written.
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM atenciones_sin_orden").toInt(), 2);

        // "Cancelar" empties the grids and goes back.
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(paginaActual(), QString("tInternacionDetalle"));
        // Escape acts as "Cancelar": the grid cells are gone, not just hidden.
        QVERIFY(p->grillaPracticas->item(0, TPracticas::Codigo) == nullptr);
    }

    void transferForm()
    {
        detalleDe(QString::fromUtf8("LÓPEZ"));
        // The click handler is called directly; Escape on the options page goes back to the
        // detail.
        w().internacionDetalle()->SpeedButton3Click();
        QCOMPARE(paginaActual(), QString("tInternacionesOpcionesTraslados"));
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(paginaActual(), QString("tInternacionDetalle"));

        auto* t = w().traslado();
        w().showPage(t);
        // Provinces load after the page shows, so the test waits for all 4.
        QVERIFY(Gui::waitFor([&] { return t->ComboProvincia->count() == 4; }));
        QCOMPARE(t->ComboProvincia->itemText(0), QString("BUENOS AIRES"));
        QCOMPARE(t->ComboProvincia->currentIndex(), -1);
        t->comboLocalidad->addItem("SIN CAMBIO");
        t->ComboProvinciaExit();
        // With no province chosen, leaving the combo keeps the localities as they were: the
        // planted item stays, count 1.
        QCOMPARE(t->comboLocalidad->count(), 1);
        t->ComboProvincia->setCurrentText("SANTA FE");
        t->ComboProvinciaExit();
        // Choosing a province replaces the list with its 4 localities, the planted item included.
        QCOMPARE(t->comboLocalidad->count(), 4);
        QCOMPARE(t->comboLocalidad->itemText(0), QString("ROSARIO"));
        QCOMPARE(mensajes(), QStringList());
    }

    void history()
    {
        auto* h = w().historialInternaciones();
        Gui::key(nullptr, Qt::Key_Escape); // back to the main menu
        Gui::click(w().principal()->bHistorialInternaciones);
        QCOMPARE(paginaActual(), QString("tHistorialInternaciones"));
        QCOMPARE(h->ListView1->count(), 1);
        // This list writes dates as dd/MM/yyyy, not through RegionalFormat.
        const QString alta = QDate::currentDate().addDays(-25).toString("dd/MM/yyyy");
        QVERIFY(texto(h->ListView1, 0).contains(QString::fromUtf8("F. Internación: ") +
                                                QDate::currentDate().addDays(-30).toString("dd/MM/yyyy") +
                                                "F. Alta: " + alta));
        // The history header repeats the provider data of the main page.
        QCOMPARE(h->Label42->text(), w().principal()->lDatosPrestadorPrincipal->text());
        Gui::click(h->Button33);
        auto* d = w().interDeta();
        QCOMPARE(paginaActual(), QString("tInterDeta"));
        QCOMPARE(d->Label44->text(), QString::fromUtf8("MARTÍNEZ, ELENA - DNI: 5234567"));
        QCOMPARE(d->Label50->text(), QString::fromUtf8("Médico: DRA. LUCÍA BENÍTEZ"));
        const QStringList l = lineas(d->listaInterDeta);
        // Seven lines: the "Prácticas:" heading, a blank, two lines, "Medicación:", a blank and
        // the medication.
        QCOMPARE(l.size(), 7);
        QCOMPARE(l[0], QString::fromUtf8("Prácticas:"));
        QCOMPARE(l[1], QString());
        QCOMPARE(l[4], QString::fromUtf8("Medicación:"));
        QCOMPARE(l[5], QString());
        QVERIFY(l[6].contains("ENALAPRIL"));

        // Three months and a day after the discharge it leaves the history; it is read afresh.
        tdb->exec("UPDATE internaciones SET FECHA_ALTA = DATE_SUB(DATE_SUB(CURDATE(), INTERVAL 3 MONTH), INTERVAL 1 "
                  "DAY) WHERE CINTERNACION = 1");
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(paginaActual(), QString("tHistorialInternaciones"));
        Gui::click(h->Button36);
        QCOMPARE(paginaActual(), QString("tPrincipal"));
        // The history is read again on each opening, so the moved discharge is gone and the list
        // is empty.
        Gui::click(w().principal()->bHistorialInternaciones);
        QCOMPARE(h->ListView1->count(), 0);
    }
};

// Builds the application and runs the private slots in order, with init before and cleanup after
// each test.
QTEST_MAIN(TstInternaciones)
#include "tst_internaciones.moc"
