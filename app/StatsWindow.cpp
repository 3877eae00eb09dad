#include "app/StatsWindow.h"

#include "app/ControlNames.h"
#include "app/ErrorBox.h"
#include "app/FigureTable.h"
#include "app/GuideWindow.h"
#include "app/CircleChart.h"
#include "app/StatsView.h"
#include "app/StatsViewList.h"
#include "app/TableExport.h"
#include "app/ViewSaveDialog.h"
#include "common/DrawRules.h"
#include "common/InputError.h"
#include "stats/TypedInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace quintavio {

using namespace statsViews;

namespace {

// What the window says on an archive that holds no draw yet.
QString emptyArchiveText()
{
    return QStringLiteral("L'archivio non ha ancora estrazioni: non c'è nulla da contare. Lo storico si porta "
                          "dentro con quintavio-archive (F1 apre la guida).");
}

// How long a message stands on the status line.
constexpr int kMessageMs = 6000;

// The status line: always one line high, empty or not, so that a message never moves the
// controls; a message longer than the window is wide ends in "…", whole in its tooltip.
class StatusLine : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 20, lineHeight()}; }
    QSize minimumSizeHint() const override { return {0, lineHeight()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        setToolTip(shown == text() ? QString() : text());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

private:
    int lineHeight() const { return fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom(); }
};

} // namespace

QDate parseTypedDate(const QString &text)
{
    try {
        return stats::parseTypedDate(text);
    } catch (const stats::TypedInputError &) {
        throw InputError(QStringLiteral("\"%1\" non è una data: scrivere GG/MM/AAAA o AAAA-MM-GG.").arg(text));
    }
}

StatsWindow::StatsWindow(HistoryReader readHistory, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_loader(std::make_unique<StatsHistoryLoader>(std::move(readHistory)))
{
    connect(m_loader.get(), &StatsHistoryLoader::progressed, this, &StatsWindow::showReadingProgress);
    connect(m_loader.get(), &StatsHistoryLoader::read, this, &StatsWindow::historyRead);
    setObjectName(QLatin1String(control::statsWindow));
    setWindowTitle(QStringLiteral("Statistiche"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Amounts and figures the Italian way ("1,00 €") whatever the user's locale, as the
    // dates already are: every field of the window takes its parent's locale.
    setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    buildControls();
    buildKeys();
    loadSettings();
}

StatsWindow::~StatsWindow() = default;

void StatsWindow::buildControls()
{
    m_heading = new QLabel(this);
    m_heading->setObjectName(QLatin1String(control::statsHeading));
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_heading->setWordWrap(true);
    QHBoxLayout *options = buildOptionRow();
    m_message = new StatusLine(this);
    m_message->setObjectName(QLatin1String(control::statsMessage));
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_messageTimer = new QTimer(this);
    m_messageTimer->setSingleShot(true);
    m_messageTimer->setInterval(kMessageMs);
    connect(m_messageTimer, &QTimer::timeout, this, &StatsWindow::clearMessage);
    buildPages();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(options);
    layout->addWidget(m_message);
    layout->addWidget(m_pages, 1);
    applyFontSizes();
}

// "Vai alla data", the state before the draw and the draws after it marked.
QHBoxLayout *StatsWindow::buildOptionRow()
{
    m_date = new QLineEdit(this);
    m_date->setObjectName(QLatin1String(control::statsDate));
    m_date->setPlaceholderText(QStringLiteral("GG/MM/AAAA"));
    m_date->setToolTip(QStringLiteral("Una data (GG/MM/AAAA o AAAA-MM-GG) e Invio: il quadro estrazionale va "
                                      "all'estrazione di quel giorno o all'ultima prima (Ctrl+G)"));
    auto *dateLabel = new QLabel(QStringLiteral("&Vai alla data:"), this);
    dateLabel->setBuddy(m_date);
    connect(m_date, &QLineEdit::returnPressed, this, &StatsWindow::goToTypedDate);

    // The keys in the tooltips, so that the row stays narrow enough for a small screen.
    m_before = new QCheckBox(QStringLiteral("Stato &prima dell'estrazione"), this);
    m_before->setObjectName(QLatin1String(control::statsBefore));
    m_before->setToolTip(QStringLiteral("Le viste mostrano lo stato prima dell'estrazione mostrata, con i suoi numeri "
                                        "segnati dove stavano (Ctrl+B)"));
    m_nextShown = new QCheckBox(QStringLiteral("Segna le &successive:"), this);
    m_nextShown->setObjectName(QLatin1String(control::statsNextShown));
    m_nextShown->setToolTip(QStringLiteral("Segna i numeri delle estrazioni che seguono lo stato mostrato (Ctrl+N)"));
    m_nextCount = new QSpinBox(this);
    m_nextCount->setObjectName(QLatin1String(control::statsNextCount));
    m_nextCount->setRange(1, 18);
    m_nextCount->setValue(3);
    m_nextCount->setSuffix(QStringLiteral(" estr."));
    for (QCheckBox *box : {m_before, m_nextShown})
        connect(box, &QCheckBox::toggled, this, [this] {
            clearMessage();
            refresh();
            saveSettings();
        });
    connect(m_nextCount, &QSpinBox::valueChanged, this, [this] {
        clearMessage();
        if (m_nextShown->isChecked())
            refresh();
        saveSettings();
    });
    auto *options = new QHBoxLayout;
    options->addWidget(dateLabel);
    options->addWidget(m_date);
    options->addSpacing(fontMetrics().averageCharWidth());
    options->addWidget(m_before);
    options->addSpacing(fontMetrics().averageCharWidth());
    options->addWidget(m_nextShown);
    options->addWidget(m_nextCount);
    options->addStretch();
    return options;
}

// The tabs of the views, and in their place the reason when there are no statistics.
void StatsWindow::buildPages()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QLatin1String(control::statsTabs));
    addViews();
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        clearMessage();
        if (m_stale[slot(currentView())])
            refreshView(currentView());
        saveSettings();
    });

    m_problem = new QLabel(this);
    m_problem->setObjectName(QLatin1String(control::statsProblem));
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_tabs);
    m_pages->addWidget(m_problem);
}

void StatsWindow::applyFontSizes()
{
    // The heading a third larger than the window's text, whatever size that is.
    QFont big = font();
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 1.3);
    else
        big.setPixelSize(qRound(big.pixelSize() * 1.3));
    big.setBold(true);
    m_heading->setFont(big);
    const QFontMetrics metrics = m_date->fontMetrics();
    m_date->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("00/00/00000")) + metrics.averageCharWidth() * 3);
}

void StatsWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        applyFontSizes();
    QWidget::changeEvent(event);
}

void StatsWindow::addViews()
{
    m_views.assign(kViewCount, nullptr);
    m_stale.assign(kViewCount, true);
    for (const ViewEntry &entry : kViews) {
        StatsView *view = entry.build(this);
        view->setTitle(QString::fromUtf8(entry.title));
        view->setObjectName(QLatin1String(entry.objectName));
        view->table()->setObjectName(QLatin1String(entry.tableName));
        m_views[slot(entry.view)] = view;
        m_tabs->addTab(view, view->title());
        connect(view, &StatsView::optionsChanged, this, [this, which = entry.view] {
            clearMessage();
            refreshView(which);
            saveSettings();
        });
        connect(view, &StatsView::combinationPicked, this, &StatsWindow::pickCombination);
        connect(view, &StatsView::drawPicked, this, &StatsWindow::pickDraw);
    }
    if (auto *forecast = qobject_cast<ForecastView *>(view(View::Forecast))) {
        forecast->setHighlighterSource([this] { return m_highlighters ? m_highlighters() : QStringList(); });
        // The diary shown again once a forecast is added to it.
        connect(forecast, &ForecastView::diaryChanged, this, [this] { m_stale[slot(View::Diary)] = true; });
    }
    if (auto *systems = qobject_cast<SystemView *>(view(View::Systems)))
        systems->setHighlighterSource([this] { return m_highlighters ? m_highlighters() : QStringList(); });
}

void StatsWindow::buildKeys()
{
    // Each key is also an entry of the window's context menu, which shows it beside its name.
    const auto key = [this](const QKeySequence &sequence, const QString &name, auto &&handler) {
        auto *action = new QAction(name, this);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    for (const ViewEntry &entry : kViews) {
        if (entry.shortcut.key() != Qt::Key_unknown)
            key(QKeySequence(entry.shortcut), QStringLiteral("Vista %1").arg(QString::fromUtf8(entry.title)),
                [this, which = entry.view] { showView(which); });
    }
    key(QKeySequence(Qt::CTRL | Qt::Key_G), QStringLiteral("Vai alla data"), [this] { focusDateField(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("Stato prima o dopo l'estrazione"), [this] { m_before->toggle(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("Segna le successive"), [this] { m_nextShown->toggle(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_C), QStringLiteral("Copia la vista"), [this] { copyView(false); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QStringLiteral("Copia le celle scelte"), [this] { copyView(true); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Salva la vista (CSV o PDF)"), [this] { saveView(); });
    key(QKeySequence(Qt::Key_F2), QStringLiteral("Quadro estrazionale"), [this] { Q_EMIT mainWindowRequested(); });
    addGuideKey(this);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void StatsWindow::setHighlighterSource(std::function<QStringList()> source)
{
    m_highlighters = std::move(source);
}

void StatsWindow::focusDateField()
{
    m_date->setFocus(Qt::ShortcutFocusReason);
    m_date->selectAll();
}

StatsView *StatsWindow::view(View v) const
{
    return slot(v) < m_views.size() ? m_views[slot(v)] : nullptr;
}

std::vector<StatsWindow::View> StatsWindow::views()
{
    std::vector<View> all;
    for (const ViewEntry &entry : kViews)
        all.push_back(entry.view);
    return all;
}

StatsWindow::View StatsWindow::currentView() const
{
    const auto shown = std::find(m_views.begin(), m_views.end(), m_tabs->currentWidget());
    return shown == m_views.end() ? View::Delays : View(shown - m_views.begin());
}

void StatsWindow::showView(View v)
{
    if (StatsView *shown = view(v))
        m_tabs->setCurrentWidget(shown);
}

void StatsWindow::refresh()
{
    if (m_loader->isReading())
        return; // the views wait for the history being read
    m_state.before = m_before->isChecked();
    m_state.nextCount = m_nextShown->isChecked() ? m_nextCount->value() : 0;
    m_state.prepare();
    showHeading();
    const bool usable = m_history.problem.isEmpty() && m_state.isValid() && m_state.lastCounted() >= 0;
    m_pages->setCurrentWidget(usable ? static_cast<QWidget *>(m_tabs) : m_problem);
    if (!usable) {
        if (!m_history.problem.isEmpty())
            m_problem->setText(m_history.problem);
        else if (m_history.draws.empty() || m_shown.year <= 0)
            m_problem->setText(emptyArchiveText());
        else if (!m_state.isValid())
            m_problem->setText(QStringLiteral("L'estrazione n. %1 del %2 non è nello storico delle statistiche.")
                                   .arg(m_shown.number)
                                   .arg(m_shown.year));
        else
            m_problem->setText(QStringLiteral("Prima della prima estrazione dello storico non c'è nulla da contare."));
        return;
    }
    m_stale.assign(kViewCount, true);
    refreshView(currentView());
}

void StatsWindow::refreshView(View which)
{
    StatsView *v = view(which);
    if (!v || !m_state.isValid() || m_state.lastCounted() < 0 || !m_history.problem.isEmpty())
        return;
    m_stale[slot(which)] = false;
    guarded([&] { v->showState(m_state); });
}

void StatsWindow::showHeading()
{
    if (!m_state.isValid()) {
        m_heading->setText(m_shown.year > 0 ? QStringLiteral("Estrazione n. %1 del %2").arg(m_shown.number).arg(m_shown.year)
                                            : QStringLiteral("Nessuna estrazione"));
        return;
    }
    const Draw &draw = m_state.shownDraw();
    QString text = QStringLiteral("Estrazione n. %1 del %2, %3")
                       .arg(draw.number)
                       .arg(draw.year)
                       .arg(QLocale(QLocale::Italian).toString(draw.date, QStringLiteral("dddd d MMMM yyyy")));
    text += m_state.before ? QStringLiteral(" — stato prima dell'estrazione") : QStringLiteral(" — stato dopo l'estrazione");
    if (m_history.demo)
        text += QStringLiteral(" (archivio dimostrativo)");
    m_heading->setText(text);
}

void StatsWindow::closeEvent(QCloseEvent *event)
{
    // A system being built is not wanted once the window is closed.
    if (auto *systems = qobject_cast<SystemView *>(view(View::Systems)))
        systems->cancelComputation();
    saveSettings();
    QWidget::closeEvent(event);
}

void StatsWindow::hideEvent(QHideEvent *event)
{
    // What was said belongs to that moment: the window opened again starts without it.
    clearMessage();
    saveSettings();
    QWidget::hideEvent(event);
}

} // namespace quintavio
