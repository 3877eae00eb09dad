#pragma once

// Test support: a test class that opens the real window on the archive behind the alias
// and drives the draw table as the user would (clicks, typing), whichever database holds
// the archive.

#include "app/ControlNames.h"
#include "app/DrawCell.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "archive/Archive.h"
#include "archive/TableNames.h"
#include "common/Wheels.h"
#include "support/ArchiveFixture.h"
#include "support/Controls.h"

#include <QStringList>
#include <QTest>

#include <memory>

namespace quintavio::test {

// The name of wheel k's table as the program's queries write it.
inline QString tableName(int wheel)
{
    return QLatin1String(wheelTables[size_t(wheel - 1)]);
}

// The text the cell of a wheel and position shows for a draw of the default fixture.
inline QString cellText(int wheel, int draw, int position)
{
    return defaultRow(wheel, draw)[size_t(position + 1)].toString();
}

class DrawTableTest : public QObject
{
protected:
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<Archive> m_archive;
    // The home the alias looks in, with the archive a test case writes there.
    std::unique_ptr<TempHome> m_home;
    // The texts of the error boxes raised since catchErrorBoxes().
    QStringList m_errors;

    // A new temporary home with an archive of `tables` where the alias finds it.
    bool writeArchive(const std::vector<TableContent> &tables)
    {
        m_home = std::make_unique<TempHome>();
        return makeArchive(m_home->archivePath(), tables);
    }

    // From now on an error box adds its text to m_errors (emptied here) instead of
    // showing; cleanUp() shows them again.
    void catchErrorBoxes()
    {
        m_errors.clear();
        setErrorBoxHook([this](const QString &text) { m_errors << text; });
    }

    // The end of a test case: the window closed, the temporary home removed and error
    // boxes shown again.
    void cleanUp()
    {
        closeWindow();
        m_home.reset();
        setErrorBoxHook({});
    }

    // Opens the window on the archive behind the alias, the way start-up does.
    bool openWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_archive = std::make_unique<Archive>();
        m_window->bindArchive(*m_archive);
        m_archive->open();
        m_window->showCentered();
        return QTest::qWaitForWindowExposed(m_window.get())
            && waitForControl(*m_window, QLatin1String(control::drawTable));
    }

    void closeWindow()
    {
        m_archive.reset();
        m_window.reset();
    }

    // Clicks a control by its object name; a control that is not there fails the test
    // case that asked for it, rather than aborting the whole test program.
    void click(const char *button)
    {
        REQUIRE_CONTROL(control, QWidget, *m_window, QLatin1String(button));
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // Types into a cell as the user would: focus, select all, the keys (none: empties it).
    void type(int n, const QString &keys)
    {
        DrawCell *c = m_window->cell(n);
        c->setFocus();
        c->selectAll();
        if (keys.isEmpty())
            QTest::keyClick(c, Qt::Key_Backspace);
        else
            QTest::keyClicks(c, keys);
    }

    // True when the given wheels show a draw of the default fixture (with Bari, also its
    // year and draw number).
    bool shows(int draw, const QList<int> &wheels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
    {
        for (int k : wheels) {
            for (int p = 1; p <= 5; ++p) {
                if (m_window->cell(drawCellIndex(k, p) + 1)->text() != cellText(k, draw, p)) {
                    qWarning("wheel %d position %d shows %s, not draw %d", k, p,
                             qPrintable(m_window->cell(drawCellIndex(k, p) + 1)->text()), draw);
                    return false;
                }
            }
        }
        const Row bari = defaultRow(1, draw);
        return !wheels.contains(1)
            || (m_window->cell(51)->text() == bari[0].toString() && m_window->cell(52)->text() == bari[1].toString());
    }

    // The fifty cells all read-only, or all editable; the year and draw number always read-only.
    bool allReadOnly(bool readOnly)
    {
        for (int n = 1; n <= drawCellCount; ++n) {
            if (m_window->cell(n)->isReadOnly() != readOnly)
                return false;
        }
        return m_window->cell(51)->isReadOnly() && m_window->cell(52)->isReadOnly();
    }
};

} // namespace quintavio::test
