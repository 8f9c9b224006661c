#pragma once
// A screen of the main window: one page of TabControl1 (or of a nested page control), with
// its controls named as the system names them. A page asks the window for what it needs through
// `win` (Navegador); what it asks of another page it emits as a signal, which the window connects.
#include "data/Sesion.h"
#include "screen/Navegador.h"

#include <QWidget>
#include <functional>
#include <initializer_list>

class TSeguridad;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Page : public QWidget
{
    Q_OBJECT
public:
    // Created where the window is placing it (see Navegador::pageParent).
    Page(Navegador& win, const QString& name);

    // Centres an entry horizontally in its panel: truncated half of each width.
    static void centreIn(QWidget* entry, QWidget* panel);
    // After a refusal: the focus in the entry to correct, its text selected so that typing
    // replaces it.
    static void focusToCorrect(QLineEdit* entry);
    // Back on a screen of entries: the focus in the first one shown and still empty (where the
    // next keystroke belongs), or in the first one shown, its text selected, when all are filled.
    static void focusFirstEmpty(std::initializer_list<QLineEdit*> entries);
    // A field that opens something when clicked (a search over the screen) opens it from the
    // keyboard too: true for a mouse press, and for Enter or Space pressed on it.
    static bool opens(const QEvent* event);
    // A key press of Enter (either key).
    static bool isEnter(const QEvent* event);
    // Esc while this page is shown runs `back` (the way back to the screen it came from).
    void escapeGoesBack(std::function<void()> back);

protected:
    Navegador& win;
    TSeguridad& db;
    Sesion& sesion;

    // Controls carrying their names, parented to `parent` (this page by default).
    QLabel* label(const QString& name, const QString& text, QWidget* parent = nullptr);
    QPushButton* button(const QString& name, const QString& text, QWidget* parent = nullptr);
    QLineEdit* edit(const QString& name, const QString& prompt = QString(), QWidget* parent = nullptr);
    // A panel whose controls stand one below the other.
    QFrame* panel(const QString& name, QWidget* parent = nullptr);
    // A screen's title: a disabled edit holding the text, centred, with the property "titulo" that
    // the style sheet draws as a title.
    QLineEdit* title(const QString& name, const QString& text, QWidget* parent = nullptr);
};
