// The HOMFLY polynomial of the current link (`homfly`): by default the program's own Lua
// scripts do the work in the Lua machine "pxtools"; in legacy mode the crossings of the
// current projection go as a crossing-data file to the program `homfly`, whose answer is
// printed in one of three layouts.
#pragma once

#include <cstdio>
#include <string>

namespace physics {

enum class HomflyLayout { plain, mathematica, oneline };

// The settings of the legacy route (legacy itself chooses the route).
struct HomflySettings {
    bool legacy = false;
    std::string executable = "homfly";
    HomflyLayout layout = HomflyLayout::plain;
    bool fixed = false;  // kept and pushed; no computation reads it
    bool local = false;  // the program from the working folder
    bool savebad = false;
    std::string savebad_stem;
    int savebad_counter = 0;
};
extern HomflySettings homfly_settings;

// Runs the Lua file of the home in the named Lua machine (made when missing); links
// fills it at registration. Empty: the Lua route reports that it has no Lua.
extern void (*homfly_lua_file_runner)(const char* file, const char* vm_name);
// Reports an alert with two answers, as ui's alert report does; ui fills it. Empty: the
// alert is reported as " *** ALERT: " and its text.
extern int (*homfly_alert_report)(const char* message, const char* yes, const char* no);
// Saves the current link under the file name, given as one word to the save worker; io
// fills it. Empty: nothing is saved.
extern int (*homfly_link_saver)(const char* file_name);

}  // namespace physics

// The handler's worker: the first three words and their count.
void homfly_command(const char* word1, const char* word2, const char* word3, int word_count);
// The "option" sub-option: the value word (null for none) and the word after it.
void homfly_option(const char* word, const char* value, int value_count);
// Writes the crossing-data file of the crossings found last (components, per component
// the visits along its beads, then every crossing's id and sign).
void write_homfly_crossing_data(FILE* file);
// Registers `homfly,flypmoth,homfly-pt,homflypt' (from the crossing commands).
void register_homfly_command();
