#pragma once

#include "stats/Method.h"
#include "stats/MethodError.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QSettings;
class QTimer;

namespace quintavio {

class ProjectDialog;

// The text of a method (a .qvm file) as the user writes it: a fixed-pitch editor with
// the parse error under it, in Italian with its line and column and marked at its place
// (read again a moment after the typing stops, not on each key), and the method's file:
// "Apri…", "Salva metodo…" and its name, a bar the view places in its row of keys.
class MethodEditor : public QWidget
{
    Q_OBJECT

public:
    explicit MethodEditor(QWidget *parent = nullptr);
    ~MethodEditor() override;

    // Apri, Salva metodo and the file's name.
    QWidget *fileBar() const { return m_fileBar; }

    // The method written, parsed now; on a parse error nothing, with the error shown and
    // the cursor at its place.
    std::optional<stats::Method> readMethod();
    // Puts the cursor at a line and column of the text (from 1) and the keyboard there.
    void moveCursorTo(int line, int column);

    // Reads a method file into the editor; false (with the reason shown) when it is not one.
    bool openMethod(const QString &path);
    // Writes the editor's text to a file whole, or leaves the file as it was.
    bool saveMethod(const QString &path);
    // Asks for a file, after asking whether to save the text changed, and opens it.
    void openThroughDialog();
    // The file the editor's text came from or went to, empty when none.
    QString fileName() const { return m_path; }

    // The text, its file and whether it was changed since, kept between runs.
    void saveOptions(QSettings &settings) const;
    void loadOptions(const QSettings &settings);

Q_SIGNALS:
    // A method file was read into the editor.
    void methodOpened();

private:
    void setUpEditor();
    void buildFileBar();
    bool saveThroughDialog();
    // Parses the text and shows its error, if any: a pause after typing, and on opening.
    void showParseError();
    void markError(const std::optional<stats::MethodError> &error);
    // Says so and returns true when the text is larger than any method; it is then not read.
    bool refuseOversizedText();
    void showFileName();
    // Unsaved text may be thrown away: asks first.
    bool mayDiscardText();

    QString m_path;
    std::optional<stats::MethodError> m_error;

    QPlainTextEdit *m_editor;
    QLabel *m_errorLabel;
    QWidget *m_fileBar;
    QLabel *m_fileLabel;
    QTimer *m_parseTimer;
    std::unique_ptr<ProjectDialog> m_openDialog;
    std::unique_ptr<ProjectDialog> m_saveDialog;
};

} // namespace quintavio
