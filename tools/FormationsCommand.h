#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive formations` (formazioni): the delay of groups of numbers (the classes of
// the catalogue, the user's lunghette, the most delayed group of K numbers) for a sorte on
// each wheel asked.
class FormationsCommand : public Command
{
public:
    FormationsCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
