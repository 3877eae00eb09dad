#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/ErrorBox.h"
#include "app/MainWindow.h"
#include "app/QtItalian.h"
#include "archive/Alias.h"
#include "archive/Archive.h"

#include <QApplication>

namespace quintavio {

int startQuintavio(const std::function<void(MainWindow &)> &run)
{
    try {
        MainWindow window;
        Archive archive;
        window.bindArchive(archive);
        archive.open();
        window.showCentered();
        run(window);
        return 0;
    } catch (const std::exception &error) {
        QString message = QString::fromUtf8(error.what());
        // Without an archive, the box says how to make one.
        if (describeAlias().isEmpty()) {
            message = errorBoxText(message) + QStringLiteral(" To make one, run \"quintavio-archive update\" (the official history, "
                                      "downloaded), \"quintavio-archive import FILE\" (a history file you have) or "
                                      "\"quintavio-archive demo\" (random draws, to try the program).");
        }
        showErrorBox(message);
        return 1;
    }
}

int runQuintavio(int argc, char **argv)
{
    if (const auto status = CommandLine::answerHelpOrVersion(argc, argv))
        return *status;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quintavio"));
    QApplication::setApplicationVersion(CommandLine::version());
    installQtItalian(application);
    if (const auto status = CommandLine::refuseUnknownArguments(QApplication::arguments()))
        return *status;
    return startQuintavio([](MainWindow &) { QApplication::exec(); });
}

} // namespace quintavio
