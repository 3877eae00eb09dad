#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive profile` (scheda): every figure of one combination on one wheel.
class ProfileCommand : public Command
{
public:
    ProfileCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
