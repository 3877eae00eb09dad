#include "notes/DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace quintavio {

DesktopOpener::Opener &DesktopOpener::replacement()
{
    static Opener opener;
    return opener;
}

void DesktopOpener::open(const QString &fileName)
{
    if (const Opener &opener = replacement()) {
        opener(fileName);
        return;
    }
    // The file is handed over as a URL, never through a shell; a missing or failing
    // viewer is not the user's problem here, so the result is ignored.
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void DesktopOpener::setOpenerForTests(Opener opener)
{
    replacement() = std::move(opener);
}

} // namespace quintavio
