/*
 * Keeps a doubly linked list of retrievable steps, each holding a command line or a snapshot name
 * together with the panel page and view it was saved with. New steps are appended after the
 * current entry, and going back or forward replays an entry and then shifts the two stored targets
 * around it. Replaying can run arbitrary command lines that call back into this code, so a shared
 * flag makes adding, deleting and nested retrieval refuse until the replay ends. Code that moves a
 * target should refresh the buttons afterwards, because they only mirror the two pointers.
 */
#include "app/navigation_history.h"

#include <cstdio>
#include <string>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/snapshots.h"
#include "tangles/tsolver_command.h"
#include "ui/interaction_modes.h"
#include "ui/panel_pages.h"
#include "ui/view_navigation.h"

// Turning this off stops additions, deletions and view updates, but entries already stored can
// still be retrieved.
int history_enabled = 1;

namespace {

// Set while an entry is being retrieved: the command it runs may try to add to or
// retrieve from the history, and is refused.
bool retrieving = false;

// The list owns its entries: they are created when a step is added and deleted when it is dropped.
NavigationHistoryEntry* oldest = nullptr;
NavigationHistoryEntry* newest = nullptr;
NavigationHistoryEntry* current = nullptr;  // the one last added or retrieved
// Stored rather than derived from the current entry, because the two can differ: with back target
// 4, `history get 2` makes 2 current and leaves the back target at 4.
NavigationHistoryEntry* back_target = nullptr;
NavigationHistoryEntry* forward_target = nullptr;
// The serial of the next entry. It also picks the next snapshot name, so it advances only when an
// entry is really added.
int serial_counter = 0;

// Serials start at 0, so -1 cannot be mistaken for an entry.
int serial_or_none(const NavigationHistoryEntry* e) { return e ? e->serial : -1; }

void update_buttons() {
    // The button pointers may be null, and the history works without them.
    if (ui::history_back_button) ui::history_back_button->enabled = back_target ? 1 : 0;
    if (ui::history_forward_button) ui::history_forward_button->enabled = forward_target ? 1 : 0;
}

void print_hops(int back, int forward) {
    if (prm::Debug) print_printf("back_hop: %d, forward_hop: %d\n", back, forward);
}

// Frees every entry after the entry (all of them when it is null).
void free_entries_after(NavigationHistoryEntry* entry) {
    NavigationHistoryEntry* e = entry ? entry->next : oldest;
    while (e) {
        NavigationHistoryEntry* next = e->next;
        // A target inside the freed part is cleared here, so neither pointer is left at deleted
        // memory.
        if (e == back_target) back_target = nullptr;
        if (e == forward_target) forward_target = nullptr;
        delete e;
        e = next;
    }
    // The current pointer is not touched in this branch. That holds because the caller passes the
    // current entry itself, which survives.
    if (entry) {
        entry->next = nullptr;
        newest = entry;
    } else {
        oldest = newest = current = nullptr;
    }
}

void print_listing() {
    // Read once, so all ages in the listing are measured from the same instant.
    const double now = program_clock_now();
    int count = 0;
    for (const NavigationHistoryEntry* e = oldest; e; e = e->next, count++) {
        std::string line = std::to_string(e->serial) + ": age " + format_duration(now - e->saved_at) + ", " +
                           (e->kind == kHistoryKnot ? "knot" : "command") + ", " + e->text +
                           (e->knot_gone ? " (gone)" : "") + "\n";
        print_output_string(line);
    }
    print_printf("Number of history objects is %d\n", count);
}

// `history delete last`: unlinks and frees the newest entry.
void delete_newest_entry() {
    if (retrieving) {
        // the entry being retrieved may be the newest one
        report_message("!\n");
        report_message("!Attempt to delete history whilst retrieving history!\n");
        return;
    }
    if (!newest) {
        report_message("!null history pointer!");
        return;
    }
    NavigationHistoryEntry* gone = newest;
    newest = gone->prev;
    if (newest)
        newest->next = nullptr;
    else
        oldest = nullptr;
    delete gone;
    // The end of the list becomes current wherever the user was before. Deleting serial 2 from 0,
    // 1, 2 leaves 1 current, 0 as back target and no forward target; the serial 2 is not handed
    // out again.
    current = newest;
    back_target = newest ? newest->prev : nullptr;
    forward_target = nullptr;
    update_buttons();
    print_hops(serial_or_none(back_target), serial_or_none(forward_target));
}

}  // namespace

NavigationHistoryEntry* navigation_history_oldest() { return oldest; }
NavigationHistoryEntry* navigation_history_newest() { return newest; }
NavigationHistoryEntry* navigation_history_current() { return current; }
NavigationHistoryEntry* navigation_history_back_target() { return back_target; }
NavigationHistoryEntry* navigation_history_forward_target() { return forward_target; }

NavigationHistoryEntry* find_navigation_history_entry(int serial) {
    for (NavigationHistoryEntry* e = oldest; e; e = e->next)
        if (e->serial == serial) return e;
    return nullptr;
}

void clear_navigation_history() {
    free_entries_after(nullptr);
    back_target = forward_target = nullptr;
    serial_counter = 0;
    retrieving = false;
    update_buttons();
}

bool add_navigation_history_entry(int kind, const char* text) {
    // Tested before the retrieval check, so with recording off an addition fails silently instead
    // of with a report.
    if (history_enabled != 1) return false;
    if (retrieving) {
        report_message("!\n");
        report_message("!Attempt to save to history whilst retrieving history!\n");
        return false;
    }
    if (!text) text = "";
    // Compares with the newest entry, not the current one, and returns before anything is dropped,
    // so the current entry and both targets stay where they are.
    if (kind == kHistoryCommand && newest && newest->kind == kHistoryCommand && newest->text == text) {
        newest->saved_at = program_clock_now();
        newest->secure = core::secure_mode != 0;
        return true;
    }
    // a new step drops the forward part, as a browser does
    if (current && current != newest) free_entries_after(current);

    auto* e = new NavigationHistoryEntry;
    e->saved_at = program_clock_now();
    e->kind = kind;
    e->text = text;
    e->secure = kind == kHistoryCommand && core::secure_mode;
    // Dropped serials are not reused: with entries 0 to 4 and 2 current, adding frees 3 and 4, and
    // the new entry gets serial 5 with 2 before it.
    e->serial = serial_counter++;
    e->panel_page = ui::current_panel_page;
    e->panel_subpage = ui::current_panel_subpanel;
    e->view_scale = prm::vscale;
    e->view_shift_x = prm::trx;
    e->view_shift_y = prm::try_;
    e->prev = newest;
    if (newest)
        newest->next = e;
    else
        oldest = e;
    // Must run before the newest pointer moves to the new entry, or the back target would be the
    // new entry itself.
    back_target = newest;
    forward_target = nullptr;
    newest = current = e;
    update_buttons();
    print_hops(serial_or_none(back_target), -1);
    return true;
}

bool record_command_in_navigation_history(const char* line) {
    return add_navigation_history_entry(kHistoryCommand, line);
}

bool record_snapshot_in_navigation_history() {
    char name[32];
    // Uses the serial that the addition below will assign, so name and entry agree. Serial 104
    // gives "history4", the name serial 4 had used.
    std::snprintf(name, sizeof name, "history%d", serial_counter % kHistorySnapshotNames);
    // Touch the snapshot store only when the entry will be added: saving under the name
    // replaces the knot of the older entry that had it.
    if (history_enabled != 1 || retrieving) return add_navigation_history_entry(kHistoryKnot, name);
    // Marking comes before the new entry exists, so the entry about to be added is not marked
    // along with the older ones.
    for (NavigationHistoryEntry* e = oldest; e; e = e->next)
        if (e->kind == kHistoryKnot && e->text == name) e->knot_gone = true;
    save_named_snapshot(name);
    return add_navigation_history_entry(kHistoryKnot, name);
}

void retrieve_history(NavigationHistoryEntry* entry) {
    if (retrieving) {
        report_message("!\n");
        report_message("!Attempt to retrieve history whilst already retrieving history!\n");
        return;
    }
    if (!entry) {
        report_message("!NULL pointer found in retrieve_history()!!");
        return;
    }
    // While this is set, the command run below cannot add or delete entries through the history
    // calls, which keeps the entry pointer valid until the end.
    retrieving = true;
    show_panel_page(entry->panel_page, entry->panel_subpage);
    if (entry->kind == kHistoryCommand) {
        run_stored_line(StoredLine{entry->text, entry->secure});
    } else if (entry->knot_gone) {
        // Only the knot is lost: the entry still becomes current and its saved view is still
        // applied.
        report_printf("!knot of history entry %d is gone: its name `%s' holds a newer knot", entry->serial,
                      entry->text.c_str());
    } else {
        restore_snapshot(entry->text.c_str(), false, true, false);
        set_interaction_mode(0);
    }
    // Set after the replay, and the view after that, since the command or snapshot may itself
    // change the scale and shifts.
    current = entry;
    prm::vscale = entry->view_scale;
    prm::trx = entry->view_shift_x;
    prm::try_ = entry->view_shift_y;
    retrieving = false;
}

void history_back() {
    if (!back_target) {
        report_message("!NULL pointer found in history_back()!!");
        return;
    }
    // Held locally because both targets are then taken from its neighbours. With entries 0 to 3
    // and back target 2, this retrieves 2 and leaves 3 as forward target and 1 as back target.
    NavigationHistoryEntry* entry = back_target;
    retrieve_history(entry);
    forward_target = entry->next;
    back_target = entry->prev;
    update_buttons();
    print_hops(serial_or_none(back_target), serial_or_none(forward_target));
}

void history_forward() {
    if (!forward_target) {
        report_message("!NULL pointer found in history_forward()!!");
        return;
    }
    NavigationHistoryEntry* entry = forward_target;
    retrieve_history(entry);
    back_target = entry->prev;
    // Null once the newest entry is reached, which disables the forward button.
    forward_target = entry->next;
    update_buttons();
    print_hops(serial_or_none(back_target), serial_or_none(forward_target));
}

void store_view_in_history_entry() {
    // During a retrieval the current pointer still names the previous entry, so storing then would
    // overwrite that entry's view with the one being replayed.
    if (!current || retrieving || history_enabled != 1) return;
    current->view_scale = prm::vscale;
    current->view_shift_x = prm::trx;
    current->view_shift_y = prm::try_;
}

constexpr OptionRow<bool> kLast[] = {{"last", true}};

COMMAND_HANDLER(history_command) {
    const char* word = nargs >= 1 ? words[1] : "";
    // The case numbers are positions in this list, so a new word must go at the end or the cases
    // be renumbered.
    switch (match_option(word, {"save", "delete", "get", "update", "on", "off"})) {
        case 0:  // save
            if (history_enabled == 0) {
                print_output_text("History not enabled.\n");
            } else if (nargs < 2) {
                if (record_snapshot_in_navigation_history())
                    print_output_text("Current knot saved to history\n");
            } else {
                const std::string command = words[2];
                if (add_navigation_history_entry(kHistoryCommand, command.c_str()))
                    print_output_string("Command `" + command + "' saved to history\n");
            }
            break;
        case 1:  // delete
            if (history_enabled == 1 && nargs >= 2 && args.option(2, kLast)) delete_newest_entry();
            break;
        case 2:  // get
            // Numeric arguments count from 0 while words count from 1 after the command name, so
            // index 1 here is the argument after `get`. An unknown serial does nothing.
            if (nargs >= 2 && (kinds[1] & kKindInteger)) {
                NavigationHistoryEntry* e = find_navigation_history_entry(ints[1]);
                if (e) retrieve_history(e);
            }
            break;
        case 3:  // update
            store_view_in_history_entry();
            break;
        case 4:  // on
            history_enabled = 1;
            break;
        case 5:  // off
            history_enabled = 0;
            break;
        // Reached with no word or an unrecognised one, so a mistyped option prints the list and
        // changes nothing.
        default: print_listing(); break;
    }
}

void register_history_command() {
    // the tangle-equation solver records its constructor lines and the pictures it loads
    tsolver_services().record_command_in_history = record_command_in_navigation_history;
    // Until these hooks are installed, the solver and the view window have no route into this list
    // from here.
    tsolver_services().record_snapshot_in_history = record_snapshot_in_navigation_history;
    register_command("history,hist", history_command);
    ui::store_view_in_navigation_history = store_view_in_history_entry;  // on every view-window release
}
