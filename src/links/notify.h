// Notifications between running copies of the program over the user's session bus: one
// signal carries a notification name and a dictionary (the sender's name and process id,
// command lines, a recipient, a state...). Copies that listen run the commands sent to all
// or to them by name.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_slot;

constexpr int kNotifyBufferSize = 335;  // a received command holds at most 334 characters

// One received (or sent) notification.
struct Notification {
    std::string name;
    bool has_info = false;  // the dictionary was there
    std::optional<int> pid;
    std::optional<std::vector<std::string>> commands;
    std::optional<std::string> sender, recipient, cwd, state, nbeads, clickat;
};

namespace links {
struct NotifyState {
    bool manager = false;   // made by the first `notify`
    sd_bus* bus = nullptr;  // none: no bus (the manager exists without a centre)
    sd_bus_slot* match = nullptr;
    int watched_fd = -1;
    std::string my_name;
    std::optional<std::string> other_name;
    bool listening = false;
    bool listen_secure = false;  // listening was turned on by a line in secure mode
    bool verbose = false;
    std::optional<std::string> start_my_name, start_other_name;  // from -notify
    uid_t my_uid = 0;
};
extern NotifyState notify_state;
}  // namespace links

// Start-up's -notify MINE OTHER.
void setNotifyNames(const char* my_name, const char* other_name);

// What a received notification asks: the command lines to run in order (an "@CWD"
// element stays as it is) after the checks of the listen flag, the sender's user, the
// sender's name and the recipient; the messages of the checks go to the output.
// SENDER_UID is the user the bus names for the sender, none when it names nobody.
std::vector<std::string> notification_commands_to_run(const Notification& n, std::optional<uid_t> sender_uid);
// Runs a received notification (on the main thread).
void receive_notification(const Notification& n, std::optional<uid_t> sender_uid);
// The command lines of a text: split at every ";".
std::vector<std::string> split_notify_commands(const std::string& text);
// Drops the manager and its bus connection (a test's clean slate; `notify listen 0`).
void drop_notification_manager();
