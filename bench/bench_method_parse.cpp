// Times the reading of a method whose "condizione" is one long chain of groups in
// parentheses, "(BA1 = 1 o BA2 = 2) e (BA1 = 3 o BA2 = 4) e ...", at sizes up to the
// largest method text read (1 MiB). Reading is linear in the text: the time per KiB stays
// flat as the text grows.
//
//   bench_method_parse [RUNS] [LARGEST_KIB]
//
// RUNS defaults to 5; medians are reported, with the time per KiB. LARGEST_KIB (1024 by
// default) leaves out the larger sizes, for a reading that is slow.

#include "stats/MethodFile.h"
#include "BenchSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace quintavio;

namespace {

// A method whose condition takes about `bytes` bytes.
QByteArray methodOfGroups(qint64 bytes)
{
    QByteArray text = "metodo: gruppi\nnumeri: BA1\nsorte: estratto\nruote: BA\ncolpi: 9\ncondizione: ";
    const qint64 limit = bytes - 40;
    for (int i = 0; text.size() < limit; ++i) {
        if (i > 0)
            text += i % 2 ? " e " : " o ";
        text += "(BA1 = " + QByteArray::number(i % 90 + 1) + " o BA2 <> " + QByteArray::number((i + 7) % 90 + 1) + ")";
    }
    return text + "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, app.arguments().value(1, QStringLiteral("5")).toInt());
    const qint64 largest = app.arguments().value(2, QStringLiteral("1024")).toLongLong() << 10;
    std::printf("%-12s %12s %12s\n", "condition", "median ms", "ms per KiB");
    for (qint64 size : {qint64(16) << 10, qint64(64) << 10, qint64(256) << 10, stats::kLargestMethodText}) {
        if (size > largest)
            break;
        const QByteArray text = methodOfGroups(size);
        std::size_t steps = 0;
        const double ms = bench::medianMs(runs, [&] {
            try {
                steps = stats::parseMethodFile(text).condition.steps().size();
            } catch (const stats::MethodError &e) {
                std::fprintf(stderr, "%s\n", qPrintable(e.english()));
                std::exit(1);
            }
        });
        std::printf("%6lld KiB   %12.1f %12.3f   (%zu steps)\n", static_cast<long long>(text.size() >> 10), ms,
                    ms / double(text.size() >> 10), steps);
    }
    return 0;
}
