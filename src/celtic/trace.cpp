/*
 * Traces the strands of the knot through the design's cells and works out their crossings. A full
 * trace clears the old paths, then starts a path at an unvisited tertiary point and adds segments
 * until it returns to its start, repeating until no active cell has an unvisited point. Crossings
 * are linked in pairs as segments pass a shared edge, and get alternating signs once all paths are
 * closed. The tracing position is file-wide state, so only one trace can be under way, and a path
 * has to be started before segments are added.
 */
#include "celtic/trace.h"

#include <algorithm>

#include "core/output.h"
#include "core/parameter_table.h"
#include "core/strings.h"
#include "render/colours.h"

using namespace celtic;

namespace celtic {
// Twins and the cells' crossing entries refer to points by path and point index, so removing or
// reordering paths would break them; delete_knot_paths clears both sides together.
std::vector<KnotPath> paths;
int crossing_count = 0;
int nugatory_count = 0;
int smallest_path = 1000000;
// When not 0, each segment prints its position, move and turn. A full trace resets it to 0.
int step_trace = 0;
}  // namespace celtic

namespace {

// The tracing position: current and previous cell and tertiary point.
int current_cell = -1;
int current_point = 0;
int previous_cell = -1;
int previous_point = -1;
// The sum of the turns on the current path, in units of which eight make a full turn.
int turn_total = 0;
bool bad_path = false;
int point_serial = 0;
// In degrees. Each new path adds 30, so the colours repeat after 12 paths: 33, 63, up to 333, then
// 3 and 33 again.
double path_hue = 33;

// A trace may start this many paths before it gives up on the breakline pattern.
constexpr size_t kMaxPaths = 10222;
// Turns by move (row) and back move (column); kNoTurn for a pair the rules never allow.
constexpr int kNoTurn = 99;
// Rows and columns follow the order of kMoveNames. Moving E when the way back is NW reads row 3,
// column 0, a turn of 1; moving N when the way back is E gives -2.
constexpr int kTurns[6][6] = {
    {kNoTurn, 0, kNoTurn, -1, kNoTurn, 1}, {0, kNoTurn, 1, kNoTurn, -1, kNoTurn},
    {kNoTurn, -1, kNoTurn, -2, 2, 0},      {1, kNoTurn, 2, kNoTurn, 0, -2},
    {kNoTurn, 1, -2, 0, kNoTurn, 2},       {-1, kNoTurn, 0, 2, -2, kNoTurn},
};
constexpr const char* kMoveNames[6] = {"NW", "SE", "N", "E", "W", "S"};

// Null for the -1 of a border edge, which lets the tracer test for a missing neighbour by pointer.
CelticCell* cell_at(int index) {
    if (index < 0 || index >= static_cast<int>(design.cells.size())) return nullptr;
    return &design.cells[static_cast<size_t>(index)];
}

CelticPathPoint& point_at(const CelticPointRef& ref) {
    return paths[static_cast<size_t>(ref.path)].points[static_cast<size_t>(ref.point)];
}

void add_point_to_path(const CelticCell& cell, int tertiary) {
    CelticPathPoint p;
    // The position is copied, so corners moved later do not change the path until the next trace.
    p.position = cell.tertiary[static_cast<size_t>(tertiary)];
    p.cell_index = cell.index;
    p.tertiary_index = tertiary;
    p.normal = cell.normal;
    p.serial = point_serial++;
    paths.back().points.push_back(p);
}

CelticPointRef last_point_ref() {
    return {static_cast<int>(paths.size()) - 1, static_cast<int>(paths.back().points.size()) - 1};
}

// Registers the pass of the current path's last segment through the midpoint of the
// edge shared by the two cells.
bool celtic_xing(CelticCell& a, int edge, CelticCell& n, int nedge) {
    // The first pass leaves its point on both cells and the second finds it there and links the
    // two as twins. Both sides must hold the same entry, or the cells disagree about their shared
    // edge.
    const CelticPointRef s = a.crossings[static_cast<size_t>(edge)];
    if (!(s == n.crossings[static_cast<size_t>(nedge)])) {
        report_message("celtic_xing(): inconsistent information.");
        return false;
    }
    // The new end point is not appended yet, so a crossing belongs to the point at which its
    // segment starts. segment_midpoint relies on the same rule.
    const CelticPointRef last = last_point_ref();
    if (s.set()) {
        point_at(last).twin = s;
        point_at(s).twin = last;
    } else {
        a.crossings[static_cast<size_t>(edge)] = last;
        n.crossings[static_cast<size_t>(nedge)] = last;
    }
    return true;
}

bool same_point(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

Point segment_midpoint(const KnotPath& path, size_t i) {
    const Point& a = path.points[i].position;
    // The index wraps round, so the last point of a closed path pairs with the first.
    const Point& b = path.points[(i + 1) % path.points.size()].position;
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

// Fails the current path: it is closed and the trace stops at its end.
bool fail_path() {
    // Closing the path keeps further segments off it, and the flag tells complete_knot_diagram
    // that the path ended by failure.
    bad_path = true;
    paths.back().closed = 1;
    return false;
}

}  // namespace

const char* celtic_move_name(int move) { return move >= 0 && move < 6 ? kMoveNames[move] : "?"; }

// Breaklines and active flags stay; only what a trace wrote is cleared. Without this, old visits
// would hide points from find_new_knot_path and old crossings would point into deleted paths.
void delete_knot_paths() {
    paths.clear();
    point_serial = 0;
    for (CelticCell& cell : design.cells) {
        cell.crossings = {};
        cell.visits = {};
        cell.used_moves = {};
    }
}

bool check_turning_angle(int move, int back_move, int* turn) {
    // The first segment of a path has no way back, so its turn is 0 for now; closing the path
    // fills in the real value.
    if (back_move < 0) {
        *turn = 0;
        return true;
    }
    if (move < 0 || move > 5 || back_move > 5 || kTurns[move][back_move] == kNoTurn) {
        report_message("!Impossible turning angle.");
        return false;
    }
    *turn = kTurns[move][back_move];
    return true;
}

bool find_new_knot_path(bool print) {
    for (CelticCell& cell : design.cells) {
        if (!cell.active) continue;
        // Points are tried from 3 down to 0 and cells in order, so the same design always starts
        // its paths at the same places.
        for (int k = 3; k >= 0; k--) {
            if (cell.visits[static_cast<size_t>(k)] != 0) continue;
            current_cell = cell.index;
            current_point = k;
            // No previous cell marks the start of a path, where every direction is still open.
            previous_cell = -1;
            previous_point = -1;
            turn_total = 0;
            KnotPath& path = paths.emplace_back();
            hsv_to_rgb(&path.colour.x, &path.colour.y, &path.colour.z, path_hue, 0.8, 1.0);
            path_hue = static_cast<double>(static_cast<int>(path_hue + 30) % 360);
            add_point_to_path(cell, k);
            bad_path = false;
            if (print)
                print_printf("New path started at (%f, %f).\n", cell.tertiary[k].x, cell.tertiary[k].y);
            return true;
        }
    }
    if (print) print_output_text("Can't find any new paths.\n");
    return false;
}

// Adds one segment and returns true, also for the one that closes the path. False means the path
// was already complete or the trace failed, so callers can loop until false and then look at
// bad_path.
bool add_knot_path_segment() {
    CelticCell* a = cell_at(current_cell);
    if (!a) {
        report_message("!no current_cell");
        return false;
    }
    if (paths.empty()) {
        print_output_text("No current path.\n");
        return false;
    }
    if (paths.back().closed) {
        if (step_trace) print_output_text("Current path is complete.\n");
        return false;
    }
    const int t = current_point;
    // The point t lies between edge b, the one before it, and edge t; g is the next point. For t =
    // 0 these are edges 3 and 0 and point 1.
    const int b = (t + 3) % 4;
    const int g = (t + 1) % 4;
    const int b_index = a->neighbours[static_cast<size_t>(b)];
    const int t_index = a->neighbours[static_cast<size_t>(t)];
    CelticCell* nb = cell_at(b_index);
    CelticCell* nt = cell_at(t_index);
    const int c = a->shared_edge[static_cast<size_t>(b)] & 3;
    const int e = a->shared_edge[static_cast<size_t>(t)] & 3;

    // How the path arrived, as the move that would lead back.
    int back = -1;
    // Works out the arrival as the move that would undo it, by matching the previous cell and
    // point against the targets listed below. Arriving from the cell over edge b at its point c +
    // 1 gives 0, the NW move.
    if (previous_cell >= 0) {
        if (nb && previous_cell == b_index) {
            back = previous_point == (c + 1) % 4 ? 0 : previous_point == c ? 4 : -2;
            if (back == -2) {
                report_message("!Impossible situation A.");
                return false;
            }
        } else if (nt && previous_cell == t_index) {
            back = previous_point == e ? 1 : previous_point == (e + 1) % 4 ? 5 : -2;
            if (back == -2) {
                report_message("!Impossible situation B.");
                return false;
            }
        } else {
            back = previous_cell == current_cell && previous_point == b   ? 2
                   : previous_cell == current_cell && previous_point == g ? 3
                                                                          : -2;
            if (back == -2) {
                report_message("!Impossible situation C.");
                return false;
            }
        }
    }

    // Each test strikes out moves. NW and W lead over edge b, SE and S over edge t, while N and E
    // stay inside the cell. An edge cannot be passed at the border, into an inactive cell, at a
    // primary breakline on either side, or straight back into the cell just left.
    bool allowed[6] = {true, true, true, true, true, true};
    if (!nb || !nb->active || nb->primary[static_cast<size_t>(c)] || a->primary[static_cast<size_t>(b)] ||
        b_index == previous_cell)
        allowed[0] = allowed[4] = false;
    if (!nt || !nt->active || nt->primary[static_cast<size_t>(e)] || a->primary[static_cast<size_t>(t)] ||
        t_index == previous_cell)
        allowed[1] = allowed[5] = false;
    // A secondary breakline forbids the crossing move and the one that stays in the cell, leaving
    // W or S: the strand enters the neighbour without crossing. A primary one leaves N or E
    // instead.
    if (a->secondary[static_cast<size_t>(b)]) allowed[0] = allowed[2] = false;
    if (a->secondary[static_cast<size_t>(t)]) allowed[1] = allowed[3] = false;
    if (back == 0) allowed[2] = false;
    if (back == 1) allowed[3] = false;
    if (back == 2) allowed[0] = allowed[2] = false;
    if (back == 3) allowed[1] = allowed[3] = false;
    // Moves used up by an earlier pass through this point are closed.
    for (int k = 0; k < 6; k++)
        if (a->used_moves[static_cast<size_t>(t)][static_cast<size_t>(k)]) allowed[k] = false;
    // The lowest allowed number wins, so the crossing moves NW and SE are preferred over the four
    // that follow a breakline.
    int move = 0;
    while (move < 6 && !allowed[move]) move++;
    if (move == 6) {
        print_output_text("\n\n");
        report_message("!Couldn't find a valid move.  Probably due to bad breakline placement.");
        return fail_path();
    }

    // The target of each move: cell and tertiary point.
    const int targets[6][2] = {{b_index, (c + 1) % 4}, {t_index, e}, {current_cell, b},
                               {current_cell, g},      {b_index, c}, {t_index, (e + 1) % 4}};
    // The position advances here, but a, t, b, c and e still describe the cell being left, which
    // the crossing and the bookkeeping below need.
    previous_cell = current_cell;
    previous_point = t;
    current_cell = targets[move][0];
    current_point = targets[move][1];
    // Only NW and SE pass through an edge's midpoint as crossings, so the other moves register
    // nothing.
    if (move == kMoveNW && !celtic_xing(*a, b, *nb, c)) return false;
    if (move == kMoveSE && !celtic_xing(*a, t, *nt, e)) return false;

    int turn = 0;
    if (!check_turning_angle(move, back, &turn)) return false;

    // Any departure uses up both crossing moves, and a crossing closes the point completely.
    // Leaving by N or S keeps E and W open for another pass, and the other way round.
    auto& used = a->used_moves[static_cast<size_t>(t)];
    used[0] = used[1] = 1;
    if (move == kMoveNW || move == kMoveSE) used.fill(1);
    if (move == kMoveN || move == kMoveS) used[2] = used[5] = 1;
    if (move == kMoveE || move == kMoveW) used[3] = used[4] = 1;

    if (current_cell == previous_cell && current_point == previous_point) {
        print_printf(
            "!Position not updated!  current = %d/%d, previous = %d/%d, up/current/previous tert = up = "
            "%d/%d/%d.\n",
            current_cell, current_point, previous_cell, previous_point, targets[move][1], current_point,
            previous_point);
        print_printf("B: up is %d\n", targets[move][1]);
        print_printf("Attempted move %s.\n", kMoveNames[move]);
        return fail_path();
    }
    CelticCell& now = design.cells[static_cast<size_t>(current_cell)];
    if (step_trace) {
        print_printf(
            "new point (%f, %f) in cell %d/%d, just moved %s from %d/%d (turned %d/%d), possible moves: ",
            now.tertiary[static_cast<size_t>(current_point)].x,
            now.tertiary[static_cast<size_t>(current_point)].y, current_cell, current_point, kMoveNames[move],
            previous_cell, previous_point, turn, turn_total);
        for (int k = 0; k < 6; k++)
            if (allowed[k]) print_printf("%s ", kMoveNames[k]);
        print_output_text("\n");
    }
    KnotPath& path = paths.back();
    // The turn belongs to the point being left, which is still the last one because the new point
    // is appended further down.
    path.points.back().turn = turn;
    turn_total += turn;
    now.visits[static_cast<size_t>(current_point)]++;
    a->visits[static_cast<size_t>(t)]++;

    // Back at the first point, the path is closed without storing that point again, so a closed
    // path has as many points as segments.
    const CelticPathPoint& head = path.points.front();
    if (head.cell_index == current_cell && head.tertiary_index == current_point) {
        if (step_trace) print_output_text("Path completed!\n");
        path.closed = 1;
        // The first point's turn is chosen to make the sum a multiple of 8, within -2 to 5. A
        // total of 6 gives r = 6 and a turn of 2; a total of 9 gives r = 1, l = 9 and a turn of
        // -1.
        int r = turn_total % 8;
        if (r < 0) r += 8;
        const int l = r < 3 ? r + 8 : r;
        path.points.front().turn = 8 - l;
        turn_total = l - 8;
        return true;
    }
    add_point_to_path(now, current_point);
    return true;
}

void celtic_compute_xings() {
    crossing_count = 0;
    nugatory_count = 0;
    for (KnotPath& path : paths) {
        if (!path.closed || path.points.empty()) continue;
        const size_t n = path.points.size();
        size_t start = 0;
        int s = 1;
        for (size_t i = 0; i < n; i++) {
            // If an earlier path has already signed one of this path's points through a twin, the
            // alternation starts there, so both paths agree on that crossing.
            if (path.points[i].sign != 0) {
                start = i;
                s = path.points[i].sign;
                break;
            }
        }
        for (size_t j = 0; j < n; j++) {
            CelticPathPoint& p = path.points[(start + j) % n];
            if (!p.twin.set()) continue;
            // Signs alternate along the path and the twin gets the opposite one. Counting only the
            // +1 passes counts a crossing once: signs of +1, -1, +1, -1 add two.
            p.sign = s;
            point_at(p.twin).sign = -s;
            if (s == 1) crossing_count++;
            s = -s;
        }
    }
    // Starts above any expected path length so that the minimum can take over. The call also adds
    // to nugatory_count, which is why that was set to 0 first.
    smallest_path = 1000000;
    for (const KnotPath& path : paths) smallest_path = std::min(smallest_path, draw_nugatories(path));
}

std::vector<Point> nugatory_points(const KnotPath& path) {
    std::vector<Point> found;
    if (!path.closed) return found;
    const size_t n = path.points.size();
    for (size_t i = 0; i < n; i++) {
        if (path.points[i].sign == 0) continue;
        // Finds the next crossing along the path. If it lies at the same midpoint, the strand has
        // looped back without meeting any other crossing, which makes this one nugatory.
        size_t q = (i + 1) % n;
        while (q != i && path.points[q].sign == 0) q = (q + 1) % n;
        // A crossing that is the path's only one is no second pass.
        const Point m = segment_midpoint(path, i);
        if (q != i && same_point(m, segment_midpoint(path, q))) found.push_back(m);
    }
    return found;
}

// Draws nothing: it adds the path's nugatory crossings to the running count and returns the number
// of points, or 0 for an open path.
int draw_nugatories(const KnotPath& path) {
    if (!path.closed) return 0;
    nugatory_count += static_cast<int>(nugatory_points(path).size());
    return static_cast<int>(path.points.size());
}

bool complete_knot_diagram(int* steps, int* path_count) {
    if (design.cells.empty()) {
        report_message("!No cells.");
        return false;
    }
    // Five segments per cell, taken from the last cell's index, so indices must follow the cell
    // order. Eight cells give a limit of 40.
    const int limit = 5 * (design.cells.back().index + 1);
    path_hue = 33;
    step_trace = 0;
    delete_knot_paths();
    int total = 0;
    while (find_new_knot_path(false)) {
        if (paths.size() > kMaxPaths) {
            report_message("!String limit exceeded, aborting!  Probably due to bad breakline pattern.");
            return false;
        }
        // A path may also be as long as all earlier ones together; one segment beyond the larger
        // bound is treated as an endless loop.
        const int most = std::max(limit, total);
        int count = 0;
        while (add_knot_path_segment()) {
            count++;
            if (count == most + 1) {
                print_printf("!Infinite loop detected!!  Aborting!!  (kount = %d, kount_limit = %d\n",
                             most + 1, limit);
                return false;
            }
        }
        total += count;
        if (bad_path) {
            report_message("!Bad path found.");
            return false;
        }
    }
    // Signs need every path closed and every twin linked, so this waits until no start is left. An
    // abort above returns before it and leaves the two outputs unwritten.
    celtic_compute_xings();
    if (prm::verbose != 0) {
        const std::string line = std::to_string(total) + " knot path segments in " +
                                 format_count_noun(static_cast<long>(paths.size()), "component") + ", " +
                                 format_count_noun(crossing_count, "crossing") + ", " +
                                 format_count_noun(nugatory_count, "nugatory crossing") +
                                 ", smallest component " + format_count_noun(smallest_path, "point") + "\n";
        print_output_text(line.c_str());
    }
    if (steps) *steps = total;
    if (path_count) *path_count = static_cast<int>(paths.size());
    return true;
}
