#pragma once

#include "tools/Command.h"

#include <QStringView>

#include <memory>
#include <vector>

namespace quintavio {

// Every command of quintavio-archive, in the order the usage lists them.
const std::vector<std::unique_ptr<const Command>> &commandList();
// The command that the word names (its name or an alias), or null.
const Command *findCommand(QStringView word);

} // namespace quintavio
