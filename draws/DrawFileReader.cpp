#include "draws/DrawFileReader.h"

#include "draws/DrawFileParsing.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <string_view>

// Recognising a draw file's format and reading it within bounds; each format's reader is
// in a source of its own (DrawFileOfficialText.cpp, DrawFileExport.cpp, DrawFileDatabase.cpp).

namespace quintavio {

using namespace drawfile;

namespace {

// The first field of the first line that is not blank: how the history text begins.
std::string_view firstField(std::string_view view)
{
    const std::size_t start = view.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    std::size_t end = start;
    while (end < view.size() && view[end] != ' ' && view[end] != '\t' && view[end] != '\r' && view[end] != '\n')
        ++end;
    return view.substr(start, end - start);
}

// Text with NUL bytes: UTF-16 (every other byte NUL in plain text), or binary.
[[noreturn]] void refuseNul(std::string_view view, const QString &fileName)
{
    const bool bom = view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF");
    std::size_t zeros = 0;
    const std::size_t sample = std::min<std::size_t>(view.size(), 4096);
    for (std::size_t i = 0; i < sample; ++i)
        zeros += view[i] == 0;
    if (bom || (sample >= 8 && zeros * 3 >= sample && zeros * 5 <= sample * 3))
        unrecognised(fileName, QStringLiteral("UTF-16 text; save it as UTF-8 or plain ASCII"));
    unrecognised(fileName, QStringLiteral("a binary file"));
}

} // namespace

DrawHistory DrawFileReader::readText(const QByteArray &content, const QString &fileName, const QDate &today)
{
    DrawHistory history;
    history.fileName = fileName;
    if (content.size() > kMaxFileBytes)
        throw Error(QStringLiteral("%1: larger than %2 MiB, too large to be a draw history")
                            .arg(fileName)
                            .arg(kMaxFileBytes / (1024 * 1024)));
    std::string_view view(content.constData(), std::size_t(content.size()));
    if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF"))
        refuseNul(view, fileName);
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3); // a byte order mark written by some editors
    if (view.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw Error(QStringLiteral("%1: the file is empty").arg(fileName));
    if (std::memchr(view.data(), 0, view.size()) != nullptr)
        refuseNul(view, fileName);
    history.draws.reserve(qsizetype(view.size() / 250) + 16); // a draw takes about 11 lines
    if (view.starts_with("Data estrazione")) {
        readExport(view, history);
    } else {
        // The history text begins with a date: YYYY/MM/DD.
        const std::string_view first = firstField(view);
        const bool dateShaped = first.size() == 10 && first[4] == '/' && first[7] == '/';
        if (!dateShaped)
            unrecognised(fileName, QStringLiteral("it begins with %1, neither a date YYYY/MM/DD nor the export's header")
                                       .arg(quoted(first)));
        readHistoryText(view, history);
    }
    if (history.draws.isEmpty())
        throw Error(QStringLiteral("%1: no draw of the ten wheels in the file").arg(fileName));
    refuseImpossible(history, today);
    return history;
}

DrawHistory DrawFileReader::read(const QString &path, const QDate &today)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: cannot read the file: %2").arg(path, file.errorString()));
    if (QFileInfo(path).isDir())
        throw Error(QStringLiteral("%1: a folder, not a file").arg(path));
    // Read a bounded amount, in pieces, so that a device without end (/dev/zero) or a huge
    // file is refused after a few megabytes at most, never read whole into memory.
    constexpr qint64 kPiece = 1024 * 1024;
    QByteArray content;
    qsizetype lineStart = 0; // where the line being read began
    for (;;) {
        const qsizetype before = content.size();
        content.resize(before + kPiece);
        const qint64 got = file.read(content.data() + before, kPiece);
        if (got < 0)
            throw Error(QStringLiteral("%1: cannot read the file: %2").arg(path, file.errorString()));
        content.resize(before + qsizetype(got));
        if (got == 0)
            break;
        if (before == 0 && content.startsWith(QByteArrayView("SQLite format 3\0", 16)))
            break;
        const std::string_view piece(content.constData() + before, std::size_t(got));
        if (std::memchr(piece.data(), 0, piece.size()) != nullptr)
            refuseNul(std::string_view(content.constData(), std::size_t(content.size())), path);
        const std::size_t lastBreak = piece.rfind('\n');
        if (lastBreak != std::string_view::npos)
            lineStart = before + qsizetype(lastBreak) + 1;
        if (content.size() - lineStart > kMaxLineBytes)
            break; // the reader names the line
        if (content.size() > kMaxFileBytes)
            break;
    }
    file.close();
    if (content.startsWith(QByteArrayView("SQLite format 3\0", 16))) {
        if (QFileInfo(path).size() > kMaxFileBytes)
            throw Error(QStringLiteral("%1: larger than %2 MiB, too large to be a draw history")
                                .arg(path)
                                .arg(kMaxFileBytes / (1024 * 1024)));
        DrawHistory history;
        history.fileName = path;
        readDatabase(path, history);
        if (history.draws.isEmpty())
            throw Error(QStringLiteral("%1: no draw of the ten wheels in the database").arg(path));
        refuseImpossible(history, today);
        return history;
    }
    return readText(content, path, today);
}

} // namespace quintavio
