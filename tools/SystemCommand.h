#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive system` (sistema): an integral or reduced system of numbers, proved,
// with its cost, the chance of each sorte and the expected return; or a system read from
// a file proved or refuted.
class SystemCommand : public Command
{
public:
    SystemCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
