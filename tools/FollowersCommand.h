#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive followers` (spia): the numbers that came out in the draws after a
// number (the numeri spia).
class FollowersCommand : public Command
{
public:
    FollowersCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
