#pragma once

#include <QByteArray>

class QTextDocument;

namespace quintavio {

// The whole of `doc` as one RTF document in Windows-1252 (\ansicpg1252) with Unicode escapes
// for every other character: text, font family and size, bold, italic, underline, strike-out,
// text and highlight colours, and paragraph alignment and indents.
QByteArray writeRtf(const QTextDocument &doc);

} // namespace quintavio
