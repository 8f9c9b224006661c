#pragma once
#include <QTranslator>

// Spanish for the texts of Qt's own dialogs that Qt's Spanish translation leaves in English: the
// print dialog's options and its printer properties, and the kinds the folder chooser lists.
// Installed before Qt's translation, it answers only what that one does not.
class QtSpanish : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
