/*
 * Holds the one process-wide Dialogs service, which starts as NoDialogs, and lets install() swap
 * it.
 */
#include "platform/Dialogs.h"

namespace {

// Until the window installs its dialogs there is nobody to ask: messages go nowhere, questions
// are declined.
class NoDialogs : public Dialogs
{
public:
    void message(const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFolder(const QString&, const QString&) override { return QString(); }
    bool choosePrinter(QPrinter&) override { return false; }
};

std::unique_ptr<Dialogs>& current()
{
    // A function-local static, so the service exists on first use whatever the order of static
    // initialisation.
    static std::unique_ptr<Dialogs> d = std::make_unique<NoDialogs>();
    return d;
}

} // namespace

Dialogs& Dialogs::instance()
{
    return *current();
}

std::unique_ptr<Dialogs> Dialogs::install(std::unique_ptr<Dialogs> dialogs)
{
    std::unique_ptr<Dialogs> previous = std::move(current());
    // Installing null puts NoDialogs back, so instance() never dereferences an empty pointer.
    current() = dialogs ? std::move(dialogs) : std::make_unique<NoDialogs>();
    return previous;
}
