/*
 * Keeps Tab and Shift+Tab inside a panel. The constructor records the panel's direct children that
 * take Tab focus and filters their key presses. A Tab or Backtab on one of them is consumed, and
 * the focus moves to the next or previous recorded control that is visible and enabled, wrapping
 * round the list.
 */
#include "screen/CirculoDeTab.h"

#include <QKeyEvent>
#include <QWidget>

CirculoDeTab::CirculoDeTab(QWidget* panel) : QObject(panel)
{
    // Only the children that exist now are recorded, so a control added to the panel later is not
    // a stop.
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->focusPolicy() & Qt::TabFocus) {
            w->installEventFilter(this);
            m_paradas.append(w);
        }
    }
}

bool CirculoDeTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) {
            recorrer(static_cast<QWidget*>(watched), tecla == Qt::Key_Tab ? 1 : -1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CirculoDeTab::recorrer(QWidget* desde, int paso)
{
    const qsizetype cuantas = m_paradas.size();
    const qsizetype desdeAqui = m_paradas.indexOf(desde);
    for (qsizetype k = 1; k <= cuantas; ++k) {
        // Example: with 4 stops, going back (paso -1) from index 0 gives k 1: (-1 % 4 + 4) % 4 =
        // 3, the last stop.
        QWidget* w = m_paradas[((desdeAqui + paso * k) % cuantas + cuantas) % cuantas];
        if (w->isVisible() && w->isEnabled())
            return w->setFocus(Qt::TabFocusReason);
    }
}
