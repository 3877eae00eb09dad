#include "app/StatsWindow.h"

#include "app/CircleChart.h"
#include "app/ErrorBox.h"
#include "app/FigureTable.h"
#include "app/StatsView.h"
#include "app/TableExport.h"
#include "app/ViewSaveDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>

// What the statistics window gives out of a view: its text copied, its table or picture
// saved, and the status line that says so for a moment.

namespace quintavio {

QString StatsWindow::currentViewText(bool selectionOnly) const
{
    const StatsView *v = view(currentView());
    if (!v)
        return {};
    const FigureTable *table = v->table();
    if (selectionOnly)
        return selectedCellsText(*table->shownModel(), table->selectionModel()->selectedIndexes());
    return tableText(*table->shownModel(), QLatin1Char('\t'));
}

void StatsWindow::copyView(bool selectionOnly)
{
    if (StatsView *v = view(currentView()); v && v->chart()) {
        QGuiApplication::clipboard()->setImage(v->chart()->picture());
        showMessage(QStringLiteral("Immagine \"%1\" copiata.").arg(v->title()));
        return;
    }
    const QString text = currentViewText(selectionOnly);
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    showMessage(selectionOnly ? QStringLiteral("Celle scelte copiate.")
                                     : QStringLiteral("Vista \"%1\" copiata.").arg(view(currentView())->title()));
}

void StatsWindow::saveView()
{
    StatsView *v = view(currentView());
    if (!v)
        return;
    // The line of an earlier save must not stand beside this one's outcome.
    clearMessage();
    const std::optional<QString> path = askWhereToSaveView(this, v->title(), m_saveFolder, v->chart() != nullptr);
    if (!path)
        return;
    guarded([&] {
        if (v->chart())
            v->chart()->savePicture(*path);
        else if (path->endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            writeTablePdf(*v->table()->shownModel(), m_heading->text() + QStringLiteral(" — ") + v->title(), *path,
                          v->wantsLandscape());
        else
            writeTableCsv(*v->table()->shownModel(), *path);
        showMessage(QStringLiteral("Salvato in %1.").arg(*path));
    });
}

void StatsWindow::showMessage(const QString &text)
{
    m_message->setText(text);
    m_messageTimer->start();
}

void StatsWindow::clearMessage()
{
    m_messageTimer->stop();
    m_message->clear();
}

} // namespace quintavio
