#include "app/SaveQuestion.h"

#include "app/ErrorBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace quintavio {

bool askToSaveChanges(QWidget *parent, const QString &question, const std::function<bool()> &save)
{
    QMessageBox box(QMessageBox::Question, QLatin1String(kAppTitle), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Salva"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Non salvare"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annulla"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

} // namespace quintavio
