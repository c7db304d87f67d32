/*
 * Switches how things are drawn by refilling the shared drawing hooks from a named set. The `draw`
 * command and program callers both go through the selector, which searches the registry, runs the
 * install function of the match and normally records the name. The flag for exporter sets decides
 * which entries that search may see.
 */
#include "render/drawing_functions.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/drawing_hooks.h"
#include "render/drawing_recorder.h"
#include "render/drawing_styles.h"
#include "render/twist_fixing.h"

using namespace render;

namespace render {
char drawing_function_name[kDrawingFunctionNameSize] = "";
int exporter_sets_allowed = 1;
int broken_drawing = 0;
}  // namespace render

// ---------------------------------------------------------------------------
// The sets

static void install_normal_set() {
    drawing_hooks = default_drawing_hooks;
    if (core::graphics_on) glDisable(GL_COLOR_MATERIAL);
}

static void install_nothing_set() {
    drawing_hooks = {no_point_hook, no_point_hook, no_plain_hook, no_plain_hook,
                     no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook,
                     no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook};
}

// Clears the record as well, so each installation starts with an empty one.
static void install_recording_set() {
    install_recording_hooks(drawing_hooks);
    clear_drawing_record();
}

// The registry, with this file's sets registered first.
NamedRegistry<DrawingFunctionSet>& drawing_function_sets() {
    // Built once, on the first call, so registrations from other files always find these three
    // already entered.
    static NamedRegistry<DrawingFunctionSet> sets = [] {
        NamedRegistry<DrawingFunctionSet> own;
        own.enter("normal", DrawingFunctionSet{install_normal_set, false});
        own.enter("nothing", DrawingFunctionSet{install_nothing_set, false});
        own.enter("recording", DrawingFunctionSet{install_recording_set, true});
        return own;
    }();
    return sets;
}

bool select_drawing_function(const char* name) {
    if (core::graphics_on) make_window_current(kViewWindow);
    // Cleared before the install function runs, so a value set there survives.
    broken_drawing = 0;
    const DrawingFunctionSet* found = nullptr;
    // The first match wins: "no" abbreviates both "normal" and "nothing", and "normal" was entered
    // earlier.
    for (const auto& item : drawing_function_sets().items()) {
        if (!item.entry.install || (item.entry.program_only && !exporter_sets_allowed)) continue;
        if (is_abbreviation_of(name, item.name.c_str())) {
            found = &item.entry;
            break;
        }
    }
    if (!found) {
        report_message("!Unknown drawing function.");
        return false;
    }
    found->install();
    if (found->keeps_name) return true;
    // Stores the word as typed, cut to 31 characters, so a later selection by this name repeats
    // the abbreviation search.
    std::snprintf(drawing_function_name, sizeof drawing_function_name, "%s", name);
    prm::dirty = 1;
    return true;
}

// ---------------------------------------------------------------------------
// `draw NAME [numbers]`

constexpr OptionRow<bool> kSeWord[] = {{"SE", true}};

static COMMAND_HANDLER(draw_command) {
    if (!args.require(1, "!needs at least one argument")) return;
    if (nargs == 1) {
        // Hides program-only sets such as "recording" from the typed word. The flag goes back to 1
        // whether or not a set was found.
        exporter_sets_allowed = 0;
        select_drawing_function(words[1]);
        exporter_sets_allowed = 1;
        return;
    }
    // Only the SE style takes numbers: linear, quadratic, ambient, clamp, maxdist.
    if (!args.option(1, kSeWord)) return;
    select_drawing_function("SE");
    SeParameters parameters;
    // Word 1 is the style name, so numbers start at word 2. `draw SE 0.5 0.2` gives nargs 3 and
    // sets linear and quadratic; the remaining fields keep their initial values.
    if (nargs >= 2) parameters.linear = args.real(2);
    if (nargs >= 3) parameters.quadratic = args.real(3);
    if (nargs >= 4) parameters.ambient = args.real(4);
    if (nargs >= 5) parameters.clamp = args.integer(5);
    if (nargs >= 6) parameters.maxdist = args.real(6);
    set_se_parameters(parameters);
}

void register_drawfunc_commands() {
    register_command("draw", draw_command);
    register_command("twfix", twfix_command);
    register_drawing_style_sets();
}
