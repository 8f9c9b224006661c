/*
 * Connects the dialog service to Qt widgets. The parent window can be given when the object is
 * built or later, and any dialog opened afterwards is centred over that window.
 */
#pragma once
#include "platform/Dialogs.h"

class QWidget;

// The program's dialogs: Qt's modal boxes over the main window.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    // Lets the main window be attached after this object exists. Dialogs opened before that have
    // no parent.
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    bool question(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) override;
    QString chooseFolder(const QString& caption, const QString& start) override;
    bool choosePrinter(QPrinter& printer) override;

private:
    QWidget* m_parent;
};
