#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive demo`: an archive of random draws to try the program on.
class DemoCommand : public Command
{
public:
    DemoCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
