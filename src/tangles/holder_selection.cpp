/*
 * Creates tangle holders, each tied to four ends of open components, from mouse clicks or from a
 * stored list of points. A click is compared with the projected ends, the four nearest are kept,
 * and they either become a new holder or select an existing one to change. Stored points can be
 * replayed through the same mouse handler or matched in model space without projection. Every
 * holder is made or changed by an interpreter command, not by writing the records here.
 */
#include "tangles/holder_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/system_info.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot_ops.h"
#include "render/camera.h"
#include "tangles/tangle_holder_records.h"
#include "ui/interaction_modes.h"
#include "ui/platform.h"
#include "ui/windows.h"

using namespace tangles;

namespace tangles {
bool selecting_tangle_holders = false;
// Set only while stored points are replayed as clicks, to keep the messages and prompts of
// create_holder_from_clicks off the output.
bool holder_clicks_quiet = false;
std::vector<HolderPoint> holder_points;
// Tells a list that was never set from one that was set but is empty.
bool holder_points_set = false;
}  // namespace tangles

namespace {

constexpr int kLeftButton = 0;
constexpr int kButtonUp = 1;

void print_prompt() { print_output_text(prompt_text()); }

// Without a ready platform the height is 0, and callers still use it to turn y over.
int window_height() { return platform_ready() ? platform_window_geometry().height : 0; }

}  // namespace

void install_holder_selection() {
    InteractionModeCallbacks select;
    select.mouse = holder_selection_mouse;
    set_interaction_mode_callbacks(12, select);
    set_holder_points_slot(set_holder_points);
}

// A holder takes four ends and an open component has two, so at least two open components are
// needed before the mode starts.
void start_holder_selection() {
    int open = 0;
    for (int c = 0; c < model::component_count; c++)
        if (!model::component_table[c].closed) open++;
    if (open < 2) {
        report_message("!not enough open-ended components!");
        return;
    }
    selecting_tangle_holders = true;
    execute_command_string("<tholder_select.pxs");
    print_output_text(
        "\n\n *** Create tangle holders by left clicking the mouse near the locations where you want tangle "
        "holders.\n");
    print_output_text("     Exit by right clicking.\n\n");
    set_interaction_mode(12);
}

void end_holder_selection() {
    if (!selecting_tangle_holders) {
        report_message("!not selecting tangle holders");
        return;
    }
    selecting_tangle_holders = false;
    execute_command_string("txt init");
    set_interaction_mode(0);
    print_output_text("tangle holder selection ended\n");
    print_prompt();
}

// Keeps the four nearest ends seen so far, in no particular order, by replacing the farthest one
// kept. With squared distances 5, 40, 12 and 9, a new end at 20 replaces the 40, and one at 50 is
// dropped.
void keep_nearest_end(double x, double y, int* best_beads, int* best_distances, int bead) {
    Point w;
    project_to_window(w, model::bead_positions[bead]);
    const double dx = w.x - x, dy = w.y - y;
    // Squared distances are enough for comparison. The 0.5 rounds to the nearest integer, and the
    // cap keeps a very distant end from overflowing the int.
    const double d2 = dx * dx + dy * dy + 0.5;
    const int distance = d2 < 2e9 ? static_cast<int>(d2) : 2000000000;
    int worst = 0;
    for (int k = 1; k < 4; k++)
        if (best_distances[k] > best_distances[worst]) worst = k;
    if (distance > best_distances[worst]) return;
    best_distances[worst] = distance;
    best_beads[worst] = bead;
}

// Puts the beads in order around their common centre, since they arrive in whatever order the
// search left them. Entry k of window_points must belong to beads[k].
void order_beads_by_screen_angle(int* beads, const Point* window_points) {
    double cx = 0, cy = 0;
    for (int k = 0; k < 4; k++) cx += window_points[k].x / 4, cy += window_points[k].y / 4;
    struct Entry {
        double angle;
        int bead;
    } e[4];
    for (int k = 0; k < 4; k++) {
        double a = std::atan2(window_points[k].y - cy, window_points[k].x - cx);
        // Moves the angles into the range above 0 up to 2 pi, so a bead exactly to the right of
        // the centre comes last, not first.
        if (a <= 0) a += 2 * M_PI;
        e[k] = Entry{a, beads[k]};
    }
    std::stable_sort(e, e + 4, [](const Entry& p, const Entry& q) { return p.angle < q.angle; });
    for (int k = 0; k < 4; k++) beads[k] = e[k].bead;
}

void create_holder_from_clicks(const int* clicked) {
    // The sort works in place, so it is given a copy and the caller's array stays unchanged.
    int beads[4] = {clicked[0], clicked[1], clicked[2], clicked[3]};
    Point w[4];
    for (int k = 0; k < 4; k++) project_to_window(w[k], model::bead_positions[beads[k]]);
    order_beads_by_screen_angle(beads, w);
    if (!holder_clicks_quiet)
        print_printf("\n *** creating new tangle holder with beads %d %d %d %d\n", beads[0], beads[1],
                     beads[2], beads[3]);
    if (!holder_clicks_quiet) print_printf("tholder %d %d %d %d", beads[0], beads[1], beads[2], beads[3]);
    execute_formatted_command("tholder %d %d %d %d", beads[0], beads[1], beads[2], beads[3]);
    if (!holder_clicks_quiet) {
        print_output_text("\n");
        print_prompt();
    }
    post_window_redisplay(0);
}

// Any button but the left ends the selection, and the left one acts only on release. The four
// nearest ends then decide: all free makes a holder, all in one holder changes it, and any other
// mix is ignored with a message.
void holder_selection_mouse(int button, int state, int x, int y) {
    if (button != kLeftButton) {
        end_holder_selection();
        return;
    }
    if (state != kButtonUp) return;
    // The matrices must be current before ends are projected, or the distances would belong to an
    // earlier view.
    refresh_view_matrices();
    // A -1 that survives the search means that fewer than four ends were found, and the selection
    // is ended.
    int best[4] = {-1, -1, -1, -1};
    int distances[4] = {1000000000, 1000000000, 1000000000, 1000000000};
    // Mouse y counts down from the top while projected y counts up, so one of them has to be
    // turned over.
    const double wy = window_height() - y;
    for (int c = 0; c < model::component_count; c++) {
        if (model::component_table[c].closed) continue;
        keep_nearest_end(x, wy, best, distances, model::component_table[c].first_bead);
        keep_nearest_end(x, wy, best, distances, model::component_table[c].last_bead);
    }
    for (int b : best)
        if (b < 0) {
            end_holder_selection();
            return;
        }
    auto holder_of = [](int bead) {
        for (int h = 0; h < tangle_holder_count; h++)
            for (int k = 0; k < 4; k++)
                if (tangle_holders[h].beads[k] == bead) return h;
        return -1;
    };
    int owners[4];
    bool any = false;
    for (int k = 0; k < 4; k++) {
        owners[k] = holder_of(best[k]);
        if (owners[k] >= 0) any = true;
    }
    if (tangle_holder_count == 0 || !any) {
        create_holder_from_clicks(best);
        return;
    }
    if (owners[0] >= 0 && owners[0] == owners[1] && owners[0] == owners[2] && owners[0] == owners[3]) {
        // The modifier keys choose the change: both keys flip, Shift alone sends "hand" and
        // Control alone sends "shift". A plain click on an existing holder does nothing.
        const int m = platform_ready() ? platform_modifiers() : 0;
        const bool shift = m & kModifierShift, ctrl = m & kModifierControl;
        const int k = owners[0];
        if (shift && ctrl) {
            execute_formatted_command("tholder flip %d", k);
            print_printf("tholder flip %d\n", k);
        } else if (shift) {
            execute_formatted_command("tholder hand %d", k);
            print_printf("tholder hand %d\n", k);
        } else if (ctrl) {
            execute_formatted_command("tholder shift %d 1", k);
            print_printf("tholder shift %d 1\n", k);
        } else {
            return;
        }
        print_prompt();
        post_window_redisplay(0);
        return;
    }
    print_output_text("\nfour closest beads are in different tangle holders!\nignoring selection...\n");
}

// Replays each stored point as a left-button release at its projected place, so the same rules
// apply as for real clicks, including the current modifier keys.
void holders_by_simulated_clicks() {
    if (!holder_points_set) {
        report_message("!no point list set");
        return;
    }
    holder_clicks_quiet = true;
    refresh_view_matrices();
    const int height = window_height();
    int n = 0;
    // the clicks may make holders, which never changes the list
    const std::vector<HolderPoint> points = holder_points;
    for (const HolderPoint& p : points) {
        if (prm::verbose > 0)
            print_printf("%d: %.3f,%.3f  angle = %.0f\n", n, p.position.x, p.position.y,
                         p.angle * 57.29577951308232);
        n++;
        Point w;
        project_to_window(w, p.position);
        // The handler turns y over again, so it is turned here first: with height 600, a projected
        // y of 450 is passed as 150 and becomes 450 again. The casts drop fractions of a pixel.
        holder_selection_mouse(kLeftButton, kButtonUp, static_cast<int>(w.x), static_cast<int>(height - w.y));
    }
    holder_clicks_quiet = false;
}

// Searches in model coordinates, so the result does not depend on the view as it does with
// simulated clicks. The angle of each point goes into the search along with its position.
void holders_around_points() {
    if (!holder_points_set) {
        report_message("!no point list set");
        return;
    }
    const std::vector<HolderPoint> points = holder_points;
    if (prm::verbose >= 3) {
        execute_command_string("scenery init");
        execute_command_string("scenery on");
        execute_command_string("scenery dscale 0.1");
        int n = 0;
        for (const HolderPoint& p : points) {
            print_printf("%d: %.3f,%.3f,%.3f  angle = %f, type = %d\n", n++, p.position.x, p.position.y,
                         p.position.z, p.angle, p.type);
            mark_holder_point(p);
        }
    }
    Knot knot;
    scene_to_knot(knot);
    renumber_filaments(knot);
    std::list<EndSearchReference> references;
    for (const HolderPoint& p : points) references.push_back(EndSearchReference{p.position, p.angle});
    const std::list<std::vector<int>> groups = find_four_ends_around_points(knot, references);
    for (const std::vector<int>& g : groups) {
        // Only a complete group of four can become a holder, so other groups are passed over.
        if (g.size() != 4) continue;
        if (prm::verbose >= 3) print_printf("tholder %d %d %d %d\n", g[0], g[1], g[2], g[3]);
        execute_formatted_command("tholder %d %d %d %d", g[0], g[1], g[2], g[3]);
    }
}

// Draws the point with z set to 0, followed by ten spheres in steps of 0.22 along its angle, so
// that the row shows the direction. The last one lies 2.2 away.
void mark_holder_point(HolderPoint point) {
    Point p = point.position;
    p.z = 0;
    execute_formatted_command("scenery object eobj/rsphere %f %f %f", p.x, p.y, p.z);
    for (int k = 0; k < 10; k++) {
        p.x += 0.22 * std::cos(point.angle);
        p.y += 0.22 * std::sin(point.angle);
        execute_formatted_command("scenery object eobj/gsphere %f %f %f", p.x, p.y, p.z);
    }
}

void set_holder_points(std::span<const HolderPoint> points) {
    holder_points.assign(points.begin(), points.end());
    // Points are kept from left to right by x, and those with equal x stay in the order given.
    // Both ways of making holders work through the list in this order.
    std::stable_sort(holder_points.begin(), holder_points.end(),
                     [](const HolderPoint& a, const HolderPoint& b) { return a.position.x < b.position.x; });
    holder_points_set = true;
}
