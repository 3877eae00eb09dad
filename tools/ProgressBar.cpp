#include "tools/ProgressBar.h"

#include <unistd.h>

namespace quintavio {

ProgressBar::ProgressBar(const QString &label, std::FILE *stream)
    : m_label(label)
    , m_stream(stream)
    , m_enabled(::isatty(::fileno(stream)) == 1)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::update(qint64 done, qint64 total)
{
    if (!m_enabled || total <= 0)
        return;
    const int percent = int(done * 100 / total);
    if (percent == m_shown)
        return;
    m_shown = percent;
    constexpr int width = 40;
    const int filled = percent * width / 100;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(width - filled, ' ');
    std::fprintf(m_stream, "\r%s [%s] %3d%%", m_label.toLocal8Bit().constData(), bar.constData(), percent);
    std::fflush(m_stream);
}

void ProgressBar::finish()
{
    if (m_enabled && m_shown >= 0) {
        std::fputc('\n', m_stream);
        std::fflush(m_stream);
    }
    m_shown = -1;
}

} // namespace quintavio
