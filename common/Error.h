#pragma once

#include <QString>

#include <stdexcept>

namespace quintavio {

// A failure told to the user: what() is the message in UTF-8. Every library throws it, or
// one of the few subclasses that a catch tells apart (input refused, an import's
// conflicts, an update's failure with its exit status).
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace quintavio
