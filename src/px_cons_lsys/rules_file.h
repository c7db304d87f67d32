// The rules file of a two-pass L-system, as the legacy `lsys rules` writes it: the axiom
// on the first line, then one rule a line, its character, a blank and the replacement.
// Other lines are skipped; a carriage return before a newline is dropped.
#pragma once

#include <map>
#include <string>

struct LSystemText {
    std::string axiom;
    std::map<char, std::string> rules;
};

// False for a text without a first line.
inline bool parse_rules_text(const std::string& text, LSystemText& l) {
    if (text.empty()) return false;
    l = LSystemText{};
    size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            l.axiom = line;
            first = false;
        } else if (line.size() >= 2 && line[1] == ' ') {
            l.rules[line[0]] = line.substr(2);
        }
    }
    return true;
}
