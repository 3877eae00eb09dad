#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive verify` (verifica): a forecast followed through the draws after a day.
class VerifyCommand : public Command
{
public:
    VerifyCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
