#include "model/conversions.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/strings.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/filament_geometry.h"
#include "model/knot_ops.h"
#include "model/scene_meta.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"

using namespace model;

// ---- scene to knot

void component_to_filament(Knot& knot, int i) {
    const Component& c = component_table[i];
    Filament f;
    // Vertex b stands for bead b; the edges hold copies of consecutive vertices.
    std::vector<Vertex> made;
    if (c.last_bead >= c.first_bead) made.reserve((size_t)(c.last_bead - c.first_bead + 1));
    for (int b = c.first_bead; b <= c.last_bead; b++) {
        made.emplace_back(bead_positions[b]);
        made.back().number = b;
    }
    for (const Vertex& v : made) f.vertices.push_back(v);
    f.colour = Point{c.rgb[0], c.rgb[1], c.rgb[2]};
    f.closed = c.closed ? 1 : 0;
    f.component = c;
    const size_t n = made.size();
    for (size_t k = 0; k + 1 < n; k++) f.edges.emplace_back(made[k], made[k + 1]);
    if (f.closed && n > 0) f.edges.emplace_back(made[n - 1], made[0]);  // one bead: to itself
    knot.filaments.push_back(std::move(f));
}

void scene_to_knot(Knot& knot) {
    for (int i = 0; i < component_count; i++) component_to_filament(knot, i);
    if (knot_name) knot.name = knot_name;
    if (!meta_is_empty(scene_meta)) knot.meta_list = scene_meta;
}

// ---- knot to scene

// Beads a filament becomes: the start of every edge, and for an open filament the end of
// its last edge. A filament without edges but with a vertex becomes one bead there; one
// with neither becomes no component at all.
static int beads_of_filament(const Filament& f) {
    if (!f.edges.empty()) return (int)f.edges.size() + (f.closed ? 0 : 1);
    return f.vertices.empty() ? 0 : 1;
}

void append_filament_to_scene(const Filament& f) {
    const int need = beads_of_filament(f);
    if (need == 0) return;
    if (!ensure_store_room(bead_count + need, component_count + 1)) return;
    const int c = component_count;
    Component& rec = component_table[c];
    copy_component_settings(rec, f.component);
    rec.closed = f.closed ? 1 : 0;
    rec.rgb[0] = f.colour.x;
    rec.rgb[1] = f.colour.y;
    rec.rgb[2] = f.colour.z;
    rec.first_bead = bead_count;
    if (f.edges.empty()) {
        bead_positions[bead_count++] = f.vertices.front().position;
    } else {
        for (const Edge& e : f.edges) bead_positions[bead_count++] = e.start_vertex.position;
        if (!f.closed) bead_positions[bead_count++] = f.edges.back().end_vertex.position;
    }
    rec.last_bead = bead_count - 1;
    rebuild_component_neighbours(c);
    component_count++;
}

bool knot_to_scene(const Knot& knot) {
    long long beads = 0;
    int components = 0;
    for (const Filament& f : knot.filaments) {
        const int n = beads_of_filament(f);
        beads += n;
        if (n > 0) components++;
    }
    if (beads > 2000000000LL) {
        report_printf("!can't get memory for %lld beads", beads);
        return false;
    }
    // Room first, so that a knot the store cannot take leaves the scene as it was.
    if (!ensure_store_room((int)beads, components)) return false;

    bead_count = 0;
    component_count = 0;
    for (const Filament& f : knot.filaments) append_filament_to_scene(f);
    if (!knot.name.empty()) replace_heap_string(&knot_name, knot.name.c_str());
    write_store_mirrors();
    for (const auto& pair : knot.meta_map) meta_set(scene_meta, pair.first, pair.second);
    if (knot.flags & kKnotColoursSet) prm::scmode = 4;
    if (!meta_is_empty(knot.meta_list)) scene_meta = knot.meta_list;
    prm::dirty = 1;
    return true;
}

void append_knot_copies(Knot& target, const Knot& source) {
    for (const Filament& f : source.filaments) {
        Filament copy = f;
        copy.name += " (copy)";
        // A named component's copy is named after it too (cut to the record's length).
        if (copy.component.name[0]) {
            std::string component_name = std::string(copy.component.name) + " (copy)";
            set_component_name(copy.component, component_name.c_str());
        }
        target.filaments.push_back(std::move(copy));
    }
    renumber_filaments(target);
}

void filament_to_scenery(const Knot& knot) {
    if (knot.filaments.size() != 1) return;
    Filament copy = knot.filaments.front();
    prepare_filament_scenery(copy);
}

// ---- services on the store

// Components hold consecutive ascending ranges, so their last beads ascend: the first
// component whose last bead reaches the index is found by bisection.
int find_component_of_bead(int bead) {
    int lo = 0, hi = component_count;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (component_table[mid].last_bead >= bead)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo < component_count ? lo : 0;
}

int delete_bead(int bead) { return delete_bead_with_option(bead, 0); }

int delete_bead_with_option(int bead, int option) {
    if (bead < 0 || bead >= bead_count) return 0;
    take_undo_snapshot();
    const int c = find_component_of_bead(bead);
    if (prm::Debug) write_text(stderr, format_string("Trying to delete bead #%d.\n", bead).c_str());
    const Component& comp = component_table[c];
    if (comp.last_bead - comp.first_bead < prm::dbmin) return 0;
    if (option == 0) {
        const bool open_end = !comp.closed && (bead == comp.first_bead || bead == comp.last_bead);
        if (!open_end && bead_removal_clearance && !bead_removal_clearance(bead, c)) return 0;
    }
    if (bead_is_held(bead)) return 0;
    // Every per-bead array moves with its bead; the component ranges and the holders of
    // bead numbers (through the renumber listeners) follow.
    remove_bead_slot(bead);
    write_store_mirrors();
    prm::locdirty = 1;
    prm::dirty = 1;
    return 1;
}

void set_bead_rmass_range(int a, int b, double value) {
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    if (lo < 0) {
        report_formatted_int("!bad value (%d) for bead number", lo);
        return;
    }
    if (hi >= bead_count) {
        report_formatted_int("!bad value (%d) for bead number", hi);
        return;
    }
    if (prm::verbose) print_printf("setting rmasses of beads #%d to #%d to %f\n", lo, hi, value);
    for (int k = lo; k <= hi; k++) bead_rmass[k] = value;
}
