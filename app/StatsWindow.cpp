#include "app/StatsWindow.h"

#include "app/ControlNames.h"
#include "app/AmbiView.h"
#include "app/DelayView.h"
#include "app/ErrorBox.h"
#include "app/FigureTable.h"
#include "app/ForecastView.h"
#include "app/FrequencyView.h"
#include "app/MapView.h"
#include "app/MethodView.h"
#include "app/ProjectDialog.h"
#include "app/ProfileView.h"
#include "app/StatsView.h"
#include "app/SystemView.h"
#include "app/TabelloneView.h"
#include "app/TableExport.h"
#include "common/InputError.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace quintavio {

namespace {

QSettings programSettings()
{
    return QSettings(QStringLiteral("quintavio"), QStringLiteral("quintavio"));
}

const QString kGroup = QStringLiteral("statistiche");

template <class ViewClass>
StatsView *build(QWidget *parent)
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
constexpr ViewEntry kViews[] = {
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
    {View::Systems, "Sistemi", Qt::CTRL | Qt::Key_9, control::systemView, control::systemTable, build<SystemView>},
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

constexpr size_t kViewCount = std::size(kViews);

size_t slot(View view)
{
    return size_t(view);
}

} // namespace

QDate parseTypedDate(const QString &text)
{
    static const QRegularExpression italian(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    QDate date;
    if (const auto m = iso.match(text); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto m = italian.match(text); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        throw InputError(QStringLiteral("\"%1\" non è una data: scrivere GG/MM/AAAA o AAAA-MM-GG.").arg(text));
    return date;
}

StatsWindow::StatsWindow(HistoryReader readHistory, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_readHistory(std::move(readHistory))
{
    setObjectName(QLatin1String(control::statsWindow));
    setWindowTitle(QStringLiteral("Statistiche"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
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
            refresh();
            saveSettings();
        });
    connect(m_nextCount, &QSpinBox::valueChanged, this, [this] {
        if (m_nextShown->isChecked())
            refresh();
        saveSettings();
    });

    m_message = new QLabel(this);
    m_message->setObjectName(QLatin1String(control::statsMessage));
    m_message->setWordWrap(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QLatin1String(control::statsTabs));
    addViews();
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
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

    auto *options = new QHBoxLayout;
    options->addWidget(dateLabel);
    options->addWidget(m_date);
    options->addSpacing(fontMetrics().averageCharWidth());
    options->addWidget(m_before);
    options->addSpacing(fontMetrics().averageCharWidth());
    options->addWidget(m_nextShown);
    options->addWidget(m_nextCount);
    options->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(options);
    layout->addWidget(m_message);
    layout->addWidget(m_pages, 1);
    applyFontSizes();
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
            refreshView(which);
            saveSettings();
        });
        connect(view, &StatsView::combinationPicked, this, &StatsWindow::pickCombination);
        connect(view, &StatsView::drawPicked, this, &StatsWindow::pickDraw);
    }
    if (auto *forecast = qobject_cast<ForecastView *>(view(View::Forecast)))
        forecast->setHighlighterSource([this] { return m_highlighters ? m_highlighters() : QStringList(); });
    if (auto *systems = qobject_cast<SystemView *>(view(View::Systems)))
        systems->setHighlighterSource([this] { return m_highlighters ? m_highlighters() : QStringList(); });
}

void StatsWindow::buildKeys()
{
    const auto key = [this](const QKeySequence &sequence, auto &&handler) {
        auto *action = new QAction(this);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    for (const ViewEntry &entry : kViews) {
        if (entry.shortcut.key() != Qt::Key_unknown)
            key(QKeySequence(entry.shortcut), [this, which = entry.view] { showView(which); });
    }
    key(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { focusDateField(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { m_before->toggle(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { m_nextShown->toggle(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copyView(false); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { copyView(true); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveView(); });
    key(QKeySequence(Qt::Key_F2), [this] { Q_EMIT mainWindowRequested(); });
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

void StatsWindow::readHistory()
{
    m_history = StatsHistory();
    if (!guarded([this] { m_history = m_readHistory(); }))
        m_history.problem = QStringLiteral("Lo storico non si può leggere dall'archivio.");
    m_history.indexDraws();
    m_historyCorrections = m_shown.corrections;
}

void StatsWindow::showDraw(const ShownDraw &draw)
{
    m_shown = draw;
    if (m_historyCorrections != draw.corrections)
        readHistory();
    m_state.history = &m_history;
    m_state.shown = m_history.indexOf(draw.year, draw.number);
    m_message->clear();
    refresh();
}

void StatsWindow::refresh()
{
    m_state.before = m_before->isChecked();
    m_state.nextCount = m_nextShown->isChecked() ? m_nextCount->value() : 0;
    m_state.prepare();
    showHeading();
    const bool usable = m_history.problem.isEmpty() && m_state.isValid() && m_state.lastCounted() >= 0;
    m_pages->setCurrentWidget(usable ? static_cast<QWidget *>(m_tabs) : m_problem);
    if (!usable) {
        if (!m_history.problem.isEmpty())
            m_problem->setText(m_history.problem);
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

void StatsWindow::goToTypedDate()
{
    QDate date;
    try {
        date = parseTypedDate(m_date->text());
    } catch (const InputError &error) {
        m_message->setText(error.message());
        return;
    }
    if (!m_history.problem.isEmpty() || m_history.draws.empty()) {
        m_message->setText(QStringLiteral("Senza le date delle estrazioni non si può andare a una data."));
        return;
    }
    const int index = m_history.lastOnOrBefore(date);
    if (index < 0) {
        m_message->setText(QStringLiteral("Nessuna estrazione il %1 o prima: la prima è del %2.")
                               .arg(date.toString(QStringLiteral("dd/MM/yyyy")),
                                    m_history.draws.front().date.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    pickDraw(index);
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
    const QString text = currentViewText(selectionOnly);
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    m_message->setText(selectionOnly ? QStringLiteral("Celle scelte copiate.")
                                     : QStringLiteral("Vista \"%1\" copiata.").arg(view(currentView())->title()));
}

void StatsWindow::saveView()
{
    StatsView *v = view(currentView());
    if (!v)
        return;
    // A name typed without an extension gets the one of the type chosen (.csv first).
    QFileDialog dialog(this, QStringLiteral("Salva la vista"));
    dialog.setObjectName(QLatin1String(control::viewSaveDialog));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters{QStringLiteral("Testo separato da virgole (*.csv)"), QStringLiteral("Documento PDF (*.pdf)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString &filter) {
        dialog.setDefaultSuffix(filter == filters.at(1) ? QStringLiteral("pdf") : QStringLiteral("csv"));
    });
    connect(&dialog, &QDialog::finished, &dialog, [&dialog] { ProjectDialog::closeCompleterLists(dialog); });
    dialog.setDirectory(m_saveFolder.isEmpty() ? ProjectDialog::startFolder() : m_saveFolder);
    dialog.selectFile(v->title() + QStringLiteral(".csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    m_saveFolder = QFileInfo(path).absolutePath();
    guarded([&] {
        if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            writeTablePdf(*v->table()->shownModel(), m_heading->text() + QStringLiteral(" — ") + v->title(), path,
                          v->wantsLandscape());
        else
            writeTableCsv(*v->table()->shownModel(), path);
        m_message->setText(QStringLiteral("Salvato in %1.").arg(path));
    });
}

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

void StatsWindow::closeEvent(QCloseEvent *event)
{
    saveSettings();
    QWidget::closeEvent(event);
}

void StatsWindow::hideEvent(QHideEvent *event)
{
    saveSettings();
    QWidget::hideEvent(event);
}

} // namespace quintavio
