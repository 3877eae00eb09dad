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

private:
    // --ambi --across K: every ambo by its K-th longest delay among the ten wheels.
    int runAcross(const CommandLine &line) const;
};

} // namespace quintavio
