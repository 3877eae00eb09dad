#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive method FILE` (metodo): a method file checked over the archive's
// history, beside what a fair draw gives; with --vary, every value of its varying name
// checked and ranked.
class MethodCommand : public Command
{
public:
    MethodCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
