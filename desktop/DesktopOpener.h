#pragma once

#include <QString>

#include <functional>

namespace quintavio {

// Opens a file in the program the desktop associates with its type (for a captured
// picture: the image viewer), through xdg-open, never a shell. When no program can
// open it (xdg-open missing, or finding no program for the type) the failure report
// is called, later, with a message that says where the file is; the file stays where
// it was written.
class DesktopOpener
{
public:
    using Opener = std::function<void(const QString &fileName)>;
    using FailureReport = std::function<void(const QString &message)>;

    static void open(const QString &fileName);

    // Who hears that a file could not be opened (the window shows it in a message box).
    static void setFailureReport(FailureReport report);

    // Replaces the desktop's opener, so that tests see what would be opened without
    // starting a viewer. An empty function brings the desktop's opener back.
    static void setOpenerForTests(Opener opener);

private:
    static Opener &replacement();
    static FailureReport &failureReport();
    static void reportFailure(const QString &fileName, const QString &reason);
};

} // namespace quintavio
