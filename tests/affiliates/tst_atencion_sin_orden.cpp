// The affiliate screen and the attention without an order as a clinic uses them: the lookup's
// labels and panels, "SIN RESULTADOS", "Volver", and the attention saved or refused.
#include "affiliates/TAfiliados.h"
#include "affiliates/TSinOrden.h"
#include "orders/TOrdenes.h"
#include "support/Session.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The message after a lookup whose query fails. A failed save shows it first, followed by
// kNoGrabada.
const QString kError = QString::fromUtf8("Error, revise su conexión a internet.");
// The second message of a failed save.
const QString kNoGrabada = QString::fromUtf8("NO SE HA PODIDO GRABAR LA ORDEN. \nPOR FAVOR VERIFIQUE SU CONEXIÓN A "
                                             "INTERNET\nY VUELVA A INTENTARLO. GRACIAS");
} // namespace

class TstAtencionSinOrden : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> s;

    TAfiliados* af() { return s->win->afiliados(); }
    TSinOrden* so() { return s->win->sinOrden(); }
    QString paginaActual() { return s->win->currentPage()->objectName(); }
    // The four labels of the affiliate shown, in the order DNI, name, birth date, sex.
    QStringList etiquetas()
    {
        return {af()->lAfiliadosDNI->text(), af()->lAfiliadosPersona->text(), af()->lAfiliadosFec_Nac->text(),
                af()->lAfiliadosSexo->text()};
    }
    // Clearing first means the DNI is typed into an empty field. Return in the field runs the
    // lookup.
    void buscar(const QString& dni)
    {
        af()->eAfiliadosDNI->clear();
        Gui::type(af()->eAfiliadosDNI, dni);
        Gui::key(af()->eAfiliadosDNI, Qt::Key_Return);
    }
    // Counts headers only. The demo holds 2, so any other count means a save went through.
    int ordenes() { return tdb->value("SELECT COUNT(*) FROM atenciones_sin_orden").toInt(); }

private slots:
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_atencion_sin_orden", true); }
    void init()
    {
        tdb->reloadDemo();
        s = std::make_unique<Session>(*tdb);
        // Signs in as the provider with this CUIT and key. The wait covers the sign-in's round
        // trip to the server.
        s->signIn("30546789124", "3579");
        QVERIFY(Gui::waitFor([&] { return paginaActual() == u"tPrincipal"; }));
        // Discards whatever dialogs the sign-in raised, so each test sees only its own.
        s->dialogs->take();
        // The order screen never enables its way in; the screens behind it are complete.
        QVERIFY(!s->win->ordenes()->bNoPoseeOrden->isEnabled());
        // The handler is called directly because the button that would reach it is disabled.
        af()->bNoPoseeOrdenClick();
        QCOMPARE(paginaActual(), QString("tAfiliados"));
    }
    void cleanup()
    {
        s.reset();
        // Removes the trigger that attentionNotSaved creates; IF EXISTS covers the tests that
        // never make it.
        tdb->exec("DROP TRIGGER IF EXISTS falla");
    }

    void dependantThenUnknownThenBack()
    {
        // Before any lookup, "Siguiente" is disabled and the DNI field has the focus.
        QVERIFY(!af()->bAfiliadosSiguiente->isEnabled());
        QCOMPARE(QApplication::focusWidget(), af()->eAfiliadosDNI);
        buscar("48765432");
        QCOMPARE(s->dialogs->take(), QStringList());
        const QStringList sofia = etiquetas();
        QCOMPARE(sofia[0], QString("  AFILIADO    DNI: 48765432"));
        QCOMPARE(sofia[3], QString("  SEXO: FEMENINO"));
        // A dependant shows the holder's panel as well.
        QVERIFY(af()->pAfiliadosTitular->isVisible());
        QCOMPARE(af()->ltitNombre->text(), QString::fromUtf8("  NOMBRE: GONZÁLEZ, MARÍA LAURA"));
        QVERIFY(af()->bAfiliadosSiguiente->isEnabled());
        // After a successful lookup the focus moves to "Siguiente", so Return goes on to the
        // attention.
        QCOMPARE(QApplication::focusWidget(), af()->bAfiliadosSiguiente);
        QCOMPARE(af()->afiliadoActual().cafiliado, 700003);

        // Nothing found: the affiliate shown stays shown and current.
        buscar("45111222");
        QCOMPARE(s->dialogs->take(), QStringList{"SIN RESULTADOS"});
        QCOMPARE(etiquetas(), sofia);
        QVERIFY(af()->bAfiliadosSiguiente->isEnabled());
        QCOMPARE(af()->afiliadoActual().cafiliado, 700003);
        QCOMPARE(QApplication::focusWidget(), af()->eAfiliadosDNI);
        // The failed DNI is left selected, so the next one typed replaces it.
        QCOMPARE(af()->eAfiliadosDNI->selectedText(), QString("45111222"));

        // The holder: her own panel only.
        buscar("28456789");
        // For the holder, the holder panel is hidden.
        QVERIFY(!af()->pAfiliadosTitular->isVisible());
        QCOMPARE(af()->afiliadoActual().cafiliado, 700001);

        // Escape with no target widget goes back to the main page and resets the screen. The
        // labels return to their bare captions, the holder labels empty, the field is cleared,
        // "Siguiente" is disabled and the group query is closed.
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(paginaActual(), QString("tPrincipal"));
        QCOMPARE(etiquetas(), (QStringList{"DNI: ", "Nombre: ", "Fecha de Nacimiento: ", "Sexo: "}));
        QCOMPARE(af()->ltitdni->text(), QString("DNI: "));
        QVERIFY(af()->ltitNombre->text().isEmpty());
        QVERIFY(af()->eAfiliadosDNI->text().isEmpty());
        QVERIFY(!af()->bAfiliadosSiguiente->isEnabled());
        QVERIFY(!s->db->qGrupo.isOpen());
    }

    // A group the central database lists without its holder's row shows no holder: not the one
    // of the family looked up before.
    // A search that fails leaves the DNI selected: the DNI typed again replaces it (a DNI of seven
    // figures added to itself would still fit).
    void aFailedSearchIsReplacedByTheNextDni()
    {
        // With the personas table renamed away the lookup query fails. The name is restored at
        // once so the second lookup can work.
        tdb->exec("RENAME TABLE personas TO personas_fuera");
        buscar("8123456");
        tdb->exec("RENAME TABLE personas_fuera TO personas");
        QCOMPARE(s->dialogs->take(), QStringList{kError});
        QCOMPARE(QApplication::focusWidget(), af()->eAfiliadosDNI);
        // This is typed over the selected text, so the field must end with the DNI once, not
        // twice.
        Gui::type(af()->eAfiliadosDNI, "8123456");
        Gui::key(af()->eAfiliadosDNI, Qt::Key_Return);
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(af()->eAfiliadosDNI->text(), QString("8123456"));
        QVERIFY(af()->bAfiliadosSiguiente->isEnabled());
    }

    void aGroupWithoutItsHolderShowsNoneOfAnother()
    {
        // Moves the person with DNI 14567890 to group 9002. After this, the group of 16234567 is
        // expected to list no holder.
        tdb->exec("UPDATE afiliados SET CGRUPO = 9002 WHERE CPERSONA = "
                  "(SELECT CPERSONA FROM personas WHERE NRO_DOC = 14567890)");
        // Fills the holder labels first, so empty labels afterwards show they were cleared rather
        // than never set.
        buscar("48765432");
        QCOMPARE(af()->ltitNombre->text(), QString::fromUtf8("  NOMBRE: GONZÁLEZ, MARÍA LAURA"));
        buscar("16234567");
        QCOMPARE(s->dialogs->take(), QStringList());
        QCOMPARE(etiquetas()[0], QString("  AFILIADO    DNI: 16234567"));
        for (QLabel* l : {af()->ltitdni, af()->ltitcuil, af()->ltitNombre})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->text()));
    }

    void attentionSaved()
    {
        buscar("33987654");
        // Return with no target reaches the focused "Siguiente", which opens the attention page
        // and hides the affiliate page.
        Gui::key(nullptr, Qt::Key_Return); // "Siguiente" has the focus
        QCOMPARE(paginaActual(), QString("tSinOrden"));
        QVERIFY(s->win->isPageHidden("tAfiliados"));
        QCOMPARE(so()->lSinOrdenDNI->text(), QString("  AFILIADO    DNI: 33987654"));
        QCOMPARE(so()->lSinOrdenPersona->text(), QString::fromUtf8("  NOMBRE: RODRÍGUEZ, CARLA INÉS"));
        QCOMPARE(so()->lSinOrdenSEXO->text(), QString("  SEXO: FEMENINO"));
        QCOMPARE(QApplication::focusWidget(), so()->eSinOrdenEspecialista);

        // Letters go upper case; a name of 4 characters and a reason of 3 are refused.
        Gui::type(so()->eSinOrdenEspecialista, "dr p");
        // "dr p" arrives in upper case and has 4 characters, which the save refuses, putting the
        // focus back on the name.
        QCOMPARE(so()->eSinOrdenEspecialista->text(), QString("DR P"));
        Gui::click(so()->bSinOrdenGrabar);
        QCOMPARE(s->dialogs->take(), QStringList{"Por favor, ingrese el nombre del especialista."});
        QCOMPARE(QApplication::focusWidget(), so()->eSinOrdenEspecialista);
        // Appending Z makes "DR PZ", 5 characters, which passes. The 3-character reason "tos" is
        // then refused.
        Gui::type(so()->eSinOrdenEspecialista, "Z");
        Gui::type(so()->mSinOrdenMotivoC, "tos");
        Gui::click(so()->bSinOrdenGrabar);
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("Por favor, Ingrese el motivo / informe de la atención.")});
        QCOMPARE(QApplication::focusWidget(), so()->mSinOrdenMotivoC);
        QCOMPARE(ordenes(), 2);

        // "tos!" has 4 characters and is saved as typed: the reason, unlike the name, keeps its
        // lower case.
        Gui::type(so()->mSinOrdenMotivoC, "!");
        Gui::click(so()->bSinOrdenGrabar);
        QCOMPARE(s->dialogs->take(), QStringList{QString::fromUtf8("ATENCIÓN GRABADA CON ÉXITO. GRACIAS.")});
        // A saved attention goes back to the main page and clears both fields.
        QCOMPARE(paginaActual(), QString("tPrincipal"));
        QVERIFY(s->win->isPageHidden("tSinOrden"));
        QVERIFY(so()->eSinOrdenEspecialista->text().isEmpty());
        QVERIFY(so()->mSinOrdenMotivoC->toPlainText().isEmpty());
        // Order 3 is the next after the demo's 1 and 2.
        const auto h = tdb->rows("SELECT * FROM atenciones_sin_orden WHERE CORDEN = 3");
        QCOMPARE(h.size(), 1);
        QCOMPARE(h[0].value("CAFILIADO").toInt(), 700008);
        QCOMPARE(h[0].value("PRESTADOR_REALIZA").toString(), QString("DR PZ"));
        QCOMPARE(h[0].value("DIAGNOSTICO").toString(), QString("tos!"));
        // CPRESTADOR_REALIZA is 30112, the code the core tests name kClinica.
        QCOMPARE(h[0].value("CPRESTADOR_REALIZA").toInt(), 30112);
        QCOMPARE(tdb->value("SELECT PRACTICA FROM atencion_sin_orden_deta WHERE CINTERNO = " +
                            tdb->literal(h[0].value("CINTERNO").toString()))
                     .toString(),
                 QString("CONSULTA"));
    }

    // The line fails: nothing is stored, the typed texts stay for another try.
    void attentionNotSaved()
    {
        buscar("33987654");
        Gui::click(af()->bAfiliadosSiguiente);
        Gui::type(so()->eSinOrdenEspecialista, "DRA. PAZ");
        Gui::type(so()->mSinOrdenMotivoC, "CONTROL");
        // From here on every detail insert fails, as in allOrNothing.
        tdb->exec("CREATE TRIGGER falla BEFORE INSERT ON atencion_sin_orden_deta FOR EACH ROW "
                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'");
        Gui::click(so()->bSinOrdenGrabar);
        // Two messages follow one another: first the connection error, then the notice that the
        // order was not saved.
        QCOMPARE(s->dialogs->take(), (QStringList{kError, kNoGrabada}));
        QCOMPARE(paginaActual(), QString("tSinOrden"));
        QVERIFY(so()->bSinOrdenGrabar->isEnabled());
        // The save button stays enabled and focused, and both texts are kept, so a retry takes one
        // click.
        QCOMPARE(QApplication::focusWidget(), so()->bSinOrdenGrabar);
        QCOMPARE(so()->eSinOrdenEspecialista->text(), QString("DRA. PAZ"));
        QCOMPARE(so()->mSinOrdenMotivoC->toPlainText(), QString("CONTROL"));
        // The header was not kept either.
        QCOMPARE(ordenes(), 2);

        // "Cancelar" writes nothing and goes home.
        Gui::key(nullptr, Qt::Key_Escape);
        QCOMPARE(paginaActual(), QString("tPrincipal"));
        // Cancelling also clears the typed name.
        QVERIFY(so()->eSinOrdenEspecialista->text().isEmpty());
        QCOMPARE(ordenes(), 2);
    }

    void reasonKeepsItsLimit()
    {
        buscar("33987654");
        Gui::click(af()->bAfiliadosSiguiente);
        // Of 310 characters typed into the reason, only kLargoMotivo are kept.
        Gui::type(so()->mSinOrdenMotivoC, QString(310, QLatin1Char('a')));
        QCOMPARE(so()->mSinOrdenMotivoC->toPlainText().size(), TSinOrden::kLargoMotivo);
        // The specialist field both cuts the text at kLargoEspecialista and turns the letters to
        // upper case.
        Gui::type(so()->eSinOrdenEspecialista, QString(80, QLatin1Char('a')));
        QCOMPARE(so()->eSinOrdenEspecialista->text(),
                 QString(TSinOrden::kLargoEspecialista, QLatin1Char('A')));
    }
};

QTEST_MAIN(TstAtencionSinOrden)
#include "tst_atencion_sin_orden.moc"
