#include "Mostrador.h"
#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"

class TstBusqueda : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Mostrador> m;

private slots:
    void initTestCase() { tdb = Mostrador::baseDeDatos("t_busqueda"); }
    void init()
    {
        RegionalFormat::setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
        Mostrador::recargarDemo(*tdb);
        m = std::make_unique<Mostrador>(*tdb);
    }
    void cleanup() { m.reset(); }

    void smoke()
    {
        m->buscar("33987654", "X8C4V");
        QCOMPARE(m->mensajes(), QStringList());
        m->escanear(1, "7791234500017");
        m->s.win->grab().save("/tmp/farmacia1.png");
        QVERIFY(!m->f()->layFarmaciaCarga->isHidden());
    }
};

QTEST_MAIN(TstBusqueda)
#include "tst_busqueda.moc"
