// Which lines of a script file the help window shows: the comment text of a .pxs file
// outside its "/*" blocks and "%`-" sections, and of a .lua file only what stands
// between the lines "BEGIN HELP" and "END HELP".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Characters of a help line read at most (longer lines go on as the next line).
constexpr int kHelpLineLength = 221;

// The lines of the open file the help window shows, each cut at its first control
// character.
std::vector<std::string> capture_help_lines(FILE* file, bool lua);

// The help window's size for n lines, the widest line w and the width t of its close
// label, within a screen of that size.
struct HelpWindowSize {
    int width = 0, height = 0;
};
HelpWindowSize help_window_size(int n, int w, int t, int screen_width, int screen_height);
