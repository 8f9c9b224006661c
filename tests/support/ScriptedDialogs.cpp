/*
 * Test dialogs that never block. Each call records what it was asked, then takes its answer from
 * the front of its queue. An empty queue records the request in unexpected and gives the declining
 * answer. Tests fill the public queues before the code under test opens dialogs, and read the
 * recorded lists afterwards.
 */
#include "support/ScriptedDialogs.h"

#include <QPrinter>

ScriptedDialogs& ScriptedDialogs::install()
{
    // The dialog service takes ownership, so the returned reference stays valid only as long as
    // this instance remains the installed one.
    auto* d = new ScriptedDialogs;
    Dialogs::install(std::unique_ptr<Dialogs>(d));
    return *d;
}

void ScriptedDialogs::message(const QString& text)
{
    messages << text;
    if (whileShown)
        whileShown(text);
}

bool ScriptedDialogs::question(const QString& text, const QString& caption)
{
    messages << text;
    captions << caption;
    if (answers.isEmpty()) {
        unexpected << text;
        return false;
    }
    return answers.dequeue();
}

std::optional<QString> ScriptedDialogs::input(const QString&, const QString& prompt, const QString& value)
{
    messages << prompt;
    inputValues << value;
    // The caption is ignored; a queued nullopt behaves like a cancelled input, the same as an
    // empty queue, but is not recorded as unexpected.
    if (inputs.isEmpty()) {
        unexpected << prompt;
        return std::nullopt;
    }
    return inputs.dequeue();
}

QString ScriptedDialogs::chooseFolder(const QString& caption, const QString& start)
{
    messages << caption;
    folderStarts << start;
    if (folders.isEmpty()) {
        unexpected << caption;
        return QString();
    }
    return folders.dequeue();
}

bool ScriptedDialogs::choosePrinter(QPrinter& printer)
{
    // Records the destination the dialog opened on before anything changes it. A queued false
    // declines and leaves the printer untouched. A queued true switches output to a PDF at
    // printToPdf.
    printDialogs << (printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                   : printer.printerName());
    if (printerChoices.isEmpty()) {
        unexpected << QStringLiteral("print dialog");
        return false;
    }
    if (!printerChoices.dequeue())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToPdf);
    return true;
}

QStringList ScriptedDialogs::take()
{
    QStringList out = messages;
    messages.clear();
    return out;
}
