/*
 * Projects the current link onto a plane, has the core find where its edges cross, and turns each
 * hit into a record that sits in one creation-ordered list and in the chains of its two edges.
 * Callers run the limits check first, then find_crossings, then read the list or walk the chains,
 * and free the records last. The limits check may already have found the crossings of the z plane,
 * and it hands them to the finder through a kept copy. The projection setting, the list and the
 * per-bead arrays are shared by all of this, so code that changes the setting for a while puts it
 * back. The averages over random views and the commands are built on these steps.
 */
#include "physics/crossings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "physics/codes.h"
#include "physics/crossing_core.h"
#include "physics/crossing_list.h"
#include "physics/data.h"
#include "physics/homfly.h"
#include "physics/linking.h"

using namespace physics;

namespace physics {
// The list owns the records; the chains only point at them. Head and tail are both null when the
// list is empty, which is how add_crossing_record knows to set the head.
CrossingRecord* crossing_list_head = nullptr;
CrossingRecord* crossing_list_tail = nullptr;
int crossing_count = 0;
// Both arrays are indexed by the start bead of an edge and are allocated together with
// projected_beads. Their entries are meaningful only from find_crossings until free_crossings.
CrossingRecord** crossing_chain_heads = nullptr;
int* crossing_edge_counts = nullptr;
int diagram_writhe = 0;
int* crossing_linking_matrix = nullptr;
int crossing_near_components = 0;
int crossing_require_closed = 1;
int last_writhe_value = 0;
int crossing_projection_index = 2;
int crossing_projection_kind = 1 << 2;
void (*crossing_view_projection)(const Point& model, Point& window) = nullptr;
}  // namespace physics

namespace {

constexpr const char* kProjectionNames[] = {"x", "y", "z", "view", "test"};
// The first count that is refused: 333 crossings pass the limits, 334 do not.
constexpr int kCrossingLimit = 334;

// The per-bead arrays: the projected beads (z cleared) beside the chains and counts.
Point* projected_beads = nullptr;
int crossing_buffer_capacity = 0;

// The projected link the finder and the quick counts hand to the core, reused.
ProjectedLink projected;
// Kept at file level so that its storage is reused; find_crossings may swap it with checked_hits
// instead of filling it.
std::vector<CrossingHit> hits;

// The store's edges in iterator order (component by component, edge starts ascending).
void collect_store_edges(ProjectedLink& link) {
    link.clear_edges();
    for_each_edge([&](int j, int c) { link.add_edge(j, model::bead_next[j], c); });
}

// A bead in the current projection: plane coordinates and depth (nearer is larger).
void project_bead(const Point& p, double& x, double& y, double& depth) {
    // Index 4 ("test"), and index 3 while no view function is set, leave the switch and project
    // along z like index 2.
    switch (crossing_projection_index) {
        case 0:  // a quarter turn about y
            x = p.z, y = p.y, depth = -p.x;
            return;
        case 1:  // a quarter turn about x
            x = p.x, y = -p.z, depth = p.y;
            return;
        case 3:
            if (crossing_view_projection) {
                Point w;
                crossing_view_projection(p, w);
                // Window depth grows away from the viewer, while the core expects nearer to be
                // larger, so the sign is turned. Without that, over and under would be exchanged.
                x = w.x, y = w.y, depth = -w.z;
                return;
            }
            break;
        default: break;
    }
    x = p.x, y = p.y, depth = p.z;
}

// The frame of a projection along d: p = unit(d x a), a the x axis when d is nearer z
// than the xy-plane, else the z axis; q = p x d.
void projection_frame(const Point& d, Point& p, Point& q) {
    // The axis is chosen so that it is never close to parallel with d: for a unit d the cross
    // product has a length of at least about 0.707, so point_unit is not given a vanishing vector.
    // For d = (0, 0, 1) the axis is x, which gives p = (0, 1, 0) and q = (1, 0, 0).
    const Point a = d.z * d.z > d.x * d.x + d.y * d.y ? Point{1, 0, 0} : Point{0, 0, 1};
    point_cross(p, d, a);
    point_unit(p, p);
    point_cross(q, p, d);
}

// The current link in the current projection, with the store's edges.
void project_current_link(ProjectedLink& link) {
    link.x.resize(model::bead_count);
    link.y.resize(model::bead_count);
    link.depth.resize(model::bead_count);
    for (int b = 0; b < model::bead_count; b++)
        project_bead(model::bead_positions[b], link.x[b], link.y[b], link.depth[b]);
    collect_store_edges(link);
}

// The limits' count along z is taken in the plane of the "z" projection, so the limits
// find the crossings of that projection in the same sweep and keep them here for the
// finder that follows; the finder takes them only when the projected link is still the
// same.
ProjectedLink checked_link;
std::vector<CrossingHit> checked_hits;
bool checked_hits_kept = false;

// The comparison is exact, coordinates and edges alike. One bead that has moved, or a changed edge
// or component number, makes the kept hits unusable, since they refer to edges by index and hold
// positions along them.
bool same_projected_link(const ProjectedLink& p, const ProjectedLink& q) {
    return p.x == q.x && p.y == q.y && p.depth == q.depth && p.edge_start == q.edge_start &&
           p.edge_end == q.edge_end && p.edge_component == q.edge_component;
}

// The count along (0, 0, 1) of the limits, with the crossings of the "z" plane kept when
// the projection is that plane.
int count_for_limits() {
    // Cleared before anything else, so that an early return cannot leave the hits of an earlier
    // link marked as kept.
    checked_hits_kept = false;
    const bool z_plane = crossing_projection_index == 2 || crossing_projection_index == 4;
    // With Debug set the count must go through count_projection_crossings, which prints the pairs
    // it tests; for a projection other than the z plane the kept hits would be of no use to the
    // finder.
    if (!z_plane || prm::Debug || model::bead_count <= 0) return count_projection_crossings(Point{0, 0, 1});
    Point p, q;
    projection_frame(Point{0, 0, 1}, p, q);
    for (int b = 0; b < model::bead_count; b++) {
        const Point& s = model::bead_positions[b];
        // Fills the scratch vectors just as count_projection_crossings does for this direction, so
        // both paths leave the same contents. A bead at (1, 2, 3) is stored as (2, 1, 0).
        model::bead_scratch_vectors[b] = Point{point_dot(p, s), point_dot(q, s), 0};
    }
    project_current_link(checked_link);
    const int n = find_projected_crossings_and_count(checked_link, checked_hits);
    checked_hits_kept = true;
    return n;
}

void dump_chains() {
    for (int b = 0; b < model::bead_count; b++) {
        const CrossingRecord* r = crossing_chain_heads[b];
        if (!r) continue;
        std::printf("\ncyl %d: ", b);
        const CrossingRecord* last = r;
        for (; r; r = next_in_chain(r, b)) {
            if (r->over_bead == b)
                std::printf("over %d (%f) ", r->under_bead, r->over_t);
            else
                std::printf("under %d (%f) ", r->over_bead, r->under_t);
            // The loop ends with r null, so the last record is remembered for the position printed
            // after the chain.
            last = r;
        }
        std::printf("x %f  y %f\n", last->x, last->y);
    }
}

}  // namespace

// The new record belongs to the list it is appended to and is released by delete_crossing_list.
// The caller's heads and counts must cover both a and b, because the record is put into two
// chains.
CrossingRecord* add_crossing_record(const CrossingHit& hit, const CrossingSense& sense, int a, int b, int id,
                                    double height, CrossingRecord*& head, CrossingRecord*& tail,
                                    CrossingRecord** heads, int* counts) {
    constexpr double kRadians = std::numbers::pi / 180;
    auto* r = new CrossingRecord{};
    r->id = id;
    r->over_bead = sense.a_over ? a : b;
    r->under_bead = sense.a_over ? b : a;
    // hit.fa always belongs to a's edge and hit.fb to b's, so the positions have to be exchanged
    // together with the beads when b passes over.
    r->over_t = sense.a_over ? hit.fa : hit.fb;
    r->under_t = sense.a_over ? hit.fb : hit.fa;
    r->sign = sense.sign;
    r->x = hit.x;
    r->y = hit.y;
    r->height = height;
    // theta_over is in degrees: a strand at 30 degrees gets the label angle 75 degrees, stored as
    // about 1.309.
    r->label_angle = (sense.theta_over + 45) * kRadians;
    if (tail)
        tail->next = r;
    else
        head = r;
    tail = r;
    // The beads and the positions must be set before this point, since the insertion reads them to
    // choose the chain link and the place in it.
    insert_crossing_into_chain(r, r->over_bead, heads, counts);
    insert_crossing_into_chain(r, r->under_bead, heads, counts);
    return r;
}

void insert_crossing_into_chain(CrossingRecord* r, int point, CrossingRecord** heads, int* counts) {
    const bool over = r->over_bead == point;
    const double t = over ? r->over_t : r->under_t;
    // link is the address of the pointer that will lead to r, so inserting at the head of the
    // chain needs no special case.
    CrossingRecord** link = &heads[point];
    while (*link) {
        CrossingRecord* c = *link;
        // A record further along may pass over on this edge or under it, so its side is looked up
        // anew at each step, both for the position and for the link to follow.
        const double ct = c->over_bead == point ? c->over_t : c->under_t;
        // With 0.2 and 0.6 in the chain, 0.4 stops at 0.6 and goes between them. A second 0.6
        // stops at the first one and goes before it.
        if (ct >= t) break;
        link = c->over_bead == point ? &c->next_on_over : &c->next_on_under;
    }
    if (over)
        r->next_on_over = *link;
    else
        r->next_on_under = *link;
    *link = r;
    counts[point]++;
}

const char* crossing_projection_name() { return kProjectionNames[crossing_projection_index]; }

// Old contents are not carried over when the arrays grow; find_crossings resets the entries it
// uses. Growing also discards the chains of an earlier list.
void reserve_crossing_buffers(int n) {
    if (n <= 0) {
        std::free(projected_beads);
        std::free(crossing_chain_heads);
        std::free(crossing_edge_counts);
        projected_beads = nullptr;
        crossing_chain_heads = nullptr;
        crossing_edge_counts = nullptr;
        crossing_buffer_capacity = 0;
        return;
    }
    if (n <= crossing_buffer_capacity) return;
    // The spare 20 avoids a new allocation for each added bead: a request for 100 gives room for
    // 120, and requests up to 120 then return at once.
    const int capacity = n + 20;
    auto* points = (Point*)std::calloc(capacity, sizeof(Point));
    auto* heads = (CrossingRecord**)std::calloc(capacity, sizeof(CrossingRecord*));
    auto* counts = (int*)std::calloc(capacity, sizeof(int));
    // The old arrays and their capacity stay in place when one of the allocations fails. A caller
    // therefore detects the failure by comparing crossing_buffer_capacity with the size it asked
    // for.
    if (!points || !heads || !counts) {
        std::free(points);
        std::free(heads);
        std::free(counts);
        return;
    }
    reserve_crossing_buffers(0);
    projected_beads = points;
    crossing_chain_heads = heads;
    crossing_edge_counts = counts;
    crossing_buffer_capacity = capacity;
}

void delete_crossing_list(CrossingRecord* head) {
    for (CrossingRecord* r = head; r;) {
        // The link is read before the delete, because the record is gone afterwards.
        CrossingRecord* next = r->next;
        delete r;
        r = next;
    }
}

// The chain heads are not reset, so they must not be walked again before the next find_crossings.
// diagram_writhe keeps its value and can still be read.
void free_crossings() {
    delete_crossing_list(crossing_list_head);
    crossing_list_head = crossing_list_tail = nullptr;
    crossing_count = 0;
}

// Starts by dropping the previous list, so pointers to earlier records end here. The caller checks
// the limits beforehand and frees the result when done.
int find_crossings() {
    free_crossings();
    reserve_crossing_buffers(model::bead_count);
    diagram_writhe = 0;
    if (crossing_buffer_capacity < model::bead_count || model::bead_count == 0)
        return 0;  // no memory, or no beads
    Stopwatch clock;
    stopwatch_init(clock);

    project_current_link(projected);
    for (int b = 0; b < model::bead_count; b++) {
        projected_beads[b] = Point{projected.x[b], projected.y[b], 0};
        crossing_chain_heads[b] = nullptr;
        crossing_edge_counts[b] = 0;
    }
    if (prm::Debug > 2) std::printf("\n");
    // Swapping hands the hits over without copying them. The flag is cleared below in either case,
    // so kept hits serve one call at most.
    if (checked_hits_kept && same_projected_link(projected, checked_link))
        hits.swap(checked_hits);
    else
        find_projected_crossings(projected, hits);
    checked_hits_kept = false;

    std::vector<Point> high, low;
    // The boxes are computed once per component, before the loop, since the same component can
    // turn up in many hits.
    if (crossing_near_components) {
        high.resize(model::component_count), low.resize(model::component_count);
        for (int c = 0; c < model::component_count; c++) component_bounding_box(c, high[c], low[c]);
    }
    for (const CrossingHit& hit : hits) {
        const int bead_a = projected.edge_start[hit.a], bead_b = projected.edge_start[hit.b];
        const int comp_a = projected.edge_component[hit.a], comp_b = projected.edge_component[hit.b];
        // Hits left out here are skipped before the writhe, the matrix and the numbering are
        // touched, so the ids stay consecutive from 0.
        if (crossing_near_components &&
            (comp_a == comp_b || !boxes_overlap(low[comp_a], high[comp_a], low[comp_b], high[comp_b])))
            continue;
        const CrossingSense sense = crossing_sense(projected, hit);
        diagram_writhe += sense.sign;
        // The matrix is filled only on the side of the pair's first edge: with 3 components, a hit
        // between components 1 and 2 in that order goes to element 1 * 3 + 2 = 5.
        if (crossing_linking_matrix)
            crossing_linking_matrix[comp_a * model::component_count + comp_b] += sense.sign;
        if (prm::Debug > 2) {
            std::printf("xing %d: cyl %d ", crossing_count, bead_a);
            std::printf(sense.a_over ? "over " : "under ");
            std::printf("%d   ", bead_b);
            std::printf("%f %f  %d\n", hit.fa, hit.fb, sense.sign);
        }
        // The count before the increment becomes the id, so the first record gets 0. The height is
        // taken from the model z whatever the projection is.
        add_crossing_record(hit, sense, bead_a, bead_b, crossing_count++,
                            0.5 * (model::bead_positions[bead_a].z + model::bead_positions[bead_b].z),
                            crossing_list_head, crossing_list_tail, crossing_chain_heads,
                            crossing_edge_counts);
    }
    if (prm::Debug) std::printf("%f s\n", stopwatch_elapsed_seconds(clock));
    if (prm::Debug > 2) dump_chains();
    return crossing_count;
}

int count_current_crossings() {
    const int n = find_crossings();
    free_crossings();
    return n;
}

// Uses the same projected link as find_crossings and overwrites it, but leaves the crossing list
// and the chains alone.
int count_projection_crossings(const Point& direction) {
    if (model::bead_count <= 0) return 0;
    Point p, q;
    projection_frame(direction, p, q);
    ProjectedLink& link = projected;
    link.x.resize(model::bead_count);
    link.y.resize(model::bead_count);
    link.depth.resize(model::bead_count);
    // The crossings are decided in the frame (q, p): along z that is the plane (x, y) of
    // the "z" projection itself, so an image that touches itself exactly (a circle seen
    // edge on) gives the count that the codes find, not that of its mirror image.
    for (int b = 0; b < model::bead_count; b++) {
        const Point& s = model::bead_positions[b];
        model::bead_scratch_vectors[b] = Point{point_dot(p, s), point_dot(q, s), 0};
        link.x[b] = model::bead_scratch_vectors[b].y;
        link.y[b] = model::bead_scratch_vectors[b].x;
        link.depth[b] = point_dot(direction, s);
    }
    collect_store_edges(link);
    if (!prm::Debug) return count_projected_crossings(link);
    // with Debug every pair is tested in turn and shown
    int count = 0;
    const int n = link.edge_count();
    for (int a = 0; a < n; a++)
        for (int b = a + 1; b < n; b++) {
            const int a0 = link.edge_start[a], a1 = link.edge_end[a];
            const int b0 = link.edge_start[b], b1 = link.edge_end[b];
            // Neighbouring edges of one component share a bead and would meet there, so they are
            // not tested. In a triangle all three pairs are neighbours and the count is 0.
            if (link.edge_component[a] == link.edge_component[b] && (a1 == b0 || b1 == a0)) continue;
            std::printf("%d %d\n", a0, b0);
            if (projected_edges_cross(link, a, b)) count++;
        }
    return count;
}

double average_projection_crossings(int views, bool print) {
    if (views <= 0) views = 500;
    Point best_direction{0, 0, 1};
    // The z direction is only the starting point for the minimum; its count does not enter the sum
    // or the mean.
    int best = count_projection_crossings(best_direction);
    double sum = 0;
    for (int v = 0; v < views; v++) {
        Point d;
        point_random_unit(d);
        const int n = count_projection_crossings(d);
        sum += n;
        // The strict comparison keeps the first direction found among those with an equal count.
        if (n < best) best = n, best_direction = d;
    }
    const double mean = sum / views;
    if (print) {
        print_printf("Average xing # (bf: %d views) = %f +- %f   (min = %d, dir %f %f %f)\n", views, mean,
                     mean / std::sqrt((double)views), best, best_direction.x, best_direction.y,
                     best_direction.z);
        // The scratch vectors still hold the last random view. The count is repeated for its side
        // effect, which puts the best view there, and the loop then adds the depth along that
        // direction as z.
        count_projection_crossings(best_direction);
        for (int b = 0; b < model::bead_count; b++)
            model::bead_scratch_vectors[b].z = point_dot(best_direction, model::bead_positions[b]);
    }
    return mean;
}

// The cheap tests come first, and the crossing count, which has to project the link and search it,
// is made only for a link that has passed them.
bool check_crossing_limits() {
    if (model::component_count <= 0) {
        report_message("!nothing loaded");
        return false;
    }
    if (model::bead_count > prm::mxbx) {
        report_formatted(
            "!number of beads (%d) exceeds maximum number allowed (%d) for this operation, try setting mxbx "
            "= "
            "%d\n",
            model::bead_count, prm::mxbx, model::bead_count);
        return false;
    }
    for (int c = 0; c < model::component_count; c++) {
        // Only the test for closure can be switched off; an open component still needs three
        // beads.
        if (crossing_require_closed && !model::component_table[c].closed) {
            report_formatted_int("!component #%d is not closed", c);
            return false;
        }
        if (component_bead_count(c) < 3) {
            report_formatted_int("!component #%d has too few vertices", c);
            return false;
        }
    }
    // The count is taken along z even when another projection is set. When the setting is the z
    // plane, this call also prepares the hits for a following find_crossings.
    const int n = count_for_limits();
    if (n >= kCrossingLimit) {
        report_formatted_int("!too many crossings (%d)", n);
        return false;
    }
    return true;
}

// A null word only reports the setting, and an unknown word leaves it unchanged. Index and kind
// are set together: "y" gives index 1 and kind 2.
void set_crossing_projection(const char* word) {
    if (!core::graphics_on) {
        report_message("only settable in graphics mode");
    } else if (word) {
        int found = -1;
        for (int k = 0; k < 5; k++)
            if (std::strcmp(word, kProjectionNames[k]) == 0) found = k;
        if (found < 0) {
            report_message("!unknown option, choose from:  x  y  z  view ");
        } else {
            crossing_projection_index = found;
            crossing_projection_kind = 1 << found;
        }
    }
    print_printf("current xing projection is: %s\n", crossing_projection_name());
}

// The kind is stored as given, so the caller passes the pair that it read together.
void restore_crossing_projection(int index, int kind) {
    if (index < 0 || index > 4) return;
    crossing_projection_index = index;
    crossing_projection_kind = kind;
}

bool build_crossing_list(std::vector<CrossingListNode>& list) {
    // This must precede the change of projection, so that a failure can return without anything to
    // restore.
    if (!check_crossing_limits()) return false;
    const int index = crossing_projection_index, kind = crossing_projection_kind;
    crossing_projection_index = 2;
    crossing_projection_kind = 1 << 2;
    find_crossings();
    // Nodes are added behind whatever the caller's list already holds, and they copy the values,
    // so they outlive the records freed below.
    for (const CrossingRecord* r = crossing_list_head; r; r = r->next)
        list.push_back(CrossingListNode{Point{r->x, r->y, 0}, r->label_angle, r->sign, 0});
    free_crossings();
    crossing_projection_index = index;
    crossing_projection_kind = kind;
    return true;
}

void reset_crossing_projection() {
    crossing_projection_index = 2;
    crossing_projection_kind = 1 << 2;
    crossing_near_components = 0;
}

bool crossing_info(int print, int id, double* x, double* y, FILE* file) {
    if (!check_crossing_limits()) return false;
    find_crossings();
    if (file) std::fprintf(file, "%d %d\n", model::bead_count, model::component_count);
    bool found = false;
    // The walk goes on after the id is found, because each crossing still has to be written or
    // printed.
    for (const CrossingRecord* r = crossing_list_head; r; r = r->next) {
        char line[kFormatBufferSize];
        std::snprintf(line, sizeof line, "%d %d %d %d %f %f %f %f %f %d\n", r->id, r->spare, r->under_bead,
                      r->over_bead, r->under_t, r->over_t, r->x, r->y, r->label_angle, r->sign);
        if (file) std::fputs(line, file);
        if (print) print_output_text(line);
        if (id >= 0 && r->id == id) {
            found = true;
            if (x) *x = r->x;
            if (y) *y = r->y;
        }
    }
    // x and y have been copied out by now, so the records can go before the result is decided.
    free_crossings();
    if (id >= 0 && !found) {
        report_message("no crossing with that ID number");
        return false;
    }
    return true;
}

void number_crossing_visits() {
    // A number of 0 marks a crossing as not yet met, so numbers from an earlier walk must be
    // cleared first.
    for (CrossingRecord* r = crossing_list_head; r; r = r->next) r->number = 0;
    int visit = 1, number = 0;
    for_each_crossing_visit(
        [&](CrossingRecord* r, bool over) { number_crossing_visit(r, over, visit, number); });
}

// Each crossing is met twice, once over and once under, and gets its number at the first meeting.
// If the first crossing is passed over at visit 1 and under at visit 4, it ends with number 1,
// over_visit 1 and under_visit -4.
void number_crossing_visit(CrossingRecord* r, bool over, int& visit, int& number) {
    if (r->number == 0) r->number = ++number;
    if (over)
        r->over_visit = visit;
    else
        r->under_visit = -visit;
    visit++;
}

// Counts the changes from over to under. The visits over, over, under, over, under, under have two
// such changes and give 2; a walk without crossings gives 0.
int crossing_bridge_number() {
    int bridges = 0, visits = 0;
    bool first_over = false, previous_over = false;
    for_each_crossing_visit([&](CrossingRecord*, bool over) {
        if (visits == 0)
            first_over = over;
        else if (previous_over && !over)
            bridges++;
        previous_over = over;
        visits++;
    });
    // Closes the walk into a circle: for under, under, over, over the loop finds no change, and
    // the step from the last visit back to the first supplies the one bridge.
    if (visits > 0 && previous_over && !first_over) bridges++;
    return bridges;
}

double average_bridge_number(int views, int show_limit) {
    if (views <= 0) return 0;
    std::vector<Point> copy;
    try {
        copy.assign(model::bead_positions, model::bead_positions + model::bead_count);
    } catch (const std::bad_alloc&) {
        report_message("!Can't get memory!!!  This is bad!!!!");
        return 0;
    }
    // The views overwrite the positions; however the loop ends (a failed allocation
    // too), the link and the settings come back as they were.
    struct Restore {
        // Only a reference is held, so copy must be declared before restore; it is then destroyed
        // after it. The settings are read when restore is built, which has to happen before they
        // are changed below.
        const std::vector<Point>& copy;
        int index = crossing_projection_index, kind = crossing_projection_kind, silent = prm::silent;
        ~Restore() {
            std::copy(copy.begin(), copy.end(), model::bead_positions);
            crossing_projection_index = index;
            crossing_projection_kind = kind;
            prm::silent = silent;
            // The positions have been written again, so the flag is set on each way out.
            prm::dirty = 1;
        }
    } restore{copy};
    crossing_projection_index = 2;
    crossing_projection_kind = 1 << 2;
    const bool quiet = views > show_limit;
    if (quiet) prm::silent = 1;
    double sum = 0;
    for (int v = 0; v < views; v++) {
        Point d, p, q;
        point_random_unit(d);
        projection_frame(d, p, q);
        // projection_frame gives q = p x d, which would make (p, q, d) left-handed and turn the
        // link into its mirror image. The reversed product makes the frame right-handed, so the
        // new positions are a pure rotation.
        point_cross(q, d, p);
        if (!quiet) print_printf("Projection direction: %f %f %f\n", d.x, d.y, d.z);
        // Each view is computed from the saved copy and not from the previous view, so rounding
        // errors do not build up. The direction d becomes the z axis, which is why the projection
        // was set to z.
        for (int b = 0; b < model::bead_count; b++)
            model::bead_positions[b] =
                Point{point_dot(p, copy[b]), point_dot(q, copy[b]), point_dot(d, copy[b])};
        sum += run_code_pass_unrecorded();
        if (!quiet) {
            execute_command_string("disp t");
            execute_command_string("nap .2");
            print_printf("\n");
        }
    }
    return sum / views;
}

namespace physics {
// The determinant lives with the converter glue above this layer; no link counts as
// knotted while its slot is empty.
bool (*determinant_is_not_one_slot)() = nullptr;
}  // namespace physics
bool determinant_is_not_one() { return determinant_is_not_one_slot && determinant_is_not_one_slot(); }

namespace {

COMMAND_HANDLER(crossing_command) {
    if (nargs < 1) {
        crossing_info(1, -1, nullptr, nullptr, nullptr);
        return;
    }
    if (secure_mode_refuses("writing a crossing file")) return;
    // The extra 8 characters leave room for the suffix after a name that fills its slot.
    char name[kWordSlotSize + 8];
    std::snprintf(name, sizeof name, "%s", words[1]);
    append_suffix_unless_present(".txt", name);
    FILE* f = nullptr;
    if (!open_file_on_path(name, "w", &f)) return;
    const bool ok = crossing_info(0, -1, nullptr, nullptr, f);
    // The close stands first in the condition, so the file is closed even when crossing_info has
    // failed.
    if (!close_file_checked(f) || !ok) return;
    print_printf("crossing info written to file `%s'\n", name);
}

// Prints the quick count along z without the limits check and without building a crossing list.
COMMAND_HANDLER(xing_command) { print_printf("%d\n", count_projection_crossings(Point{0, 0, 1})); }

COMMAND_HANDLER(writhe_command) { lnknum_command_worker(1, 1); }

// Used when abn is given no number; "nviews" changes it for the calls that follow.
int default_bridge_views = 1022;

// The first argument is words[1] but ints[0] and kinds[0], since the words start one place
// earlier. "abn 50 5" asks for 50 views, and because 50 exceeds the show limit of 5 they run
// silently.
COMMAND_HANDLER(abn_command) {
    if (nargs >= 1 && match_option(words[1], {"nviews"}) == 0) {
        if (nargs >= 2) default_bridge_views = secure_mode_capped_count(ints[1], kSecureBridgeViews, "views");
        print_printf("Default number of views set to %d.\n", default_bridge_views);
        return;
    }
    if (!check_crossing_limits()) return;
    if (model::component_count != 1) {
        report_message("!Must be a proper knot");
        return;
    }
    const int asked = nargs >= 1 && (kinds[0] & (kKindInteger | kKindReal)) ? ints[0] : default_bridge_views;
    const int views = secure_mode_capped_count(asked, kSecureBridgeViews, "views");
    const int show_limit = nargs >= 2 ? ints[1] : 10;
    const double result = average_bridge_number(views, show_limit);
    print_printf("Average bridge number (%d views) is %f\n", views, result);
    if (data_recording_on) record_data_value('b', result);
}

COMMAND_HANDLER(clwrithe_command) { print_printf("clwrithe is being implemented...\n"); }

}  // namespace

// Also registers the linking, code and homfly commands, so a caller needs this one call for the
// whole group.
void register_crossing_commands() {
    register_command("crossing,crossings", crossing_command);
    register_command("xing", xing_command);
    register_command("writhe", writhe_command);
    register_command("clwrithe", clwrithe_command);
    register_command("abn", abn_command);
    register_linking_commands();
    register_code_commands();
    register_homfly_command();
}
