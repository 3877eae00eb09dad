#include "app/StatsWindow.h"

#include "app/FigureTable.h"
#include "app/StatsViewList.h"
#include "common/InputError.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

// Where the statistics window sends the user: the draw of a date typed, a draw or a
// combination picked in a view, the keyboard to the view shown.

namespace quintavio {

using namespace statsViews;

void StatsWindow::goToTypedDate()
{
    clearMessage();
    QDate date;
    try {
        date = parseTypedDate(m_date->text());
    } catch (const InputError &error) {
        showMessage(error.message());
        return;
    }
    // The day may be a draw imported since the history was read: the history is read
    // again first, and the date looked up in it.
    if (m_loader->isReading() || (m_archiveChanged && m_archiveChanged())) {
        m_pendingDate = date;
        if (!m_loader->isReading())
            readHistory();
        return;
    }
    goToDate(date);
}

void StatsWindow::goToDate(const QDate &date)
{
    if (!m_history.problem.isEmpty() || m_history.draws.empty()) {
        showMessage(QStringLiteral("Senza le date delle estrazioni non si può andare a una data."));
        return;
    }
    const int index = m_history.lastOnOrBefore(date);
    if (index < 0) {
        showMessage(QStringLiteral("Nessuna estrazione il %1 o prima: la prima è del %2.")
                               .arg(date.toString(QStringLiteral("dd/MM/yyyy")),
                                    m_history.draws.front().date.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    pickDraw(index);
    focusCurrentView();
}

void StatsWindow::focusCurrentView()
{
    // The keys of the window (Ctrl+C) and of the view (Ctrl+O in Metodi) work again: in
    // the date field Ctrl+C would copy the date.
    StatsView *v = view(currentView());
    if (!v)
        return;
    QWidget *target = v->table()->isVisible() ? v->table() : nullptr;
    for (QWidget *child : v->findChildren<QWidget *>()) {
        if (target)
            break;
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            target = child;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void StatsWindow::pickDraw(int drawIndex)
{
    if (drawIndex < 0 || drawIndex >= int(m_history.draws.size()))
        return;
    const Draw &draw = m_history.draws[size_t(drawIndex)];
    Q_EMIT goToDrawRequested(draw.year, draw.number);
}

void StatsWindow::pickCombination(int wheel, const QString &combination)
{
    if (wheel < 0 || combination.isEmpty())
        return;
    auto *profile = qobject_cast<ProfileView *>(view(View::Profile));
    if (!profile)
        return;
    profile->setCombination(wheel, combination);
    m_stale[slot(View::Profile)] = true;
    if (currentView() == View::Profile)
        refreshView(View::Profile);
    showView(View::Profile);
}

} // namespace quintavio
