// A general plug-in: its callback "cb" runs "echo from plugin" followed by its words.
#include <string>

#include "links/plugin_interface.h"

namespace {
HostSendCommand send_command = nullptr;
}

extern "C" void init(int, const char*, PluginCallbackNamer name_callback, PluginFunctionFinder find) {
    send_command = reinterpret_cast<HostSendCommand>(find("send_command"));
    name_callback("cb");
}

extern "C" void cb(const char* words) {
    std::string line = "echo from plugin";
    for (const char* w = words; *w; w += kPluginWordSlotSize) line += std::string(" ") + w;
    if (send_command) send_command(line.c_str());
}
