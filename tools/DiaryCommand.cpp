#include "tools/DiaryCommand.h"

#include "common/InputError.h"
#include "diary/DiaryFollowing.h"
#include "diary/ForecastDiary.h"
#include "stats/Combination.h"
#include "stats/DiaryLedger.h"
#include "stats/ForecastCheck.h"
#include "stats/PrizeTable.h"
#include "tools/ChanceText.h"
#include "tools/CommandLine.h"
#include "tools/Console.h"
#include "tools/StakeText.h"
#include "tools/StatsArchive.h"

#include <QDateTime>

namespace quintavio {

namespace {

// The options of the command, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option wheel = Command::wheelOption(QStringLiteral("none; needed by add"));
const Command::Option sorte{.name = QStringLiteral("sorte"),
                            .valueName = QStringLiteral("S"),
                            .description = QStringLiteral("A sorte played: estratto, ambo, terno, quaterna, cinquina "
                                                          "(or 1 to 5). Repeated or a comma list."),
                            .repeatable = true};
const Command::Option colpi{.name = QStringLiteral("colpi"),
                            .valueName = QStringLiteral("C"),
                            .description = QStringLiteral("The draws the forecast is played for.")};
const Command::Option stake{.name = QStringLiteral("stake"),
                            .valueName = QStringLiteral("STAKE"),
                            .description = QStringLiteral("Euros on each sorte for each colpo: one amount for every "
                                                          "sorte, or one per sorte as ambo=2,terno=1,quaterna=0.50.")};
const Command::Option from{.name = QStringLiteral("from"),
                            .valueName = QStringLiteral("DATE"),
                            .description = QStringLiteral("Colpo 1 is the draw of this day or the first after it.")};
const Command::Option note{.name = QStringLiteral("note"),
                            .valueName = QStringLiteral("TEXT"),
                            .description = QStringLiteral("A note kept with the entry.")};
const Command::Option csv = Command::csvOption(QStringLiteral("id,created,numbers,wheels,sorte,colpi,stake,status,colpo,hit_date,"
                                                    "gross,net (list)"));
} // namespace option

constexpr int kLedgerRounds = diaryLedgerRounds;

QString joined(const std::vector<int> &numbers, QChar separator)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(separator);
}

QString wheelsText(const std::vector<int> &wheels)
{
    QStringList codes;
    for (int w : wheels)
        codes << stats::wheelCode(w);
    return codes.join(QLatin1Char(' '));
}

int addEntry(const CommandLine &line)
{
    DiaryEntry entry;
    const QStringList arguments = line.arguments().mid(1);
    for (const QString &argument : arguments) {
        const std::vector<int> some = stats::Combination::parseNumbers(argument);
        entry.numbers.insert(entry.numbers.end(), some.begin(), some.end());
    }
    if (!line.isSet(option::wheel))
        throw InputError(QStringLiteral("--wheel WHEEL is needed: the wheels the forecast is played on"));
    entry.wheels = line.wheels(option::wheel, {});
    if (!line.isSet(option::colpi))
        throw InputError(QStringLiteral("--colpi C is needed: the draws the forecast is played for"));
    entry.colpi = line.positiveNumber(option::colpi);
    if (!line.isSet(option::sorte))
        throw InputError(QStringLiteral("--sorte S is needed: estratto, ambo, terno, quaterna or cinquina"));
    std::map<int, long long> sorti;
    for (const QString &value : line.values(option::sorte)) {
        for (const QString &word : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int sorte = stake_text::sorteNamed(word);
            if (sorte == 0)
                throw InputError(QStringLiteral("--sorte \"%1\" is not estratto, ambo, terno, quaterna or cinquina").arg(word));
            if (sorte > int(entry.numbers.size()))
                throw InputError(QStringLiteral("--sorte %1 with %2 numbers: too few numbers for it")
                                     .arg(stats::sorteName(sorte))
                                     .arg(entry.numbers.size()));
            sorti[sorte] = 0;
        }
    }
    if (!line.isSet(option::stake))
        throw InputError(QStringLiteral("--stake STAKE is needed: one amount for each sorte, or ambo=2,terno=1"));
    entry.stakes = stake_text::sorteStakes(option::stake.name, line.value(option::stake), sorti);
    const QDate today = QDate::currentDate();
    // From a day: the draw of that day is colpo 1.
    entry.after = line.isSet(option::from) ? line.date(option::from).addDays(-1) : today;
    entry.note = line.value(option::note);
    entry.created = QDateTime::currentDateTimeUtc();

    stats::Forecast forecast{entry.numbers, entry.wheels, entry.after, entry.colpi};
    stats::refuseUncheckableForecast(forecast);
    std::sort(entry.numbers.begin(), entry.numbers.end());
    stats::prizeRatesFor(entry.after.addDays(1));

    ForecastDiary diary;
    const qint64 id = diary.add(entry);
    console::printLine(QStringLiteral("Entry %1 added to %2: %3 on %4, %5 from the first draw after %6.")
                           .arg(id)
                           .arg(diary.path(), joined(entry.numbers, QLatin1Char(' ')),
                                wheelsText(stats::playedWheels(entry.wheels)),
                                console::counted(entry.colpi, QStringLiteral("colpo")).replace(QLatin1String("colpos"),
                                                                                                 QLatin1String("colpi")),
                                entry.after.toString(Qt::ISODate)));
    return 0;
}

// Every sorte of every entry, followed through the archive as it stands.
std::vector<DiarySorteLine> followed(const std::vector<DiaryEntry> &entries)
{
    if (entries.empty())
        return {};
    const ArchiveHistory history = readStatsArchive(diaryWheels(entries));
    return followDiary(history.draws, entries);
}

QString statusWord(stats::SorteStatus status)
{
    return status == stats::SorteStatus::Won ? QStringLiteral("won")
           : status == stats::SorteStatus::Lost ? QStringLiteral("lost")
                                                : QStringLiteral("open");
}

int listEntries(const CommandLine &line)
{
    ForecastDiary diary;
    const std::vector<DiaryEntry> entries = diary.entries();
    const std::vector<DiarySorteLine> lines = followed(entries);
    QString out;
    if (line.isSet(option::csv)) {
        out = QStringLiteral("id,created,numbers,wheels,sorte,colpi,stake,status,colpo,hit_date,gross,net\n");
        for (const DiarySorteLine &l : lines) {
            const bool won = l.status == stats::SorteStatus::Won;
            out += console::csvLine({QString::number(l.entry->id), l.entry->created.toString(Qt::ISODate),
                                     joined(l.entry->numbers, QLatin1Char('-')), wheelsText(l.entry->wheels),
                                     stats::sorteName(l.sorte), QString::number(l.entry->colpi),
                                     stake_text::euros(l.play.stakeCents), statusWord(l.status),
                                     won ? QString::number(l.colpo) : QString(),
                                     won ? l.hitDate.toString(Qt::ISODate) : QString(), stake_text::euros(l.gross),
                                     stake_text::euros(l.net)});
        }
        console::write(out.toUtf8());
        return 0;
    }
    if (entries.empty()) {
        console::printLine(QStringLiteral("The diary %1 holds no forecast.").arg(diary.path()));
        return 0;
    }
    const DiaryEntry *shown = nullptr;
    for (const DiarySorteLine &l : lines) {
        if (l.entry != shown) {
            shown = l.entry;
            out += QStringLiteral("%1  %2 on %3, %4 colpi after %5%6\n")
                       .arg(l.entry->id)
                       .arg(joined(l.entry->numbers, QLatin1Char(' ')), wheelsText(l.entry->wheels))
                       .arg(l.entry->colpi)
                       .arg(l.entry->after.toString(Qt::ISODate),
                            l.entry->note.isEmpty() ? QString() : QStringLiteral("  (%1)").arg(l.entry->note));
        }
        QString text = QStringLiteral("    %1 %2 EUR  ").arg(stats::sorteName(l.sorte), -9).arg(stake_text::euros(l.play.stakeCents));
        if (l.status == stats::SorteStatus::Won)
            text += QStringLiteral("won at colpo %1, %2 on %3: gross %4 EUR, net %5 EUR")
                        .arg(l.colpo)
                        .arg(l.hitDate.toString(Qt::ISODate), l.hitWheels, stake_text::euros(l.gross), stake_text::euros(l.net));
        else if (l.status == stats::SorteStatus::Lost)
            text += QStringLiteral("lost");
        else
            text += QStringLiteral("open: %1 left").arg(l.colpiLeft == 1 ? QStringLiteral("1 colpo")
                                                                            : QStringLiteral("%1 colpi").arg(l.colpiLeft));
        out += text + QLatin1Char('\n');
    }
    console::write(out.toUtf8());
    return 0;
}

int ledger(const CommandLine &)
{
    ForecastDiary diary;
    const std::vector<DiaryEntry> entries = diary.entries();
    const std::vector<DiarySorteLine> lines = followed(entries);
    const DiaryBalance balance = diaryBalance(lines, kLedgerRounds);
    const long long staked = balance.staked, gross = balance.gross, net = balance.net;
    const double fairMean = balance.fairMean, chance = balance.chance;
    QString out = QStringLiteral("Ledger of %1 (%2 played)\n")
                      .arg(console::counted(qint64(entries.size()), QStringLiteral("forecast")),
                           console::counted(qint64(lines.size()), QStringLiteral("sorte")).replace(QLatin1String("sortes"), QLatin1String("sorti")));
    out += QStringLiteral("Staked:     %1 EUR (each sorte on every colpo played until it was won or its colpi ended)\n")
               .arg(stake_text::euros(staked));
    out += QStringLiteral("Gross won:  %1 EUR\nNet won:    %2 EUR (after the withholding)\nBalance:    %3 EUR (net won "
                          "less staked)\n")
               .arg(stake_text::euros(gross), stake_text::euros(net), stake_text::euros(net - staked));
    out += QStringLiteral("A fair draw, same entries and colpi: %1 EUR gross on average\n")
               .arg(stake_text::euros(qint64(std::llround(fairMean))));
    out += gross > 0 ? QStringLiteral("Chance of winning %1 EUR or more by chance alone: %2 (%3; a seeded simulation of "
                                      "%4 rounds)\n")
                           .arg(stake_text::euros(gross), QString::number(chance, 'f', 4), chance_text::oneIn(chance))
                           .arg(kLedgerRounds)
                     : QStringLiteral("Nothing won: chance alone does at least as well every time.\n");
    console::write(out.toUtf8());
    return 0;
}

} // namespace

DiaryCommand::DiaryCommand()
    : Command({.name = QStringLiteral("diary"),
               .aliases = {QStringLiteral("diario")},
               .summary = QStringLiteral("Keep forecasts in a diary and follow them through the draws as they "
                                         "arrive: add, list, remove, and a ledger of what was staked and won beside "
                                         "chance."),
               .description = QStringLiteral(
                   "ACTION is one of:\n"
                   "  add NUMBERS --wheel W... --sorte S... --colpi C --stake STAKE [--from D] [--note TEXT]: keeps a "
                   "forecast; colpo 1 is the first draw after today, or the draw of --from.\n"
                   "  list [--csv]: every entry with each sorte played as the archive stands now: won (colpo, date, "
                   "wheels, gross and net win), open (colpi left) or lost.\n"
                   "  remove ID: forgets an entry.\n"
                   "  ledger: what was staked (each sorte on every colpo played until it was won or its colpi ended), "
                   "gross and net won, the mean gross win of a fair draw for the same entries, and the chance of "
                   "winning at least as much by chance alone.\n"
                   "The diary is an SQLite file in the user's data folder ($XDG_DATA_HOME/quintavio/diary.sqlite, by "
                   "default ~/.local/share/quintavio), never in the archive."),
               .options = {option::wheel, option::sorte, option::colpi, option::stake, option::from, option::note,
                           option::csv},
               .arguments = {{.name = QStringLiteral("ACTION"), .description = QStringLiteral("add, list, remove or ledger.")},
                             {.name = QStringLiteral("ARGUMENT"),
                              .description = QStringLiteral("add: the numbers (1 to 10 of them); remove: the entry's id."),
                              .optional = true,
                              .repeatable = true}},
               .notes = QStringLiteral("Wins are paid at the prizes of the draw's date, less the withholding of that "
                                       "date. The chance by chance alone is a seeded simulation of 100,000 rounds: in "
                                       "each, every sorte of every entry is won with the fair draw's chance within the "
                                       "colpi it was played, its win drawn from the fair draw's wins of one colpo.")})
{
}

int DiaryCommand::run(const CommandLine &line) const
{
    const QString action = line.arguments().value(0).toLower();
    if (action == QLatin1String("add") || action == QLatin1String("aggiungi"))
        return addEntry(line);
    if (action == QLatin1String("list") || action == QLatin1String("elenco"))
        return listEntries(line);
    if (action == QLatin1String("ledger") || action == QLatin1String("bilancio"))
        return ledger(line);
    if (action == QLatin1String("remove") || action == QLatin1String("togli")) {
        bool ok = false;
        const qint64 id = line.arguments().value(1).toLongLong(&ok);
        if (!ok || id < 1 || line.arguments().size() != 2)
            throw InputError(QStringLiteral("remove takes the id of one entry, a whole number (see diary list)"));
        ForecastDiary diary;
        if (!diary.remove(id))
            throw InputError(QStringLiteral("the diary %1 holds no entry %2").arg(diary.path()).arg(id));
        console::printLine(QStringLiteral("Entry %1 removed from %2.").arg(id).arg(diary.path()));
        return 0;
    }
    throw InputError(QStringLiteral("\"%1\" is not add, list, remove or ledger").arg(line.arguments().value(0)));
}

} // namespace quintavio
