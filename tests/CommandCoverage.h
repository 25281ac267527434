// What keeps a table-driven suite from passing empty when the command table grows: the
// suite names the commands it runs and those it leaves to others, and every tour command
// of its menus that it has not decided on fails it.
#pragma once

#include "runs/CommandTable.h"

#include <set>
#include <string>
#include <vector>

// The texts of the commands under the menu path prefix that run without a dialog and
// are not among the decided ids.
inline std::vector<std::string> UndecidedCommands(const std::string& menuPrefix,
                                                  const std::set<int>& decided) {
    std::vector<std::string> undecided;
    for (const SCommandInfo& command : GetCommandTable())
        if (std::string(command.menu).rfind(menuPrefix, 0) == 0 && command.run != nullptr &&
            decided.count(command.id) == 0)
            undecided.push_back(command.text);
    return undecided;
}
