#pragma once

#include <QStringList>

#include <optional>

namespace quintavio {

// The program's command line: -h/--help and -v/--version print their text on standard
// output and end the program before a display is needed. Anything else that Qt did not
// take for itself (an unknown option, a file name) is refused on standard error. With
// no arguments the window starts as it always did.
class CommandLine
{
public:
    // Looks at the raw arguments before the application exists: the exit status when
    // the program ends here (help or version shown), otherwise nothing.
    static std::optional<int> answerHelpOrVersion(int argc, char **argv);

    // Looks at the arguments the application left after taking its own (-platform,
    // -display, ...): status 2 with a message for anything the program does not know.
    static std::optional<int> refuseUnknownArguments(const QStringList &arguments);

    static QString version();
};

} // namespace quintavio
