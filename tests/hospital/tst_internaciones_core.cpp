// The clinic's writes without a window: notes numbered per admission, the evolution text's
// length, and clinics admitting and recording practices at the same moment.
#include "data/TSeguridad.h"
#include "hospital/Internaciones.h"
#include "support/Concurrencia.h"
#include "support/TestDatabase.h"

#include <QTest>

namespace {

// Builds admission 3 the way the writes receive it. grabarEvolucion and grabarAlta number its
// notes, and grabarPracticas files its medicines under the 18-digit cinterno, which is what the
// internaciones_medicamentos count filters on.
Internaciones::Internado admision3()
{
    Internaciones::Internado i;
    i.cinternacion = 3;
    i.cinterno = QStringLiteral("250610064000345616");
    i.cclinica = 30112;
    i.cafiliado = 700007;
    i.cpersona = 900007;
    i.persona = QString::fromUtf8("LÓPEZ, ANA BEATRIZ");
    return i;
}

} // namespace

class TstInternacionesCore : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<TSeguridad> db;

    // Lists the notes of one admission in IDINFORME order, each as its IDINFORME, a colon and the
    // first 40 characters of its text. The notes table's CINTERNO column is matched against the
    // admission number, so notas(3) reads admission 3.
    QStringList notas(int cinternacion)
    {
        QStringList out;
        for (const auto& r : tdb->rows(QString("SELECT IDINFORME, ESTADO_GENERAL_PACIENTE FROM internaciones_enfermeria "
                                               "WHERE CINTERNO = '%1' ORDER BY IDINFORME")
                                           .arg(cinternacion)))
            out << r.value("IDINFORME").toString() + ":" + r.value("ESTADO_GENERAL_PACIENTE").toString().left(40);
        return out;
    }

private slots:
    void initTestCase() { tdb = std::make_unique<TestDatabase>("t_internaciones_core", true); }
    void init()
    {
        // Reloading the demo rows before each test makes every count below start from the same
        // data, including admission 1 with its two notes.
        tdb->reloadDemo();
        db = std::make_unique<TSeguridad>(tdb->settings());
    }
    void cleanup() { db.reset(); }

    void notesAreNumberedPerAdmission()
    {
        auto i = admision3();
        Internaciones::grabarEvolucion(*db, i, "GIL", "123", "AFEBRIL");
        // At 1200 characters the stored note overflows the column: the 20-character prefix "Méd:
        // GIL -Mat. 123 -" leaves room for only 980 of the x's.
        Internaciones::grabarEvolucion(*db, i, "GIL", "123", QString(1200, QLatin1Char('x')));
        Internaciones::grabarAlta(*db, i, "DR. GIL", "ALTA MEDICA", QDateTime(QDate(2025, 1, 5), QTime(19, 3, 9)));
        // notas cuts each note at 40 characters, so the long note shows its 20-character prefix
        // and 20 of its x's.
        QCOMPARE(notas(3), (QStringList{QString::fromUtf8("1:Méd: GIL -Mat. 123 -AFEBRIL"),
                                        QString::fromUtf8("2:Méd: GIL -Mat. 123 -") + QString(20, QLatin1Char('x')),
                                        QString::fromUtf8("3:ALTA firmada por el Méd: DR. GIL //INFOR")}));
        // The note keeps the column's 1000 characters, its prefix included.
        QCOMPARE(tdb->value("SELECT CHAR_LENGTH(ESTADO_GENERAL_PACIENTE) FROM internaciones_enfermeria WHERE "
                            "CINTERNO = '3' AND IDINFORME = 2")
                     .toInt(),
                 1000);
        // The other admissions' notes are untouched.
        QCOMPARE(notas(1).size(), 2);
    }

    // Eight clinics at once, each sending 5 admissions and 5 practice saves: every admission and
    // every order has a number of its own, and nothing fails.
    void concurrentAdmissionsAndPractices()
    {
        Internaciones::Denuncia d;
        d.afiliado = {700008, 900008, QString::fromUtf8("RODRÍGUEZ, CARLA INÉS"), 11};
        d.fechaIngreso = QDate::currentDate();
        d.horaIngreso = QTime(8, 0);
        d.diagnostico = "CONTROL";
        d.medico = "DR. GIL";
        d.cclinica = 30112;
        d.clinica = "CLINICA SANTA ROSA";
        const Ordenes61::Practica p{1521, "42.01.01", "CONSULTA", 30112, {}};
        const Internaciones::MedicamentoDado m{30005, "7791234500055", "PARACETAMOL"};
        // Each call writes through the TSeguridad it is handed, not through db. The value returned
        // counts the calls that failed.
        const int fallas = Concurrencia::enParalelo(tdb->settings(), 8, 5, [&](TSeguridad& propia, int) {
            Internaciones::grabarDenuncia(propia, d);
            Internaciones::grabarPracticas(propia, admision3(), 30112, {p}, {m});
        });
        QCOMPARE(fallas, 0);
        // 8 clinics × 5 denuncias add 40 admissions, bringing the highest number to 43. Having as
        // many distinct numbers as the highest one shows that no number was given twice.
        QCOMPARE(tdb->value("SELECT COUNT(DISTINCT CINTERNACION) FROM internaciones").toInt(), 43);
        QCOMPARE(tdb->value("SELECT MAX(CINTERNACION) FROM internaciones").toInt(), 43);
        // The same 40 practice saves each take an order number, ending at 42.
        QCOMPARE(tdb->value("SELECT COUNT(DISTINCT CORDEN) FROM atenciones_sin_orden").toInt(), 42);
        QCOMPARE(tdb->value("SELECT MAX(CORDEN) FROM atenciones_sin_orden").toInt(), 42);
        // One medicine row per practice save: 8 × 5 = 40.
        QCOMPARE(tdb->value("SELECT COUNT(*) FROM internaciones_medicamentos WHERE CINTERNO = '250610064000345616'")
                     .toInt(),
                 40);
    }
};

QTEST_MAIN(TstInternacionesCore)
#include "tst_internaciones_core.moc"
