#include "ui/idle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/commands.h"
#include "core/conditions.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "render/frame.h"
#include "ui/interaction_modes.h"
#include "ui/panel.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
unsigned char idle_redraw = 1;
}  // namespace ui

static std::optional<StoredLine> idle_command;

void set_idle_command(const char* line) {
    if (line && *line)
        idle_command = store_command_line(line);
    else
        idle_command.reset();
}

void set_idle_command(const char* word, bool alone) {
    if (!core::graphics_on) return;
    if (!word || match_option(word, {"NULL", "none", "null"}) >= 0) {
        set_idle_command(nullptr);
        idle_redraw = 1;
    } else if (alone && match_option(word, {"-noredraw"}) == 0) {
        idle_redraw = 0;
    } else {
        set_idle_command(word);
    }
    set_interaction_mode(0);  // installs or removes run_idle_command
}

bool idle_command_set() { return idle_command.has_value(); }

const char* idle_command_text() { return idle_command ? idle_command->text.c_str() : ""; }

void run_idle_command() {
    if (!idle_command) return;
    // run_stored_line runs a copy: the line may replace or clear the idle line
    run_stored_line(*idle_command);
    if ((prm::dirty || prm::locdirty) && idle_redraw) post_window_redisplay(kViewWindow);
}

// An on/off word counts as 1 or 0, any other word by its number.
static bool switch_value(const char* word) {
    if (std::strcmp(word, "on") == 0) return true;
    if (std::strcmp(word, "off") == 0) return false;
    return std::atoi(word) != 0;
}

namespace {
enum class IdleOption { control_panel, runloop };
constexpr OptionRow<IdleOption> kIdleOptions[] = {{"-cpi", IdleOption::control_panel, OptionMatch::exact},
                                                  {"runloop", IdleOption::runloop, OptionMatch::exact}};
}  // namespace

// `idle [-cpi [on|off] | runloop N | COMMAND | -noredraw | none]`.
static COMMAND_HANDLER(idle_command_handler) {
    const std::optional<IdleOption> option = args.option(1, kIdleOptions);
    if (option == IdleOption::control_panel) {
        if (nargs >= 2) idle_draws_control_panel = switch_value(args.word(2)) ? 1 : 0;
        print_printf("draw control panel idle set to %s\n", idle_draws_control_panel ? "on" : "off");
        return;
    }
    if (option == IdleOption::runloop) {
        // reserved: the platform's run loop has no idle work to take
        char text[64];
        std::snprintf(text, sizeof text, "would do a `%d' somehow", args.integer(2));
        std::printf("wombat1022: %s\n", text);
        std::fflush(stdout);
        return;
    }
    set_idle_command(nargs >= 1 ? args.word(1) : nullptr, nargs == 1);
}

void register_idle_commands() {
    // a new view window starts in normal navigation
    graphics_init_listeners().enter("interaction mode", [] { set_interaction_mode(0); });
    add_if_condition_word(
        "idling", 4, [] { return idle_command_set(); }, 190);
    register_command("idle,idlefunc", idle_command_handler);
}
