#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive locate`: where the alias leads.
class LocateCommand : public Command
{
public:
    LocateCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
