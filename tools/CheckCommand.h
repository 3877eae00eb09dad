#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive check`: whether the archive is sound, and what is wrong when not.
class CheckCommand : public Command
{
public:
    CheckCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
