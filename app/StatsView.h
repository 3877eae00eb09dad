#pragma once

#include "app/StatsState.h"

#include <QWidget>

class QSettings;

namespace quintavio {

class CircleChart;
class FigureTable;

// One tab of the statistics window: it computes its figures through the statistics
// library for the state it is given, and shows them in a table (the one copied and
// saved). The window builds it from its entry in the list of views (StatsWindow.cpp),
// which gives it its title.
class StatsView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The tab's caption, also the name of what is copied and saved.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    virtual void showState(const StatsState &state) = 0;
    // The table copied with Ctrl+C and saved with Ctrl+S.
    virtual FigureTable *table() const = 0;
    // A view that is a picture: Ctrl+C copies it and Ctrl+S saves it (PNG or PDF) in
    // place of the table.
    virtual CircleChart *chart() const { return nullptr; }
    // The view's options, kept between runs.
    virtual void saveOptions(QSettings &) const {}
    virtual void loadOptions(const QSettings &) {}
    // A table to save on a landscape page (wide ones).
    virtual bool wantsLandscape() const { return false; }

Q_SIGNALS:
    // The user changed an option of the view: its figures are computed again.
    void optionsChanged();
    // A combination on a wheel was picked (double click): the profile shows it.
    void combinationPicked(int wheel, const QString &combination);
    // A draw was picked (double click on a hit): the draw table goes there.
    void drawPicked(int drawIndex);

private:
    QString m_title;
};

} // namespace quintavio
