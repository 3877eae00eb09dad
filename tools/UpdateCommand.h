#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive update` (aggiorna): the official history downloaded and merged.
class UpdateCommand : public Command
{
public:
    UpdateCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
