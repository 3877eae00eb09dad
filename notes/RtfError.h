#pragma once

#include "common/Error.h"

#include <string>

namespace quintavio {

// Raised when bytes given as rich text cannot be read as RTF; what() is the message for the user.
class RtfError : public Error
{
public:
    explicit RtfError(const std::string &message)
        : Error(QString::fromStdString(message))
    {
    }
};

} // namespace quintavio
