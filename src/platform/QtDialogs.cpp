/*
 * Implements the dialog service with Qt's modal dialogs, each one parented to m_parent. Every
 * method blocks until the user closes its dialog and then turns the dialog's result into a return
 * value.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// A box whose text is shown as it is: it may carry text from the database.
int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
            const QString& caption = QString())
{
    // An empty caption falls back to the application name.
    QMessageBox box(icon, caption.isEmpty() ? QApplication::applicationName() : caption, text, buttons, parent);
    // Plain text keeps markup-like text in the message from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void QtDialogs::message(const QString& text)
{
    showBox(m_parent, QMessageBox::Information, text, QMessageBox::Ok);
}

bool QtDialogs::question(const QString& text, const QString& caption)
{
    // Only the Yes button counts as agreement.
    return showBox(m_parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, caption) ==
           QMessageBox::Yes;
}

std::optional<QString> QtDialogs::input(const QString& caption, const QString& prompt, const QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, value, &ok);
    // Cancelling gives nullopt. An accepted empty field gives an empty string, so the two stay
    // distinct.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString QtDialogs::chooseFolder(const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(m_parent, caption, start);
}

bool QtDialogs::choosePrinter(QPrinter& printer)
{
    // The dialog edits printer in place, so after acceptance printer holds the user's choices.
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}
