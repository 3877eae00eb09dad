#pragma once

#include <QByteArray>

class QTextDocument;

namespace quintavio {

// Replaces the content of `doc` with the RTF document in `bytes`: its text with font family
// and size, bold, italic, underline, strike-out, text and background colours, and paragraph
// alignment and indents. Runs in the document's default font family or size are left to
// inherit it. Throws RtfError, leaving `doc` untouched, when the bytes are not RTF or are
// damaged beyond reading.
void readRtf(const QByteArray &bytes, QTextDocument &doc);

} // namespace quintavio
