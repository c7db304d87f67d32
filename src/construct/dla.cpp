/*
 * Grows a cluster of segments from wandering points: run_dla_batch moves each walker a random
 * step, stick_test looks for the cluster segment nearest to it, and a hit adds a segment and
 * throws the walker back out. The segment list, the midpoint grid and the radius are shared state
 * that add_dla_segment updates together. The grid holds indices into the list, so code that
 * empties the list must also clear or rebuild the grid. The `dla' command fills cluster and
 * walkers from the current knot or from typed coordinates, and the scene part draws them once
 * dla_visible is 1.
 */
#include "construct/dla.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "render/frame.h"
#include "render/primitives.h"

using namespace construct;

namespace construct {
char dla_visible = 0;

std::vector<DlaSegment> dla_segments;
std::vector<Point> dla_walkers;
double dla_radius = 0;
double dla_threshold = 0.1;
// Must stay the square of 1.5 times the threshold, here 0.15 squared; set_dla_threshold keeps the
// two and the grid's cube side in step.
double dla_prefilter = 0.0225;
double dla_step = 0.05;
bool dla_2d = false;
bool dla_luxo = false;

}  // namespace construct

namespace {

// Segment midpoints bucketed in cubes whose side is the prefilter radius: a midpoint
// within that radius of a walker lies in one of the 27 cubes around the walker's.
struct MidpointGrid {
    double cell = 0.15;
    std::unordered_map<uint64_t, std::vector<int>> cells;
    // Packs 21 bits of each cube coordinate into one word; the mask also folds negative ones, so
    // -1 becomes 2097151. Cubes 2^21 apart share a key, which costs extra candidates but no wrong
    // hits, because consider measures the real distance.
    static uint64_t key(int64_t x, int64_t y, int64_t z) {
        return (static_cast<uint64_t>(x & 0x1fffff) << 42) | (static_cast<uint64_t>(y & 0x1fffff) << 21) |
               static_cast<uint64_t>(z & 0x1fffff);
    }
    // Rounds down rather than towards zero: with a side of 0.15, -0.05 belongs to cube -1.
    // Truncation would put it in cube 0 and make that cube twice as wide.
    int64_t coordinate(double v) const { return static_cast<int64_t>(std::floor(v / cell)); }
    void add(int index, const Point& p) {
        cells[key(coordinate(p.x), coordinate(p.y), coordinate(p.z))].push_back(index);
    }
    void rebuild(double side) {
        // A threshold of 0 gives side 0, and coordinate divides by it, so 1 stands in.
        cell = side > 0 ? side : 1;
        cells.clear();
        for (size_t i = 0; i < dla_segments.size(); i++) add(static_cast<int>(i), dla_segments[i].mid);
    }
};
MidpointGrid grid;

void set_radius(double r) { dla_radius = r; }

Point random_direction() {
    Point d;
    point_random_unit(d);
    // The vector is not rescaled after z is dropped, so in 2d mode directions are usually shorter
    // than in space.
    if (dla_2d) d.z = 0;
    return d;
}

// Puts the walker in a random direction at 1.08 times the cluster radius, so radius 2 gives
// distance 2.16 in space and at most that in 2d mode. With radius 0 it lands on the origin.
void throw_back(Point& w) {
    const Point d = random_direction();
    w = Point{d.x * 1.08 * dla_radius, d.y * 1.08 * dla_radius, d.z * 1.08 * dla_radius};
}

double squared_distance(const Point& a, const Point& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

// The candidate test of one segment: ties go to the earlier segment.
void consider(int i, const Point& w, double& best, int& best_index, Point& best_point) {
    const DlaSegment& s = dla_segments[i];
    // Compares squares to spare a root. The test is on the midpoint alone: at threshold 0.1 a
    // segment whose midpoint is 0.15 or more away is skipped, however near its ends are. The grid
    // relies on this limit.
    if (squared_distance(w, s.mid) >= dla_prefilter) return;
    Point q;
    const double c = closest_point_on_segment(q, w, s.start, s.end);
    // The grid delivers candidates cube by cube, not in list order, so the index decides ties
    // explicitly; without it the two search modes could pick different segments.
    if (c < dla_threshold && (c < best || (c == best && i < best_index))) {
        best = c;
        best_index = i;
        best_point = q;
    }
}

void stick_test(Point& w, bool use_grid) {
    if (dla_segments.empty()) return;
    double best = 1e19;
    int best_index = -1;
    Point best_point{};
    if (use_grid) {
        // The cube side equals the prefilter radius, so looking one cube to each side reaches
        // every midpoint that consider could accept.
        const int64_t cx = grid.coordinate(w.x), cy = grid.coordinate(w.y), cz = grid.coordinate(w.z);
        for (int64_t dx = -1; dx <= 1; dx++)
            for (int64_t dy = -1; dy <= 1; dy++)
                for (int64_t dz = -1; dz <= 1; dz++) {
                    const auto it = grid.cells.find(MidpointGrid::key(cx + dx, cy + dy, cz + dz));
                    if (it == grid.cells.end()) continue;
                    for (const int i : it->second) consider(i, w, best, best_index, best_point);
                }
    } else {
        for (int i = 0; i < static_cast<int>(dla_segments.size()); i++)
            consider(i, w, best, best_index, best_point);
    }
    if (best_index < 0 || best > dla_threshold) return;
    // Runs after the search loops, since it appends to the list and the grid bucket they walk. It
    // also comes before throw_back, which overwrites w and needs the radius this segment may have
    // enlarged.
    add_dla_segment(best_point, w);
    throw_back(w);
}

}  // namespace

void reset_dla() {
    dla_segments.clear();
    dla_walkers.clear();
    dla_radius = 0;
    // Comes after the list is emptied: the setter rebuilds the grid from the list, and so leaves
    // it empty too.
    set_dla_threshold(0.1);
    dla_step = 0.05;
    dla_2d = false;
}

void set_dla_threshold(double t) {
    dla_threshold = t;
    dla_prefilter = (1.5 * t) * (1.5 * t);
    // The cube side has changed, so every midpoint has to be sorted into new cubes.
    grid.rebuild(std::sqrt(dla_prefilter));
}
void set_dla_step(double s) { dla_step = s; }
void set_dla_2d(bool on) { dla_2d = on; }

void add_dla_segment(const Point& a, const Point& b) {
    const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    dla_segments.push_back(DlaSegment{a, b, mid});
    // The new segment's index is the list size minus one, so this must follow the push_back.
    grid.add(static_cast<int>(dla_segments.size()) - 1, mid);
    const double r = std::sqrt(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z);
    // The radius follows midpoints, not ends, and only grows here: a segment from the origin to
    // (0.2, 0, 0) counts as 0.1.
    if (r > dla_radius) set_radius(r);
    prm::dirty = 1;
}

// Empties list and grid together, so no bucket keeps an index of a removed segment. The radius
// stays as it was.
void clear_dla_segments() {
    dla_segments.clear();
    grid.cells.clear();
}

void set_dla_walkers(std::vector<Point> walkers) { dla_walkers = std::move(walkers); }

void run_dla_batch(int n, bool use_grid) {
    for (int round = 0; round < n; round++)
        for (Point& w : dla_walkers) {
            const Point d = random_direction();
            // The step length is drawn anew for each walker, up to dla_step. Walkers move one
            // after another, so a later one can stick to a segment an earlier one added in the
            // same round.
            const double u = random_next_uniform() * dla_step;
            w = Point{w.x + d.x * u, w.y + d.y * u, w.z + d.z * u};
            stick_test(w, use_grid);
        }
    prm::dirty = 0;
}

void compact_dla_walkers() {
    // Thrown walkers land beyond the radius in space, so a second call moves them again.
    for (Point& w : dla_walkers)
        if (std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z) > dla_radius) throw_back(w);
}

void draw_dla_cluster() {
    if (!core::graphics_on) return;
    if (dla_luxo) {
        for (const DlaSegment& s : dla_segments) draw_cylinder_between(s.start, s.end, prm::cyl_rad);
    } else {
        // Lighting is switched off because the plain colours set by glColor3d would otherwise not
        // be what shows; it is switched on again after the walkers are drawn.
        glDisable(GL_LIGHTING);
        glColor3d(0, 1, 0);
        glBegin(GL_LINES);
        for (const DlaSegment& s : dla_segments) {
            glVertex3d(s.start.x, s.start.y, s.start.z);
            glVertex3d(s.end.x, s.end.y, s.end.z);
        }
        glEnd();
    }
    glDisable(GL_LIGHTING);
    glColor3d(1, 1, 1);
    glBegin(GL_POINTS);
    for (const Point& w : dla_walkers) glVertex3d(w.x, w.y, w.z);
    glEnd();
    glEnable(GL_LIGHTING);
}

namespace {

void show_cluster() { dla_visible = 1; }
void set_luxo(bool on) { dla_luxo = on; }

enum class DlaWord { init, info, seed, points, luxo, compact, two_d, threshold, stepsize };
constexpr OptionRow<DlaWord> kDlaWords[] = {
    {"init", DlaWord::init},     {"info", DlaWord::info},           {"seed", DlaWord::seed},
    {"points", DlaWord::points}, {"luxo", DlaWord::luxo},           {"compact", DlaWord::compact},
    {"2d", DlaWord::two_d},      {"threshold", DlaWord::threshold}, {"stepsize", DlaWord::stepsize},
};

void seed_command(const CommandArgs& args) {
    const std::string w = args.word(2);
    const int n = args.count();
    if (n == 2 && w == "knot") {
        if (model::bead_count == 0) {
            report_message("!nothing to use for seed");
            return;
        }
        for (int c = 0; c < model::component_count; c++) {
            const Component& k = model::component_table[c];
            // An open component of 4 beads gives 3 segments; a closed one also takes the step from
            // its last bead to that bead's next, giving 4.
            const int last = k.closed ? k.last_bead : k.last_bead - 1;
            for (int b = k.first_bead; b <= last; b++)
                add_dla_segment(model::bead_positions[b], model::bead_positions[model::bead_next[b]]);
        }
        show_cluster();
        // The segments hold copies of the positions, so the knot can go once the loop is done.
        execute_command_string("delete all");
    } else if (n == 2 && w == "clear") {
        clear_dla_segments();
    } else if (n == 4 && args.numbers_after(1, 3)) {
        const Point p{args.real(2), args.real(3), args.real(4)};
        // A single point is stored as a segment of zero length, whose midpoint is the point
        // itself.
        add_dla_segment(p, p);
    } else if (n == 7 && args.numbers_after(1, 6)) {
        add_dla_segment(Point{args.real(2), args.real(3), args.real(4)},
                        Point{args.real(5), args.real(6), args.real(7)});
    } else {
        report_message("!invalid usage of command");
        return;
    }
    prm::dirty = 1;
}

void points_command(const CommandArgs& args) {
    const std::string w = args.word(2);
    if (args.count() == 2 && w == "knot") {
        if (model::bead_count == 0) {
            report_message("!nothing to use for points");
            return;
        }
        // Replaces the former walkers with one per bead, unlike `seed knot', which adds to the
        // cluster. The positions are copied before the beads are deleted.
        set_dla_walkers(std::vector<Point>(model::bead_positions, model::bead_positions + model::bead_count));
        show_cluster();
        execute_command_string("delete all");
    } else if (args.count() == 2 && w == "clear") {
        set_dla_walkers({});
    } else {
        report_message("!invalid usage of command");
        return;
    }
    prm::dirty = 1;
}

// `dla` init | info | seed ... | points ... | luxo on|off|toggle | compact | 2d [V] |
// threshold [V] | stepsize [V] | [N]
COMMAND_HANDLER(dla_command) {
    if (args.count() == 0) {
        run_dla_batch(1000);
        return;
    }
    if (args.kind(1) == kKindInteger) {
        run_dla_batch(args.integer(1));
        return;
    }
    const std::optional<DlaWord> word = args.option(1, kDlaWords, "!unknown option `%s'");
    if (!word) return;
    // Without a value, 2d, threshold and stepsize only print the current setting.
    const bool value = args.count() >= 2;
    switch (*word) {
        case DlaWord::init: reset_dla(); break;
        case DlaWord::info:
            print_printf("%d segment, %d point, %f radius\n", static_cast<int>(dla_segments.size()),
                         static_cast<int>(dla_walkers.size()), dla_radius);
            break;
        case DlaWord::seed: seed_command(args); break;
        case DlaWord::points: points_command(args); break;
        case DlaWord::luxo: {
            const std::string w = args.word(2);
            if (w == "on") set_luxo(true);
            if (w == "off") set_luxo(false);
            if (w == "toggle") set_luxo(!dla_luxo);
            prm::dirty = 1;
            break;
        }
        case DlaWord::compact: compact_dla_walkers(); break;
        case DlaWord::two_d:
            if (value) set_dla_2d(args.integer(2) != 0 || args.real(2) != 0);
            print_printf("2d mode is %s\n", dla_2d ? "on" : "off");
            break;
        case DlaWord::threshold:
            if (value) set_dla_threshold(args.real(2));
            print_printf("DLA threshold is %f\n", dla_threshold);
            break;
        case DlaWord::stepsize:
            if (value) set_dla_step(args.real(2));
            print_printf("DLA stepsize is %f\n", dla_step);
            break;
    }
}

void draw_visible_dla_cluster() {
    if (dla_visible == 1) draw_dla_cluster();
}

}  // namespace

void register_dla_commands() {
    frame_scene_parts().enter("dla cluster", draw_visible_dla_cluster, kFrameDlaCluster);
    add_reset_hook(reset_dla, "dla", kResetHookDla, false);
    register_command("dla", dla_command);
}
