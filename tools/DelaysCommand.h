#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive delays` (ritardi): delay, maximum delay, frequency and last date of numbers and combinations.
class DelaysCommand : public Command
{
public:
    DelaysCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
