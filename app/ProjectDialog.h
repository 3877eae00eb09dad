#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace quintavio {

// The save or open dialog of the notes page: filter "Quintavio Project" listing *.qvp,
// default extension "qvp", "*.qvp" in the name box the first time, the archive folder
// (~/zentovar, or the home folder when it does not exist; the home from the password
// database when HOME is unset, never the root folder) to start in. Only the save
// dialog asks before a file is replaced, and neither demands that the file exist. The
// dialog lives as long as the window and offers the last name confirmed in it.
class ProjectDialog
{
public:
    enum class Kind { Save, Open };

    ProjectDialog(Kind kind, QWidget *parent);
    ~ProjectDialog();
    ProjectDialog(const ProjectDialog &) = delete;
    ProjectDialog &operator=(const ProjectDialog &) = delete;

    // Runs the dialog modally: the chosen file's full name, or nothing when cancelled.
    std::optional<QString> execute();

    QFileDialog *dialog();

    // Tests answer in place of the user: given the prepared dialog, the name typed (or
    // nothing to cancel). The name gets the default extension as the dialog would add it.
    using Answer = std::function<std::optional<QString>(QFileDialog &)>;
    static void setAnswerForTests(Answer answer);

    static QString withDefaultSuffix(const QString &fileName);

private:
    Kind m_kind;
    QWidget *m_parent;
    QFileDialog *m_dialog = nullptr;
    QString m_last;
};

} // namespace quintavio
