#include "search/ConversionError.h"

namespace quintavio {

namespace {

QString messageFor(QStringView text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace

ConversionError::ConversionError(QStringView text)
    : InputError(messageFor(text))
    , m_text(text.toString())
{
}

} // namespace quintavio
