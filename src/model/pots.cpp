/*
 * Joins loose open filaments into closed components by treating their named ends as meeting places
 * and following them round. Callers first fill the shared table with copies of the filaments,
 * under explicit, ring or grid names, and then run the join. The join checks the whole table and,
 * for each cycle, gathers points in pot_points, turns them into one closed filament of
 * pot_result_knot and removes the pots it passed. Once the table is empty, the collected knot goes
 * to the scene. The table, the points, the result and the set of used filament names are globals,
 * so only one join can be in progress at a time.
 */
#include "model/pots.h"

#include "core/strings.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_set>

#include "core/files.h"
#include "core/output.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/filament_geometry.h"

using namespace model;

namespace model {
PotTable pot_table;
bool pot_verbose = false;
bool pot_dump_armed = false;
std::unique_ptr<Knot> pot_result_knot;
// Cleared at the start of each walk, extended arc by arc in append_filament_points and read once
// by emit_pot_component.
std::vector<Point> pot_points;
}  // namespace model

namespace {

// Names of the filaments the current join has already laid into a component.
std::unordered_set<std::string> used_filaments;

// The joiner's diagnostics go straight to standard output.
#define trace(...) write_text(stdout, format_string(__VA_ARGS__).c_str())

bool pot_is_done(const std::string& name) {
    const Pot* p = pot_table.find(name);
    return !p || p->done;  // a pot that is not there counts as passed
}

// Rounding decides which ends meet, not their distance: x = 0.6 and x = 1.4 both give "1", while
// 0.4 and 0.6 give "0" and "1". The colons keep the coordinates apart, so (1, 12, 0) and (11, 2,
// 0) get different names.
std::string grid_pot_name(const Point& p) {
    return std::to_string(round_to_int(p.x)) + ":" + std::to_string(round_to_int(p.y)) + ":" +
           std::to_string(round_to_int(p.z));
}

void create_pot_if_missing(const std::string& name) {
    if (pot_table.find(name)) return;
    if (pot_verbose) trace("creating pot %s\n", name.c_str());
    pot_table.find_or_create(name);
}

// The text in after follows the line break, so passing "\n" leaves an empty line behind the point.
void write_point(FILE* f, const Point& p, const char* after) {
    std::fprintf(f, "%f %f %f\n%s", p.x, p.y, p.z, after);
}

}  // namespace

// ---- the table

Pot* PotTable::find(const std::string& name) {
    // The pointer handed out stays valid while other pots are added or removed, because list nodes
    // do not move; it dies with its own pot.
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &*it->second;
}

const Pot* PotTable::find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &*it->second;
}

Pot& PotTable::find_or_create(const std::string& name) {
    if (Pot* p = find(name)) return *p;
    pots_.emplace_back();
    Pot& p = pots_.back();
    // The pot carries its own key so that remove_done can find the index entry to erase.
    p.name = name;
    index_[name] = std::prev(pots_.end());
    return p;
}

size_t PotTable::remove_done() {
    size_t removed = 0;
    for (auto it = pots_.begin(); it != pots_.end();) {
        if (it->done) {
            // The index entry must go first: its key is read from the pot, which the next line
            // destroys.
            index_.erase(it->name);
            it = pots_.erase(it);
            removed++;
        } else {
            ++it;
        }
    }
    return removed;
}

void PotTable::clear() {
    index_.clear();
    pots_.clear();
}

// ---- the explicit form

void potInit() {
    // Starting over also discards components left in the result knot by an earlier join that did
    // not reach the scene.
    reset_pots(0);
    pot_verbose = true;
    trace("potInit\n");
}

void potAdd(Knot& knot, const char* start_pot, const char* end_pot) {
    trace("potAdd %s %s\n", start_pot, end_pot);
    assign_filament_pots(knot, start_pot, end_pot);
}

bool potFinish() {
    trace("potFinish\n");
    return join_filaments_through_pots();
}

void announce_pot_check() {
    trace("\n\n *** Dudara is checking the pots\n");
    pot_dump_armed = true;
}

bool reset_pots(int mode) {
    if (mode == 2) return join_filaments_through_pots();
    if (mode == 0) {
        pot_table.clear();
        pot_result_knot = std::make_unique<Knot>();
    }
    return true;
}

void assign_filament_pots(Knot& knot, const std::string& start_pot, const std::string& end_pot) {
    pot_verbose = true;
    for (Filament& f : knot.filaments) {
        // Both names must be written before registering, since the walk later reads them from the
        // registered copies, not from the knot.
        f.start_pot = start_pot;
        f.end_pot = end_pot;
        register_filament_in_pots(f);
    }
}

void register_filament_in_pots(const Filament& f) {
    create_pot_if_missing(f.start_pot);
    create_pot_if_missing(f.end_pot);
    Pot& start = *pot_table.find(f.start_pot);
    // filaments and is_start are parallel: entry k of one describes entry k of the other, so every
    // push to one needs a push to the other.
    start.filaments.push_back(f);
    start.is_start.push_back(true);
    Pot& end = *pot_table.find(f.end_pot);
    end.filaments.push_back(f);
    end.is_start.push_back(false);
}

// ---- the ring and grid forms

bool pot_ring_filaments(Knot& knot) {
    pot_verbose = true;
    reset_pots(0);
    const int n = (int)knot.filaments.size();
    int i = 0;
    for (Filament& f : knot.filaments) {
        f.start_pot = std::to_string(i);
        // With three filaments the pots are 0-1, 1-2 and 2-0. A single filament gets "0" twice,
        // which fills that pot with its two ends and closes it on itself. With none, the loop body
        // never runs and the remainder by zero is never taken.
        f.end_pot = std::to_string((i + 1) % n);
        register_filament_in_pots(f);
        i++;
    }
    return join_filaments_through_pots();
}

bool name_ends_by_grid(Knot& knot) {
    int i = 0;
    for (Filament& f : knot.filaments) {
        char name[16];
        // The longest int takes 11 characters, so with the "c" and the terminator 13 of the 16
        // bytes are enough. Distinct names matter because append_arc tells filaments apart by name
        // alone.
        std::snprintf(name, sizeof name, "c%d", i++);
        f.name = name;
        f.start_pot = grid_pot_name(filament_first_point(f));
        f.end_pot = grid_pot_name(filament_last_point(f));
        if (f.start_pot == f.end_pot) {
            report_message("endpoints in same pot");
            trace("\n\n *** endpoints in same pot!\n");
            return false;
        }
        create_pot_if_missing(f.start_pot);
        create_pot_if_missing(f.end_pot);
    }
    print_pots();
    return true;
}

bool build_pots_from_knot(Knot& knot) {
    if (pot_verbose) {
        trace("\n\n\n\n###############################\n\n");
        trace("%s %d filaments\n", knot.name.c_str(), knot.filament_count());
    }
    // Emptied before the refusals below, so even a refused call loses the pots that were there.
    pot_table.clear();
    if (knot.filament_count() < 2 || !name_ends_by_grid(knot)) return false;
    pot_result_knot = std::make_unique<Knot>();
    for (const Filament& f : knot.filaments) {
        if (f.closed) {
            report_message("not expecting any closed components!");
            return false;
        }
        if (pot_verbose) trace("%s: %s %s\n", f.name.c_str(), f.start_pot.c_str(), f.end_pot.c_str());
        register_filament_in_pots(f);
    }
    return join_filaments_through_pots();
}

// ---- the walk

bool join_filaments_through_pots() {
    for (const Pot& p : pot_table) {
        // The walk indexes entries 0 and 1 of each pot without further tests, so the whole table
        // must pass before the first pot is touched.
        if (p.filaments.size() != 2 || p.is_start.size() != 2) {
            trace("bad sizes! %zu %zu  %s\n", p.filaments.size(), p.is_start.size(), p.name.c_str());
            for (size_t k = 0; k < p.filaments.size(); k++)
                trace("%i: %s\n", (int)k, p.filaments[k].name.c_str());
            report_message("!bad sizes!!");
            return false;
        }
        if (pot_verbose) {
            trace("pot %s: ", p.name.c_str());
            for (int k = 0; k < 2; k++)
                trace("%s of %s  `%s'", end_names[p.is_start[k] ? 1 : 0], p.filaments[k].name.c_str(),
                      p.name.c_str());
            trace("\n");
        }
    }
    // Has to come before the walk, which removes the pots it would write.
    dump_pot_filaments();

    used_filaments.clear();
    int component = 0;
    while (!pot_table.empty()) {
        const std::string start_name = pot_table.begin()->name;
        if (pot_verbose) trace("starting with pot %s\n", start_name.c_str());
        pot_points.clear();
        int arc = 1;
        Pot* current = &*pot_table.begin();
        bool walking = true;
        while (walking) {
            if (pot_verbose)
                trace("\n\nprocessing pot %s %d\n", current->name.c_str(), current->done ? 1 : 0);
            if (current->done) {
                report_formatted("!pot %s already done!", current->name.c_str());
                return false;
            }
            const std::string from = current->name;
            // Marked before choosing the next pot: both filaments here name this pot as one of
            // their ends, and it must not be picked as its own successor.
            current->done = true;
            if (pot_verbose) {
                trace("currentPot is %s %d\n", from.c_str(), 1);
                for (int k = 0; k < 2; k++) {
                    const Filament& f = current->filaments[k];
                    trace("filament %d (%s) in pots %s and %s\n", k, f.name.c_str(), f.start_pot.c_str(),
                          f.end_pot.c_str());
                }
            }
            // The next pot: the first not yet passed of the two filaments' start and end pots.
            const Filament& f0 = current->filaments[0];
            const Filament& f1 = current->filaments[1];
            // The order settles the direction of travel: the first filament registered here is
            // followed if its far pot is still open, otherwise the second.
            const std::string* candidates[4] = {&f0.start_pot, &f0.end_pot, &f1.start_pot, &f1.end_pot};
            std::string to;
            walking = false;
            for (int k = 0; k < 4; k++) {
                if (pot_is_done(*candidates[k])) continue;
                to = *candidates[k];
                if (pot_verbose)
                    trace(k % 2 == 0 ? "first not done %s\n" : "second not done %s\n", to.c_str());
                walking = true;
                break;
            }
            if (!walking) to = start_name;  // every neighbour passed: the cycle closes
            if (pot_verbose)
                trace("component %d, arc %d, moving from %s to %s, %d\n", component, arc, from.c_str(),
                      to.c_str(), 0);
            arc++;
            // Also runs on the closing step, with the first pot as target; without it the last arc
            // of the cycle would be missing.
            append_arc(from, to);
            if (walking) current = pot_table.find(to);
        }
        emit_pot_component();
        const size_t before = pot_table.size();
        remove_done_pots();
        print_pots();
        component++;
        // Each walk should shrink the table by at least its first pot; if nothing went, stopping
        // here prevents an endless loop.
        if (pot_table.size() == before) {
            print_output_string("hmm...\n");
            break;
        }
    }

    int vertices = 0;
    if (pot_result_knot)
        for (const Filament& f : pot_result_knot->filaments) vertices += f.vertex_count();
    // The count covers all components together, not each one. A null result counts as 0 and
    // returns here, so the pointer is set when dereferenced below.
    if (vertices < 4) {
        report_message("!less than 4 beads");
        trace("*** less than 4 beads\n");
        return false;
    }
    if (!knot_to_scene(*pot_result_knot)) return false;
    // The components now belong to the link; a later join starts a result of its own.
    pot_result_knot.reset();
    reset_after_edit();
    return true;
}

void append_arc(const std::string& from, const std::string& to) {
    const Pot* a = pot_table.find(from);
    const Pot* b = pot_table.find(to);
    if (!a || !b) return;
    if (pot_verbose) {
        trace("\nbegin\n");
        for (int k = 0; k < 2; k++)
            trace("filament %s isStart %d\n", a->filaments[k].name.c_str(), a->is_start[k] ? 1 : 0);
        trace("\nend\n");
        for (int k = 0; k < 2; k++)
            trace("filament %s isStart %d\n", b->filaments[k].name.c_str(), b->is_start[k] ? 1 : 0);
        trace("\n");
    }
    // The filament the two pots share; when two do (a cycle of two arcs), the one not yet used.
    for (int k = 0; k < 2; k++) {
        // Take c0 and c1 both running from A to B. The step A to B uses c0 forwards; the closing
        // step B to A skips c0 as used and takes c1, whose end lies at B, backwards.
        const std::string& name = a->filaments[k].name;
        if (used_filaments.count(name)) continue;
        if (name != b->filaments[0].name && name != b->filaments[1].name) continue;
        used_filaments.insert(name);
        append_filament_points(a->filaments[k], !a->is_start[k]);
        return;
    }
}

void append_filament_points(const Filament& f, bool reversed) {
    if (pot_verbose) trace("adding filament %s %s\n", f.name.c_str(), orientation_names[reversed ? 1 : 0]);
    if (f.edges.empty()) {
        // a single bead: no chain to follow, its vertex is all it gives
        for (const Vertex& v : f.vertices) pot_points.push_back(v.position);
        return;
    }
    // Edges P0-P1 and P1-P2 give P0, P1, P2 forwards and P2, P1, P0 reversed: one point more than
    // there are edges, relying on each edge starting where the previous one ended. Nothing is
    // merged between filaments, so where two meet both end points are appended.
    if (!reversed) {
        pot_points.push_back(f.edges.front().start_vertex.position);
        for (const Edge& e : f.edges) pot_points.push_back(e.end_vertex.position);
    } else {
        for (auto it = f.edges.rbegin(); it != f.edges.rend(); ++it)
            pot_points.push_back(it->end_vertex.position);
        pot_points.push_back(f.edges.front().start_vertex.position);
    }
}

void emit_pot_component() {
    // Only this component is dropped; the join goes on with the remaining pots.
    if (pot_points.size() < 3) {
        trace("\n\nnot enough points!!\n\n");
        return;
    }
    if (!pot_result_knot) pot_result_knot = std::make_unique<Knot>();
    pot_result_knot->filaments.push_back(construct_filament_from_points(pot_points, true));
}

void remove_done_pots() {
    if (pot_verbose) trace("%zu pots before\ndeleting: ", pot_table.size());
    if (pot_verbose)
        for (const Pot& p : pot_table)
            if (p.done) trace("%s  ", p.name.c_str());
    pot_table.remove_done();
    if (pot_verbose) trace("\n%zu pots after\n", pot_table.size());
}

void print_pots() {
    if (!pot_verbose) return;
    trace("%zu pots:\n", pot_table.size());
    for (const Pot& p : pot_table) trace("%s|%d   ", p.name.c_str(), p.done ? 1 : 0);
    trace("\n");
}

void dump_pot_filaments() {
    if (pot_table.empty() || !pot_dump_armed) return;
    // Disarmed before anything can fail, so a refusal or a file that does not open still uses up
    // the request. An empty table returns earlier and leaves it armed.
    pot_dump_armed = false;
    if (secure_mode_refuses("writing the pot dump")) return;
    FILE* f = nullptr;
    if (!open_file_on_path("_tmp.txt", "w", &f)) return;
    for (const Pot& p : pot_table)
        for (const Filament& fil : p.filaments) {
            // Each filament is registered once per end, so it appears twice in the dump.
            for (const Edge& e : fil.edges) write_point(f, e.start_vertex.position, "");
            write_point(f, filament_last_point(fil), "\n");
        }
    close_file_checked(f);
    FILE* script = nullptr;
    if (!open_file_on_path("_tmp.pxs", "w", &script)) return;
    close_file_checked(script);
}
