#pragma once

#include "app/LazyPage.h"

#include <memory>

class QTextEdit;

namespace quintavio {

class ProjectDialog;

// The "Annotazioni Metodi" page: the notes editor and the keys "Salva" and "Apri", which
// save the notes to a project file and load them back through their file dialogs. The
// file last saved or opened names the grabber's picture (capturePathChanged). Built
// when first needed (see LazyPage).
class NotesPage : public LazyPage
{
    Q_OBJECT

public:
    explicit NotesPage(QWidget *parent = nullptr);
    ~NotesPage() override;

    QTextEdit *notes();

    // The project file's name followed by ".bmp" once one was saved or opened.
    QString capturePath() const { return m_capturePath; }

    // Asked before the window closes. When the notes changed since they were last saved
    // or opened, asks whether to save them: "Salva" (through the save dialog), "Non
    // salvare" or "Annulla". True when the window may close.
    bool mayClose();

Q_SIGNALS:
    void capturePathChanged(const QString &path);

protected:
    void buildControls() override;

private Q_SLOTS:
    void saveNotes();
    void openNotes();

private:
    void setCapturePath(const QString &projectFile);
    // The save dialog, then the file: true when the notes were saved.
    bool saveThroughDialog();

    QTextEdit *m_notes = nullptr;
    // Made with the controls, for the window they belong to.
    std::unique_ptr<ProjectDialog> m_saveDialog;
    std::unique_ptr<ProjectDialog> m_openDialog;
    QString m_capturePath;
};

} // namespace quintavio
