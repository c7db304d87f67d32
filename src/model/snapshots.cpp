#include "model/snapshots.h"

#include <optional>
#include <string>
#include <utility>

#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot_ops.h"
#include "model/store_listeners.h"

using namespace model;

namespace model {
std::map<std::string, Snapshot> snapshot_map;
int undo_counter = 0;
int undo_look_back = 0;
double last_undo_time = 0.0;
unsigned char user_activity_seen = 0;
}  // namespace model

void set_user_activity_seen(bool seen) { user_activity_seen = seen ? 1 : 0; }

bool save_snapshot(const std::string& name, bool automatic) {
    if (component_count <= 0) {
        auto it = snapshot_map.find(name);
        if (it != snapshot_map.end()) {
            if (prm::verbose >= 2) {
                const std::string line =
                    "removing " + name + " (" + knot_configuration_string(it->second.knot) + ")\n";
                print_output_string(line);
            }
            snapshot_map.erase(it);
        }
        return true;
    }
    InternalKnot knot;
    scene_to_knot(knot);
    Snapshot& entry = snapshot_map[name];
    entry.knot = std::move(knot);
    entry.saved_at = program_clock_now();
    entry.saved_hincr = prm::hincr;
    entry.automatic = automatic;
    return true;
}

bool save_named_snapshot(const char* name) { return save_snapshot(name ? name : "", false); }

bool take_undo_snapshot() {
    if (component_count <= 0 || user_activity_seen != 1) return false;
    user_activity_seen = 0;
    const std::string name = "undo" + std::to_string(undo_counter);
    undo_counter++;
    return save_snapshot(name, true);
}

bool restore_snapshot(const char* name, bool merge, bool complain, bool make_redo) {
    const std::string key = name ? name : "";
    auto it = snapshot_map.find(key);
    if (it == snapshot_map.end()) {
        if (complain && prm::verbose != 0) report_formatted("!`%s' not found (M)", key.c_str());
        return false;
    }
    // Saving "redo" replaces (or removes) a snapshot named "redo": restore from a copy then.
    std::optional<Snapshot> held;
    if (make_redo) {
        if (key == "redo") held = it->second;
        save_snapshot("redo", true);
    }
    const Snapshot* source = held ? &*held : &snapshot_map.find(key)->second;
    if (merge && component_count > 0) {
        Knot merged;
        scene_to_knot(merged);
        Knot copy = source->knot;
        append_knot_copies(merged, copy);
        if (prm::verbose >= 2) {
            print_output_string(describe_knot(merged) + "\n");
            print_output_string(describe_knot(source->knot) + "\n");
        }
        if (!knot_to_scene(merged)) return false;
    } else {
        if (!knot_to_scene(source->knot)) return false;
        prm::hincr = source->saved_hincr;
    }
    spread_hues_after_edit();
    return true;
}

void list_snapshots() {
    const double now = program_clock_now();
    for (const auto& [name, snapshot] : snapshot_map) {
        const std::string line = name + ": " + knot_configuration_string(snapshot.knot) + " " +
                                 format_duration(now - snapshot.saved_at) + "\n";
        print_output_string(line);
    }
}

void clear_snapshots() {
    snapshot_map.clear();
    undo_counter = 0;
    undo_look_back = 0;
    user_activity_seen = 0;
    last_undo_time = 0.0;
    clear_internal_files();
}

void undo_backend(const char* word) {
    const std::string w = word ? word : "";
    if (w == "list") {
        list_snapshots();
        return;
    }
    if (w == "init") {
        clear_snapshots();
        return;
    }
    const double now = program_clock_now();
    if (now - last_undo_time < 1.0)
        undo_look_back++;
    else
        undo_look_back = 0;
    last_undo_time = now;
    const int index = undo_counter - 1 - undo_look_back;
    if (index < 0) return;
    if (prm::verbose >= 2)
        print_printf("T = %f, look back = %d, value = %d\n", program_clock_now(), undo_look_back, index);
    const std::string name = "undo" + std::to_string(index);
    restore_snapshot(name.c_str(), false, false, true);
    undo_listeners.call();
}

COMMAND_HANDLER(undo_command) { undo_backend(nargs >= 1 ? words[1] : ""); }
