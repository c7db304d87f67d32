// Every command word that is built has its section in the help file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/registration.h"
#include "core/commands.h"
#include "core/home.h"
#include "core/strings.h"

namespace {

// Words registered only so that start-up, reset and other commands find them before their
// owners exist.
const std::set<std::string> stand_ins = {"say", "psdl", "jvxout", "objout", "lobjout"};

TEST(HelpFile, EveryBuiltCommandHasASection) {
    static bool registered = false;
    if (!registered) {
        register_all_commands();
        registered = true;
    }
    const char* home = std::getenv("PLEXORUM_HOME");
    ASSERT_NE(home, nullptr);
    core::installation_folder = home;
    for (const std::string& list : registered_command_lists()) {
        std::string main = split_string(",", list)[0];
        if (stand_ins.count(main)) continue;
        SCOPED_TRACE(list);
        EXPECT_NE(find_help_text(main), nullptr) << "no help section for " << main;
    }
}

}  // namespace

namespace {

// The help file is one list of sections divided by "---" lines: no section may be
// empty or appear twice (find_help_text would show only the first of two).
TEST(HelpFile, SectionsAreWholeAndUnique) {
    const char* home = std::getenv("PLEXORUM_HOME");
    ASSERT_NE(home, nullptr);
    FILE* f = std::fopen((std::string(home) + "/doc/Help.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::set<std::string> names;
    std::string first;
    bool in_section = false;
    int line_number = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        ++line_number;
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text == "---") {
            EXPECT_TRUE(in_section) << "empty section before line " << line_number;
            in_section = false;
            continue;
        }
        if (!in_section) {
            EXPECT_TRUE(names.insert(text).second) << "second section " << text << " at line " << line_number;
            in_section = true;
        }
    }
    std::fclose(f);
}

// A section that lost its "---" line runs into the next: the next command's name stands
// alone on a line after the text, with its usage line below it, and find_help_text would
// show both sections as one.
TEST(HelpFile, NoSectionRunsIntoTheNext) {
    static bool registered = false;
    if (!registered) {
        register_all_commands();
        registered = true;
    }
    std::set<std::string> words;
    for (const std::string& list : registered_command_lists())
        for (const std::string& w : split_string(",", list)) words.insert(w);
    const char* home = std::getenv("PLEXORUM_HOME");
    ASSERT_NE(home, nullptr);
    FILE* f = std::fopen((std::string(home) + "/doc/Help.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::vector<std::string> section;
    auto starts_with_word = [](const std::string& line, const std::string& w) {
        return line == w || line.rfind(w + " ", 0) == 0;
    };
    auto check_section = [&] {
        for (size_t i = 2; i + 1 < section.size(); i++) {
            const std::string& w = section[i];
            if (!words.count(w) || !starts_with_word(section[i + 1], w)) continue;
            const std::string& before = section[i - 1];
            EXPECT_TRUE(starts_with_word(before, w) || starts_with_word(before, section[0]))
                << "section " << section[0] << " runs into section " << w << " (a \"---\" line is missing)";
        }
        section.clear();
    };
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text == "---")
            check_section();
        else
            section.push_back(text);
    }
    check_section();
    std::fclose(f);
}

}  // namespace
