#include "render/drawing_functions.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "render/drawing_hooks.h"
#include "render/drawing_recorder.h"
#include "ui/windows.h"

char drawing_function_name[kDrawingFunctionNameSize] = "";
int exporter_sets_allowed = 1;
int broken_drawing = 0;

// ---------------------------------------------------------------------------
// The sets

static void install_normal_set() {
    drawing_hooks = default_drawing_hooks;
    if (graphics_on) glDisable(GL_COLOR_MATERIAL);
}

static void install_nothing_set() {
    drawing_hooks = {no_point_hook, no_point_hook, no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook,
                     no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook};
}

static void install_recording_set() {
    install_recording_hooks(drawing_hooks);
    clear_drawing_record();
}

struct DrawingSet {
    const char* name;
    bool program_only;  // needs exporter_sets_allowed
    void (*install)();
};

// The matching order: the first set whose name the word abbreviates wins.
static const DrawingSet drawing_sets[] = {
    {"normal", false, install_normal_set},
    {"nothing", false, install_nothing_set},
    {"recording", true, install_recording_set},
};

bool select_drawing_function(const char* name) {
    if (graphics_on && window_table[kViewWindow].open) glutSetWindow(window_table[kViewWindow].id);
    broken_drawing = 0;
    const DrawingSet* found = nullptr;
    for (const DrawingSet& set : drawing_sets) {
        if (set.program_only && !exporter_sets_allowed) continue;
        if (is_abbreviation_of(name, set.name)) {
            found = &set;
            break;
        }
    }
    if (!found) {
        report_message("!Unknown drawing function.");
        return false;
    }
    found->install();
    std::snprintf(drawing_function_name, sizeof drawing_function_name, "%s", name);
    prm::dirty = 1;
    return true;
}

// ---------------------------------------------------------------------------
// `draw NAME [numbers]`

static COMMAND_HANDLER(draw_command) {
    if (nargs < 1) {
        report_message("!needs at least one argument");
        return;
    }
    if (nargs == 1) {
        exporter_sets_allowed = 0;
        select_drawing_function(words[1]);
        exporter_sets_allowed = 1;
        return;
    }
    // Only the SE style takes numbers.
    if (is_abbreviation_of(words[1], "SE")) select_drawing_function("SE");
}

void register_drawfunc_commands() {
    register_command("draw", draw_command);
}
