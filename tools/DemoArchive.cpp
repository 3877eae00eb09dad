#include "tools/DemoArchive.h"

#include "archive/Alias.h"
#include "archive/ArchiveImporter.h"
#include "archive/DemoArchiveMark.h"
#include "archive/SqliteArchiveCreation.h"
#include "common/MessageDate.h"
#include "common/Wheels.h"
#include "common/Error.h"

#include <QDir>
#include <QRandomGenerator>

#include <numeric>

namespace quintavio {

DemoSummary DemoArchive::create(const QDate &today, QRandomGenerator &random)
{
    const QString existing = describeAlias();
    if (!existing.isEmpty())
        throw Error(QStringLiteral("An archive already exists (%1); the demo archive was not "
                                       "created and nothing was changed")
                            .arg(QDir::toNativeSeparators(existing)));

    DrawHistory history;
    history.fileName = QStringLiteral("demo");
    std::array<int, 90> pool;
    int year = 0;
    int number = 0;
    for (QDate day(today.year() - 3, 1, 1); day <= today; day = day.addDays(1)) {
        const int weekday = day.dayOfWeek();
        if (weekday != Qt::Tuesday && weekday != Qt::Thursday && weekday != Qt::Saturday)
            continue;
        number = day.year() == year ? number + 1 : 1;
        year = day.year();
        Draw draw;
        draw.date = day;
        draw.year = year;
        draw.number = number;
        for (int w = 0; w < wheelCount; ++w) {
            // Five different numbers: the first steps of a shuffle of 1..90.
            std::iota(pool.begin(), pool.end(), 1);
            Five five{};
            for (int i = 0; i < numbersPerWheel; ++i) {
                const int j = i + int(random.bounded(quint32(90 - i)));
                std::swap(pool[std::size_t(i)], pool[std::size_t(j)]);
                five[std::size_t(i)] = pool[std::size_t(i)];
            }
            draw.wheels[std::size_t(w)].setDrawn(five);
            draw.wheels[std::size_t(w)].line = int(history.draws.size()) + 1;
        }
        history.draws.append(draw);
    }

    SqliteArchiveCreation file;
    ArchiveImporter::run(file.database(), history);
    markDemoArchive(file.database(), today);
    file.commit();
    return {file.path(), int(history.draws.size()), history.draws.front().date, history.draws.back().date};
}

QString DemoArchive::notice(const QSqlDatabase &db)
{
    if (!isDemoArchive(db))
        return {};
    const QDate made = demoArchiveMade(db);
    return QStringLiteral("This is the DEMO archive%1: its draws are RANDOM numbers, not real Lotto results. "
                          "\"quintavio-archive update\" or \"quintavio-archive import FILE\" replaces it with the real "
                          "history.")
        .arg(made.isValid() ? QStringLiteral(" made on %1").arg(messageDate(made)) : QString());
}

} // namespace quintavio
