#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive records` (record): the longest runs without a combination, with the
// dates around them.
class RecordsCommand : public Command
{
public:
    RecordsCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
