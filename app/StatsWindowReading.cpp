#include "app/StatsWindow.h"

#include "common/DrawRules.h"

#include <QLabel>
#include <QStackedWidget>

// The statistics window's reading of the history: when the archive must be read again,
// the reading on its own thread, its progress, and the state shown once it is read.

namespace quintavio {

void StatsWindow::setArchiveChangeCheck(std::function<bool()> changed)
{
    m_archiveChanged = std::move(changed);
}

bool StatsWindow::isReadingHistory() const
{
    return m_loader->isReading();
}

bool StatsWindow::historyNeedsReading()
{
    if (m_loader->isReading())
        return false; // a change made meanwhile is seen at the next look
    if (m_historyCorrections != m_shown.corrections || !m_history.problem.isEmpty())
        return true;
    if (m_archiveChanged && m_archiveChanged())
        return true;
    // A draw the history does not hold was added since it was read, whatever the check
    // of changes could tell; read once for each such draw.
    const qint64 key = drawKey(m_shown.year, m_shown.number);
    if (m_shown.year > 0 && m_history.indexOf(m_shown.year, m_shown.number) < 0 && m_readForMissingDraw != key) {
        m_readForMissingDraw = key;
        return true;
    }
    return false;
}

void StatsWindow::readHistory()
{
    // What is read from now on is the archive as the check of changes knows it.
    if (m_archiveChanged)
        m_archiveChanged();
    m_historyCorrections = m_shown.corrections;
    m_loader->start();
    // A small archive is read in a moment: the views follow at once, without a flash of
    // the progress line.
    constexpr int kMomentMs = 150;
    if (m_loader->waitFor(kMomentMs))
        return;
    showReadingProgress(QStringLiteral("Lettura dello storico dall'archivio…"));
}

void StatsWindow::showReadingProgress(const QString &step)
{
    if (!m_loader->isReading())
        return;
    m_heading->setText(m_shown.year > 0 ? QStringLiteral("Estrazione n. %1 del %2").arg(m_shown.number).arg(m_shown.year)
                                        : QStringLiteral("Nessuna estrazione"));
    m_problem->setText(step);
    m_pages->setCurrentWidget(m_problem);
}

void StatsWindow::historyRead()
{
    m_history = m_loader->takeHistory();
    if (m_historyCorrections != m_shown.corrections) {
        // A correction was written while the archive was read.
        readHistory();
        return;
    }
    if (m_pendingDate.isValid()) {
        const QDate date = std::exchange(m_pendingDate, QDate());
        showShownState();
        goToDate(date);
        return;
    }
    showShownState();
}

void StatsWindow::showDraw(const ShownDraw &draw)
{
    m_shown = draw;
    clearMessage();
    if (historyNeedsReading())
        readHistory();
    else if (!m_loader->isReading())
        showShownState();
}

void StatsWindow::showShownState()
{
    m_state.history = &m_history;
    m_state.shown = m_history.indexOf(m_shown.year, m_shown.number);
    refresh();
}

} // namespace quintavio
