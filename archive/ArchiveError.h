#pragma once

#include "common/Error.h"

namespace quintavio {

// An error of the draw archive; what() is the UTF-8 message shown to the user.
class ArchiveError : public Error
{
public:
    using Error::Error;
};

} // namespace quintavio
