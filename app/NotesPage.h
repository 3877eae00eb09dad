#pragma once

#include <QWidget>

#include <memory>

class QTextEdit;

namespace quintavio {

class ProjectDialog;

// The "Annotazioni Metodi" page: the notes editor and the keys "Salva" and "Apri", which
// save the notes to a project file and load them back through their file dialogs. The
// file last saved or opened names the grabber's picture (capturePathChanged).
class NotesPage : public QWidget
{
    Q_OBJECT

public:
    // The file dialogs belong to `window`, the window the page is shown in.
    explicit NotesPage(QWidget *window, QWidget *parent = nullptr);
    ~NotesPage() override;

    QTextEdit *notes() const { return m_notes; }

    // The project file's name followed by ".bmp" once one was saved or opened.
    QString capturePath() const { return m_capturePath; }

    // Asked before the window closes. When the notes changed since they were last saved
    // or opened, asks whether to save them: "Salva" (through the save dialog), "Non
    // salvare" or "Annulla". True when the window may close.
    bool mayClose();

Q_SIGNALS:
    void capturePathChanged(const QString &path);

private Q_SLOTS:
    void saveNotes();
    void openNotes();

private:
    void setCapturePath(const QString &projectFile);
    // The save dialog, then the file: true when the notes were saved.
    bool saveThroughDialog();

    QTextEdit *m_notes = nullptr;
    std::unique_ptr<ProjectDialog> m_saveDialog;
    std::unique_ptr<ProjectDialog> m_openDialog;
    QString m_capturePath;
};

} // namespace quintavio
