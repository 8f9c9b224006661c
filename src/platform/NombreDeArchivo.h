#pragma once
// Names of the files the program writes into a folder the user chose, made from data (a provider's
// name, a settlement's key).
#include <QString>

namespace NombreDeArchivo {

// A plain name: every character that a file name cannot hold on Windows or Linux (such as "/" and
// "\", which would lead out of the folder, and control characters) turned into "_", and a leading
// "-" or "." too (a name a command would read as an option, or a hidden file).
QString simple(const QString& nombre);

// The file at `ruta` can be created: neither its name nor its whole path is longer than its
// folder's file system takes.
bool cabe(const QString& ruta);

} // namespace NombreDeArchivo
