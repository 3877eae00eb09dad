#include "app/ErrorBox.h"

#include <QMessageBox>

namespace quintavio {

namespace {
std::function<void(const QString &)> &hook()
{
    static std::function<void(const QString &)> h;
    return h;
}
} // namespace

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void setErrorBoxHook(std::function<void(const QString &)> h)
{
    hook() = std::move(h);
}

void showErrorBox(const QString &message)
{
    const QString text = errorBoxText(message);
    if (hook()) {
        hook()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kAppTitle), text, QMessageBox::Ok);
    box.exec();
}

} // namespace quintavio
