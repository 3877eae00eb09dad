#pragma once

#include "tools/Command.h"

namespace quintavio {

// `quintavio-archive import FILE` (importa): merges a file of draws into the archive.
class ImportCommand : public Command
{
public:
    ImportCommand();

protected:
    int run(const CommandLine &line) const override;
};

} // namespace quintavio
