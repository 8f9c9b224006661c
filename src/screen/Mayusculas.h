#pragma once
#include <QValidator>

// Every letter typed into the entry becomes upper case (validation codes).
class Mayusculas : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
