#include "stats/History.h"

#include "common/WheelNames.h"

namespace quintavio::stats {

namespace {

// Tutte, the ten together.
const Wheel kTenTogether{"Tutte", "TUTTE", "TT"};

const Wheel *wheelAt(int wheel)
{
    if (wheel >= 0 && wheel < wheelsWithNational)
        return &wheelOfDraw(wheel);
    if (wheel == kTutte)
        return &kTenTogether;
    return nullptr;
}

} // namespace

QString wheelCode(int wheel)
{
    const Wheel *w = wheelAt(wheel);
    return w ? latin1Text(w->code) : QString();
}

QString wheelName(int wheel)
{
    const Wheel *w = wheelAt(wheel);
    return w ? latin1Text(w->name) : QString();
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
