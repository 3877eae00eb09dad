#include "tools/Console.h"

#include <QRegularExpression>

#include <cstdio>

namespace quintavio::console {

void write(QByteArrayView bytes)
{
    std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout);
}

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    write(bytes);
    std::fflush(stdout);
}

void printError(const QString &line)
{
    std::fflush(stdout);
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

QString csvLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        const QString &field = fields.at(i);
        if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
            || field.contains(QLatin1Char('\r'))) {
            QString inner = field;
            inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            line += QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            line += field;
        }
    }
    return line + QLatin1Char('\n');
}

QString counted(qint64 count, const QString &noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}

QString wrapped(const QString &text, int indent)
{
    constexpr int width = 79;
    static const QRegularExpression lead(QStringLiteral("^( *(?:- )?)"));
    QString result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString own = lead.match(line).captured(1);
        const QString first = QString(indent, QLatin1Char(' ')) + own;
        const QString hanging(first.size(), QLatin1Char(' '));
        QString current = first;
        bool empty = true;
        for (const QString &word : line.mid(own.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!empty && current.size() + 1 + word.size() > width) {
                result += current + QLatin1Char('\n');
                current = hanging;
                empty = true;
            }
            if (!empty)
                current += QLatin1Char(' ');
            current += word;
            empty = false;
        }
        result += (empty ? QString() : current) + QLatin1Char('\n');
    }
    return result;
}

} // namespace quintavio::console
