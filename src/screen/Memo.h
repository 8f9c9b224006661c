#pragma once
// The text of a memo as the report stores it: its lines joined by CR LF.
#include <QString>

class QPlainTextEdit;

namespace Memo {

QString texto(const QPlainTextEdit* memo);

} // namespace Memo
