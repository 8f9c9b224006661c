#pragma once
// Every modal interaction of the program goes through this one service: the window installs
// the Qt dialogs, tests install a scripted implementation that records each message and
// answers from a queue.
#include <QString>
#include <memory>
#include <optional>

class QPrinter;

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A modal message with an OK button.
    virtual void message(const QString& text) = 0;
    // A yes/no question, under the program's name or `caption`; true for yes.
    virtual bool question(const QString& text, const QString& caption) = 0;
    bool question(const QString& text) { return question(text, QString()); }
    // A line of text; empty optional when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& value) = 0;
    // A folder, the chooser starting at `start`; empty text when cancelled.
    virtual QString chooseFolder(const QString& caption, const QString& start) = 0;
    // The print dialog for this printer; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;

    static Dialogs& instance();
    // Replaces the service; returns the previous one.
    static std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);
};
