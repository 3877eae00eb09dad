#include "app/StatsWindow.h"

#include "app/ControlNames.h"
#include "app/AmbiView.h"
#include "app/DelayView.h"
#include "app/ErrorBox.h"
#include "app/FigureTable.h"
#include "app/ForecastView.h"
#include "app/FrequencyView.h"
#include "app/MapView.h"
#include "app/CircleChart.h"
#include "app/CircleView.h"
#include "app/MethodView.h"
#include "app/ProjectDialog.h"
#include "app/ProfileView.h"
#include "app/StatsView.h"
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

namespace quintavio {

namespace {

QSettings programSettings()
{
    return QSettings(QStringLiteral("quintavio"), QStringLiteral("quintavio"));
}

const QString kGroup = QStringLiteral("statistiche");
// The ninth view, the draw on the circle, is reached with Ctrl+0.
constexpr int kCircleView = 9;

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
    addView(1, new DelayView(this));
    addView(2, new TabelloneView(this));
    addView(3, new FrequencyView(this));
    addView(4, new AmbiView(this));
    m_profile = new ProfileView(this);
    addView(5, m_profile);
    addView(6, new MapView(this));
    m_forecast = new ForecastView(this);
    m_forecast->setHighlighterSource([this] { return m_highlighters ? m_highlighters() : QStringList(); });
    addView(7, m_forecast);
    addView(8, new MethodView(this));
    addView(kCircleView, new CircleView(this));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        const int i = currentView();
        if (i > 0 && m_stale[size_t(i - 1)])
            refreshView(i);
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

void StatsWindow::addView(int i, StatsView *view)
{
    view->setObjectName(control::statsView(i));
    view->table()->setObjectName(control::statsTable(i));
    m_views[size_t(i - 1)] = view;
    m_stale[size_t(i - 1)] = true;
    // The tabs keep the order of the views whatever order they are added in.
    int at = 0;
    for (int j = 1; j < i; ++j)
        at += m_views[size_t(j - 1)] ? 1 : 0;
    m_tabs->insertTab(at, view, view->title());
    connect(view, &StatsView::optionsChanged, this, [this, i] {
        refreshView(i);
        saveSettings();
    });
    connect(view, &StatsView::combinationPicked, this, &StatsWindow::pickCombination);
    connect(view, &StatsView::drawPicked, this, &StatsWindow::pickDraw);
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
    for (int i = 1; i <= int(m_views.size()); ++i)
        key(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + (i == kCircleView ? 0 : i))), [this, i] { showView(i); });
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

StatsView *StatsWindow::view(int i) const
{
    return i >= 1 && i <= int(m_views.size()) ? m_views[size_t(i - 1)] : nullptr;
}

int StatsWindow::currentView() const
{
    for (size_t i = 0; i < m_views.size(); ++i) {
        if (m_views[i] && m_views[i] == m_tabs->currentWidget())
            return int(i) + 1;
    }
    return 0;
}

void StatsWindow::showView(int i)
{
    if (StatsView *v = view(i))
        m_tabs->setCurrentWidget(v);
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
    m_stale.fill(true);
    if (const int i = currentView())
        refreshView(i);
}

void StatsWindow::refreshView(int i)
{
    StatsView *v = view(i);
    if (!v || !m_state.isValid() || m_state.lastCounted() < 0 || !m_history.problem.isEmpty())
        return;
    m_stale[size_t(i - 1)] = false;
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
    m_profile->setCombination(wheel, combination);
    m_stale[4] = true;
    if (currentView() == 5)
        refreshView(5);
    showView(5);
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
    if (StatsView *v = view(currentView()); v && v->chart()) {
        QGuiApplication::clipboard()->setImage(v->chart()->picture());
        m_message->setText(QStringLiteral("Immagine \"%1\" copiata.").arg(v->title()));
        return;
    }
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
    // A name typed without an extension gets the one of the type chosen (.csv first; .png
    // first for a picture).
    QFileDialog dialog(this, QStringLiteral("Salva la vista"));
    dialog.setObjectName(QLatin1String(control::viewSaveDialog));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString firstType = v->chart() ? QStringLiteral("png") : QStringLiteral("csv");
    const QStringList filters{v->chart() ? QStringLiteral("Immagine PNG (*.png)") : QStringLiteral("Testo separato da virgole (*.csv)"),
                              QStringLiteral("Documento PDF (*.pdf)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(firstType);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, firstType](const QString &filter) {
        dialog.setDefaultSuffix(filter == filters.at(1) ? QStringLiteral("pdf") : firstType);
    });
    connect(&dialog, &QDialog::finished, &dialog, [&dialog] { ProjectDialog::closeCompleterLists(dialog); });
    dialog.setDirectory(m_saveFolder.isEmpty() ? ProjectDialog::startFolder() : m_saveFolder);
    dialog.selectFile(v->title() + QLatin1Char('.') + firstType);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    m_saveFolder = QFileInfo(path).absolutePath();
    guarded([&] {
        if (v->chart())
            v->chart()->savePicture(path);
        else if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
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
    settings.setValue(QStringLiteral("vista"), currentView());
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
    showView(settings.value(QStringLiteral("vista"), 1).toInt());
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
