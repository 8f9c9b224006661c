#pragma once
// The text of a memo as the report stores it: its lines joined by CR LF.
#include <QString>

class QPlainTextEdit;

namespace Memo {

QString texto(const QPlainTextEdit* memo);
// Keeps at most `maximo` characters (UTF-16 units) in the memo: what was typed or pasted last is
// cut to fit.
void limitar(QPlainTextEdit* memo, int maximo);

} // namespace Memo
