#include "app/StatsWindow.h"

#include "app/StatsViewList.h"

#include <QCheckBox>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

// The statistics window's settings, the only ones of the program: its size and place, the
// view shown and the options of each view, kept between runs.

namespace quintavio {

using namespace statsViews;

namespace {

QSettings programSettings()
{
    return QSettings(QStringLiteral("quintavio"), QStringLiteral("quintavio"));
}

const QString kGroup = QStringLiteral("statistiche");

} // namespace

void StatsWindow::saveSettings() const
{
    QSettings settings = programSettings();
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("geometria"), saveGeometry());
    // The view's place in the tabs, counted from 1.
    settings.setValue(QStringLiteral("vista"), int(slot(currentView())) + 1);
    settings.setValue(QStringLiteral("prima"), m_before->isChecked());
    settings.setValue(QStringLiteral("successive"), m_nextShown->isChecked());
    settings.setValue(QStringLiteral("quante"), m_nextCount->value());
    for (const StatsView *v : m_views) {
        if (v)
            v->saveOptions(settings);
    }
}

void StatsWindow::loadSettings()
{
    QSettings settings = programSettings();
    settings.beginGroup(kGroup);
    if (!restoreGeometry(settings.value(QStringLiteral("geometria")).toByteArray())) {
        // About a hundred characters by forty lines of the window's text.
        const QFontMetrics metrics = fontMetrics();
        resize(metrics.averageCharWidth() * 110, metrics.lineSpacing() * 40);
    }
    const QSignalBlocker a(m_before), b(m_nextShown), c(m_nextCount), d(m_tabs);
    m_before->setChecked(settings.value(QStringLiteral("prima"), false).toBool());
    m_nextShown->setChecked(settings.value(QStringLiteral("successive"), false).toBool());
    m_nextCount->setValue(settings.value(QStringLiteral("quante"), 3).toInt());
    for (StatsView *v : m_views) {
        if (v)
            v->loadOptions(settings);
    }
    const int shown = settings.value(QStringLiteral("vista"), 1).toInt();
    if (shown >= 1 && shown <= int(kViewCount))
        showView(View(shown - 1));
}

} // namespace quintavio
