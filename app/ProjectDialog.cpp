#include "app/ProjectDialog.h"

#include "app/ControlNames.h"
#include "archive/Alias.h"
#include "archive/HomeFolder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>

namespace quintavio {

namespace {
ProjectDialog::Answer &answer()
{
    static ProjectDialog::Answer a;
    return a;
}

} // namespace

void ProjectDialog::closeCompleterLists(QFileDialog &dialog)
{
    const auto edits = dialog.findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        if (QCompleter *completer = edit->completer(); completer && completer->popup()->isVisible())
            completer->popup()->hide();
    }
}
// The folder the dialogs start in: the user's documents folder (XDG_DOCUMENTS_DIR, most
// often ~/Documents), or the home folder itself when there is none. Without HOME the home
// is the account's in the password database (Qt alone would start in the root folder);
// with no home at all, the folder the program was started in, or the temporary folder
// rather than the root.
QString ProjectDialog::startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && !QDir(documents).isRoot() && QFileInfo(documents).isDir())
        return QDir::cleanPath(documents);
    QString home;
    try {
        home = homeFolder();
    } catch (const ArchiveError &) {
    }
    if (!home.isEmpty() && QFileInfo(home).isDir())
        return home;
    const QString current = QDir::currentPath();
    return QDir(current).isRoot() ? QDir::tempPath() : current;
}

std::optional<QString> ProjectDialog::runModal(QFileDialog &dialog)
{
    if (answer()) {
        const std::optional<QString> typed = answer()(dialog);
        if (!typed)
            return std::nullopt;
        return QFileInfo(QDir(dialog.directory()).filePath(withDefaultSuffix(*typed, dialog.defaultSuffix())))
            .absoluteFilePath();
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().constFirst();
    return std::nullopt;
}

ProjectDialog::FileType ProjectDialog::projectFiles()
{
    return {QStringLiteral("Quintavio Project"), QStringLiteral("qvp"), control::saveDialog, control::openDialog};
}

ProjectDialog::FileType ProjectDialog::methodFiles()
{
    return {QStringLiteral("Metodo Quintavio"), QStringLiteral("qvm"), control::methodSaveDialog,
            control::methodOpenDialog};
}

ProjectDialog::ProjectDialog(Kind kind, QWidget *parent, FileType type)
    : m_kind(kind)
    , m_type(std::move(type))
    , m_parent(parent)
{
}

ProjectDialog::~ProjectDialog() = default;

void ProjectDialog::setAnswerForTests(Answer a)
{
    answer() = std::move(a);
}

QString ProjectDialog::withDefaultSuffix(const QString &fileName, const QString &suffix)
{
    if (QFileInfo(fileName).suffix().isEmpty() && !fileName.endsWith(QLatin1Char('.')))
        return fileName + QLatin1Char('.') + suffix;
    return fileName;
}

QFileDialog *ProjectDialog::dialog()
{
    if (m_dialog)
        return m_dialog;
    // Created on first use and owned by the window from then on.
    m_dialog = new QFileDialog(m_parent);
    m_dialog->setObjectName(QLatin1String(m_kind == Kind::Save ? m_type.saveName : m_type.openName));
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    m_dialog->setOption(QFileDialog::HideNameFilterDetails);
    m_dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(m_type.caption, m_type.suffix));
    m_dialog->setDefaultSuffix(m_type.suffix);
    m_dialog->setFileMode(QFileDialog::AnyFile);
    if (m_kind == Kind::Save) {
        m_dialog->setAcceptMode(QFileDialog::AcceptSave);
    } else {
        m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Apri"));
    }
    m_dialog->setSizeGripEnabled(true);
    m_dialog->setDirectory(startFolder());
    QObject::connect(m_dialog, &QDialog::finished, m_dialog, [d = m_dialog] { closeCompleterLists(*d); });
    return m_dialog;
}

std::optional<QString> ProjectDialog::execute(const QString &currentFile)
{
    QFileDialog *d = dialog();
    // The file being worked on, else the last one confirmed here, else an empty name in
    // the folder the dialog starts in.
    const QString offered = !currentFile.isEmpty() ? currentFile : m_last;
    if (!offered.isEmpty()) {
        d->setDirectory(QFileInfo(offered).absolutePath());
        d->selectFile(QFileInfo(offered).fileName());
    }
    const std::optional<QString> chosen = runModal(*d);
    if (chosen)
        m_last = *chosen;
    return chosen;
}

} // namespace quintavio
