/*
 * Keeps the current link in parallel per-bead arrays and a component table, held as C allocations
 * behind global pointers. Growth fills a complete new set before it swaps the pointers, so a
 * refused request leaves the link usable. Removals share one path: shift the per-bead data,
 * correct the component ranges, drop empty records, rebuild the neighbour arrays, then hand an
 * old-to-new map to the renumber listeners. Neighbours are normally derived from the ranges;
 * montonize goes the other way and derives the ranges from an edited bead_next chain.
 */
#include "model/bead_store.h"
#include "model/graph_store.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/conversions.h"
#include "model/current_link.h"
#include "model/store_listeners.h"

using namespace model;

namespace model {
int bead_count = 0;
int component_count = 0;
int bead_capacity = 0;
int component_capacity = 0;

Point* bead_positions = nullptr;
Point* bead_velocities = nullptr;
Point* bead_forces = nullptr;
Point* bead_scratch_vectors = nullptr;
double* bead_rmass = nullptr;
int32_t* bead_prev = nullptr;
int32_t* bead_next = nullptr;
int32_t* bead_marks = nullptr;
int8_t* bead_flags = nullptr;
Component* component_table = nullptr;
int cluster_count = 0;
unsigned char reset_bead_masses_flag = 1;
}  // namespace model

void keep_loaded_bead_masses() { reset_bead_masses_flag = 0; }

namespace model {
int graph_representation = 1;
uint16_t* graph_adjacency_matrix = nullptr;
uint16_t* graph_adjacency_list = nullptr;
}  // namespace model

namespace {

// The first growth of each kind in a run (start-up's) prints no memory report.
bool beads_allocated_before = false;
bool components_allocated_before = false;

constexpr int kSpareBeadSlots = 5;       // per-bead arrays hold capacity + 5 entries
constexpr int kSpareComponentSlots = 2;  // the table holds capacity + 2 records

// The memory comes from calloc, so it must be released with std::free, and the result is null on
// failure. T has to be a plain type for which all zero bytes are a valid value.
template <class T>
T* zeroed_array(size_t count) {
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

template <class T>
void copy_into(T* to, const T* from, size_t count) {
    // On the first allocation there is no old array, and memcpy must not be given a null source.
    if (from && count) std::memcpy(to, from, count * sizeof(T));
}

// Grows every per-bead array (and the graph storage in graph mode) to n slots,
// copying the old contents; on failure everything stays as it was.
bool grow_bead_arrays(int n) {
    if (n > kLargestBeadCapacity) return false;
    const size_t slots = (size_t)n + kSpareBeadSlots;
    // The spare entries behind the capacity are copied too. This relies on n being no smaller than
    // the present capacity; otherwise the copies below would run past the new arrays.
    const size_t old_slots = bead_positions ? (size_t)bead_capacity + kSpareBeadSlots : 0;

    Point* positions = zeroed_array<Point>(slots);
    Point* velocities = zeroed_array<Point>(slots);
    Point* forces = zeroed_array<Point>(slots);
    Point* scratch = zeroed_array<Point>(slots);
    double* rmass = zeroed_array<double>(slots);
    int32_t* prev = zeroed_array<int32_t>(slots);
    int32_t* next = zeroed_array<int32_t>(slots);
    int32_t* marks = zeroed_array<int32_t>(slots);
    // The cluster bytes grow only if they exist already, and they have no spare entries: n bytes,
    // not n + 5.
    int8_t* flags = bead_flags ? zeroed_array<int8_t>((size_t)n) : nullptr;
    // The lists grow with the beads; the packed triangle is sized by the graph's own
    // vertex count (model/graph_store.h) and is not touched here.
    uint16_t* list = nullptr;
    bool graph_ok = true;
    if (core::graph_mode) {
        // Outside graph mode the list stays null, so the exchange at the end releases an old list
        // without replacing it.
        list = zeroed_array<uint16_t>(slots * kGraphListSlots);
        graph_ok = list != nullptr;
    }
    // All allocations are checked together before an old array is touched. Freeing the null ones
    // among them is harmless, so one clean-up serves every combination of failures.
    if (!positions || !velocities || !forces || !scratch || !rmass || !prev || !next || !marks ||
        (bead_flags && !flags) || !graph_ok) {
        std::free(positions), std::free(velocities), std::free(forces), std::free(scratch);
        std::free(rmass), std::free(prev), std::free(next), std::free(marks), std::free(flags);
        std::free(list);
        return false;
    }

    copy_into(positions, bead_positions, old_slots);
    copy_into(velocities, bead_velocities, old_slots);
    copy_into(forces, bead_forces, old_slots);
    copy_into(scratch, bead_scratch_vectors, old_slots);
    copy_into(rmass, bead_rmass, old_slots);
    copy_into(prev, bead_prev, old_slots);
    copy_into(next, bead_next, old_slots);
    copy_into(marks, bead_marks, old_slots);
    if (flags) copy_into(flags, bead_flags, (size_t)bead_capacity);
    if (list) {
        // 0xffff marks an empty entry, so the zeroes from calloc would read as edges to vertex 0.
        // The whole list is filled first and the old part then copied over it.
        for (size_t k = 0; k < slots * kGraphListSlots; k++) list[k] = 0xffff;
        if (graph_adjacency_list) copy_into(list, graph_adjacency_list, old_slots * kGraphListSlots);
    }

    std::free(bead_positions), std::free(bead_velocities), std::free(bead_forces);
    std::free(bead_scratch_vectors), std::free(bead_rmass), std::free(bead_prev), std::free(bead_next);
    std::free(bead_marks), std::free(bead_flags);
    std::free(graph_adjacency_list);
    bead_positions = positions, bead_velocities = velocities, bead_forces = forces;
    bead_scratch_vectors = scratch, bead_rmass = rmass, bead_prev = prev, bead_next = next;
    bead_marks = marks, bead_flags = flags;
    graph_adjacency_list = list;
    // The capacity changes last because the copies above still need the old value for their
    // lengths.
    bead_capacity = n;
    return true;
}

// Grows the component table to n requested records (n + 2 usable), keeping every
// old record; new records get the defaults.
bool grow_component_table(int n) {
    if (n > kLargestComponentCapacity) return false;
    // Four records more than asked for: two count towards component_capacity and two lie spare
    // behind it. A request for 1022 gives 1026 records and a capacity of 1024.
    const size_t records = (size_t)n + kSpareComponentSlots + 2;
    Component* table = static_cast<Component*>(std::malloc(records * sizeof(Component)));
    if (!table) return false;
    for (size_t k = 0; k < records; k++) set_component_defaults(table[k]);
    // Here component_capacity is still the old one, and its two spare records are copied as well.
    // The callers ask only for growth, so the old table fits in the new one.
    if (component_table) copy_into(table, component_table, (size_t)component_capacity + 2);
    std::free(component_table);
    component_table = table;
    component_capacity = n + kSpareComponentSlots;
    return true;
}

// Bead growth with the store's messages; n > bead_capacity.
bool grow_beads_reporting(int n) {
    // Noted before the growth, which sets bead_positions in any case when it succeeds.
    const bool had_arrays = bead_positions != nullptr;
    if (!grow_bead_arrays(n)) {
        report_formatted_int("!can't get memory for %d beads", n);
        return false;
    }
    // the old arrays go only once the new ones hold the link
    if (had_arrays) print_output_text("freeing bead memory\n");
    prm::dirty = 1;
    if (beads_allocated_before) {
        char size[kMemorySizeTextSize];
        format_memory_size(size, (long long)n * kStoreBytesPerBead);
        print_printf("\ngot memory for %d beads: %s (%lld bytes)\n", n, size,
                     (long long)n * kStoreBytesPerBead);
    }
    beads_allocated_before = true;
    return true;
}

bool grow_components_reporting(int n) {
    if (!grow_component_table(n)) {
        report_formatted_int("!can't get memory for %d components", n);
        return false;
    }
    if (components_allocated_before) {
        char size[kMemorySizeTextSize];
        // The report counts the n + 2 usable records and leaves out the two spare ones.
        const long long bytes = (long long)(n + kSpareComponentSlots) * (long long)sizeof(Component);
        format_memory_size(size, bytes);
        print_printf("got memory for %d components: %s (%lld bytes)\n", n + kSpareComponentSlots, size,
                     bytes);
    }
    components_allocated_before = true;
    return true;
}

// Moves count entries of every per-bead array from slot `from` to slot `to`.
void move_bead_slots(int to, int from, int count) {
    if (count <= 0 || to == from) return;
    // The source and target ranges usually overlap, hence memmove. The neighbour arrays are left
    // alone because the callers rebuild them from the ranges. The marks stay put as well, which
    // lets compact_beads read its remove flags from bead_marks while it moves the beads.
    std::memmove(bead_positions + to, bead_positions + from, count * sizeof(Point));
    std::memmove(bead_velocities + to, bead_velocities + from, count * sizeof(Point));
    std::memmove(bead_forces + to, bead_forces + from, count * sizeof(Point));
    std::memmove(bead_scratch_vectors + to, bead_scratch_vectors + from, count * sizeof(Point));
    std::memmove(bead_rmass + to, bead_rmass + from, count * sizeof(double));
    if (bead_flags) std::memmove(bead_flags + to, bead_flags + from, count * sizeof(int8_t));
}

// Drops the records of components whose range is empty (last < first).
void drop_empty_components() {
    int kept = 0;
    for (int c = 0; c < component_count; c++) {
        if (component_table[c].last_bead < component_table[c].first_bead) continue;
        // The whole record moves down, so name, colour and the other settings stay with their
        // beads. Order is kept, as the consecutive ranges require.
        if (kept != c) component_table[kept] = component_table[c];
        kept++;
    }
    component_count = kept;
}

}  // namespace

// ---------------------------------------------------------------------------
// Component records

void set_component_defaults(Component& c) {
    // Clearing the raw bytes also terminates the name, drawing letters and cross-section. It
    // requires Component to stay a plain struct, as do the memcpy calls that grow the table.
    std::memset(&c, 0, sizeof c);
    c.cyl_rad = 0.9;
    c.ncur = 3;
    c.nseg = 12;
}

Component default_component() {
    Component c;
    set_component_defaults(c);
    return c;
}

void copy_component_settings(Component& to, const Component& from) {
    // The range belongs to the table slot and not to the settings, so it is saved across the
    // assignment of the full record.
    const int32_t first = to.first_bead, last = to.last_bead;
    to = from;
    to.first_bead = first;
    to.last_bead = last;
}

void set_component_name(Component& c, const char* name) {
    // snprintf cuts a long name and always terminates it; a null name is stored as empty. The name
    // must not point into c.name itself, since snprintf may not read from the buffer it writes.
    std::snprintf(c.name, sizeof c.name, "%s", name ? name : "");
}

// ---------------------------------------------------------------------------
// Allocation

int allocate_beads(std::optional<int> requested) {
    const int n = requested.value_or(0);
    if (n == 0) {
        print_printf("current maximum number of beads is %d\n", bead_capacity);
        return 1;
    }
    // A negative request ends here too and counts as met.
    if (n <= bead_capacity) return 1;
    return grow_beads_reporting(n) ? 1 : 0;
}

int allocate_components(std::optional<int> requested) {
    const int n = requested.value_or(0);
    if (n == 0) {
        print_printf("Current maximum number of components is %d.\n",
                     component_capacity - kSpareComponentSlots);
        return 1;
    }
    // The sum is taken in long long so that a request near INT_MAX does not overflow. With a
    // capacity of 1024, requests up to 1022 need no growth.
    if (n < 0 || (long long)n + kSpareComponentSlots <= component_capacity) return 1;
    return grow_components_reporting(n) ? 1 : 0;
}

void allocate_command_backend(AllocateWhat what, std::optional<int> n) {
    // Growth keeps the link in place, so no copy of it is needed around the call.
    if (what == AllocateWhat::components)
        allocate_components(n);
    else
        allocate_beads(n);
}

int allocate_cluster_array() {
    // The old cluster bytes are discarded, not copied. If the new allocation fails the pointer is
    // null, which the rest of the store reads as having no cluster data.
    std::free(bead_flags);
    // At least one byte is requested, because calloc may return null for a size of zero and that
    // would look like a failure.
    bead_flags = zeroed_array<int8_t>(bead_capacity > 0 ? (size_t)bead_capacity : 1);
    if (!bead_flags) {
        report_message("!Can't get memory for cluster array.");
        return 0;
    }
    return 1;
}

namespace {

// The need plus the margin, held to the largest size when the need itself fits in it;
// a need beyond it keeps the margin, so that the growth refuses it.
int grown_size(long long need, int margin, int largest) {
    // With a margin of 1022 a need of 20001 becomes 21023. A need of 99999500 would become
    // 100000522 and is held to 100000000, while a need of 100000001 stays above the limit and is
    // refused.
    const long long size = need + margin;
    if (need <= largest) return (int)std::min<long long>(size, largest);
    return (int)std::min<long long>(size, INT_MAX);
}

}  // namespace

int bead_capacity_for(long long beads) {
    return beads > bead_capacity ? grown_size(beads, 1022, kLargestBeadCapacity) : bead_capacity;
}

bool ensure_store_room(int beads, int components) {
    // needs beyond the largest capacities are refused by the growth itself
    if (beads > bead_capacity && !grow_beads_reporting(bead_capacity_for(beads))) return false;
    // The growth adds its own two slots to the size passed here, so a need of 2000 components
    // leaves a capacity of 2104.
    if (components > component_capacity &&
        !grow_components_reporting(grown_size(components, 102, kLargestComponentCapacity)))
        return false;
    return true;
}

void format_memory_size(char* buffer, long long bytes) {
    // Units are decimal: 20000 beads at 112 bytes are 2240000 bytes and print as "2.24 megabytes",
    // 100000 beads as "11.2 megabytes".
    const double b = (double)bytes;
    if (bytes <= 999999)
        std::snprintf(buffer, kMemorySizeTextSize, "%.0f kilobytes", b / 1000);
    else if (bytes <= 9999999)
        std::snprintf(buffer, kMemorySizeTextSize, "%.2f megabytes", b / 1000000);
    else if (bytes <= 99999999)
        std::snprintf(buffer, kMemorySizeTextSize, "%.1f megabytes", b / 1000000);
    else
        std::snprintf(buffer, kMemorySizeTextSize, "%.0f megabytes", b / 1000000);
}

void release_store() {
    std::free(bead_positions), std::free(bead_velocities), std::free(bead_forces);
    std::free(bead_scratch_vectors), std::free(bead_rmass), std::free(bead_prev), std::free(bead_next);
    std::free(bead_marks), std::free(bead_flags), std::free(component_table);
    std::free(graph_adjacency_matrix), std::free(graph_adjacency_list);
    // The pointers must be cleared along with the capacities: growth takes a non-null pointer as
    // an old array to copy from and to free.
    bead_positions = bead_velocities = bead_forces = bead_scratch_vectors = nullptr;
    bead_rmass = nullptr;
    bead_prev = bead_next = bead_marks = nullptr;
    bead_flags = nullptr;
    component_table = nullptr;
    graph_adjacency_matrix = graph_adjacency_list = nullptr;
    graph_matrix_vertices = 0;
    bead_count = component_count = bead_capacity = component_capacity = 0;
    // Makes the next allocation silent again, like the one at start-up.
    beads_allocated_before = components_allocated_before = false;
}

// ---------------------------------------------------------------------------
// After an edit

void write_store_mirrors() {
    prm::nbeads = bead_count;
    prm::ncomps = component_count;
}

void zero_velocities_and_forces() {
    for (int b = 0; b < bead_count; b++) bead_velocities[b] = bead_forces[b] = Point{};
}

// Links every bead to its index neighbours, then bends the two ends round to each other. A single
// bead becomes its own neighbour on both sides. Ranges must not be empty: for first 5 and last 4
// the loop does nothing, but the closing lines would set bead_next[4] to 5 and break the wrap of
// the component before. That is why the removals drop empty records first.
void rebuild_component_neighbours(int c) {
    const int f = component_table[c].first_bead, l = component_table[c].last_bead;
    for (int k = f; k <= l; k++) {
        bead_prev[k] = k - 1;
        bead_next[k] = k + 1;
    }
    if (f < 0 || l < 0 || f > bead_capacity || l > bead_capacity) return;
    bead_prev[f] = l;
    bead_next[l] = f;
}

void rebuild_neighbour_arrays() {
    for (int c = 0; c < component_count; c++) rebuild_component_neighbours(c);
    // The parameters nbeads and ncomps follow the counts here, so callers that changed a count
    // need no separate update.
    write_store_mirrors();
}

void settle_store_after_edit() {
    if (prm::zvareset && bead_count > 0) zero_velocities_and_forces();
    prm::locdirty = 1;
    prm::dirty = 1;
}

// Keeping loaded masses works once: the flag is raised again on every call, with or without beads,
// so the next edit resets the masses.
void reset_bead_masses_after_edit() {
    // An empty link has no range to set; asking for one would be an error report.
    if (reset_bead_masses_flag && bead_count > 0) {
        // Keeps the range setter quiet, since this reset is a side effect of an edit and not a
        // command of the user.
        SupersilentScope quiet;
        set_bead_rmass_range(0, bead_count - 1, 1.0);
    }
    reset_bead_masses_flag = 1;
}

void run_model_after_edit_steps() {
    forget_knot_fraction();
    settle_store_after_edit();
    write_store_mirrors();
    reset_bead_masses_after_edit();
}

void reset_after_edit() {
    if (after_edit_sequence)
        after_edit_sequence();
    else
        run_model_after_edit_steps();
}

// ---------------------------------------------------------------------------
// Moving bead slots

void remove_bead_slot(int b) {
    if (b < 0 || b >= bead_count) return;
    // Built while bead_count is still the old count, since the map needs one entry per old bead.
    const BeadRenumbering old_to_new = renumbering_deleting_range(bead_count, b, 1);
    move_bead_slots(b, b + 1, bead_count - 1 - b);
    for (int c = 0; c < component_count; c++) {
        Component& k = component_table[c];
        // With ranges 0-4 and 5-9, removing bead 5 leaves the first range alone and turns the
        // second into 5-8; removing bead 4 gives 0-3 and 4-8. The start moves only when it lies
        // behind b, the end also when it is b. A component of one bead thus ends before it starts
        // and is dropped below.
        if (k.first_bead > b) k.first_bead--;
        if (k.last_bead >= b) k.last_bead--;
    }
    bead_count--;
    drop_empty_components();
    rebuild_neighbour_arrays();
    notify_bead_renumbering(old_to_new);
}

// Packs the kept beads towards slot 0 in a single pass, with total as the next free slot. The
// target never lies above the source, so no bead is overwritten before it has moved. With beads
// 0-4 and beads 1 and 2 marked, the runs 0-0 and 3-4 land in slots 0 and 1-2, and the map reads 0,
// -1, -1, 1, 2.
void compact_beads(const int32_t* remove) {
    BeadRenumbering old_to_new(bead_count, -1);
    int total = 0;
    for (int c = 0; c < component_count; c++) {
        Component& k = component_table[c];
        const int first = total;
        // runs of kept beads move as blocks
        int b = k.first_bead;
        while (b <= k.last_bead) {
            if (remove[b]) {
                b++;
                continue;
            }
            int run_end = b;
            while (run_end + 1 <= k.last_bead && !remove[run_end + 1]) run_end++;
            const int n = run_end - b + 1;
            for (int i = 0; i < n; i++) old_to_new[b + i] = total + i;
            move_bead_slots(total, b, n);
            total += n;
            b = run_end + 1;
        }
        // The range is stored only after the loop, which still reads the old last_bead. A
        // component without survivors gets last = first - 1, the form drop_empty_components looks
        // for.
        k.first_bead = first;
        k.last_bead = total - 1;
    }
    bead_count = total;
    drop_empty_components();
    rebuild_neighbour_arrays();
    notify_bead_renumbering(old_to_new);
}

// Rebuilds the per-bead data in place from the old numbering, so it must run while these arrays
// still hold the old slots. The slot numbers in the sources are not checked against the capacity.
// Positions and neighbours are the caller's business.
void carry_bead_data(const std::vector<BeadDataSource>& sources) {
    int old_slots = 0;
    for (const BeadDataSource& s : sources) old_slots = std::max(old_slots, std::max(s.a, s.b) + 1);
    // Copies are needed because new slot k may overwrite an old slot that a later source still
    // names.
    const std::vector<Point> velocities(bead_velocities, bead_velocities + old_slots);
    const std::vector<Point> forces(bead_forces, bead_forces + old_slots);
    const std::vector<Point> scratch(bead_scratch_vectors, bead_scratch_vectors + old_slots);
    const std::vector<double> rmass(bead_rmass, bead_rmass + old_slots);
    std::vector<int8_t> flags;
    // The cluster bytes have no spare entries, so their copy stops at the capacity even when a
    // source names a slot behind it.
    if (bead_flags) flags.assign(bead_flags, bead_flags + std::min(old_slots, bead_capacity));
    const int n = std::min((int)sources.size(), bead_capacity);
    for (int k = 0; k < n; k++) {
        const BeadDataSource& s = sources[k];
        if (s.a < 0) {
            bead_velocities[k] = bead_forces[k] = bead_scratch_vectors[k] = Point{};
            bead_rmass[k] = 1.0;
            if (bead_flags) bead_flags[k] = 0;
            continue;
        }
        // Without a second source the bead is blended with itself, which gives the values of a.
        const int b = s.b < 0 ? s.a : s.b;
        const double u = 1.0 - s.t, t = s.t;
        const Point& va = velocities[s.a];
        const Point& vb = velocities[b];
        bead_velocities[k] = Point{u * va.x + t * vb.x, u * va.y + t * vb.y, u * va.z + t * vb.z};
        // For a = 3, b = 4 and t = 0.25 the velocity is three quarters of bead 3's and one quarter
        // of bead 4's, and masses 1 and 2 give 1.25. The force is zero, because only a bead taken
        // over unblended keeps it. Scratch vector and cluster byte come from bead 3 alone.
        bead_forces[k] = t == 0.0 ? forces[s.a] : Point{};
        bead_scratch_vectors[k] = scratch[s.a];
        bead_rmass[k] = u * rmass[s.a] + t * rmass[b];
        if (bead_flags) bead_flags[k] = s.a < (int)flags.size() ? flags[s.a] : 0;
    }
}

// ---------------------------------------------------------------------------
// Queries

bool all_components_closed() {
    for (int c = 0; c < component_count; c++)
        if (!component_table[c].closed) return false;
    return true;
}

bool bead_is_open_end(int b) {
    if (component_count <= 0 || b < 0 || b >= bead_count) return false;
    const Component& k = component_table[find_component_of_bead(b)];
    // The only bead of an open component of length one is both ends and qualifies.
    return !k.closed && (b == k.first_bead || b == k.last_bead);
}

int component_index_from_word(const char* word, int value) {
    // the last component, or the next to last
    const int from_end = match_option(word, {"last", "ntlast"});
    // With five components "last" gives 4 and "ntlast" 3. The result can be negative, for example
    // -1 for "last" in an empty link, so the caller has to check the range.
    return from_end < 0 ? value : component_count - 1 - from_end;
}

namespace {
// Running maximum shared by longest_edge and its per-edge step; longest_edge resets both values
// before each walk.
double longest_length_squared = -1;
int longest_edge_start = -1;

// The per-edge step of longest_edge: edge b against the running maximum.
void track_longest_edge(int b) {
    const Point& p = bead_positions[b];
    const Point& q = bead_positions[bead_next[b]];
    const double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    const double d = dx * dx + dy * dy + dz * dz;
    // Squared lengths order edges just as lengths do, without a square root. The strict comparison
    // keeps the first of several equal edges, and the start value -1 lets even an edge of length
    // zero count.
    if (d > longest_length_squared) {
        longest_length_squared = d;
        longest_edge_start = b;
    }
}
}  // namespace

int longest_edge() {
    longest_length_squared = -1;
    longest_edge_start = -1;
    for_each_edge([](int j, int) { track_longest_edge(j); });
    return longest_edge_start;
}

void component_bounding_box(int c, Point& max_corner, Point& min_corner) {
    const Component& k = component_table[c];
    // Starts inverted, so that the first bead sets both corners. A component without beads keeps
    // the inverted box, with the largest corner below the smallest.
    max_corner = Point{-1e300, -1e300, -1e300};
    min_corner = Point{1e300, 1e300, 1e300};
    for (int b = k.first_bead; b <= k.last_bead; b++) {
        const Point& p = bead_positions[b];
        max_corner.x = std::fmax(max_corner.x, p.x), min_corner.x = std::fmin(min_corner.x, p.x);
        max_corner.y = std::fmax(max_corner.y, p.y), min_corner.y = std::fmin(min_corner.y, p.y);
        max_corner.z = std::fmax(max_corner.z, p.z), min_corner.z = std::fmin(min_corner.z, p.z);
    }
}

bool store_is_consistent(std::string* problem) {
    char text[200];
    // The message is copied into the caller's string, so text may be a local buffer. Returning
    // false from here lets each check end in one statement.
    auto fail = [&](const char* what) {
        if (problem) *problem = what;
        return false;
    };
    // The order of the checks matters: counts and ranges are verified first, so that the neighbour
    // loop further down indexes only slots within the capacity.
    if (bead_count < 0 || bead_count > bead_capacity) {
        std::snprintf(text, sizeof text, "bead count %d outside 0..%d", bead_count, bead_capacity);
        return fail(text);
    }
    if (component_count < 0 || component_count > component_capacity) {
        std::snprintf(text, sizeof text, "component count %d outside 0..%d", component_count,
                      component_capacity);
        return fail(text);
    }
    int expected_first = 0;
    for (int c = 0; c < component_count; c++) {
        const Component& k = component_table[c];
        if (k.first_bead != expected_first) {
            std::snprintf(text, sizeof text, "component %d starts at %d, not %d", c, k.first_bead,
                          expected_first);
            return fail(text);
        }
        if (k.last_bead < k.first_bead) {
            std::snprintf(text, sizeof text, "component %d ends at %d before its start %d", c, k.last_bead,
                          k.first_bead);
            return fail(text);
        }
        if (k.last_bead >= bead_count) {
            std::snprintf(text, sizeof text, "component %d ends at %d, bead count is %d", c, k.last_bead,
                          bead_count);
            return fail(text);
        }
        if (k.closed != 0 && k.closed != 1) {
            std::snprintf(text, sizeof text, "component %d has closed flag %d", c, k.closed);
            return fail(text);
        }
        // Looks for the NUL inside the field only; strlen would run on past an unterminated one.
        if (!std::memchr(k.name, 0, sizeof k.name) || !std::memchr(k.draw_modes, 0, sizeof k.draw_modes)) {
            std::snprintf(text, sizeof text, "component %d has an unterminated name or drawing letters", c);
            return fail(text);
        }
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            const int want_prev = b == k.first_bead ? k.last_bead : b - 1;
            const int want_next = b == k.last_bead ? k.first_bead : b + 1;
            if (bead_prev[b] != want_prev || bead_next[b] != want_next) {
                std::snprintf(text, sizeof text, "bead %d of component %d has prev %d next %d, wanted %d %d",
                              b, c, bead_prev[b], bead_next[b], want_prev, want_next);
                return fail(text);
            }
        }
        expected_first = k.last_bead + 1;
    }
    // Finds beads behind the last component: ranges 0-4 and 5-9 with a bead count of 12 end at 10
    // and are reported.
    if (expected_first != bead_count) {
        std::snprintf(text, sizeof text, "components end at %d, bead count is %d", expected_first,
                      bead_count);
        return fail(text);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Renumbering

namespace {
// Permutes one Point array through the scratch array: new slot k takes old slot
// map[k]; the two handles are exchanged.
void permute_bead_vectors(Point*& array, const std::vector<int>& map) {
    for (size_t k = 0; k < map.size(); k++) bead_scratch_vectors[k] = array[map[k]];
    // The former array becomes the scratch array, so the old scratch contents are lost and a
    // pointer taken earlier now points to scratch data.
    std::swap(array, bead_scratch_vectors);
}
}  // namespace

// Walks each component's bead_next chain into new_to_old, then permutes the data to match. Suppose
// bead 5 was inserted between beads 0 and 1 of the component 0-2, followed by the component 3-4.
// The map is then 0, 5, 1, 2, 3, 4 and the ranges become 0-3 and 4-5. The component records must
// still name the right first beads; their last beads are not read.
void montonize(int beads_before) {
    std::vector<int> new_to_old;
    new_to_old.reserve(bead_count);
    // Beads without any component cannot be reached by a chain and count as inconsistent; a
    // completely empty link is fine.
    bool consistent = component_count > 0 || bead_count == 0;
    if (component_count > 0) {
        // New ranges are collected in a copy, so the table stays untouched until all chains have
        // proved complete.
        std::vector<Component> ranges(component_table, component_table + component_count);
        for (int c = 0; c < component_count && consistent; c++) {
            const int start = component_table[c].first_bead;
            if (start < 0 || start >= bead_count) {
                consistent = false;
                break;
            }
            const int first_new = (int)new_to_old.size();
            int b = start;
            do {
                // The size limit ends a chain that never returns to its start, which would
                // otherwise loop for ever. The index test comes before the bead is used to read
                // bead_next.
                if ((int)new_to_old.size() >= bead_count || b < 0 || b >= bead_count) {
                    consistent = false;
                    break;
                }
                new_to_old.push_back(b);
                b = bead_next[b];
            } while (b != start);
            ranges[c].first_bead = first_new;
            ranges[c].last_bead = (int)new_to_old.size() - 1;
        }
        if (consistent && (int)new_to_old.size() == bead_count) {
            for (int c = 0; c < component_count; c++) {
                component_table[c].first_bead = ranges[c].first_bead;
                component_table[c].last_bead = ranges[c].last_bead;
            }
        } else {
            consistent = false;
        }
    }
    if (!consistent) {
        print_printf("montonize(): index (%d) != number_of_beads (%d)\n",
                     component_count > 0 ? (int)new_to_old.size() : 0, bead_count);
        execute_command_string("delete all");
        return;
    }
    if (bead_count == 0) {
        // Nothing to permute, but the call still brings the parameters nbeads and ncomps up to
        // date.
        rebuild_neighbour_arrays();
        return;
    }
    // Every per-bead array follows the new numbering.
    permute_bead_vectors(bead_positions, new_to_old);
    permute_bead_vectors(bead_velocities, new_to_old);
    permute_bead_vectors(bead_forces, new_to_old);
    // The scratch array holds Points, so masses and cluster bytes go through temporary vectors
    // instead.
    std::vector<double> rmass(bead_count);
    for (int k = 0; k < bead_count; k++) rmass[k] = bead_rmass[new_to_old[k]];
    std::memcpy(bead_rmass, rmass.data(), bead_count * sizeof(double));
    if (bead_flags) {
        std::vector<int8_t> flags(bead_count);
        for (int k = 0; k < bead_count; k++) flags[k] = bead_flags[new_to_old[k]];
        std::memcpy(bead_flags, flags.data(), bead_count);
    }
    // The chains have been used up by now. The arrays still hold old bead numbers and are
    // rewritten from the new ranges.
    rebuild_neighbour_arrays();
    // Beads the edit inserted (slots from beads_before on) have no old number.
    const int old_count = beads_before < 0 || beads_before > bead_count ? bead_count : beads_before;
    // The inverse of new_to_old for the old beads only. In the example above, with beads_before 5,
    // old beads 0 to 4 map to 0, 2, 3, 4, 5 and the inserted bead 5 has no entry.
    BeadRenumbering old_to_new(old_count, -1);
    for (int k = 0; k < bead_count; k++)
        if (new_to_old[k] < old_count) old_to_new[new_to_old[k]] = k;
    notify_bead_renumbering(old_to_new);
}
