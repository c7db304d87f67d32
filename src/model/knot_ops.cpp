/*
 * Works on a knot's filament list as a whole, mostly by looping over it and leaving the geometry
 * to per-filament functions. Sorting stores a key in each filament and then reorders the list;
 * cutting builds a new list and swaps it in. Vertex numbers link several parts: the edge-pair walk
 * uses them to recognise adjacent edges and the open-end search returns them, so they must be
 * current, which renumber_filaments takes care of. Interpolation and distance first require both
 * knots to match filament by filament.
 */
#include "model/knot_ops.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "model/filament_geometry.h"
#include "model/vector.h"

using namespace model;

namespace model {
// Holds the reference passed to the latest open_ends_near_point call.
EndSearchReference current_end_reference;
}  // namespace model

// ---- configuration

std::string knot_configuration_string(const Knot& knot) {
    std::string text;
    int i = 0;
    for (const Filament& f : knot.filaments) {
        // Stops after nine filaments, so knots that differ only from the tenth on can share the
        // same text; use knots_same_configuration to compare them.
        if (i == 9) break;
        if (i > 0) text += ":";
        text += std::to_string(edge_count(f));
        text += f.closed ? "c" : "o";
        ++i;
    }
    if (knot.filaments.size() >= 9) text += "...";
    return text;
}

bool knots_same_configuration(const Knot& a, const Knot& b) {
    if (a.filaments.size() != b.filaments.size()) return false;
    // The sizes are equal by now, so j cannot run past its end. Closure is compared as true or
    // false, so differing non-zero values of closed still agree.
    for (auto i = a.filaments.begin(), j = b.filaments.begin(); i != a.filaments.end(); ++i, ++j)
        if (i->edges.size() != j->edges.size() || (i->closed != 0) != (j->closed != 0)) return false;
    return true;
}

// ---- ordering

void reverse_filament_order(Knot& knot) {
    if (knot.filaments.size() >= 2) knot.filaments.reverse();
}

template <class Key>
static void sort_by(Knot& knot, Key key) {
    // std::list::sort is stable and relinks nodes instead of copying filaments, so ties keep their
    // order and iterators stay valid. The key is evaluated twice per comparison, which is why
    // costly keys are cached in sort_key first.
    knot.filaments.sort([&](const Filament& a, const Filament& b) { return key(a) < key(b); });
}

static void sort_by_cached_key(Knot& knot) {
    sort_by(knot, [](const Filament& f) { return f.sort_key; });
}

void sort_filaments_by_length(Knot& knot) {
    // Each length is computed once here rather than at every comparison; the previous sort_key is
    // overwritten.
    for (Filament& f : knot.filaments) f.sort_key = filament_length(f);
    sort_by_cached_key(knot);
}

void sort_filaments_by_centre_z(Knot& knot) {
    for (Filament& f : knot.filaments) f.sort_key = filament_centre(f).z;
    sort_by_cached_key(knot);
}

// Gives the same order as the cached variant but leaves sort_key untouched, at the price of
// recomputing two centres per comparison.
void sort_filaments_by_centre_z_slowly(Knot& knot) {
    sort_by(knot, [](const Filament& f) { return filament_centre(f).z; });
}

// Overwrites every filament's mark, so marks meant for remove_filaments_with_mark must be set
// afterwards. The sum is done in long long because the scaled draw can exceed a 32-bit int: a draw
// of 0.25 gives -2000000000 + 1000000000 = -1000000000.
void sort_filaments_randomly(Knot& knot) {
    // A key in -2000000000 .. 1999999999 per filament, kept in its mark.
    for (Filament& f : knot.filaments)
        f.mark = (int)(-2000000000LL + (long long)(4000000000.0 * random_next_uniform()));
    sort_by(knot, [](const Filament& f) { return f.mark; });
}

void sort_filaments(Knot& knot, int mode) {
    const bool talk = prm::verbose >= 2;
    switch (mode) {
        case 0:
            if (talk) print_output_text("sort by number of edges\n");
            sort_by(knot, [](const Filament& f) { return f.edges.size(); });
            break;
        case 1:
            if (talk) print_output_text("sort by minimum z value of centre of mass\n");
            sort_filaments_by_centre_z(knot);
            break;
        case 2:
            if (talk) print_output_text("slowly sort by minimum z value of centre of mass\n");
            sort_filaments_by_centre_z_slowly(knot);
            break;
        case 3:
            if (talk) print_output_text("sorting filaments randomly\n");
            sort_filaments_randomly(knot);
            break;
        case 5:
            if (knot.filaments.size() >= 2) {
                if (talk) print_output_text("reversing order of components\n");
                knot.filaments.reverse();
            }
            break;
        case 6: sort_filaments_by_length(knot); break;
        default: break;
    }
}

// The direction need not have unit length, since a positive factor scales all keys alike. A zero
// vector makes the keys equal, and the stable sort then keeps the order.
void sort_filaments_along_direction(Knot& knot, const Point& direction) {
    print_printf("dir %f %f %f\n", direction.x, direction.y, direction.z);
    for (Filament& f : knot.filaments) f.sort_key = point_dot(filament_centre(f), direction);
    sort_by_cached_key(knot);
}

// Position i gets the key (k + i) mod n, so the filament at i moves to (i + k) mod n.
// Shifts of any size rotate (the key is a true modulo).
bool rotate_filament_order(Knot& knot, int k) {
    const long long n = (long long)knot.filaments.size();
    if (k == 0 || n == 0) return true;
    long long i = 0;
    for (Filament& f : knot.filaments) {
        // Adding 22 * n makes moderate negative shifts positive before the remainder is taken; the
        // test below catches larger ones. With n = 5 and k = -7 the first filament gets (-7 + 0 +
        // 110) % 5 = 3, and with k = -121 it gets -11 % 5 = -1, corrected to 4.
        long long key = ((long long)k + i + 22 * n) % n;
        if (key < 0) key += n;
        f.sort_key = (double)key;
        ++i;
    }
    sort_by_cached_key(knot);
    return true;
}

void knot_bounding_box(Point& max_out, Point& min_out, const Knot& knot) {
    // The box starts inside out so that the first vertex replaces both corners. A knot without
    // vertices keeps these values, and a maximum below the minimum tells the caller that the box
    // is empty.
    max_out = Point{-1e9, -1e9, -1e9};
    min_out = Point{1e9, 1e9, 1e9};
    for (const Filament& f : knot.filaments)
        for (const Vertex& v : f.vertices) {
            point_max(max_out, max_out, v.position);
            point_min(min_out, min_out, v.position);
        }
}

void reverse_filament_directions(Knot& knot) {
    for (Filament& f : knot.filaments) reverse_filament(f);
}

// Walks the list from the front, so the cost grows with i. The index must have passed index_valid,
// because stepping beyond the end is undefined.
static std::list<Filament>::iterator filament_at(Knot& knot, int i) {
    return std::next(knot.filaments.begin(), i);
}

static bool index_valid(const Knot& knot, int i) { return i >= 0 && i < (int)knot.filaments.size(); }

bool swap_filaments(Knot& knot, int i, int j) {
    if (!index_valid(knot, i) || !index_valid(knot, j)) return false;
    // The values trade places while the list nodes stay put, so an iterator held to position i now
    // sees the other filament. No renumbering follows.
    if (i != j) std::swap(*filament_at(knot, i), *filament_at(knot, j));
    return true;
}

bool keep_only_filament(Knot& knot, int i) {
    if (!index_valid(knot, i)) return false;
    if (knot.filaments.size() > 1) {
        std::list<Filament> kept;
        // Splicing moves the node without copying the filament. After the swap, kept holds the
        // unwanted filaments and destroys them when it goes out of scope.
        kept.splice(kept.end(), knot.filaments, filament_at(knot, i));
        knot.filaments.swap(kept);
        renumber_filaments(knot);
    }
    return true;
}

// One counter is passed through all the filaments, so that vertex numbers can run on across the
// knot instead of restarting in each filament.
void renumber_filaments(Knot& knot) {
    int counter = 0, position = 0;
    for (Filament& f : knot.filaments) {
        number_vertices(f, counter);
        f.number = position++;
    }
}

// Later filaments move down one position and nothing is renumbered, so a caller deleting several
// by index should start with the highest.
bool delete_filament(Knot& knot, int i) {
    if (!index_valid(knot, i)) return false;
    knot.filaments.erase(filament_at(knot, i));
    return true;
}

bool filament_indices_valid(const Knot& knot, int i, int j) {
    return i != j && index_valid(knot, i) && index_valid(knot, j);
}

void set_filament_marks(Knot& knot, int value) {
    for (Filament& f : knot.filaments) f.mark = value;
}

bool remove_filaments_with_mark(Knot& knot, int mark) {
    if (knot.filaments.empty()) return false;
    const size_t before = knot.filaments.size();
    knot.filaments.remove_if([&](const Filament& f) { return f.mark == mark; });
    // The size comparison tells whether anything matched, so an unused mark gives false.
    return knot.filaments.size() != before;
}

// ---- marking and cutting

static void report_marked(const Knot& knot, int mark, int count) {
    if (prm::verbose >= 3)
        print_printf("total edges marked in %s with %d is %d\n", knot.name.c_str(), mark, count);
}

void mark_all_edges(Knot& knot, int mark) {
    int count = 0;
    for (Filament& f : knot.filaments)
        count += mark_filament_edges_where(
            f, [](const Edge&) { return true; }, mark);
    report_marked(knot, mark, count);
}

// The predicate receives each edge by value, so it can inspect an edge but not change the knot.
void mark_edges_where(Knot& knot, const std::function<bool(Edge)>& pred, int mark) {
    int count = 0;
    for (Filament& f : knot.filaments)
        count += mark_filament_edges_where(
            f, [&](const Edge& e) { return pred(e); }, mark);
    report_marked(knot, mark, count);
}

// The range is applied to each filament afresh, not to a running edge count over the knot.
void mark_edges_in_filaments(Knot& knot, int start, int length, int mark) {
    if (length == 0) return;
    for (Filament& f : knot.filaments) mark_edge_range(f, start, length, mark);
}

void swap_edge_marks(Knot& knot, int m1, int m2) {
    for (Filament& f : knot.filaments)
        for (Edge& e : f.edges) {
            // The else matters: with two separate tests an edge changed from m1 to m2 would be
            // changed straight back.
            if (e.mark == m1)
                e.mark = m2;
            else if (e.mark == m2)
                e.mark = m1;
        }
}

int cut_marked_edges(Knot& knot, int mark) {
    if (prm::verbose >= 3) print_printf(">>>>>>>>>>>!!! cutting  %s with mark %d\n", knot.name.c_str(), mark);
    std::list<Filament> result;
    int total = 0;
    for (Filament& f : knot.filaments) {
        int count = 0;
        std::list<Filament> pieces = cut_filament_at_marks(f, mark, count);
        total += count;
        // With nothing cut, the original filament is moved over whole and the pieces are dropped,
        // so it keeps all its fields.
        if (count == 0) {
            result.push_back(std::move(f));
            continue;
        }
        // The pieces keep the look of the component they came from.
        for (Filament& piece : pieces) {
            piece.colour = f.colour;
            piece.component = f.component;
        }
        // The pieces take the place of their source filament, so the order of the components is
        // kept.
        result.splice(result.end(), pieces);
    }
    // The old filaments, some of them moved from, end up in result and are destroyed on return.
    // Renumbering has to follow the swap because it works on the knot's own list.
    knot.filaments.swap(result);
    renumber_filaments(knot);
    if (prm::verbose >= 3) print_output_string(describe_knot(knot));
    if (prm::verbose >= 2) print_printf("total number cut in %s is %d\n", knot.name.c_str(), total);
    return total;
}

// ---- edge pairs

int for_each_edge_pair_in_filament(const Filament& a, const EdgePairFunction& fn) {
    const size_t n = a.edges.size();
    // These filaments have no two edges without a common vertex. An open one with 3 edges still
    // has one such pair, its first and last.
    if (n <= 2 || (a.closed && n == 3)) return 0;
    int calls = 0;
    for (auto i = a.edges.begin(); i != a.edges.end(); ++i)
        for (auto j = i; j != a.edges.end(); ++j) {
            if (edge_number(*i) == edge_number(*j)) continue;
            // Edges that share a vertex are adjacent and are skipped; the second test catches the
            // closing edge against the first. A closed square numbered 0 to 3 leaves edges 0-1
            // with 2-3 and 1-2 with 3-0, so two calls are made. Duplicate vertex numbers would
            // hide valid pairs.
            if (i->end_vertex.number == j->start_vertex.number) continue;
            if (i->start_vertex.number == j->end_vertex.number) continue;
            fn(*i, *j);
            ++calls;
        }
    return calls;
}

// No adjacency test is made here, so filaments of 3 and 4 edges give 12 calls.
int for_each_edge_pair_of_filaments(const Filament& a, const Filament& b, const EdgePairFunction& fn) {
    int calls = 0;
    for (const Edge& e1 : a.edges)
        for (const Edge& e2 : b.edges) {
            fn(e1, e2);
            ++calls;
        }
    return calls;
}

// A filament paired with itself (or a copy of itself) gives its distinct non-adjacent
// pairs, or nothing when it is too short to have any.
int for_each_edge_pair_in_knot(const Knot& knot, const EdgePairFunction& fn) {
    int calls = 0;
    // The inner loop starts at a itself, so two filaments meet once, not in both orders, and each
    // also meets itself.
    for (auto a = knot.filaments.begin(); a != knot.filaments.end(); ++a)
        for (auto b = a; b != knot.filaments.end(); ++b) {
            if (a->serial == b->serial)
                calls += for_each_edge_pair_in_filament(*a, fn);
            else
                calls += for_each_edge_pair_of_filaments(*a, *b, fn);
        }
    return calls;
}

// ---- description

std::string describe_knot(const Knot& knot) {
    std::string text = knot.name + ": number of filaments is " + std::to_string(knot.filament_count()) + "\n";
    for (const Filament& f : knot.filaments) {
        const int n = edge_count(f);
        text += f.name + "(" + std::to_string(f.number) + "): " + std::to_string(n) + " edge" +
                (n == 1 ? "" : "s");
        text += f.closed ? ", closed" : ", open";
        if (n > 0) {
            const int from = f.edges.front().start_vertex.number;
            // The last edge of a closed filament ends at the first vertex again, so its start is
            // the highest new vertex: a square numbered 0 to 3 reads "from 0 to 3".
            const int to = f.closed ? f.edges.back().start_vertex.number : f.edges.back().end_vertex.number;
            text += ", vertices from " + std::to_string(from) + " to " + std::to_string(to);
        } else if (!f.vertices.empty()) {
            text += ", vertices from " + std::to_string(f.vertices.front().number) + " to " +
                    std::to_string(f.vertices.back().number);
        }
        text += "\n";
    }
    return text;
}

// ---- whole-knot reworking and measures

void respace_filaments(Knot& knot, double x) {
    for (Filament& f : knot.filaments) respace_filament(f, x);
    renumber_filaments(knot);
}

bool drop_short_edges_in_knot(Knot& knot, double x) {
    bool changed = false;
    // The |= does not short-circuit, so the remaining filaments are still processed after the
    // first change. The next two functions depend on the same thing.
    for (Filament& f : knot.filaments) changed |= drop_short_edges(f, x);
    return changed;
}

bool merge_edges_below_angle_in_knot(Knot& knot, double angle) {
    bool changed = false;
    for (Filament& f : knot.filaments) changed |= merge_edges_by_angle(f, angle);
    return changed;
}

bool corner_filaments_in_knot(Knot& knot) {
    bool changed = false;
    for (Filament& f : knot.filaments) changed |= split_at_neighbour_lines(f);
    return changed;
}

// Unlike respace_filaments, this does not call renumber_filaments.
void subdivide_edges_in_knot(Knot& knot, int n) {
    for (Filament& f : knot.filaments) subdivide_edges(f, n);
}

double knot_length(const Knot& knot) {
    double sum = 0;
    for (const Filament& f : knot.filaments) sum += filament_length(f);
    return sum;
}

int knot_edge_count(const Knot& knot) {
    int sum = 0;
    for (const Filament& f : knot.filaments) sum += edge_count(f);
    return sum;
}

int knot_vertex_count(const Knot& knot) {
    int sum = 0;
    for (const Filament& f : knot.filaments) sum += f.vertex_count();
    return sum;
}

// ---- open ends

std::list<Vertex> open_ends_near_point(const Knot& knot, const EndSearchReference& ref) {
    std::list<Vertex> ends;
    for (const Filament& f : knot.filaments) {
        // Closed filaments have no ends and empty ones have no vertex to return. A filament with
        // vertices but no edges still contributes two entries.
        if (f.closed || (f.edges.empty() && f.vertices.empty())) continue;
        ends.push_back(filament_start_vertex(f));
        ends.push_back(filament_end_vertex(f));
    }
    current_end_reference = ref;
    const Point& p = ref.point;
    ends.sort([&](const Vertex& a, const Vertex& b) {
        return point_distance(a.position, p) < point_distance(b.position, p);
    });
    // The list is sorted by distance at this point, so cutting it to four keeps the nearest ends.
    // One filament can supply both of its ends.
    if (ends.size() > 4) ends.resize(4);
    // Angles about the point, measured from the direction given by the reference angle.
    const double turn = M_PI / 2 - ref.angle;
    const double c = std::cos(turn), s = std::sin(turn);
    auto angle_of = [&](const Vertex& v) {
        const double x = v.position.x - p.x, y = v.position.y - p.y;
        return std::atan2(x * s + y * c, x * c - y * s);
    };
    ends.sort([&](const Vertex& a, const Vertex& b) { return angle_of(a) < angle_of(b); });
    return ends;
}

std::list<std::vector<int>> find_four_ends_around_points(const Knot& knot,
                                                         const std::list<EndSearchReference>& references) {
    std::list<std::vector<int>> groups;
    for (const EndSearchReference& ref : references) {
        std::list<Vertex> ends = open_ends_near_point(knot, ref);
        // A reference with fewer than four ends adds no group, so positions in the result need not
        // match positions in references.
        if (ends.size() != 4) continue;
        std::vector<int> group;
        for (const Vertex& v : ends) group.push_back(v.number);
        groups.push_back(group);
    }
    return groups;
}

// ---- interpolation and distance

// Every filament must agree in edge count and closure: the configuration strings alone
// show only the first nine filaments.
bool interpolate_knots(Knot& out, const Knot& a, const Knot& b, double t) {
    // All three knots are checked before the first write, so a mismatch leaves out unchanged, and
    // the loops below can step their iterators together without end tests.
    if (!knots_same_configuration(a, b) || !knots_same_configuration(out, a)) {
        print_printf("mismatched configurations: %s %s %s\n", knot_configuration_string(a).c_str(),
                     knot_configuration_string(b).c_str(), knot_configuration_string(out).c_str());
        return false;
    }
    // A t outside 0 to 1 is reported only in debug mode and is still used, which extrapolates:
    // between 2 and 6, t = 0.25 gives 3 and t = 1.5 gives 8.
    if (prm::Debug && (t < 0 || t > 1)) print_printf("p = %.3f\n", t);
    auto fa = a.filaments.begin(), fb = b.filaments.begin();
    for (Filament& fo : out.filaments) {
        auto ea = fa->edges.begin(), eb = fb->edges.begin();
        for (Edge& eo : fo.edges) {
            point_lerp(eo.start_vertex.position, ea->start_vertex.position, eb->start_vertex.position, t);
            // The end is written as well as the start, because the last point of an open filament
            // is the start of no edge.
            point_lerp(eo.end_vertex.position, ea->end_vertex.position, eb->end_vertex.position, t);
            ++ea;
            ++eb;
        }
        ++fa;
        ++fb;
    }
    return true;
}

double knot_distance_same_configuration(const Knot& a, const Knot& b) {
    if (!knots_same_configuration(a, b)) {
        report_message("!other knot must have the same filament configuration");
        // Matching knots can also give 0, so a caller that must tell the cases apart should check
        // the configurations first.
        return 0;
    }
    double sum = 0;
    auto fb = b.filaments.begin();
    for (const Filament& fa : a.filaments) {
        // A copy is passed, so b stays unchanged whatever filament_distance does with its second
        // argument.
        Filament copy = *fb++;
        sum += filament_distance(fa, copy);
    }
    return sum;
}
