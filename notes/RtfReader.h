#pragma once

#include <QByteArray>

#include <functional>

class QTextDocument;

namespace quintavio {

// Replaces the content of `doc` with the RTF document in `bytes`: its text with font family
// and size, bold, italic, underline, strike-out, text and background colours, and paragraph
// alignment and indents. Runs in the document's default font family or size are left to
// inherit it. Throws RtfError, leaving `doc` untouched, when the bytes are not RTF or are
// damaged beyond reading. `checkSize`, when given, is told the size of the text read, in
// the paragraphs and characters the document will hold (blockCount(), characterCount() - 1),
// before `doc` is touched; what it throws leaves `doc` untouched too.
using RtfSizeCheck = std::function<void(qint64 paragraphs, qint64 characters)>;
void readRtf(const QByteArray &bytes, QTextDocument &doc, const RtfSizeCheck &checkSize = {});

} // namespace quintavio
