#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace quintavio {

// The save or open dialog of a kind of file: for the notes page the filter "Quintavio
// Project" listing *.qvp, default extension "qvp", an empty name box the first time (the
// method files of the statistics window the same with .qvm), the user's documents folder
// (or the home folder when there is none; the home from the password database when HOME
// is unset, never the root folder) to start in. Only the save dialog asks before a file
// is replaced, and neither demands that the file exist. The dialog lives as long as the
// window and offers the file being worked on, or else the last name confirmed in it.
class ProjectDialog
{
public:
    enum class Kind { Save, Open };

    // What the dialog lists and names: the filter's caption, the extension without the
    // dot, and the object names of its save and open dialogs.
    struct FileType
    {
        QString caption;
        QString suffix;
        const char *saveName;
        const char *openName;
    };
    static FileType projectFiles();
    static FileType methodFiles();

    ProjectDialog(Kind kind, QWidget *parent, FileType type = projectFiles());
    ~ProjectDialog();
    ProjectDialog(const ProjectDialog &) = delete;
    ProjectDialog &operator=(const ProjectDialog &) = delete;

    // Runs the dialog modally, offering `currentFile` (its folder and name) when given:
    // the chosen file's full name, or nothing when cancelled.
    std::optional<QString> execute(const QString &currentFile = {});

    // Runs any file dialog of the program modally, or hands it to the tests' answer: the
    // chosen file's full name (with the dialog's default extension when typed without
    // one), or nothing when cancelled.
    static std::optional<QString> runModal(QFileDialog &dialog);

    QFileDialog *dialog();

    // Tests answer in place of the user: given the prepared dialog, the name typed (or
    // nothing to cancel). The name gets the default extension as the dialog would add it.
    using Answer = std::function<std::optional<QString>(QFileDialog &)>;
    static void setAnswerForTests(Answer answer);

    // The name with ".suffix" added when it has no extension.
    static QString withDefaultSuffix(const QString &fileName, const QString &suffix = QStringLiteral("qvp"));
    // Enter typed while the name box's list of matching files is open closes the dialog
    // but not the list, which would stay over the window and take its next click: every
    // such list closes with the dialog.
    static void closeCompleterLists(QFileDialog &dialog);
    // The folder the dialogs start in: the user's documents folder, or the home folder.
    static QString startFolder();

private:
    Kind m_kind;
    FileType m_type;
    QWidget *m_parent;
    QFileDialog *m_dialog = nullptr;
    QString m_last;
};

} // namespace quintavio
