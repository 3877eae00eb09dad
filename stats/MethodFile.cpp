#include "stats/MethodFile.h"

#include "stats/ForecastCheck.h"
#include "stats/MethodExpressionParser.h"

#include <QStringDecoder>

#include <map>

namespace quintavio::stats {

namespace {

const char *const kKeys[] = {"metodo", "numeri", "sorte", "ruote", "colpi", "casi", "condizione", "mese"};
const char *const kRequiredKeys[] = {"metodo", "numeri", "sorte", "ruote", "colpi"};

MethodError errorAt(int line, int column, MethodError::Kind kind, QStringList arguments = {}, QString found = {})
{
    MethodError e;
    e.line = line;
    e.column = column;
    e.kind = kind;
    e.arguments = std::move(arguments);
    e.found = std::move(found);
    return e;
}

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

// One key's value as read, with where it starts.
struct Value
{
    QString text;
    int line = 0;
    int column = 0;
};

class Reader
{
public:
    explicit Reader(const QByteArray &content) { read(content); }

    MethodFile result()
    {
        MethodFile file;
        if (m_failed) {
            file.error = m_error;
            return file;
        }
        file.method = std::move(m_method);
        return file;
    }

private:
    bool fail(MethodError error)
    {
        if (!m_failed) {
            m_failed = true;
            m_error = std::move(error);
        }
        return false;
    }

    void read(const QByteArray &content)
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
            QStringDecoder decoder(QStringDecoder::Utf8);
            QString line = decoder(raw);
            if (decoder.hasError()) {
                fail(errorAt(lineNumber, 1, MethodError::Kind::NotUtf8));
                return;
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
            if (!keyShaped) {
                fail(errorAt(lineNumber, int(first) + 1, MethodError::Kind::ExpectedKey, {},
                             line.mid(first).trimmed().left(40)));
                return;
            }
            const QString lowerKey = key.toLower();
            if (std::none_of(std::begin(kKeys), std::end(kKeys),
                             [&](const char *k) { return lowerKey == QLatin1String(k); })) {
                fail(errorAt(lineNumber, int(first) + 1, MethodError::Kind::UnknownKey, {key}));
                return;
            }
            if (firstLine.count(lowerKey)) {
                fail(errorAt(lineNumber, int(first) + 1, MethodError::Kind::RepeatedKey,
                             {lowerKey, QString::number(firstLine[lowerKey])}));
                return;
            }
            firstLine[lowerKey] = lineNumber;
            qsizetype valueStart = colon + 1;
            while (valueStart < line.size() && line[valueStart].isSpace())
                ++valueStart;
            const QString text = line.mid(valueStart).trimmed();
            if (text.isEmpty()) {
                fail(errorAt(lineNumber, int(colon) + 2, MethodError::Kind::EmptyValue, {lowerKey}));
                return;
            }
            if (!readValue(lowerKey, {text, lineNumber, int(valueStart) + 1}))
                return;
            values[lowerKey] = {text, lineNumber, int(valueStart) + 1};
        }
        for (const char *key : kRequiredKeys) {
            if (!values.count(QLatin1String(key))) {
                fail(errorAt(lineNumber + 1, 1, MethodError::Kind::MissingKey, {QLatin1String(key)}));
                return;
            }
        }
        finish(values);
    }

    bool readValue(const QString &key, const Value &value)
    {
        if (key == QLatin1String("metodo")) {
            m_method.name = value.text;
            return true;
        }
        if (key == QLatin1String("numeri") || key == QLatin1String("condizione")) {
            MethodExpressionParser parser(value.text, value.line, value.column);
            if (!m_method.variableName.isEmpty())
                parser.setKnownName(m_method.variableName);
            const bool ok = key == QLatin1String("numeri") ? parser.parseNumbers(&m_method.numbers)
                                                           : parser.parseCondition(&m_method.condition);
            if (!ok)
                return fail(parser.error());
            (key == QLatin1String("numeri") ? m_method.numbersText : m_method.conditionText) = value.text;
            m_method.wheelsRead |= parser.wheelsRead();
            if (m_method.variableName.isEmpty() && !parser.name().isEmpty()) {
                m_method.variableName = parser.name();
                m_method.variableLine = value.line;
                m_method.variableColumn = parser.nameColumn();
            }
            return true;
        }
        if (key == QLatin1String("sorte")) {
            for (int s = 1; s <= numbersPerWheel; ++s) {
                if (value.text.compare(sorteName(s), Qt::CaseInsensitive) == 0) {
                    m_method.sorte = s;
                    return true;
                }
            }
            return fail(errorAt(value.line, value.column, MethodError::Kind::UnknownSorte, {value.text}));
        }
        if (key == QLatin1String("ruote") || key == QLatin1String("casi")) {
            std::vector<int> wheels;
            if (!readWheels(key, value, &wheels))
                return false;
            (key == QLatin1String("ruote") ? m_method.wheels : m_method.caseWheels) = playedWheels(wheels);
            if (key == QLatin1String("casi"))
                m_casiGiven = true;
            return true;
        }
        // colpi, mese: a whole number.
        const bool colpi = key == QLatin1String("colpi");
        const int highest = colpi ? Method::kMostColpi : Method::kMostMonthDraw;
        bool ok = false;
        const int n = value.text.toInt(&ok);
        if (!ok || n < 1 || n > highest || !std::all_of(value.text.begin(), value.text.end(), [](QChar c) {
                return c.unicode() < 128 && c.isDigit();
            }))
            return fail(errorAt(value.line, value.column, MethodError::Kind::BadWholeNumber,
                                {key, value.text, QStringLiteral("1"), QString::number(highest)}));
        (colpi ? m_method.colpi : m_method.monthDraw) = n;
        return true;
    }

    bool readWheels(const QString &key, const Value &value, std::vector<int> *wheels)
    {
        qsizetype at = 0;
        for (const QString &part : value.text.split(QLatin1Char(','))) {
            qsizetype lead = 0;
            while (lead < part.size() && part[lead].isSpace())
                ++lead;
            const int column = value.column + int(at + lead);
            at += part.size() + 1;
            const QString name = part.trimmed();
            if (name.isEmpty())
                return fail(errorAt(value.line, column, MethodError::Kind::NoWheels, {key}));
            const int wheel = wheelNamed(name);
            if (wheel < 0)
                return fail(errorAt(value.line, column, MethodError::Kind::UnknownWheel, {name}));
            wheels->push_back(wheel);
        }
        return true;
    }

    void finish(const std::map<QString, Value> &values)
    {
        const Value &numbers = values.at(QStringLiteral("numeri"));
        const int given = int(m_method.numbers.size());
        if (given > Method::kMostNumbers) {
            fail(errorAt(numbers.line, numbers.column, MethodError::Kind::TooManyNumbers,
                         {QString::number(given), QString::number(Method::kMostNumbers)}));
            return;
        }
        if (given < m_method.sorte) {
            fail(errorAt(numbers.line, numbers.column, MethodError::Kind::TooFewNumbers,
                         {sorteName(m_method.sorte), QString::number(m_method.sorte), QString::number(given)}));
            return;
        }
        if (!m_casiGiven) {
            std::vector<int> read;
            for (int w = 0; w < kHistoryWheels; ++w) {
                if ((m_method.wheelsRead >> w) & 1u)
                    read.push_back(w);
            }
            m_method.caseWheels = read.empty() ? m_method.wheels : read;
        }
    }

    Method m_method;
    bool m_casiGiven = false;
    bool m_failed = false;
    MethodError m_error;
};

} // namespace

MethodFile MethodFile::parse(const QByteArray &content)
{
    return Reader(content).result();
}

} // namespace quintavio::stats
