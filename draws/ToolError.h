#pragma once

#include <QString>

#include <stdexcept>

namespace quintavio {

// An error of the archive tool, thrown by its commands and by the draw-file reader;
// what() is the UTF-8 message for the user.
class ToolError : public std::runtime_error
{
public:
    explicit ToolError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

} // namespace quintavio
