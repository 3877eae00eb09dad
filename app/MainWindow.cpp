#include "app/MainWindow.h"

#include "app/BottomRow.h"
#include "app/ClickLabel.h"
#include "app/ControlNames.h"
#include "app/DrawCell.h"
#include "app/DrawTable.h"
#include "app/GuideWindow.h"
#include "app/StatsWindow.h"
#include "app/WidgetBuilding.h"
#include "app/WidgetColours.h"
#include "archive/Alias.h"
#include "archive/Archive.h"
#include "archive/ArchiveChangeDetector.h"
#include "archive/TableNames.h"
#include "common/Wheels.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include <future>

namespace quintavio {

using namespace build;

QString mainWindowCaption()
{
    return QStringLiteral("Quintavio  Utilty   1/2004") + QString(20, QLatin1Char(' '))
        + QStringLiteral("ver 1.2") + QString(63, QLatin1Char(' '))
        + QStringLiteral("programma utility di pubblico dominio");
}

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    // The splash picture is decoded on another thread while the window is set up.
    auto splashPicture = std::async(std::launch::async, [] {
        return QImage(QStringLiteral(":/splash.jpg")).convertToFormat(QImage::Format_RGB32);
    });
    setObjectName(QLatin1String(control::mainWindow));
    setWindowTitle(mainWindowCaption());
    setFixedSize(758, 332);
    // A widget does not own the style it is given: the window keeps it as a child.
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    fusion->setParent(this);
    setStyle(fusion);
    paintBackground(this, colour::window);
    const QIcon appIcon(QStringLiteral(":/icons/quintavio.png"));
    if (!appIcon.isNull())
        setWindowIcon(appIcon);
    // The window opens on the splash panel alone: the controls under it are built right
    // after the first paint (buildControls).
    buildSplash(splashPicture.get());
}

MainWindow::~MainWindow() = default;

ShownDraw MainWindow::shownDraw() const
{
    ShownDraw draw;
    draw.corrections = m_corrections;
    if (m_archive && !m_archive->cursor(1).isEmpty()) {
        draw.year = m_archive->cursor(1).displayText(QLatin1String(yearColumn)).toInt();
        draw.number = m_archive->cursor(1).displayText(QLatin1String(drawColumn)).toInt();
    }
    return draw;
}

void MainWindow::tellDrawShown()
{
    Q_EMIT drawShown(shownDraw());
}

namespace {

// Asks a detector of changes on a connection of its own; without one (a second
// connection refused) the statistics still read again after every correction.
std::function<bool()> archiveChangeCheck(const QString &connection)
{
    std::shared_ptr<ArchiveChangeDetector> detector;
    try {
        detector = std::make_shared<ArchiveChangeDetector>(connection);
    } catch (const ArchiveError &) {
        return {};
    }
    return [detector] { return detector->changedSinceLastLook(); };
}

} // namespace

void MainWindow::openStatistics(bool typeDate)
{
    if (!m_statsWindow) {
        // The statistics read the archive on a thread and a connection of their own, and
        // look for changes on another: the draw table's connection only ever carries its
        // own corrections.
        const QString connection = m_archive ? m_archive->database().connectionName() : QString();
        m_statsWindow = std::make_unique<StatsWindow>([connection](const HistoryProgress &progress) {
            if (connection.isEmpty()) {
                StatsHistory none;
                none.problem = QStringLiteral("Nessun archivio aperto.");
                none.indexDraws();
                return none;
            }
            return readStatsHistoryApart(connection, progress);
        });
        if (!connection.isEmpty())
            m_statsWindow->setArchiveChangeCheck(archiveChangeCheck(connection));
        m_statsWindow->setHighlighterSource([this] {
            // Before the controls are built the boxes are as they start: empty.
            QStringList texts;
            for (int i = 1; i <= 20; ++i)
                texts << (m_searchPage ? m_searchPage->highlighter(i)->text() : QString());
            return texts;
        });
        connect(this, &MainWindow::drawShown, m_statsWindow.get(), &StatsWindow::showDraw);
        connect(m_statsWindow.get(), &StatsWindow::goToDrawRequested, this, [this](int year, int number) {
            // The move is the bottom row's, which writes a pending correction first.
            buildControls();
            m_bottomRow->goToDraw(year, number);
        });
        connect(m_statsWindow.get(), &StatsWindow::mainWindowRequested, this, [this] {
            raise();
            activateWindow();
        });
        m_statsWindow->showDraw(shownDraw());
    } else if (!m_statsWindow->isVisible()) {
        // Opened again: the draw shown, and the archive looked at for changes meanwhile.
        m_statsWindow->showDraw(shownDraw());
    }
    m_statsWindow->show();
    m_statsWindow->raise();
    m_statsWindow->activateWindow();
    if (typeDate)
        m_statsWindow->focusDateField();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const auto keys = event->keyCombination();
    if (keys == QKeyCombination(Qt::Key_F2)) {
        openStatistics();
    } else if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_G)) {
        openStatistics(true);
    } else if (keys == QKeyCombination(Qt::Key_PageUp) && m_bottomRow) {
        m_bottomRow->stepBack();
    } else if (keys == QKeyCombination(Qt::Key_PageDown) && m_bottomRow) {
        m_bottomRow->stepForward();
    } else if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_End) && m_bottomRow) {
        m_bottomRow->goToLastDraw();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MainWindow::buildDrawTableMenu()
{
    auto *statistics = new QAction(QStringLiteral("Statistiche…"), m_drawTable);
    statistics->setObjectName(QLatin1String(control::openStatsAction));
    statistics->setShortcut(QKeySequence(Qt::Key_F2));
    statistics->setShortcutContext(Qt::WidgetShortcut);
    connect(statistics, &QAction::triggered, this, [this] { openStatistics(); });
    auto *goToDate = new QAction(QStringLiteral("Vai alla data…"), m_drawTable);
    goToDate->setObjectName(QLatin1String(control::goToDateAction));
    goToDate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    goToDate->setShortcutContext(Qt::WidgetShortcut);
    connect(goToDate, &QAction::triggered, this, [this] { openStatistics(true); });
    m_drawTable->addActions({statistics, goToDate});
    m_drawTable->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void MainWindow::buildControls()
{
    if (m_drawTable)
        return;
    setFont(pixelFont(11));
    // The window's children bottom to top in stacking order, the splash back on top. Each
    // joins the focus chain at its end as it is made, the pages with every control of
    // theirs before the bottom row.
    buildDrawHeading();
    m_drawTable = new DrawTable(this);
    buildDrawTableMenu();
    addGuideKey(this);
    buildYearAndDrawCells();
    buildPageControl();
    m_bottomRow = new BottomRow(this, *m_drawTable);
    connect(m_notesPage, &NotesPage::capturePathChanged, m_bottomRow, &BottomRow::setCapturePath);
    m_splash->raise();

    // Tab order: the fifty cells wheel by wheel, the year and draw number, the page
    // control with the controls of its pages, then the bottom row.
    QWidget *previous = m_drawTable->cell(drawCellCount);
    for (QWidget *next : {static_cast<QWidget *>(cell(51)), static_cast<QWidget *>(cell(52)),
                          static_cast<QWidget *>(m_pages)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    m_bottomRow->placeInTabOrderAfter(m_pages);

    if (m_archive)
        bindControls(*m_archive);
    showChildrenMadeLate(this);
    // An active window that had nothing to give the keyboard to gives it, as on
    // activation, to the first control in Tab order.
    if (isActiveWindow() && (!QApplication::focusWidget() || QApplication::focusWidget() == this))
        focusNextPrevChild(true);
    Q_EMIT controlsBuilt();
}

void MainWindow::buildDrawHeading()
{
    for (const auto &[name, left, caption, width] :
         {std::tuple{control::yearCaption, 40, "Anno ->", 64}, std::tuple{control::drawCaption, 176, "Concorso ->", 98}}) {
        auto *label = place<QLabel>(this, QLatin1String(name), left, 8, width, 20);
        label->setText(QString::fromUtf8(caption));
        label->setFont(pixelFont(16, true));
        setTextColor(label, colour::maroon);
    }
    auto *bevel = place<QFrame>(this, QLatin1String(control::yearAndDrawFrame), 8, 3, 337, 33);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
}

void MainWindow::buildYearAndDrawCells()
{
    for (const auto &[n, left, width] : {std::tuple{51, 104, 49}, std::tuple{52, 274, 41}}) {
        auto *cell = new DrawCell(n, this);
        cell->setGeometry(left, 8, width, 24);
        cell->setFont(pixelFont(13, true));
        setBackground(cell, colour::silver);
        m_yearAndDraw[size_t(n - 51)] = cell;
    }
}

void MainWindow::buildPageControl()
{
    m_pages = place<QTabWidget>(this, QLatin1String(control::pages), 352, 0, 401, 329);
    m_pages->setFont(pixelFont(13));
    // Narrow tabs, so that the three captions fit the page control's width side by side.
    m_pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    m_pages->tabBar()->setExpanding(false);
    // Each page is built whole before it joins the window, the controls of the pages off
    // view hidden with them.
    m_searchPage = new SearchPage(*m_drawTable);
    m_gridPage = new GridPage;
    m_notesPage = new NotesPage(this);
    const std::array<std::pair<QWidget *, const char *>, 3> pages{{
        {m_searchPage, "Ricerche e Verifiche"},
        {m_gridPage, "Calcoli Matematici"},
        {m_notesPage, "Annotazioni Metodi"},
    }};
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].first->setObjectName(control::page(int(i) + 1));
        m_pages->addTab(pages[i].first, QString::fromUtf8(pages[i].second));
    }
    m_pages->setCurrentIndex(0);
}

void MainWindow::buildSplash(const QImage &picture)
{
    // The splash panel covers the whole client area until its picture is clicked.
    m_splash = place<QFrame>(this, QLatin1String(control::splash), 0, 0, 758, 332);
    m_splash->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_splash->setLineWidth(4);
    paintBackground(m_splash, colour::window);
    auto *inner = place<QFrame>(m_splash, QLatin1String(control::splashFrame), 4, 4, 750, 324);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    inner->setLineWidth(4);
    auto *image = place<ClickLabel>(m_splash, QLatin1String(control::splashPicture), 8, 8, 742, 316);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap::fromImage(picture));
    image->setCursor(Qt::PointingHandCursor);
    setHint(image, QStringLiteral("Fai un Click"));
    connect(image, &ClickLabel::clicked, this, &MainWindow::hideSplash);
}

DrawCell *MainWindow::cell(int n) const
{
    if (n > drawCellCount)
        return m_yearAndDraw.at(size_t(n - drawCellCount - 1));
    return m_drawTable ? m_drawTable->cell(n) : nullptr;
}

void MainWindow::bindArchive(Archive &archive)
{
    m_archive = &archive;
    if (m_drawTable)
        bindControls(archive);
}

void MainWindow::bindControls(Archive &archive)
{
    m_drawTable->bindArchive(archive);
    cell(51)->bind(&archive.cursor(1), QLatin1String(yearColumn));
    cell(52)->bind(&archive.cursor(1), QLatin1String(drawColumn));
    m_bottomRow->bindArchive(archive);
    connect(&archive, &Archive::drawMoved, this, &MainWindow::tellDrawShown, Qt::UniqueConnection);
    connect(&archive, &Archive::drawWritten, this, [this] { ++m_corrections; });
}

void MainWindow::showCentered()
{
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - rect().center());
        }
    }
    show();
}

void MainWindow::showEvent(QShowEvent *event)
{
    // What the splash covers is built once the window is first painted: the first
    // exposure of the window paints it, and the building follows when that is done.
    if (!m_waitingForFirstPaint && !m_drawTable) {
        if (QWindow *window = windowHandle()) {
            m_waitingForFirstPaint = true;
            window->installEventFilter(this);
        }
    }
    QWidget::showEvent(event);
}

namespace {
// Posted at low priority once the window is first exposed, so that it comes after the
// first paint and after every event already waiting: the controls under the splash are
// built, the three pages with them.
const QEvent::Type buildLaterEvent = QEvent::Type(QEvent::registerEventType());
} // namespace

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QCoreApplication::postEvent(this, new QEvent(buildLaterEvent), Qt::LowEventPriority);
    }
    return QWidget::eventFilter(watched, event);
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == buildLaterEvent) {
        buildControls();
        return true;
    }
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_notesPage && !m_notesPage->mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::hideSplash()
{
    // The splash is clicked away: what it covered must be there.
    buildControls();
    m_splash->hide();
}

} // namespace quintavio
