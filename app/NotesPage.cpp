// The notes page ("Salva", "Apri") and the grabber key.

#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "desktop/DesktopOpener.h"
#include "desktop/Grabber.h"
#include "notes/ProjectFile.h"

#include <QTextEdit>
#include <QToolButton>

namespace quintavio {

void MainWindow::saveNotes()
{
    guarded([this] {
        const auto file = m_saveDialog.execute();
        if (!file)
            return;
        m_capturePath = *file + QStringLiteral(".bmp");
        saveProjectFile(*file, *m_notes->document());
    });
}

void MainWindow::openNotes()
{
    guarded([this] {
        const auto file = m_openDialog.execute();
        if (!file)
            return;
        m_capturePath = *file + QStringLiteral(".bmp");
        loadProjectFile(*file, *m_notes->document());
    });
}

void MainWindow::grabWindow()
{
    guarded([this] {
        m_grabberKey->hide();
        // The key comes back whatever happens to the picture.
        struct ShowAgain
        {
            QWidget *key;
            ~ShowAgain() { key->show(); }
        } showAgain{m_grabberKey};
        repaint();
        // Where no program can show the picture, the user is told where it was written.
        DesktopOpener::setFailureReport([](const QString &message) { showErrorBox(message); });
        captureWindow(windowHandle(), m_capturePath);
    });
}

} // namespace quintavio
