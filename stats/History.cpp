#include "stats/History.h"

namespace quintavio::stats {

namespace {

constexpr const char *kCodes[] = {"BA", "CA", "FI", "GE", "MI", "NA", "PA", "RM", "TO", "VE", "RN", "TT"};
constexpr const char *kNames[] = {"Bari",   "Cagliari", "Firenze", "Genova",    "Milano", "Napoli",
                                  "Palermo", "Roma",    "Torino",  "Venezia", "Nazionale", "Tutte"};

} // namespace

QString wheelCode(int wheel)
{
    return wheel >= 0 && wheel <= kTutte ? QString::fromLatin1(kCodes[wheel]) : QString();
}

QString wheelName(int wheel)
{
    return wheel >= 0 && wheel <= kTutte ? QString::fromLatin1(kNames[wheel]) : QString();
}

int wheelFromCode(QStringView code)
{
    for (int w = 0; w <= kTutte; ++w) {
        if (code.compare(QLatin1String(kCodes[w]), Qt::CaseInsensitive) == 0)
            return w;
    }
    if (code.compare(QLatin1String("RO"), Qt::CaseInsensitive) == 0)
        return 7;
    return -1;
}

} // namespace quintavio::stats
