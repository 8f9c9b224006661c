/*
 * Returns the memo's plain text with each LF turned into CR LF.
 */
#include "screen/Memo.h"

#include <QPlainTextEdit>

namespace Memo {

QString texto(const QPlainTextEdit* memo)
{
    QString t = memo->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

} // namespace Memo
