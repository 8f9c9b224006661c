#pragma once
// Finding controls by name and driving them as a user would.
#include <QTest>
#include <QWidget>

namespace Gui {

// The control named `name` under root; fails the test (and aborts it) when there is none.
template <typename T> T* control(QObject* root, const QString& name)
{
    T* c = root->findChild<T*>(name);
    if (!c)
        qFatal("no control %s of the expected kind", qPrintable(name));
    return c;
}

// Types text into a widget, one character at a time (accented characters included).
void type(QWidget* w, const QString& text);
// Presses and releases a key on the widget (or the focused widget when w is null).
void key(QWidget* w, Qt::Key key);
void click(QWidget* button);
// Waits (processing events) until condition holds or timeoutMs passes; returns the condition.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

} // namespace Gui
