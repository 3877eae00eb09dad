#include "tools/StakeText.h"

#include "common/InputError.h"
#include "stats/ForecastCheck.h"

#include <QRegularExpression>
#include <QStringList>

namespace quintavio::stake_text {

long long cents(const QString &option, const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})(?:[.,](\\d{1,2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    long long result = 0;
    if (m.hasMatch()) {
        QString decimals = m.captured(2);
        while (decimals.size() < 2)
            decimals += QLatin1Char('0');
        result = m.captured(1).toLongLong() * 100 + decimals.toLongLong();
    }
    if (result < 1 || result > 1000000)
        throw InputError(QStringLiteral("--%1 \"%2\" is not an amount of euros from 0.01 to 10000 (at most two decimals)")
                             .arg(option, text));
    return result;
}

int sorteNamed(const QString &text)
{
    const QString word = text.trimmed().toLower();
    for (int sorte = 1; sorte <= 5; ++sorte) {
        if (word == stats::sorteName(sorte) || word == QString::number(sorte))
            return sorte;
    }
    return 0;
}

std::map<int, long long> sorteStakes(const QString &option, const QString &text, const std::map<int, long long> &sorti,
                                     bool everySorte)
{
    std::map<int, long long> stakes;
    if (!text.contains(QLatin1Char('='))) {
        const long long amount = cents(option, text);
        for (const auto &[sorte, unused] : sorti)
            stakes[sorte] = amount;
        return stakes;
    }
    for (const QString &part : text.split(QLatin1Char(','))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const int sorte = equals > 0 ? sorteNamed(part.left(equals)) : 0;
        if (sorte == 0)
            throw InputError(QStringLiteral("--%1 \"%2\": \"%3\" is not a sorte=amount (estratto, ambo, terno, quaterna, "
                                            "cinquina)")
                                 .arg(option, text, part));
        if (!sorti.contains(sorte))
            throw InputError(QStringLiteral("--%1 \"%2\": the %3 is not played").arg(option, text, stats::sorteName(sorte)));
        if (stakes.contains(sorte))
            throw InputError(QStringLiteral("--%1 \"%2\": the %3 is given twice").arg(option, text, stats::sorteName(sorte)));
        stakes[sorte] = cents(option, part.mid(equals + 1));
    }
    for (const auto &[sorte, unused] : sorti) {
        if (everySorte && !stakes.contains(sorte))
            throw InputError(QStringLiteral("--%1 \"%2\" gives no stake for the %3").arg(option, text, stats::sorteName(sorte)));
    }
    return stakes;
}

QString euros(long long cents)
{
    const long long whole = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

} // namespace quintavio::stake_text
