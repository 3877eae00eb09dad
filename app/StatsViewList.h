#pragma once

// The views of the statistics window, listed once: what the window builds, keys, names
// and saves for each. Read by the window alone.

#include "app/AmbiView.h"
#include "app/CircleView.h"
#include "app/ControlNames.h"
#include "app/DelayView.h"
#include "app/DiaryView.h"
#include "app/ForecastView.h"
#include "app/FormationView.h"
#include "app/FrequencyView.h"
#include "app/MapView.h"
#include "app/MethodView.h"
#include "app/ProfileView.h"
#include "app/StatsWindow.h"
#include "app/SystemView.h"
#include "app/TabelloneView.h"

#include <iterator>

namespace quintavio::statsViews {

template <class ViewClass>
inline StatsView *build(QWidget *parent)
{
    return new ViewClass(parent);
}

struct ViewEntry
{
    StatsWindow::View view;
    const char *title;         // the tab's caption, UTF-8; also the name of what is saved
    QKeyCombination shortcut;  // {} (Qt::Key_unknown): none
    const char *objectName;    // app/ControlNames.h
    const char *tableName;     // app/ControlNames.h
    StatsView *(*build)(QWidget *parent);
};

using View = StatsWindow::View;

// The views of the window, in tab order. To add a view:
// - write its class implementing StatsView (app/StatsView.h: showState, table, and
//   saveOptions/loadOptions when it keeps options);
// - name the view and its table in app/ControlNames.h;
// - add its key to StatsWindow::View and its entry here, at the same place in both lists
//   (the build checks that they agree; the last place keeps the tab saved by earlier runs):
//       {View::Formations, "Formazioni", Qt::CTRL | Qt::Key_9, control::formationView,
//        control::formationTable, build<FormationView>},
//   with {} as the shortcut of a view that has none.
// The window then gives the view its tab and shortcut, the copy (Ctrl+C, Ctrl+Shift+C)
// and saving (Ctrl+S, CSV or PDF) of its table, its options kept between runs, and its
// figures made again when the state shown or its options change.
inline constexpr ViewEntry kViews[] = {
    {View::Delays, "Ritardatari", Qt::CTRL | Qt::Key_1, control::delayView, control::delayTable, build<DelayView>},
    {View::Tabellone, "Tabellone analitico", Qt::CTRL | Qt::Key_2, control::tabelloneView, control::tabelloneTable,
     build<TabelloneView>},
    {View::Frequencies, "Frequenze", Qt::CTRL | Qt::Key_3, control::frequencyView, control::frequencyTable,
     build<FrequencyView>},
    {View::Ambi, "Ambi", Qt::CTRL | Qt::Key_4, control::ambiView, control::ambiTable, build<AmbiView>},
    {View::Profile, "Scheda", Qt::CTRL | Qt::Key_5, control::profileView, control::profileTable, build<ProfileView>},
    {View::Map, "Mappa", Qt::CTRL | Qt::Key_6, control::mapView, control::mapTable, build<MapView>},
    {View::Forecast, "Verifica", Qt::CTRL | Qt::Key_7, control::forecastView, control::forecastTable,
     build<ForecastView>},
    {View::Methods, "Metodi", Qt::CTRL | Qt::Key_8, control::methodView, control::methodTable, build<MethodView>},
    {View::Formations, "Formazioni", Qt::CTRL | Qt::Key_9, control::formationView, control::formationTable,
     build<FormationView>},
    {View::Systems, "Sistemi", {}, control::systemView, control::systemTable, build<SystemView>},
    {View::Diary, "Diario", {}, control::diaryView, control::diaryTable, build<DiaryView>},
    {View::Circle, "Ciclometria", Qt::CTRL | Qt::Key_0, control::circleView, control::circleTable, build<CircleView>},
};

constexpr bool entriesInViewOrder()
{
    for (size_t i = 0; i < std::size(kViews); ++i) {
        if (kViews[i].view != View(i))
            return false;
    }
    return true;
}
static_assert(entriesInViewOrder(), "the entries of kViews follow StatsWindow::View");

inline constexpr size_t kViewCount = std::size(kViews);

inline size_t slot(View view)
{
    return size_t(view);
}

} // namespace quintavio::statsViews
