/*
 * Gives each page its link to the window, small builders for named controls, and static helpers
 * for focus and key events. The constructor places the page under the window's page parent and
 * keeps references to the window, its data module and its session. Each builder parents its
 * control to the page unless another parent is given.
 */
#include "screen/Page.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Page::Page(Navegador& w, const QString& name)
    : QWidget(w.pageParent()), win(w), db(w.seguridad()), sesion(w.sesion())
{
    setObjectName(name);
}

QLabel* Page::label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent ? parent : this);
    l->setObjectName(name);
    l->setWordWrap(true);
    // Labels may show text from the database: never interpreted as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* Page::button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent ? parent : this);
    b->setObjectName(name);
    // Enter presses the focused button, as Space does.
    b->setAutoDefault(true);
    // Tab reaches it; a click does not take the focus from the entry where the next keystroke or
    // scan goes.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLineEdit* Page::edit(const QString& name, const QString& prompt, QWidget* parent)
{
    auto* e = new QLineEdit(parent ? parent : this);
    e->setObjectName(name);
    e->setPlaceholderText(prompt);
    return e;
}

QFrame* Page::panel(const QString& name, QWidget* parent)
{
    auto* p = new QFrame(parent ? parent : this);
    p->setObjectName(name);
    // The layout takes the panel as its parent, so the panel owns it.
    new QVBoxLayout(p);
    return p;
}

QLineEdit* Page::title(const QString& name, const QString& text, QWidget* parent)
{
    QLineEdit* e = edit(name, QString(), parent);
    e->setText(text);
    e->setAlignment(Qt::AlignCenter);
    // Disabled, it takes neither the focus nor typing.
    e->setEnabled(false);
    // The style sheet draws it as a title, not as a greyed-out entry.
    e->setProperty("titulo", true);
    return e;
}

void Page::centreIn(QWidget* entry, QWidget* panel)
{
    // The two halves are truncated separately: a panel 401 wide and an entry 200 wide give 200 -
    // 100 = 100. The entry's y stays as it was.
    entry->move(panel->width() / 2 - entry->width() / 2, entry->y());
}

void Page::escapeGoesBack(std::function<void()> back)
{
    win.addShortcut(Qt::Key_Escape, QEvent::KeyPress, [this, back = std::move(back)] {
        // On any other page it returns false, so the next handler registered for Esc gets its
        // turn.
        if (win.currentPage() != this)
            return false;
        back();
        return true;
    });
}

bool Page::opens(const QEvent* event)
{
    // A press of any mouse button counts.
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool Page::isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void Page::focusToCorrect(QLineEdit* entry)
{
    entry->setFocus();
    entry->selectAll();
}

void Page::focusFirstEmpty(std::initializer_list<QLineEdit*> entries)
{
    QLineEdit* first = nullptr;
    for (QLineEdit* e : entries) {
        // Entries hidden within their window are skipped; when none is shown, the focus stays
        // where it was.
        if (!e->isVisibleTo(e->window()))
            continue;
        // An empty entry only takes the focus, since it has nothing to select.
        if (e->text().isEmpty())
            return e->setFocus();
        if (!first)
            first = e;
    }
    if (first)
        focusToCorrect(first);
}
