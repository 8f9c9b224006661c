// The doctor's writes with the connection cut at each of their commands: the order validation,
// the report with its two medicines, and the report edited from the history. None leaves part of
// its rows, none reports a success, and each succeeds when done again; with the answer to its
// COMMIT lost, each is found stored and told as done.
#include "OrdersFixture.h"
#include "support/Cortes.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace OrdersFixture;

namespace {
// The one order every test creates, for person 1001, whose DNI 30111222 is what validar types.
const QString kCinterno = QStringLiteral("100000000000000001");
} // namespace

class TstCortesOrdenes : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Sits between the session and the database, on the database's port, so Cortes can cut the
    // connection at a chosen command.
    std::unique_ptr<LatencyProxy> proxy;
    std::unique_ptr<Session> s;

    // Object name of the window's current page, which the success checks read.
    QString paginaActual() { return s->win->currentPage()->objectName(); }
    // The doctor's order, validated or not, and the doctor signed in through the proxy.
    void doctor(bool validada)
    {
        // The old session goes first; then base and orden rebuild the rows. Each call therefore
        // starts from the same order and a fresh sign-in through the proxy.
        s.reset();
        base(*tdb);
        orden(*tdb, 1, 1001, kCinterno, 1001, "AAAAA", 3);
        if (validada)
            consultaValidada(*tdb, kCinterno, "AAAAA", 2);
        s = std::make_unique<Session>(proxy->through(tdb->settings()));
        s->stopAnnouncements();
        s->signIn(kDoctorCuit, kClave);
        // Drops the sign-in's messages so the next take returns only those caused by the write.
        s->dialogs->take();
    }
    // Goes back to the attention screen and clears both fields, so the DNI and code typed by an
    // earlier attempt are not added to.
    void validarDeNuevo()
    {
        Gui::click(s->control<QPushButton>("bPrincipalAtencion"));
        s->control<QLineEdit>("eDNI")->clear();
        s->control<QLineEdit>("eValidacion")->clear();
        validar(*s, "30111222", "AAAAA");
    }
    // Clicking the medicine field opens the search; the first match is taken with the accept
    // button named.
    void elegir(const QString& campo, const QString& busqueda, const QString& texto, const QString& lista,
                const QString& aceptar)
    {
        QTest::mouseClick(s->control<QLineEdit>(campo), Qt::LeftButton);
        buscarMedicamento(s->control<QLineEdit>(busqueda), texto);
        s->control<QListWidget>(lista)->setCurrentRow(0);
        Gui::click(s->control<QPushButton>(aceptar));
    }
    // Snapshot of the consultation rows and the prescription lines as one string, with values
    // joined by ',' and rows by ';'. It is handed to Cortes as the state to inspect after each
    // attempt.
    QString filas()
    {
        QStringList out;
        for (const char* sql : {"SELECT CVALIDACION, SI_INFORMADO, INFORME FROM hc_consultas",
                                "SELECT NDETALLE, MEDICAMENTO FROM ordenes_deta_receta ORDER BY NDETALLE"}) {
            for (const auto& r : tdb->rows(sql)) {
                QStringList valores;
                for (const QVariant& v : r)
                    valores << v.toString();
                out << valores.join(',');
            }
        }
        return out.join(';');
    }
    // Bundles the setup, the write, the row snapshot, the message reader and the success test, in
    // the order Cortes::Escritura takes them.
    Cortes::Escritura escritura(std::function<void()> preparar, std::function<void()> escribir,
                                std::function<bool(const QStringList&)> exito)
    {
        return {std::move(preparar), std::move(escribir), [this] { return filas(); },
                [this] { return s->dialogs->take(); }, std::move(exito)};
    }

private slots:
    void initTestCase()
    {
        tdb = std::make_unique<TestDatabase>("t_cortes_ordenes");
        proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
    }
    void cleanup() { s.reset(); }

    // The setup leaves the doctor on the main menu with the order not yet validated; the write is
    // the whole validation started from the menu.
    void validation()
    {
        // Told by the report screen that follows.
        const auto e = escritura([this] { doctor(false); }, [this] { validarDeNuevo(); },
                                 [this](const QStringList&) { return paginaActual() == u"tInforme"; });
        QVERIFY(Cortes::cortarEnCadaComando(*proxy, e) > 2);
    }

    void reportWithTwoMedicines()
    {
        // The setup validates the order and fills the report, then empties the messages, so only
        // what Button2 causes is judged.
        const auto e = escritura(
            [this] {
                doctor(false);
                validar(*s, "30111222", "AAAAA");
                QCOMPARE(paginaActual(), QString("tInforme"));
                elegir("eInformeMedicamento1", "eInformeBuscaMedicamento", "amoxi", "listaInformeBuscaMedicamento",
                       "Button29");
                elegir("eInformeMedicamento2", "eInformeBuscaMedicamento", "ibupro", "listaInformeBuscaMedicamento",
                       "Button29");
                auto* memo = s->control<QPlainTextEdit>("mInforme");
                memo->setFocus();
                // Moves to the end of the memo, so "Faringitis" is added after any text it already
                // holds.
                memo->moveCursor(QTextCursor::End);
                Gui::type(memo, "Faringitis");
                s->dialogs->take();
            },
            [this] { Gui::click(s->control<QPushButton>("Button2")); },
            Cortes::conMensaje(QString::fromUtf8("Informe enviado con éxito. Gracias"),
                               [this] { return paginaActual() == u"tPrincipal"; }));
        // The start, both lines and the report together, then the COMMIT.
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }

    void reportEditedFromTheHistory()
    {
        const auto e = escritura(
            [this] {
                // A validated consultation, so it is listed in the history and can be edited.
                doctor(true);
                Gui::click(s->control<QPushButton>("SpeedButton1"));
                s->control<QTableWidget>("grillaHistorialConsultas")->setCurrentCell(0, 0);
                // Button26 starts the edit; the write clicks it a second time to save.
                Gui::click(s->control<QPushButton>("Button26"));
                Gui::type(s->control<QPlainTextEdit>("mHistorialConsultas"), "Control anual");
                elegir("eHistorialMedicamento1", "eBuscaMedicamento2", "amoxi", "listaBuscaMedicamento", "Button27");
                s->dialogs->take();
            },
            [this] { Gui::click(s->control<QPushButton>("Button26")); },
            Cortes::conMensaje(QString::fromUtf8("Se Actualizado el informe de prestación. Gracias.")));
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }
};

QTEST_MAIN(TstCortesOrdenes)
#include "tst_cortes_ordenes.moc"
