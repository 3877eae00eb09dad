#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace quintavio {

// The application title: it names the program and captions every error box.
inline constexpr char kAppTitle[] = "Quintavio 1/2004";

// The text an error box shows: the message, with a full stop appended when its last
// character comes after "." in character order.
QString errorBoxText(const QString &message);

// Shows the standard error box (error icon, OK, the application title as caption).
void showErrorBox(const QString &message);

// Tests see the message instead of a modal box; an empty function restores the box.
void setErrorBoxHook(std::function<void(const QString &)> hook);

// Runs one event handler: an error escaping it is shown in the error box, what the
// handler already did stays done, and the event loop goes on. Returns false on error.
template<class Handler>
bool guarded(Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
    return false;
}

} // namespace quintavio
