#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What the command line prints: text and CSV on the standard output, messages on the
// standard error, all in UTF-8. Every command prints through these.
namespace quintavio::console {

// Writes the bytes as they are.
void write(QByteArrayView bytes);
// Writes the text and ends its line; the line is flushed at once, so that it comes out
// in order with a progress bar drawn on the standard error.
void printLine(const QString &line);
// A message on the standard error, after what the standard output already holds.
void printError(const QString &line);
// One CSV line of the fields, ended by "\n"; a field holding a comma, a quote or a line
// end is quoted, its quotes doubled.
QString csvLine(const QStringList &fields);
// "1 draw", "5 draws": the count and the noun, plural unless the count is 1.
QString counted(qint64 count, const QString &noun);
// The text wrapped at 79 columns for --help, each line indented by `indent` blanks. A line
// of the text is one paragraph; its own leading blanks are kept, and its continuation
// lines go under its first word after them ("  - item" continues under "item").
QString wrapped(const QString &text, int indent = 0);

} // namespace quintavio::console
