// Every command word that is built has its section in the help file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/registration.h"
#include "core/commands.h"
#include "core/home.h"
#include "core/strings.h"

namespace {

// Words registered only so that start-up and reset find them before their owners exist.
const std::set<std::string> stand_ins = {"colour", "say", "lua", "vport"};

TEST(HelpFile, EveryBuiltCommandHasASection) {
    static bool registered = false;
    if (!registered) {
        register_all_commands();
        registered = true;
    }
    const char* home = std::getenv("PLEXORUM_HOME");
    ASSERT_NE(home, nullptr);
    installation_folder = home;
    for (const std::string& list : registered_command_lists()) {
        std::string main = split_string(",", list)[0];
        if (stand_ins.count(main)) continue;
        SCOPED_TRACE(list);
        EXPECT_NE(find_help_text(main), nullptr) << "no help section for " << main;
    }
}

}  // namespace
