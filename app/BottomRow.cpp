#include "app/BottomRow.h"

#include "app/ControlNames.h"
#include "app/DrawTable.h"
#include "app/ErrorBox.h"
#include "app/WidgetBuilding.h"
#include "archive/Archive.h"
#include "desktop/DesktopOpener.h"
#include "desktop/Grabber.h"

#include <QCheckBox>
#include <QWindow>

namespace quintavio {

using namespace build;

namespace {

// In stacking order; the check box lies between "Ultima" and the grabber.
constexpr std::array<GlyphButtonRow, 3> kDrawKeys{{
    {control::stepBack, 120, 304, 73, 25, "Indietro", "indietro", GlyphAt::Left, "porta indietro l'archivio estrazionale",
     13, false},
    {control::stepForward, 192, 304, 73, 25, "Avanti", "avanti", GlyphAt::Right, "Porta avanti l'archivio estrazionale",
     13, false},
    {control::lastDraw, 272, 304, 73, 25, "Ultima", "ultima", GlyphAt::Right, "si porta all'ultima estrazione", 13,
     false},
}};
constexpr GlyphButtonRow kGrabberKey{control::grabber, 560, 304, 121, 18, "   Grabber     ", "grabber", GlyphAt::Left,
                                     "Cattura l'immagine", 13, true};
constexpr GlyphButtonRow kCorrectionKey{control::correction, 8, 304, 89, 25, "Correggi", "correggi", GlyphAt::Left,
                                        "Permette di editare e correggere l'estrazione", 13, false};

} // namespace

BottomRow::BottomRow(QWidget *window, DrawTable &drawTable)
    : QObject(window)
    , m_window(window)
    , m_drawTable(drawTable)
{
    std::array<QToolButton *, kDrawKeys.size()> drawKeys{};
    for (size_t i = 0; i < kDrawKeys.size(); ++i)
        drawKeys[i] = glyphButton(window, kDrawKeys[i]);
    m_stayOnTop = place<QCheckBox>(window, QLatin1String(control::stayOnTop), 384, 304, 177, 17);
    m_stayOnTop->setText(QStringLiteral("Quadro sempre Sopra"));
    m_stayOnTop->setFont(pixelFont(13));
    m_grabberKey = glyphButton(window, kGrabberKey);
    QToolButton *correction = glyphButton(window, kCorrectionKey);

    connect(drawKeys[0], &QToolButton::clicked, this, &BottomRow::stepBack);
    connect(drawKeys[1], &QToolButton::clicked, this, &BottomRow::stepForward);
    connect(drawKeys[2], &QToolButton::clicked, this, &BottomRow::goToLastDraw);
    connect(correction, &QToolButton::clicked, this, &BottomRow::beginCorrection);
    connect(m_grabberKey, &QToolButton::clicked, this, &BottomRow::grabWindow);
    connect(m_stayOnTop, &QCheckBox::clicked, this, &BottomRow::toggleStayOnTop);
    // "Correggi" comes last in Tab order, although it lies leftmost.
    m_tabOrder = {drawKeys[0], drawKeys[1], drawKeys[2], m_stayOnTop, m_grabberKey, correction};
}

void BottomRow::placeInTabOrderAfter(QWidget *previous)
{
    for (QWidget *control : m_tabOrder) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void BottomRow::bindArchive(Archive &archive)
{
    m_archive = &archive;
}

void BottomRow::stepBack()
{
    if (m_archive)
        guarded([this] { m_archive->priorDraw(); });
}

void BottomRow::stepForward()
{
    if (m_archive)
        guarded([this] { m_archive->nextDraw(); });
}

void BottomRow::goToDraw(int year, int number)
{
    if (m_archive)
        guarded([this, year, number] { m_archive->goToDraw(year, number); });
}

void BottomRow::goToLastDraw()
{
    if (m_archive) {
        guarded([this] {
            m_archive->lastDraw();
            m_drawTable.setCellsReadOnly(true);
        });
    }
}

void BottomRow::beginCorrection()
{
    if (m_archive) {
        guarded([this] {
            m_archive->editDraw();
            m_drawTable.setCellsReadOnly(false);
        });
    }
}

void BottomRow::toggleStayOnTop()
{
    // Only the stay-on-top hint changes: the window keeps its place, size and contents.
    const bool onTop = m_stayOnTop->isChecked();
    Qt::WindowFlags flags = m_window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    m_window->overrideWindowFlags(flags);
    if (QWindow *window = m_window->windowHandle())
        window->setFlags(flags);
}

void BottomRow::grabWindow()
{
    guarded([this] {
        m_grabberKey->hide();
        // The key comes back whatever happens to the picture.
        struct ShowAgain
        {
            QWidget *key;
            ~ShowAgain() { key->show(); }
        } showAgain{m_grabberKey};
        m_window->repaint();
        // Where no program can show the picture, the user is told where it was written.
        DesktopOpener::setFailureReport([](const QString &message) { showErrorBox(message); });
        captureWindow(m_window->windowHandle(), m_capturePath);
    });
}

} // namespace quintavio
