// Drawing-function sets: named ways of filling the drawing hooks. The user picks one
// with `draw NAME`; exporters install their own, draw one frame and put the previous
// set back by name.
//
// The sets live in a registry: this file registers "normal", "nothing" and the
// recording set when the registry is first used, so they lead the matching order;
// other subsystems add theirs from their registration functions.
#pragma once

#include "core/registry.h"

constexpr int kDrawingFunctionNameSize = 32;

namespace render {
// The name word of the last successful selection, exactly as it was given.
extern char drawing_function_name[kDrawingFunctionNameSize];
// 1 (the default) lets the selector install the sets reserved to the program's own
// callers (file writers, the recorder); `draw` clears it around its selection.
extern int exporter_sets_allowed;
// 1 while a broken set is installed; every selection clears it first.
extern int broken_drawing;
}  // namespace render

// One set: the function that puts its functions into the drawing hooks.
struct DrawingFunctionSet {
    void (*install)() = nullptr;
    // Reserved to the program's own callers: matched only while exporter_sets_allowed.
    bool program_only = false;
    // A set that only runs a script: its selection keeps the stored name and dirty.
    bool keeps_name = false;
};

// The sets in matching order: by rank (render's three have rank 0), equal ranks in
// registration order. A subsystem adds its set with drawing_function_sets().add(name,
// set[, rank]), which refuses a name that is taken; a set without an install function
// is never matched.
NamedRegistry<DrawingFunctionSet>& drawing_function_sets();

// Installs the first set whose name the word abbreviates (letter case counts). With
// graphics the view window is made current first. An unknown word reports
// "!Unknown drawing function." and changes nothing; true when a set was installed.
bool select_drawing_function(const char* name);
