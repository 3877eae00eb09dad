#pragma once

#include "common/InputError.h"

#include <QString>
#include <QStringView>

namespace quintavio {

// The failure of the cell number reading: a text typed in a cell that is not a whole number.
// what() is the UTF-8 message "'<text>' is not a valid integer value" with the text
// that was read (a whole text or a single character taken from one) between the
// apostrophes; there is no full stop, the error box adds it.
class ConversionError : public InputError
{
public:
    explicit ConversionError(QStringView text);

    // The text that could not be read.
    const QString &text() const noexcept { return m_text; }

private:
    QString m_text;
};

} // namespace quintavio
