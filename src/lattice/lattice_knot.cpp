/*
 * Builds, places and checks knots made of unit edges on a cubic lattice. Components are rings of
 * linked edges, first collected as loose edges, then moved by bfacf_init_pool_and_lattice into a
 * fixed array of records reached through edge_pool. Slots below edge_count hold the live edges,
 * with the frozen ones in front, and the rest are spares; swapEdgesPool keeps slots and pool_index
 * in step. Stored starts are knot coordinates plus origin, and the occupancy byte of a vertex site
 * is 1. Code that moves edges must keep links, pool and occupancy in agreement, which the checks
 * at the end test.
 */
#include "lattice/lattice_knot.h"

#include <cstdlib>
#include <new>
#include <string>

#include "core/output.h"

using namespace lattice;

namespace lattice {
// The size is held in several forms that must agree, so change it through init_lattice_size. The
// total is a long long because a product of three sizes can outgrow an int.
int lattice_size_x = 256, lattice_size_y = 256, lattice_size_z = 256;
int lattice_size_slice = 256 * 256;
long long lattice_size_total = 256LL * 256 * 256;
IntPoint lattice_size = {256, 256, 256};
int clk_minedges = 0, clk_maxedges = 2000000000;
}  // namespace lattice

// Gives the index into direction_unit, or -1 when the step is none of the six unit steps, the zero
// step included.
int lattice::lattice_direction_of_step(const IntPoint& v) {
    for (int d = 0; d < 6; ++d)
        if (same_point(v, direction_unit[d])) return d;
    return -1;
}

// The absolute values must sum to exactly 1, so (0,0,-1) passes while (1,1,0) and (0,0,0) fail.
bool lattice::clk_check_increment(const IntPoint& v) {
    return std::abs(v.x) + std::abs(v.y) + std::abs(v.z) == 1;
}

// Writes one character without a terminator, and leaves out untouched when the step is not a unit
// step.
bool lattice::get_newsud_dir(char* out, const IntPoint& v) {
    int d = lattice_direction_of_step(v);
    if (d < 0) return false;
    *out = direction_name[d][0];
    return true;
}

// The step is a - b, so the direction found leads from b to a.
int lattice::lattice_direction_between(const IntPoint& a, const IntPoint& b) {
    return lattice_direction_of_step(point_minus(a, b));
}

// The edges plus 8 percent plus 108 spares, but at least kDefaultPoolSize: 1000000 edges ask for
// 1080108. The product is taken in long long because edges * 108 leaves the int range near 20
// million edges.
int lattice::lattice_pool_size(int edges) {
    long long wanted = (long long)edges * 108 / 100 + 108;
    return wanted > kDefaultPoolSize ? (int)wanted : kDefaultPoolSize;
}

// A knot's occupancy is allocated for the size in force when it is built, and nothing here resizes
// it. Set the size before building a knot and keep it while that knot is in use.
void lattice::init_lattice_size(int x, int y, int z) {
    lattice_size = {x, y, z};
    lattice_size_x = x;
    lattice_size_y = y;
    lattice_size_z = z;
    lattice_size_slice = x * y;
    lattice_size_total = (long long)x * y * z;
}

// Reaches only components added later, which copy these limits; clk_set_nedge_limit changes those
// already in a knot.
void lattice::clk_set_edge_limit(int min_edges, int max_edges) {
    clk_minedges = min_edges;
    clk_maxedges = max_edges;
}

// A negative id selects every component; an id that matches none changes nothing.
void lattice::clk_set_nedge_limit(CubicLatticeKnot& knot, int min_edges, int max_edges, int id) {
    for (_comp* c = knot.first_component; c; c = c->next)
        if (id < 0 || c->id == id) {
            c->min_edges = min_edges;
            c->max_edges = max_edges;
        }
}

// The component is owned by component_storage through a unique_ptr, so the reference and the list
// links stay good while more are added. Ids follow the order of adding.
_comp& lattice::add_component_to_knot(CubicLatticeKnot& knot) {
    knot.component_storage.push_back(std::make_unique<_comp>());
    _comp* c = knot.component_storage.back().get();
    c->min_edges = clk_minedges;
    c->max_edges = clk_maxedges;
    c->knot = &knot;
    c->id = knot.lattice_component_count++;
    c->prev = knot.last_component;
    if (knot.last_component)
        knot.last_component->next = c;
    else
        knot.first_component = c;
    knot.last_component = c;
    return *c;
}

// Puts the edge between the last and the first edge, so the ring is closed after each call. An
// edge that is no unit step is still added, with direction 0 as a filler, and reported by false;
// the closing edge of an open walk depends on this.
bool lattice::add_edge_to_knot(CubicLatticeKnot& knot, _comp& component, const IntPoint& from,
                               const IntPoint& to) {
    // Ring links and first_edge hold addresses of loose edges, so this container must not move its
    // elements as it grows.
    knot.loose_edges.emplace_back();
    _edge* e = &knot.loose_edges.back();
    e->step = point_minus(to, from);
    int d = lattice_direction_of_step(e->step);
    e->direction = d < 0 ? 0 : d;
    e->start = from;
    e->component = &component;
    if (component.first_edge) {
        e->prev = component.last_edge;
        e->next = component.first_edge;
        component.last_edge->next = e;
        component.first_edge->prev = e;
        component.last_edge = e;
    } else {
        component.first_edge = component.last_edge = e;
        e->prev = e->next = e;
    }
    ++component.edge_count;
    ++knot.edge_count;
    return d >= 0;
}

namespace {

void extend_box(IntPoint& min, IntPoint& max, const IntPoint& p) {
    int_point_min(min, min, p);
    int_point_max(max, max, p);
}

}  // namespace

LatticeKnotPtr lattice::bfacf_input_start_configuration(FILE* file) {
    return bfacf_input_start_configuration(file, false, kDefaultPoolSize);
}

LatticeKnotPtr lattice::bfacf_input_start_configuration(FILE* file, bool keep_position) {
    return bfacf_input_start_configuration(file, keep_position, kDefaultPoolSize);
}

// Reads one point per line. A line without three leading integers ends the current component, and
// several of them in a row do no more, since current is then null. The knot is dropped on a bad
// step, a lone point, too large an extent, too small a pool or a repeated site.
LatticeKnotPtr lattice::bfacf_input_start_configuration(FILE* file, bool keep_position, int pool_size) {
    auto knot = std::make_unique<CubicLatticeKnot>();
    IntPoint min, max, first, last;
    bool any_point = false;
    _comp* current = nullptr;
    int point_line = 0;
    int points_in_component = 0;
    bool single_point = false;
    // Closes the current component once: its last point joins its first, adjacent or not
    // (a gap makes it an open walk when the pool is built).
    auto close_component = [&]() {
        if (!current) return;
        if (points_in_component == 1) single_point = true;
        add_edge_to_knot(*knot, *current, last, first);
        current = nullptr;
    };
    std::string line;
    int c = 0;
    while (c != EOF) {
        line.clear();
        while ((c = std::fgetc(file)) != EOF && c != '\n') line.push_back((char)c);
        // A last line without a newline still has text in it and is processed; only an empty
        // remainder ends the loop here.
        if (c == EOF && line.empty()) break;
        IntPoint p;
        if (std::sscanf(line.c_str(), "%d%d%d", &p.x, &p.y, &p.z) != 3) {
            close_component();
            continue;
        }
        // Only lines that hold a point are counted, so the number in the error message does not
        // include separators.
        ++point_line;
        if (!any_point) {
            min = max = p;
            any_point = true;
        } else {
            extend_box(min, max, p);
        }
        if (!current) {
            current = &add_component_to_knot(*knot);
            first = last = p;
            points_in_component = 1;
            continue;
        }
        if (!add_edge_to_knot(*knot, *current, last, p)) {
            IntPoint d = point_minus(p, last);
            std::fprintf(stderr, "bad increment of (%d, %d, %d) seen on line #%d\n", d.x, d.y, d.z,
                         point_line);
            return nullptr;
        }
        last = p;
        ++points_in_component;
    }
    close_component();
    if (!any_point) return nullptr;
    if (single_point) {
        // A lone point has no edge once its gap is taken away.
        std::fprintf(stderr, "component of a single point seen\n");
        return nullptr;
    }
    // Has to come before the placement, which turns coordinates into array indexes without a range
    // test. With a size of 256 an extent of 253 passes and 254 is refused.
    if (max.x - min.x > lattice_size_x - 3 || max.y - min.y > lattice_size_y - 3 ||
        max.z - min.z > lattice_size_z - 3) {
        std::fprintf(stderr, " *** Knot has excessive extent in one or more dimensions\n");
        return nullptr;
    }
    // The same sum as in lattice_pool_size, so a pool sized there passes. 100 edges, closing edges
    // included, need 216.
    if ((long long)pool_size < (long long)knot->edge_count * 108 / 100 + 108) {
        std::fprintf(stderr, "poolsize too small\n");
        return nullptr;
    }
    if (!bfacf_init_pool_and_lattice(*knot, keep_position, pool_size, min, max)) return nullptr;
    // Two vertices on one site would share one occupancy byte, and the first move to
    // leave it would free the other: such a text is refused.
    bool repeated = false;
    IntPoint at;
    // init_lattice has left the sites at 1, so finding a 2 means that this walk has been there
    // already. Only the first meeting point is kept for the message.
    for_each_vertex(*knot, [&](const IntPoint& p) {
        unsigned char& site = site_at(*knot, p);
        if (site == 2 && !repeated) {
            repeated = true;
            at = point_minus(p, knot->origin);
        }
        site = 2;
    });
    mark_knot_sites(*knot);
    if (repeated) {
        std::fprintf(stderr, "knot meets itself at (%d, %d, %d)\n", at.x, at.y, at.z);
        return nullptr;
    }
    return knot;
}

// Moves the loose edges into the pool, places them on a fresh lattice and turns components that do
// not close into open walks. Memory is obtained before the knot is touched, so false leaves it as
// it was. More edges than pool_size end the program.
bool lattice::bfacf_init_pool_and_lattice(CubicLatticeKnot& knot, bool keep_position, int pool_size,
                                          const IntPoint& min_corner, const IntPoint& max_corner) {
    if (knot.edge_count > pool_size) {
        std::fprintf(stderr, "yikes! %d %d\n", knot.edge_count, pool_size);
        std::exit(11);
    }
    std::unique_ptr<_edge[]> records(new (std::nothrow) _edge[pool_size]);
    // The trailing parentheses zero the array, so sites start out empty.
    std::unique_ptr<unsigned char[]> occupancy(new (std::nothrow) unsigned char[lattice_size_total]());
    std::vector<_edge*> pool;
    try {
        pool.resize(pool_size);
    } catch (const std::bad_alloc&) {
        // The vector throws where the nothrow allocations return null; dropping the records sends
        // both kinds of failure through the one test below.
        records.reset();
    }
    if (!records || !occupancy) {
        report_message("!failed to get memory!");
        return false;
    }
    knot.recentre_allowed = 1;
    knot.pool_size = pool_size;
    // The components' edges move into consecutive records, each component from its
    // first edge on; the remaining records are the spares.
    int slot = 0;
    int number = 0;
    for (_comp* c = knot.first_component; c; c = c->next) {
        c->id = number++;
        _edge* e = c->first_edge;
        int first_slot = slot;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            _edge& r = records[slot];
            // The copy brings links to loose edges along, so both are replaced at once by record
            // addresses. A component of 4 edges from slot 4 on fills records 4 to 7, with 4's prev
            // at 7 and 7's next at 4.
            r = *e;
            r.prev = &records[slot == first_slot ? first_slot + c->edge_count - 1 : slot - 1];
            r.next = &records[i == c->edge_count - 1 ? first_slot : slot + 1];
            pool[slot] = &r;
            ++slot;
        }
        if (c->edge_count > 0) {
            c->first_edge = &records[first_slot];
            c->last_edge = &records[first_slot + c->edge_count - 1];
        }
    }
    knot.lattice_component_count = number;
    // Possible only now: the loop above was still following next through the loose edges.
    knot.loose_edges.clear();
    for (; slot < pool_size; ++slot) pool[slot] = &records[slot];
    for (int i = 0; i < pool_size; ++i) {
        pool[i]->pool_index = i;
        pool[i]->id = i;
    }
    knot.edge_records = std::move(records);
    knot.edge_pool = std::move(pool);
    knot.occupancy = std::move(occupancy);
    knot.frozen_count = 0;
    IntPoint centre;
    // A centre of zero makes the origin half the lattice size, so coordinates keep their place
    // relative to the lattice's middle. Otherwise the middle of the box goes there.
    if (keep_position)
        centre = {0, 0, 0};
    else
        int_point_midpoint(centre, min_corner, max_corner);
    init_lattice(knot, centre);
    for (_comp* c = knot.first_component; c; c = c->next) {
        // last_edge is the closing edge, so this compares the component's last point with its
        // first. One unit apart means a closed polygon, which needs nothing more.
        if (clk_check_increment(point_minus(c->first_edge->start, c->last_edge->start))) continue;
        // The closing edge spans the gap of an open walk: it goes back to the spares.
        _edge* gap = c->last_edge;
        gap->next->prev = gap->prev;
        gap->prev->next = gap->next;
        if (gap == c->first_edge)
            c->first_edge = gap->next;
        else
            c->last_edge = gap->prev;
        // The gap goes to the last live slot and the count then drops below it, which makes it a
        // spare. Swapping after the decrement would put it in the wrong slot.
        swapEdgesPool(knot, gap->pool_index, knot.edge_count - 1);
        --knot.edge_count;
        --c->edge_count;
        c->flags |= 1;
        // Both end edges go to the frozen front of the pool and are pinned as well. When the walk
        // has a single edge, the second freeze finds it frozen and does nothing.
        freeze_edge(knot, c->first_edge);
        freeze_edge(knot, c->last_edge);
        c->first_edge->pinned = 1;
        c->last_edge->pinned = 1;
        // No edge starts at the far end any more, so its site is reached through the end of the
        // last edge.
        site_at(knot, edge_end(c->last_edge)) = 1;
    }
    return true;
}

// Expects starts in knot coordinates and adds the new origin to them, so a second call without
// taking the old origin off would shift the knot twice. The centre lands on half the size: with
// 256 and a centre of 10 the origin is 118, and 10 goes to site 128. The result is always false.
bool lattice::init_lattice(CubicLatticeKnot& knot, const IntPoint& centre) {
    knot.origin = {lattice_size_x / 2 - centre.x, lattice_size_y / 2 - centre.y,
                   lattice_size_z / 2 - centre.z};
    knot.inner_bound = {lattice_size_x - 2, lattice_size_y - 2, lattice_size_z - 2};
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            e->start = point_plus(e->start, knot.origin);
            site_at(knot, e->start) = 1;
        }
    }
    return false;
}

// The box is in knot coordinates and taken over the edge starts; a knot without edges gives two
// zero corners.
void lattice::clk_get_extent(IntPoint& min_out, IntPoint& max_out, const CubicLatticeKnot& knot) {
    bool first = true;
    for (const _comp* c = knot.first_component; c; c = c->next) {
        const _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            IntPoint p = point_minus(e->start, knot.origin);
            if (first) {
                min_out = max_out = p;
                first = false;
            } else {
                extend_box(min_out, max_out, p);
            }
        }
    }
    if (first) min_out = max_out = {0, 0, 0};
}

// Differences of coordinates, not numbers of sites: a unit square in the xy plane gives 1, 1, 0.
void lattice::clk_bounding_box(int& dx, int& dy, int& dz, const CubicLatticeKnot& knot) {
    IntPoint min, max;
    clk_get_extent(min, max, knot);
    dx = max.x - min.x;
    dy = max.y - min.y;
    dz = max.z - min.z;
}

void lattice::set_knot_sites(CubicLatticeKnot& knot, unsigned char value) {
    for_each_vertex(knot, [&](const IntPoint& p) { site_at(knot, p) = value; });
}

void lattice::mark_knot_sites(CubicLatticeKnot& knot) { set_knot_sites(knot, 1); }

void lattice::clear_knot_sites(CubicLatticeKnot& knot) { set_knot_sites(knot, 0); }

// True means that the knot does not fit and was left alone; false means that it was moved.
bool lattice::recentre_knot_in_lattice(CubicLatticeKnot& knot) {
    IntPoint min, max;
    clk_get_extent(min, max, knot);
    if (max.x - min.x > knot.inner_bound.x || max.y - min.y > knot.inner_bound.y ||
        max.z - min.z > knot.inner_bound.z)
        return true;
    // The sites are found from the current starts, so they must be cleared before the starts
    // change; otherwise the old marks would stay behind.
    clear_knot_sites(knot);
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        // Back to knot coordinates, as init_lattice adds the new origin to whatever it finds.
        for (int i = 0; i < c->edge_count; ++i, e = e->next) e->start = point_minus(e->start, knot.origin);
    }
    IntPoint centre;
    int_point_midpoint(centre, min, max);
    init_lattice(knot, centre);
    // init_lattice marks edge starts only, so the far end of an open walk needs its own mark.
    for (_comp* c = knot.first_component; c; c = c->next)
        if (c->open_walk()) site_at(knot, edge_end(c->last_edge)) = 1;
    return false;
}

// Keeps the rule that the edge in slot k has pool_index k. Equal slots change nothing.
void lattice::swapEdgesPool(CubicLatticeKnot& knot, int i, int j) {
    _edge* a = knot.edge_pool[i];
    _edge* b = knot.edge_pool[j];
    knot.edge_pool[i] = b;
    knot.edge_pool[j] = a;
    b->pool_index = i;
    a->pool_index = j;
}

// Unlinks the edge and makes it the first spare: with 10 edges, one in slot 3 trades places with
// slot 9 and the count becomes 9. The edge should not be frozen, since the swap would bring
// another edge into the frozen slots. Occupancy is left to the caller.
void lattice::release_edge(CubicLatticeKnot& knot, _comp& component, _edge* edge) {
    edge->prev->next = edge->next;
    edge->next->prev = edge->prev;
    if (edge == component.first_edge)
        component.first_edge = edge->next;
    else if (edge == component.last_edge)
        component.last_edge = edge->prev;
    swapEdgesPool(knot, edge->pool_index, knot.edge_count - 1);
    --knot.edge_count;
    --component.edge_count;
}

// Frozen edges fill slots 0 to frozen_count - 1. With 2 frozen, freezing slot 7 swaps it with slot
// 2 and the count becomes 3; a slot already in front is left alone.
void lattice::freeze_edge_slot(CubicLatticeKnot& knot, int slot) {
    if (slot < knot.frozen_count) return;
    swapEdgesPool(knot, slot, knot.frozen_count);
    ++knot.frozen_count;
}

void lattice::freeze_edge(CubicLatticeKnot& knot, _edge* edge) { freeze_edge_slot(knot, edge->pool_index); }

// The count drops first, so that it names the last frozen slot. With 3 frozen, thawing slot 0
// swaps it with slot 2, and slots 0 and 1 stay frozen.
void lattice::thaw_edge_slot(CubicLatticeKnot& knot, int slot) {
    if (slot >= knot.frozen_count) return;
    --knot.frozen_count;
    swapEdgesPool(knot, slot, knot.frozen_count);
}

void lattice::thaw_edge(CubicLatticeKnot& knot, _edge* edge) { thaw_edge_slot(knot, edge->pool_index); }

bool lattice::freeze_component(CubicLatticeKnot& knot, int id, bool freeze) {
    for (_comp* c = knot.first_component; c; c = c->next) {
        if (c->id != id) continue;
        // The walk follows the ring, not the pool, so the swaps made on the way cannot skip or
        // repeat an edge.
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            freeze ? freeze_edge(knot, e) : thaw_edge(knot, e);
        return true;
    }
    return false;
}

// The point is in knot coordinates and is matched against edge starts, so false means that no edge
// starts there.
bool lattice::freeze_edge_at(CubicLatticeKnot& knot, const IntPoint& point) {
    IntPoint site = point_plus(point, knot.origin);
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            if (same_point(e->start, site)) {
                freeze_edge(knot, e);
                e->pinned = 1;
                return true;
            }
    }
    return false;
}

// Returns 0 for a sound knot or the code of the first rule found broken: pool slots, then for each
// component its length, links, owner, occupancy, geometry and ring, and last the edge total. It is
// meant for closed polygons, because each edge has to end where the next in the ring starts.
int lattice::validate_lattice_knot(const CubicLatticeKnot& knot) {
    for (int i = 0; i < knot.edge_count; ++i)
        if (knot.edge_pool[i]->pool_index != i) return 1;
    if (!knot.first_component && knot.edge_count != 0) return 6;
    int total = 0;
    for (const _comp* c = knot.first_component; c; c = c->next) {
        if (c->edge_count < 4) return 7;
        const _edge* e = c->first_edge;
        IntPoint site = e->start;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            if (e->prev->next != e) return 2;
            if (e->next->prev != e) return 3;
            if (e->component != c) return 5;
            if (knot.occupancy[site_index(e->start)] != 1) return 8;
            // The position is summed from the steps and compared with the stored starts, so a step
            // and a start that disagree show up at this edge.
            site = point_plus(site, e->step);
            if (!same_point(site, e->next->start)) return 9;
            if (!same_point(e->step, direction_unit[e->direction])) return 10;
        }
        if (e != c->first_edge) return 4;
        total += c->edge_count;
    }
    if (total != knot.edge_count) return 6;
    return 0;
}

void lattice::validate_lattice_knot_or_exit(const CubicLatticeKnot& knot, const char* where) {
    int code = validate_lattice_knot(knot);
    if (code == 0) return;
    std::fprintf(stderr, "fails at %s with code %d\n", where, code);
    std::exit(102);
}

// Tests by erasing: the vertices are counted and their sites set to 0, then the whole lattice is
// scanned for sites still taken, which decide the result. The knot's sites are marked again before
// either return, but in between the occupancy must not be relied on.
bool lattice::clk_check_lattice(CubicLatticeKnot* knot) {
    if (!knot) return false;
    int occupied = 0, empty = 0;
    for (_comp* c = knot->first_component; c; c = c->next) {
        std::printf("checking lattice ... ");
        _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            unsigned char& site = site_at(*knot, e->start);
            if (site == 1) {
                ++occupied;
            } else {
                std::printf("\n\nlattice location %d %d %d for edge with ID %d is not OCCUPIED!\n",
                            e->start.x, e->start.y, e->start.z, e->id);
                ++empty;
            }
            site = 0;
        }
        if (c->open_walk()) site_at(*knot, edge_end(c->last_edge)) = 0;
    }
    std::printf("\n\nfound %d OCCUPIED, %d EMPTY\n\n", occupied, empty);
    std::printf("\n\nchecking entire lattice to see if it's EMPTY\n");
    // Obstacles are the sites still taken now; each is counted, the first one named.
    long long taken = 0;
    for (int x = 0; x < lattice_size_x; ++x)
        for (int y = 0; y < lattice_size_y; ++y)
            for (int z = 0; z < lattice_size_z; ++z) {
                if (knot->occupancy[site_index({x, y, z})] == 0) continue;
                if (taken++ == 0)
                    std::printf("\n\nlattice location %d %d %d is not EMPTY as it should be!\n\n", x, y, z);
            }
    mark_knot_sites(*knot);
    if (taken > 0) {
        std::printf("%lld sites not EMPTY\n", taken);
        std::fflush(stdout);
        return false;
    }
    std::printf("lattice checks out!");
    std::fflush(stdout);
    return true;
}

// Returns only when the knot passes; a failure prints a message and ends the program.
void lattice::clk_check_increments(CubicLatticeKnot& knot) {
    if (knot.edge_count < 4) {
        std::fprintf(stderr, "\n\n*** clk_check_increments(): Ridiculous number of edges (%d) in knot!\n\n",
                     knot.edge_count);
        std::exit(102);
    }
    for (_comp* c = knot.first_component; c; c = c->next) {
        _edge* e = c->first_edge;
        IntPoint site = e->start;
        // The last edge of an open walk has the first edge as its ring neighbour but does not lead
        // to it, so the comparison with the next start stops one edge earlier.
        int steps = c->open_walk() ? c->edge_count - 1 : c->edge_count;
        for (int i = 0; i < steps; ++i, e = e->next) {
            if (!clk_check_increment(e->step)) {
                std::fprintf(stderr, "\n\n clk_check_increments(): bad increment of (%d, %d, %d) seen!\n\n",
                             e->step.x, e->step.y, e->step.z);
                std::exit(343);
            }
            if (lattice_direction_of_step(e->step) != e->direction) {
                std::fprintf(
                    stderr,
                    "\n\n clk_check_increments(): increment of (%d, %d, %d) is not direction %s!!\n\n",
                    e->step.x, e->step.y, e->step.z, direction_name[e->direction % 6]);
                std::exit(93454);
            }
            site = point_plus(site, e->step);
            if (!same_point(site, e->next->start)) {
                std::fprintf(stderr, "\n\n *** clk_check_increments(): Bad increment!  Panicking!\n\n");
                std::exit(103);
            }
            if (e->next->prev != e) {
                std::fprintf(
                    stderr, "\n\n *** clk_check_increments(): Edges not connected properly!  Panicking!\n\n");
                std::exit(110);
            }
        }
        // site has now gone once round the polygon by its steps alone, so it must be back at the
        // first start.
        if (!c->open_walk() && !same_point(site, c->first_edge->start)) {
            IntPoint a = point_minus(c->first_edge->start, knot.origin);
            IntPoint b = point_minus(site, knot.origin);
            std::fprintf(
                stderr,
                "\n\n *** clk_check_increments(): Component fails to close properly! (%d, %d, %d) != (%d, "
                "%d, %d) Panicking!\n\n",
                a.x, a.y, a.z, b.x, b.y, b.z);
            clk_check_lattice(&knot);
            std::exit(109);
        }
    }
}
