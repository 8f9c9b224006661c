#include "orders/Memo.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace Memo {

QString texto(const QPlainTextEdit* memo)
{
    QString t = memo->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void limitar(QPlainTextEdit* memo, int maximo)
{
    const int exceso = memo->document()->characterCount() - 1 - maximo;
    if (exceso <= 0)
        return;
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, exceso);
    cursor.removeSelectedText();
    memo->setTextCursor(cursor);
}

} // namespace Memo
