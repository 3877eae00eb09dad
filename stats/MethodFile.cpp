#include "stats/MethodFile.h"

#include "stats/ForecastCheck.h"
#include "stats/MethodExpressionParser.h"


#include <map>

namespace quintavio::stats {

namespace {

const char *const kKeys[] = {"metodo", "numeri", "sorte", "ruote", "colpi", "casi", "condizione", "mese"};
const char *const kRequiredKeys[] = {"metodo", "numeri", "sorte", "ruote", "colpi"};

// A wheel by its code (BA, RO ...) or its name (Bari, Nazionale, Tutte), any case.
int wheelNamed(const QString &text)
{
    const int byCode = wheelFromCode(text);
    if (byCode >= 0)
        return byCode;
    for (int w = 0; w <= kTutte; ++w) {
        if (text.compare(wheelName(w), Qt::CaseInsensitive) == 0)
            return w;
    }
    return -1;
}

// Where a line stops being UTF-8: the offset of the first byte that begins no whole
// character (a Latin-1 "à" anywhere, a sequence cut at the end of the line), or -1.
qsizetype firstNonUtf8Byte(QByteArrayView raw)
{
    qsizetype i = 0;
    while (i < raw.size()) {
        const auto lead = static_cast<unsigned char>(raw[i]);
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                                 : 0;
        if (length == 0 || i + length > raw.size() || !raw.sliced(i, length).isValidUtf8())
            return i;
        i += length;
    }
    return -1;
}

// One key's value as read, with where it starts.
struct Value
{
    QString text;
    int line = 0;
    int column = 0;
};

// Reads a file's lines into a method; the first thing wrong throws MethodError.
class Reader
{
public:
    Method read(const QByteArray &content)
    {
        QByteArrayView bytes(content);
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        int lineNumber = 0;
        std::map<QString, Value> values;
        std::map<QString, int> firstLine;
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            ++lineNumber;
            QByteArrayView raw = bytes.sliced(start, end - start);
            if (raw.endsWith('\r'))
                raw.chop(1);
            start = end + 1;
            // A byte that is no UTF-8 is refused wherever it stands, at its column; a
            // decoder would keep a sequence cut at the line's end waiting for more.
            if (const qsizetype bad = firstNonUtf8Byte(raw); bad >= 0)
                throw MethodError(lineNumber, int(QString::fromUtf8(raw.first(bad)).size()) + 1,
                                  MethodError::Kind::NotUtf8);
            QString line = QString::fromUtf8(raw);
            // A control character (an escape that would reach the terminal, a stray
            // carriage return) is refused where it stands, named in a visible form.
            for (qsizetype i = 0; i < line.size(); ++i) {
                const char16_t c = line[i].unicode();
                if ((c < 0x20 && c != u'\t') || (c >= 0x7f && c <= 0x9f))
                    throw MethodError(lineNumber, int(i) + 1, MethodError::Kind::ControlCharacter,
                                      {c < 0x80 ? QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'))
                                                : QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0')).toUpper()});
            }
            const qsizetype hash = line.indexOf(QLatin1Char('#'));
            if (hash >= 0)
                line.truncate(hash);
            if (line.trimmed().isEmpty())
                continue;
            qsizetype first = 0;
            while (line[first].isSpace())
                ++first;
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            const QString key = colon < 0 ? QString() : line.mid(first, colon - first).trimmed();
            const bool keyShaped = !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) {
                return c.unicode() < 128 && c.isLetter();
            });
            if (!keyShaped)
                throw MethodError(lineNumber, int(first) + 1, MethodError::Kind::ExpectedKey, {},
                                  line.mid(first).trimmed().left(40));
            const QString lowerKey = key.toLower();
            if (std::none_of(std::begin(kKeys), std::end(kKeys),
                             [&](const char *k) { return lowerKey == QLatin1String(k); }))
                throw MethodError(lineNumber, int(first) + 1, MethodError::Kind::UnknownKey, {key});
            if (firstLine.count(lowerKey))
                throw MethodError(lineNumber, int(first) + 1, MethodError::Kind::RepeatedKey,
                                  {lowerKey, QString::number(firstLine[lowerKey])});
            firstLine[lowerKey] = lineNumber;
            qsizetype valueStart = colon + 1;
            while (valueStart < line.size() && line[valueStart].isSpace())
                ++valueStart;
            const QString text = line.mid(valueStart).trimmed();
            if (text.isEmpty())
                throw MethodError(lineNumber, int(colon) + 2, MethodError::Kind::EmptyValue, {lowerKey});
            readValue(lowerKey, {text, lineNumber, int(valueStart) + 1});
            values[lowerKey] = {text, lineNumber, int(valueStart) + 1};
        }
        for (const char *key : kRequiredKeys) {
            if (!values.count(QLatin1String(key)))
                throw MethodError(lineNumber + 1, 1, MethodError::Kind::MissingKey, {QLatin1String(key)});
        }
        finish(values);
        return std::move(m_method);
    }

private:
    void readValue(const QString &key, const Value &value)
    {
        if (key == QLatin1String("metodo")) {
            m_method.name = value.text;
            return;
        }
        if (key == QLatin1String("numeri") || key == QLatin1String("condizione")) {
            MethodExpressionParser parser(value.text, value.line, value.column);
            if (!m_method.variableName.isEmpty())
                parser.setKnownName(m_method.variableName);
            if (key == QLatin1String("numeri")) {
                m_method.numbers = parser.parseNumbers();
                m_method.numbersText = value.text;
            } else {
                m_method.condition = parser.parseCondition();
                m_method.conditionText = value.text;
            }
            m_method.wheelsRead |= parser.wheelsRead();
            if (m_method.variableName.isEmpty() && !parser.name().isEmpty()) {
                m_method.variableName = parser.name();
                m_method.variableLine = value.line;
                m_method.variableColumn = parser.nameColumn();
            }
            return;
        }
        if (key == QLatin1String("sorte")) {
            for (int s = 1; s <= numbersPerWheel; ++s) {
                if (value.text.compare(sorteName(s), Qt::CaseInsensitive) == 0) {
                    m_method.sorte = s;
                    return;
                }
            }
            throw MethodError(value.line, value.column, MethodError::Kind::UnknownSorte, {value.text});
        }
        if (key == QLatin1String("ruote") || key == QLatin1String("casi")) {
            (key == QLatin1String("ruote") ? m_method.wheels : m_method.caseWheels) =
                playedWheels(readWheels(key, value));
            if (key == QLatin1String("casi"))
                m_casiGiven = true;
            return;
        }
        // colpi, mese: a whole number.
        const bool colpi = key == QLatin1String("colpi");
        const int highest = colpi ? Method::kMostColpi : Method::kMostMonthDraw;
        bool ok = false;
        const int n = value.text.toInt(&ok);
        if (!ok || n < 1 || n > highest || !std::all_of(value.text.begin(), value.text.end(), [](QChar c) {
                return c.unicode() < 128 && c.isDigit();
            }))
            throw MethodError(value.line, value.column, MethodError::Kind::BadWholeNumber,
                              {key, value.text, QStringLiteral("1"), QString::number(highest)});
        (colpi ? m_method.colpi : m_method.monthDraw) = n;
    }

    static std::vector<int> readWheels(const QString &key, const Value &value)
    {
        std::vector<int> wheels;
        qsizetype at = 0;
        for (const QString &part : value.text.split(QLatin1Char(','))) {
            qsizetype lead = 0;
            while (lead < part.size() && part[lead].isSpace())
                ++lead;
            const int column = value.column + int(at + lead);
            at += part.size() + 1;
            const QString name = part.trimmed();
            if (name.isEmpty())
                throw MethodError(value.line, column, MethodError::Kind::NoWheels, {key});
            const int wheel = wheelNamed(name);
            if (wheel < 0)
                throw MethodError(value.line, column, MethodError::Kind::UnknownWheel, {name});
            wheels.push_back(wheel);
        }
        return wheels;
    }

    void finish(const std::map<QString, Value> &values)
    {
        const Value &numbers = values.at(QStringLiteral("numeri"));
        const int given = int(m_method.numbers.size());
        if (given > Method::kMostNumbers)
            throw MethodError(numbers.line, numbers.column, MethodError::Kind::TooManyNumbers,
                              {QString::number(given), QString::number(Method::kMostNumbers)});
        if (given < m_method.sorte)
            throw MethodError(numbers.line, numbers.column, MethodError::Kind::TooFewNumbers,
                              {sorteName(m_method.sorte), QString::number(m_method.sorte), QString::number(given)});
        if (!m_casiGiven) {
            std::vector<int> read;
            for (int w = 0; w < wheelsWithNational; ++w) {
                if ((m_method.wheelsRead >> w) & 1u)
                    read.push_back(w);
            }
            m_method.caseWheels = read.empty() ? m_method.wheels : read;
        }
    }

    Method m_method;
    bool m_casiGiven = false;
};

} // namespace

Method parseMethodFile(const QByteArray &content)
{
    return Reader().read(content);
}

} // namespace quintavio::stats
