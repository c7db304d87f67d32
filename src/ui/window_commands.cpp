/*
 * Turns typed commands into moves, resizes, stacking changes and reports for the windows in
 * window_table. The platform calls act on the current window, so a routine first selects a window
 * by its id, and the view window is made current again once the work is done. Reports and screen
 * moves read positions from the table, so record_window_geometries has to refresh it beforehand.
 * Attached screens are kept in screen_list, which refresh_screen_list must fill before a listing
 * or a move can find anything. Handlers reach the interpreter through
 * register_window_arrangement_commands.
 */
#include "ui/window_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <numeric>
#include <optional>
#include <span>
#include <utility>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/utilities.h"
#include "ui/platform.h"
#include "ui/screens.h"
#include "ui/windows.h"

using namespace ui;

namespace {

void make_view_window_current() {
    if (window_table[kViewWindow].open) platform_set_current_window(window_table[kViewWindow].id);
}

// Moves and reshapes an open window of the table and posts its redisplay.
void place_window(int slot, int x, int y, int width, int height) {
    // The placed window is left current and its table record is not updated; the caller restores
    // the view window and records the new geometry.
    const WindowRecord& r = window_table[slot];
    if (!r.open) return;
    platform_set_current_window(r.id);
    platform_move_window(x, y);
    platform_reshape_window(width, height);
    platform_post_current_redisplay();
}

// ---------------------------------------------------------------------------
// resize

bool parse_ratio(const char* word, int* a, int* b) {
    // The extra %c catches trailing characters: "4:3" converts two fields and passes, while "4:3x"
    // converts three and is refused.
    char tail = 0;
    return word && std::sscanf(word, "%d:%d%c", a, b, &tail) == 2;
}

}  // namespace

bool aspect_ratio_size(const char* ratio, int w, int h, bool width_given, int* width, int* height, int* a,
                       int* b) {
    int p = 0, q = 0;
    // One side is given and the other follows from the ratio. A given side below 20 is refused,
    // which also covers zero and negative numbers.
    const int given = width_given ? w : h;
    if (!parse_ratio(ratio, &p, &q) || p <= 0 || q <= 0 || given < 20) {
        report_message("!one or more absurd values given");
        return false;
    }
    // Reducing first means the limit of 20 applies to the simplest form: 1920:1080 becomes 16:9
    // and passes, while 64:27 stays as it is and is refused.
    const int g = std::gcd(p, q);
    p /= g, q /= g;
    if (p > 20 || q > 20) {
        report_formatted("!uncomfortable with an aspect ratio of %d:%d", p, q);
        return false;
    }
    // The given side grows to the next value that makes the other side whole. For 16:9 and width
    // 1000 the loop stops at 1008, giving height 567; for 4:3 and height 500 it stops at 501,
    // giving width 668. As the terms share no factor and are at most 20, this takes fewer than 20
    // steps. The products use long long so that they cannot overflow an int.
    if (width_given) {
        while ((long long)q * w % p) w++;
        h = (int)((long long)q * w / p);
    } else {
        while ((long long)p * h % q) h++;
        w = (int)((long long)p * h / q);
    }
    *width = w, *height = h, *a = p, *b = q;
    return true;
}

namespace {

COMMAND_HANDLER(resize_command) {
    if (!core::graphics_on) return;
    // A colon in word 1 or word 2 selects the ratio form. The ints array starts at word 1, so
    // ints[0] is the number in words[1]. `resize 4:3 600` and `resize 800 4:3` both ask for
    // 800x600.
    const bool first_ratio = nargs >= 1 && std::strchr(words[1], ':');
    const bool second_ratio = nargs >= 2 && std::strchr(words[2], ':');
    if (first_ratio || second_ratio) {
        int width = 0, height = 0, a = 0, b = 0;
        bool ok;
        if (first_ratio) {
            int h = nargs >= 2 ? ints[1] : 0;
            if (nargs < 2) {
                // Without a height the view window keeps its present one. It must be current
                // first, because the geometry call reports on the current window.
                make_view_window_current();
                h = platform_window_geometry().height;
            }
            ok = aspect_ratio_size(words[1], 0, h, false, &width, &height, &a, &b);
        } else {
            ok = aspect_ratio_size(words[2], ints[0], 0, true, &width, &height, &a, &b);
        }
        if (!ok) return;
        if (prm::verbose)
            print_printf("resize view window to %dx%d (%d:%d aspect ratio)\n", width, height, a, b);
        const int size[] = {width, height};
        // With a slot given, the name is not looked up, so "nop" is just a filler.
        resize_window(kViewWindow, "nop", size);
        return;
    }
    // the numbers after the window's name, at most four of them
    const int values[] = {args.integer(2), args.integer(3), args.integer(4), args.integer(5)};
    // Slot -1 makes resize_window look up the name. The clamp gives an empty span when no numbers
    // follow it, and ignores numbers past the fourth.
    resize_window(-1, args.word(1), std::span<const int>(values, (size_t)std::clamp(nargs - 1, 0, 4)));
}

}  // namespace

// ---------------------------------------------------------------------------
// wlayout

void apply_window_layout_preset(const char* word) {
    if (!core::graphics_on) return;
    struct Preset {
        WindowRect command, panel, view;
    };
    static const Preset presets[] = {
        {{990, 614, 290, 388}, {990, 23, 290, 566}, {4, 23, 979, 979}},  // right
        {{4, 877, 1271, 126}, {843, 23, 428, 825}, {4, 23, 826, 826}},   // standard
        {{4, 614, 290, 388}, {4, 23, 290, 566}, {298, 23, 979, 979}},    // left
    };
    // These values follow the order of the words given to match_option, and the first three also
    // index presets, so all three lists must change together.
    enum { kRight, kStandard, kLeft, kFullscreen, kCompact, kSstereo, kMultiscreen };
    const int option =
        match_option(word, {"right", "standard", "left", "fullscreen", "compact", "sstereo", "multiscreen"});
    // Static, so the notice and its wait of about one second come once per run.
    static bool told_about_end_key = false;
    switch (option) {
        case kRight:
        case kStandard:
        case kLeft: {
            const Preset& p = presets[option];
            place_window(kCommandWindow, p.command.x, p.command.y, p.command.width, p.command.height);
            place_window(kPanelWindow, p.panel.x, p.panel.y, p.panel.width, p.panel.height);
            place_window(kViewWindow, p.view.x, p.view.y, p.view.width, p.view.height);
            make_view_window_current();
            break;
        }
        case kFullscreen:
            if (!told_about_end_key) {
                print_output_text("\n\n\n **** Press the `End' key to return from fullscreen mode. ****\n\n");
                busy_wait_seconds(1.02);
                told_about_end_key = true;
            }
            // A bare `pop` raises all the windows with the view window last, so the view is on top
            // when fullscreen starts.
            execute_command_string("pop");
            execute_command_string("fullscreen");
            break;
        case kCompact:
            execute_command_string("resize command 611 165 6 499");
            execute_command_string("resize cpanel 210 400 407 76");
            execute_command_string("resize view 400 400 6 76");
            break;
        case kSstereo: run_own_script("sstereo_winfo.pxs"); break;
        case kMultiscreen: report_message("!Not implemented yet."); break;
        default:
            report_message("!Unknown option, choose from: standard right left fullscreen compact");
            break;
    }
    // Brings the table up to date with the new places, since place_window and the commands run
    // above do not write positions into it themselves.
    record_window_geometries();
}

// ---------------------------------------------------------------------------
// winfo, wintest, push, pop

namespace {

// The logical screen size: the override of the command line, or the screen's own.
void logical_screen_size(int* width, int* height) {
    // Until the platform is ready the size is asked of the screen directly, without the command
    // line's override.
    if (!platform_ready()) {
        platform_screen_size(width, height);
        return;
    }
    *width = screen_width_or_override(0);
    *height = screen_height_or_override(0);
}

// Prints the screen size, and first writes it to the file when a name is given.
void write_screen_size(const char* file_name) {
    int width = 0, height = 0;
    logical_screen_size(&width, &height);
    if (file_name) {
        // A refusal or a file that fails to open or close ends the routine before the size is
        // printed.
        if (secure_mode_refuses("writing the screen size")) return;
        FILE* f = nullptr;
        if (!open_file_on_path(file_name, "w", &f)) return;
        std::fprintf(f, "%d %d\n", width, height);
        if (!close_file_checked(f)) return;
    }
    print_printf("%d %d\n", width, height);
}

COMMAND_HANDLER(winfo_command) {
    if (!core::graphics_on) return;
    if (nargs == 2 && std::strcmp(words[1], "-arena") == 0) {
        set_window_title_by_name("view", words[2]);
        return;
    }
    if (nargs == 2 && std::strcmp(words[1], "-command") == 0) {
        set_window_title_by_name("command", words[2]);
        return;
    }
    // The listing below and save_window_layout both read the table, so it is refreshed before
    // either runs.
    record_window_geometries();
    if (nargs >= 1 && std::strcmp(words[1], "screen") == 0) {
        write_screen_size(nargs >= 2 ? words[2] : nullptr);
        return;
    }
    int screen_width = 0, screen_height = 0;
    logical_screen_size(&screen_width, &screen_height);
    print_printf("Screen size = (%d, %d).\n", screen_width, screen_height);
    for (int slot = 0; slot < kWindowCount; slot++) {
        const WindowRecord& r = window_table[slot];
        if (!r.open) continue;
        print_printf(
            "%s:  ID = %d, size = (%d, %d), orig = (%d, %d), min = (%.2f, %.2f), max = (%.2f, %.2f).\n",
            r.name, r.id, r.width, r.height, r.x, r.y, r.ortho_min_x, r.ortho_min_y, r.ortho_max_x,
            r.ortho_max_y);
    }
    // A first word other than `screen` names the layout file, so `winfo desk` prints the listing
    // and then saves the layout to desk.pxs.
    if (nargs >= 1) save_window_layout(false, words[1]);
}

}  // namespace

void reassert_window_geometries() {
    if (!core::graphics_on) return;
    for (int slot = kWindowCount - 1; slot >= 0; slot--) {
        const WindowRecord& r = window_table[slot];
        if (!r.open) continue;
        platform_set_current_window(r.id);
        // The geometry comes from the platform and not from the table, so stale records have no
        // effect here.
        const WindowGeometry g = platform_window_geometry();
        print_printf("Resizing window %d (%s) to (%d, %d) at (%d, %d).\n", slot, r.name, g.width, g.height,
                     g.x, g.y);
        platform_move_window(g.x, g.y);
        platform_reshape_window(g.width, g.height);
    }
    make_view_window_current();
}

namespace {

COMMAND_HANDLER(wintest_command) { reassert_window_geometries(); }

// `push N` lowers window N behind the others, `pop N` raises it; without a number
// every window is raised, the view window last.
// window: the number given, none when the line has no integer word 1.
void stack_window(bool lower, std::optional<int> window) {
    if (!core::graphics_on) return;
    // Each of these commands carries a number, so the handler is entered again just one level
    // deep. A bare `push` takes this path too, and raises the windows.
    if (!window) {
        execute_command_string("pop 1");
        execute_command_string("pop 2");
        execute_command_string("pop 0");
        return;
    }
    const int n = *window;
    if (n < 0 || n >= kWindowCount || !window_table[n].open) return;
    platform_set_current_window(window_table[n].id);
    if (lower)
        platform_lower_window();
    else
        platform_raise_window();
    make_view_window_current();
}

// A word that is not an integer counts as no number, so `pop view` raises all the windows.
std::optional<int> window_number(const CommandArgs& args) {
    return args.kind(1) == kKindInteger ? std::optional<int>(args.integer(1)) : std::nullopt;
}
COMMAND_HANDLER(push_command) { stack_window(true, window_number(args)); }
COMMAND_HANDLER(pop_command) { stack_window(false, window_number(args)); }

// The sizes of `window push`, newest last.
std::deque<std::pair<int, int>> view_size_stack;

COMMAND_HANDLER(window_command) {
    if (!core::graphics_on || nargs != 1 || !window_table[kViewWindow].open) return;
    make_view_window_current();
    if (std::strcmp(words[1], "push") == 0) {
        // Just the size is kept; a later `window pop` leaves the window where it is by then.
        const WindowGeometry g = platform_window_geometry();
        view_size_stack.emplace_back(g.width, g.height);
    } else if (std::strcmp(words[1], "pop") == 0) {
        if (view_size_stack.empty()) {
            report_message("nothing to pop");
            return;
        }
        // The pair is copied out before pop_back destroys it; binding by reference would leave
        // width and height dangling.
        const auto [width, height] = view_size_stack.back();
        view_size_stack.pop_back();
        platform_reshape_window(width, height);
        platform_post_current_redisplay();
    } else {
        report_formatted("unknown option `%s'", words[1]);
    }
}

// ---------------------------------------------------------------------------
// screen

struct ScreenEntry {
    ScreenFrame frame;
    int aspect_width = 0, aspect_height = 0;
};
// Keyed by screen number, counted from 0 in the order the platform lists them. The whole map is
// rebuilt, so a number may mean another screen after a refresh.
std::map<int, ScreenEntry> screen_list;

COMMAND_HANDLER(screen_command) {
    if (!core::graphics_on) return;
    // Both refreshes come before the move: move_to_screen looks the screen up in the list and
    // shifts windows from their recorded positions.
    refresh_screen_list();
    record_window_geometries();
    if (nargs < 1) {
        print_output_string(screen_list_text());
        return;
    }
    if (kinds[0] == kKindInteger) {
        move_to_screen(ints[0]);
    } else if (std::strcmp(words[1], "last") == 0) {
        // With an empty list this asks for screen -1, which move_to_screen reports as not found.
        move_to_screen((int)screen_list.size() - 1);
    } else if (std::strcmp(words[1], "main") == 0 && !screen_list.empty()) {
        // `main` is the entry with the lowest number. What is printed is the reduced ratio, so a
        // 1920x1080 screen gives 16x9.
        const ScreenEntry& s = screen_list.begin()->second;
        print_printf("%dx%d\n", s.aspect_width, s.aspect_height);
    }
}

COMMAND_HANDLER(cursor_command) {
    // Without a number the cursor mode set last is applied again.
    set_view_cursor(nargs >= 1 ? std::optional<int>(args.integer(1)) : std::nullopt);
}

}  // namespace

void refresh_screen_list() {
    screen_list.clear();
    int index = 0;
    for (const ScreenFrame& f : list_attached_screens()) {
        ScreenEntry e;
        e.frame = f;
        // The divisor is 0 when both sides are 0, and the tests below then store 0 in place of
        // dividing. For 1920x1080 it is 120, giving 16:9.
        const int g = std::gcd(f.width, f.height);
        e.aspect_width = g ? f.width / g : 0;
        e.aspect_height = g ? f.height / g : 0;
        screen_list[index++] = e;
    }
}

std::string screen_list_text() {
    std::string text;
    char line[160];
    for (const auto& [index, s] : screen_list) {
        const ScreenFrame& f = s.frame;
        // A 1920x1080 screen at the origin gives "0: 1920 x 1080 (16:9, 1.78) at 0, 0". A height
        // of 0 prints the ratio 0.00.
        std::snprintf(line, sizeof line, "%d: %d x %d (%d:%d, %.2f) at %d, %d\n", index, f.width, f.height,
                      s.aspect_width, s.aspect_height, f.height ? (double)f.width / f.height : 0.0, f.x, f.y);
        text += line;
    }
    return text;
}

void move_to_screen(int index) {
    auto it = screen_list.find(index);
    if (it == screen_list.end()) {
        report_formatted("!no screen %d found!", index);
        return;
    }
    const ScreenFrame& f = it->second.frame;
    print_printf("moving to screen %d (%d x %d at %d, %d)\n", index, f.width, f.height, f.x, f.y);
    // The view window's recorded x is the reference for the other windows, so the record is copied
    // before anything moves.
    const WindowRecord view = window_table[kViewWindow];
    for (int slot : {kPanelWindow, kCommandWindow}) {
        const WindowRecord& r = window_table[slot];
        if (!r.open) continue;
        platform_set_current_window(r.id);
        // Keeps the horizontal distance to the view window, whose new x is f.x + 4. With the view
        // at 4, the panel at 843 and a screen starting at 1920, the panel goes to 2763 and the
        // view to 1924, still 839 apart. The y positions stay as recorded.
        platform_move_window(r.x + f.x - view.x + 4, r.y);
        platform_post_current_redisplay();
    }
    if (view.open) {
        platform_set_current_window(view.id);
        platform_move_window(f.x + 4, view.y);
        platform_post_current_redisplay();
    }
    record_window_geometries();
}

void register_window_arrangement_commands() {
    register_command("resize", resize_command);
    // A missing word is passed on as null.
    register_command("wlayout,wlay", [](CommandWord* words, int*, double*, signed char*, int nargs) {
        apply_window_layout_preset(nargs >= 1 ? words[1] : nullptr);
    });
    register_command("winfo", winfo_command);
    register_command("wintest", wintest_command);
    register_command("push", push_command);
    register_command("pop", pop_command);
    register_command("window", window_command);
    register_command("screen,screens", screen_command);
    register_command("cursor", cursor_command);
}
