#pragma once
// What a page asks of the window that holds it: showing and hiding pages, the window-wide keys,
// the side menu, where a page is built, the data module and the session. The main window
// implements it; a page knows no other page and no more of the window than this. What a page
// asks of another page travels as a signal carrying values, which the window connects.
#include <QEvent>
#include <QString>
#include <functional>

class QWidget;
class TSeguridad;
struct Sesion;

class Navegador
{
public:
    // Shows a page: makes it available if hidden and current in its page control; a page of a
    // nested control first makes its holder page current in TabControl1. A page not built yet is
    // built first. The next key goes to the page shown: when the focus was left on a control that
    // is no longer on screen, the page's first control in tab order takes it (a handler may then
    // put it elsewhere).
    virtual void showPage(QWidget* page) = 0;
    virtual void showPage(const QString& name) = 0;
    // Makes a page unavailable (it keeps its controls' contents).
    virtual void hidePage(QWidget* page) = 0;
    virtual void hidePage(const QString& name) = 0;
    // The page on screen (within a nested page control, its current page).
    virtual QWidget* currentPage() const = 0;
    // The page is the current one of its own page control, on screen or not: a nested control
    // keeps its current page while TabControl1 shows another.
    virtual bool isCurrentInItsControl(const QWidget* page) const = 0;

    // Window-wide keys, handled whatever control has the focus: the page that owns the operation
    // registers it for a key press (QEvent::KeyPress) or release (QEvent::KeyRelease). A handler
    // returns true when it acted; the key then goes no further. Handlers of one key run in the
    // order they were registered until one acts. A release acts only when its key was pressed in
    // this window and the press did nothing here: the release of an Esc that closed a message
    // box, or that already left a page, is not a second Esc.
    virtual void addShortcut(Qt::Key key, QEvent::Type when, std::function<bool()> handler) = 0;

    // The pharmacy's side menu MultiView1 closes (the focus goes back where it was when it opened).
    virtual void cerrarMenuLateral() = 0;

    // The parent of the page being built: the stack of the page control it goes to. A page
    // created there needs no reparenting (which restyles every control of it) to become a tab.
    virtual QWidget* pageParent() const = 0;

    virtual TSeguridad& seguridad() = 0;
    // The signed-in provider and branch.
    virtual Sesion& sesion() = 0;

protected:
    ~Navegador() = default;
};
