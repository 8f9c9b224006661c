#pragma once
// The program's command line, as desktop programs read it: --help, --version and --settings FILE.
// --help and --version are answered before the window system starts, so they work without a
// display; the rest is judged once the toolkit has taken its own options (-platform, -style...).
// Without options the program starts as always.
#include <QString>
#include <QStringList>
#include <optional>

namespace CommandLine {

struct Result
{
    // The program ends at once with this code after printing `output`: to the standard output
    // when the code is 0 (--help, --version), else to the standard error (a wrong command line).
    std::optional<int> exitCode;
    QString output;
    // --settings FILE, as an absolute path: the deployment settings file (empty when not given).
    QString settingsFile;
};

// `arguments` begins with the program's name.
Result parse(const QStringList& arguments);
Result parse(int argc, char* argv[]);
// Prints the result's output where it belongs and returns its exit code.
int finish(const Result& result);

} // namespace CommandLine
