#include "support/Gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>

namespace Gui {

void type(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void key(QWidget* w, Qt::Key k)
{
    QWidget* target = w ? w : QApplication::focusWidget();
    QTest::keyClick(target, k);
}

void click(QWidget* button)
{
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        b->click();
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace Gui
