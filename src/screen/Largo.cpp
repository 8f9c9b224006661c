#include "screen/Largo.h"

#include "platform/Texto.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QValidator>

namespace {

// The entry's own validator first, then the cut. The entry's maximum length stays Qt's (which
// would cut what arrives at a unit, inside a character), so this sees all that arrived.
class Limite : public QValidator
{
public:
    Limite(QLineEdit* campo, int maximo)
        : QValidator(campo), m_maximo(maximo), m_propio(campo->validator()) {}

    State validate(QString& texto, int& cursor) const override
    {
        const State estado = m_propio ? m_propio->validate(texto, cursor) : Acceptable;
        if (estado == Invalid)
            return estado;
        const Texto::Tramo sobra = Texto::sobrante(texto, cursor, m_maximo);
        texto.remove(sobra.inicio, sobra.fin - sobra.inicio);
        if (cursor >= sobra.fin)
            cursor -= int(sobra.fin - sobra.inicio);
        else if (cursor > sobra.inicio)
            cursor = int(sobra.inicio);
        return estado;
    }
    void fixup(QString& texto) const override
    {
        if (m_propio)
            m_propio->fixup(texto);
    }
    int maximo() const { return m_maximo; }

private:
    int m_maximo;
    QPointer<const QValidator> m_propio;
};

} // namespace

namespace Largo {

void limitar(QLineEdit* campo, int maximo)
{
    campo->setValidator(new Limite(campo, maximo));
}

int maximo(const QLineEdit* campo)
{
    const auto* limite = dynamic_cast<const Limite*>(campo->validator());
    return limite ? limite->maximo() : campo->maxLength();
}

void limitar(QPlainTextEdit* memo, int maximo)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo] {
        // Positions in the document count the units of its plain text (a paragraph's end is one).
        QTextCursor cursor = memo->textCursor();
        const Texto::Tramo sobra = Texto::sobrante(memo->toPlainText(), cursor.position(), maximo);
        if (sobra.fin == sobra.inicio)
            return;
        cursor.setPosition(int(sobra.inicio));
        cursor.setPosition(int(sobra.fin), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        memo->setTextCursor(cursor);
    });
}

} // namespace Largo
