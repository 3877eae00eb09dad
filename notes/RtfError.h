#pragma once

#include <stdexcept>
#include <string>

namespace quintavio {

// Raised when bytes given as rich text cannot be read as RTF; what() is the message for the user.
class RtfError : public std::runtime_error
{
public:
    explicit RtfError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace quintavio
