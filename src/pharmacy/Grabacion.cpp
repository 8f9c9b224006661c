#include "pharmacy/Grabacion.h"

#include "data/TSeguridad.h"

namespace Dispensacion {

namespace {

// The server's answer to an INSERT of a line number that exists already.
constexpr unsigned kClaveDuplicada = 1062;

// Runs one recording statement through qUpDetaReceta; rows affected.
quint64 ejecutar(TSeguridad& db, const Sentencia& sentencia)
{
    NamedQuery& q = db.qUpDetaReceta;
    q.clearSql();
    q.clearParams();
    q.setSql(sentencia.sql);
    for (const auto& [nombre, valor] : sentencia.params)
        q.setParam(nombre, valor);
    q.execSql();
    return q.rowsAffected();
}

} // namespace

Grabado grabarReceta(TSeguridad& db, const Receta& receta, const std::array<Linea, 4>& lineas,
                     const std::function<bool()>& comprobante)
{
    const Caso caso = casoGrabado(receta.cantidadMedicamentos, receta.cantidadMedicamentos2);
    std::array<bool, 4> conMedicamento{};
    for (size_t i = 0; i < 4; ++i)
        conMedicamento[i] = !lineas[i].medicamento.isEmpty();
    Transaction t(db);
    for (const Paso& paso : planGrabado(caso, receta.cantidadMedicamentos2, conMedicamento)) {
        const Linea& l = lineas[size_t(paso.linea - 1)];
        quint64 escritas = 0;
        try {
            escritas = ejecutar(db, paso.insertar ? insertarLinea(l, receta.cinterno, db.cprestador,
                                                                  paso.espacioAntesDeKairos)
                                                  : actualizarLinea(l, receta.cinterno, db.cprestador));
        } catch (const OperationAborted& abort) {
            if (abort.error().code != kClaveDuplicada)
                throw;
            return Grabado::YaEntregada;
        }
        if (escritas != 1)
            return Grabado::YaEntregada;
    }
    if (!comprobante())
        return Grabado::No;
    t.commit();
    return Grabado::Si;
}

bool grabarEntrega(TSeguridad& db, const QString& cinterno, const std::array<Linea, 4>& lineas,
                   const std::function<bool()>& comprobante)
{
    Transaction t(db);
    for (const Linea& l : lineas) {
        if (!l.medicamento.isEmpty())
            ejecutar(db, insertarLineaSinCodigo(l, cinterno, db.cprestador));
    }
    if (!comprobante())
        return false;
    t.commit();
    return true;
}

} // namespace Dispensacion
