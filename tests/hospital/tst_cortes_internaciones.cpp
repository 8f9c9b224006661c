// The clinic's writes with the connection cut at each of their commands: the attention without an
// order, the admission notice, the discharge, an evolution note, practices with medicines, and
// medicines alone. None leaves part of its rows, none reports a success, and each succeeds when
// done again; with the answer to its COMMIT lost, each is found stored and told as done.
#include "affiliates/TAfiliados.h"
#include "affiliates/TSinOrden.h"
#include "app/TPrincipal.h"
#include "hospital/ListaInternados.h"
#include "hospital/TAlta.h"
#include "hospital/TInternacionDenuncia.h"
#include "hospital/TInternacionDetalle.h"
#include "hospital/TInternaciones.h"
#include "hospital/TPracticas.h"
#include "support/Cortes.h"
#include "support/Session.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

// Each test describes one write through escritura and hands it with the proxy to
// Cortes::cortarEnCadaComando, whose returned number is then checked against the commands that
// write is expected to send.
class TstCortesInternaciones : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Sits between the application and the test database; each session is built on the settings it
    // returns.
    std::unique_ptr<LatencyProxy> proxy;
    // Replaced on each sign-in and dropped after each test.
    std::unique_ptr<Session> s;

    // The session's main window, through whose pages every step reaches its widgets.
    TFMulti& w() { return *s->win; }
    // The demo afresh and the clinic signed in through the proxy, on its inpatient list.
    void clinica()
    {
        // The previous session is destroyed first, so only one is alive at a time.
        s.reset();
        // Each attempt starts from the same demo rows, so every snapshot is compared against one
        // known state.
        tdb->reloadDemo();
        s = std::make_unique<Session>(proxy->through(tdb->settings()));
        s->stopAnnouncements();
        s->signIn("30546789124", "3579");
        // Sign-in counts as done only once the main page shows; the clicks below need it.
        QVERIFY(Gui::waitFor([&] { return w().currentPage()->objectName() == u"tPrincipal"; }));
        // Messages left by the sign-in are taken away, so the messages read after the write are
        // only the write's own.
        s->dialogs->take();
        Gui::click(w().principal()->bPrincipalInternacion);
    }
    // Adds the first match of a search to the entries being loaded; the search box is cleared
    // first so each text starts anew.
    void agregar(const QString& texto)
    {
        auto* p = w().practicas();
        p->eBuscaPractica->clear();
        Gui::type(p->eBuscaPractica, texto);
        // The list fills after typing, so a row is chosen only once there is at least one; with no
        // match the check fails here.
        QVERIFY(Gui::waitFor([&] { return p->listaPracticas->count() > 0; }));
        p->listaPracticas->setCurrentRow(0);
        // Return on the chosen row adds it.
        Gui::key(p->listaPracticas, Qt::Key_Return);
    }
    // Turns a query's rows into one string, fields joined by commas and rows by semicolons: rows
    // (1,A) and (2,B) give 1,A;2,B, so two states of the tables can be compared as text.
    QString filas(const QString& sql)
    {
        QStringList out;
        for (const auto& r : tdb->rows(sql)) {
            QStringList valores;
            for (const QVariant& v : r)
                valores << v.toString();
            out << valores.join(',');
        }
        return out.join(';');
    }
    // `luego`: what the screen shows after the success message.
    Cortes::Escritura escritura(std::function<void()> preparar, std::function<void()> escribir, QString sql,
                                const char* exito, std::function<bool()> luego)
    {
        // Holds, in order: the steps up to the write, the click that writes, the tables' snapshot,
        // the messages shown since the last take, and the success text paired with the screen
        // check; the text arrives as UTF-8 because it carries accented letters.
        return {std::move(preparar), std::move(escribir), [this, sql] { return filas(sql); },
                [this] { return s->dialogs->take(); },
                Cortes::conMensaje(QString::fromUtf8(exito), std::move(luego))};
    }
    std::function<bool()> pagina(const char* nombre)
    {
        // nombre is kept as a pointer; every caller passes a string literal, which lasts for the
        // whole run.
        return [this, nombre] { return w().currentPage()->objectName() == QLatin1String(nombre); };
    }
    // The inpatient's detail read again, with what was just recorded.
    std::function<bool()> detalleCon(const char* practica, const char* medicamento)
    {
        // An empty practica always matches, since any text contains the empty string;
        // medicinesOnly relies on that to check only the medicine.
        return [this, practica, medicamento] {
            auto* d = w().internacionDetalle();
            return w().currentPage() == d && d->listaInternadoDetalle->toPlainText().contains(practica) &&
                   d->Memo2->toPlainText().contains(medicamento);
        };
    }

private slots:
    // One database and one proxy on its port serve every test; only the session and the demo data
    // are renewed.
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_cortes_internaciones", true);
        proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
    }
    // Drops the session after each test, also when a check failed midway.
    void cleanup() { s.reset(); }

    void attentionWithoutAnOrder()
    {
        // The LEFT JOIN keeps a header without details as a row with empty detail fields, so a
        // header stored alone reads differently from no header at all.
        const auto e = escritura(
            [this] {
                clinica();
                // The attention starts from the no-order button; the affiliate is then found by
                // DNI with Return and the next page is opened.
                w().afiliados()->bNoPoseeOrdenClick();
                Gui::type(w().afiliados()->eAfiliadosDNI, "33987654");
                Gui::key(w().afiliados()->eAfiliadosDNI, Qt::Key_Return);
                Gui::click(w().afiliados()->bAfiliadosSiguiente);
                Gui::type(w().sinOrden()->eSinOrdenEspecialista, "DRA. PAZ");
                Gui::type(w().sinOrden()->mSinOrdenMotivoC, "CONTROL");
            },
            [this] { Gui::click(w().sinOrden()->bSinOrdenGrabar); },
            "SELECT h.CORDEN, h.PRESTADOR_REALIZA, d.NDETALLE, d.PRACTICA FROM atenciones_sin_orden h LEFT JOIN "
            "atencion_sin_orden_deta d ON d.CINTERNO = h.CINTERNO ORDER BY h.CORDEN, d.NDETALLE",
            "ATENCIÓN GRABADA CON ÉXITO. GRACIAS.", pagina("tPrincipal"));
        // Its reads, then its rows with the COMMIT.
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }

    void admissionNotice()
    {
        // The snapshot lists every admission, so a single added row changes it; after the success
        // message the inpatient list shows again.
        const auto e = escritura(
            [this] {
                clinica();
                // The notice starts from the inpatient list's load button and goes through the
                // same affiliate search by DNI.
                Gui::click(w().internaciones()->bCargarInternacion);
                Gui::type(w().afiliados()->eAfiliadosDNI, "33987654");
                Gui::key(w().afiliados()->eAfiliadosDNI, Qt::Key_Return);
                Gui::click(w().afiliados()->bAfiliadosSiguiente);
                Gui::type(w().internacionDenuncia()->denunciaDiagnostico, "APENDICITIS");
                Gui::type(w().internacionDenuncia()->denunciaMedico, "DR. SOSA");
            },
            [this] { Gui::click(w().internacionDenuncia()->bEnviarDenuncia); },
            "SELECT CINTERNACION, CAFILIADO, PRESTADOR FROM internaciones ORDER BY CINTERNACION",
            "La denuncia fue enviada con éxito a VELMORA", pagina("tInternaciones"));
        // Its reads, then its row with the COMMIT.
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }

    void discharge()
    {
        // Per admission, the snapshot gives 1 while it has no discharge date and 0 after, plus how
        // many notes it has, so the date and the notes are seen together; CINTERNO is text, hence
        // the CAST.
        const auto e = escritura(
            [this] {
                clinica();
                // The second admission in the list is the one discharged.
                w().internaciones()->listaInt->setCurrentRow(1);
                // From the list the steps open the admission's detail, then the discharge form
                // whose fields are filled below.
                Gui::click(w().internaciones()->SpeedButton2);
                Gui::click(w().internacionDetalle()->SpeedButton6);
                Gui::type(w().alta()->eMedicoAlta, "DR. ACOSTA");
                Gui::type(w().alta()->mInformeAlta, "ALTA MEDICA");
            },
            [this] { Gui::click(w().alta()->Button22); },
            "SELECT CINTERNACION, FECHA_ALTA IS NULL, (SELECT COUNT(*) FROM internaciones_enfermeria n WHERE "
            "n.CINTERNO = CAST(i.CINTERNACION AS CHAR)) FROM internaciones i ORDER BY CINTERNACION",
            "Se ha grabado el Alta del paciente con éxito.", pagina("tInternaciones"));
        // Only a lower bound is checked: more than three commands.
        QVERIFY(Cortes::cortarEnCadaComando(*proxy, e) > 3);
    }

    void evolutionNote()
    {
        // The snapshot lists each note by admission and report id, so one extra note changes it.
        const auto e = escritura(
            [this] {
                clinica();
                Gui::click(w().internaciones()->SpeedButton2);
                Gui::click(w().internacionDetalle()->SpeedButton4);
                Gui::type(w().internacionDetalle()->eMedicoEvolucion, "DR. SOSA");
                Gui::type(w().internacionDetalle()->memoEvolucion, "ESTABLE");
            },
            [this] { Gui::click(w().internacionDetalle()->Button11); },
            "SELECT CINTERNO, IDINFORME FROM internaciones_enfermeria ORDER BY CINTERNO, IDINFORME",
            "Se ha grabado la evolución del paciente con éxito.", pagina("tInternacionDetalle"));
        // The admission's lock, the newest note, the note, then the COMMIT.
        QVERIFY(Cortes::cortarEnCadaComando(*proxy, e) > 3);
    }

    void practicesAndMedicines()
    {
        // The snapshot counts rows in three tables, so rows left in any one of them change it.
        const auto e = escritura(
            [this] {
                clinica();
                Gui::click(w().internaciones()->SpeedButton2);
                Gui::click(w().internacionDetalle()->SpeedButton5);
                agregar("CONSULTA");
                agregar("HEMOGRAMA");
                // The radio switches the search to medicines, so the third addition is a medicine
                // while the two before it are practices.
                w().practicas()->radioMedicamentos->setChecked(true);
                agregar("PARACETAMOL");
            },
            [this] { Gui::click(w().practicas()->Button15); },
            "SELECT (SELECT COUNT(*) FROM atenciones_sin_orden), (SELECT COUNT(*) FROM atencion_sin_orden_deta), "
            "(SELECT COUNT(*) FROM internaciones_medicamentos)",
            "Se han grabado los registros con éxito.", detalleCon("HEMOGRAMA", "PARACETAMOL"));
        // Its reads, then its rows with the COMMIT.
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }

    void medicinesOnly()
    {
        // Counting attentions too shows whether a write of medicines alone adds an attention
        // header.
        const auto e = escritura(
            [this] {
                clinica();
                Gui::click(w().internaciones()->SpeedButton2);
                Gui::click(w().internacionDetalle()->SpeedButton5);
                // The radio is set before any addition, so both entries are medicines.
                w().practicas()->radioMedicamentos->setChecked(true);
                agregar("PARACETAMOL");
                agregar("AMOXICILINA");
            },
            [this] { Gui::click(w().practicas()->Button15); },
            "SELECT (SELECT COUNT(*) FROM atenciones_sin_orden), (SELECT COUNT(*) FROM internaciones_medicamentos)",
            "Se han grabado los registros con éxito.", detalleCon("", "AMOXICILINA"));
        // Its start with the table's reading, then its rows with the COMMIT.
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }
};

// A full application is created, since the tests drive widgets.
QTEST_MAIN(TstCortesInternaciones)
#include "tst_cortes_internaciones.moc"
