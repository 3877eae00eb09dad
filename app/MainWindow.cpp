#include "app/MainWindow.h"

#include "app/ClickLabel.h"
#include "app/ControlNames.h"
#include "app/GridPage.h"
#include "app/WidgetBuilding.h"
#include "app/WidgetColours.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "archive/Archive.h"
#include "archive/Wheels.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

namespace quintavio {

namespace {

using namespace build;

QFrame *bevel(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *frame = place<QFrame>(parent, name, left, top, width, height);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

QIcon glyph(const QString &name)
{
    QIcon icon;
    const QString normal = QStringLiteral(":/icons/%1.png").arg(name);
    const QString greyed = QStringLiteral(":/icons/%1-disabled.png").arg(name);
    if (QFile::exists(normal))
        icon.addFile(normal, QSize(16, 16), QIcon::Normal);
    if (QFile::exists(greyed))
        icon.addFile(greyed, QSize(16, 16), QIcon::Disabled);
    return icon;
}

// A button with a picture: a 16 x 16 glyph beside or above the caption, a hand cursor
// and its hint.
enum class GlyphAt { Left, Right, Above };
struct BitBtnRow
{
    const char *name;
    int left, top, width, height;
    const char *caption;
    const char *glyph;
    GlyphAt at;
    const char *hint;
    int fontPixels;
    bool bold;
};

QToolButton *bitBtn(QWidget *parent, const BitBtnRow &row)
{
    auto *button = place<QToolButton>(parent, QLatin1String(row.name), row.left, row.top, row.width, row.height);
    button->setText(QString::fromUtf8(row.caption));
    button->setIcon(glyph(QLatin1String(row.glyph)));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(row.at == GlyphAt::Above ? Qt::ToolButtonTextUnderIcon
                                                        : Qt::ToolButtonTextBesideIcon);
    if (row.at == GlyphAt::Right)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(pixelFont(row.fontPixels, row.bold));
    setHint(button, QString::fromUtf8(row.hint));
    return button;
}

// The highlighter boxes in box order: five rows of 1, 2, 3, 4 and 10 boxes.
struct BoxRow
{
    int top;
    ColorWord color;
    int count;
};
constexpr std::array<BoxRow, 5> kBoxRows{{
    {24, 33023, 1},
    {48, 32768, 2},
    {72, 4315373, 3},
    {96, 12615935, 4},
    {120, 14076201, 10},
}};


} // namespace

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
    buildWindow();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildWindow()
{
    setObjectName(QLatin1String(control::mainWindow));
    setWindowTitle(mainWindowCaption());
    setFixedSize(758, 332);
    // A widget does not own the style it is given: the window keeps it as a child.
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    fusion->setParent(this);
    setStyle(fusion);
    paintBackground(this, colour::window);
    setFont(pixelFont(11));
    const QIcon appIcon(QStringLiteral(":/icons/quintavio.png"));
    if (!appIcon.isNull())
        setWindowIcon(appIcon);

    // Children bottom to top in stacking order.
    for (const auto &[name, left, caption, width] :
         {std::tuple{"Label11", 40, "Anno ->", 64}, std::tuple{"Label13", 176, "Concorso ->", 98}}) {
        auto *label = place<QLabel>(this, QLatin1String(name), left, 8, width, 20);
        label->setText(QString::fromUtf8(caption));
        label->setFont(pixelFont(16, true));
        setTextColor(label, colour::maroon);
    }
    bevel(this, QStringLiteral("Bevel4"), 8, 3, 337, 33);

    m_drawTable = place<QFrame>(this, QLatin1String(control::drawTable), 8, 40, 337, 257);
    m_drawTable->setFrameStyle(QFrame::Panel | QFrame::Raised);
    paintBackground(m_drawTable, colour::panel);
    buildDrawTable();

    for (const auto &[n, left, width] : {std::tuple{51, 104, 49}, std::tuple{52, 274, 41}}) {
        auto *cell = new DrawCell(n, this);
        cell->setGeometry(left, 8, width, 24);
        cell->setFont(pixelFont(13, true));
        setBackground(cell, colour::silver);
        m_cells[size_t(n - 1)] = cell;
    }

    m_pages = place<QTabWidget>(this, QLatin1String(control::pages), 352, 0, 401, 329);
    m_pages->setFont(pixelFont(13));
    // Narrow tabs, so that the three captions fit the page control's width side by side.
    m_pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    m_pages->tabBar()->setExpanding(false);
    const std::array<const char *, 3> pageCaptions{"Ricerche e Verifiche", "Calcoli Matematici",
                                                   "Annotazioni Metodi"};
    std::array<QWidget *, 3> pages{};
    for (int i = 0; i < 3; ++i) {
        // The calculation grid is a page of its own; the others are built onto plain pages.
        pages[size_t(i)] = i == 1 ? static_cast<QWidget *>(m_gridPage = new GridPage) : new QWidget;
        pages[size_t(i)]->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        m_pages->addTab(pages[size_t(i)], QString::fromUtf8(pageCaptions[size_t(i)]));
    }
    buildSearchPage(pages[0]);
    buildNotesPage(pages[2]);
    m_pages->setCurrentIndex(0);

    const std::array<BitBtnRow, 5> bottom{{
        {control::stepBack, 120, 304, 73, 25, "Indietro", "indietro", GlyphAt::Left,
         "porta indietro l'archivio estrazionale", 13, false},
        {control::stepForward, 192, 304, 73, 25, "Avanti", "avanti", GlyphAt::Right,
         "Porta avanti l'archivio estrazionale", 13, false},
        {control::lastDraw, 272, 304, 73, 25, "Ultima", "ultima", GlyphAt::Right, "si porta all'ultima estrazione",
         13, false},
        {control::grabber, 560, 304, 121, 18, "   Grabber     ", "grabber", GlyphAt::Left, "Cattura l'immagine", 13,
         true},
        {control::correction, 8, 304, 89, 25, "Correggi", "correggi", GlyphAt::Left,
         "Permette di editare e correggere l'estrazione", 13, false},
    }};
    std::array<QToolButton *, 5> buttons{};
    for (size_t i = 0; i < bottom.size(); ++i) {
        buttons[i] = bitBtn(this, bottom[i]);
        if (i == 2) { // the check box lies between "Ultima" and the grabber in stacking order
            m_stayOnTop = place<QCheckBox>(this, QLatin1String(control::stayOnTop), 384, 304, 177, 17);
            m_stayOnTop->setText(QStringLiteral("Quadro sempre Sopra"));
            m_stayOnTop->setFont(pixelFont(13));
        }
    }
    m_grabberKey = buttons[3];
    connect(buttons[0], &QToolButton::clicked, this, &MainWindow::stepBack);
    connect(buttons[1], &QToolButton::clicked, this, &MainWindow::stepForward);
    connect(buttons[2], &QToolButton::clicked, this, &MainWindow::goToLastDraw);
    connect(buttons[4], &QToolButton::clicked, this, &MainWindow::beginCorrection);
    connect(m_grabberKey, &QToolButton::clicked, this, &MainWindow::grabWindow);
    connect(m_stayOnTop, &QCheckBox::clicked, this, &MainWindow::toggleStayOnTop);

    // The splash panel covers the whole client area until its picture is clicked.
    m_splash = place<QFrame>(this, QLatin1String(control::splash), 0, 0, 758, 332);
    m_splash->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_splash->setLineWidth(4);
    paintBackground(m_splash, colour::window);
    auto *inner = place<QFrame>(m_splash, QStringLiteral("Panel2Inner"), 4, 4, 750, 324);
    inner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    inner->setLineWidth(4);
    auto *image = place<ClickLabel>(m_splash, QLatin1String(control::splashPicture), 8, 8, 742, 316);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(QPixmap(QStringLiteral(":/splash.jpg")));
    image->setCursor(Qt::PointingHandCursor);
    setHint(image, QStringLiteral("Fai un Click"));
    connect(image, &ClickLabel::clicked, this, &MainWindow::hideSplash);

    // Keyboard focus order among the window's children.
    QWidget *order[] = {cell(1), cell(51), cell(52), m_pages, buttons[0], buttons[1], buttons[2],
                        m_stayOnTop, buttons[3], buttons[4]};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(i == 0 ? cell(50) : order[i], order[i + 1]);
}

void MainWindow::buildDrawTable()
{
    for (int k = 1; k <= kWheelCount; ++k) {
        const int top = 8 + 24 * (k - 1);
        auto *label = place<QLabel>(m_drawTable, QStringLiteral("Label%1").arg(k), 8, top, 120, 23);
        label->setText(QLatin1String(kWheels[size_t(k - 1)].label));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(pixelFont(19, true));
        paintBackground(label, colour::gray);
        setTextColor(label, colour::yellow);
    }
    for (int k = 1; k <= kWheelCount; ++k) {
        for (int p = 1; p <= kNumbersPerWheel; ++p) {
            const int n = 5 * (k - 1) + p;
            auto *cell = new DrawCell(n, m_drawTable);
            cell->setGeometry(136 + 40 * (p - 1), 8 + 24 * (k - 1), 33, 24);
            cell->setFont(pixelFont(13, true));
            setBackground(cell, colour::silver);
            m_cells[size_t(n - 1)] = cell;
            connect(cell, &QLineEdit::textChanged, this, [this, n] { recolourCell(n); });
            if (n > 1)
                setTabOrder(m_cells[size_t(n - 2)], cell);
        }
    }
}

void MainWindow::buildSearchPage(QWidget *page)
{
    auto *group1 = place<QGroupBox>(page, QStringLiteral("GroupBox1"), 64, 12, 257, 157);
    group1->setTitle(QStringLiteral(" Evidenziatori in Quadro Estrazionale "));
    group1->setFont(pixelFont(13));
    size_t i = 0;
    for (const BoxRow &row : kBoxRows) {
        for (int j = 0; j < row.count; ++j) {
            auto *box = place<QLineEdit>(group1, control::highlighter(int(i) + 1),
                                         8 + 24 * j, row.top, 23, 23);
            box->setFont(pixelFont(12, true, QStringLiteral("Arial")));
            setBackground(box, row.color);
            setTextColor(box, 0);
            box->setTextMargins(0, 0, 0, 0);
            if (i > 0)
                setTabOrder(m_highlighters[i - 1], box);
            m_highlighters[i++] = box;
        }
    }
    auto *note = place<QLabel>(group1, QStringLiteral("Label12"), 96, 22, 153, 97);
    note->setText(QStringLiteral("In queste caselle possono essere inseriti numeri e previsioni frutto di "
                                 "studio ed effettuare la verifica nel quadro estrazionale"));
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    note->setWordWrap(true);

    auto *group2 = place<QGroupBox>(page, QStringLiteral("GroupBox2"), 8, 184, 361, 89);
    group2->setTitle(QStringLiteral(" Tasti Ricerche basilasi su Quadro Estrazionale "));
    group2->setFont(pixelFont(13));
    bevel(group2, QStringLiteral("Bevel1"), 16, 32, 105, 41);
    bevel(group2, QStringLiteral("Bevel2"), 128, 32, 105, 41);
    bevel(group2, QStringLiteral("Bevel3"), 240, 32, 105, 41);
    QPushButton *keys[3];
    const std::array<std::tuple<const char *, int, const char *>, 3> keyRows{
        {{control::figureKey, 22, "Figura"}, {control::cadenceKey, 134, "Cadenza"}, {control::isotopesKey, 254, "Isotopie"}}};
    for (size_t k = 0; k < keyRows.size(); ++k) {
        const auto &[name, left, caption] = keyRows[k];
        keys[k] = place<QPushButton>(group2, QLatin1String(name), left, 40, 75, 25);
        keys[k]->setText(QLatin1String(caption));
        keys[k]->setCursor(Qt::PointingHandCursor);
        if (k < 2) {
            auto *label = place<QLabel>(group2, QLatin1String(k == 0 ? control::figureLabel : control::cadenceLabel),
                                        k == 0 ? 103 : 215, 40, 10, 24);
            label->setText(QLatin1String(k == 0 ? "1" : "0"));
            label->setFont(pixelFont(19));
            (k == 0 ? m_figureLabel : m_cadenceLabel) = label;
        }
    }
    setHint(keys[2], QStringLiteral("Visualizza isotopi in quadro estrazionale"));
    connect(keys[0], &QPushButton::clicked, this, &MainWindow::searchFigure);
    connect(keys[1], &QPushButton::clicked, this, &MainWindow::searchCadence);
    connect(keys[2], &QPushButton::clicked, this, &MainWindow::showIsotopes);
    setTabOrder(m_highlighters[19], keys[0]);
    setTabOrder(keys[0], keys[1]);
    setTabOrder(keys[1], keys[2]);
}

void MainWindow::buildNotesPage(QWidget *page)
{
    auto *save = bitBtn(page, {control::saveNotesKey, 320, 16, 65, 49, "Salva", "salva", GlyphAt::Above, "Salva il Testo", 16, false});
    m_notes = place<QTextEdit>(page, QLatin1String(control::notes), 0, 0, 313, 273);
    m_notes->setAcceptRichText(true);
    setBackground(m_notes->viewport(), colour::notes);
    m_notes->viewport()->setAutoFillBackground(true);
    QFont notesFont = pixelFont(13);
    m_notes->document()->setDefaultFont(notesFont);
    m_notes->setPlainText(QStringLiteral("Scrivi qui la descrizione del tuo metodo"));
    auto *open = bitBtn(page, {control::openNotesKey, 320, 72, 65, 49, "Apri", "apri", GlyphAt::Above, "Carica il File salvato", 16, false});
    connect(save, &QToolButton::clicked, this, &MainWindow::saveNotes);
    connect(open, &QToolButton::clicked, this, &MainWindow::openNotes);
    setTabOrder(save, m_notes);
    setTabOrder(m_notes, open);
}

void MainWindow::bindArchive(Archive &archive)
{
    m_archive = &archive;
    for (int k = 1; k <= kWheelCount; ++k) {
        for (int p = 1; p <= kNumbersPerWheel; ++p)
            cell(5 * (k - 1) + p)->bind(&archive.cursor(k), QLatin1String(kNumberColumns[size_t(p - 1)]));
    }
    cell(51)->bind(&archive.cursor(1), QLatin1String(kYearColumn));
    cell(52)->bind(&archive.cursor(1), QLatin1String(kDrawColumn));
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

void MainWindow::hideSplash()
{
    m_splash->hide();
}

void MainWindow::toggleStayOnTop()
{
    // Only the stay-on-top hint changes: the window keeps its place, size and contents.
    const bool onTop = m_stayOnTop->isChecked();
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    if (QWindow *window = windowHandle())
        window->setFlags(flags);
}

void MainWindow::setCellsSilver()
{
    for (int n = 1; n <= 50; ++n)
        setBackground(cell(n), colour::silver);
}

QStringList MainWindow::cellTexts() const
{
    QStringList texts;
    for (int n = 1; n <= 50; ++n)
        texts << cell(n)->text();
    return texts;
}

void MainWindow::setCellsReadOnly(bool readOnly)
{
    for (int n = 1; n <= 50; ++n)
        cell(n)->setReadOnly(readOnly);
}

void MainWindow::stepBack()
{
    if (m_archive)
        guarded([this] { m_archive->priorDraw(); });
}

void MainWindow::stepForward()
{
    if (m_archive)
        guarded([this] { m_archive->nextDraw(); });
}

void MainWindow::goToLastDraw()
{
    if (m_archive) {
        guarded([this] {
            m_archive->lastDraw();
            setCellsReadOnly(true);
        });
    }
}

void MainWindow::beginCorrection()
{
    if (m_archive) {
        guarded([this] {
            m_archive->editDraw();
            setCellsReadOnly(false);
        });
    }
}

void MainWindow::recolourCell(int n)
{
    // Silver, then the colour of the last box, in box order, whose text is the cell's.
    DrawCell *c = cell(n);
    ColorWord color = colour::silver;
    for (QLineEdit *box : m_highlighters) {
        if (box->text() == c->text())
            color = background(box);
    }
    setBackground(c, color);
}

} // namespace quintavio
