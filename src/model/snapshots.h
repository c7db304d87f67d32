// Named snapshots of the current link and the undo points taken from them.
//
// A snapshot is a full copy of the link (an InternalKnot made by scene_to_knot)
// held in memory under a name until the snapshots are cleared. Editing operations
// call take_undo_snapshot just before they change the link; it saves "undo<N>"
// only while user_activity_seen is armed (a typed line, a mouse edit, a panel
// click) and disarms it, so one user action leaves one undo point.
#pragma once

#include <map>
#include <string>

#include "core/commands.h"
#include "model/knot.h"

struct Snapshot {
    InternalKnot knot;         // the link at the time of saving
    double saved_at = 0.0;     // program-clock seconds when saved
    double saved_hincr = 0.0;  // the parameter hincr when saved
    bool automatic = false;    // taken by take_undo_snapshot or as "redo"
};

namespace model {
// Every snapshot by name, in byte-wise name order (undo10 before undo2).
extern std::map<std::string, Snapshot> snapshot_map;
extern int undo_counter;       // number of the next automatic undo point
extern int undo_look_back;     // steps behind the newest undo point of the last undo
extern double last_undo_time;  // program-clock seconds of the last undo step
// Arms the next automatic undo point; set by interactive input, cleared by saving.
extern unsigned char user_activity_seen;
}  // namespace model
// Arms (interactive input) or disarms the next automatic undo point.
void set_user_activity_seen(bool seen);

// With components: stores the link under the name (replacing one of that name).
// With none: removes the named snapshot. Always true.
bool save_snapshot(const std::string& name, bool automatic);
bool save_named_snapshot(const char* name);
// The automatic undo point; true when one was taken.
bool take_undo_snapshot();
// Puts the named snapshot back into the scene (merge appends its components, named
// "... (copy)", to a non-empty scene); make_redo first saves the scene as "redo".
// False when the name is unknown ("!`%s' not found (M)" when complain is set and
// verbose is not 0); the scene is then unchanged. The hues are spread afterwards
// (spread_hues_after_edit).
bool restore_snapshot(const char* name, bool merge, bool complain, bool make_redo);
// One line per snapshot: name, configuration string, age.
void list_snapshots();
// Removes every snapshot, resets the undo state and empties the internal files.
void clear_snapshots();
// The `undo` command: "list", "init", or a step back (repeats within a second go
// further back); a step back then calls the undo listeners (model/store_listeners.h).
void undo_backend(const char* word);

// `undo [list | init]`
DECLARE_COMMAND_HANDLER(undo_command);
