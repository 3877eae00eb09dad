// One line of any bytes in the import formats: alone, and between good lines of the official
// history text and of the comma-separated export, where the line meets a draw already read.
#include "ImportChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);

    const QByteArray header = "Data estrazione,N. estr.,Ruota,1,2,3,4,5\r\n";
    using quintavio::fuzz::readImport;
    readImport(line);
    readImport("2020/01/02\tBA\t1\t2\t3\t4\t5\n" + line + "\n2020/01/09 RM 1 2 3 4 5\n");
    readImport(header + line);
    readImport(header + "09/01/2020,2,Bari,1,2,3,4,5\r\n" + line + "\r\n02/01/2020,1,Roma,6,7,8,9,10\r\n");
    return 0;
}
