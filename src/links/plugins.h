// Plug-ins: shared libraries loaded by name (general plug-ins called with command words),
// the update plug-in that sees the bead positions, and the hedgehog generator, all
// through the command `plugin`.
#pragma once
#include <string>
#include <vector>

#include "links/plugin_interface.h"

// One general plug-in: free while it has no name.
struct PluginSlot {
    std::string name;
    std::string file;  // "lib%s.so" of the name
    void* handle = nullptr;
    PluginInit init = nullptr;
    PluginCallback callback = nullptr;
};

namespace links {

struct PluginTable {
    std::vector<PluginSlot> slots;  // 10 free slots at the first `plugin`
    bool allocated = false;
    std::string callback_name;  // the last one a plug-in named during its init
    // the update plug-in
    void* update_handle = nullptr;
    PluginStateEntry update = nullptr, copy = nullptr, paste = nullptr;
    bool update_open = false;
    bool step_first_use_done = false;
    PluginState state{};
    // the hedgehog generator
    void* generator_handle = nullptr;
    PluginGenerator generator = nullptr;
    bool generator_first_use_done = false;
    int started_component_beads = 0;  // remembered by start_component
};
extern PluginTable plugins;

}  // namespace links

constexpr int kInitialPluginSlots = 10;
constexpr int kMaxPluginSlots = 108;

// Called once per relaxation step while the parameter extforce is on: hands the bead
// positions to the update plug-in (opened on first use), which may move them in place.
void update_plugin_each_step();
// The host routine of a lookup name, or null after "!can't find function `%s'".
void* get_function_pointer_by_name(const char* name);
// Registers `plugin` and the step hook.
void register_plugin_commands();
