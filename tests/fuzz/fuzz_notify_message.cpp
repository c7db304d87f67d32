// A received notification: its fields from the input (NUL-separated: the sender, the
// recipient, then the command lines), from our user or another. Lines run only from our
// user, never our own, and none longer than 334 characters.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "links/notify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_up_once();
    if (size < 1) return 0;
    std::vector<std::string> fields;
    std::string current;
    for (size_t k = 1; k < size; k++) {
        if (data[k] == 0) {
            fields.push_back(current);
            current.clear();
        } else {
            current += (char)data[k];
        }
    }
    fields.push_back(current);
    const uint8_t flags = data[0];
    Notification n;
    n.name = "PlexorumNotification";
    n.has_info = flags & 1;
    if (flags & 2) n.sender = fields[0];
    if ((flags & 4) && fields.size() > 1) n.recipient = fields[1];
    if (flags & 8)
        n.commands = std::vector<std::string>(fields.begin() + (fields.size() > 2 ? 2 : 0), fields.end());
    links::notify_state.listening = true;
    links::notify_state.my_name = "B";
    links::notify_state.my_uid = geteuid();
    const uid_t sender = (flags & 16) ? geteuid() + 1 : geteuid();
    const std::vector<std::string> runs = notification_commands_to_run(n, sender);
    fuzz::require(!(flags & 16) || runs.empty(), "notify_message", "another user's lines run");
    fuzz::require(!n.sender || *n.sender != "B" || runs.empty(), "notify_message", "own lines run");
    for (const std::string& line : runs)
        fuzz::require(line.size() < kNotifyBufferSize, "notify_message", "over-long line run");
    return 0;
}
