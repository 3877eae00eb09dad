#include "tools/AmbiTables.h"

#include "stats/MostDelayedGroup.h"

namespace quintavio {

QByteArray ambiAcrossCsv(const stats::IndexedHistory &history, int across, stats::DrawRange range, int top)
{
    QByteArray out = "combination,across,delay,wheels\n";
    const std::vector<stats::AmboAcross> rows = stats::ambiAcrossWheels(history, across, range);
    const std::size_t shown = top < 0 ? rows.size() : std::min(rows.size(), std::size_t(top));
    for (std::size_t i = 0; i < shown; ++i) {
        const stats::AmboAcross &row = rows[i];
        QStringList wheels;
        for (const auto &[wheel, delay] : row.wheels)
            wheels << QStringLiteral("%1:%2").arg(stats::wheelCode(wheel)).arg(delay);
        out += QStringLiteral("%1,%2,%3,%4\n")
                   .arg(row.ambo.text())
                   .arg(across)
                   .arg(row.delay)
                   .arg(wheels.join(QLatin1Char(';')))
                   .toLatin1();
    }
    return out;
}

QByteArray ambiSincroniCsv(const stats::IndexedHistory &history, const std::vector<int> &wheels,
                           stats::DrawRange range, int top)
{
    QByteArray out = "wheel,delay,ambo,sincroni\n";
    for (int wheel : wheels) {
        const QByteArray code = stats::wheelCode(wheel).toLatin1();
        int written = 0;
        for (const stats::AmboSincroniRow &row : stats::ambiSincroni(history, wheel, range)) {
            for (const stats::Combination &ambo : row.ambi) {
                if (top >= 0 && written == top)
                    break;
                ++written;
                out += code + ',' + QByteArray::number(row.delay) + ',' + ambo.text().toLatin1() + ','
                       + QByteArray::number(row.lastDraw < 0 ? 0 : qsizetype(row.ambi.size())) + '\n';
            }
        }
    }
    return out;
}

} // namespace quintavio
