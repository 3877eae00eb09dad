#pragma once

#include <QString>

#include <cstdio>

namespace quintavio {

// A one-line progress bar on the standard error stream, drawn only when that stream is a
// terminal; redrawn only when the shown percentage changes.
class ProgressBar
{
public:
    explicit ProgressBar(const QString &label, std::FILE *stream = stderr);
    ~ProgressBar();

    void update(qint64 done, qint64 total);
    // Ends the bar's line.
    void finish();

private:
    QString m_label;
    std::FILE *m_stream;
    bool m_enabled;
    int m_shown = -1;
};

} // namespace quintavio
