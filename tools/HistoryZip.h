#pragma once

#include <QByteArray>
#include <QString>

namespace quintavio {

// The history text found in a downloaded zip.
struct HistoryText
{
    QString entryName; // its name inside the zip
    QByteArray content;
};

// Unpacks the draw history text from the official zip with libarchive: the entry named
// storico.txt (in any folder, any case), or else the only .txt entry; a zip with two
// entries named storico.txt, or without one and with two .txt entries, is refused as
// ambiguous. Unpacks at most
// kMaxTextBytes, whatever sizes the zip declares. Throws UpdateFailure: NotHistoryZip for
// something that is not a zip, a damaged zip or a zip without a history text, TooLarge when
// the text unpacks past the bound.
class HistoryZip
{
public:
    static constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;

    static HistoryText extract(const QByteArray &zip, const QString &source);
};

} // namespace quintavio
