// The navigation history: a back/forward list, as in a browser, over command lines and
// saved knots. The tangle-equation solver records the commands it runs and the knots it
// builds; the control panel's back and forward buttons walk the list; the view window's
// mouse code stores the view into the current entry. Separate from the typed-line recall.
#pragma once

#include <string>

#include "core/commands.h"

constexpr int kHistoryCommand = 0;  // entry kinds
constexpr int kHistoryKnot = 1;
// Knot entries name their snapshots "history0" .. "history99" by serial modulo this.
constexpr int kHistorySnapshotNames = 100;

struct NavigationHistoryEntry {
    double saved_at = 0;  // program-clock seconds when added or last refreshed
    std::string text;     // the command line or the snapshot name
    int kind = kHistoryCommand;
    bool secure = false;  // a command stored in secure mode: it runs in secure mode
    int serial = 0;       // from a counter that is never reset; entries are never renumbered
    unsigned int panel_page = 0;
    unsigned int panel_subpage = 0;
    double view_scale = 0;  // vscale, trx and try when added (or stored later)
    double view_shift_x = 0;
    double view_shift_y = 0;
    // Set on a knot entry when a newer entry took over its snapshot name: the snapshot
    // now holds the newer knot, so this entry's knot is gone.
    bool knot_gone = false;
    NavigationHistoryEntry* next = nullptr;  // newer neighbour
    NavigationHistoryEntry* prev = nullptr;  // older neighbour
};

// 1 while entries are added (1 at start).
extern int history_enabled;

// Adds an entry of the kind (kHistoryCommand, kHistoryKnot) after the current one,
// dropping every entry after the current one first. Nothing while recording is off;
// refused with a report while an entry is being retrieved. A command equal to the newest
// command entry only refreshes its age (and its secure mark). A command entry keeps the
// secure mode it was stored in, and runs in it when retrieved. True when the entry was
// added or refreshed.
bool add_navigation_history_entry(int kind, const char* text);
bool record_command_in_navigation_history(const char* line);
// Saves the current knot as the snapshot "history<serial mod 100>" and adds a knot entry;
// the older entry whose snapshot that name held is marked as gone. Nothing is saved
// when the entry cannot be added.
bool record_snapshot_in_navigation_history();
// Retrieve the back (forward) target and move both targets one step.
void history_back();
void history_forward();
// Goes to an entry: its panel page, its command or knot, its view. The back and forward
// targets stay as they are.
void retrieve_history(NavigationHistoryEntry* entry);
// Stores vscale, trx and try into the current entry (when there is one, no retrieval
// runs and recording is on).
void store_view_in_history_entry();

// The list as it stands (null for none).
NavigationHistoryEntry* navigation_history_oldest();
NavigationHistoryEntry* navigation_history_newest();
NavigationHistoryEntry* navigation_history_current();
NavigationHistoryEntry* navigation_history_back_target();
NavigationHistoryEntry* navigation_history_forward_target();
// The entry with that serial, or null.
NavigationHistoryEntry* find_navigation_history_entry(int serial);
// Frees every entry and restarts the serial counter (tests start from an empty history).
void clear_navigation_history();

// `history,hist [save [COMMAND] | delete last | get N | update | on | off]`
DECLARE_COMMAND_HANDLER(history_command);
