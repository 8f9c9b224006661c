#include "pharmacy/LecturaEnCantidad.h"

#include "screen/Largo.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The longest pause between two digits of one reading. Scanners type a digit every few
// milliseconds (up to about 30 on a slow one); a person takes well over this between keys.
constexpr ulong kPausaDeLectura = 60;
} // namespace

LecturaEnCantidad::LecturaEnCantidad(std::function<QLineEdit*()> libre, QObject* parent)
    : QObject(parent), m_libre(std::move(libre))
{
}

void LecturaEnCantidad::vigilar(QLineEdit* campo)
{
    campo->installEventFilter(this);
}

bool LecturaEnCantidad::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* campo = static_cast<QLineEdit*>(watched);
    const auto* tecla = static_cast<const QKeyEvent*>(event);
    if (tecla->text().size() != 1 || !tecla->text().front().isDigit()) {
        m_campo = nullptr;
        return false;
    }
    if (campo != m_campo || tecla->timestamp() - m_ultima > kPausaDeLectura) {
        m_campo = campo;
        m_antes = campo->text();
        m_digitos.clear();
        m_descartando = false;
    }
    m_ultima = tecla->timestamp();
    m_digitos += tecla->text();
    if (m_descartando)
        return true;
    // A read-only field takes no digit at all.
    if (m_digitos.size() <= (campo->isReadOnly() ? 0 : Largo::maximo(campo)))
        return false;
    // Only a quantity took some of the digits; a read-only field keeps its text, and the start of
    // it in sight.
    if (campo->text() != m_antes)
        campo->setText(m_antes);
    QLineEdit* barras = m_libre();
    if (!barras) {
        m_descartando = true;
        return true;
    }
    m_campo = nullptr;
    barras->setFocus();
    barras->setText(m_digitos);
    return true;
}
