// A whole import file of any bytes: the official history text or the comma-separated export.
#include "ImportChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quintavio::fuzz::readImport(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
