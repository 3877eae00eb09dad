#pragma once

#include <QDate>
#include <QString>

namespace quintavio {

// A day as the messages about draws write it, the way of the official history text:
// "2017/01/24".
inline QString messageDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace quintavio
