// Notifications between running copies: the manager on the session bus, the sending
// operations, the receiver and the command `notify`.
#include "links/notify.h"

#include <syslog.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/input_descriptors.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/transform.h"
#include "ui/windows.h"

using namespace links;

namespace links {
// Passes command lines and state between copies of the program as signals on the user's session
// bus. Incoming data goes from the watched bus descriptor through process_bus, on_bus_signal and
// read_notification to receive_notification, which runs the lines that pass the checks. Outgoing
// data is gathered by the `notify` command's helpers and leaves through post_notification. Both
// directions share notify_state, and the command creates the manager before anything else, because
// without a bus post_notification returns without a word. Received lines run inside the bus
// handler, so they may change or drop that same state.
NotifyState notify_state;
}  // namespace links

// Path, interface and member are used both for the match rule and for the signals sent; if one
// side changed alone, copies would no longer hear each other.
static const char kObjectPath[] = "/org/plexorum/Notifications";
static const char kInterface[] = "org.plexorum.Notifications";
static const char kMember[] = "Notification";
// The name that broadcasts go out under and that on_bus_signal accepts. The recipient is not part
// of it but travels in the dictionary.
static const char kCommandsName[] = "PlexorumNotification";

// Stores the names for create_notification_manager to apply; a manager that already exists keeps
// its my_name. on_bus_signal reads start_my_name directly, so that filter changes at once.
void setNotifyNames(const char* my_name, const char* other_name) {
    print_printf("\nsetNotifyNames: >%s< >%s<\n", my_name, other_name);
    notify_state.start_my_name = my_name;
    notify_state.start_other_name = other_name;
}

// Keeps empty parts and blanks: "a;b;" gives "a", "b" and "", and an empty text gives one empty
// string, so the result has at least one element.
std::vector<std::string> split_notify_commands(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(';', start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// ---------------------------------------------------------------------------
// Receiving

std::vector<std::string> notification_commands_to_run(const Notification& n,
                                                      std::optional<uid_t> sender_uid) {
    // A failed check of the whole notification returns an empty list, so the caller runs nothing.
    // my_uid is still 0 until a manager has been created.
    const NotifyState& s = notify_state;
    if (!s.listening) return {};
    // commands are taken from the user's own processes only
    if (!sender_uid || *sender_uid != s.my_uid) {
        if (s.verbose)
            print_output_text(sender_uid ? "message from another user, ignoring...\n"
                                         : "the sender's user is unknown, ignoring...\n");
        return {};
    }
    // Reached when the body held a name but no dictionary; read_notification accepts such a body
    // and leaves has_info false.
    if (!n.has_info) {
        report_message("!info is nil!");
        return {};
    }
    // A broadcast also matches the sender's own rule and comes back to it, so it is recognised
    // here by name. Two copies that bear the same name therefore ignore each other. A notification
    // without a sender goes on to the next check.
    if (n.sender) {
        if (s.verbose) print_printf("got stuff from %s", n.sender->c_str());
        if (*n.sender == s.my_name) {
            if (s.verbose) print_output_text(", which is me, ignoring...\n");
            return {};
        }
        if (s.verbose) print_output_text(", not me\n");
    }
    if (n.recipient) {
        if (*n.recipient != s.my_name) {
            if (s.verbose) print_printf("message intended for %s, so ignoring...\n", n.recipient->c_str());
            return {};
        }
    } else if (s.verbose) {
        print_output_text("no intended recipient found\n");
    }
    // Also met by notifications that carry just a state or a folder. An empty command array is not
    // this case: it passes and yields no lines.
    if (!n.commands) {
        report_message("!couldn't find object for key `Commands'");
        return {};
    }
    std::vector<std::string> lines;
    for (const std::string& command : *n.commands) {
        // The limit leaves room for the final NUL: 334 characters pass, 335 are dropped. An
        // overlong command is dropped whole, not cut, and the ones after it are still taken.
        if (command.size() >= (size_t)kNotifyBufferSize) {
            report_formatted("!received command of %d characters dropped (at most 334)", (int)command.size());
            continue;
        }
        lines.push_back(command);
    }
    return lines;
}

static void send_cwd();

// The list is complete before its first line runs, so a line such as `notify listen 0` does not
// stop the rest of the same notification. listen_secure, by contrast, is read again for each line.
void receive_notification(const Notification& n, std::optional<uid_t> sender_uid) {
    for (const std::string& command : notification_commands_to_run(n, sender_uid)) {
        // `notify all @CWD' sends the word with the blank that follows every word
        if (command.find_last_not_of(' ') == 3 && command.compare(0, 4, "@CWD") == 0) {
            // "@CWD" with or without blanks after it comes here, since its last non-blank is at
            // index 3. "@CWD x" (index 5) and " @CWD" (index 4) are run as ordinary command lines.
            send_cwd();
            continue;
        }
        // The copy cannot be cut: the checks let through at most 334 characters, which fill the
        // 335 bytes together with the NUL.
        char buff[kNotifyBufferSize];
        std::snprintf(buff, sizeof buff, "%s", command.c_str());
        // shown as printed text, never as an echo line the text could add commands to
        if (prm::verbose > 1) print_printf(">>>%s<<<\n", buff);
        // a knot file's line that turned listening on lets in no more than it could run
        if (notify_state.listen_secure)
            execute_command_line_securely(buff);
        else
            execute_command_line(buff);
    }
    // Done even when no line ran, so that the messages of the checks appear too.
    flush_standard_output();
}

// Reads the signal's body: the name, then the dictionary. False for a body of another shape.
static bool read_notification(sd_bus_message* m, Notification* n) {
    const char* name = nullptr;
    if (sd_bus_message_read(m, "s", &name) < 0 || !name) return false;
    n->name = name;
    // A missing dictionary is not an error of shape: the result is true with has_info still false,
    // and the receiver reports it.
    if (sd_bus_message_enter_container(m, 'a', "{sv}") <= 0) return true;
    n->has_info = true;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0 || !key) return false;
        const char* contents = nullptr;
        // Peeking does not move the read position. It gives the signature inside the variant, and
        // the branch chosen by it must consume exactly that variant, or the following reads fall
        // out of step.
        if (sd_bus_message_peek_type(m, nullptr, &contents) < 0 || !contents) return false;
        const std::string k = key;
        const std::string type = contents;
        if (type == "i") {
            int value = 0;
            if (sd_bus_message_read(m, "v", "i", &value) < 0) return false;
            // The value is read whatever the key is and kept just for a known one. A key with an
            // unexpected type, such as an integer "Sender", is thus passed over without failing
            // the message.
            if (k == "PID") n->pid = value;
        } else if (type == "as") {
            if (sd_bus_message_enter_container(m, 'v', "as") <= 0) return false;
            char** strv = nullptr;
            // sd-bus allocates the array and its strings for the caller, so each string is freed
            // once copied and the array itself after the loop.
            if (sd_bus_message_read_strv(m, &strv) < 0) return false;
            std::vector<std::string> list;
            for (char** p = strv; p && *p; p++) {
                list.emplace_back(*p);
                free(*p);
            }
            free(strv);
            if (sd_bus_message_exit_container(m) < 0) return false;
            if (k == "Commands") n->commands = list;
        } else if (type == "s") {
            const char* value = nullptr;
            if (sd_bus_message_read(m, "v", "s", &value) < 0 || !value) return false;
            // Picks the field by key; an unknown key gives null, and its value, already read, is
            // discarded. If a key occurs twice, the later value replaces the earlier.
            std::optional<std::string>* field = k == "Sender"      ? &n->sender
                                                : k == "Recipient" ? &n->recipient
                                                : k == "CWD"       ? &n->cwd
                                                : k == "STATE"     ? &n->state
                                                : k == "NBEADS"    ? &n->nbeads
                                                : k == "CLICKAT"   ? &n->clickat
                                                                   : nullptr;
            if (field) *field = value;
        } else if (sd_bus_message_skip(m, "v") < 0) {
            return false;
        }
        // Leaves the dictionary entry; without this the loop could not enter the next one.
        if (sd_bus_message_exit_container(m) < 0) return false;
    }
    sd_bus_message_exit_container(m);
    return true;
}

// Filters by name before asking for the sender's credentials, which may need a call to the bus.
// The result is 0 in each case, so sd-bus goes on to any other handler of the message.
static int on_bus_signal(sd_bus_message* m, void*, sd_bus_error*) {
    Notification n;
    if (!read_notification(m, &n)) return 0;
    const bool observed =
        n.name == kCommandsName || (notify_state.start_my_name && n.name == *notify_state.start_my_name);
    if (!observed) return 0;
    std::optional<uid_t> uid;
    sd_bus_creds* creds = nullptr;
    // If either step fails, uid stays empty and the receiver refuses the notification as coming
    // from an unknown user.
    if (sd_bus_query_sender_creds(m, SD_BUS_CREDS_EUID, &creds) >= 0) {
        uid_t value = 0;
        if (sd_bus_creds_get_euid(creds, &value) >= 0) uid = value;
        sd_bus_creds_unref(creds);
    }
    receive_notification(n, uid);
    return 0;
}

// Handles whatever the bus has for us (the watched descriptor's handler).
static void process_bus(int) {
    // One sd_bus_process call handles at most one message, hence the loop, which ends when nothing
    // is left or on an error. The bus is tested again each round because a command run by the
    // handler may have dropped the manager. The bound of 1000 rounds lets a busy bus give control
    // back.
    for (int k = 0; k < 1000 && notify_state.bus; k++)
        if (sd_bus_process(notify_state.bus, nullptr) <= 0) break;
}

// ---------------------------------------------------------------------------
// The manager

void drop_notification_manager() {
    // The descriptor belongs to the bus, so it is unwatched before the bus closes it. Each handle
    // is reset after its release, which makes a second call harmless. Names, flags and the user id
    // stay as they were.
    if (notify_state.watched_fd >= 0) unwatch_input_descriptor(notify_state.watched_fd);
    notify_state.watched_fd = -1;
    if (notify_state.match) sd_bus_slot_unref(notify_state.match);
    notify_state.match = nullptr;
    if (notify_state.bus) sd_bus_flush_close_unref(notify_state.bus);
    notify_state.bus = nullptr;
    notify_state.manager = false;
}

// Sets `manager` before connecting, so a failed connection is not tried again by each `notify`; a
// new attempt needs drop_notification_manager first. The name starts as "PX" and the process id,
// for example PX4321, so one set by `notify name` is lost when the manager is made anew.
static void create_notification_manager() {
    NotifyState& s = notify_state;
    s.manager = true;
    s.my_uid = geteuid();
    s.my_name = "PX" + std::to_string((int)getpid());
    s.other_name.reset();
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0 || !bus) {
        report_message("!couldn't get default notification center!!");
        return;
    }
    if (sd_bus_match_signal(bus, &s.match, nullptr, kObjectPath, kInterface, kMember, on_bus_signal,
                            nullptr) < 0) {
        // s.bus is not set yet, so drop_notification_manager could not release this connection; it
        // has to be closed here.
        sd_bus_flush_close_unref(bus);
        report_message("!couldn't get default notification center!!");
        return;
    }
    s.bus = bus;
    s.watched_fd = sd_bus_get_fd(bus);
    watch_input_descriptor(s.watched_fd, process_bus);
    // Both start-up names are needed. Otherwise other_name stays empty and `notify state` sends
    // nothing.
    if (s.start_my_name && s.start_other_name) {
        print_output_text("Here we go...\n");
        s.my_name = *s.start_my_name;
        s.other_name = *s.start_other_name;
        print_printf("%s listening to %s\n", s.my_name.c_str(), s.other_name->c_str());
    }
    if (s.verbose) syslog(LOG_INFO, "init: myName is %s", s.my_name.c_str());
}

// ---------------------------------------------------------------------------
// Sending

struct NotificationEntry {
    // Just the pointer is kept, so the key must outlive the call that sends it; the callers pass
    // literals.
    const char* key;
    std::string text;
};

// Writes the shape read_notification expects: a name, then a dictionary with PID as "i", Commands
// as "as" and the other entries as "s". Once a step fails, `ok` stays false, the later steps are
// skipped and the message is released unsent.
static void post_notification(const std::string& name, const std::optional<int>& pid,
                              const std::vector<std::string>* commands,
                              const std::vector<NotificationEntry>& entries) {
    sd_bus* bus = notify_state.bus;
    if (!bus) return;
    sd_bus_message* m = nullptr;
    if (sd_bus_message_new_signal(bus, &m, kObjectPath, kInterface, kMember) < 0) return;
    bool ok = sd_bus_message_append(m, "s", name.c_str()) >= 0 &&
              sd_bus_message_open_container(m, 'a', "{sv}") >= 0;
    if (ok && pid) ok = sd_bus_message_append(m, "{sv}", "PID", "i", *pid) >= 0;
    if (ok && commands) {
        // Opens entry, variant and array in this order; the three closings below undo them from
        // the inside out. The nesting must balance before another entry can be appended.
        ok = sd_bus_message_open_container(m, 'e', "sv") >= 0 &&
             sd_bus_message_append(m, "s", "Commands") >= 0 &&
             sd_bus_message_open_container(m, 'v', "as") >= 0 &&
             sd_bus_message_open_container(m, 'a', "s") >= 0;
        for (size_t k = 0; ok && k < commands->size(); k++)
            ok = sd_bus_message_append(m, "s", (*commands)[k].c_str()) >= 0;
        ok = ok && sd_bus_message_close_container(m) >= 0 && sd_bus_message_close_container(m) >= 0 &&
             sd_bus_message_close_container(m) >= 0;
    }
    for (size_t k = 0; ok && k < entries.size(); k++)
        ok = sd_bus_message_append(m, "{sv}", entries[k].key, "s", entries[k].text.c_str()) >= 0;
    ok = ok && sd_bus_message_close_container(m) >= 0;
    // Sending may just queue the message; the flush writes it out now instead of at the bus's next
    // turn.
    if (ok && sd_bus_send(bus, m, nullptr) >= 0) sd_bus_flush(bus);
    sd_bus_message_unref(m);
}

// Takes the list by value because it adds two closing lines, which receivers run after the
// caller's own. Without a recipient, all listeners except the sender's name accept it.
static void broadcast_commands(std::vector<std::string> commands,
                               const std::optional<std::string>& recipient) {
    commands.push_back("display t");
    commands.push_back("echo -f");
    if (notify_state.verbose) print_printf("%s broadcasting...\n", notify_state.my_name.c_str());
    std::vector<NotificationEntry> entries{{"Sender", notify_state.my_name}};
    if (recipient) entries.push_back({"Recipient", *recipient});
    post_notification(kCommandsName, (int)getpid(), &commands, entries);
}

// Answers "@CWD" with a notification that has no commands. A folder whose path does not fit in 222
// bytes with its NUL is sent as an empty string.
static void send_cwd() {
    char folder[222] = "";
    if (!getcwd(folder, sizeof folder)) folder[0] = 0;
    post_notification("PlexorumSend", std::nullopt, nullptr, {{"CWD", folder}});
}

// Turns the current view settings into command lines that set the same values in the receiving
// copies, one setting per line.
static void send_view_info() {
    std::vector<std::string> lines;
    char text[400];
    char letters[32] = "";
    drawing_mode_letters(letters, render::knot_drawing_mode);
    std::snprintf(text, sizeof text, "mode %s", letters);
    lines.push_back(text);
    // Each format takes exactly one double, as the loop below passes it. A cradius of 0.15 becomes
    // "cradius = 0.150000".
    const std::pair<const char*, double> reals[] = {{"cradius = %f", prm::cradius},
                                                    {"sradius = %f", prm::sradius},
                                                    {"bradius = %f", prm::bradius},
                                                    {"vscale = %f", prm::vscale}};
    for (const auto& [format, value] : reals) {
        std::snprintf(text, sizeof text, format, value);
        lines.push_back(text);
    }
    std::snprintf(text, sizeof text, "show set %d\n", render::show_mask);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "ccmode = %d\n", prm::ccmode);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "ncur = %d\n", prm::ncurve);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "nseg = %d\n", prm::nsegments);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "hstart = %f\n", prm::hstart);
    lines.push_back(text);
    std::snprintf(text, sizeof text, "hincr = %f\n", prm::hincr);
    lines.push_back(text);
    // The row's size keeps the line within the receiver's limit: 11 characters of "viewmatrix "
    // and at most 299 of the row make 310, below 334.
    char row[300] = "";
    format_view_matrix_row(row, sizeof row);
    lines.push_back(std::string("viewmatrix ") + row);
    lines.push_back("panel draw");
    broadcast_commands(lines, std::nullopt);
}

// Addresses the other copy by the signal's name instead of a Recipient entry; the other side
// accepts it when that is its own start-up name.
static void send_state_to_other(const char* state) {
    if (!notify_state.other_name) return;
    if (!notify_state.bus) {
        report_message("!there is no notification center!");
        return;
    }
    if (notify_state.verbose) print_printf("state is `%s'\n", state);
    double cx = 0, cy = 0;
    // CLICKAT is the centre of the view window: x 100, y 50, width 800 and height 600 give
    // "500,350". Without graphics it is "0,0".
    if (core::graphics_on) {
        record_window_geometries();
        const WindowRecord& view = ui::window_table[kViewWindow];
        cx = view.x + view.width / 2.0;
        cy = view.y + view.height / 2.0;
    }
    char clickat[80];
    std::snprintf(clickat, sizeof clickat, "%.0f,%.0f", cx, cy);
    post_notification(
        *notify_state.other_name, std::nullopt, nullptr,
        {{"STATE", state}, {"NBEADS", std::to_string(model::bead_count)}, {"CLICKAT", clickat}});
}

static void send_file(const char* name) {
    FILE* f = nullptr;
    if (!open_file_on_path(name, "r", &f)) return;
    std::vector<std::string> lines;
    // fgets takes at most 332 characters here, so a longer line is sent as several commands, each
    // within the receiver's limit. Line feeds stay in the text, and lines are not split at ";".
    char buff[333];
    while (std::fgets(buff, sizeof buff, f)) lines.emplace_back(buff);
    std::fclose(f);
    broadcast_commands(lines, std::nullopt);
}

// ---------------------------------------------------------------------------
// The command

static void print_notify_usage() {
    print_output_text(
        "usage: notify RECIPIENT COMMAND\n"
        "       notify all COMMAND\n"
        "       where COMMAND can be several words\n"
        "       use `all' to notify all listeners\n");
}

// Joins from the second word on with a blank after each, the last included: `notify all ncur = 2`
// gives "ncur = 2 ".
static std::string words_after_first(const CommandArgs& args) {
    std::string text;
    for (int k = 2; k <= args.count(); k++) {
        text += args.word(k);
        text += ' ';
    }
    return text;
}

// The first word is tested against the option names before it counts as a recipient, so a copy
// named "view" or "file" cannot be addressed. The forms that send are refused in secure mode.
static COMMAND_HANDLER(notify_command) {
    if (!notify_state.manager) create_notification_manager();
    const std::string first = args.count() >= 1 ? args.word(1) : "";
    if (first == "listen") {
        if (args.count() >= 2) {
            notify_state.listening = args.integer(2) != 0;
            // Remembers the mode of the line that last set the flag, because received lines run
            // later, when that mode may have ended. `notify listen` without a value changes
            // neither flag.
            notify_state.listen_secure = core::secure_mode != 0;
        }
        print_printf("%slistening for notifications\n", notify_state.listening ? "" : "not ");
        if (!notify_state.listening) drop_notification_manager();
    } else if (first == "view") {
        if (secure_mode_refuses("notify view")) return;
        send_view_info();
    } else if (first == "state" && args.count() >= 2) {
        if (secure_mode_refuses("notify state")) return;
        send_state_to_other(args.word(2));
    } else if (first == "file") {
        if (args.count() != 2) {
            print_output_text("usage: notify file FILENAME\n");
            return;
        }
        if (secure_mode_refuses("notify file")) return;
        send_file(args.word(2));
    } else if (first == "name") {
        if (args.count() == 2) notify_state.my_name = args.word(2);
        print_printf("name set to %s\n", notify_state.my_name.c_str());
    } else if (first == "verbose") {
        notify_state.verbose = !notify_state.verbose;
        print_output_text(notify_state.verbose ? "on\n" : "off\n");
    } else if (args.count() >= 2) {
        // Here the first word is `send`, `all` or a recipient's name. `notify state` without a
        // state has one word and so ends at the usage text.
        if (secure_mode_refuses("notify")) return;
        const std::vector<std::string> commands = split_notify_commands(words_after_first(args));
        if (first == "send" || first == "all")
            broadcast_commands(commands, std::nullopt);
        else
            broadcast_commands(commands, first);
    } else {
        print_notify_usage();
    }
    // what the bus read while we sent is handled now, not at the next wake-up
    process_bus(-1);
}

void register_notify_commands() { register_command("notify", notify_command); }
