#include "tangles/quorvix_zoo.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "tangles/quorvix.h"

using namespace tangles;

namespace tangles {
QuorvixZooSettings quorvix_zoo_settings;
QuorvixZooList quorvix_zoo_lists[2] = {{{}, "ConwayFractions.txt"}, {{}, "ConwayFractionsLinks.txt"}};
}  // namespace tangles

namespace {

bool lists_tried = false;  // the first solver command reads the lists

constexpr int kZooLineLimit = 101;  // characters a read takes, the end of line included

// The next read of a line as a limited line reader gives it: at most limit - 1
// characters, a longer line going on in the next read.
std::optional<std::string> next_read(const std::string& text, size_t& at) {
    if (at >= text.size()) return std::nullopt;
    size_t end = at;
    while (end < text.size() && end - at < size_t(kZooLineLimit - 1) && text[end] != '\n') end++;
    if (end < text.size() && text[end] == '\n' && end - at < size_t(kZooLineLimit - 1)) end++;
    std::string line = text.substr(at, end - at);
    at = end;
    return line;
}

bool name_character_allowed(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

// A name and two integers, separated by white space.
bool parse_entry(const std::string& line, QuorvixZooEntry& entry) {
    const char* s = line.c_str();
    while (*s && std::isspace(static_cast<unsigned char>(*s))) s++;
    const char* start = s;
    while (*s && !std::isspace(static_cast<unsigned char>(*s))) s++;
    if (s == start) return false;
    const std::string raw(start, s);
    long values[2];
    for (long& v : values) {
        char* end = nullptr;
        v = std::strtol(s, &end, 10);
        if (end == s || v < -2147483647L || v > 2147483647L) return false;
        s = end;
    }
    entry = {};
    for (char c : raw) {
        if (c == '*' || c == '^') {
            entry.flagged = true;
            continue;
        }
        if (!name_character_allowed(c)) return false;
        entry.name += c;
    }
    if (entry.name.empty()) return false;
    entry.label = entry.name + (entry.flagged ? "*" : "");
    entry.p = int(values[0]);
    entry.q = int(values[1]);
    return true;
}

std::string strange_count(int count) {
    return "!Strange value of `" + std::to_string(count) + "' found for number of fractions.";
}

std::string anomalous_line(int line) {
    return "!line #" + std::to_string(line) + " contains anomolous information of a disturbing sort!";
}

}  // namespace

void set_quorvix_zoo_mode(int mode) { quorvix_zoo_settings.zoo_mode = mode; }
void set_quorvix_graph_option(int option) { quorvix_zoo_settings.graph_option = option; }
void set_quorvix_name_lookup(bool on) { quorvix_zoo_settings.name_lookup = on; }
void select_quorvix_zoo_list(int list) {
    if (list == kQuorvixKnotList || list == kQuorvixLinkList) quorvix_zoo_settings.current_list = list;
}

void reset_quorvix_zoo() {
    quorvix_zoo_settings = QuorvixZooSettings{};
    lists_tried = false;
    for (QuorvixZooList& list : quorvix_zoo_lists) list.entries.clear();
}

bool parse_quorvix_zoo_list(const std::string& text, std::vector<QuorvixZooEntry>& entries,
                            std::string& error) {
    entries.clear();
    size_t at = 0;
    const std::optional<std::string> first = next_read(text, at);
    const int count = first ? std::atoi(first->c_str()) : 0;
    if (count < 1 || count > kMostZooListEntries) {
        error = strange_count(count);
        return false;
    }
    std::vector<QuorvixZooEntry> read;
    read.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        const std::optional<std::string> line = next_read(text, at);
        QuorvixZooEntry entry;
        if (!line || !parse_entry(*line, entry)) {
            error = anomalous_line(k + 2);
            return false;
        }
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
    return true;
}

int read_quorvix_zoo_list() {
    QuorvixZooList& list = quorvix_zoo_lists[quorvix_zoo_settings.current_list];
    if (!list.entries.empty()) return int(list.entries.size());
    FILE* f = nullptr;
    if (!open_regular_file_on_path_quietly(list.file, "r", kTextFileSizeLimit, &f)) return 0;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    std::string error;
    if (!parse_quorvix_zoo_list(text, list.entries, error)) {
        report_message(error.c_str());
        return 0;
    }
    if (prm::Debug || prm::verbose > 2)
        print_printf("%d fractions read from file `%s'.\n", int(list.entries.size()), list.file);
    return int(list.entries.size());
}

void ensure_quorvix_zoo_lists() {
    if (lists_tried) return;
    lists_tried = true;
    if (file_exists_on_read_path("Quorvix-init.pxs")) execute_command_string("<Quorvix-init.pxs");
    const int current = quorvix_zoo_settings.current_list;
    select_quorvix_zoo_list(kQuorvixLinkList);
    read_quorvix_zoo_list();
    select_quorvix_zoo_list(kQuorvixKnotList);
    read_quorvix_zoo_list();
    select_quorvix_zoo_list(current);
}

const QuorvixZooEntry* find_quorvix_zoo_entry(int p, int q) {
    if (!quorvix_zoo_settings.name_lookup) return nullptr;
    for (const QuorvixZooEntry& e : quorvix_zoo_lists[quorvix_zoo_settings.current_list].entries)
        if (e.p == p && e.q == q) return &e;
    return nullptr;
}

namespace {
enum class GuiPrefWord { zoo, tube, graph };
constexpr OptionRow<GuiPrefWord> kGuiPrefWords[] = {
    {"zoo", GuiPrefWord::zoo, OptionMatch::ignore_case},
    {"tube", GuiPrefWord::tube, OptionMatch::ignore_case},
    {"3drpath", GuiPrefWord::graph, OptionMatch::ignore_case},
};
}  // namespace

void set_quorvix_gui_pref(const char* sub, int a, int b, double x, double y) {
    switch (match_option_row(sub, kGuiPrefWords).value_or(GuiPrefWord(-1))) {
        case GuiPrefWord::zoo:
            quorvix_zoo_settings.zoo_size = a;
            quorvix_zoo_settings.zoo_mode = b;
            break;
        case GuiPrefWord::tube:
            quorvix_zoo_settings.zoo_vscale = x;
            quorvix_zoo_settings.zoo_cyl_rad = y;
            break;
        case GuiPrefWord::graph: quorvix_zoo_settings.graph_option = a; break;
    }
}

void write_quorvix_gui_prefs(FILE* f) {
    const QuorvixZooSettings& s = quorvix_zoo_settings;
    if (s.zoo_size != 5 || s.zoo_mode != 1)
        std::fprintf(f, "%s %s %d %d\n", "guipref Quorvix", "zoo", s.zoo_size, s.zoo_mode);
    if (s.zoo_vscale != 0.35 || s.zoo_cyl_rad != 0.4)
        std::fprintf(f, "%s %s %f %f\n", "guipref Quorvix", "tube", s.zoo_vscale, s.zoo_cyl_rad);
    if (s.graph_option != 1) std::fprintf(f, "%s %s %d\n", "guipref Quorvix", "3drpath", s.graph_option);
}
