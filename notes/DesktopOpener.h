#pragma once

#include <QString>

#include <functional>

namespace quintavio {

// Opens a file in the program the desktop associates with its type (for a captured
// picture: the image viewer). Whether a viewer starts is not reported: a desktop
// without one simply leaves the file where it was written.
class DesktopOpener
{
public:
    using Opener = std::function<void(const QString &fileName)>;

    static void open(const QString &fileName);

    // Replaces the desktop's opener, so that tests see what would be opened without
    // starting a viewer. An empty function brings the desktop's opener back.
    static void setOpenerForTests(Opener opener);

private:
    static Opener &replacement();
};

} // namespace quintavio
