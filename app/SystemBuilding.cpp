#include "app/SystemBuilding.h"

#include "app/FigureTable.h"
#include "app/StatsControls.h"
#include "common/Error.h"
#include "stats/Combination.h"
#include "stats/ForecastCheck.h"
#include "stats/LottoSystem.h"
#include "stats/PrizeTable.h"
#include "stats/SystemProof.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <new>

namespace quintavio {

namespace {

// Thrown through the library from the search's progress callback when the building is
// stopped: what the library holds is freed on the way out.
struct BuildingStopped
{
};

} // namespace

// Builds, proves and describes the system on the thread of the building. Returns
// nothing when it was stopped.
std::shared_ptr<BuiltSystem> buildSystem(const std::shared_ptr<SystemBuildingJob> &job, std::vector<int> numbers,
                                               int k, int t, int p, bool integral)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    auto built = std::make_shared<BuiltSystem>();
    const auto stopHere = [&job] {
        if (job->cancelled)
            throw BuildingStopped();
    };
    try {
        stats::LottoSystem system;
        QString how;
        if (integral) {
            system = stats::integralSystem(numbers, k);
            how = QStringLiteral("Sviluppo integrale");
        } else {
            stats::CoveringSearchOptions options;
            options.limit = std::chrono::seconds(job->seconds);
            options.progress = [&job](const stats::CoveringProgress &progress) {
                if (job->cancelled)
                    throw BuildingStopped();
                const std::lock_guard lock(job->mutex);
                job->progress = progress;
            };
            {
                const std::lock_guard lock(job->mutex);
                job->searching = true;
            }
            const stats::ReducedSystem reduced = stats::findReducedSystem(numbers, k, t, p, options);
            system = reduced.system;
            how = reduced.method == stats::ReductionMethod::Steiner ? QStringLiteral("Sistema di Steiner")
                                                                     : QStringLiteral("Sistema ridotto");
        }
        stopHere();
        {
            const std::lock_guard lock(job->mutex);
            job->searching = false;
            job->proving = true;
        }
        const stats::SystemProof proof = stats::proveSystem(system, t, p);
        stopHere();
        const std::vector<stats::SystemSorteChance> chances = stats::systemSorteChances(system);
        stopHere();
        for (std::size_t i = 0; i < system.blocks.size(); ++i) {
            FigureRow row;
            row.cells = {numberCell(qint64(i + 1)), textCell(stats::LottoSystem::blockText(system.blocks[i]))};
            built->rows.push_back(std::move(row));
        }
        const stats::SystemLowerBound bound = stats::systemLowerBound(int(numbers.size()), k, t, p);
        const QDate today = QDate::currentDate();
        const stats::PrizeRates &rates = stats::prizeRatesFor(today);
        QString text = QStringLiteral("%1: %2 blocchi di %3 su %4 numeri (minimo possibile %5, limite di %6; "
                                      "l'integrale ne ha %7).<br>")
                           .arg(how)
                           .arg(system.blocks.size())
                           .arg(k)
                           .arg(numbers.size())
                           .arg(bound.blocks)
                           .arg(bound.method == QStringLiteral("Schönheim") ? QStringLiteral("Schönheim")
                                                                            : QStringLiteral("conteggio"))
                           .arg(italian.toString(stats::binomial(int(numbers.size()), k)));
        text += proof.proved()
                    ? QStringLiteral("Prova: tutte le %1 combinazioni di %2 numeri verificate, ognuna ha almeno %3 "
                                     "numeri in un blocco.<br>")
                          .arg(italian.toString(proof.sets))
                          .arg(p)
                          .arg(t)
                    : QStringLiteral("Garanzia non provata: %1 scoperta.<br>")
                          .arg(stats::LottoSystem::blockText(proof.firstUnmet));
        text += QStringLiteral("Costo: %1 € per ruota a 1 € per blocco.<br>").arg(system.blocks.size());
        QStringList sorti;
        for (const stats::SystemSorteChance &chance : chances) {
            const double gross = stats::expectedReturnPerEuro(rates, chance.sorte);
            sorti << QStringLiteral("%1 %2 (resa media per euro %3 lorda, %4 netta)")
                         .arg(stats::sorteName(chance.sorte), percentText(chance.chance()),
                              italian.toString(gross, 'f', 3),
                              italian.toString(gross * (1 - rates.withholdingBasisPoints / 10000.0), 'f', 3));
        }
        text += QStringLiteral("Probabilità che almeno un blocco vinca, in un'estrazione su una ruota: ") + sorti.join(QStringLiteral("; "))
                + QLatin1Char('.');
        built->summary = text;
    } catch (const BuildingStopped &) {
        return nullptr;
    } catch (const Error &) {
        // What the library refuses beyond the checks of the view: a system too large to build.
        built->rows.clear();
        built->summary = QStringLiteral("Il sistema è troppo grande: meno numeri, oppure un'altra garanzia.");
    } catch (const std::bad_alloc &) {
        built->rows.clear();
        built->summary = QStringLiteral("Il sistema è troppo grande: meno numeri, oppure un'altra garanzia.");
    }
    return built;
}

} // namespace quintavio
