#include "search/SearchCounter.h"

#include <utility>

namespace quintavio {

SearchCounter::SearchCounter(int wrapTo, QString initialCaption)
    : m_wrapTo(wrapTo)
    , m_caption(std::move(initialCaption))
{
}

SearchCounter SearchCounter::figure()
{
    return SearchCounter(1, QStringLiteral("1"));
}

SearchCounter SearchCounter::cadence()
{
    return SearchCounter(0, QStringLiteral("0"));
}

int SearchCounter::beginClick()
{
    if (m_value == 10)
        m_value = m_wrapTo;
    m_caption = QString::number(m_value);
    return m_value;
}

void SearchCounter::completeClick()
{
    ++m_value;
}

} // namespace quintavio
