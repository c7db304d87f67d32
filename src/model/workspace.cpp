/*
 * Edits a process-wide working knot by one-letter operations and traces a centre line through the
 * interior of an outline. Knots come in from the current link through scene_to_knot and go back
 * through load_knot_as_scene. The tracer takes an outline as boundary and grows the shared
 * medial_axis point by point: best_axis_step picks a point, medial_axis_step inserts it, and
 * trace_medial_axis repeats this at both ends. For a fresh trace the order is reset_medial_axis,
 * start_medial_axis, trace_medial_axis, as trace_every_filament does it. The builder functions and
 * add_component_point assemble knots of their own and load them the same way.
 */
#include "model/workspace.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <list>
#include <memory>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/condition_words.h"
#include "model/conversions.h"
#include "model/filament_geometry.h"
#include "model/knot_ops.h"

using namespace model;

namespace model {
Knot workspace_knot;
Filament medial_axis;
unsigned char axis_chatty = 0;
int workspace_edge_material = 0;
double workspace_edge_radius = 0;
int workspace_vertex_material = 0;
double workspace_vertex_radius = 0;
}  // namespace model

void set_workspace_style(int edge_material, double edge_radius, int vertex_material, double vertex_radius) {
    workspace_edge_material = edge_material;
    workspace_edge_radius = edge_radius;
    workspace_vertex_material = vertex_material;
    workspace_vertex_radius = vertex_radius;
}
namespace model {
Knot builder_knot;
Knot added_component_knot;
// Raised at each begin of add_component_point, so a link that is begun but never finished still
// uses up a number.
int knot_counter = 1;
}  // namespace model

namespace {

// Formatting buffer of the tracer's and the distance listing's lines, allocated
// (zero-filled) when first needed.
constexpr size_t kWorkspaceTextSize = 2222;
std::unique_ptr<char[]> workspace_text_buffer;

// The format attribute lets the compiler check the arguments against the format string. Each call
// overwrites the one shared buffer.
__attribute__((format(printf, 1, 2))) void workspace_print(const char* format, ...) {
    if (!workspace_text_buffer) workspace_text_buffer.reset(new char[kWorkspaceTextSize]());
    va_list args;
    va_start(args, format);
    // Longer text is cut to 2221 characters plus the terminator instead of running past the
    // buffer.
    std::vsnprintf(workspace_text_buffer.get(), kWorkspaceTextSize, format, args);
    va_end(args);
    print_output_string(workspace_text_buffer.get());
}

// 360 directions one "degree" apart, with the degree taken as 3.14159 / 180 radians.
constexpr double kDirectionStep = 0.017453277777777776;
constexpr int kDirections = 360;
constexpr double kAxisStepLength = 0.2;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kLargestTurn = 102.2;  // degrees a trace may turn with the stop flag set

// Set by a begin of add_component_point, cleared when that link is finished: a finish
// without a begin would load a stale (or empty) knot over the current link.
bool added_component_begun = false;

// The boundary of the tracing operations: a copy of the workspace knot's first filament.
Filament boundary_copy() {
    // An empty filament stands for a missing boundary; medial_axis_step then refuses to start a
    // new axis, as there is no first vertex to start from.
    if (workspace_knot.filaments.empty()) return Filament();
    return workspace_knot.filaments.front();
}

// Loads a knot as the current link, as a structural edit ends.
void load_knot_as_scene(const Knot& knot) {
    // reset_after_edit runs only when the knot was really loaded, so a refused load does not
    // trigger it.
    if (knot_to_scene(knot)) reset_after_edit();
}

// Trace every filament of the workspace knot and put the traced axes in their place.
void trace_every_filament() {
    if (workspace_knot.filaments.empty()) {
        print_output_text("Nothing to trace\n");
        return;
    }
    // Keeps the per-step messages quiet during the batch; the flag is switched on at the end
    // whatever it was before.
    axis_chatty = 0;
    std::list<Filament> traced;
    int i = 0;
    for (const Filament& f : workspace_knot.filaments) {
        reset_medial_axis();
        const Filament boundary = f;
        start_medial_axis(boundary);
        trace_medial_axis(boundary);
        // The traced axes are named "0", "1", "2" and so on in filament order, and not "medial
        // axis", so they can be told apart in the knot.
        medial_axis.name = std::to_string(i++);
        shift_open_ends_z(medial_axis, -0.5);
        traced.push_back(medial_axis);
    }
    reset_medial_axis();
    // The replacement waits until the loop is over, because the loop walks the very list that is
    // replaced here.
    workspace_knot.filaments = traced;
    axis_chatty = 1;
}

}  // namespace

// ---- the tracer

void reset_medial_axis() {
    medial_axis = Filament();
    medial_axis.name = "medial axis";
    if (axis_chatty == 1) print_output_text("axis init\n");
}

// Tries 360 points on a circle of radius 0.2 in the plane z = current.z and keeps the one with the
// most room. The point goes to `best` even when the turning test then fails, so a caller may use
// it only after a true result.
bool best_axis_step(const Filament& boundary, Point& best, const Point& current, const Point& previous,
                    bool has_previous, bool stop) {
    double best_score = 0;
    bool chosen = false;
    double t = 0;
    for (int k = 0; k < kDirections; k++, t += kDirectionStep) {
        const Point x{current.x + kAxisStepLength * std::cos(t), current.y + kAxisStepLength * std::sin(t),
                      current.z};
        if (!filament_contains_point(boundary, x)) continue;
        // The smaller of the two distances counts: a point 0.9 from the boundary but 0.1 from the
        // traced path scores 0.1 and loses to one with 0.3 and 0.4, which scores 0.3. This drives
        // the path away from itself as well as from the walls.
        const double score =
            std::min(distance_to_filament(boundary, x), distance_to_filament(medial_axis, x));
        // Strictly greater, starting from 0: a point lying on the boundary or on the path is not
        // taken, and among equal scores the first direction found wins.
        if (score > best_score) {
            best_score = score;
            best = x;
            chosen = true;
        }
    }
    if (!chosen) return false;
    if (!has_previous) return true;

    Point incoming, outgoing;
    point_subtract(incoming, current, previous);
    point_subtract(outgoing, best, current);
    const double a = point_length(incoming), b = point_length(outgoing);
    // The cosine below divides by both lengths, so a step of almost no length fails here, even
    // without the stop flag.
    if (a < 1e-5 || b < 1e-5) return false;
    // Rounding can push the quotient slightly past 1 for a straight path; acos would then give
    // NaN, which would pass the turning test unnoticed.
    const double cosine = std::clamp(point_dot(incoming, outgoing) / (a * b), -1.0, 1.0);
    const double turn = std::acos(cosine) * kDegreesPerRadian;
    if (axis_chatty == 1) workspace_print("turning angle is %.1f degrees\n", turn);
    // A turn of 0 degrees is straight on. Steps (0.2, 0) then (0, 0.2) have dot product 0 and turn
    // by 90 degrees, which passes; doubling back gives nearly 180 and ends the trace.
    return !(stop && turn > kLargestTurn);
}

// At the start of the axis the roles of the first edge's vertices are swapped, so that `previous`
// to `current` points outwards at either end and the turning test means the same for both.
bool medial_axis_step(const Filament& boundary, bool at_end, bool stop) {
    Point current, previous;
    bool has_previous = false;
    if (!medial_axis.edges.empty()) {
        const Edge& e = at_end ? medial_axis.edges.back() : medial_axis.edges.front();
        current = at_end ? e.end_vertex.position : e.start_vertex.position;
        previous = at_end ? e.start_vertex.position : e.end_vertex.position;
        has_previous = true;
    } else {
        // a new axis starts (twice) at the boundary's first vertex
        if (boundary.edges.empty()) return false;
        current = boundary.edges.front().start_vertex.position;
    }
    Point best;
    if (!best_axis_step(boundary, best, current, previous, has_previous, stop)) return false;
    filament_insert_point(medial_axis, at_end, Vertex(best));
    if (axis_chatty == 1)
        workspace_print("numVertices = %d, numEdges = %d\n", vertex_count(medial_axis),
                        edge_count(medial_axis));
    return true;
}

void start_medial_axis(const Filament& boundary) {
    // The stop flag is off, so a sharp first turn away from the boundary does not end the start
    // early. The results are not looked at; a failed step merely leaves a shorter axis.
    for (int k = 0; k < 4; k++) medial_axis_step(boundary, true, false);
    // the first two edges begin on the boundary
    remove_end_edge(medial_axis, false);
    remove_end_edge(medial_axis, false);
    // Brings the vertex list back in line with the remaining edges; print_axis_distances reads the
    // vertices, while the tracer reads the edges.
    rebuild_vertices(medial_axis);
}

int trace_medial_axis(const Filament& boundary) {
    int steps = 0;
    for (bool at_end : {true, false}) {
        while (medial_axis_step(boundary, at_end, true)) {
            // The count is shared by both ends. At the limit of 1024 steps of 0.2, a path of about
            // 204.8 units, the function returns at once, so the start may not have been extended
            // at all.
            if (++steps >= kMaxTraceSteps) {
                print_output_text("PANIC!\n");
                print_printf("medial axis tracing stopped after %d steps\n", steps);
                return steps;
            }
        }
    }
    return steps;
}

void report_workspace_sanity() {
    for (const Filament& f : workspace_knot.filaments) report_insane_filament(f);
    report_insane_filament(medial_axis);
}

// Lists one distance for each axis vertex, in path order, measured to the first workspace
// filament. After `copy A` that filament is a traced axis and no longer the outline.
void print_axis_distances() {
    print_output_text("\n\n");
    if (workspace_knot.filaments.empty()) return;
    const Filament& boundary = workspace_knot.filaments.front();
    for (const Vertex& v : medial_axis.vertices)
        workspace_print("%f\n", distance_to_filament(boundary, v.position));
}

// ---- drawing

std::vector<WorkspacePrimitive> filament_primitives(const Filament& f) {
    std::vector<WorkspacePrimitive> out;
    if (f.skip_drawing) return out;
    for (const Edge& e : f.edges) out.push_back({false, e.start_vertex.position, e.end_vertex.position});
    if (vertex_count(f) == 1) {
        out.push_back({true, f.vertices.front().position, {}});
        return out;
    }
    // Taking only the start of each edge gives a closed filament one sphere per vertex. An open
    // one needs its last end as well: 3 edges give 3 cylinders and 4 spheres when open, 3 and 3
    // when closed.
    for (const Edge& e : f.edges) out.push_back({true, e.start_vertex.position, {}});
    if (!f.closed && !f.edges.empty()) out.push_back({true, f.edges.back().end_vertex.position, {}});
    return out;
}

// ---- building links point by point

void add_component_point(const Point& p, int flags) {
    // A typical sequence of flags is 1, 2, 2, 2, 12. The point is used only when adding; beginning
    // and finishing ignore it.
    if (flags == 1) {
        added_component_knot = Knot();
        added_component_knot.name = "Knot #" + std::to_string(knot_counter++);
        if (component_count > 0) scene_to_knot(added_component_knot);
        added_component_knot.begin_filament();
        added_component_begun = true;
    } else if (!(flags & 4)) {
        added_component_knot.add_point_to_last_filament(p.x, p.y, p.z);
    } else if (added_component_begun) {
        // 12 is 4 + 8: bit 4 finishes and bit 8 also closes the new component, which must happen
        // before the knot is loaded.
        if ((flags & 8) && !added_component_knot.filaments.empty())
            close_filament(added_component_knot.filaments.back());
        added_component_begun = false;
        load_knot_as_scene(added_component_knot);
    }
}

void clear_builder_knot() {
    print_output_text("clearKnot\n");
    builder_knot = Knot();
}

void builder_add_filament(const std::vector<Point>& points, bool close) {
    print_output_text("add filament\n");
    builder_knot.filaments.push_back(construct_filament_from_points(points, close));
}

void builder_knot_to_scene() {
    print_output_text("copy to Arena\n");
    load_knot_as_scene(builder_knot);
}

// Only the midpoint is tested, so a long edge from x = -5 to x = 5 passes although both ends are
// far from the plane.
bool edge_near_yz_plane(const Edge& e) {
    Point m;
    point_midpoint(m, e.start_vertex.position, e.end_vertex.position);
    return std::fabs(m.x) < 1;
}

// The height z does not matter. (3, 3, 80) is about 4.24 from the axis and passes; (3, 4, 0) is
// exactly 5 away and does not.
bool point_near_z_axis(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y) < 5; }

bool edge_near_z_axis(const Edge& e) {
    return point_near_z_axis(e.start_vertex.position) && point_near_z_axis(e.end_vertex.position);
}

// ---- the one-letter operations

void run_workspace_operation(const char* word) {
    // A null word becomes the letter 0 and ends in the default branch with a message.
    const char letter = word ? word[0] : '\0';
    switch (letter) {
        case '+': scene_to_knot(workspace_knot); break;
        // The single steps `,` and `/` pass stop as false, so they can go round a corner at which
        // the full trace `C` has stopped.
        case ',': medial_axis_step(boundary_copy(), false, false); break;
        case '/': medial_axis_step(boundary_copy(), true, false); break;
        case '?': print_axis_distances(); break;
        case 'A': trace_every_filament(); break;
        case 'B':
            // The vertex list is rebuilt only if an edge was removed.
            if (remove_end_edge(medial_axis, true)) rebuild_vertices(medial_axis);
            break;
        case 'C': trace_medial_axis(boundary_copy()); break;
        case 'F':
            if (remove_end_edge(medial_axis, false)) rebuild_vertices(medial_axis);
            break;
        case 'I': filament_to_scenery(workspace_knot); break;
        case 'M': sort_filaments(workspace_knot, 3); break;
        case 'N': workspace_knot.name = "Test Name"; break;
        case 'R': reverse_filament_order(workspace_knot); break;
        case 'S': sort_filaments(workspace_knot, 0); break;
        case 'T': {
            // Replaces the whole workspace knot by a copy of the axis; medial_axis itself stays
            // and can be traced further.
            const Filament axis = medial_axis;
            workspace_knot.filaments.clear();
            workspace_knot.filaments.push_back(axis);
            load_knot_as_scene(workspace_knot);
            break;
        }
        case 't': load_knot_as_scene(workspace_knot); break;
        case 'X': start_medial_axis(boundary_copy()); break;
        case 'Z': sort_filaments(workspace_knot, 1); break;
        case 'c':
            for (Filament& f : workspace_knot.filaments) close_filament(f);
            break;
        case 'o':
            for (Filament& f : workspace_knot.filaments) open_filament(f);
            break;
        case 'd': delete_filament(workspace_knot, 2); break;
        case 'f':
            // Unlike `+`, this starts from an empty knot before reading the current link, and it
            // drops the axis too, since that belonged to the old boundary.
            workspace_knot = Knot();
            scene_to_knot(workspace_knot);
            reset_medial_axis();
            break;
        case '.': reset_medial_axis(); break;
        case 'i':
            renumber_filaments(workspace_knot);
            print_output_string(describe_knot(workspace_knot));
            break;
        // Accepted without an action of its own, yet the sanity report and the redraw flag below
        // still follow.
        case 'j': break;
        case 'n': {
            const int pairs = for_each_edge_pair_in_knot(workspace_knot, [](Edge a, Edge b) {
                print_printf("edges %d and %d\n", edge_number(a), edge_number(b));
            });
            print_printf("kount is %d\n", pairs);
            break;
        }
        case 'r': reverse_filament_directions(workspace_knot); break;
        case 's': swap_filaments(workspace_knot, 2, 4); break;
        case 'v': respace_filaments(workspace_knot, 1.0); break;
        case 'z': {
            // The cast drops the fraction towards zero: 2.9 shifts by 2 and -2.9 by -2.
            const int shift = (int)prm::par1;
            // straight to standard output, after what the print routine wrote before
            std::fflush(stdout);
            std::printf("par1 is %d\n", shift);
            std::fflush(stdout);
            if (!workspace_knot.filaments.empty()) {
                Filament& first = workspace_knot.filaments.front();
                rotate_filament_edges(first, shift);
                if (first.closed) rebuild_vertices(first);
            } else {
                print_output_text("nothing to shift\n");
            }
            break;
        }
        default:
            if (letter)
                print_printf("unknown option `%c'\n", letter);
            else
                print_output_text("unknown option `'\n");
            return;
    }
    // Reached after each recognised letter, even one that changed nothing; an unknown letter
    // returns before it.
    report_workspace_sanity();
    prm::dirty = 1;
}

// ---- commands

COMMAND_HANDLER(copy_command) {
    if (!workspace_text_buffer) workspace_text_buffer.reset(new char[kWorkspaceTextSize]());
    run_workspace_operation(nargs >= 1 ? words[1] : "");
}

COMMAND_HANDLER(ijoin_command) {}

COMMAND_HANDLER(iquery_command) {
    int place = 0;
    // The first number is the position in the list, counted from 0; the second is the filament's
    // own serial, which need not follow that order.
    for (const Filament& f : workspace_knot.filaments) print_printf("%d: %d\n", place++, f.serial);
}

void register_workspace_commands() {
    add_model_condition_words();
    register_command("copy", copy_command);
    register_command("ijoin,ij", ijoin_command);
    register_command("iquery,iq", iquery_command);
    // "\cnb" and friends, and the ranges of "\rb" and "\rc"
    named_constants().enter("nb", [] { return bead_count; });
    named_constants().enter("nbm1", [] { return bead_count - 1; });
    named_constants().enter("nc", [] { return component_count; });
    named_constants().enter("ncm1", [] { return component_count - 1; });
}
