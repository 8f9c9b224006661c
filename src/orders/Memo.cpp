#include "orders/Memo.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace Memo {

QString texto(const QPlainTextEdit* memo)
{
    QString t = memo->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void limitar(QPlainTextEdit* memo, int maximo)
{
    const QTextDocument* documento = memo->document();
    const int largo = documento->characterCount() - 1;
    const int exceso = largo - maximo;
    if (exceso <= 0)
        return;
    // What just arrived ends at the cursor (typed or pasted); its last characters go. Positions
    // count the same units as the limit: moving the cursor character by character would step
    // over whole letters with their accents or emoji and cut more than the excess.
    QTextCursor cursor = memo->textCursor();
    const int fin = cursor.position() >= exceso ? cursor.position() : largo;
    int inicio = fin - exceso;
    // Never half of a character written as two units: it goes whole.
    if (inicio > 0 && documento->characterAt(inicio).isLowSurrogate())
        --inicio;
    cursor.setPosition(inicio);
    cursor.setPosition(fin, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    memo->setTextCursor(cursor);
}

} // namespace Memo
