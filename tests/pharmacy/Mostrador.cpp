/*
 * Drives the pharmacy counter for tests. Static helpers seed a prescription into the test database
 * and dump every table as text for comparison. An instance owns a Session, optionally signs the
 * pharmacy in, and then types into the pharmacy screen's widgets and sends keys as a pharmacist
 * would. buscar and escanear reach the widgets through f(), so the window must already be built.
 */
#include "Mostrador.h"

#include <QFile>
#include <QTest>

std::unique_ptr<TestDatabase> Mostrador::baseDeDatos(const QString& name)
{
    return std::make_unique<TestDatabase>(name, true);
}


void Mostrador::receta(TestDatabase& tdb, const QString& cinterno, int corden, int dias,
                       const QString& codigo, int lineas, int entregadas, bool conMedicamento)
{
    // The order and its consultation share cinterno and are both dated dias days before today;
    // dias 0 gives today. The values are spliced in with arg, so cinterno and codigo must not hold
    // single quotes.
    tdb.exec(
        QStringLiteral(
            "INSERT INTO ordenes (CSUCURSAL, CORDEN, CINTERNO, CAFILIADO, CPERSONA, PERSONA, CPLAN, "
            "CORDEN_TIPO, CORDEN_ESTADO, CPRESTADOR_REALIZA, PRESTADOR_REALIZA, FECHA_CARGA, SI_PMI, "
            "CVALIDACION) VALUES (1, %1, '%2', 700008, 900008, 'RODR\u00cdGUEZ, CARLA IN\u00c9S', 11, 1, "
            "4, 20731, 'GOMEZ MARTIN ALEJANDRO', DATE_SUB(CURDATE(), INTERVAL %3 DAY), 0, '%4');"
            "INSERT INTO hc_consultas (CINTERNO, NDETALLE, CPERSONA, CPRESTADOR, FECHA, CVALIDACION, "
            "SI_INFORMADO) VALUES ('%2', 1, 900008, 20731, DATE_SUB(CURDATE(), INTERVAL %3 DAY), '%4', 1)")
            .arg(corden)
            .arg(cinterno)
            .arg(dias)
            .arg(codigo));
    for (int n = 1; n <= lineas; ++n)
        tdb.exec(QStringLiteral("INSERT INTO ordenes_deta_receta (CINTERNO, NDETALLE, MEDICAMENTO, CANTIDAD, "
                                "CFARMACIA_ENTREGA) VALUES ('%1', %2, %3, 1, %4)")
                     .arg(cinterno)
                     .arg(n)
                     .arg(conMedicamento ? QStringLiteral("'MEDICAMENTO %1'").arg(n) : QStringLiteral("NULL"))
                     .arg(n <= entregadas ? QStringLiteral("20999") : QStringLiteral("NULL")));
}

QString Mostrador::restoDeLaBase(TestDatabase& tdb, const QString& cinterno)
{
    QString out;
    for (const QString& t : tdb.tables()) {
        // Only the prescription-lines table is filtered, and only for cinterno. The name is
        // compared without case because the list may return table names in another case.
        const QString filtro = t.compare(QStringLiteral("ordenes_deta_receta"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral(" WHERE CINTERNO <> '%1'").arg(cinterno)
                                   : QString();
        for (const auto& r : tdb.rows(QStringLiteral("SELECT * FROM `%1`%2").arg(t, filtro))) {
            QStringList campos;
            for (auto it = r.begin(); it != r.end(); ++it)
                campos << it.key() + u'=' +
                              (it.value().isValid() ? it.value().toString() : QStringLiteral("NULL"));
            out += t + u':' + campos.join(u'|') + u'\n';
        }
    }
    return out;
}

Mostrador::Mostrador(TestDatabase& database, bool conFarmacia, const std::optional<DbSettings>& via)
    : tdb(database), s(via.value_or(database.settings()))
{
    if (conFarmacia)
        entrar();
}

void Mostrador::entrar()
{
    s.signIn(QStringLiteral("30712345671"), QStringLiteral("4321"), 0);
    // If the pharmacy screen never shows, the run stops here instead of failing later on missing
    // widgets.
    if (!Gui::waitFor([&] { return paginaActual() == u"tFarmacia"; }))
        qFatal("the pharmacy did not land on its screen");
    // Drops the messages raised while signing in, so each test starts with an empty list.
    s.dialogs->take();
}

void Mostrador::buscar(const QString& dni, const QString& codigo)
{
    // Both edits are emptied first so that text left from an earlier search does not mix with the
    // new entry.
    f()->eDNIFarmacia->clear();
    f()->eValidacionFarmacia->clear();
    Gui::type(f()->eDNIFarmacia, dni);
    Gui::key(f()->eDNIFarmacia, Qt::Key_Return);
    Gui::type(f()->eValidacionFarmacia, codigo);
    Gui::key(f()->eValidacionFarmacia, Qt::Key_Return);
}

void Mostrador::escanear(int n, const QString& codigo)
{
    Gui::type(f()->barras(n), codigo);
    Gui::key(f()->barras(n), Qt::Key_Return);
}

void Mostrador::tecla(Qt::Key key)
{
    QWidget* w = QApplication::focusWidget();
    // Falls back to the main window when no widget has focus, so F-keys still reach the program.
    QTest::keyClick(w ? w : s.win.get(), key);
}
