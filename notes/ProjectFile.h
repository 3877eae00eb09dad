#pragma once

#include "common/Error.h"

#include <QString>

class QTextDocument;

namespace quintavio {

// The largest project file that is loaded: method notes are text, and a bigger file is
// refused with a clear message rather than filling the memory.
constexpr qint64 MaxProjectFileSize = qint64(64) * 1024 * 1024;

// The longest notes that are loaded: past these the page can no longer be laid out and
// scrolled smoothly (moving to the end lays out the whole text at once), so a longer
// file is refused when it is opened. bench_notes measures the page at this size.
constexpr int MaxNotesParagraphs = 25000;
constexpr int MaxNotesCharacters = 4000000;

// Writes the notes to `path` as RTF. The file is replaced only once the whole document is
// written, so a failed save leaves the previous file whole. Throws Error with
// `Cannot create file "<path>". <reason>`.
void saveProjectFile(const QString &path, const QTextDocument &doc);

// Replaces the notes with the content of `path`: RTF, or else plain text (UTF-8 when the bytes
// are valid UTF-8, otherwise Windows-1252). Throws Error, leaving `doc` as it was,
// when the file cannot be opened, is not a regular file (a named pipe, a device or a folder
// is refused at once, never waited on), holds neither RTF nor text, or is longer than the
// notes take.
void loadProjectFile(const QString &path, QTextDocument &doc);

} // namespace quintavio
