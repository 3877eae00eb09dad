#include "search/ConversionError.h"

namespace quintavio {

namespace {

std::string messageFor(QStringView text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString();
}

} // namespace

ConversionError::ConversionError(QStringView text)
    : std::runtime_error(messageFor(text))
    , m_text(text.toString())
{
}

} // namespace quintavio
