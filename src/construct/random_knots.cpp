/*
 * Builds random geometry directly in the bead store, and random text for other parts of the
 * program to run. The uniform polygon and the jointed chain write their beads past bead_count and
 * then hand them over as one new component, while the Gaussian walk registers two beads first and
 * grows component 0 bead by bead. Braids and tangles are produced as strings, run by the command
 * interpreter or by the installed tangle runner. The undo snapshot is taken once in
 * random_command, before the options are read; the construct functions take none, so another
 * caller has to do it.
 */
#include "construct/random_knots.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "construct/construction_room.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "model/vector.h"
#include "physics/relaxation.h"
#include "render/materials.h"

using namespace construct;

namespace construct {

bool (*random_tangle_runner)(const char* program) = nullptr;

// Show-once counters of the display hint.
int random_uniform_hints = 0;
int random_chain_hints = 0;

}  // namespace construct

// A null runner is allowed: tangle_command tests the pointer and reports instead of calling it.
void set_random_tangle_runner(bool (*runner)(const char* program)) { random_tangle_runner = runner; }

namespace {

// The counter rises only when the note is really printed, so calls with graphics off or in another
// drawing mode do not use up the allowance in `times`.
void display_hint(int& shown, int times, bool need_verbose) {
    if (!(render::knot_drawing_mode & 1) || !core::graphics_on || (need_verbose && prm::verbose < 1) ||
        shown >= times)
        return;
    shown++;
    print_output_text(
        "Note: You might want to click on `beads & cyls' on the Plexorum Main control panel.\n"
        "      These kinds of knots look funny in this mode.\n");
}

}  // namespace

bool construct_uniform_random_knot(char letter, int n, const RandomBox& box) {
    // Zero stands for the N_torus parameter, and the substitute passes through the same lower
    // limit as a given count.
    if (n == 0) n = prm::N_torus;
    if (n <= 2) {
        report_message("!too few beads");
        return false;
    }
    // The reservation comes before the deletion, so a refusal returns while the present link is
    // still there.
    if (!reserve_construction_space(n, 1, prm::new_ != 0)) return false;
    if (prm::new_) delete_all_components();
    if (prm::verbose >= 1)
        print_printf(
            "uniform random knot with %d beads and coords: x in (%.2f, %.2f), y in (%.2f, %.2f), z in "
            "(%.2f, %.2f)\n",
            n, box.low[0], box.high[0], box.low[1], box.high[1], box.low[2], box.high[2]);
    // Centre and half width of each side: -10 to 10 gives 0 and 10. The sign of a half width drops
    // out later because the quotient is squared.
    double centre[3], half[3];
    for (int i = 0; i < 3; i++) {
        centre[i] = (box.low[i] + box.high[i]) / 2;
        half[i] = (box.high[i] - box.low[i]) / 2;
    }
    for (int b = 0; b < n; b++) {
        double p[3];
        // a flat ellipsoid holds no point off its plane: the box's own draw then stands
        for (int tries = 0;; tries++) {
            // A rejected point is redrawn in all three coordinates; redrawing only one would spoil
            // the even spread inside the ellipsoid.
            for (int i = 0; i < 3; i++) p[i] = random_uniform(box.low[i], box.high[i]);
            if (letter != 'e') break;
            double s = 0;
            // Sum of squared distances in units of the half widths. In the box from -10 to 10 the
            // point (6, 6, 6) gives 1.08 and is redrawn, (5, 5, 5) gives 0.75 and stays. A side of
            // zero width adds nothing, which avoids a division by zero.
            for (int i = 0; i < 3; i++) s += half[i] != 0 ? std::pow((p[i] - centre[i]) / half[i], 2) : 0;
            if (s <= 1 || tries > 100000) break;
        }
        // The slots after bead_count are filled while the count itself stays put;
        // add_component_from_new_beads then turns these n beads into a component.
        model::bead_positions[model::bead_count + b] = Point{p[0], p[1], p[2]};
    }
    add_component_from_new_beads(n, 1);
    display_hint(random_uniform_hints, 1, true);
    return true;
}

bool construct_freely_jointed_chain(int n, double length) {
    if (n == 0) n = prm::N_torus;
    if (n <= 2) {
        report_message("!too few beads");
        return false;
    }
    if (!reserve_construction_space(n, 1, prm::new_ != 0)) return false;
    if (prm::new_) delete_all_components();
    if (prm::verbose >= 1)
        print_printf("freely jointed chain with %d beads and segment length %.2f\n", n, length);
    // The chain starts at the origin even when other components are kept. Its n beads make n - 1
    // edges, and no collision test is made between them.
    Point p{0, 0, 0};
    model::bead_positions[model::bead_count] = p;
    for (int b = 1; b < n; b++) {
        Point u;
        point_random_unit(u);
        p = Point{p.x + length * u.x, p.y + length * u.y, p.z + length * u.z};
        model::bead_positions[model::bead_count + b] = p;
    }
    add_component_from_new_beads(n, 0);
    display_hint(random_chain_hints, 3, false);
    return true;
}

namespace {

Point random_step_from(const Point& from, double mean, double sigma) {
    Point u;
    point_random_unit(u);
    // With a large sigma l can be negative, for instance 3 + 1 * (-4) = -1; the step then runs
    // against u with length 1.
    const double l = mean + sigma * random_gaussian();
    return Point{from.x + l * u.x, from.y + l * u.y, from.z + l * u.z};
}

// Appends one bead to the walk (component 0); false, the bead gone again, when no
// proposal passes the collision test.
bool place_random_bead(int attempts, double mean, double sigma) {
    // The walk needs at least one bead already in component 0. The new bead joins the count, the
    // component and the neighbour arrays before any test, sitting on its predecessor, so that
    // collision_check_move meets it as a member of the chain.
    const int b = model::bead_count;
    const Point previous = model::bead_positions[b - 1];
    model::bead_positions[b] = previous;
    model::bead_count++;
    model::component_table[0].last_bead = b;
    rebuild_neighbour_arrays();
    // Zero attempts still allow one proposal and 2000 allow 2001; a negative number allows none.
    for (int k = 0; attempts >= 0 && k <= attempts; k++) {
        const Point p = random_step_from(previous, mean, sigma);
        if (collision_check_move(p, b, b - 1, 0)) {
            model::bead_positions[b] = p;
            prm::dirty = 1;
            return true;
        }
    }
    // The result is dropped, but the call uses up random numbers, so removing it would change what
    // the same seed gives afterwards.
    random_step_from(previous, mean, sigma);  // the untested proposal shown before the refusal
    report_formatted_int("!can't place bead after %d attempts", attempts);
    // Takes back the count, the range and the neighbour arrays together; leaving one out would
    // keep a trace of the refused bead.
    model::bead_count--;
    model::component_table[0].last_bead = b - 1;
    rebuild_neighbour_arrays();
    return false;
}

}  // namespace

bool construct_gaussian_walk(int n, int attempts, double mean, double sigma) {
    if (n <= 2) {
        report_message("!too few beads");
        return false;
    }
    // The walk always replaces the whole link, whatever prm::new_ says, because place_random_bead
    // extends component 0 and appends at the end of the store.
    if (!reserve_construction_space(n, 1, true)) return false;
    delete_all_components();
    model::bead_positions[0] = Point{0, 0, 0};
    // The first edge is fixed, mean long and along x; the randomness starts with the third bead.
    model::bead_positions[1] = Point{mean, 0, 0};
    add_component_from_new_beads(2, 0);
    // The first bead that finds no place ends the walk. The shorter chain is kept and the function
    // still returns true, so n is only an upper limit.
    for (int i = 0; i < n - 2; i++)
        if (!place_random_bead(attempts, mean, sigma)) break;
    reset_after_edit();
    return true;
}

std::string random_braid_line(int strings, int length) {
    // Too small numbers give the empty string silently, too large ones after a report;
    // random_command stops on both.
    if (length < 1 || strings < 2) return "";
    if (length > 260) {
        report_formatted_int("!too many generators (%d)", length);
        return "";
    }
    if (strings > 26) {
        report_formatted_int("!too many strings (%d)", strings);
        return "";
    }
    char head[32];
    std::snprintf(head, sizeof head, "braid -str %d ", strings);
    std::string line = head;
    char previous = 0;
    for (int i = 0; i < length; i++) {
        char c;
        do {
            c = static_cast<char>('a' + random_integer(0, strings - 1));
            // Upper and lower case of a letter differ only in bit 0x20, so 'a' ^ 0x20 is 'A'. A
            // letter that would cancel the one before is drawn again; with two strings the word
            // becomes a run of one repeated letter.
            if (random_next_uniform() < 0.5) c = static_cast<char>(c - 'a' + 'A');
        } while (previous && (c ^ 0x20) == previous);
        line += c;
        previous = c;
        // The blank after every 50 letters does not touch `previous`, so the cancellation test
        // also works across it.
        if ((i + 1) % 50 == 0) line += ' ';
    }
    return line;
}

std::string random_tangle_program() {
    // Repeated entries are weights: '1' has three chances in eight, '2' two, and the others one
    // each.
    static const char kSymbols[] = {'0', 'i', '3', '2', '2', '1', '1', '1'};
    auto symbol = [] { return kSymbols[random_integer(0, 8)]; };
    std::string program;
    for (int pass = 0; pass < 6; pass++) {
        // Drawn before the first symbol; moving this draw would change the program a given seed
        // yields. One pass may add "2", "21*" or "3rZ".
        const bool second = random_next_uniform() < 0.1;
        program += symbol();
        if (second) {
            program += symbol();
            program += random_next_uniform() < 0.75 ? '*' : '#';
        }
        if (random_next_uniform() < 0.1) program += 'r';
        if (random_next_uniform() < 0.4) program += 'Z';
    }
    program += 'c';
    return program;
}

namespace {

enum class RandomOption { tangle, braid, gaussian, test, uniform, euniform, chain };
constexpr OptionRow<RandomOption> kRandomOptions[] = {
    {"tangle", RandomOption::tangle},     {"braid", RandomOption::braid},
    {"gaussian", RandomOption::gaussian}, {"test", RandomOption::test},
    {"uniform", RandomOption::uniform},   {"euniform", RandomOption::euniform},
    {"chain", RandomOption::chain},
};

constexpr const char* kInappropriate = "!inappropriate use of this function, enter the command `help random'";

void uniform_command(const CommandArgs& args, char letter) {
    // The number of values after the option word. One is the bead count, two add a half width (50
    // 4 means -4 to 4), three add a low and a high bound, and six or seven give a pair per axis
    // without or with the count.
    const int k = args.count() - 1;
    RandomBox box{{-10, -10, -10}, {10, 10, 10}};
    int n = prm::N_torus;
    auto all = [&](double lo, double hi) {
        for (int i = 0; i < 3; i++) {
            box.low[i] = lo;
            box.high[i] = hi;
        }
    };
    switch (k) {
        case 0: break;
        case 1: n = args.integer(2); break;
        case 2:
            n = args.integer(2);
            all(-args.real(3), args.real(3));
            break;
        case 3:
            n = args.integer(2);
            all(args.real(3), args.real(4));
            break;
        case 6:
        case 7: {
            // The pairs begin at word 2, or at word 3 when a bead count comes first; with seven
            // values the z pair is words 7 and 8.
            const int first = k == 6 ? 2 : 3;
            if (k == 7) n = args.integer(2);
            for (int i = 0; i < 3; i++) {
                box.low[i] = args.real(first + 2 * i);
                box.high[i] = args.real(first + 2 * i + 1);
            }
            break;
        }
        default: report_message(kInappropriate); return;
    }
    construct_uniform_random_knot(letter, n, box);
}

void tangle_command() {
    if (!random_tangle_runner) {
        report_message("!the tangle calculator is not available");
        return;
    }
    const std::string program = random_tangle_program();
    if (prm::verbose >= 1) print_printf("constructing `tangle %s'\n", program.c_str());
    // The cylinders are split only after the runner reports success.
    if (!random_tangle_runner(program.c_str())) return;
    split_cylinders(SplitForm::by_length, std::nullopt, std::nullopt, 2.0);
}

// `random,rand` tangle | braid [NSTRINGS [LENGTH]] | gaussian [N [MEAN [SIGMA [ATTEMPTS]]]]
// | test [N] | uniform|euniform [N [values]] | chain [N [LENGTH]]
COMMAND_HANDLER(random_command) {
    take_undo_snapshot();
    const std::optional<RandomOption> option = args.option(
        1, kRandomOptions, "!unknown option `%s', choose from: tangle  braid  gaussian  uniform  chain");
    if (!option) return;
    const int k = args.count() - 1;
    switch (*option) {
        case RandomOption::tangle: tangle_command(); break;
        case RandomOption::braid: {
            // A default is drawn only when its value is missing, so giving the strings or the
            // length changes which random numbers the letters receive.
            const int strings = k >= 1 ? args.integer(2) : random_integer(2, 15);
            const int length = k >= 2 ? args.integer(3) : random_integer(5, 21);
            const std::string line = random_braid_line(strings, length);
            if (line.empty()) return;
            print_printf("%s\n", line.c_str());
            execute_command_string(line.c_str());
            break;
        }
        case RandomOption::gaussian: {
            const int n = k >= 1 ? args.integer(2) : prm::N_torus;
            const double mean = k >= 2 ? args.real(3) : 3;
            const double sigma = k >= 3 ? args.real(4) : 1;
            const int attempts = k >= 4 ? args.integer(5) : 2000;
            construct_gaussian_walk(n, attempts, mean, sigma);
            break;
        }
        case RandomOption::test: test_random_unit_vector_bins(k >= 1 ? args.integer(2) : 1000, k); break;
        case RandomOption::uniform: uniform_command(args, 'u'); break;
        case RandomOption::euniform: uniform_command(args, 'e'); break;
        case RandomOption::chain: {
            if (k > 2) {
                report_message(kInappropriate);
                return;
            }
            construct_freely_jointed_chain(k >= 1 ? args.integer(2) : prm::N_torus,
                                           k >= 2 ? args.real(3) : 1.0);
            break;
        }
    }
}

}  // namespace

void register_random_commands() { register_command("random,rand", random_command); }
