#include "app/ViewSaveDialog.h"

#include "app/ControlNames.h"
#include "app/ProjectDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quintavio {

std::optional<QString> askWhereToSaveView(QWidget *parent, const QString &name, QString &folder, bool picture)
{
    QFileDialog dialog(parent, QStringLiteral("Salva la vista"));
    dialog.setObjectName(QLatin1String(control::viewSaveDialog));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString firstType = picture ? QStringLiteral("png") : QStringLiteral("csv");
    const QStringList filters{picture ? QStringLiteral("Immagine PNG (*.png)") : QStringLiteral("Testo separato da virgole (*.csv)"),
                              QStringLiteral("Documento PDF (*.pdf)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(firstType);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, firstType](const QString &filter) {
        dialog.setDefaultSuffix(filter == filters.at(1) ? QStringLiteral("pdf") : firstType);
    });
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] { ProjectDialog::closeCompleterLists(dialog); });
    dialog.setDirectory(folder.isEmpty() ? ProjectDialog::startFolder() : folder);
    dialog.selectFile(name.isEmpty() ? QString() : name + QLatin1Char('.') + firstType);
    const std::optional<QString> path = ProjectDialog::runModal(dialog);
    if (path)
        folder = QFileInfo(*path).absolutePath();
    return path;
}

} // namespace quintavio
