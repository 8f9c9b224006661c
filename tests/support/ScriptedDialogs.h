#pragma once
// Dialogs for tests: records every message word for word and answers questions, inputs and
// folder choices from queues. A question or input with no queued answer is recorded as
// unexpected and declined.
#include "platform/Dialogs.h"

#include <QQueue>
#include <QStringList>
#include <functional>

class ScriptedDialogs : public Dialogs
{
public:
    // Installs a fresh instance and returns it (owned by the dialog service).
    static ScriptedDialogs& install();

    QStringList messages;  // every message, question and input prompt, in order
    QStringList unexpected;
    QQueue<bool> answers;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> folders;
    QQueue<bool> printerChoices;
    // Where an accepted print dialog prints: a PDF file.
    QString printToPdf;
    // Runs while each message is on screen (after it is recorded).
    std::function<void(const QString&)> whileShown;

    void message(const QString& text) override;
    bool question(const QString& text, const QString& caption) override;
    QStringList captions; // of every question, in order
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) override;
    QStringList inputValues; // the text each input started with, in order
    QString chooseFolder(const QString& caption, const QString& start) override;
    QStringList folderStarts; // where each folder chooser started, in order
    bool choosePrinter(QPrinter& printer) override;
    QStringList printDialogs; // each print dialog, by the printer it opened on (its name, or its file)

    // The messages so far, then forgets them.
    QStringList take();
};
