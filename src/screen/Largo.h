#pragma once
// Entries and memos that hold at most so many UTF-16 units (what Qt's entries count; a text within
// the limit fits a column of as many characters): what typing or pasting brings past the limit
// is cut before a whole character (an emoji, a letter with its accent written apart), never
// inside one.
class QLineEdit;
class QPlainTextEdit;

namespace Largo {

// The entry takes at most `maximo` units. It keeps the validator it has: give it that first.
void limitar(QLineEdit* campo, int maximo);
// The most units the entry takes: its limit, else Qt's own maximum length.
int maximo(const QLineEdit* campo);
// The memo takes at most `maximo` units.
void limitar(QPlainTextEdit* memo, int maximo);

} // namespace Largo
