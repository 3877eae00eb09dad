// Dates and wheels as users type them, read by the one function every command and the
// statistics window use: the Italian day-first date beside ISO, a bare year as the first
// or last day of the period, wheels by code or name in any case and in comma lists, and
// the message for what cannot be read.

#include "common/InputError.h"
#include "stats/History.h"
#include "stats/TypedInput.h"

#include <QTest>

using namespace quintavio;
using namespace quintavio::stats;

Q_DECLARE_METATYPE(quintavio::stats::BareYear)

class TypedInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<BareYear>("bareYear");
        QTest::addColumn<QDate>("date");      // invalid: refused
        QTest::addColumn<QString>("message"); // part of the refusal

        const BareYear no = BareYear::Refused;
        QTest::newRow("ISO") << "2017-01-24" << no << QDate(2017, 1, 24) << "";
        QTest::newRow("slashes year first") << "2017/1/4" << no << QDate(2017, 1, 4) << "";
        QTest::newRow("day first") << "24/01/2017" << no << QDate(2017, 1, 24) << "";
        QTest::newRow("day first, one digit") << "4/1/2017" << no << QDate(2017, 1, 4) << "";
        QTest::newRow("blanks around") << " 24/01/2017 " << no << QDate(2017, 1, 24) << "";
        QTest::newRow("year as start") << "2023" << BareYear::FirstDay << QDate(2023, 1, 1) << "";
        QTest::newRow("year as end") << "2023" << BareYear::LastDay << QDate(2023, 12, 31) << "";
        QTest::newRow("year where a day is needed") << "2023" << no << QDate() << "\"2023\" is not a date";
        QTest::newRow("US order") << "01/24/2017" << no << QDate() << "\"01/24/2017\": there is no such date";
        QTest::newRow("29 February of a common year") << "29/02/2023" << no << QDate() << "there is no such date";
        QTest::newRow("29 February of a leap year") << "29/02/2024" << no << QDate(2024, 2, 29) << "";
        QTest::newRow("day first with dots") << "24.01.2017" << no << QDate(2017, 1, 24) << "";
        QTest::newRow("day first with dashes") << "4-1-2017" << no << QDate(2017, 1, 4) << "";
        QTest::newRow("mixed separators") << "2017-01/24" << no << QDate() << "is not a date";
        QTest::newRow("mixed separators, day first") << "24/01.2017" << no << QDate() << "is not a date";
        QTest::newRow("dots year first") << "2017.01.24" << no << QDate() << "is not a date";
        QTest::newRow("two-digit year") << "24/01/17" << no << QDate() << "write DD/MM/YYYY, YYYY-MM-DD or YYYY/MM/DD";
        QTest::newRow("word") << "ieri" << BareYear::FirstDay << QDate() << "\"ieri\" is not a date";
        QTest::newRow("year 0") << "0000" << BareYear::FirstDay << QDate() << "there is no such date";
        QTest::newRow("empty") << "" << no << QDate() << "\"\" is not a date";
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(BareYear, bareYear);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        try {
            const QDate read = parseTypedDate(text, bareYear);
            QVERIFY2(date.isValid(), qPrintable("accepted as " + read.toString(Qt::ISODate)));
            QCOMPARE(read, date);
        } catch (const InputError &e) {
            QVERIFY2(!date.isValid(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    void wheels_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("codes");   // the wheels read, as codes; empty when refused
        QTest::addColumn<QString>("message");

        QTest::newRow("codes in any case") << QStringList{"NA", "rm", "Ve"} << "NA RM VE" << "";
        QTest::newRow("names in any case") << QStringList{"Napoli", "ROMA", "venezia"} << "NA RM VE" << "";
        QTest::newRow("national and Tutte") << QStringList{"Nazionale", "tutte", "RN", "TT"} << "RN TT" << "";
        QTest::newRow("RO is Roma") << QStringList{"RO"} << "RM" << "";
        QTest::newRow("comma list, repeats once") << QStringList{"NA,RM", "napoli", "BA, Cagliari"} << "NA RM BA CA" << "";
        QTest::newRow("blanks and semicolons, repeats once") << QStringList{"NA RM;  ve ,Napoli"} << "NA RM VE" << "";
        QTest::newRow("nothing typed") << QStringList{} << "" << "";
        QTest::newRow("blank field") << QStringList{"  "} << "" << "unknown wheel \"\"";
        QTest::newRow("unknown") << QStringList{"NA,XY"} << "" << "unknown wheel \"XY\"";
        QTest::newRow("empty item") << QStringList{"NA,"} << "" << "unknown wheel \"\"";
        QTest::newRow("Italian name misspelt") << QStringList{"Napoly"} << "" << "Bari ... Venezia";
    }

    void wheels()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, codes);
        QFETCH(QString, message);
        try {
            QStringList read;
            for (int wheel : parseTypedWheels(texts))
                read << wheelCode(wheel);
            QVERIFY2(message.isEmpty(), qPrintable("accepted as " + read.join(' ')));
            QCOMPARE(read.join(' '), codes);
        } catch (const TypedInputError &e) {
            QVERIFY2(!message.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // The window words its own message around the item refused.
            QVERIFY2(message.contains(QLatin1Char('"') + e.typed() + QLatin1Char('"')) || !message.contains(QLatin1Char('"')),
                     qPrintable(e.typed()));
        }
    }
};

QTEST_GUILESS_MAIN(TypedInputTest)
#include "tst_typed_input.moc"
