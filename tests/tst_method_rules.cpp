// Methods: the file's language on a table of terms, functions, conditions and bad files,
// and the check on small histories written by hand, beside the forecast check followed
// case by case and beside fair draws simulated here.

#include "support/HandBuiltHistory.h"

#include "stats/ForecastCheck.h"
#include "stats/MethodChance.h"
#include "stats/MethodCheck.h"
#include "stats/MethodFile.h"
#include "stats/MethodVariation.h"
#include "stats/WinChance.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace quintavio;
using namespace quintavio::stats;

namespace {

// A method file with the keys given, the others filled in.
QByteArray methodText(const QString &numbers, const QString &more = {})
{
    return QStringLiteral("metodo: prova\nnumeri: %1\nsorte: estratto\nruote: BA\ncolpi: 3\n%2").arg(numbers, more).toUtf8();
}

Method parsed(const QByteArray &text)
{
    try {
        return parseMethodFile(text);
    } catch (const MethodError &e) {
        qWarning() << e.english();
        throw;
    }
}

// BA 12 34 56 78 90, NA 21 43 65 87 9, RN 1 2 3 4 5.
const stats::History kOneDraw =
    test::handBuiltHistory({"2024-03-05 BA 12 34 56 78 90 | NA 21 43 65 87 9 | RN 1 2 3 4 5"});

// "WON@colpo date wheels" / "lost" / "open" for one case with its numbers.
QString render(const MethodCase &c)
{
    QStringList numbers;
    for (int n : c.numbers)
        numbers << QString::number(n);
    QString text = c.date.toString(Qt::ISODate) + QLatin1Char(' ') + numbers.join(QLatin1Char('-')) + QLatin1Char(' ');
    if (c.status == CaseStatus::Won) {
        QStringList wheels;
        for (int w : c.hitWheels)
            wheels << wheelCode(w);
        text += QStringLiteral("won@%1 %2 %3").arg(c.colpo).arg(c.hitDate.toString(Qt::ISODate), wheels.join(QLatin1Char('-')));
    } else {
        text += c.status == CaseStatus::Lost ? QStringLiteral("lost") : QStringLiteral("open");
    }
    if (!c.closed && c.status == CaseStatus::Won)
        text += QStringLiteral(" (open)");
    return text;
}

QStringList renderAll(const MethodCheck &check)
{
    QStringList lines;
    for (const MethodCase &c : check.cases)
        lines << render(c);
    return lines;
}

} // namespace

class MethodRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terms_data();
    void terms();
    void conditions_data();
    void conditions();
    void badFiles_data();
    void badFiles();
    void caseWheels();
    void chanceOfTheBest();
    void casePerColpo();
    void monthAndCondition();
    void splitDateAndWheelsNotDrawn();
    void casesAgreeWithTheForecastCheck();
    void fairDrawsMatchTheChance();
    void variation();
};

void MethodRulesTest::terms_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<long long>("value");  // as a condition compares it
    QTest::addColumn<int>("played");       // the number played, fuori 90

    QTest::newRow("position") << "BA1" << 12LL << 12;
    QTest::newRow("last position, lower case") << "na5" << 9LL << 9;
    QTest::newRow("national wheel") << "RN3" << 3LL << 3;
    QTest::newRow("Roma's other code") << "RO1 + 0" << 90LL << 90; // Roma not drawn: reads 0, a sum fuori 90
    QTest::newRow("0 is 90") << "0" << 0LL << 90;
    QTest::newRow("90 stays") << "90" << 90LL << 90;
    QTest::newRow("91 is 1") << "91" << 91LL << 1;
    QTest::newRow("sum over 90") << "BA5 + NA1" << 21LL << 21;
    QTest::newRow("below 0: -5 is 85") << "BA1 - 17" << 85LL << 85;
    QTest::newRow("exactly -90 is 90") << "10 - 100" << 90LL << 90;
    QTest::newRow("far below 0") << "1 - 500" << 41LL << 41;
    QTest::newRow("left to right") << "50 - 20 - 10" << 20LL << 20;
    QTest::newRow("product first") << "2 + 3 * 4" << 14LL << 14;
    QTest::newRow("parentheses") << "(2 + 3) * 4" << 20LL << 20;
    QTest::newRow("product fuori 90") << "BA1 * 10" << 30LL << 30;
    QTest::newRow("product of large numbers") << "999999999 * 999999999" << 81LL << 81;
    QTest::newRow("varying name") << "k + BA1" << 19LL << 19;
    QTest::newRow("diametrale") << "diam(BA1)" << 57LL << 57;
    QTest::newRow("diametrale past 90") << "DIAM(BA3)" << 11LL << 11;
    QTest::newRow("diametrale of 45") << "diam(45)" << 90LL << 90;
    QTest::newRow("distance") << "dist(BA1, BA2)" << 22LL << 22;
    QTest::newRow("distance round the circle") << "dist(BA1, BA4)" << 24LL << 24;
    QTest::newRow("distance of 45") << "dist(3, 48)" << 45LL << 45;
    QTest::newRow("distance 0 plays 90") << "dist(BA1, 12)" << 0LL << 90;
    QTest::newRow("distance of 90 and 1") << "dist(90, 1)" << 1LL << 1;
    QTest::newRow("distance fuori 90 first") << "dist(102, 1)" << 11LL << 11;
    QTest::newRow("figura") << "fig(BA2)" << 7LL << 7;
    QTest::newRow("figura of 90") << "fig(90)" << 9LL << 9;
    QTest::newRow("figura of 0 is of 90") << "fig(0)" << 9LL << 9;
    QTest::newRow("figura of 10") << "fig(10)" << 1LL << 1;
    QTest::newRow("cadenza") << "cad(BA4)" << 8LL << 8;
    QTest::newRow("cadenza of 90 is 0, plays 90") << "cad(BA5)" << 0LL << 90;
    QTest::newRow("cadenza of a negative") << "cad(0 - 3)" << 7LL << 7;
    QTest::newRow("nested") << "diam(fig(BA1) + cad(NA2))" << 51LL << 51;
}

void MethodRulesTest::terms()
{
    QFETCH(QString, expression);
    QFETCH(long long, value);
    QFETCH(int, played);
    const Method method = parsed(methodText(expression));
    QCOMPARE(method.numbers.size(), std::size_t(1));
    QCOMPARE(method.numbers[0].evaluate(kOneDraw[0], 7), value);
    QCOMPARE(fuori90(method.numbers[0].evaluate(kOneDraw[0], 7)), played);
}

void MethodRulesTest::conditions_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("holds");

    // BA 12 34 56 78 90, NA 21 43 65 87 9.
    QTest::newRow("equal figure") << "fig(BA1) = fig(NA1)" << true;      // 3 and 3
    QTest::newRow("not equal") << "BA1 <> NA1" << true;
    QTest::newRow("less") << "BA1 < NA1" << true;
    QTest::newRow("greater") << "BA1 > NA1" << false;
    QTest::newRow("less or equal, equal") << "BA1 <= 12" << true;
    QTest::newRow("greater or equal") << "NA5 >= 10" << false;
    QTest::newRow("cadenza 0") << "cad(BA5) = 0" << true;
    QTest::newRow("a sum is fuori 90") << "BA1 + 80 > 90" << false;
    QTest::newRow("e") << "BA1 = 12 e NA1 = 21" << true;
    QTest::newRow("e, one false") << "BA1 = 12 E NA1 = 22" << false;
    QTest::newRow("o") << "BA1 = 1 o NA1 = 21" << true;
    QTest::newRow("e binds before o") << "BA1 = 12 o BA1 = 1 e NA1 = 0" << true;
    QTest::newRow("group") << "(BA1 = 12 o BA1 = 1) e NA1 = 0" << false;
    QTest::newRow("nested groups") << "((BA1 = 1 o BA2 = 34) e (NA1 = 21))" << true;
    QTest::newRow("parenthesised expression") << "(BA1 + 1) = 13" << true;
    QTest::newRow("parenthesised expression, then more") << "(BA1 + 1) * 2 = 26 e (NA5) = 9" << true;
    QTest::newRow("varying name") << "BA1 = k + 5" << true;
}

void MethodRulesTest::conditions()
{
    QFETCH(QString, condition);
    QFETCH(bool, holds);
    const Method method = parsed(methodText(QStringLiteral("BA1"), QStringLiteral("condizione: ") + condition));
    QCOMPARE(method.condition.holds(kOneDraw[0], 7), holds);
}

void MethodRulesTest::badFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian"); // checked where given

    const QByteArray head = "metodo: prova\nsorte: estratto\nruote: BA\ncolpi: 9\n";
    auto numbers = [&](const char *value) { return head + "numeri: " + value + "\n"; };
    auto condition = [&](const char *value) { return numbers("BA1") + "condizione: " + value + "\n"; };

    QTest::newRow("missing key") << QByteArray("metodo: prova\nnumeri: BA1\nsorte: estratto\nruote: BA\n")
                                 << "line 5, column 1: the key \"colpi\" is missing: metodo, numeri, sorte, ruote "
                                    "and colpi are required"
                                 << "riga 5, colonna 1: manca la chiave \"colpi\": metodo, numeri, sorte, ruote e "
                                    "colpi sono obbligatorie";
    QTest::newRow("empty file") << QByteArray() << "line 1, column 1: the key \"metodo\" is missing: metodo, "
                                                   "numeri, sorte, ruote and colpi are required"
                                << "";
    QTest::newRow("unknown key") << head + "  numbers: BA1\n"
                                 << "line 5, column 3: unknown key \"numbers\": expected metodo, numeri, sorte, "
                                    "ruote, colpi, casi, condizione or mese"
                                 << "";
    QTest::newRow("key twice") << numbers("BA1") + "# again\nSORTE: ambo\n"
                               << "line 7, column 1: the key \"sorte\" is given twice (first on line 2)"
                               << "riga 7, colonna 1: la chiave \"sorte\" compare due volte (la prima alla riga 2)";
    QTest::newRow("no colon") << head + "numeri BA1\n"
                              << "line 5, column 1: expected a key and \":\" (metodo, numeri, sorte, ruote, colpi, "
                                 "casi, condizione, mese), a comment starting with # or a blank line, but found "
                                 "\"numeri BA1\""
                              << "";
    QTest::newRow("empty value") << head + "numeri:   # none\n" << "line 5, column 8: expected a value after \"numeri:\""
                                 << "riga 5, colonna 8: atteso un valore dopo \"numeri:\"";
    QTest::newRow("not UTF-8") << head + "numeri: BA1\nmetodo2\xff: x\n" << "line 6, column 8: the text is not UTF-8"
                               << "";
    // A Latin-1 letter at the end of a line, and a character cut off at the end of the
    // file: no UTF-8 either, however a decoder would wait for the rest.
    QTest::newRow("Latin-1 letter ending a line")
        << QByteArray("metodo: Citt\xe0\nnumeri: BA1\nsorte: estratto\nruote: BA\ncolpi: 9\n")
        << "line 1, column 13: the text is not UTF-8" << "riga 1, colonna 13: il testo non è UTF-8";
    QTest::newRow("character cut off at the end") << numbers("BA1") + "# \xc3"
                                                  << "line 6, column 3: the text is not UTF-8" << "";
    QTest::newRow("escape in the name") << QByteArray("metodo: prova\x1b[2J\nnumeri: BA1\nsorte: estratto\nruote: BA\ncolpi: 9\n")
                                        << "line 1, column 14: the control character \\x1b has no place in a method: "
                                           "words are separated by spaces or tabs"
                                        << "riga 1, colonna 14: il carattere di controllo \\x1b non ha posto in un "
                                           "metodo: le parole si separano con spazi o tabulazioni";
    QTest::newRow("C1 control in the name") << QByteArray("metodo: prova\xc2\x9b\nnumeri: BA1\nsorte: estratto\nruote: BA\ncolpi: 9\n")
                                            << "line 1, column 14: the control character U+009B has no place in a "
                                               "method: words are separated by spaces or tabs"
                                            << "";
    QTest::newRow("a wheel without its position") << numbers("NA")
                                                  << "line 5, column 9: \"NA\" is a wheel, not a number: write one of "
                                                     "its positions, NA1 .. NA5"
                                                  << "riga 5, colonna 9: \"NA\" è una ruota, non un numero: indicane "
                                                     "una posizione, da NA1 a NA5";
    QTest::newRow("Latin-1 letter in a comment") << numbers("BA1 # citt\xe0") << "line 5, column 19: the text is not UTF-8"
                                                 << "";
    QTest::newRow("unknown sorte") << QByteArray("metodo: x\nnumeri: BA1\nsorte: ambata\nruote: BA\ncolpi: 9\n")
                                   << "line 3, column 8: unknown sorte \"ambata\": expected estratto, ambo, terno, "
                                      "quaterna or cinquina"
                                   << "";
    QTest::newRow("unknown wheel") << QByteArray("metodo: x\nnumeri: BA1\nsorte: ambo\nruote: BA, Napoli, XX\ncolpi: 9\n")
                                   << "line 4, column 20: unknown wheel \"XX\": expected BA CA FI GE MI NA PA RM TO "
                                      "VE, RN (the national wheel) or TT (Tutte), or their names"
                                   << "";
    QTest::newRow("empty wheel") << head + "numeri: BA1\ncasi: BA,,NA\n"
                                 << "line 6, column 10: expected one or more wheels after \"casi:\", separated by "
                                    "commas"
                                 << "";
    QTest::newRow("colpi 0") << QByteArray("metodo: x\nnumeri: BA1\nsorte: estratto\nruote: BA\ncolpi: 0\n")
                             << "line 5, column 8: colpi: \"0\" is not a whole number from 1 to 90"
                             << "riga 5, colonna 8: colpi: \"0\" non è un numero intero da 1 a 90";
    QTest::newRow("colpi 91") << QByteArray("metodo: x\nnumeri: BA1\nsorte: estratto\nruote: BA\ncolpi: 91\n")
                              << "line 5, column 8: colpi: \"91\" is not a whole number from 1 to 90" << "";
    QTest::newRow("mese +2") << numbers("BA1") + "mese: +2\n"
                             << "line 6, column 7: mese: \"+2\" is not a whole number from 1 to 31" << "";
    QTest::newRow("missing parenthesis") << numbers("diam(BA1")
                                         << "line 5, column 17: expected \",\" or \")\" in the arguments of diam, "
                                            "but found the end of the line"
                                         << "riga 5, colonna 17: attesa \",\" o \")\" negli argomenti di diam, "
                                            "trovato la fine della riga";
    QTest::newRow("unclosed group") << numbers("(BA1 + 2") << "line 5, column 17: expected \")\" but found the end "
                                                              "of the line"
                                    << "";
    QTest::newRow("position 6") << numbers("BA1, BA6")
                                << "line 5, column 14: \"BA6\": a wheel's positions go from 1 to 5" << "";
    QTest::newRow("Tutte has no positions") << numbers("TT1")
                                            << "line 5, column 9: expected a number, a wheel position (BA1 .. VE5, "
                                               "RN1 .. RN5), a function (diam, dist, fig, cad), a name or \"(\", but "
                                               "found \"TT1\""
                                            << "";
    QTest::newRow("unknown function") << numbers("somma(BA1, BA2)")
                                      << "line 5, column 9: unknown function \"somma\": expected diam, dist, fig or cad"
                                      << "";
    QTest::newRow("function without parentheses") << numbers("fig BA1")
                                                  << "line 5, column 13: expected \"(\" after fig, but found \"BA1\""
                                                  << "";
    QTest::newRow("arguments") << numbers("dist(BA1)") << "line 5, column 9: dist takes 2 argument(s)" << "";
    QTest::newRow("two terms without operator") << numbers("BA1 BA2")
                                                << "line 5, column 13: expected +, -, *, \",\" before the next "
                                                   "number, or the end of the line, but found \"BA2\""
                                                << "";
    QTest::newRow("trailing operator") << numbers("BA1 +")
                                       << "line 5, column 14: expected a number, a wheel position (BA1 .. VE5, "
                                          "RN1 .. RN5), a function (diam, dist, fig, cad), a name or \"(\", but "
                                          "found the end of the line"
                                       << "";
    QTest::newRow("stray character") << numbers("BA1 / 2")
                                     << "line 5, column 13: unexpected character \"/\": expected numbers, wheel "
                                        "positions, functions, + - * ( ) , and comparisons"
                                     << "";
    QTest::newRow("long number") << numbers("1234567890")
                                 << "line 5, column 9: the number 1234567890 is too long: at most 9 digits" << "";
    QTest::newRow("two names") << numbers("k + j") << "line 5, column 13: only one name can vary: \"k\" is already "
                                                      "used, found \"j\""
                               << "";
    QTest::newRow("a name in numeri, another in condizione")
        << numbers("k") + "condizione: BA1 = n\n"
        << "line 6, column 19: only one name can vary: \"k\" is already used, found \"n\"" << "";
    QTest::newRow("e is no name") << numbers("BA1 + e")
                                  << "line 5, column 15: \"e\" joins comparisons (e: and, o: or) and cannot be a "
                                     "value"
                                  << "";
    QTest::newRow("no comparison") << condition("BA1 + 2")
                                   << "line 6, column 20: expected a comparison (=, <>, <, >, <=, >=) but found the "
                                      "end of the line"
                                   << "riga 6, colonna 20: atteso un confronto (=, <>, <, >, <=, >=), trovato la "
                                      "fine della riga";
    QTest::newRow("dangling e") << condition("BA1 = 2 e")
                                << "line 6, column 22: expected a number, a wheel position (BA1 .. VE5, RN1 .. RN5), "
                                   "a function (diam, dist, fig, cad), a name or \"(\", but found the end of the line"
                                << "";
    QTest::newRow("two comparisons chained") << condition("BA1 = 2 = 3")
                                             << "line 6, column 21: expected +, -, *, \"e\", \"o\" or the end of the "
                                                "line, but found \"=\""
                                             << "";
    QTest::newRow("group left open") << condition("(BA1 = 2 o BA1 = 3")
                                     << "line 6, column 31: expected \")\" but found the end of the line"
                                     << "";
    QTest::newRow("too deep") << numbers("((((((((((((((1))))))))))))))")
                              << "line 5, column 21: parentheses and functions nested more than 12 deep" << "";
    QTest::newRow("ambo of one number") << QByteArray("metodo: x\nnumeri: diam(BA1)\nsorte: ambo\nruote: BA\ncolpi: 9\n")
                                        << "line 2, column 9: the sorte ambo needs at least 2 numbers, and numeri "
                                           "gives 1"
                                        << "riga 2, colonna 9: la sorte ambo vuole almeno 2 numeri, e numeri ne dà 1";
    QTest::newRow("eleven numbers") << numbers("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11")
                                    << "line 5, column 9: numeri gives 11 numbers: at most 10 can be played" << "";
}

void MethodRulesTest::badFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    try {
        parseMethodFile(text);
        QFAIL("the file was read as a method");
    } catch (const MethodError &e) {
        QCOMPARE(e.english(), english);
        // The command line shows what() of any refused input: it is the English wording.
        QCOMPARE(e.message(), english);
        if (!italian.isEmpty())
            QCOMPARE(e.italian(), italian);
    }
}

// casi: the wheels read by numeri and condizione, the played wheels when none is read.
void MethodRulesTest::caseWheels()
{
    auto wheels = [](const QByteArray &text) {
        QStringList codes;
        for (int w : parsed(text).caseWheels)
            codes << wheelCode(w);
        return codes.join(QLatin1Char(' '));
    };
    QCOMPARE(wheels("metodo: x\nnumeri: 45, 46\nsorte: ambo\nruote: NA, ba\ncolpi: 3\n"), QStringLiteral("BA NA"));
    QCOMPARE(wheels("metodo: x\nnumeri: diam(BA1)\nsorte: estratto\nruote: Napoli\ncolpi: 3\n"), QStringLiteral("BA"));
    QCOMPARE(wheels("metodo: x\nnumeri: BA1\nsorte: estratto\nruote: NA\ncolpi: 3\ncondizione: RN1 > VE2\n"),
             QStringLiteral("BA VE RN"));
    QCOMPARE(wheels("\xEF\xBB\xBFMetodo: x # a name\r\nnumeri: BA1\r\nsorte: Estratto\r\nruote: TT\r\ncolpi: 3\r\n"
                    "casi: Tutte\r\n"),
             QStringLiteral("BA CA FI GE MI NA PA RM TO VE"));
}

// The normal tail and the Šidák correction against values written out.
void MethodRulesTest::chanceOfTheBest()
{
    QCOMPARE(MethodChance::upperTail(0), 0.5);
    QVERIFY(std::abs(MethodChance::upperTail(1.959963985) - 0.025) < 1e-9);
    QVERIFY(std::abs(MethodChance::upperTail(3) - 0.0013498980316301) < 1e-15);
    QVERIFY(std::abs(MethodChance::sidak(0.025, 2) - (1 - 0.975 * 0.975)) < 1e-15);
    // A small p over 90 values: 90 p to first order, without losing it to rounding.
    QVERIFY(std::abs(MethodChance::sidak(1e-12, 90) / 9e-11 - 1) < 1e-9);
}

// BA5 = 90 marks the cases; each is won at another colpo, one never, and the last is open.
void MethodRulesTest::casePerColpo()
{
    const stats::History h = test::handBuiltHistory({
        "2020-01-02 BA 1 2 3 4 90",      // case 1
        "2020-01-04 BA 10 11 1 12 13",   // case 1 won at colpo 1
        "2020-01-07 BA 5 6 7 8 90",      // case 5, within case 1's colpi
        "2020-01-09 BA 14 15 16 17 18",
        "2020-01-11 BA 19 5 21 22 23",   // case 5 won at colpo 2
        "2020-01-14 BA 24 25 26 27 90",  // case 24, at case 5's last colpo: no colpo shared
        "2020-01-16 BA 28 29 30 31 32",
        "2020-01-18 BA 33 34 35 36 37",
        "2020-01-21 BA 38 39 40 24 41",  // case 24 won at colpo 3
        "2020-01-23 BA 42 43 44 45 90",  // case 42: lost
        "2020-01-25 BA 46 47 48 49 50",
        "2020-01-28 BA 51 52 53 54 55",
        "2020-01-30 BA 56 57 58 59 60",
        "2020-02-01 BA 61 62 63 64 90",  // case 61: open
        "2020-02-04 BA 65 66 67 68 69",
    });
    const Method method = parsed(methodText(QStringLiteral("BA1"), QStringLiteral("condizione: BA5 = 90")));
    const MethodCheck check = MethodCheck::run(h, method, {});
    QCOMPARE(renderAll(check), (QStringList{"2020-01-02 1 won@1 2020-01-04 BA", "2020-01-07 5 won@2 2020-01-11 BA",
                                            "2020-01-14 24 won@3 2020-01-21 BA", "2020-01-23 42 lost",
                                            "2020-02-01 61 open"}));
    QCOMPARE(check.closedCases, 4);
    QCOMPARE(check.openCases, 1);
    QCOMPARE(check.openWon, 0);
    QCOMPARE(check.wins, 3);
    QCOMPARE(check.overlapping, 1);
    QCOMPARE(check.cases[4].colpiHeld, 1);

    // A fair draw: 1/18 per colpo on one wheel.
    const double q = 17.0 / 18;
    const double chance = 1 - q * q * q;
    QVERIFY(std::abs(check.expected - 4 * chance) < 1e-12);
    QVERIFY(std::abs(check.chanceRate() - chance) < 1e-12);
    QCOMPARE(check.rate(), 0.75);
    QVERIFY(std::abs(check.z() - (3 - 4 * chance) / std::sqrt(4 * chance * (1 - chance))) < 1e-12);
    QCOMPARE(check.colpi.size(), std::size_t(3));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(check.colpi[std::size_t(i)].wins, 1);
        QVERIFY(std::abs(check.colpi[std::size_t(i)].expected - 4 * std::pow(q, i) / 18) < 1e-12);
    }
    QCOMPARE(check.decades.size(), std::size_t(1));
    QCOMPARE(check.decades[0].decade, 2020);
    QCOMPARE(check.decades[0].cases, 4);
    QCOMPARE(check.decades[0].wins, 3);

    // The period picks the cases; their colpi run on past its end. A case won before the
    // history ends but short of its colpi is won, and still open for the figures.
    const MethodCheck late = MethodCheck::run(h, method, {QDate(2020, 1, 10), QDate(2020, 1, 23)});
    QCOMPARE(renderAll(late), (QStringList{"2020-01-14 24 won@3 2020-01-21 BA", "2020-01-23 42 lost"}));
    QCOMPARE(late.overlapping, 0);
    const stats::History cut(h.begin(), h.begin() + 8);
    const MethodCheck early = MethodCheck::run(cut, method, {});
    QCOMPARE(renderAll(early), (QStringList{"2020-01-02 1 won@1 2020-01-04 BA", "2020-01-07 5 won@2 2020-01-11 BA",
                                            "2020-01-14 24 open"}));
    const stats::History cutAfterWin(h.begin(), h.begin() + 5);
    const MethodCheck won = MethodCheck::run(cutAfterWin, method, {});
    QCOMPARE(renderAll(won), (QStringList{"2020-01-02 1 won@1 2020-01-04 BA", "2020-01-07 5 won@2 2020-01-11 BA (open)"}));
    QCOMPARE(won.closedCases, 1);
    QCOMPARE(won.openCases, 1);
    QCOMPARE(won.openWon, 1);
    QCOMPARE(won.wins, 1);
}

void MethodRulesTest::monthAndCondition()
{
    const stats::History h = test::handBuiltHistory({
        "2020-01-28 BA 1 2 3 4 5 | NA 1 9 9 9 9",
        "2020-01-30 BA 6 7 8 9 10 | NA 1 2 3 4 5",
        "2020-02-01 BA 11 12 13 14 15 | NA 6 7 8 9 10",
        "2020-02-04 BA 16 17 18 19 20 | NA 11 12 13 14 15",
        "2020-02-06 BA 21 22 23 24 25 | NA 16 17 18 19 20",
        "2020-03-03 BA 26 27 28 29 30 | NA 21 22 23 24 25",
        "2020-03-05 BA 31 32 33 34 35 | NA 26 27 28 29 30",
    });
    auto dates = [&](const QString &more) {
        QStringList list;
        for (const MethodCase &c : MethodCheck::run(h, parsed(methodText(QStringLiteral("BA1"), more)), {}).cases)
            list << c.date.toString(QStringLiteral("MM-dd"));
        return list.join(QLatin1Char(' '));
    };
    QCOMPARE(dates({}), QStringLiteral("01-28 01-30 02-01 02-04 02-06 03-03 03-05"));
    QCOMPARE(dates(QStringLiteral("mese: 1")), QStringLiteral("01-28 02-01 03-03"));
    QCOMPARE(dates(QStringLiteral("mese: 2")), QStringLiteral("01-30 02-04 03-05"));
    QCOMPARE(dates(QStringLiteral("mese: 3")), QStringLiteral("02-06"));
    // The month's draws are counted over the whole history, not the period.
    QCOMPARE(qsizetype(MethodCheck::run(h, parsed(methodText(QStringLiteral("BA1"), QStringLiteral("mese: 2"))),
                                        {QDate(2020, 2, 3), QDate()})
                           .cases.size()),
             qsizetype(2));
    QCOMPARE(dates(QStringLiteral("condizione: NA1 = BA1")), QStringLiteral("01-28"));
    QCOMPARE(dates(QStringLiteral("condizione: cad(BA1) = 1 e NA1 > 1 o fig(NA1) = 3\nmese: 1")),
             QStringLiteral("02-01 03-03"));
}

// A wheel dated a day apart wins on its own date; the national wheel is read only where
// drawn; a colpo without one played wheel counts fewer wheels for the chance.
void MethodRulesTest::splitDateAndWheelsNotDrawn()
{
    const stats::History h = test::handBuiltHistory({
        "2005-04-30 BA 1 2 3 4 5 | NA 6 7 8 9 10",                          // no RN: not a case
        "2005-05-04 BA 1 2 3 4 5 | NA 6 7 8 9 10 | RN 40 2 3 4 5",          // case 40 and 85
        "2005-05-07 BA 11 12 13 14 15",                                      // colpo 1, NA not drawn
        "2005-05-11 BA 21 22 23 24 40 | NA@2005-05-12 85 40 28 29 30",      // colpo 2: NA, own date
        "2005-05-14 BA 21 22 23 24 40 | NA 85 40 28 29 30",                 // colpo 3
    });
    const Method method =
        parsed("metodo: x\nnumeri: RN1, diam(RN1)\nsorte: ambo\nruote: BA, NA\ncolpi: 3\n");
    const MethodCheck check = MethodCheck::run(h, method, {});
    QCOMPARE(renderAll(check), QStringList{"2005-05-04 40-85 won@2 2005-05-12 NA"});
    // Colpi with 1, 2 and 2 of the played wheels drawn.
    const double q = 1 - sorteWinChance(2, 2);
    QVERIFY(std::abs(check.cases[0].chance - (1 - std::pow(q, 5))) < 1e-15);
    QVERIFY(std::abs(check.colpi[0].expected - (1 - q)) < 1e-15);
    QVERIFY(std::abs(check.colpi[1].expected - q * (1 - q * q)) < 1e-15);

    // Both wheels at the same colpo: both listed, the earliest own date.
    const Method estratto = parsed("metodo: x\nnumeri: 40\nsorte: estratto\nruote: NA, BA\ncolpi: 3\ncasi: BA\n");
    QCOMPARE(renderAll(MethodCheck::run(h, estratto, {})),
             (QStringList{"2005-04-30 40 won@3 2005-05-11 BA-NA", "2005-05-04 40 won@2 2005-05-11 BA-NA",
                          "2005-05-07 40 won@1 2005-05-11 BA-NA (open)", "2005-05-11 40 won@1 2005-05-14 BA-NA (open)",
                          "2005-05-14 40 open"}));
}

// Every case of a method on ten wheels of random draws, followed by the forecast check from
// its date for its colpi: the same outcome, colpo, date and wheels.
void MethodRulesTest::casesAgreeWithTheForecastCheck()
{
    QRandomGenerator random(2718);
    stats::History h;
    QDate date(1930, 1, 4);
    for (int d = 0; d < 400; ++d, date = date.addDays(3 + int(random.bounded(3)))) {
        Draw draw;
        draw.date = date;
        for (int w = 0; w < wheelCount; ++w) {
            // Cagliari missing now and then; Napoli dated a day apart now and then.
            if (w == 1 && random.bounded(5) == 0)
                continue;
            WheelDraw &own = draw.wheels[std::size_t(w)];
            own.drawn = true;
            if (w == 5 && random.bounded(7) == 0)
                own.dateApart = date.addDays(1);
            std::vector<int> pool(90);
            for (int n = 0; n < 90; ++n)
                pool[std::size_t(n)] = n + 1;
            for (int i = 0; i < numbersPerWheel; ++i) {
                std::swap(pool[std::size_t(i)], pool[std::size_t(i) + random.bounded(90 - i)]);
                own.numbers[std::size_t(i)] = std::uint8_t(pool[std::size_t(i)]);
            }
        }
        h.push_back(draw);
    }
    const QList<QByteArray> methods{
        "metodo: a\nnumeri: BA1, diam(NA2), dist(MI1, TO5)\nsorte: ambo\nruote: CA, NA, VE\ncolpi: 12\n",
        "metodo: b\nnumeri: fig(BA1) * 10\nsorte: estratto\nruote: TT\ncolpi: 2\ncondizione: BA1 < 30 o cad(PA2) = 4\n",
        "metodo: c\nnumeri: CA1, CA2, 45\nsorte: estratto\nruote: CA\ncolpi: 4\nmese: 3\n",
    };
    for (const QByteArray &text : methods) {
        const Method method = parsed(text);
        const MethodCheck check = MethodCheck::run(h, method, {});
        QVERIFY(check.closedCases > 20);
        QVERIFY(check.wins > 0);
        int wins = 0;
        for (const MethodCase &c : check.cases) {
            Forecast f{c.numbers, method.wheels, c.date, method.colpi};
            const SorteOutcome outcome = checkForecast(h, f, false).sorti[std::size_t(method.sorte - 1)];
            QString expected = c.date.toString(Qt::ISODate) + QLatin1Char(' ');
            QStringList numbers;
            for (int n : c.numbers)
                numbers << QString::number(n);
            expected += numbers.join(QLatin1Char('-')) + QLatin1Char(' ');
            if (outcome.status == SorteStatus::Won) {
                QStringList wheels;
                for (const WheelHit &w : outcome.hits[0].wheels)
                    wheels << wheelCode(w.wheel);
                expected += QStringLiteral("won@%1 %2 %3")
                                .arg(outcome.hits[0].colpo)
                                .arg(outcome.hits[0].date().toString(Qt::ISODate), wheels.join(QLatin1Char('-')));
                wins += c.closed;
            } else {
                expected += outcome.status == SorteStatus::Lost ? QStringLiteral("lost") : QStringLiteral("open");
            }
            if (!c.closed && c.status == CaseStatus::Won)
                expected += QStringLiteral(" (open)");
            QCOMPARE(render(c), expected);
        }
        QCOMPARE(check.wins, wins);
    }
}

// Fair draws simulated here: over many histories, the mean of the wins is the expected
// wins within the simulation's error, and so is each colpo's.
void MethodRulesTest::fairDrawsMatchTheChance()
{
    QRandomGenerator random(1871);
    const Method method = parsed("metodo: x\nnumeri: BA1, BA2\nsorte: estratto\nruote: NA, MI\ncolpi: 4\n");
    constexpr int kHistories = 60;
    double wins = 0, expected = 0, variance = 0;
    std::vector<double> colpoWins(4), colpoExpected(4);
    for (int run = 0; run < kHistories; ++run) {
        stats::History h;
        QDate date(2000, 1, 1);
        for (int d = 0; d < 200; ++d, date = date.addDays(2)) {
            Draw draw;
            draw.date = date;
            for (int w : {0, 4, 5}) {
                // Milano missing in one draw in four: fewer wheels at that colpo.
                if (w == 4 && random.bounded(4) == 0)
                    continue;
                WheelDraw &own = draw.wheels[std::size_t(w)];
                own.drawn = true;
                std::vector<int> pool(90);
                for (int n = 0; n < 90; ++n)
                    pool[std::size_t(n)] = n + 1;
                for (int i = 0; i < numbersPerWheel; ++i) {
                    std::swap(pool[std::size_t(i)], pool[std::size_t(i) + random.bounded(90 - i)]);
                    own.numbers[std::size_t(i)] = std::uint8_t(pool[std::size_t(i)]);
                }
            }
            h.push_back(draw);
        }
        const MethodCheck check = MethodCheck::run(h, method, {});
        // The cases of every fifth draw, whose colpi do not overlap, for the z.
        for (const MethodCase &c : check.cases) {
            if (!c.closed || (c.draw % 5) != 0)
                continue;
            wins += c.status == CaseStatus::Won;
            expected += c.chance;
            variance += c.chance * (1 - c.chance);
        }
        for (int i = 0; i < 4; ++i) {
            colpoWins[std::size_t(i)] += check.colpi[std::size_t(i)].wins;
            colpoExpected[std::size_t(i)] += check.colpi[std::size_t(i)].expected;
        }
    }
    QVERIFY(expected > 1000);
    const double z = (wins - expected) / std::sqrt(variance);
    QVERIFY2(std::abs(z) < 4, qPrintable(QStringLiteral("wins %1, expected %2, z %3").arg(wins).arg(expected).arg(z)));
    for (int i = 0; i < 4; ++i) {
        // Each colpo's wins over all the cases: nearly independent rare events, within
        // five of their Poisson standard deviations.
        const double e = colpoExpected[std::size_t(i)];
        QVERIFY2(std::abs(colpoWins[std::size_t(i)] - e) < 5 * std::sqrt(e),
                 qPrintable(QStringLiteral("colpo %1: %2 wins, %3 expected").arg(i + 1).arg(colpoWins[std::size_t(i)]).arg(e)));
    }
}

// k = 1..90 as the number played: 7 comes out in every draw and ranks first, and its z is
// worth what 90 tries give.
void MethodRulesTest::variation()
{
    QStringList lines;
    for (int d = 0; d < 40; ++d)
        lines << QStringLiteral("2021-%1-%2 BA 7 %3 %4 %5 %6")
                     .arg(1 + d / 20, 2, 10, QLatin1Char('0'))
                     .arg(1 + d % 20, 2, 10, QLatin1Char('0'))
                     .arg(10 + d % 50)
                     .arg(61 + d % 7)
                     .arg(70 + d % 11)
                     .arg(85 + d % 3);
    const stats::History h = test::handBuiltHistory(lines);
    const Method method = parsed("metodo: x\nnumeri: K\nsorte: estratto\nruote: BA\ncolpi: 1\n");
    QCOMPARE(method.variableName, QStringLiteral("k"));
    QCOMPARE(method.variableColumn, 9);
    const MethodVariation v = MethodVariation::run(h, method, {}, 1, 90);
    QCOMPARE(v.ranked.size(), std::size_t(90));
    QCOMPARE(v.ranked.front().value, 7LL);
    QCOMPARE(v.ranked.front().wins, 39);
    QCOMPARE(v.ranked.front().closedCases, 39);
    // Numbers never out rank last, all with the same z, in order.
    QCOMPARE(v.ranked.back().value, 90LL);
    QCOMPARE(v.ranked[88].value, 89LL);
    QCOMPARE(v.ranked.back().wins, 0);
    const double chance = 1.0 / 18;
    const double z = (39 - 39 * chance) / std::sqrt(39 * chance * (1 - chance));
    QVERIFY(std::abs(v.bestZ - z) < 1e-12);
    const double one = 0.5 * std::erfc(z / std::sqrt(2.0));
    QCOMPARE(v.bestOneValue, one);
    QVERIFY(std::abs(v.bestAmongAll - (1 - std::pow(1 - one, 90))) < 1e-15);
    // A value without cases (a condition never true) ranks after those with cases.
    const Method never = parsed("metodo: x\nnumeri: 1\nsorte: estratto\nruote: BA\ncolpi: 1\ncondizione: BA1 = k\n");
    const MethodVariation w = MethodVariation::run(h, never, {}, 6, 8);
    QCOMPARE(w.ranked.front().value, 7LL);
    QVERIFY(std::isnan(w.ranked[1].z));
    QCOMPARE(w.ranked[1].value, 6LL);
}

QTEST_APPLESS_MAIN(MethodRulesTest)
#include "tst_method_rules.moc"
