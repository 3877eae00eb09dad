#include "draws/DrawMerger.h"

#include "common/MessageDate.h"
#include "common/WheelNames.h"
#include "draws/LottoCalendar.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace quintavio {

namespace {

QString fiveText(const DrawnFive &five, bool drawn)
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
    return showDate ? QStringLiteral("%1 on %2").arg(numbers, messageDate(date)) : numbers;
}

// Where the file gives a wheel of its draw, or the draw's first line for a wheel it lacks.
QString whereInFile(const Draw &f, int wheel, const DrawHistory &history)
{
    int location = f.wheels[std::size_t(wheel)].line;
    if (location == 0) {
        for (int w = 0; w < wheelCount; ++w) {
            const int l = f.wheels[std::size_t(w)].line;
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
    QList<int> lacking;     // wheels with numbers in the archive that the file lacks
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
            const DrawnFive &heldFive = h.draw.wheels[s].numbers;
            const DrawnFive &fileFive = f.wheels[s].numbers;
            if (heldFive != fileFive || dateDiffers)
                c.conflicts << difference(f, w, withDate(fiveText(heldFive, true), h.draw.dateOf(w), dateDiffers),
                                          withDate(fiveText(fileFive, true), f.dateOf(w), dateDiffers), history);
            else if (h.undated[s])
                c.completes = true;
        } else if (heldDrawn) {
            // A file without a wheel is no evidence that the wheel was not drawn.
            c.lacking << w;
            c.completes = c.completes || h.undated[s];
        } else if (fileDrawn || h.undated[s]) {
            c.completes = true;
        }
    }
    // The national wheel is dated with its draw.
    const DrawnFive &heldNational = h.draw.wheels[nationalWheelIndex].numbers;
    const DrawnFive &fileNational = f.wheels[nationalWheelIndex].numbers;
    if (h.draw.hasNational() && f.hasNational()) {
        if (heldNational != fileNational)
            c.conflicts << difference(f, nationalWheelIndex, fiveText(heldNational, true), fiveText(fileNational, true),
                                      history);
    } else if (h.draw.hasNational()) {
        c.lacking << nationalWheelIndex;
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
            if (h.draw.wheels[s].numbers != f.wheels[s].numbers)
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
    QHash<qint64, std::size_t> byWheelDate; // wheels drawn a day or two apart from their draw
    QHash<int, std::vector<std::size_t>> undatedByYear;
    auto wheelDateKey = [](int wheel, const QDate &date) { return date.toJulianDay() * wheelsWithNational + wheel; };
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (!held[i].dated) {
            undatedByYear[held[i].draw.year].push_back(i);
            continue;
        }
        byDate.insert(held[i].draw.date.toJulianDay(), i);
        for (int w = 0; w < wheelCount; ++w) {
            const WheelDraw &own = held[i].draw.wheels[std::size_t(w)];
            if (own.drawn && own.dateApart.isValid())
                byWheelDate.insert(wheelDateKey(w, own.dateApart), i);
        }
    }
    // A file of some wheels only (one wheel's history, say) gives a wheel drawn apart
    // from the rest of its draw under the wheel's own date: it joins the held draw whose
    // wheels it holds carry the same dates.
    auto byOwnDates = [&](const Draw &f) -> const std::size_t * {
        const std::size_t *found = nullptr;
        for (int w = 0; w < wheelCount; ++w) {
            if (!f.drawn(w))
                continue;
            const auto it = byWheelDate.constFind(wheelDateKey(w, f.dateOf(w)));
            if (it == byWheelDate.cend() || (found && *found != *it))
                return nullptr;
            found = &*it;
        }
        return found && !m.fileOf[*found] ? found : nullptr;
    };
    for (const Draw &f : history.draws) {
        const auto found = byDate.constFind(f.date.toJulianDay());
        if (found != byDate.cend()) {
            m.fileOf[*found] = &f;
            continue;
        }
        if (const std::size_t *own = byOwnDates(f)) {
            m.fileOf[*own] = &f;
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

// The held draw with the wheels the file gives: their numbers, and their dates apart
// from the draw's. A held draw without a date takes the file's.
void overlay(MergedDraw &m, const HeldDraw &h, const Draw &f)
{
    Draw &d = m.draw;
    if (!h.dated)
        d.date = f.date;
    for (int w = 0; w < wheelCount; ++w) {
        const auto s = std::size_t(w);
        if (!f.drawn(w))
            continue;
        d.wheels[s] = f.wheels[s];
        d.wheels[s].dateApart = f.dateOf(w) == d.date ? QDate() : f.dateOf(w);
    }
    if (f.hasNational())
        d.wheels[nationalWheelIndex] = f.wheels[nationalWheelIndex];
    m.undated = {};
}

// The wheels of the archive that the file lacks, kept: counted, and listed when `listed`.
void keepLacking(const Comparison &c, const HeldDraw &h, const Draw &f, const DrawHistory &history, bool listed,
                 MergeReport &report)
{
    for (int w : c.lacking) {
        const bool national = w == nationalWheelIndex;
        report.wheelsNotInFile += !national;
        // A file without any national wheel says nothing of it.
        if (listed && (!national || history.nationalRead > 0))
            report.keptWheels << difference(f, w, fiveText(h.draw.wheels[std::size_t(w)].numbers, true),
                                            fiveText({}, false), history);
    }
}

// A joined draw without conflicts: the archive's draw completed with the file's.
void takeAgreeing(MergedDraw &m, const HeldDraw &h, const Draw &f, const Comparison &c, const DrawHistory &history,
                  MergeReport &report)
{
    overlay(m, h, f);
    keepLacking(c, h, f, history, false, report);
    if (c.completes) {
        ++report.completed;
        report.writtenDraws.insert(f.date);
    } else {
        ++report.alreadyHeld;
    }
}

// ConflictPolicy::PreferFile: the file's numbers replace the archive's wherever the file
// has them, and the wheels it lacks stay; every row that changes is listed, and every
// wheel kept.
void takeFile(MergedDraw &m, const HeldDraw &h, const Draw &f, const Comparison &c, const DrawHistory &history,
              MergeReport &report)
{
    report.writtenDraws.insert(f.date);
    const Draw kept = m.draw;
    overlay(m, h, f);
    keepLacking(c, h, f, history, true, report);
    for (int w = 0; w < wheelsWithNational; ++w) {
        const bool national = w == nationalWheelIndex;
        const bool wasDrawn = kept.drawn(w);
        const bool isDrawn = m.draw.drawn(w);
        const DrawnFive &was = kept.wheels[std::size_t(w)].numbers;
        const DrawnFive &is = m.draw.wheels[std::size_t(w)].numbers;
        const bool dateDiffers =
            !national && !h.undated[std::size_t(w)] && wasDrawn && isDrawn && kept.dateOf(w) != m.draw.dateOf(w);
        if (wasDrawn == isDrawn && (!isDrawn || was == is) && !dateDiffers)
            continue;
        report.replaced << difference(f, w, withDate(fiveText(was, wasDrawn), kept.dateOf(w), dateDiffers),
                                      withDate(fiveText(is, isDrawn), m.draw.dateOf(w), dateDiffers), history);
    }
}

// ConflictPolicy::PreferArchive (and Refuse, whose result is not written): the archive's
// numbers stay; the file adds the wheels the archive lacks, and its dates to rows without.
void keepArchive(MergedDraw &m, const HeldDraw &h, const Draw &f, MergeReport &report)
{
    ++report.keptFromArchive;
    if (!h.dated)
        m.draw.date = f.date;
    for (int w = 0; w < wheelCount; ++w) {
        const auto s = std::size_t(w);
        if (m.draw.drawn(w) || !f.drawn(w))
            continue;
        m.draw.wheels[s] = f.wheels[s];
        m.draw.wheels[s].dateApart = f.dateOf(w) == m.draw.date ? QDate() : f.dateOf(w);
        m.undated[s] = false;
        report.writtenDraws.insert(f.date);
    }
    if (!m.draw.hasNational() && f.hasNational()) {
        m.draw.wheels[nationalWheelIndex] = f.wheels[nationalWheelIndex];
        report.writtenDraws.insert(f.date);
    }
    for (int w = 0; w < wheelCount; ++w) {
        const auto s = std::size_t(w);
        if (!m.undated[s])
            continue;
        m.undated[s] = false;
        report.writtenDraws.insert(f.date);
        const bool sameNumbers = m.draw.drawn(w) && f.drawn(w) && m.draw.wheels[s].numbers == f.wheels[s].numbers;
        m.draw.wheels[s].dateApart = sameNumbers ? f.wheels[s].dateApart : QDate();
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
        .arg(messageDate(d.date), d.wheelName, archiveWord, d.archive, fileWord, d.file,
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
        const QDate date = h.dated || !f ? h.draw.date : f->date;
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
                takeAgreeing(m, h, *f, c, history, report);
            } else {
                ++report.conflictingDraws;
                report.conflicts << c.conflicts;
                if (policy == ConflictPolicy::PreferFile)
                    takeFile(m, h, *f, c, history, report);
                else
                    keepArchive(m, h, *f, report);
                if (policy != ConflictPolicy::PreferFile)
                    keepLacking(c, h, *f, history, false, report);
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
