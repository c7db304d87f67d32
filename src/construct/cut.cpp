/*
 * Cuts marked edges out of the link or removes marked components, working on a knot beside it.
 * cut_command_worker and reap_components both load the workspace with load_workspace_from_link,
 * mark it, and write it back with workspace_to_link only if something changed. The load records
 * the old bead of each vertex serial, and the write-back uses that record to carry bead data and
 * renumber the holders of bead numbers. The region options share cut_mode, which outlives the
 * command. cut_component_at_bead edits the component table directly and calls the reaper only for
 * pieces that are too short.
 */
#include "construct/cut.h"

#include "construct/holder_points.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "construct/component_order.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/reset.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot_ops.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"
#include "model/store_room.h"
#include "model/workspace.h"
#include "physics/crossing_list.h"
#include "physics/crossings.h"
#include "render/component_colours.h"

using namespace construct;

namespace construct {
// Indexes kCutModeNames and equals the offset of a region word from kCutInside, so the names, the
// enum and marked_in_mode must keep the same order.
int cut_mode = 0;
}  // namespace construct

namespace {

const char* const kCutModeNames[] = {"in | inside", "out | outside", "span | spanning", "spin", "spout"};
constexpr int kCutMark = 1;
constexpr int kMaxSearchedPlanes = 100000;

void reset_cut_mode() { cut_mode = 0; }

// Whether an edge with ends inside (a) and (b) is marked in the mode.
bool marked_in_mode(int mode, bool a, bool b) {
    // An edge with one end inside and one outside is marked by span, spin and spout, but not by in
    // or out. Spin asks for at least one end inside, spout for at least one outside.
    switch (mode) {
        case 0: return a && b;
        case 1: return !a && !b;
        case 2: return a != b;
        case 3: return a || b;
        default: return !a || !b;
    }
}

// Marks the workspace's edges by a region test of their ends (or midpoints).
template <class Inside>
void mark_region(Knot& knot, int mode, bool midpoints, Inside inside) {
    mark_edges_where(
        knot,
        [&](Edge e) {
            const Point& s = e.start_vertex.position;
            const Point& t = e.end_vertex.position;
            if (midpoints) {
                Point m;
                point_midpoint(m, s, t);
                const bool in = inside(m);
                // One test stands for both ends, so with midpoints span marks nothing, spin acts
                // as in and spout as out.
                return marked_in_mode(mode, in, in);
            }
            return marked_in_mode(mode, inside(s), inside(t));
        },
        kCutMark);
}

void mark_plane(Knot& knot, const Point& q, const Point& n) {
    if (prm::verbose >= 2)
        print_printf("cutting at plane %0.2f,%0.2f,%0.2f with normal %0.2f,%0.2f,%0.2f\n", q.x, q.y, q.z, n.x,
                     n.y, n.z);
    mark_region(knot, cut_mode, false, [&](const Point& p) {
        Point d;
        point_subtract(d, p, q);
        // Inside is the side the normal points away from, and a point on the plane counts as
        // outside. Only the sign matters, so the normal needs no unit length. For q at x = 2 and
        // normal (1, 0, 0), a point at x = 1 gives -1 and is inside.
        return point_dot(d, n) < 0;
    });
}

bool letters_only_xyz(const char* w) {
    // Without this an empty word would pass the loop and count as a set of letters.
    if (!w[0]) return false;
    for (const char* c = w; *c; c++)
        if (!std::strchr("xyzXYZ", *c)) return false;
    return true;
}

// Old bead of each vertex serial, taken while the workspace still holds the link.
std::unordered_map<int, int> bead_of_serial;

void remember_bead_numbers(const Knot& knot) {
    bead_of_serial.clear();
    for (const Filament& f : knot.filaments)
        for (const Vertex& v : f.vertices) bead_of_serial[v.serial] = v.number;
}

// The link into the workspace knot, its filaments renumbered, the old bead of every
// vertex remembered.
Knot& load_workspace_from_link() {
    Knot& knot = model::workspace_knot;
    // The workspace outlives a command, so whatever an earlier edit left there goes before the
    // link is loaded.
    knot = Knot();
    scene_to_knot(knot);
    renumber_filaments(knot);
    remember_bead_numbers(knot);
    return knot;
}

int old_bead(const Vertex& v) {
    const auto it = bead_of_serial.find(v.serial);
    // -1 stands for a vertex that was not in the link at load time.
    return it == bead_of_serial.end() ? -1 : it->second;
}

// Beads a filament becomes in the store (see knot_to_scene), by their old numbers.
void append_old_beads(const Filament& f, std::vector<int>& beads) {
    // A filament without edges is a single bead. Otherwise each edge gives its start, and an open
    // filament adds its far end: 5 edges are 5 beads when closed and 6 when open. The order has to
    // match the one knot_to_scene writes, because workspace_to_link pairs the two lists by index.
    if (f.edges.empty()) {
        if (!f.vertices.empty()) beads.push_back(old_bead(f.vertices.front()));
        return;
    }
    for (const Edge& e : f.edges) beads.push_back(old_bead(e.start_vertex));
    if (!f.closed) beads.push_back(old_bead(f.edges.back().end_vertex));
}

// The workspace replaces the link; every surviving bead keeps its data and the holders
// of bead numbers follow.
void workspace_to_link(const Knot& knot) {
    std::vector<int> old_beads;
    for (const Filament& f : knot.filaments) append_old_beads(f, old_beads);
    // Read before knot_to_scene replaces the link and its count, since the renumbering needs one
    // entry for each old bead.
    const int old_count = model::bead_count;
    if (!knot_to_scene(knot)) return;
    // If beads 0 to 2 of 6 were removed, the sources are 3, 4, 5 and old_to_new is -1, -1, -1, 0,
    // 1, 2.
    BeadRenumbering old_to_new(static_cast<size_t>(old_count), -1);
    std::vector<BeadDataSource> sources;
    // When the counts differ, entry k cannot be matched with bead k. No data is carried then, and
    // the holders are told that every old bead is gone.
    const bool traced = static_cast<int>(old_beads.size()) == model::bead_count;
    for (int k = 0; traced && k < model::bead_count; k++) {
        const int b = old_beads[k];
        const bool known = b >= 0 && b < old_count;
        sources.push_back({known ? b : -1, -1, 0.0});
        if (known) old_to_new[b] = k;
    }
    if (traced) carry_bead_data(sources);
    notify_bead_renumbering(old_to_new);
    reset_after_edit();
    spread_component_hues();
    prm::locdirty = 1;
    prm::dirty = 1;
}

// The `2sap` plane search: the first half-integer x plane that some edge spans.
void mark_first_spanned_x_plane(Knot& knot) {
    Point hi, lo;
    knot_bounding_box(hi, lo, knot);
    print_printf("%f %f %f   %f %f %f\n", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
    // planes one apart, at most kMaxSearchedPlanes of them (and none once adding 1
    // no longer moves x)
    int planes = 0;
    // The planes are counted from the low side of the box: from 0 to 3 they stand at 0.5, 1.5 and
    // 2.5.
    for (double x = lo.x + 0.5; x < hi.x && x + 1.0 != x && planes < kMaxSearchedPlanes; x += 1.0, planes++) {
        print_printf("%.1f ", x);
        bool any = false;
        mark_edges_where(
            knot,
            [&](Edge e) {
                const double a = e.start_vertex.position.x, b = e.end_vertex.position.x;
                // fmin and fmax let the edge run either way. An edge with an end exactly on the
                // plane does not span it.
                const bool spans = std::fmin(a, b) < x && x < std::fmax(a, b);
                any |= spans;
                return spans;
            },
            kCutMark);
        // Stopping here keeps the cut to one plane, since later planes would add marks of their
        // own.
        if (any) break;
    }
    print_output_text("\n");
}

// The crossings of the z projection (the constructions' crossing list, whatever the
// projection setting), each marking the edges wholly inside a vertical cylinder of
// radius r about it (only crossing `only` when it is >= 0).
void mark_crossings(Knot& knot, double r, int only) {
    std::vector<CrossingListNode> crossings;
    if (!build_crossing_list(crossings)) {
        // Only this option is given up: the command goes on with its next word and still cuts the
        // edges marked so far.
        report_message("!operation failed for reasons unknown (but time will tell)");
        return;
    }
    std::vector<Point> centres;
    std::vector<HolderPoint> points;
    // An index past the last crossing selects nothing, so no edge is marked and the slot receives
    // an empty list.
    for (size_t id = 0; id < crossings.size(); id++)
        if (only < 0 || (int)id == only) {
            centres.push_back(crossings[id].point);
            points.push_back(HolderPoint{crossings[id].point, crossings[id].label_angle, crossings[id].sign});
        }
    // the crossings cut at go on to the tangle-holder placement (`tholder auto`, `oauto`)
    if (construct::holder_points_slot) construct::holder_points_slot(points);
    // Mode 0 is passed in place of cut_mode, so an earlier `spin` or `out` has no influence on
    // crossings.
    for (const Point& centre : centres)
        mark_region(knot, 0, false, [&](const Point& p) {
            const double dx = p.x - centre.x, dy = p.y - centre.y;
            return dx * dx + dy * dy < r * r;
        });
}

int filament_beads(const Filament& f) {
    // Has to agree with append_old_beads, so that the sizes reap compares are the bead counts the
    // link will have.
    if (!f.edges.empty()) return static_cast<int>(f.edges.size()) + (f.closed ? 0 : 1);
    return f.vertices.empty() ? 0 : 1;
}

}  // namespace

namespace {

// The option words of `cut` (whole words, case-sensitive). The region words come
// first as the region test they choose.
enum CutWord {
    kCutInside,
    kCutOutside,
    kCutSpanning,
    kCutSpin,
    kCutSpout,
    kCutLonger,
    kCutPieces,
    kCutZone,
    kCutSphere,
    kCutMsphere,
    kCutCylinder,
    kCutXings,
    kCutInvert,
    kCut2sap,
    kCutMode,
    kCutPlane,
    kCutLine,
};
// Whole-word matching is why short and long forms such as `in` and `inside` each have a row.
constexpr OptionMatch kWhole = OptionMatch::exact;
constexpr OptionRow<CutWord> kCutWords[] = {
    {"longer", kCutLonger, kWhole},     {"pieces", kCutPieces, kWhole},   {"zone", kCutZone, kWhole},
    {"sphere", kCutSphere, kWhole},     {"msphere", kCutMsphere, kWhole}, {"cylinder", kCutCylinder, kWhole},
    {"edge", kCutCylinder, kWhole},     {"xings", kCutXings, kWhole},     {"inside", kCutInside, kWhole},
    {"in", kCutInside, kWhole},         {"outside", kCutOutside, kWhole}, {"out", kCutOutside, kWhole},
    {"spanning", kCutSpanning, kWhole}, {"span", kCutSpanning, kWhole},   {"spin", kCutSpin, kWhole},
    {"spout", kCutSpout, kWhole},       {"invert", kCutInvert, kWhole},   {"2sap", kCut2sap, kWhole},
    {"2SAP", kCut2sap, kWhole},         {"mode", kCutMode, kWhole},       {"plane", kCutPlane, kWhole},
    {"line", kCutLine, kWhole},
};

}  // namespace

// Marks gather over all words and are cut only at the end, so an early return leaves the link as
// it was. A mode word takes effect at once, however, and a mode set before a bad word stays set.
void cut_command_worker(const CommandArgs& args) {
    static bool hook_added = false;
    if (!hook_added) {
        // Added on the first run only, before any word of the command can change cut_mode.
        hook_added = true;
        add_reset_hook(reset_cut_mode, "cut", kResetHookCut);
    }
    take_undo_snapshot();
    Knot& knot = load_workspace_from_link();
    mark_all_edges(knot, 0);
    auto bad_use = [] { report_message("!incorrect use of command"); };
    const int count = args.count();
    // Word k is the option; its numbers are words k + 1 ..., and k moves past the ones taken.
    for (int k = 1; k <= count; k++) {
        const char* w = args.word(k);
        // a word of the letters xyzXYZ is a set of half-spaces, not a table word
        if (letters_only_xyz(w)) {
            if (!args.numbers_after(k, 1)) {
                report_formatted("!expecting `%s' to be followed by a number", w);
                return bad_use();
            }
            const double v = args.real(++k);
            // One number serves every letter: `xy 2` marks by the plane x = 2 and then by y = 2. A
            // small letter has x < 2 as its inside, a capital has x > 2.
            for (const char* c = w; *c; c++) {
                const double sign = std::islower(static_cast<unsigned char>(*c)) ? 1.0 : -1.0;
                const char axis = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
                Point q{}, n{};
                (axis == 'x' ? q.x : axis == 'y' ? q.y : q.z) = v;
                (axis == 'x' ? n.x : axis == 'y' ? n.y : n.z) = sign;
                mark_plane(knot, q, n);
            }
            continue;
        }
        if (args.kind(k) == kKindInteger) {
            // A bare integer marks the edge that starts at that bead, so 4 cuts between bead 4 and
            // its successor. The last bead of an open component starts no edge, so its number
            // marks nothing.
            const int n = args.integer(k);
            mark_edges_where(
                knot, [n](Edge e) { return e.start_vertex.number == n; }, kCutMark);
            continue;
        }
        const std::optional<CutWord> option = args.option(k, kCutWords, "!unknown option `%s'");
        if (!option) return;
        switch (*option) {
            case kCutLonger: {
                if (!args.numbers_after(k, 1)) return bad_use();
                const double length = args.real(++k);
                if (prm::verbose >= 2) print_printf("cutting edges longer than %f \n", length);
                mark_edges_where(
                    knot,
                    [length](Edge e) {
                        return point_distance(e.start_vertex.position, e.end_vertex.position) > length;
                    },
                    kCutMark);
                break;
            }
            case kCutPieces: {
                if (!args.numbers_after(k, 1)) return bad_use();
                const int pieces = args.integer(++k);
                if (pieces <= 1) {
                    report_formatted_int("!unreasonable value of %d for number of pieces", pieces);
                    break;
                }
                // The count is that of the whole link, not of one component. 100 beads in 4 pieces
                // give 25, and the edges starting at beads 0, 25, 50 and 75 are marked. More
                // pieces than beads give 0, which must be refused before it is used as a divisor.
                const int every = model::bead_count / pieces;
                if (prm::verbose >= 2)
                    print_printf("cutting into %d pieces (%d, %d)\n", pieces, model::bead_count, every);
                if (every < 1) {
                    report_message("!something bad happened");
                    break;
                }
                mark_edges_where(
                    knot, [every](Edge e) { return e.start_vertex.number % every == 0; }, kCutMark);
                break;
            }
            case kCutZone:
                if (!args.numbers_after(k, 2)) return bad_use();
                mark_edges_in_filaments(knot, args.integer(k + 1), args.integer(k + 2), kCutMark);
                k += 2;
                break;
            case kCutSphere:
            case kCutMsphere: {
                if (!args.numbers_after(k, 1)) return bad_use();
                const double r = args.real(++k);
                Point centre{};
                // The centre needs all three numbers. In `sphere 5 1 2` it stays at the origin,
                // and 1 and 2 are then read as bead numbers.
                if (args.numbers_after(k, 3)) {
                    centre = Point{args.real(k + 1), args.real(k + 2), args.real(k + 3)};
                    k += 3;
                }
                const bool mids = *option == kCutMsphere;
                if (prm::verbose >= 2)
                    print_printf("cutting sphere radius %f at %f,%f,%f using %s", r, centre.x, centre.y,
                                 centre.z, mids ? "mids\n" : "ends\n");
                mark_region(knot, cut_mode, mids,
                            [&](const Point& p) { return point_distance(p, centre) < r; });
                break;
            }
            case kCutCylinder: {
                if (!args.numbers_after(k, 1)) return bad_use();
                const double r = args.real(++k);
                double x = 0, y = 0;
                if (args.numbers_after(k, 2)) {
                    x = args.real(k + 1);
                    y = args.real(k + 2);
                    k += 2;
                }
                if (prm::verbose >= 2) print_printf("cutting cylinder radius %f at %f,%f\n", r, x, y);
                mark_region(knot, cut_mode, false, [&](const Point& p) {
                    // The axis is parallel to z, so z plays no part. Squares are compared, which
                    // makes the sign of r irrelevant.
                    return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) < r * r;
                });
                break;
            }
            case kCutXings: {
                if (!args.numbers_after(k, 1)) return bad_use();
                const double r = args.real(++k);
                int only = -1;
                // A number straight after the radius is taken as a crossing index, so a bead
                // number to cut at has to come before `xings` or after another option.
                if (args.numbers_after(k, 1)) only = args.integer(++k);
                mark_crossings(knot, r, only);
                break;
            }
            case kCutInside:
            case kCutOutside:
            case kCutSpanning:
            case kCutSpin:
            // Holds for the region words that follow, in this command and in later ones. Words
            // already handled keep the marks they made.
            case kCutSpout: cut_mode = *option - kCutInside; break;
            // Works on the marks as they stand at this word, so the options before it are inverted
            // and those after it are not.
            case kCutInvert: swap_edge_marks(knot, 0, kCutMark); break;
            case kCut2sap:
                // The plane search has its own spanning test. The mode set here is for what
                // follows, and it remains after the command.
                cut_mode = kCutSpanning - kCutInside;
                mark_first_spanned_x_plane(knot);
                break;
            case kCutMode: print_printf("current cut mode is `%s'\n", kCutModeNames[cut_mode]); break;
            case kCutPlane: {
                Point q{}, n{};
                // Six numbers are tried first because they would also satisfy the test for three.
                // Six give a point and a normal, three a normal to a plane through the origin.
                if (args.numbers_after(k, 6)) {
                    q = Point{args.real(k + 1), args.real(k + 2), args.real(k + 3)};
                    n = Point{args.real(k + 4), args.real(k + 5), args.real(k + 6)};
                    k += 6;
                } else if (args.numbers_after(k, 3)) {
                    n = Point{args.real(k + 1), args.real(k + 2), args.real(k + 3)};
                    k += 3;
                } else {
                    return bad_use();
                }
                mark_plane(knot, q, n);
                break;
            }
            case kCutLine: {
                if (!args.numbers_after(k, 4)) return bad_use();
                const Point p1{args.real(k + 1), args.real(k + 2), 0},
                    p2{args.real(k + 3), args.real(k + 4), 0};
                k += 4;
                Point d, u, n;
                point_subtract(d, p2, p1);
                // Equal points give no direction, so they are refused before the vector is scaled
                // to unit length.
                if (point_length(d) == 0) return bad_use();
                point_unit(u, d);
                // The plane stands upright on the line, with its inside to the left of the way
                // from p1 to p2. From (0, 0) to (1, 0) the normal is (0, -1, 0), so points with y
                // > 0 are inside.
                point_cross(n, u, Point{0, 0, 1});
                mark_plane(knot, p1, n);
                break;
            }
        }
    }
    // With no edge cut the workspace is dropped, and the link keeps its bead numbers and data.
    if (cut_marked_edges(knot, kCutMark) > 0) workspace_to_link(knot);
}

void reap_components(ReapWhich which, int size) {
    if (model::component_count == 0) {
        print_output_text("nothing to reap\n");
        return;
    }
    take_undo_snapshot();
    if (which == ReapWhich::all) {
        execute_command_string("delete all");
        return;
    }
    Knot& knot = load_workspace_from_link();
    set_filament_marks(knot, 0);
    auto mark_where = [&](auto pred) {
        for (Filament& f : knot.filaments)
            if (pred(f)) f.mark = kCutMark;
    };
    switch (which) {
        case ReapWhich::open: mark_where([](const Filament& f) { return !f.closed; }); break;
        case ReapWhich::closed: mark_where([](const Filament& f) { return f.closed; }); break;
        case ReapWhich::larger_than:
            // Both size tests are strict: with size 10 a component of exactly 10 beads stays.
            mark_where([&](const Filament& f) { return filament_beads(f) > size; });
            break;
        // `all` has already returned above, and the label only completes the switch.
        case ReapWhich::all:
        case ReapWhich::smaller_than:
            mark_where([&](const Filament& f) { return filament_beads(f) < size; });
            break;
    }
    if (remove_filaments_with_mark(knot, kCutMark)) workspace_to_link(knot);
}

void cut_component_at_bead(int bead) {
    if (bead < 0 || bead >= model::bead_count) {
        report_formatted_int("!bad bead number (%d)", bead);
        return;
    }
    // Room for one more record is asked for before anything changes, so a refusal leaves the link
    // as it was.
    if (!reserve_construction_space(0, 1, false)) return;
    // Components hold ascending bead ranges, so the first one that does not end below the bead
    // contains it. The range check above guarantees that the search stops.
    int c = 0;
    while (model::component_table[c].last_bead < bead) c++;
    Component& k = model::component_table[c];
    // Cutting at bead 12 of a closed component 10 to 14 shifts by 10 - 13 = -3, which gives the
    // order 13, 14, 10, 11, 12. At bead 14 the shift is 0 and only the flag changes.
    if (k.closed) {
        take_undo_snapshot();
        // the bead after the given one comes first; the edge between them goes
        shift_component_beads(k.first_bead - model::bead_next[bead], c);
        model::component_table[c].closed = 0;
        prm::dirty = 1;
        reset_after_edit();
        return;
    }
    if (bead == k.last_bead) {
        report_message("!component already open at that point");
        return;
    }
    take_undo_snapshot();
    // Runs from the end down, so each record is copied before its slot is overwritten.
    for (int j = model::component_count; j > c + 1; j--)
        model::component_table[j] = model::component_table[j - 1];
    model::component_count++;
    Component& piece = model::component_table[c + 1];
    // The copy brings the old last bead along. An open component 0 to 9 cut at bead 3 becomes 0 to
    // 3 and 4 to 9, and no bead moves.
    piece = model::component_table[c];
    piece.name[0] = 0;
    piece.first_bead = bead + 1;
    piece.closed = 0;
    model::component_table[c].last_bead = bead;
    rebuild_neighbour_arrays();
    reset_after_edit();
    prm::dirty = 1;
    bool short_piece = false;
    // The whole link is checked, so a single-bead component that was there before the split is
    // reaped too.
    for (int j = 0; j < model::component_count; j++) short_piece |= component_bead_count(j) < 2;
    if (short_piece) reap_components(ReapWhich::smaller_than, 2);
}

namespace construct {
// Null until a receiver is set, and mark_crossings tests for that before it calls.
void (*holder_points_slot)(std::span<const HolderPoint> points) = nullptr;
}  // namespace construct

void set_holder_points_slot(void (*slot)(std::span<const HolderPoint> points)) {
    construct::holder_points_slot = slot;
}
