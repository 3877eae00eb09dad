#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive diary` (diario): forecasts kept and followed through the draws as
// they arrive, with a ledger of what was staked and won beside a fair draw.
class DiaryCommand : public Command
{
public:
    DiaryCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
