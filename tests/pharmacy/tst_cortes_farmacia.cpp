// The dispensation with the connection cut at each of its commands, on both paths (a prescription
// found by DNI and code, and a delivery order without a code), and its annulment from the history.
// None leaves part of its lines, none reports a success, and each succeeds when done again; with
// the answer to its COMMIT lost, each is found stored and told as done (the voucher shown, the
// list read again).
#include "Mostrador.h"
#include "pharmacy/THistorialFarmacia.h"
#include "pharmacy/TImpFarma.h"
#include "support/Cortes.h"

#include <QTableWidget>

namespace {
const QString kExito = QString::fromUtf8("Grabado realizado con éxito. Gracias.");
const QString kExitoSinCodigo = QString::fromUtf8("Grabado realizado con éxito, gracias.");
const QString kError = QString::fromUtf8("Error, revise su conexión a internet.");
const QString kNoGrabado =
    QStringLiteral("No se ha podido grabar. De persistir el problema por favor contacte a Velmora.");
const char* const kCodigos[] = {"7791234500017", "7791234500024", "7791234500031"};
const QString kX8C4V = QStringLiteral("250609101500333607");
} // namespace

class TstCortesFarmacia : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<LatencyProxy> proxy;
    std::unique_ptr<Mostrador> m;

    void mostrador()
    {
        m.reset();
        tdb->reloadDemo();
        m = std::make_unique<Mostrador>(*tdb, false, proxy->through(tdb->settings()));
        m->s.stopAnnouncements();
        m->entrar();
    }
    void escanear(int lineas)
    {
        for (int n = 1; n <= lineas; ++n)
            m->escanear(n, kCodigos[n - 1]);
    }
    QString filas(const QString& cinterno)
    {
        QStringList out;
        for (const auto& r : tdb->rows("SELECT NDETALLE, CFARMACIA_ENTREGA, CBARRA_ENTREGADO FROM ordenes_deta_receta "
                                       "WHERE CINTERNO = '" + cinterno + "' ORDER BY NDETALLE"))
            out << r.value("NDETALLE").toString() + "," + r.value("CFARMACIA_ENTREGA").toString() + "," +
                       r.value("CBARRA_ENTREGADO").toString();
        return out.join(';');
    }
    // The order's lines and its P.M.I. mark.
    QString filasYMarca(const QString& cinterno)
    {
        return filas(cinterno) + " PMI " +
               tdb->value("SELECT SI_PMI FROM ordenes WHERE CINTERNO = '" + cinterno + "'").toString();
    }
    // The voucher of the recording on screen, after its message.
    bool comprobante(const QString& orden)
    {
        return m->paginaActual() == u"tImpFarma" && m->imp()->mImpFarma->toPlainText().contains(orden);
    }

private slots:
    void initTestCase()
    {
        tdb = Mostrador::baseDeDatos("t_cortes_farmacia");
        proxy = std::make_unique<LatencyProxy>(tdb->settings().port, 0);
    }
    void cleanup() { m.reset(); }

    // F10 on a prescription found by code with three packages scanned and P.M.I. ticked. After a
    // failure the counter is back at the entry: the pharmacist looks it up and scans again.
    void byCode()
    {
        const auto cargar = [this] {
            m->buscar("33987654", "X8C4V");
            Gui::click(m->f()->CheckPMI);
            escanear(3);
        };
        const Cortes::Escritura e{[this, cargar] {
                                      mostrador();
                                      cargar();
                                      m->mensajes();
                                  },
                                  [this, cargar] {
                                      if (m->f()->layFarmaciaCarga->isHidden())
                                          cargar();
                                      m->tecla(Qt::Key_F10);
                                  },
                                  [this] { return filasYMarca(kX8C4V); }, [this] { return m->mensajes(); },
                                  Cortes::conMensaje(kExito, [this] { return comprobante("1-204470"); })};
        // Two round trips: the start, lines, P.M.I. mark and voucher lookup together, then the
        // COMMIT.
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }

    // The COMMIT is lost on the way: no voucher is composed for the dispensation that was not
    // recorded, so F5 has nothing of it to print.
    void aLostCommitComposesNoVoucher()
    {
        mostrador();
        m->buscar("33987654", "X8C4V");
        escanear(3);
        m->mensajes();
        const QString antes = filas(kX8C4V);
        proxy->cutAtCommand(2); // the lines and the voucher's lookup, then the COMMIT
        m->tecla(Qt::Key_F10);
        proxy->cutAtCommand(0);
        QCOMPARE(m->mensajes(), QStringList({kError, kNoGrabado}));
        QCOMPARE(filas(kX8C4V), antes);
        QCOMPARE(m->s.win->impFarma()->mImpFarma->toPlainText(), QString());
    }

    // A delivery order: after a failure the form stays filled, and F10 again records it.
    void deliveryWithoutCode()
    {
        const Cortes::Escritura e{[this] {
                                      mostrador();
                                      m->s.dialogs->inputs << QString("14567890") << QString("3-5120");
                                      m->tecla(Qt::Key_F1);
                                      escanear(2);
                                      m->mensajes();
                                  },
                                  [this] { m->tecla(Qt::Key_F10); },
                                  [this] { return filas("250609150000888112"); }, [this] { return m->mensajes(); },
                                  Cortes::conMensaje(kExitoSinCodigo,
                                                     [this] { return comprobante("3-5120"); })};
        QCOMPARE(Cortes::cortarEnCadaComando(*proxy, e), 2);
    }

    // X8C4V dispensed here with an added third line: the annulment deletes the added line and
    // empties the prescribed ones, together.
    void annulment()
    {
        const auto seleccionar = [this] {
            auto* grilla = m->s.win->historialFarmacia()->grillaHistorialFarmacia;
            for (int r = 0; r < grilla->rowCount(); ++r) {
                if (grilla->item(r, 4)->text() == kX8C4V)
                    grilla->setCurrentCell(r, 2);
            }
        };
        const Cortes::Escritura e{
            [this] {
                mostrador();
                tdb->exec("UPDATE ordenes_deta_receta SET CFARMACIA_ENTREGA = 10450, FENTREGA = NOW(), CANTIDAD = 1, "
                          "PR_VENTA = 100, PR_KAIROS = 90, CBARRA_ENTREGADO = '50001', PRESENTACION_ENTREGADO = "
                          "MEDICAMENTO WHERE CINTERNO = '" + kX8C4V + "'");
                tdb->exec("INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, CFARMACIA_ENTREGA, FENTREGA, "
                          "CANTIDAD, PR_VENTA, PRESENTACION_ENTREGADO) VALUES ('" + kX8C4V +
                          "', 3, 10450, NOW(), 1, 50, 'GASA')");
                Gui::click(m->f()->bFarmaciaHistorial);
                m->mensajes();
            },
            [this, seleccionar] {
                seleccionar();
                m->s.dialogs->answers << true;
                Gui::click(m->s.win->historialFarmacia()->Button42);
            },
            [this] { return filas(kX8C4V); }, [this] { return m->mensajes(); },
            // The list is read again, without the order.
            Cortes::conMensaje("Se ha anulado la carga de medicamentos de la orden Nro: 1-204470", [this] {
                auto* grilla = m->s.win->historialFarmacia()->grillaHistorialFarmacia;
                return grilla->findItems(kX8C4V, Qt::MatchExactly).isEmpty();
            })};
        QVERIFY(Cortes::cortarEnCadaComando(*proxy, e) > 3);
    }
};

QTEST_MAIN(TstCortesFarmacia)
#include "tst_cortes_farmacia.moc"
