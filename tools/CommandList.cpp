#include "tools/CommandList.h"

#include "tools/ChanceCommand.h"
#include "tools/CheckCommand.h"
#include "tools/DelaysCommand.h"
#include "tools/FiguresCommand.h"
#include "tools/FollowersCommand.h"
#include "tools/FormationsCommand.h"
#include "tools/ProfileCommand.h"
#include "tools/RecordsCommand.h"
#include "tools/SystemCommand.h"
#include "tools/TabelloneCommand.h"
#include "tools/DemoCommand.h"
#include "tools/DiaryCommand.h"
#include "tools/ImportCommand.h"
#include "tools/LocateCommand.h"
#include "tools/MethodCommand.h"
#include "tools/UpdateCommand.h"
#include "tools/VerifyCommand.h"

namespace quintavio {

const std::vector<std::unique_ptr<const Command>> &commandList()
{
    static const std::vector<std::unique_ptr<const Command>> commands = [] {
        std::vector<std::unique_ptr<const Command>> list;
        // A new command: its class, and one line here where the usage should list it.
        list.push_back(std::make_unique<LocateCommand>());
        list.push_back(std::make_unique<DemoCommand>());
        list.push_back(std::make_unique<ImportCommand>());
        list.push_back(std::make_unique<UpdateCommand>());
        list.push_back(std::make_unique<CheckCommand>());
        list.push_back(std::make_unique<DelaysCommand>());
        list.push_back(std::make_unique<TabelloneCommand>());
        list.push_back(std::make_unique<FormationsCommand>());
        list.push_back(std::make_unique<RecordsCommand>());
        list.push_back(std::make_unique<ProfileCommand>());
        list.push_back(std::make_unique<FollowersCommand>());
        list.push_back(std::make_unique<VerifyCommand>());
        list.push_back(std::make_unique<ChanceCommand>());
        list.push_back(std::make_unique<MethodCommand>());
        list.push_back(std::make_unique<SystemCommand>());
        list.push_back(std::make_unique<DiaryCommand>());
        list.push_back(std::make_unique<FiguresCommand>());
        return list;
    }();
    return commands;
}

const Command *findCommand(QStringView word)
{
    for (const std::unique_ptr<const Command> &command : commandList()) {
        if (command->isCalled(word))
            return command.get();
    }
    return nullptr;
}

} // namespace quintavio
