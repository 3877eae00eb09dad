#include "stats/History.h"

#include "common/WheelCodes.h"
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
    if (code.compare(QLatin1String(kTenTogether.code.data(), qsizetype(kTenTogether.code.size())), Qt::CaseInsensitive) == 0)
        return kTutte;
    if (code.size() != 2 || code[0].unicode() > 0x7f || code[1].unicode() > 0x7f)
        return -1;
    const char latin[2] = {char(code[0].unicode()), char(code[1].unicode())};
    return wheelOfCode(std::string_view(latin, 2));
}

} // namespace quintavio::stats
