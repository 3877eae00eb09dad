#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive figures` (figure): the draws holding a figure of ciclometria on each
// wheel or on a couple of wheels, beside a fair draw; or the table of distances.
class FiguresCommand : public Command
{
public:
    FiguresCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
