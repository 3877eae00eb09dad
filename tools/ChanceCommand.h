#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive chance`: what a fair draw gives, without reading the archive: the
// capolista's chance of a delay on one wheel or Tutte, or the chance of one combination's
// delay.
class ChanceCommand : public Command
{
public:
    ChanceCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
