/*
 * Turns a braid word into beads, one open component per strand, and can wind the result into a
 * closed link or write the word as a TeX macro. The command handler collects options and joins its
 * words; build_braid_from_word then preprocesses, parses and expands them in an arena and hands
 * the flat text to lay_out_strands. That function counts beads in a dry run before the link is
 * deleted, then traces the strands. Dry run and tracing both pick templates through row_template,
 * so their bead counts agree. load_templates has to run before row_template, which reads the
 * shared loaded templates.
 */
#include "construct/braids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "construct/braid_word.h"
#include "construct/construction_room.h"
#include "construct/join.h"
#include "construct/rigid_motions.h"
#include "construct/warp.h"
#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "render/component_colours.h"

using namespace construct;

namespace construct {

char braid_quality = 'l';
int braid_closed = 0;

}  // namespace construct

namespace {

// The crossing templates of one quality, as listed (the first point is the row's top).
struct TemplateSet {
    std::vector<Point> right;     // strand in the left slot, moving one slot right (under)
    std::vector<Point> left;      // strand in the right slot, moving one slot left (over)
    std::vector<Point> straight;  // a strand the row's crossing leaves alone
};

// Each template runs from y 4.6 down to -4.6, so one row is 9.2 tall. A right-moving strand dips
// to z -0.6 halfway while the left-moving one rises to about 0.6, which keeps the two apart where
// they cross.
const std::vector<Point> kLuxoRight = {{-5.0, 4.6, 1.3e-05},
                                       {-5.0, 3.500025, 1.3e-05},
                                       {-4.699994, 2.249975, -0.100038},
                                       {-3.900025, 1.000069, -0.199944},
                                       {-2.500044, 0.0, -0.6},
                                       {-1.100062, -1.000069, -0.199944},
                                       {-0.29995, -2.249975, -0.100038},
                                       {5.6e-05, -3.500025, 1.3e-05},
                                       {5.6e-05, -4.6, 1.3e-05}};
const std::vector<Point> kLuxoLeft = {
    {5.000056, 4.6, 0.0},           {5.000056, 3.500025, 0.0}, {4.70005, 2.249975, 0.10005},
    {3.899938, 1.000069, 0.199956}, {2.499956, 0.0, 0.600013}, {1.099975, -1.000069, 0.199956},
    {0.300006, -2.249975, 0.10005}, {0.0, -3.500025, 0.0},     {0.0, -4.6, 0.0}};
const std::vector<Point> kLuxoStraight = {{0, 4.6, 0}, {0, 2.3, 0}, {0, 0, 0}, {0, -2.3, 0}, {0, -4.6, 0}};
const std::vector<Point> kCheapoRight = {
    {-5.0, 4.6, 1.3e-05}, {-2.500044, 0.0, -0.6}, {5.6e-05, -4.6, 1.3e-05}};
const std::vector<Point> kCheapoLeft = {{5.000056, 4.6, 0.0}, {2.499956, 0.0, 0.600013}, {0.0, -4.6, 0.0}};
const std::vector<Point> kShortStraight = {{0, 4.6, 0}, {0, -4.6, 0}};
const std::vector<Point> kLatticeRight = {
    {-5.0, 4.6, 1.3e-05}, {-2.500044, 0.0, -0.6}, {-1.25, -2.3, -0.3}, {5.6e-05, -4.6, 1.3e-05}};

// A letter without a case of its own, 's' included, gets the luxo set.
TemplateSet templates_for(char quality) {
    switch (quality) {
        case 'c': return {kCheapoRight, kCheapoLeft, kShortStraight};
        case 'r': return {kLatticeRight, kCheapoLeft, kShortStraight};
        default: return {kLuxoRight, kLuxoLeft, kLuxoStraight};
    }
}

// The loaded templates, each translated so that its first point is the origin.
struct LoadedTemplates {
    char quality = '\0';  // no call uses it: the first call loads
    TemplateSet set;
    Point hspace{};
    Point vspace{};
};
LoadedTemplates loaded;

void translate_to_origin(std::vector<Point>& points) {
    // Taken by value: the loop also rewrites the first point, and a reference to it would read as
    // zero for the points after it.
    const Point first = points.front();
    for (Point& p : points) p = Point{p.x - first.x, p.y - first.y, p.z - first.z};
}

void load_templates(char quality) {
    if (loaded.quality == quality) return;
    loaded.set = templates_for(quality);
    translate_to_origin(loaded.set.right);
    translate_to_origin(loaded.set.left);
    translate_to_origin(loaded.set.straight);
    // one slot to the right, and one row down, from the moved templates' ends
    const Point r = loaded.set.right.back(), l = loaded.set.left.back();
    // With luxo the moved ends are r = (5.000056, -9.2, 0) and l = (-5.000056, -9.2, 0). Half
    // their difference is one slot, (5.000056, 0, 0), and half their sum is one row, (0, -9.2, 0).
    loaded.hspace = Point{(r.x - l.x) / 2, (r.y - l.y) / 2, (r.z - l.z) / 2};
    loaded.vspace = Point{(l.x + r.x) / 2, (l.y + r.y) / 2, (l.z + r.z) / 2};
    loaded.quality = quality;
}

size_t largest_template(const TemplateSet& set) {
    return std::max({set.right.size(), set.left.size(), set.straight.size()});
}

// The quality of the current build_braid_from_word call (the panel's layout uses the last).
char call_quality = 'l';

// The template a strand in slot s takes for a row's character, and its slot afterwards.
const std::vector<Point>& row_template(char c, int& slot) {
    // A letter in either case exchanges slots k and k + 1. For 'b', k is 1: the strand in slot 1
    // moves to 2, the one in slot 2 moves to 1, and one in slot 0 stays on the straight template.
    // The slot is updated through the reference, so a strand's rows must be asked for in word
    // order.
    const int k = braid_generator_slot(c);
    if (k >= 0 && slot == k) {
        slot++;
        return loaded.set.right;
    }
    // The test k >= 0 matters here: "0" gives k = -1, and without the test k + 1 would match slot
    // 0 and send that strand to slot -1.
    if (k >= 0 && slot == k + 1) {
        slot--;
        return loaded.set.left;
    }
    return loaded.set.straight;
}

// Dry run of the layout: whether some row would start above the bead limit, and the
// beads the layout makes.
bool layout_fits(int strands, const char* word, int generators, int limit, long long& beads) {
    // One bead starts a strand and each row adds its template's size less one, since a template's
    // first point is the bead already there. The limit is tested before a row, so the total may
    // end above it: with luxo a row begun at the limit, capacity - 11, adds at most 8 and ends at
    // capacity - 3.
    beads = 0;
    for (int s0 = 0; s0 < strands; s0++) {
        beads++;
        int slot = s0;
        for (int g = 0; g < generators; g++) {
            if (beads > limit) return false;
            beads += static_cast<long long>(row_template(word[g], slot).size()) - 1;
        }
    }
    return true;
}

// Writes one strand's beads behind the used beads and appends it as an open component.
void trace_braid_strand(int slot, const Point& origin, const char* word, int generators) {
    Point last{origin.x + slot * loaded.hspace.x, origin.y + slot * loaded.hspace.y,
               origin.z + slot * loaded.hspace.z};
    int n = 0;
    model::bead_positions[model::bead_count + n++] = last;
    for (int g = 0; g < generators; g++) {
        const bool inverse = word[g] >= 'A' && word[g] <= 'Z';
        const std::vector<Point>& t = row_template(word[g], slot);
        for (size_t j = 1; j < t.size(); j++) {
            Point p{t[j].x + last.x, t[j].y + last.y, t[j].z + last.z};
            // This flips the absolute z, not the template's offset. It mirrors the crossing
            // because each template begins and ends at the same height, so last.z is 0 at the
            // start of a row.
            if (inverse) p.z = -p.z;
            model::bead_positions[model::bead_count + n++] = p;
        }
        last = model::bead_positions[model::bead_count + n - 1];
    }
    add_component_from_new_beads(n, 0);
}

// Lays out an expansion; a truncated one is past the limit whatever its strands.
int lay_out_strands(int strands, const char* word, int generators, bool truncated) {
    load_templates(call_quality);
    // braid_bead_limit must give the same number, since the parser's cap is derived from it and a
    // smaller cap would refuse words that still fit.
    const int limit = model::bead_capacity - static_cast<int>(largest_template(loaded.set)) - 2;
    // Top of slot 0, chosen to centre the braid on the coordinate origin. With luxo, 3 strands and
    // 4 rows it is (-5.000056, 18.4, 0), and the rows run down to y -18.4.
    Point origin{-0.5 * (loaded.hspace.x * (strands - 1) + loaded.vspace.x * generators),
                 -0.5 * (loaded.hspace.y * (strands - 1) + loaded.vspace.y * generators),
                 -0.5 * (loaded.hspace.z * (strands - 1) + loaded.vspace.z * generators)};
    if (prm::Debug) {
        std::printf("hspace is %.3f %.3f %.3f\n", loaded.hspace.x, loaded.hspace.y, loaded.hspace.z);
        std::printf("vspace is %.3f %.3f %.3f\n", loaded.vspace.x, loaded.vspace.y, loaded.vspace.z);
        std::printf("origin is %.3f %.3f %.3f\n", origin.x, origin.y, origin.z);
    }
    if (model::component_capacity < strands) {
        report_message("too many strings in braid to make knot");
        return 0;
    }
    long long beads = 0;
    if (truncated || !layout_fits(strands, word, generators, limit, beads)) {
        report_formatted_int("!too many beads in braid, limit is %d", limit);
        return 0;
    }
    // The last refusal in this function; it has to stay ahead of the deletion so that a failure
    // leaves the present link as it was.
    if (!reserve_construction_space(static_cast<int>(beads), strands, true)) return 0;
    if (model::component_count > 0) delete_all_components();
    for (int s = 0; s < strands; s++) trace_braid_strand(s, origin, word, generators);
    rebuild_neighbour_arrays();
    reset_after_edit();
    return 1;
}

}  // namespace

void set_braid_quality(char quality) { braid_quality = quality; }
void set_braid_closed(int closed) { braid_closed = closed; }

void reset_braid_defaults() {
    braid_quality = 'l';
    braid_closed = 0;
}

BraidTemplateCounts braid_template_counts(char quality) {
    const TemplateSet set = templates_for(quality);
    // Sizes less one, as a template's first point repeats the bead before it: luxo gives 8, 8 and
    // 4, lattice 3, 2 and 1.
    return {static_cast<int>(set.right.size()) - 1, static_cast<int>(set.left.size()) - 1,
            static_cast<int>(set.straight.size()) - 1};
}

int braid_bead_limit(char quality) {
    return model::bead_capacity - static_cast<int>(largest_template(templates_for(quality))) - 2;
}

int build_braid_strands(int strands, int generators, const char* word) {
    if (strands < 0 || generators < 0) return 0;
    return lay_out_strands(strands, word, generators, false);
}

// Translates character by character, without expanding groups: "aB^2" with macro m becomes
// \def\m{$ \sigma_{1}\sigma_{2}^{-2} $} and a newline. A character that matches no branch, such as
// "0", adds nothing.
std::string braid_tex_text(const char* word, const char* macro) {
    std::string out = "\\def\\";
    out += macro;
    out += "{$ ";
    bool inverse = false;
    char number[16];
    for (size_t i = 0; word[i]; i++) {
        const char c = word[i];
        if (c == '(' || c == '[') {
            out += '(';
        } else if (c == ')' || c == ']') {
            out += ')';
        } else if (c == '*') {
            out += " \\relax ";
        } else if (braid_generator_slot(c) >= 0) {
            std::snprintf(number, sizeof number, "%d", braid_generator_slot(c) + 1);
            out += "\\sigma_{";
            out += number;
            out += '}';
            // An inverse letter normally closes with its own exponent of -1. When a "^" follows,
            // the flag carries the minus sign into that exponent instead, as TeX rejects two
            // superscripts on one base.
            if (c >= 'A' && c <= 'Z') {
                if (word[i + 1] == '^')
                    inverse = true;
                else
                    out += "^{-1} ";
            }
        } else if (c == '^') {
            out += "^{";
            if (inverse) out += '-';
            while (word[i + 1] >= '0' && word[i + 1] <= '9') out += word[++i];
            out += '}';
            inverse = false;
        }
    }
    out += " $}\n";
    return out;
}

bool write_braid_tex(const char* word, char* file_name, size_t file_name_size, const char* macro) {
    if (std::strlen(file_name) + 5 <= file_name_size) append_suffix_unless_present(".tex", file_name);
    FILE* f = nullptr;
    if (!open_file_on_path(file_name, "a", &f)) return false;
    const std::string text = braid_tex_text(word, macro);
    const bool written = std::fputs(text.c_str(), f) >= 0;
    if (!close_file_checked(f) || !written) return false;
    print_printf("TeX written to file `%s'.\n", file_name);
    return true;
}

int build_braid_from_word(char quality, int min_strands, bool tex, char* tex_file, size_t tex_file_size,
                          const char* tex_macro, char* word) {
    int result = 0;
    call_quality = quality;
    if (prm::Debug) {
        print_printf("quality = %c, nstr = %d ", quality, min_strands);
        if (tex) print_printf("TeXfile = %s, TeXmacro = %s", tex_file, tex_macro);
        print_printf("\nBraid word: %s\n", word);
    }
    replace_braid_brackets(word);
    // parse.input points into this string, so it has to outlive the parse. The inserted "*" stay
    // out of word, which the TeX form is made from.
    const std::string prepared = preprocess_braid_word(word);
    if (prm::Debug) print_printf("Preprocessed: %s\n", prepared.c_str());
    ParserArena arena;
    BraidParse parse;
    parse.arena = &arena;
    parse.input = prepared.c_str();
    // an expansion longer than the bead limit can never be laid out
    parse.cap = static_cast<size_t>(std::max(braid_bead_limit(quality), 0)) + 1;
    const int status = prepared.empty() ? 1 : parse_braid_word(parse);
    if (status != 0) {
        print_printf(" *** Braid error: %s\n", status == 2 ? "parser stack overflow" : "parse error");
    } else {
        const BraidPiece& piece = *parse.result;
        if (piece.bad) {
            report_message("!syntax error in braid word");
        } else {
            // min_strands is a lower bound: "dBac" needs 5 strands for its d, so -1 gives 5 and 7
            // gives 7.
            const int strands = std::max(min_strands, piece.need);
            // A truncated piece has no text; it goes on as an empty word with the flag set, so
            // that lay_out_strands still checks the strand count before it reports too many beads.
            const int generators = piece.truncated ? 0 : static_cast<int>(piece.length);
            result = lay_out_strands(strands, piece.truncated ? "" : piece.text, generators, piece.truncated);
            if (result && prm::verbose > 1) {
                print_printf("%d string braid with %d generators (%d beads)\n", strands, generators,
                             model::bead_count);
                print_printf("%s\n", piece.text);
            }
        }
    }
    if (tex) write_braid_tex(word, tex_file, tex_file_size, tex_macro);
    arena.free_all();
    return result;
}

namespace {

enum class BraidOption { luxo, cheapo, super, lattice, closed, open, strings, tex_upper, tex_lower };
constexpr OptionRow<BraidOption> kBraidOptions[] = {
    {"-luxo", BraidOption::luxo},       {"-cheapo", BraidOption::cheapo}, {"-super", BraidOption::super},
    {"-lattice", BraidOption::lattice}, {"-closed", BraidOption::closed}, {"-open", BraidOption::open},
    {"-strings", BraidOption::strings}, {"-TeX", BraidOption::tex_upper}, {"-tex", BraidOption::tex_lower},
};

// Winds the braid, strands now side by side along x, once around the y axis and joins
// the strand ends: the closed braid.
void close_braid() {
    // The strands leave the layout running down y; the quarter turn lays them along x, ready for
    // the roll.
    for (int c = 0; c < model::component_count; c++) rotate_component(c, 'z', 0, 90.0);
    roll_link_into_ring(5.0);
    join_command("all", "", 0, 0);
}

// `braid` [-luxo|-cheapo|-super|-lattice|-closed|-open|-strings N|-TeX FILE MACRO] WORD...
COMMAND_HANDLER(braid_command) {
    take_undo_snapshot();
    int min_strands = -1;
    bool tex = false;
    // The copy below stops at kWordSlotSize, so the 8 extra bytes leave room for the suffix that
    // write_braid_tex appends in place.
    char tex_file[kWordSlotSize + 8] = "";
    char tex_macro[kWordSlotSize] = "";
    int k = 1;
    // Options end at the first word not starting with "-". Quality and closing are stored as they
    // are read, so they hold for later calls too, even when a later word makes this one return
    // early.
    for (; k <= args.count() && args.word(k)[0] == '-'; k++) {
        if (prm::Debug) print_printf("%s\n", args.word(k));
        const std::optional<BraidOption> option = args.option(
            k, kBraidOptions,
            "!unknown option `%s', choose from: -luxo, -cheapo, -lattice, -TeX texfile, -strings Nstrings");
        if (!option) return;
        switch (*option) {
            case BraidOption::luxo: set_braid_quality('l'); break;
            case BraidOption::cheapo: set_braid_quality('c'); break;
            case BraidOption::super: set_braid_quality('s'); break;
            case BraidOption::lattice: set_braid_quality('r'); break;
            case BraidOption::closed: set_braid_closed(1); break;
            case BraidOption::open: set_braid_closed(0); break;
            case BraidOption::strings:
                if (prm::Debug) std::fprintf(stderr, "before i is %d\n", k);
                k++;
                if (args.kind(k) != kKindInteger) {
                    report_message("!expecting an integer for the number of strings");
                    return;
                }
                // This bounds the option alone: a word with z still gets 27 strands, as the larger
                // of the two counts is used.
                if (args.integer(k) < 2 || args.integer(k) > 26) {
                    report_formatted_int("!bad value of %d for number of strings", args.integer(k));
                    return;
                }
                min_strands = args.integer(k);
                if (prm::Debug) std::fprintf(stderr, "after i is %d\n", k);
                break;
            case BraidOption::tex_upper:
            case BraidOption::tex_lower:
                if (k + 2 > args.count()) {
                    report_message("!-TeX needs a file name and a macro name");
                    return;
                }
                if (secure_mode_refuses("writing a TeX file")) return;
                tex = true;
                std::snprintf(tex_file, kWordSlotSize, "%s", args.word(k + 1));
                std::snprintf(tex_macro, sizeof tex_macro, "%s", args.word(k + 2));
                k += 2;
                break;
        }
    }
    if (k > args.count()) {
        print_output_text("Example usages:\n");
        print_output_text("  braid dBac\n");
        print_output_text("  braid c^3aB(cd)^3\n");
        print_output_text("  braid -strings 7 (cb^2)^3DcA\n");
        print_output_text("  braid Abba rocks\n");
        return;
    }
    // The words are multiplied together: "Abba rocks" becomes "Abba*rocks".
    std::string joined;
    for (int w = k; w <= args.count(); w++) {
        if (w > k) joined += '*';
        joined += args.word(w);
    }
    if (prm::Debug) print_printf("%s\n", joined.c_str());
    std::vector<char> word(joined.begin(), joined.end());
    word.push_back('\0');
    if (!build_braid_from_word(braid_quality, min_strands, tex, tex_file, sizeof tex_file, tex_macro,
                               word.data()))
        return;
    if (braid_closed) close_braid();
    if (prm::auto_colour)
        spread_component_hues();
    else
        auto_colour_components(0);
    prm::dirty = 1;
}

}  // namespace

void register_braid_commands() { register_command("braid", braid_command); }
