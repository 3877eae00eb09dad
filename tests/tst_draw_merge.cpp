// The merge of a file's draws into the archive's, on draws in memory: which draws join,
// which are added, what each conflict policy keeps, and what the report says. Both sides
// are written as the official history text and read by the draw-file reader.

#include "common/WheelNames.h"
#include "draws/DrawFileReader.h"
#include "draws/DrawMerger.h"

#include <QTest>

using namespace quintavio;

namespace {

// The draws of a text in the official format; false, with the reader's message, on bad input.
bool read(const QByteArray &text, const QString &name, DrawHistory &history)
{
    try {
        history = DrawFileReader::readText(text, name);
        return true;
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return false;
    }
}

// The archive's draws as the importer reads them from tables: every row dated, or (an
// archive made before dates were kept) none, with the draw numbers the text gives.
std::vector<HeldDraw> heldDraws(const DrawHistory &history, bool undated)
{
    std::vector<HeldDraw> held;
    for (Draw draw : history.draws) {
        HeldDraw h;
        for (WheelDraw &own : draw.wheels) {
            own.line = 0;
            if (undated)
                own.dateApart = QDate();
        }
        if (undated) {
            draw.date = QDate();
            h.undated.fill(true);
        }
        h.dated = !undated;
        h.draw = draw;
        held.push_back(h);
    }
    return held;
}

// "2019/2 2019-12-31 BA 21 22 23 24 25 NA 1 2 3 4 5@2020-01-01 RN 6 7 8 9 10", the rows
// without a date marked "undated".
QString drawLine(const MergedDraw &m)
{
    const Draw &d = m.draw;
    QString line = QStringLiteral("%1/%2 %3").arg(d.year).arg(d.number).arg(d.date.toString(Qt::ISODate));
    auto five = [](const DrawnFive &numbers) {
        QString text;
        for (int n : numbers)
            text += QLatin1Char(' ') + QString::number(n);
        return text;
    };
    for (int w = 0; w < wheelCount; ++w) {
        if (!d.drawn(w))
            continue;
        line += QLatin1Char(' ') + latin1Text(tenWheels[std::size_t(w)].code) + five(d.wheels[std::size_t(w)].numbers);
        if (d.wheels[std::size_t(w)].dateApart.isValid())
            line += QLatin1Char('@') + d.wheels[std::size_t(w)].dateApart.toString(Qt::ISODate);
    }
    if (d.hasNational())
        line += QStringLiteral(" RN") + five(d.wheels[nationalWheelIndex].numbers);
    if (std::find(m.undated.cbegin(), m.undated.cend(), true) != m.undated.cend())
        line += QStringLiteral(" undated");
    return line;
}

QString years(const QList<int> &list)
{
    QStringList parts;
    for (int year : list)
        parts << QString::number(year);
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char(','));
}

// The report's counts on one line.
QString counts(const MergedArchive &merged)
{
    const MergeReport &r = merged.report;
    return QStringLiteral("%1added %2 (%3 before, %4 between); identical %5; completed %6; conflicts %7 on %8 draws; "
                          "kept %9; wheels not in file %10; renumbered %11; file numbers differ %12; national added %13")
        .arg(merged.refused ? QStringLiteral("refused; ") : QString())
        .arg(r.added)
        .arg(r.addedBefore)
        .arg(r.addedBetween)
        .arg(r.alreadyHeld)
        .arg(r.completed)
        .arg(r.conflicts.size())
        .arg(r.conflictingDraws)
        .arg(r.keptFromArchive)
        .arg(r.wheelsNotInFile)
        .arg(years(r.renumberedYears), years(r.fileNumbersDiffer))
        .arg(r.nationalAdded);
}

// Every wheel listed, as the import prints it.
QStringList listed(const MergeReport &r)
{
    QStringList lines;
    for (const WheelDifference &d : r.conflicts)
        lines << QStringLiteral("conflict ") + differenceText(d, QStringLiteral("archive"), QStringLiteral("file"));
    for (const WheelDifference &d : r.replaced)
        lines << QStringLiteral("replaced ") + differenceText(d, QStringLiteral("was"), QStringLiteral("now"));
    for (const WheelDifference &d : r.keptWheels)
        lines << QStringLiteral("kept ") + differenceText(d, QStringLiteral("kept"), QStringLiteral("file"));
    return lines;
}

// Two draws of 2019 on three wheels.
const QByteArray kBase = "2019/12/28 BA 1 2 3 4 5\n2019/12/28 RM 6 7 8 9 10\n2019/12/28 VE 11 12 13 14 15\n"
                         "2019/12/31 BA 21 22 23 24 25\n2019/12/31 RM 26 27 28 29 30\n2019/12/31 VE 31 32 33 34 35\n";
const QString kSameCounts = QStringLiteral("added 0 (0 before, 0 between); identical 2; completed 0; conflicts 0 on 0 "
                                           "draws; kept 0; wheels not in file 0; renumbered -; file numbers differ -; "
                                           "national added 0");
const QStringList kBaseDraws{QStringLiteral("2019/1 2019-12-28 BA 1 2 3 4 5 RM 6 7 8 9 10 VE 11 12 13 14 15"),
                             QStringLiteral("2019/2 2019-12-31 BA 21 22 23 24 25 RM 26 27 28 29 30 VE 31 32 33 34 35")};

// Six wheels drawn on 1948/04/30, Napoli on 05/01, joined to that draw by the reader.
const QByteArray kNapoliApart = "1948/04/30 BA 1 2 3 4 5\n1948/04/30 FI 1 2 3 4 5\n1948/04/30 MI 1 2 3 4 5\n"
                                "1948/04/30 PA 1 2 3 4 5\n1948/04/30 RM 1 2 3 4 5\n1948/04/30 TO 1 2 3 4 5\n"
                                "1948/05/01 NA 63 72 76 13 77\n";

} // namespace

class TestDrawMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void merge_data();
    void merge();
    void eachDrawOnce();
};

void TestDrawMerge::merge_data()
{
    QTest::addColumn<QByteArray>("held");
    QTest::addColumn<bool>("undated");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ConflictPolicy>("policy");
    QTest::addColumn<QStringList>("draws");  // the archive after the merge
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QStringList>("listed"); // conflicts, rows replaced, wheels kept

    const auto refuse = ConflictPolicy::Refuse;
    const auto preferFile = ConflictPolicy::PreferFile;
    const auto preferArchive = ConflictPolicy::PreferArchive;

    QTest::newRow("into an empty archive")
        << QByteArray() << false << kBase << refuse << kBaseDraws
        << QStringLiteral("added 2 (0 before, 0 between); identical 0; completed 0; conflicts 0 on 0 draws; kept 0; "
                          "wheels not in file 0; renumbered -; file numbers differ -; national added 0")
        << QStringList{};
    QTest::newRow("the same draws again") << kBase << false << kBase << refuse << kBaseDraws << kSameCounts
                                          << QStringList{};
    QTest::newRow("before, between and after, renumbered")
        << kBase << false
        << QByteArray("2018/12/21 BA 1 2 3 4 5\n2019/12/30 BA 7 8 9 10 11\n2020/01/02 BA 1 2 3 4 5\n") << refuse
        << QStringList{QStringLiteral("2018/1 2018-12-21 BA 1 2 3 4 5"), kBaseDraws[0],
                       QStringLiteral("2019/2 2019-12-30 BA 7 8 9 10 11"),
                       QStringLiteral("2019/3 2019-12-31 BA 21 22 23 24 25 RM 26 27 28 29 30 VE 31 32 33 34 35"),
                       QStringLiteral("2020/1 2020-01-02 BA 1 2 3 4 5")}
        << QStringLiteral("added 3 (1 before, 1 between); identical 0; completed 0; conflicts 0 on 0 draws; kept 0; "
                          "wheels not in file 0; renumbered 2019; file numbers differ -; national added 0")
        << QStringList{};
    // The official numbering skips 36 to 53 in 2020: the draw of 05/05 is number 21 here.
    QTest::newRow("2020 numbered as officially")
        << QByteArray() << false << QByteArray("2020/03/19 BA 1 2 3 4 5\n2020/03/21 BA 6 7 8 9 10\n2020/05/05 BA 11 12 13 14 15\n")
        << refuse
        << QStringList{QStringLiteral("2020/1 2020-03-19 BA 1 2 3 4 5"), QStringLiteral("2020/2 2020-03-21 BA 6 7 8 9 10"),
                       QStringLiteral("2020/21 2020-05-05 BA 11 12 13 14 15")}
        << QStringLiteral("added 3 (0 before, 0 between); identical 0; completed 0; conflicts 0 on 0 draws; kept 0; "
                          "wheels not in file 0; renumbered -; file numbers differ -; national added 0")
        << QStringList{};
    QTest::newRow("a wheel and the national wheel completed")
        << kBase << false << kBase + "2019/12/31 NA 1 2 3 4 5\n2019/12/31 RN 9 8 7 6 5\n" << refuse
        << QStringList{kBaseDraws[0], QStringLiteral("2019/2 2019-12-31 BA 21 22 23 24 25 NA 1 2 3 4 5 RM 26 27 28 29 30 "
                                                     "VE 31 32 33 34 35 RN 9 8 7 6 5")}
        << QStringLiteral("added 0 (0 before, 0 between); identical 1; completed 1; conflicts 0 on 0 draws; kept 0; "
                          "wheels not in file 0; renumbered -; file numbers differ -; national added 1")
        << QStringList{};
    // An archive made before dates were kept, numbered as an export numbers: its draws are
    // found by their numbers and dated.
    QTest::newRow("undated archive joined by numbers")
        << kBase << true << kBase << refuse << kBaseDraws
        << QStringLiteral("added 0 (0 before, 0 between); identical 0; completed 2; conflicts 0 on 0 draws; kept 0; "
                          "wheels not in file 0; renumbered -; file numbers differ -; national added 0")
        << QStringList{};

    // Other numbers on a wheel both hold: refused, kept, or replaced.
    QByteArray other = kBase;
    other.replace("26 27 28 29 30", "26 27 28 29 31");
    const QString romaConflict =
        QStringLiteral("2019/12/31 Roma: archive 26 27 28 29 30, file 26 27 28 29 31 (file.txt:5)");
    QTest::newRow("other numbers, refused")
        << kBase << false << other << refuse << kBaseDraws
        << QStringLiteral("refused; added 0 (0 before, 0 between); identical 1; completed 0; conflicts 1 on 1 draws; "
                          "kept 1; wheels not in file 0; renumbered -; file numbers differ -; national added 0")
        << QStringList{QStringLiteral("conflict ") + romaConflict};
    QTest::newRow("other numbers, the archive's kept")
        << kBase << false << other << preferArchive << kBaseDraws
        << QStringLiteral("added 0 (0 before, 0 between); identical 1; completed 0; conflicts 1 on 1 draws; kept 1; "
                          "wheels not in file 0; renumbered -; file numbers differ -; national added 0")
        << QStringList{QStringLiteral("conflict ") + romaConflict};
    QTest::newRow("the archive's kept, the wheels it lacks added")
        << kBase << false << other + "2019/12/31 NA 1 2 3 4 5\n2019/12/31 RN 5 6 7 8 9\n" << preferArchive
        << QStringList{kBaseDraws[0], QStringLiteral("2019/2 2019-12-31 BA 21 22 23 24 25 NA 1 2 3 4 5 RM 26 27 28 29 30 "
                                                     "VE 31 32 33 34 35 RN 5 6 7 8 9")}
        << QStringLiteral("added 0 (0 before, 0 between); identical 1; completed 0; conflicts 1 on 1 draws; kept 1; "
                          "wheels not in file 0; renumbered -; file numbers differ -; national added 1")
        << QStringList{QStringLiteral("conflict ") + romaConflict};
    QTest::newRow("other numbers, the file's taken")
        << kBase << false << other << preferFile
        << QStringList{kBaseDraws[0], QStringLiteral("2019/2 2019-12-31 BA 21 22 23 24 25 RM 26 27 28 29 31 VE 31 32 33 34 35")}
        << QStringLiteral("added 0 (0 before, 0 between); identical 1; completed 0; conflicts 1 on 1 draws; kept 0; "
                          "wheels not in file 0; renumbered -; file numbers differ -; national added 0")
        << QStringList{QStringLiteral("conflict ") + romaConflict,
                       QStringLiteral("replaced 2019/12/31 Roma: was 26 27 28 29 30, now 26 27 28 29 31 (file.txt:5)")};
    // The same numbers on another date: a conflict of dates.
    QTest::newRow("a wheel dated otherwise")
        << kNapoliApart << false << QByteArray(kNapoliApart).replace("1948/05/01 NA", "1948/04/30 NA") << refuse
        << QStringList{QStringLiteral("1948/1 1948-04-30 BA 1 2 3 4 5 FI 1 2 3 4 5 MI 1 2 3 4 5 NA 63 72 76 13 77@1948-05-01 "
                                      "PA 1 2 3 4 5 RM 1 2 3 4 5 TO 1 2 3 4 5")}
        << QStringLiteral("refused; added 0 (0 before, 0 between); identical 0; completed 0; conflicts 1 on 1 draws; "
                          "kept 1; wheels not in file 0; renumbered -; file numbers differ -; national added 0")
        << QStringList{QStringLiteral("conflict 1948/04/30 Napoli: archive 63 72 76 13 77 on 1948/05/01, file 63 72 76 13 "
                                      "77 on 1948/04/30 (file.txt:7)")};

    // A file lacking a wheel is no evidence that the wheel was not drawn: no conflict,
    // and under --prefer-file the archive's wheel stays, listed as kept.
    QTest::newRow("a wheel the file lacks, kept")
        << kBase << false << QByteArray(kBase).replace("2019/12/28 VE 11 12 13 14 15\n", "") << refuse << kBaseDraws
        << QStringLiteral("added 0 (0 before, 0 between); identical 2; completed 0; conflicts 0 on 0 draws; kept 0; "
                          "wheels not in file 1; renumbered -; file numbers differ -; national added 0")
        << QStringList{};
    const QByteArray withNational = "2019/12/28 BA 1 2 3 4 5\n2019/12/28 RM 6 7 8 9 10\n2019/12/28 VE 11 12 13 14 15\n"
                                    "2019/12/28 RN 9 8 7 6 5\n2019/12/31 BA 21 22 23 24 25\n"
                                    "2019/12/31 RM 26 27 28 29 30\n2019/12/31 VE 31 32 33 34 35\n"
                                    "2019/12/31 RN 1 2 3 4 5\n";
    QTest::newRow("--prefer-file keeps the wheels the file lacks")
        << withNational << false
        << QByteArray("2019/12/28 BA 1 2 3 4 5\n2019/12/28 RM 6 7 8 9 11\n2019/12/31 BA 21 22 23 24 25\n"
                      "2019/12/31 RM 26 27 28 29 30\n2019/12/31 VE 31 32 33 34 35\n2019/12/31 RN 1 2 3 4 5\n")
        << preferFile
        << QStringList{QStringLiteral("2019/1 2019-12-28 BA 1 2 3 4 5 RM 6 7 8 9 11 VE 11 12 13 14 15 RN 9 8 7 6 5"),
                       QStringLiteral("2019/2 2019-12-31 BA 21 22 23 24 25 RM 26 27 28 29 30 VE 31 32 33 34 35 RN 1 2 3 4 5")}
        << QStringLiteral("added 0 (0 before, 0 between); identical 1; completed 0; conflicts 1 on 1 draws; kept 0; "
                          "wheels not in file 1; renumbered -; file numbers differ -; national added 0")
        << QStringList{QStringLiteral("conflict 2019/12/28 Roma: archive 6 7 8 9 10, file 6 7 8 9 11 (file.txt:2)"),
                       QStringLiteral("replaced 2019/12/28 Roma: was 6 7 8 9 10, now 6 7 8 9 11 (file.txt:2)"),
                       QStringLiteral("kept 2019/12/28 Venezia: kept 11 12 13 14 15, file - - - - - (file.txt:1)"),
                       QStringLiteral("kept 2019/12/28 Nazionale: kept 9 8 7 6 5, file - - - - - (file.txt:1)")};
    // One wheel's history: Napoli drawn on 1948/05/01, a day after the rest of its draw,
    // joins that draw by its own date instead of making a draw of its own.
    const QStringList napoliDraw{QStringLiteral("1948/1 1948-04-30 BA 1 2 3 4 5 FI 1 2 3 4 5 MI 1 2 3 4 5 NA 63 72 76 13 "
                                                "77@1948-05-01 PA 1 2 3 4 5 RM 1 2 3 4 5 TO 1 2 3 4 5")};
    QTest::newRow("one wheel's file joins by the wheel's date")
        << kNapoliApart << false << QByteArray("1948/04/24 NA 1 2 3 4 5\n1948/05/01 NA 63 72 76 13 77\n") << preferArchive
        << QStringList{QStringLiteral("1948/1 1948-04-24 NA 1 2 3 4 5"), QString(napoliDraw[0]).replace(u"1948/1 "_qs, u"1948/2 "_qs)}
        << QStringLiteral("added 1 (1 before, 0 between); identical 1; completed 0; conflicts 0 on 0 draws; kept 0; "
                          "wheels not in file 6; renumbered 1948; file numbers differ -; national added 0")
        << QStringList{};
    QTest::newRow("one wheel's file with other numbers")
        << kNapoliApart << false << QByteArray("1948/05/01 NA 63 72 76 13 78\n") << refuse << napoliDraw
        << QStringLiteral("refused; added 0 (0 before, 0 between); identical 0; completed 0; conflicts 1 on 1 draws; "
                          "kept 1; wheels not in file 6; renumbered -; file numbers differ -; national added 0")
        << QStringList{QStringLiteral("conflict 1948/05/01 Napoli: archive 63 72 76 13 77, file 63 72 76 13 78 (file.txt:1)")};
}

void TestDrawMerge::merge()
{
    QFETCH(QByteArray, held);
    QFETCH(bool, undated);
    QFETCH(QByteArray, file);
    QFETCH(ConflictPolicy, policy);
    QFETCH(QStringList, draws);
    QFETCH(QString, counts);
    QFETCH(QStringList, listed);

    DrawHistory heldHistory;
    DrawHistory history;
    QVERIFY(held.isEmpty() || read(held, QStringLiteral("held.txt"), heldHistory));
    QVERIFY(read(file, QStringLiteral("file.txt"), history));
    const MergedArchive merged = DrawMerger::merge(heldDraws(heldHistory, undated), history, policy);

    QStringList lines;
    for (const MergedDraw &m : merged.draws)
        lines << drawLine(m);
    QCOMPARE(lines, draws);
    QCOMPARE(::counts(merged), counts);
    QCOMPARE(::listed(merged.report), listed);
}

// Every held draw is in the result once, in its place, and every draw of the file is
// either joined with one or added: on a whole archive against a file that overlaps it.
void TestDrawMerge::eachDrawOnce()
{
    QByteArray archive;
    QByteArray file;
    QDate day(2019, 1, 1);
    for (int i = 0; i < 300; ++i, day = day.addDays(2)) {
        const QByteArray line = day.toString(QStringLiteral("yyyy/MM/dd")).toLatin1() + " BA "
                                + QByteArray::number(i % 86 + 1) + " 87 88 89 90\n";
        if (i % 3 != 0)
            archive += line;
        if (i % 2 == 0)
            file += line;
    }
    DrawHistory archiveHistory;
    DrawHistory history;
    QVERIFY(read(archive, QStringLiteral("archive.txt"), archiveHistory));
    QVERIFY(read(file, QStringLiteral("file.txt"), history));
    const std::vector<HeldDraw> held = heldDraws(archiveHistory, false);
    const MergedArchive merged = DrawMerger::merge(held, history, ConflictPolicy::Refuse);
    QVERIFY(!merged.refused);
    QCOMPARE(qsizetype(merged.draws.size()), qsizetype(300 - 300 / 6)); // neither in the archive nor in the file: i % 6 == 3
    int heldSeen = 0;
    for (std::size_t i = 0; i < merged.draws.size(); ++i) {
        const MergedDraw &m = merged.draws[i];
        if (i > 0)
            QVERIFY(merged.draws[i - 1].draw.date < m.draw.date);
        if (m.held >= 0)
            QCOMPARE(m.held, heldSeen++);
    }
    QCOMPARE(heldSeen, int(held.size()));
    QCOMPARE(merged.report.added, int(merged.draws.size() - held.size()));
}

QTEST_GUILESS_MAIN(TestDrawMerge)
#include "tst_draw_merge.moc"
