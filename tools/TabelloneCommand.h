#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive tabellone`: the tabellone analitico, rows by delay, a column per
// position on each wheel, the sincroni marked.
class TabelloneCommand : public Command
{
public:
    TabelloneCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
