#include "draws/DrawMerger.h"

#include "draws/LottoCalendar.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace quintavio {

namespace {

QString slashDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString fiveText(const Five &five, bool drawn)
{
    if (!drawn)
        return QStringLiteral("- - - - -");
    QStringList parts;
    for (int n : five)
        parts << QString::number(n);
    return parts.join(QLatin1Char(' '));
}

QString withDate(const QString &numbers, const QDate &date, bool showDate)
{
    return showDate ? QStringLiteral("%1 on %2").arg(numbers, slashDate(date)) : numbers;
}

QString wheelName(int wheel)
{
    const std::string_view name = wheel == wheelCount ? nationalWheel.name : tenWheels[std::size_t(wheel)].name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Where the file gives a wheel of its draw, or the draw's first line for a wheel it lacks.
QString whereInFile(const Draw &f, int wheel, const DrawHistory &history)
{
    int location = wheel == wheelCount ? f.nationalLine : f.line[std::size_t(wheel)];
    if (location == 0) {
        for (int l : f.line) {
            if (l != 0 && (location == 0 || l < location))
                location = l;
        }
    }
    return history.where(location);
}

WheelDifference difference(const Draw &f, int wheel, const QString &archive, const QString &file,
                           const DrawHistory &history)
{
    WheelDifference d;
    d.date = f.date;
    d.wheel = wheel;
    d.wheelName = wheelName(wheel);
    d.archive = archive;
    d.file = file;
    d.where = whereInFile(f, wheel, history);
    return d;
}

// How a held draw and the file's draw joined with it differ.
struct Comparison
{
    QList<WheelDifference> conflicts;
    bool completes = false; // the file adds wheels, the national wheel or dates
};

Comparison compare(const HeldDraw &h, const Draw &f, const DrawHistory &history)
{
    Comparison c;
    for (int w = 0; w < wheelCount; ++w) {
        const auto s = std::size_t(w);
        const bool heldDrawn = h.draw.drawn(w);
        const bool fileDrawn = f.drawn(w);
        if (heldDrawn && fileDrawn) {
            const bool dateDiffers = !h.undated[s] && h.draw.dateOf(w) != f.dateOf(w);
            if (h.draw.numbers[s] != f.numbers[s] || dateDiffers)
                c.conflicts << difference(f, w, withDate(fiveText(h.draw.numbers[s], true), h.draw.dateOf(w), dateDiffers),
                                          withDate(fiveText(f.numbers[s], true), f.dateOf(w), dateDiffers), history);
            else if (h.undated[s])
                c.completes = true;
        } else if (heldDrawn) {
            c.conflicts << difference(f, w, fiveText(h.draw.numbers[s], true), fiveText({}, false), history);
        } else if (fileDrawn || h.undated[s]) {
            c.completes = true;
        }
    }
    if (h.draw.hasNational() && f.hasNational()) {
        if (h.draw.national != f.national)
            c.conflicts << difference(f, wheelCount, fiveText(h.draw.national, true), fiveText(f.national, true), history);
    } else if (h.draw.hasNational()) {
        if (history.nationalRead > 0 && f.date >= LottoCalendar::firstDraw(wheelCount))
            c.conflicts << difference(f, wheelCount, fiveText(h.draw.national, true), fiveText({}, false), history);
    } else if (f.hasNational()) {
        c.completes = true;
    }
    return c;
}

// Under the same five wheels at least, with the same numbers wherever both have them: the
// file's draw that an undated draw of an older archive is.
bool sameContent(const HeldDraw &h, const Draw &f)
{
    if (h.draw.year != f.year)
        return false;
    int common = 0;
    for (int w = 0; w < wheelCount; ++w) {
        const auto s = std::size_t(w);
        if (h.draw.drawn(w) && f.drawn(w)) {
            if (h.draw.numbers[s] != f.numbers[s])
                return false;
            ++common;
        }
    }
    return common >= std::min(5, std::max(1, std::min(h.draw.drawnWheelCount(), f.drawnWheelCount())));
}

// Which file's draw each held draw is joined with, and the file's draws that join none.
struct Matches
{
    std::vector<const Draw *> fileOf; // per held draw, or nullptr
    std::vector<const Draw *> fresh;  // in the file's order, oldest first
};

Matches match(const std::vector<HeldDraw> &held, const DrawHistory &history)
{
    Matches m;
    m.fileOf.assign(held.size(), nullptr);
    QHash<qint64, std::size_t> byDate;
    QHash<int, std::vector<std::size_t>> undatedByYear;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (held[i].dated)
            byDate.insert(held[i].draw.date.toJulianDay(), i);
        else
            undatedByYear[held[i].draw.year].push_back(i);
    }
    for (const Draw &f : history.draws) {
        const auto found = byDate.constFind(f.date.toJulianDay());
        if (found != byDate.cend()) {
            m.fileOf[*found] = &f;
            continue;
        }
        bool matched = false;
        const auto candidates = undatedByYear.constFind(f.year);
        if (candidates != undatedByYear.cend()) {
            for (std::size_t i : *candidates) {
                if (!m.fileOf[i] && sameContent(held[i], f)) {
                    m.fileOf[i] = &f;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            m.fresh.push_back(&f);
    }
    return m;
}

// A joined draw without conflicts: the file's draw, with what the archive has beyond it.
void takeAgreeing(MergedDraw &m, const Draw &f, bool completes, MergeReport &report)
{
    const Draw kept = m.draw;
    m.draw = f;
    if (kept.hasNational() && !f.hasNational()) {
        m.draw.national = kept.national;
        m.draw.nationalLine = kept.nationalLine;
    }
    m.undated = {};
    if (completes) {
        ++report.completed;
        report.writtenDraws.insert(f.date);
    } else {
        ++report.alreadyHeld;
    }
}

// ConflictPolicy::PreferFile: the file's draw replaces the archive's; every row that
// changes is listed.
void takeFile(MergedDraw &m, const HeldDraw &h, const Draw &f, const DrawHistory &history, MergeReport &report)
{
    report.writtenDraws.insert(f.date);
    const Draw kept = m.draw;
    m.draw = f;
    if (history.nationalRead == 0 && kept.hasNational()) {
        m.draw.national = kept.national;
        m.draw.nationalLine = kept.nationalLine;
    }
    m.undated = {};
    for (int w = 0; w <= wheelCount; ++w) {
        const bool national = w == wheelCount;
        const bool wasDrawn = national ? kept.hasNational() : kept.drawn(w);
        const bool isDrawn = national ? m.draw.hasNational() : m.draw.drawn(w);
        const Five &was = national ? kept.national : kept.numbers[std::size_t(w)];
        const Five &is = national ? m.draw.national : m.draw.numbers[std::size_t(w)];
        const bool dateDiffers =
            !national && !h.undated[std::size_t(w)] && wasDrawn && isDrawn && kept.dateOf(w) != m.draw.dateOf(w);
        if (wasDrawn == isDrawn && (!isDrawn || was == is) && !dateDiffers)
            continue;
        const int dated = std::min(w, wheelCount - 1);
        report.replaced << difference(f, w, withDate(fiveText(was, wasDrawn), kept.dateOf(dated), dateDiffers),
                                      withDate(fiveText(is, isDrawn), m.draw.dateOf(dated), dateDiffers), history);
    }
}

// ConflictPolicy::PreferArchive (and Refuse, whose result is not written): the archive's
// draw stays; only rows without a date get the file's.
void keepArchive(MergedDraw &m, const HeldDraw &h, const Draw &f, MergeReport &report)
{
    ++report.keptFromArchive;
    if (!h.dated)
        m.draw.date = f.date;
    for (int w = 0; w < wheelCount; ++w) {
        const auto s = std::size_t(w);
        if (!m.undated[s])
            continue;
        m.undated[s] = false;
        report.writtenDraws.insert(f.date);
        m.draw.wheelDate[s] =
            m.draw.drawn(w) && f.drawn(w) && m.draw.numbers[s] == f.numbers[s] ? f.wheelDate[s] : QDate();
    }
}

// CONCORSO by the one rule; the years it changes in the archive, and where the file's own
// numbers differ from it.
void number(std::vector<MergedDraw> &merged, const std::vector<HeldDraw> &held, bool fileNumbered, MergeReport &report)
{
    QSet<int> renumbered;
    QSet<int> fileDiffers;
    int year = 0;
    int rank = 0;
    for (MergedDraw &m : merged) {
        Draw &d = m.draw;
        if (d.date.isValid())
            d.year = d.date.year();
        rank = d.year == year ? rank + 1 : 1;
        year = d.year;
        d.number = LottoCalendar::drawNumber(d.year, rank, d.date);
        if (m.held >= 0 && held[std::size_t(m.held)].draw.number != d.number)
            renumbered.insert(d.year);
        if (fileNumbered && m.file && m.file->number != d.number)
            fileDiffers.insert(d.year);
    }
    report.renumberedYears = renumbered.values();
    std::sort(report.renumberedYears.begin(), report.renumberedYears.end());
    report.fileNumbersDiffer = fileDiffers.values();
    std::sort(report.fileNumbersDiffer.begin(), report.fileNumbersDiffer.end());
}

// The added draws: the first and last, the wheels they lack, the national wheel gained.
void countAdded(const std::vector<MergedDraw> &merged, const std::vector<HeldDraw> &held, MergeReport &report)
{
    for (const MergedDraw &m : merged) {
        if (m.draw.hasNational() && (m.held < 0 || !held[std::size_t(m.held)].draw.hasNational()))
            ++report.nationalAdded;
        if (m.held >= 0)
            continue;
        if (!report.firstAdded.date.isValid())
            report.firstAdded = m.draw;
        report.lastAdded = m.draw;
        bool incomplete = false;
        for (int w = 0; w < wheelCount; ++w) {
            if (!LottoCalendar::wheelExisted(w, m.draw.date))
                ++report.addedBeforeWheel[w];
            else
                incomplete = incomplete || !m.draw.drawn(w);
        }
        if (incomplete)
            ++report.incompleteByYear[m.draw.year];
    }
    report.drawsHeld = qint64(merged.size());
}

} // namespace

QString differenceText(const WheelDifference &d, const QString &archiveWord, const QString &fileWord)
{
    return QStringLiteral("%1 %2: %3 %4, %5 %6%7")
        .arg(slashDate(d.date), d.wheelName, archiveWord, d.archive, fileWord, d.file,
             d.where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(d.where));
}

MergedArchive DrawMerger::merge(const std::vector<HeldDraw> &held, const DrawHistory &history, ConflictPolicy policy)
{
    MergedArchive result;
    MergeReport &report = result.report;
    const Matches matches = match(held, history);
    const std::vector<const Draw *> &fresh = matches.fresh;

    // The archive after the merge, in date order: the held draws, with the file's new ones
    // where their dates put them.
    std::vector<MergedDraw> &merged = result.draws;
    merged.reserve(held.size() + fresh.size());
    std::size_t next = 0;
    auto addFresh = [&](std::size_t heldSoFar) {
        const Draw &f = *fresh[next++];
        MergedDraw m;
        m.draw = f;
        m.file = &f;
        merged.push_back(m);
        ++report.added;
        report.writtenDraws.insert(f.date);
        if (heldSoFar == 0 && !held.empty())
            ++report.addedBefore;
        else if (heldSoFar < held.size())
            ++report.addedBetween;
    };
    for (std::size_t i = 0; i < held.size(); ++i) {
        const HeldDraw &h = held[i];
        const Draw *f = matches.fileOf[i];
        const QDate date = f ? f->date : h.draw.date;
        if (date.isValid()) {
            while (next < fresh.size() && fresh[next]->date < date)
                addFresh(i);
        }
        MergedDraw m;
        m.held = int(i);
        m.file = f;
        m.draw = h.draw;
        m.undated = h.undated;
        if (f) {
            const Comparison c = compare(h, *f, history);
            if (c.conflicts.isEmpty()) {
                takeAgreeing(m, *f, c.completes, report);
            } else {
                ++report.conflictingDraws;
                report.conflicts << c.conflicts;
                if (policy == ConflictPolicy::PreferFile)
                    takeFile(m, h, *f, history, report);
                else
                    keepArchive(m, h, *f, report);
            }
        }
        merged.push_back(m);
    }
    while (next < fresh.size())
        addFresh(held.size());
    if (!report.conflicts.isEmpty() && policy == ConflictPolicy::Refuse) {
        result.refused = true;
        return result;
    }
    number(merged, held, history.numbered, report);
    countAdded(merged, held, report);
    return result;
}

} // namespace quintavio
