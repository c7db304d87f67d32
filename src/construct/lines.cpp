/*
 * Adds straight open components to the bead store and keeps the settings that shape them between
 * calls. line_command tries its forms in turn: two words that only store a setting, then plain
 * coordinates, then the option list, which stores what it reads and can build a line between two
 * given end points. The bead count is drawn at random from the stored range, and the building is
 * left to construct_line, which checks its input and reserves room before it deletes or writes
 * beads.
 */
#include "construct/lines.h"

#include <algorithm>
#include <cmath>

#include "construct/construction_room.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/store_edit.h"

using namespace construct;

namespace construct {
// These starting values are repeated in reset_line_defaults; change both together, or a reset will
// differ from a fresh start.
int line_min_beads = 15;
int line_max_beads = 15;
Point line_direction{0, 0, 1};
Point line_from{};
Point line_to{};
double line_trim = 0;
}  // namespace construct

void reset_line_defaults() {
    line_min_beads = line_max_beads = 15;
    line_direction = Point{0, 0, 1};
    line_from = line_to = Point{};
    line_trim = 0;
}

namespace {

bool is_number_kind(signed char kind) { return kind == kKindReal || kind == kKindInteger; }

// A bead count from line_min_beads .. line_max_beads, both included (one draw).
int draw_line_bead_count() {
    // The range is widened to long long so that hi - lo + 1 cannot overflow. For 10 to 12 and u =
    // 0.5 the result is 10 + floor(1.5) = 11; the min keeps a product rounded up to the full width
    // from giving hi + 1. A range of one value still uses up a draw.
    const long long lo = line_min_beads, hi = line_max_beads;
    const double u = random_next_uniform();
    return (int)std::min(hi, lo + (long long)std::floor((double)(hi - lo + 1) * u));
}

bool finite_point(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Arguments first .. first + count - 1 (0-based) all present and numbers.
bool numbers_follow(const signed char* kinds, int nargs, int first, int count) {
    if (first + count > nargs) return false;
    for (int k = first; k < first + count; k++)
        if (!is_number_kind(kinds[k])) return false;
    return true;
}

// The option form: the options set the settings; the line is built from `from` to
// `to` when both were given (and no `incr`).
void line_options(CommandWord* words, const int* ints, const double* doubles, const signed char* kinds,
                  int nargs) {
    enum { kFrom, kTo, kBeads, kEdges, kIncr, kTrim };
    bool from_set = false, to_set = false, incr_set = false, bad = false;
    int k = 0;  // 0-based argument index; the word is words[k + 1]
    while (k < nargs) {
        if (kinds[k] != kKindText) {
            bad = true;
            break;
        }
        // The enum must keep the order of this word list, as the result is compared with its
        // values.
        const int option = match_option(words[k + 1], {"from", "to", "beads", "edges", "incr", "trim"});
        k++;
        if (option == kFrom || option == kTo || option == kIncr) {
            if (!numbers_follow(kinds, nargs, k, 3)) {
                bad = true;
                break;
            }
            const Point p{doubles[k], doubles[k + 1], doubles[k + 2]};
            k += 3;
            // Settings are stored as they are read, so those ahead of a bad argument stay in
            // force.
            if (option == kFrom) line_from = p, from_set = true;
            if (option == kTo) line_to = p, to_set = true;
            if (option == kIncr) line_direction = p, incr_set = true;
        } else if (option == kBeads || option == kEdges) {
            if (k >= nargs || kinds[k] != kKindInteger) {
                bad = true;
                break;
            }
            long long a = ints[k++], b = a;
            if (k < nargs && kinds[k] == kKindInteger) b = ints[k++];
            // A line has one bead more than edges: "edges 4 6" gives 5 to 7 beads. Adding in long
            // long and clamping afterwards keeps the largest int from overflowing, and the min and
            // max below accept the two numbers in either order.
            if (option == kEdges) a++, b++;
            a = std::clamp<long long>(a, -2147483647LL, 2147483647LL);
            b = std::clamp<long long>(b, -2147483647LL, 2147483647LL);
            line_min_beads = (int)std::min(a, b);
            line_max_beads = (int)std::max(a, b);
            print_printf("beads from %d to %d\n", line_min_beads, line_max_beads);
        } else if (option == kTrim) {
            if (!numbers_follow(kinds, nargs, k, 1)) {
                bad = true;
                break;
            }
            line_trim = doubles[k++];
        }
    }
    if (from_set && to_set && incr_set) {
        report_message("!can't set from, to and incr at once");
        return;
    }
    const int n = draw_line_bead_count();
    if (bad) report_message("!incorrect use of command");
    // The settings themselves are passed by reference, so a non-zero trim leaves line_from and
    // line_to at the trimmed ends.
    if (from_set && to_set && !incr_set) construct_line(line_from, line_to, n, line_trim);
}

}  // namespace

bool construct_line(Point& start, Point& end, int nbeads, double trim) {
    if (nbeads <= 1) {
        report_message("!line must have at least two beads");
        return false;
    }
    if (!finite_point(start) || !finite_point(end) || !std::isfinite(trim)) {
        report_message("!bead coordinates must stay finite numbers");
        return false;
    }
    if (trim != 0) {
        const double length = point_distance(start, end);
        // Both ends give up trim, so something must remain between them: a length of 10 with trim
        // 2 leaves 6, while trim 5 is refused.
        if (length <= 2 * trim) {
            report_formatted_real("!value of %f for trim too large", trim);
            return false;
        }
        Point along;
        point_subtract(along, end, start);
        point_scale(along, along, trim / length);
        point_add(start, start, along);
        point_subtract(end, end, along);
    }
    if (!reserve_construction_space(nbeads, 1, prm::new_ != 0)) return false;
    if (prm::new_) delete_all_components();
    Point step;
    point_subtract(step, end, start);
    // Dividing by nbeads - 1 puts beads on both ends: 5 beads from 0 to 8 lie at 0, 2, 4, 6 and 8.
    // The check for at least two beads keeps the divisor from being zero.
    for (int i = 0; i < nbeads; i++) {
        Point& b = model::bead_positions[model::bead_count + i];
        point_set(b, start.x + i * step.x / (nbeads - 1), start.y + i * step.y / (nbeads - 1),
                  start.z + i * step.z / (nbeads - 1));
    }
    add_component_from_new_beads(nbeads, 0);
    return true;
}

enum class LineWord { number, direction };
constexpr OptionRow<LineWord> kLineWords[] = {{"number", LineWord::number},
                                              {"direction", LineWord::direction}};

COMMAND_HANDLER(line_command) {
    // If no word matches, option is empty and equals neither value, so control passes on to the
    // coordinate forms.
    const std::optional<LineWord> option = args.option(1, kLineWords);
    if (option == LineWord::number) {
        if (nargs != 2 || kinds[1] != kKindInteger) {
            report_message("!expecting an integer for number of beads:\nline number NBEADS");
            return;
        }
        line_min_beads = line_max_beads = ints[1];
        return;
    }
    if (option == LineWord::direction) {
        if (nargs != 4 || !numbers_follow(kinds, nargs, 1, 3)) {
            report_message("!expecting three coordinate values:\nline direction XDIR YDIR ZDIR");
            return;
        }
        point_set(line_direction, doubles[1], doubles[2], doubles[3]);
        return;
    }
    if (nargs == 6 && numbers_follow(kinds, nargs, 0, 6)) {
        Point start{doubles[0], doubles[1], doubles[2]}, end{doubles[3], doubles[4], doubles[5]};
        construct_line(start, end, draw_line_bead_count(), 0);
        return;
    }
    if (nargs == 0 || (nargs == 3 && numbers_follow(kinds, nargs, 0, 3))) {
        // The count is drawn first because the end depends on it: n beads have n - 1 gaps, so 15
        // beads with direction (0, 0, 1) put the end 14 above line_from.
        const int n = draw_line_bead_count();
        Point start{doubles[0], doubles[1], doubles[2]};
        Point end{line_from.x + (n - 1.0) * line_direction.x, line_from.y + (n - 1.0) * line_direction.y,
                  line_from.z + (n - 1.0) * line_direction.z};
        construct_line(start, end, n, 0);
        return;
    }
    line_options(words, ints, doubles, kinds, nargs);
}
