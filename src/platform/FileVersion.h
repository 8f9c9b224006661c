#pragma once
// The file version embedded in the executable as a marked block, and the reader that finds
// that block in any file (the running program, or a downloaded new version).
#include <QString>

// "major.minor.patch.build" of the file's block; "0.0.0.0" when the file has none or
// cannot be read.
QString VerVersion(const QString& fileName);
// The version built into this program.
QString builtVersion();
