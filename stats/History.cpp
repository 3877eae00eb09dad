#include "stats/History.h"

namespace quintavio::stats {

namespace {

// Tutte, the ten together.
const Wheel kTenTogether{"Tutte", "TUTTE", "TT"};

const Wheel *wheelAt(int wheel)
{
    if (wheel >= 0 && wheel < wheelCount)
        return &tenWheels[std::size_t(wheel)];
    if (wheel == nationalWheelIndex)
        return &nationalWheel;
    if (wheel == kTutte)
        return &kTenTogether;
    return nullptr;
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

QString wheelCode(int wheel)
{
    const Wheel *w = wheelAt(wheel);
    return w ? latin1(w->code) : QString();
}

QString wheelName(int wheel)
{
    const Wheel *w = wheelAt(wheel);
    return w ? latin1(w->name) : QString();
}

History drawsInMonth(const History &history, int month)
{
    History result;
    for (const Draw &draw : history) {
        if (draw.date.month() == month)
            result.push_back(draw);
    }
    return result;
}

int wheelFromCode(QStringView code)
{
    for (int w = 0; w <= kTutte; ++w) {
        const std::string_view own = wheelAt(w)->code;
        if (code.compare(QLatin1String(own.data(), qsizetype(own.size())), Qt::CaseInsensitive) == 0)
            return w;
    }
    if (code.compare(QLatin1String("RO"), Qt::CaseInsensitive) == 0)
        return 7;
    return -1;
}

} // namespace quintavio::stats
