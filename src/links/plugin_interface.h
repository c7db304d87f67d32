// What a plug-in library and the program share. Plug-ins are built apart from the
// program and include only this header: plain C types, fixed layouts.
#pragma once
#include <cstdint>

extern "C" {

// A point of the bead store: three doubles.
struct PluginPoint {
    double x, y, z;
};

// The record handed to the update plug-in's entries `update`, `copy` and `paste`.
struct PluginState {
    int32_t reserved;  // always 0
    int32_t bead_count;
    PluginPoint* positions;  // the bead store's positions, bead_count of them
};
static_assert(sizeof(PluginState) == 16, "the update plug-in's record is 16 bytes");

// The host routines a general plug-in can look up by name.
using PluginCallbackNamer = void (*)(const char* name);
using PluginFunctionFinder = void* (*)(const char* name);
// A general plug-in's entry "init": (0, "hello from Plexorum", namer, finder).
using PluginInit = void (*)(int, const char*, PluginCallbackNamer, PluginFunctionFinder);
// The callback the plug-in named: the words after the plug-in's name, in consecutive
// 260-byte slots, each a NUL-terminated word; an empty slot ends the list.
using PluginCallback = void (*)(const char* words);
constexpr int kPluginWordSlotSize = 260;

// The update plug-in's entries.
using PluginStateEntry = void (*)(PluginState* state);
// The hedgehog generator's entry "genHH": writes n points, true on success.
using PluginGenerator = bool (*)(int n, PluginPoint* positions, double (*uniform)());

// The host routines of the lookup names "rand_integer", "rand_uniform",
// "random_unit_vector", "zero_vector", "mult_vector", "add_vector", "start_component",
// "finish_component" and "send_command".
using HostRandInteger = int (*)(int a, int b);
using HostRandUniform = double (*)();
using HostUnitVector = void (*)(PluginPoint* out);
using HostZeroVector = void (*)(PluginPoint* p);
using HostMultVector = void (*)(PluginPoint* out, const PluginPoint* p, double s);
using HostAddVector = void (*)(PluginPoint* out, const PluginPoint* a, const PluginPoint* b);
using HostStartComponent = PluginPoint* (*)(int nbeads);
using HostFinishComponent = bool (*)();
using HostSendCommand = void (*)(const char* line);
}
