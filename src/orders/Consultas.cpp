#include "orders/Consultas.h"

#include "data/TSeguridad.h"
#include "platform/RegionalFormat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <limits>

namespace {

const QString kExisteConsulta =
    QStringLiteral("SELECT cinterno  from HC_CONSULTAS WHERE cinterno= :cinterno");
const QString kCrearConsulta =
    QStringLiteral("INSERT INTO hc_consultas (cpersona, cinterno, ndetalle, cprestador, cnomenclador, fecha, "
                   "si_informado, falta) "
                   "VALUES (:cpersona,:cinterno, 1,:cprestador,:cnomenclador,:fecha ,0,:falta)");
const QString kRegistrarCodigo = QStringLiteral(
    "UPDATE hc_consultas SET hc_consultas.CVALIDACION= :codigo, hc_consultas.FMODI=NOW() WHERE "
    "hc_consultas.CINTERNO= :cinterno");
const QString kRegistrarCodigoYFecha =
    QStringLiteral("UPDATE hc_consultas SET hc_consultas.CVALIDACION= :codigo, hc_consultas.FMODI=NOW(), "
                   "hc_consultas.FVALIDACION=NOW() WHERE hc_consultas.CINTERNO= :cinterno");
// The key columns let the first record be updated by its primary key.
const QString kConsultaDelInforme = QStringLiteral(
    "SELECT hc_consultas.INFORME, hc_consultas.SI_INFORMADO, hc_consultas.FMODI, hc_consultas.USUMODI, "
    "hc_consultas.CINTERNO, hc_consultas.NDETALLE FROM hc_consultas WHERE hc_consultas.CINTERNO= :cinterno "
    "ORDER BY hc_consultas.NDETALLE ASC");

constexpr int kUsuario = 7104;

// Prepares qAux for one statement with its values.
NamedQuery& aux(TSeguridad& db, const QString& sql, const QString& cinterno)
{
    NamedQuery& q = db.qAux;
    q.close();
    q.clearParams();
    q.setSql(sql);
    q.setParam(QStringLiteral("cinterno"), cinterno);
    return q;
}

void terminar(NamedQuery& q)
{
    q.close();
    q.clearSql();
}

void agregarLinea(TSeguridad& db, const QString& cinterno, const Consultas::LineaReceta& linea,
                  const QDateTime& falta)
{
    NamedQuery& q = db.qDetaReceta;
    q.close();
    q.open();
    q.append();
    q.setField(QStringLiteral("CINTERNO"), cinterno);
    q.setField(QStringLiteral("NDETALLE"), linea.ndetalle);
    q.setField(QStringLiteral("CMEDICAMENTO_PRECIO"), linea.cmedicamentoPrecio);
    q.setField(QStringLiteral("MEDICAMENTO"), linea.medicamento.left(200));
    q.setField(QStringLiteral("PRESENTACION"), linea.medicamento.left(50));
    q.setField(QStringLiteral("CANTIDAD"), 1);
    q.setField(QStringLiteral("CANTIDAD_AUTORIZADA"), 1);
    q.setField(QStringLiteral("FALTA"), falta);
    q.setField(QStringLiteral("USUALTA"), kUsuario);
    q.post();
    q.close();
}

} // namespace

namespace Consultas {

std::optional<int> numeroDni(const QString& text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text.trimmed()).hasMatch())
        return std::nullopt;
    const auto value = RegionalFormat::parseNumber(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

bool existeConsulta(TSeguridad& db, const QString& cinterno)
{
    NamedQuery& q = aux(db, kExisteConsulta, cinterno);
    q.open();
    const bool existe = !q.isEmpty();
    terminar(q);
    return existe;
}

void crearConsulta(TSeguridad& db, const OrdenValidada& orden)
{
    NamedQuery& q = aux(db, kCrearConsulta, orden.cinterno);
    q.setParam(QStringLiteral("cpersona"), orden.cpersona);
    q.setParam(QStringLiteral("cprestador"), orden.cprestador);
    q.setParam(QStringLiteral("cnomenclador"), orden.cnomenclador);
    q.setParam(QStringLiteral("fecha"), orden.fechaCarga);
    q.setParam(QStringLiteral("falta"), QDate::currentDate());
    q.execSql();
    terminar(q);
}

void registrarCodigo(TSeguridad& db, const QString& cinterno, const QString& codigo, bool conFechaValidacion)
{
    NamedQuery& q = aux(db, conFechaValidacion ? kRegistrarCodigoYFecha : kRegistrarCodigo, cinterno);
    q.setParam(QStringLiteral("codigo"), codigo);
    q.execSql();
    terminar(q);
}

QList<LineaReceta> recetaDelInforme(const QString& medicamento1, qint64 codigo1, const QString& medicamento2,
                                    qint64 codigo2)
{
    QList<LineaReceta> lineas;
    if (medicamento1.isEmpty())
        return lineas;
    lineas.append({1, codigo1, medicamento1});
    if (!medicamento2.isEmpty())
        lineas.append({2, codigo2, medicamento2});
    return lineas;
}

QList<LineaReceta> recetaDeLaEdicion(const QString& medicamento1, qint64 codigo1, const QString& medicamento2,
                                     qint64 codigo2)
{
    QList<LineaReceta> lineas;
    if (medicamento1.length() > 1)
        lineas.append({int(lineas.size()) + 1, codigo1, medicamento1});
    if (medicamento2.length() > 1)
        lineas.append({int(lineas.size()) + 1, codigo2, medicamento2});
    return lineas;
}

bool grabarInforme(TSeguridad& db, const QString& cinterno, const QString& informe,
                   const QList<LineaReceta>& receta)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    Transaction t(db);
    for (const LineaReceta& linea : receta)
        agregarLinea(db, cinterno, linea, ahora);
    NamedQuery& q = aux(db, kConsultaDelInforme, cinterno);
    q.open();
    if (q.isEmpty()) {
        terminar(q);
        return false;
    }
    q.first();
    q.edit();
    q.setField(QStringLiteral("SI_INFORMADO"), 1);
    q.setField(QStringLiteral("INFORME"), informe);
    q.setField(QStringLiteral("FMODI"), ahora);
    q.post();
    t.commit();
    terminar(q);
    return true;
}

} // namespace Consultas
