#pragma once
// The text of a memo as the report stores it: its lines joined by CR LF.
#include <QString>

class QPlainTextEdit;

namespace Memo {

QString texto(const QPlainTextEdit* memo);
// Keeps at most `maximo` characters typed in the memo.
void limitar(QPlainTextEdit* memo, int maximo);

} // namespace Memo
