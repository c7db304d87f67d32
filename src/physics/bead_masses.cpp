// The rmass command and the per-component, smoothing and sphere forms of setting
// reciprocal masses.
#include "physics/bead_masses.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "physics/relaxation.h"
#include "physics/utility_sphere.h"

using namespace physics;

namespace physics {
int rmass_jitter_enabled = 0;
unsigned char rmass_save_enabled = 0;
}  // namespace physics

// component_option returns one of these full words, so an abbreviation such as `end` reaches
// set_rmass_of_components as `ends` and can be compared whole there.
static const char* const kComponentOptions[] = {"comp", "first", "last", "ends", "inside"};

// The option word of the per-component forms, or null.
static const char* component_option(const char* word) {
    for (const char* option : kComponentOptions)
        if (is_abbreviation_of(word, option)) return option;
    return nullptr;
}

// Sets v on the chosen beads of components c1 to c2, given in either order: 3 and 1 mean 1 to 3. A
// negative number in either place selects the last component alone. The option must be a full word
// of kComponentOptions, since a word that is none of the first four is treated as `inside`.
void set_rmass_of_components(const char* option, int c1, int c2, double v) {
    int lo, hi;
    if (c1 < 0 || c2 < 0)
        lo = hi = model::component_count - 1;
    else
        lo = std::min(c1, c2), hi = std::max(c1, c2);
    // With no components loaded, the negative form gives -1 for both limits and is refused here
    // too, before the table is read.
    if (lo < 0 || hi >= model::component_count) {
        report_message("!bad value for component number");
        return;
    }
    const bool all = std::strcmp(option, "comp") == 0, ends = std::strcmp(option, "ends") == 0;
    const bool first = std::strcmp(option, "first") == 0, last = std::strcmp(option, "last") == 0;
    if (prm::verbose)
        print_printf("%s beads in components #%d to #%d to value %f.\n",
                     all     ? "setting rmasses of all"
                     : ends  ? "setting rmasses of end"
                     : first ? "setting rmasses of first"
                     : last  ? "setting rmasses of last"
                             : "setting rmasses of inside",
                     lo, hi, v);
    for (int c = lo; c <= hi; c++) {
        const Component& k = model::component_table[c];
        // A component without beads has its last index below its first; writing to its end beads
        // would hit entries of other components.
        if (k.last_bead < k.first_bead) continue;
        // A closed component has no ends, so `inside` covers all of its beads, while `first`,
        // `last` and `ends` leave it unchanged.
        if (all || (!ends && !first && !last && k.closed)) {
            for (int b = k.first_bead; b <= k.last_bead; b++) model::bead_rmass[b] = v;
        } else if (!k.closed) {
            if (ends || first) model::bead_rmass[k.first_bead] = v;
            if (ends || last) model::bead_rmass[k.last_bead] = v;
            // For an open component with beads 10 to 14 this sets 11, 12 and 13. With one or two
            // beads there is no inside and nothing is set.
            if (!ends && !first && !last)
                for (int b = k.first_bead + 1; b < k.last_bead; b++) model::bead_rmass[b] = v;
        }
    }
}

// Replaces each value by combine(previous, own, next) along its component. Writing in place would
// let a bead see its neighbour's new value and make the result depend on the order of the walk.
void smooth_rmasses(double (*combine)(double, double, double)) {
    // the new values wait in the spare array (x of each entry) until all are known
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        for (int j = k.first_bead; j <= k.last_bead; j++) {
            const double own = model::bead_rmass[j];
            // An open end has no neighbour on its outer side and uses its own value instead.
            // Averaging the open chain 1, 1, 4 gives 1, 2, 3: the last bead is (1 + 4 + 4) / 3. In
            // a closed component the links wrap round.
            const double a = (!k.closed && j == k.first_bead) ? own : model::bead_rmass[model::bead_prev[j]];
            const double b = (!k.closed && j == k.last_bead) ? own : model::bead_rmass[model::bead_next[j]];
            model::bead_scratch_vectors[j].x = combine(a, own, b);
        }
    }
    // Copies over all beads, so the component ranges above must cover each of them; a bead outside
    // would receive whatever the spare array held before.
    for (int j = 0; j < model::bead_count; j++) model::bead_rmass[j] = model::bead_scratch_vectors[j].x;
}

void set_rmass_by_sphere(bool inside, double v) {
    prm::dirty = 1;
    print_printf("bead rmasses %sside utility sphere set to %f\n", inside ? "in" : "out", v);
    // Comparing squares avoids a root per bead. With radius 3 the limit is 9, and a bead exactly
    // on the surface counts as outside, so the two forms together reach each bead once.
    const double r2 = utility_sphere_radius * utility_sphere_radius;
    for (int b = 0; b < model::bead_count; b++) {
        const bool in = point_distance_squared(model::bead_positions[b], utility_sphere_centre) < r2;
        if (in == inside) model::bead_rmass[b] = v;
    }
}

static double mean_of_three(double a, double b, double c) { return (a + b + c) / 3.0; }
// One pass spreads a low value by one bead each way: 1, 1, 0, 1, 1 becomes 1, 0, 0, 0, 1.
// Repeating the command widens it further, and the maximum does the same for high values.
static double min_of_three(double a, double b, double c) { return std::min(a, std::min(b, c)); }
static double max_of_three(double a, double b, double c) { return std::max(a, std::max(b, c)); }

// The listings of `rmass`, each word whole.
constexpr OptionRow<int> kRmassListings[] = {
    {"list", 0, OptionMatch::exact}, {"listall", 1, OptionMatch::exact}, {"listset", 2, OptionMatch::exact}};

// rmass list|listall|listset [COMPONENT] (without one: every bead)
static void list_rmasses(const char* word, std::optional<int> only) {
    const std::optional<int> listing = match_option_row(word, kRmassListings);
    if (!listing) {
        report_formatted("!unknown option `%s'", word);
        return;
    }
    const int mode = *listing;
    // Without beads the last index is -1 and the loop prints nothing.
    int first = 0, last = model::bead_count - 1;
    if (only) {
        const int component = *only;
        if (component < 0 || component >= model::component_count) {
            report_formatted_int("!no component `%d'", component);
            return;
        }
        first = model::component_table[component].first_bead,
        last = model::component_table[component].last_bead;
    }
    for (int b = first; b <= last; b++) {
        if (mode == 0)
            print_printf("%f\n", model::bead_rmass[b]);
        else if (mode == 1 || model::bead_rmass[b] != 1.0)
            print_printf("rmass %d %f\n", b, model::bead_rmass[b]);
    }
}

static void write_rmasses() {
    if (secure_mode_refuses("writing the bead masses")) return;
    FILE* file = nullptr;
    if (!open_whole_file("brmasses.txt", "w", &file)) return;
    // Each line has the form of an rmass command for a single bead, so the text can be given back
    // as commands. %f keeps six decimals, which rounds finer values.
    for (int b = 0; b < model::bead_count; b++) std::fprintf(file, "rmass %d %f\n", b, model::bead_rmass[b]);
    // Buffered data may fail to reach the disk only at closing, so success is reported after the
    // close has been checked.
    if (!close_file_checked(file)) return;
    print_output_text("Bead masses written to file `brmasses.txt'.\n");
}

namespace {

constexpr OptionRow<bool> kAllComponents[] = {{"all", true}};
enum RmassWord { kRmassOn, kRmassOff, kRmassWrite, kRmassAverage, kRmassMinimum, kRmassMaximum, kRmassOpen };
// The smoothing words ignore letter case, the others do not.
constexpr OptionRow<RmassWord> kRmassWords[] = {
    {"on", kRmassOn},
    {"off", kRmassOff},
    {"write", kRmassWrite},
    {"average", kRmassAverage, OptionMatch::ignore_case},
    {"minimum", kRmassMinimum, OptionMatch::ignore_case},
    {"maximum", kRmassMaximum, OptionMatch::ignore_case},
    {"open", kRmassOpen},
};

}  // namespace

// The one-word forms; false when the command stops without the common ending.
static bool rmass_single_word(const char* w) {
    const std::optional<RmassWord> option = match_option_row(w, kRmassWords);
    if (!option) {
        refuse_option_word("!unknown option `%s'", w);
        return false;
    }
    switch (*option) {
        case kRmassOn:
            rmass_enabled = 1;
            if (prm::verbose) print_output_text("enabling bead r-masses enabled\n");
            break;
        case kRmassOff:
            rmass_enabled = 0;
            if (prm::verbose) print_output_text("disabling bead r-masses disabled\n");
            break;
        case kRmassWrite: write_rmasses(); break;
        case kRmassAverage: smooth_rmasses(mean_of_three); break;
        case kRmassMinimum: smooth_rmasses(min_of_three); break;
        case kRmassMaximum: smooth_rmasses(max_of_three); break;
        case kRmassOpen:
            // Both steps go through the interpreter and come back to rmass_command: first all
            // beads get 1, then the ends of the open components get 0, or the masses are switched
            // off if nothing is open. The nested commands have run the common ending themselves,
            // hence the false.
            execute_command_string("rmass all 1");
            execute_command_string(all_components_closed() ? "rmass off" : "rmass end all 0");
            return false;
    }
    return true;
}

// words counts the command name and the numeric arrays do not: in `rmass 3 7 0.5`, words[1] is
// "3", ints[0] is 3, ints[1] is 7 and doubles[2] is 0.5. The words `jitter`, `list...` and `save`
// are handled first and return without the common ending; the other forms are told apart by the
// number of arguments.
COMMAND_HANDLER(rmass_command) {
    static bool notice_shown = false;
    // Shown once per run, and only when the command was called by its name `mass`.
    if (std::strcmp(words[0], "mass") == 0 && !notice_shown) {
        notice_shown = true;
        print_output_text("Deprecated form of this command, use `r-mass' or `rmass' instead.\n");
        print_output_text("This command sets a `reciprocal mass'.\n");
        print_output_text("`mass' will be supported for some time but\n");
        print_output_text("may eventually disappear.\n");
    }
    const char* w = words[1];
    if (std::strcmp(w, "jitter") == 0) {
        if (nargs == 2) rmass_jitter_enabled = ints[1];
        print_output_text(rmass_jitter_enabled ? "r-mass jitter is on\n" : "r-mass jitter is off\n");
        return;
    }
    // Catches any word beginning with `list`, so `list 3` is not mistaken for a bead number with a
    // value; list_rmasses then refuses words such as `listx`.
    if (strncasecmp(w, "list", 4) == 0) {
        list_rmasses(w, nargs == 2 ? std::optional<int>(ints[1]) : std::nullopt);
        return;
    }
    if (std::strcmp(w, "save") == 0) {
        if (nargs >= 2) rmass_save_enabled = ints[1] != 0;
        print_output_text(rmass_save_enabled ? "saving r-masses\n" : "not saving r-masses\n");
        return;
    }
    // Looked up only from three arguments on, because the component forms need at least an option,
    // a component and a value.
    const char* option = nargs >= 3 ? component_option(w) : nullptr;
    switch (nargs) {
        case 0:
            print_output_text(rmass_enabled ? "bead r-masses enabled\n" : "bead r-masses disbled\n");
            break;
        case 1:
            if (!rmass_single_word(w)) return;
            break;
        case 2:
            // The case numbers are positions in this list, so the two must be changed together.
            // Any other word is taken as the number of a single bead.
            switch (match_option(w, {"all", "insphere", "outsphere"})) {
                case 0:  // all
                    set_bead_rmass_range(0, model::bead_count - 1, doubles[1]);
                    break;
                case 1:  // insphere
                    set_rmass_by_sphere(true, doubles[1]);
                    break;
                case 2:  // outsphere
                    set_rmass_by_sphere(false, doubles[1]);
                    break;
                default: set_bead_rmass_range(ints[0], ints[0], doubles[1]); break;
            }
            break;
        case 3:
            // Without an option word the arguments are a bead range and a value, as in `10 20
            // 0.5`. With one, the second argument is `all` or a single component, as in `first 2
            // 0.5`.
            if (!option)
                set_bead_rmass_range(ints[0], ints[1], doubles[2]);
            else if (args.option(2, kAllComponents))
                set_rmass_of_components(option, 0, model::component_count - 1, doubles[2]);
            else
                set_rmass_of_components(option, ints[1], ints[1], doubles[2]);
            break;
        case 4:
            // Takes a range of components, as in `comp 1 3 0.5`. Four arguments without an option
            // word set nothing and give no message.
            if (option) set_rmass_of_components(option, ints[1], ints[2], doubles[3]);
            break;
        default: break;
    }
    // Chosen anew on each call that gets this far, even a plain `rmass`, so that the move function
    // follows the switch; a different one installed earlier is replaced.
    relax_move_function = rmass_enabled ? damped_step_move_rmass : damped_step_move;
    // labels that show reciprocal masses must be drawn again
    if (prm::label_mode == 1 || prm::label_mode == 2) prm::dirty = 1;
}

void reset_rmass_saving() { rmass_save_enabled = 0; }

// Clears the two switches only; the values stored for the beads and relax_move_function are left
// as they are.
void reset_rmass_switches() {
    rmass_enabled = 0;
    rmass_jitter_enabled = 0;
}
