/*
 * Base of every screen. It keeps the main window and its database object, and makes labels,
 * buttons and line edits that are named and parented on this page unless another parent is given.
 */
#include "app/Page.h"

#include "app/TFMulti.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Page::Page(TFMulti& w, const QString& name) : win(w), db(w.seguridad())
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
    return b;
}

QLineEdit* Page::edit(const QString& name, const QString& prompt, QWidget* parent)
{
    auto* e = new QLineEdit(parent ? parent : this);
    e->setObjectName(name);
    e->setPlaceholderText(prompt);
    return e;
}

void Page::centreIn(QWidget* entry, QWidget* panel)
{
    // Only the horizontal position changes: a 100-wide entry in a 400-wide panel moves to x = 150.
    entry->move(panel->width() / 2 - entry->width() / 2, entry->y());
}

void Page::escapeGoesBack(std::function<void()> back)
{
    // The handler returns false when another page is current, so the Esc goes on to the next
    // shortcut.
    win.addShortcut(Qt::Key_Escape, QEvent::KeyPress, [this, back = std::move(back)] {
        if (win.currentPage() != this)
            return false;
        back();
        return true;
    });
}

void Page::focusToCorrect(QLineEdit* entry)
{
    entry->setFocus();
    entry->selectAll();
}
