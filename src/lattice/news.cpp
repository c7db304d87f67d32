/*
 * Reduces a closed lattice walk, spelled one letter per unit step, to a canonical word, and turns
 * words into polygons. newsstand sends the filtered word and its reversal through one_pass, which
 * turns both step by step and keeps the smallest cyclic shift least_rotation finds.
 * bfacf_load_news checks a word completely before it replaces the link and runs the commands that
 * load it. load_NEWSUD_knot takes a word from a file and hands it to a turtle instead.
 */
#include "lattice/news.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "construct/construction_room.h"
#include "construct/lsystem.h"
#include "construct/lsystem_legacy.h"
#include "construct/turtle.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "io/knot_file_state.h"
#include "lattice/bfacf_front.h"
#include "lattice/lattice_sites.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot_ops.h"
#include "model/store_edit.h"
#include "render/materials.h"

using namespace lattice;

namespace {

// Letter maps of the three quarter turns, the reversal's and the mirror's opposite.
struct LetterMap {
    char to[256];
    constexpr LetterMap(const char* from, const char* image) : to{} {
        for (int c = 0; c < 256; ++c) to[c] = (char)c;
        for (int i = 0; from[i]; ++i) to[(unsigned char)from[i]] = image[i];
    }
};
constexpr LetterMap kTurnX("NUSD", "USDN");
constexpr LetterMap kTurnY("EDWU", "DWUE");
constexpr LetterMap kTurnZ("ENWS", "NWSE");
constexpr LetterMap kOpposite("NSEWUD", "SNWEDU");

// 32 quarter turns that visit every rotation of the cube once and come back.
constexpr const char* kRotationWord = "xxxxzyyyyzxxxxzyyyyxzzzzxxzzzzxz";

bool is_news_letter(char c) { return c && std::strchr("DENSUW", c) != nullptr; }

void map_letters(std::string& w, const LetterMap& m) {
    for (char& c : w) c = m.to[(unsigned char)c];
}
// A walk taken backwards has its steps in reverse order and each one opposite: NNE becomes WSS.
void reverse_walk(std::string& w) {
    std::reverse(w.begin(), w.end());
    map_letters(w, kOpposite);
}

// Compares the least shift of t with the best word and keeps the smaller; doubled is
// scratch room for t written twice, so that every shift is one contiguous run.
void offer_least_shift(const std::string& t, std::string& doubled, std::string& best) {
    const int n = (int)t.size();
    if (n == 0) return;
    doubled.assign(t);
    doubled.append(t);
    const int k = least_rotation(doubled.data(), n);
    // best must already hold n letters; newsstand sees to that by starting it as the word itself.
    if (std::memcmp(doubled.data() + k, best.data(), n) < 0) best.assign(doubled, k, n);
}

// The 24 rotations of t and of its reversal r; both come back turned by the full walk.
void one_pass(std::string& t, std::string& r, std::string& doubled, std::string& best) {
    for (const char* turn = kRotationWord; *turn; ++turn) {
        const LetterMap& m = *turn == 'x' ? kTurnX : *turn == 'y' ? kTurnY : kTurnZ;
        map_letters(t, m);
        map_letters(r, m);
        offer_least_shift(t, doubled, best);
        offer_least_shift(r, doubled, best);
    }
}

}  // namespace

// i and j are two rival shifts and k the number of letters on which they agree. For NDE, given as
// NDENDE, N > D moves i to 1, the tie moves j to 2, D < E moves j to 3, and the result is shift 1,
// DEN. In a word that repeats itself k reaches n, and the smaller of the equal shifts is returned.
int lattice::least_rotation(const char* s, int n) {
    // s holds the word twice (2n characters): every shift is a run of s
    int i = 0, j = 1, k = 0;
    while (i < n && j < n && k < n) {
        const char a = s[i + k], b = s[j + k];
        if (a == b) {
            ++k;
            continue;
        }
        // A shift starting anywhere in i .. i + k loses to the one at the same offset from j, so
        // all k + 1 are skipped at once; this keeps the time linear.
        if (a > b)
            i += k + 1;
        else
            j += k + 1;
        // Rivals at the same index would agree on all n letters and end the search before the
        // other shifts were tried.
        if (i == j) ++j;
        k = 0;
    }
    return std::min(i, j);
}

bool lattice::newsstand(std::string& word, bool achiral) {
    word.erase(std::remove_if(word.begin(), word.end(), [](char c) { return !is_news_letter(c); }),
               word.end());
    std::string t = word, r = word, doubled, best = word;
    reverse_walk(r);
    one_pass(t, r, doubled, best);
    if (achiral) {
        // Opposite letters invert the walk through a point, a mirror image up to rotation, so the
        // same 24 turns now cover the mirror images. This relies on one_pass having brought t and
        // r back to where they began.
        map_letters(t, kOpposite);
        map_letters(r, kOpposite);
        one_pass(t, r, doubled, best);
        map_letters(t, kOpposite);
    }
    if (t != word) {
        report_message("!Not back to original conformation!");
        return false;
    }
    word = best;
    return true;
}

bool lattice::news_word_of_knot(std::string& out, bool achiral) {
    out.clear();
    if (!clkp) return false;
    // For a link this is "unknown", whose lower-case letters newsstand strips, so the result is
    // true with an empty word.
    out = get_NEWS(*clkp);
    newsstand(out, achiral);
    return true;
}

bool lattice::bfacf_load_news(const std::string& word) {
    IntPoint p{0, 0, 0};
    // The rows follow the order of "NEWSUD": W is at index 2, which gives {-1, 0, 0}.
    static constexpr IntPoint kSteps[6] = {{0, 1, 0},  {1, 0, 0}, {-1, 0, 0},
                                           {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (char c : word) {
        const char* at = std::strchr("NEWSUD", c);
        // strchr would find a zero character at the string's end, index 6, past the last row.
        if (!c || !at) {
            report_message("!not a NEWS string");
            return false;
        }
        const IntPoint& s = kSteps[at - "NEWSUD"];
        p = {p.x + s.x, p.y + s.y, p.z + s.z};
    }
    if (p.x || p.y || p.z) {
        report_message("!knot doesn't close up");
        return false;
    }
    const int n = (int)word.size();
    // Closed words have even length, so this refuses the empty word and pairs such as NS; NESW is
    // among the shortest accepted.
    if (n <= 3) {
        report_message("!too short of a NEWS string");
        return false;
    }
    if (!reserve_construction_space(n, 1, true)) return false;
    delete_all_components();
    p = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        // Each bead is placed before its step is taken, so the first lies at the origin and the
        // closing step adds no duplicate of it.
        model::bead_positions[model::bead_count + i] = Point{(double)p.x, (double)p.y, (double)p.z};
        const IntPoint& s = kSteps[std::strchr("NEWSUD", word[i]) - "NEWSUD"];
        p = {p.x + s.x, p.y + s.y, p.z + s.z};
    }
    add_component_from_new_beads(n, 1);
    execute_command_string("centre");
    execute_command_string("trans to lattice");
    execute_command_string("bfacf load");
    return true;
}

namespace {

// Splits at every blank, empty fields included.
std::vector<std::string> explode_blanks(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ' ')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool read_line(FILE* f, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        // Set before the newline test, so an empty line still counts as read.
        any = true;
        if (c == '\n') break;
        if (c != '\r') line += (char)c;
    }
    return any;
}

bool parse_int(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole field must be a number. A value too large for a long is refused too, since strtol
    // then returns an extreme beyond these bounds.
    if (*end || v < -1000000000 || v > 1000000000) return false;
    out = (int)v;
    return true;
}

}  // namespace

void lattice::load_NEWSUD_knot(const char* name) {
    if (construct::lsystem_engine == 1) {
        legacy_load_news_knot(name);
        return;
    }
    switch_sphere_style_to_cylinders();
    FILE* f = nullptr;
    if (!open_regular_file_on_path_quietly(name, "r", kTextFileSizeLimit, &f) || !f) return;
    std::string line, word;
    bool located = false;
    int x = 0, y = 0, z = 0;
    read_line(f, line);
    // A blank marks the first line as a header, so the word comes from the second. A header
    // without exactly a name and three integers is still skipped, but sets no location.
    if (line.find(' ') != std::string::npos) {
        print_printf("found `%s'\n", line.c_str());
        const std::vector<std::string> fields = explode_blanks(line);
        if (fields.size() == 4 && parse_int(fields[1], x) && parse_int(fields[2], y) &&
            parse_int(fields[3], z)) {
            located = true;
            print_printf("starting location set to %d %d %d\n", x, y, z);
        }
        read_line(f, word);
    } else {
        word = line;
    }
    close_file_checked(f);
    Turtle turtle;
    init_turtle_state(turtle);
    turtle.edge_limit = model::bead_capacity - 10;
    turtle.filament_limit = model::component_capacity;
    turtle.auto_centre = construct::turtle_auto_centre;
    Knot knot;
    interpret_turtle_string(knot, turtle, word, 0, 0);
    if (turtle.edges == 0 || knot.filaments.empty() || !turtle.success) {
        report_formatted("!%s", turtle.error.c_str());
        return;
    }
    if (prm::verbose > 1)
        print_printf("knot configuration is `%s'\n", knot_configuration_string(knot).c_str());
    if (!knot_to_scene(knot)) return;
    prm::dirty = 1;
    if (located)
        execute_formatted_command("translate to %d %d %d", x, y, z);
    else if (construct::turtle_auto_centre) {
        execute_command_string("centre");
        execute_command_string("translate to lattice");
    }
    apply_auto_colour_after_load();
}

namespace {

// `news FILE', also `newsud'.
COMMAND_HANDLER(news_command) {
    if (!args.require(1, "!needs a file name")) return;
    load_NEWSUD_knot(args.word(1));
}

}  // namespace

void register_news_commands() { register_command("news,newsud", news_command); }
