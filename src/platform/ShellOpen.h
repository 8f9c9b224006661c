#pragma once
#include <QString>
// Opens a file with the system's default program (the shell's "open"); false if nothing started.
bool shellOpen(const QString& path);
