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
// The folder the dialogs start in: ~/zentovar beside the archive, or the home folder
// itself. Without HOME the home is the account's in the password database (Qt alone would
// start in the root folder); with no home at all, the folder the program was started in,
// or the temporary folder rather than the root.
QString ProjectDialog::startFolder()
{
    QString home;
    try {
        home = homeFolder();
    } catch (const ArchiveError &) {
    }
    if (!home.isEmpty() && QFileInfo(home).isDir()) {
        const QString folder = QDir(home).filePath(QStringLiteral("zentovar"));
        return QFileInfo(folder).isDir() ? folder : home;
    }
    const QString current = QDir::currentPath();
    return QDir(current).isRoot() ? QDir::tempPath() : current;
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
    m_dialog->selectFile(QStringLiteral("*.") + m_type.suffix);
    QObject::connect(m_dialog, &QDialog::finished, m_dialog, [d = m_dialog] { closeCompleterLists(*d); });
    return m_dialog;
}

std::optional<QString> ProjectDialog::execute()
{
    QFileDialog *d = dialog();
    if (!m_last.isEmpty()) {
        d->setDirectory(QFileInfo(m_last).absolutePath());
        d->selectFile(QFileInfo(m_last).fileName());
    }
    std::optional<QString> chosen;
    if (answer()) {
        chosen = answer()(*d);
        if (chosen)
            chosen = QFileInfo(QDir(d->directory()).filePath(withDefaultSuffix(*chosen, m_type.suffix))).absoluteFilePath();
    } else if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty()) {
        chosen = d->selectedFiles().constFirst();
    }
    if (chosen)
        m_last = *chosen;
    return chosen;
}

} // namespace quintavio
