#pragma once
// Small data set of the orders tests: a doctor's practice (branch 4100) and a provider of type 3
// (branch 4200), two patients, one plan, and orders created per test; plus the steps a doctor
// takes on the order and report screens.
#include "orders/BuscadorVademecum.h"
#include "platform/FileVersion.h"
#include "support/Session.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace OrdersFixture {

inline const QString kDoctorCuit = QStringLiteral("20300000001");
inline const QString kTipo3Cuit = QStringLiteral("20300000002");
inline const QString kClave = QStringLiteral("1234");
inline const QString kError = QString::fromUtf8("Error, revise su conexión a internet.");

// Rows every test starts from; orders, consultation records and prescriptions are emptied.
inline void base(TestDatabase& tdb)
{
    tdb.exec("DELETE FROM ordenes; DELETE FROM ordenes_deta; DELETE FROM hc_consultas; "
             "DELETE FROM ordenes_deta_receta; DELETE FROM apk_prestadores_eventos; DELETE FROM prestadores; "
             "DELETE FROM personas; DELETE FROM planes; DELETE FROM obras_sociales; DELETE FROM vademecum; "
             "DELETE FROM ftp_actualizador");
    tdb.exec("INSERT INTO prestadores (CPRESTADOR, PRESTADOR, TRATAMIENTO, CUIL, VIGENTE, CPRESTADOR_TIPO, "
             "DOMICILIO, ES_CLINICA, CLAVE_APP) VALUES "
             "(4100, 'RUIZ ELENA', 'Dra.', 20300000001, 1, 1, 'SARMIENTO 10', 0, 1234),"
             "(4200, 'LABORATORIO NORTE', 'Sres.', 20300000002, 1, 3, 'ALEM 20', 0, 1234)");
    tdb.exec(QStringLiteral("INSERT INTO ftp_actualizador (Archivo_actualizado, Archivo_local, CSISTEMA, "
                            "Renombrar_old_a, Version_activa, Version) VALUES ('n', 'l', '6', 'o', 1, '%1')")
                 .arg(builtVersion()));
    tdb.exec("INSERT INTO obras_sociales (COBRA_SOCIAL, OBRA_SOCIAL, SIGLA, RNOS) VALUES (1, 'OBRA VELMORA', "
             "'OSV', '123456')");
    tdb.exec("INSERT INTO planes (CPLAN, PLAN, COBRA_SOCIAL, CARGO_OS) VALUES (10, 'PLAN 300', 1, 40)");
    tdb.exec("INSERT INTO personas (CPERSONA, PERSONA, NRO_DOC, FEC_NAC, SEXO) VALUES "
             "(1001, 'GARCÍA, ANA', 30111222, '1985-03-07', 'F'),"
             "(1002, 'LÓPEZ, PEDRO', 30222333, '1970-12-01', 'M')");
    tdb.exec("INSERT INTO vademecum (CVADEMECUM, CMEDICAMENTO_PRECIO, DROGA, PRESENTACION, VIGENTE, CBARRA) "
             "VALUES "
             "(1, 50001, 'AMOXICILINA', 'AMOXICILINA 500 MG CAPSULAS X 16', 1, '7791'),"
             "(2, 50002, 'IBUPROFENO', 'IBUPROFENO 400 MG COMPRIMIDOS X 20', 1, '7792'),"
             "(3, 50003, 'IBUPROFENO', "
             "'IBUPROFENO 600 MG COMPRIMIDOS RECUBIERTOS DE LIBERACION PROLONGADA X 30 UNIDADES', 1, '7793'),"
             "(4, 50004, 'ACEITE D''ORO', 'ACEITE D''ORO SOLUCION X 100 ML', 1, '7794'),"
             "(5, 50005, 'IBUPROFENO', 'IBUPROFENO JARABE (DISCONTINUADO)', 0, '7795'),"
             "(6, 50006, 'IBUPROFENO', '', 1, '7796')");
}

struct Linea
{
    int ndetalle;
    int cnomenclador;
    QString cpractica;
    QString practica;
};

// An order of the doctor (or of `cprestador`) for a patient, loaded `diasAtras` days ago.
inline void orden(TestDatabase& tdb, int csucursal, qint64 corden, const QString& cinterno, qint64 cpersona,
                  const QString& codigo, int diasAtras,
                  const QList<Linea>& lineas = {{1, 1521, "42.01.01", "CONSULTA"}}, qint64 cprestador = 4100)
{
    tdb.exec(QStringLiteral(
                 "INSERT INTO ordenes (CSUCURSAL, CORDEN, CINTERNO, CPERSONA, PERSONA, CPLAN, "
                 "CPRESTADOR_REALIZA, FECHA_CARGA, CVALIDACION) SELECT %1, %2, '%3', CPERSONA, PERSONA, 10, "
                 "%4, DATE_SUB(CURDATE(), INTERVAL %5 DAY), '%6' FROM personas WHERE CPERSONA = %7")
                 .arg(csucursal)
                 .arg(corden)
                 .arg(cinterno)
                 .arg(cprestador)
                 .arg(diasAtras)
                 .arg(codigo)
                 .arg(cpersona));
    for (const Linea& l : lineas)
        tdb.exec(
            QStringLiteral("INSERT INTO ordenes_deta (CINTERNO, NDETALLE, CNOMENCLADOR, CPRACTICA, PRACTICA) "
                           "VALUES ('%1', %2, %3, '%4', '%5')")
                .arg(cinterno)
                .arg(l.ndetalle)
                .arg(l.cnomenclador)
                .arg(l.cpractica, l.practica));
}

// The consultation record of an order validated `diasAtras` days ago with its code.
inline void consultaValidada(TestDatabase& tdb, const QString& cinterno, const QString& codigo, int diasAtras,
                             const QString& informe = QString())
{
    tdb.exec(
        QStringLiteral(
            "INSERT INTO hc_consultas (CINTERNO, NDETALLE, CPERSONA, CPRESTADOR, CNOMENCLADOR, "
            "CVALIDACION, SI_INFORMADO, INFORME, FMODI) SELECT CINTERNO, 1, CPERSONA, "
            "CPRESTADOR_REALIZA, 1521, '%2', %3, %4, DATE_SUB(NOW(), INTERVAL %5 DAY) FROM ordenes "
            "WHERE CINTERNO = '%1'")
            .arg(cinterno, codigo)
            .arg(informe.isNull() ? 0 : 1)
            .arg(informe.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + informe + QLatin1Char('\''))
            .arg(diasAtras));
}

// From the main menu: "Atención / Consulta", the DNI with Enter, the code and "Siguiente".
inline void validar(Session& s, const QString& dni, const QString& codigo)
{
    Gui::click(s.control<QPushButton>("bPrincipalAtencion"));
    Gui::type(s.control<QLineEdit>("eDNI"), dni);
    Gui::key(s.control<QLineEdit>("eDNI"), Qt::Key_Return);
    Gui::type(s.control<QLineEdit>("eValidacion"), codigo);
    Gui::click(s.control<QPushButton>("Button32"));
}

// Types into a vademecum search field and waits for the search that runs after the pause.
inline void buscarMedicamento(QLineEdit* campo, const QString& texto)
{
    Gui::type(campo, texto);
    auto* buscador = campo->findChild<BuscadorVademecum*>();
    if (!buscador || !Gui::waitFor([&] { return !buscador->pendiente(); }))
        qFatal("the vademecum search did not run");
}

} // namespace OrdersFixture
