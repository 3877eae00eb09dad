#include "desktop/Platform.h"

#include <QByteArray>
#include <QtGlobal>

namespace quintavio {

void preferXcbOnWayland()
{
    const bool wayland = qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0
                         || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!wayland || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return; // the user's own choice stands
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace quintavio
