#include "app/GuideWindow.h"

#include "app/ControlNames.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quintavio {

QString guideHtml()
{
    QFile file(QStringLiteral(":/guida.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<p>La guida non è compresa in questa copia del programma.</p>");
    return QString::fromUtf8(file.readAll());
}

void showGuide(QWidget *window)
{
    QWidget *top = window ? window->window() : nullptr;
    auto *guide = top ? top->findChild<QDialog *>(QLatin1String(control::guideWindow), Qt::FindDirectChildrenOnly)
                      : nullptr;
    if (!guide) {
        guide = new QDialog(top);
        guide->setObjectName(QLatin1String(control::guideWindow));
        guide->setWindowTitle(QStringLiteral("Guida di Quintavio"));
        guide->setModal(false);
        auto *text = new QTextBrowser(guide);
        text->setObjectName(QLatin1String(control::guideText));
        text->setOpenExternalLinks(false);
        text->setHtml(guideHtml());
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, guide);
        buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
        QObject::connect(buttons, &QDialogButtonBox::rejected, guide, &QDialog::close);
        auto *layout = new QVBoxLayout(guide);
        layout->addWidget(text, 1);
        layout->addWidget(buttons);
        // About seventy characters by thirty lines of the guide's text.
        const QFontMetrics metrics = text->fontMetrics();
        guide->resize(metrics.averageCharWidth() * 80, metrics.lineSpacing() * 34);
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
}

void addGuideKey(QWidget *window)
{
    auto *action = new QAction(QStringLiteral("Guida"), window);
    action->setShortcut(QKeySequence(Qt::Key_F1));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [window] { showGuide(window); });
    window->addAction(action);
}

} // namespace quintavio
