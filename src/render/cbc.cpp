/*
 * Holds a table of colours and radii with one entry per bead slot, lets `cbc` edit it over a range
 * of beads, and draws the knot from it, one sphere and one cylinder at a time. The command and the
 * drawer both call grow_cbc_table before they index the table, since the bead capacity may exceed
 * what was allocated last time. Editing entries does not switch the drawing over; that takes
 * cbc_on. `mcyl` is separate: it writes radii into the component records and leaves the table
 * alone. A successful change ends by setting prm::dirty.
 */
#include "render/cbc.h"

#include <algorithm>
#include <cstring>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"

using namespace render;

namespace render {
std::vector<CbcEntry> cbc_table;
// The entry count that grow_cbc_table compares with the bead capacity. It does not look at the
// vector's own size, so whoever resizes or clears the table must set this too.
int cbc_allocated = 0;
int cbc_on = 0;
unsigned char mcyl_initialised = 0;
}  // namespace render

void grow_cbc_table(bool report) {
    if (cbc_allocated >= model::bead_capacity) return;
    if (report) print_printf("allocating for %d beads\n", model::bead_capacity);
    // resize keeps the entries already set and fills the new ones with CbcEntry's defaults (white,
    // radii 0.18 and 0.1), so growing loses no override.
    cbc_table.resize((size_t)model::bead_capacity);
    cbc_allocated = model::bead_capacity;
}

// Works from the number of words left for the range: `cbc bcol red 4 9` has 4 words after the
// command name, so with from = 3 the range has 4 - 3 + 1 = 2. first and last are written only when
// the result is true.
bool parse_bead_range(const CommandArgs& args, int from, int* first, int* last) {
    // the words of the range
    const int count = args.count() - from + 1;
    const char *word3 = args.word(from), *word4 = args.word(from + 1);
    const signed char kind3 = args.kind(from), kind4 = args.kind(from + 1);
    const int int3 = args.integer(from), int4 = args.integer(from + 1);
    if (count == 0) {
        *first = 0;
        *last = model::bead_count - 1;
        // With no beads in the store this gives 0 to -1, which a loop from first to last passes
        // over.
        return true;
    }
    if (count == 1) {
        if (kind3 != kKindInteger) {
            report_formatted("!expecting an integer, got `%s'", word3);
            return false;
        }
        if (int3 < 0 || int3 >= model::bead_count) {
            report_formatted_int("!bad value of %d for bead index", int3);
            return false;
        }
        *first = *last = int3;
        return true;
    }
    if (count == 2) {
        if (kind4 != kKindInteger) {
            report_formatted("!expecting an integer, got `%s'", word4);
            return false;
        }
        if (kind3 == kKindInteger) {
            // Testing the low end of one and the high end of the other is enough for a loop from
            // first to last: a reversed pair such as 7 3 passes and covers nothing, and any slot
            // the loop does visit lies between 0 and bead_count - 1.
            if (int3 < 0 || int4 >= model::bead_count) {
                report_formatted_two_ints("!at least one bad value of %d or %d for bead index", int3, int4);
                return false;
            }
            *first = int3;
            *last = int4;
            return true;
        }
        // Takes a component's beads as one unbroken run of slots, as draw_knot_cbc does too.
        if (!std::strcmp(word3, "comp")) {
            if (int4 < 0 || int4 >= model::component_count) {
                report_formatted_int("!no component numbered `%d", int4);
                return false;
            }
            *first = model::component_table[int4].first_bead;
            *last = model::component_table[int4].last_bead;
            return true;
        }
        report_formatted("!expecting an integer, got `%s'", word3);
        return false;
    }
    // A negative count would also end here, so the caller checks first that the words before
    // `from` are present.
    report_message("!too many words for a bead range (at most FIRST LAST or comp K)");
    return false;
}

static void set_colour(double* to, const double* from) { std::copy(from, from + 3, to); }

// One bead sphere with the entry's look.
static void draw_override_bead(int b, const CbcEntry& e) {
    // recompiles the bead material list (1) and calls it
    set_material_colour("b", nullptr, e.bead_colour[0], e.bead_colour[1], e.bead_colour[2]);
    draw_bead_sphere(model::bead_positions[b], e.bead_radius);
}

void draw_knot_cbc() {
    // the frame keeps the redraw flags (the material changes below set dirty)
    const int dirty = prm::dirty, locdirty = prm::locdirty;
    grow_cbc_table(false);
    // the override beads are finer than the layers' when this drawer builds the list first
    ensure_bead_sphere_list(24, 24);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        drawing_component = c;
        // A closed component has as many cylinders as beads, the last one leading on through
        // bead_next; an open one has one fewer. For slots 0 to 4 the loop runs to 4 when closed
        // and to 3 when open.
        const int last_edge = k.closed ? k.last_bead : k.last_bead - 1;
        for (int b = k.first_bead; b <= last_edge; b++) {
            const CbcEntry& e = cbc_table[(size_t)b];
            drawing_bead = b;
            set_material_colour("c", nullptr, e.cylinder_colour[0], e.cylinder_colour[1],
                                e.cylinder_colour[2]);
            draw_cylinder_between(model::bead_positions[b], model::bead_positions[model::bead_next[b]],
                                  e.cylinder_radius);
            draw_override_bead(b, e);
        }
        // The loop draws a bead together with the edge that leaves it, so the last bead of an open
        // component is still due. If it has a single bead, the loop does not run and this sphere
        // is all that is drawn.
        if (!k.closed) draw_override_bead(k.last_bead, cbc_table[(size_t)k.last_bead]);
    }
    drawing_bead = -1;
    drawing_component = -1;
    prm::dirty = dirty;
    prm::locdirty = locdirty;
}

// The words of a range start at word 3.
static bool range_of(const CommandArgs& args, int* first, int* last) {
    return parse_bead_range(args, 3, first, last);
}

// the options of `cbc`, each a whole word
enum class CbcWord { bcol, ccol, brad, crad, on, init, off, toggle };
constexpr OptionRow<CbcWord> kCbcWords[] = {
    {"bcol", CbcWord::bcol, OptionMatch::exact}, {"ccol", CbcWord::ccol, OptionMatch::exact},
    {"brad", CbcWord::brad, OptionMatch::exact}, {"crad", CbcWord::crad, OptionMatch::exact},
    {"on", CbcWord::on, OptionMatch::exact},     {"init", CbcWord::init, OptionMatch::exact},
    {"off", CbcWord::off, OptionMatch::exact},   {"toggle", CbcWord::toggle, OptionMatch::exact},
};

COMMAND_HANDLER(cbc_command) {
    static bool used = false;
    // The drawer may have grown the table quietly before the first `cbc`. Clearing it makes the
    // growth below start over and report itself. cbc_allocated must be zeroed along with it, or
    // the growth would be skipped and the loops would index an empty vector.
    if (!used) {
        cbc_table.clear();
        cbc_allocated = 0;
        used = true;
    }
    grow_cbc_table(true);
    const char* option = nargs >= 1 ? words[1] : "";
    const std::optional<CbcWord> choice = match_option_row(option, kCbcWords);
    const bool colour = choice == CbcWord::bcol || choice == CbcWord::ccol;
    const bool radius = choice == CbcWord::brad || choice == CbcWord::crad;
    int first = 0, last = -1;
    if (choice == CbcWord::on) {
        cbc_on = 1;
    } else if (colour || radius) {
        if (nargs < 2) return;
        double rgb[3] = {0, 0, 0};
        if (colour) {
            // kinds and doubles run one index behind words: kinds[1] and doubles[1] both belong to
            // words[2], the colour or radius.
            if (kinds[1] != kKindText) {
                report_formatted("`%s' is not a colour name", words[2]);
                return;
            }
            if (!parse_colour_spec(words[2], nullptr, nullptr, nullptr, nullptr, &rgb[0], &rgb[1], &rgb[2]))
                return;
        } else if (kinds[1] != kKindReal && kinds[1] != kKindInteger) {
            report_formatted("!`%s' is not a number!\n", words[2]);
            return;
        }
        // The range is resolved only after the value has passed its checks, and entries are
        // written only after both, so a rejected line leaves the table as it was.
        if (!range_of(args, &first, &last)) return;
        for (int b = first; b <= last; b++) {
            CbcEntry& e = cbc_table[(size_t)b];
            if (choice == CbcWord::bcol)
                set_colour(e.bead_colour, rgb);
            else if (choice == CbcWord::ccol)
                set_colour(e.cylinder_colour, rgb);
            else if (choice == CbcWord::brad)
                e.bead_radius = doubles[1];
            else
                e.cylinder_radius = doubles[1];
        }
    } else if (choice == CbcWord::init) {
        // Restores the looks only; the table's size and cbc_on stay as they are.
        std::fill(cbc_table.begin(), cbc_table.end(), CbcEntry{});
    } else if (choice == CbcWord::off) {
        cbc_on = 0;
    } else if (choice == CbcWord::toggle) {
        cbc_on = !cbc_on;
    } else {
        print_printf("unknown option `%s'\n", option);
        return;
    }
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// `mcyl`

void set_multi_cylinder_radii(const CommandArgs& args) {
    const char* word1 = args.word(1);
    const int int1 = args.integer(1), int2 = args.integer(2), count = args.count();
    const double real2 = args.real(2), real3 = args.real(3);
    // The first `mcyl`, whatever its option, gives cfat to the records up to the capacity,
    // including those not yet in use. Later changes of cfat do not reach cyl_rad from here.
    if (!mcyl_initialised) {
        for (int c = 0; c < model::component_capacity; c++) model::component_table[c].cyl_rad = prm::cfat;
        mcyl_initialised = 1;
    }
    const int option = match_option(word1, {"off", "on", "all"});
    if (option == 0 || option == 1) {
        per_component_radii = option;
        print_output_text(option ? "Multi-valued cylinders enabled.\n"
                                 : "Multi-valued cylinders disabled.\n");
        prm::dirty = 1;
        return;
    }
    int first = 0, last = 0;
    double r = 0;
    if (option == 2) {
        first = 0;
        last = model::component_count - 1;
        r = real2;
    } else if (count == 2) {
        first = last = component_index_from_word(word1, int1);
        r = real2;
    } else if (count == 3) {
        // The two ends may come in either order and are cut to the components that exist: with 4
        // components, `mcyl 7 1 0.3` sets 1 to 3.
        first = std::max(0, std::min(int1, int2));
        last = std::min(model::component_count - 1, std::max(int1, int2));
        r = real3;
    } else {
        report_message("!Needs another parameter.");
        return;
    }
    // For a single component this clamp turns an index out of range into an empty range, which is
    // then reported: with 4 components, 9 gives first 9 and last 3, and -1 gives first 0 and last
    // -1.
    first = std::max(first, 0);
    last = std::min(last, model::component_count - 1);
    if (r == 0 || last < first) {
        report_message("!bad value for parameter");
        return;
    }
    // Setting a radius also enables the per-component radii, so no separate `mcyl on` is needed.
    per_component_radii = 1;
    if (prm::verbose != 0) print_printf("Setting radius of components #%d to #%d to %f.\n", first, last, r);
    for (int c = first; c <= last; c++) model::component_table[c].cyl_rad = r;
    prm::dirty = 1;
    prm::locdirty = 1;
}

COMMAND_HANDLER(mcyl_command) { set_multi_cylinder_radii(args); }

void register_cbc_commands() { register_command("cbc,CBC", cbc_command); }
