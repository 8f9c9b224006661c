#pragma once
// The exported list of consultations: where the file goes and what each line holds.
#include <QByteArray>
#include <QString>

class NamedQuery;

namespace Listado {

// The folder of the exported list: "C:\VELMORA PRESTADORES" on Windows; elsewhere
// "VELMORA PRESTADORES" inside the user's documents folder.
QString carpeta();
// The file "Listado.txt" inside that folder.
QString archivo();

// One line per row of the consultation history query from its first row: date (short date of
// the system), DNI, affiliate, order number, line, practice code and practice, joined by " | ",
// each line ending in CR LF, encoded in the system's code page.
QByteArray contenido(NamedQuery& qHistorialConsultas);

} // namespace Listado
