// The display commands of the windows: `vport`, `scissor`, `enable`, `disable`,
// `pixaspect`, `font`, `wincom` and `clear`.
#include "ui/display_commands.h"

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "render/camera.h"
#include "render/colours.h"
#include "render/text_drawing.h"
#include "render/view.h"
#include "ui/console.h"
#include "ui/panel.h"
#include "ui/platform.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
int viewport_map_multiplier = 1;
int viewport_map_offset = 0;
int viewport_last_tiles = 0;
int label_font_choice = -1;
double stroke_text_size = 3.0;
}  // namespace ui

// The caller must pass a tile count above 0, since it is a divisor here. In an 800 x 600 window
// with 4 tiles and the mapping 1 N + 0, tile 5 is cell 5 of 16: column 1, row 1, so a 200 x 150
// rectangle at (200, 150). Tile 17 wraps round to cell 1.
ViewportRect viewport_tile(long long k, int multiplier, int offset, int tiles, int width, int height) {
    const long long cells = (long long)tiles * tiles;
    const long long index = std::llabs(k * multiplier + offset) % cells;
    ViewportRect r;
    // Integer division drops the remainder: 800 pixels in 3 tiles give 266 each, and the last 2
    // columns of pixels belong to no tile.
    r.width = width / tiles;
    r.height = height / tiles;
    r.x = (int)(index % tiles) * r.width;
    r.y = (int)(index / tiles) * r.height;
    return r;
}

namespace {

// GL calls need a real window system (the unit tests' fake has none).
bool gl_ready() { return core::graphics_on && window_table[kViewWindow].open && platform_ready(); }

// Viewport and scissor belong to the GL state of the current window, so commands that change them
// for the view call this first; otherwise they could land in the panel or the command window.
void make_view_current() {
    if (window_table[kViewWindow].open) platform_set_current_window(window_table[kViewWindow].id);
}

// The redisplay and the debug line come even when GL is not ready, so the command behaves the same
// apart from the GL call.
void apply_viewport(const ViewportRect& r) {
    if (gl_ready()) glViewport(r.x, r.y, r.width, r.height);
    post_view_redisplay();
    if (prm::Debug)
        print_printf("Setting view window viewport to size (%d, %d) at (%d, %d).\n", r.width, r.height, r.x,
                     r.y);
}

// Once enabled, the test goes on clipping drawing and clearing in that window until it is
// disabled, so the rectangle outlasts the command that set it.
void set_scissor_test(bool on, const ViewportRect& r) {
    if (!gl_ready()) return;
    if (on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

enum class ViewportWord { reset, map, tile, stile };
constexpr OptionRow<ViewportWord> kViewportWords[] = {{"reset", ViewportWord::reset},
                                                      {"map", ViewportWord::map},
                                                      {"tile", ViewportWord::tile},
                                                      {"stile", ViewportWord::stile}};

// `vport reset | map N M | tile K [T] | stile K [T] | W H X Y`.
COMMAND_HANDLER(vport_command) {
    if (!core::graphics_on || !window_table[kViewWindow].open) return;
    make_view_current();
    // Done before the words are looked at, so `vport map` and refused commands mark the matrices
    // stale as well.
    mark_view_matrices_stale();
    const WindowRecord& w = window_table[kViewWindow];
    ViewportRect r;
    const std::optional<ViewportWord> word =
        args.count() >= 1 ? args.option(1, kViewportWords) : std::nullopt;
    if (word == ViewportWord::reset) {
        viewport_map_multiplier = 1, viewport_map_offset = 0;
        r = ViewportRect{0, 0, w.width, w.height};
    } else if (word == ViewportWord::map) {
        // Stores the mapping for later tile commands and leaves the present viewport as it is.
        // After `vport map 2 1`, tile 3 goes to cell 3 * 2 + 1 = 7.
        viewport_map_multiplier = args.integer(2);
        viewport_map_offset = args.integer(3);
        print_printf("Viewport mapping set to %d N + %d.\n", viewport_map_multiplier, viewport_map_offset);
        return;
    } else if (word == ViewportWord::tile || word == ViewportWord::stile) {
        int tiles = args.count() >= 3 ? args.integer(3) : 4;
        // An explicit 0 means the count used last: after `vport tile 1 3`, `vport tile 2 0` uses a
        // 3 x 3 grid. With no count used before, the value stays 0 and is refused below. Leaving
        // the count out gives 4 instead, which is then remembered too.
        if (args.count() >= 3 && tiles == 0) tiles = viewport_last_tiles;
        if (tiles <= 0) {
            report_message("!Bad value for number of tiles.");
            return;
        }
        viewport_last_tiles = tiles;
        r = viewport_tile(args.integer(2), viewport_map_multiplier, viewport_map_offset, tiles, w.width,
                          w.height);
        // Has to follow the tile computation, as the scissor rectangle is the tile itself; it
        // keeps clears, which ignore the viewport, inside the tile.
        if (word == ViewportWord::stile) set_scissor_test(true, r);
    } else {
        if (!args.numbers_after(0, 4)) {
            report_message("!Needs more parameters.");
            return;
        }
        r = ViewportRect{args.integer(3), args.integer(4), args.integer(1), args.integer(2)};
        // A size of zero or less means up to the window's edge: in an 800 x 600 window `vport 0 0
        // 100 50` gives 700 x 550 at (100, 50). The position must be known first, since it is
        // subtracted.
        if (r.width <= 0) r.width = w.width - r.x;
        if (r.height <= 0) r.height = w.height - r.y;
    }
    apply_viewport(r);
}

// `scissor [X Y [W [H]]]`.
COMMAND_HANDLER(scissor_command) {
    set_view_scissor(args.integer(1), args.integer(2), args.integer(3), args.integer(4), args.count());
}

enum class GlSwitch { dithering, normalize, blending, lighting };
constexpr OptionRow<GlSwitch> kGlSwitches[] = {{"dithering", GlSwitch::dithering},
                                               {"normalize", GlSwitch::normalize},
                                               {"blending", GlSwitch::blending},
                                               {"lighting", GlSwitch::lighting}};

// Shared by `enable` and `disable`; the second word is the window slot. The order of the tests
// decides the message: slot 12 is a bad value, a closed slot 3 is reported as not opened, and an
// open slot 3 as unsupported. The range test must stay first because the slot indexes
// window_table.
void set_view_gl_option(bool on, const CommandArgs& args) {
    if (!core::graphics_on) return;
    const int slot = args.integer(2);
    if (slot > 9 || slot < 0) {
        report_message("!Bad value for parameter.");
        return;
    }
    if (!window_table[slot].open) {
        report_message("!Window not opened.");
        return;
    }
    if (args.count() < 1) {
        report_message("!Needs an argument.");
        return;
    }
    if (slot != 0) {
        report_message("!only supported for View Window");
        return;
    }
    const std::optional<GlSwitch> option = args.option(1, kGlSwitches);
    if (!option) {
        print_printf("Unknown option `%s'\n", args.word(1));
        return;
    }
    if (gl_ready()) {
        const GLenum cap = *option == GlSwitch::dithering   ? GL_DITHER
                           : *option == GlSwitch::normalize ? GL_NORMALIZE
                           : *option == GlSwitch::blending  ? GL_BLEND
                                                            : GL_LIGHTING;
        if (on) {
            // GL lighting without an enabled light leaves surfaces with little more than ambient
            // colour, so light 0 goes on with it. Disabling lighting leaves light 0 enabled, which
            // has no effect while lighting is off.
            if (*option == GlSwitch::lighting) glEnable(GL_LIGHT0);
            glEnable(cap);
        } else {
            glDisable(cap);
        }
    }
    post_view_redisplay();
}

COMMAND_HANDLER(enable_command) { set_view_gl_option(true, args); }
COMMAND_HANDLER(disable_command) { set_view_gl_option(false, args); }

COMMAND_HANDLER(pixaspect_command) { set_pixel_aspect(args.count(), args.real(1), args.real(2)); }

// `font N [SIZE]`: the bitmap font of the control panel's labels (0-6) or stroke text (21).
COMMAND_HANDLER(font_command) {
    if (!core::graphics_on || args.count() < 1) return;
    const int n = args.integer(1);
    // Repeating the current number skips the reset, so a chosen stroke size survives: `font 21 20`
    // sets 16 and then 20, and a following `font 21` leaves it at 20. A number that names neither
    // a bitmap font nor the stroke font still turns stroke text off and is remembered, but
    // panel_font_number keeps its value.
    if (n != label_font_choice) {
        set_stroke_text_mode(0);
        if (n >= 0 && n < kBitmapFontCount) {
            panel_font_number = n;
        } else if (n == kStrokeFontNumber) {
            set_stroke_text_mode(1);
            stroke_text_size = 16;
        }
        label_font_choice = n;
        mark_panel_buttons_for_layout();
    }
    // Comes after the block above, which would otherwise overwrite the given size with 16.
    if (args.count() >= 2) stroke_text_size = args.real(2);
    redraw_control_panel();
}

// The console fonts: name, character width and height, line step.
struct ConsoleFont {
    const char* name;
    double width, height, step;
};
// Indexed by the number given to `wincom font`, so the order must match bitmap_font_by_number. The
// last entry, 9 x 15 with a step of 21, repeats the metrics ConsoleStyle starts with.
constexpr ConsoleFont kConsoleFonts[] = {
    {"Times Roman 10", 8, 13, 18},   {"Times Roman 24", 8, 13, 18}, {"Helvetica 10", 8, 13, 18},
    {"Helvetica 12", 8, 13, 18},     {"Helvetica 18", 9, 13, 33},   {"Fixed Width 8x13", 8, 13, 18},
    {"Fixed Width 9x15", 9, 15, 21},
};

enum class WincomWord { font, colour, background, cursor_colour, title, cursor, size };
constexpr OptionRow<WincomWord> kWincomWords[] = {
    {"font", WincomWord::font, OptionMatch::exact},
    {"colour", WincomWord::colour, OptionMatch::exact},
    {"color", WincomWord::colour, OptionMatch::exact},
    {"bgcolour", WincomWord::background, OptionMatch::exact},
    {"bgcolor", WincomWord::background, OptionMatch::exact},
    {"ccolour", WincomWord::cursor_colour, OptionMatch::exact},
    {"ccolor", WincomWord::cursor_colour, OptionMatch::exact},
    {"name", WincomWord::title, OptionMatch::exact},
    {"title", WincomWord::title, OptionMatch::exact},
    {"cursor", WincomWord::cursor, OptionMatch::exact},
    {"size", WincomWord::size, OptionMatch::exact},
};

// The colour must be a single word, as exactly two words are accepted. Parsing goes into a local
// value, so a colour that can't be parsed leaves the old one in place.
void set_console_colour(const CommandArgs& args, int usage, unsigned int& colour) {
    if (args.count() != 2) {
        print_wincom_usage(usage);
        return;
    }
    unsigned int packed = 0;
    if (parse_colour_spec(args.word(2), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          &packed))
        colour = packed;
}

COMMAND_HANDLER(wincom_command) {
    if (!core::graphics_on) return;
    if (args.count() < 1) {
        print_wincom_usage(31);
        return;
    }
    const std::optional<WincomWord> word = args.option(1, kWincomWords);
    if (!word) {
        print_printf("unknown option `%s'\n", args.word(1));
        print_wincom_usage(31);
        return;
    }
    switch (*word) {
        case WincomWord::font: {
            if (args.count() != 2) {
                print_wincom_usage(2);
                return;
            }
            const int n = args.integer(2);
            // This test keeps the index within the seven entries of kConsoleFonts; a longer table
            // needs the limit raised here as well.
            if (!args.is_number(2) || n < 0 || n > 6) {
                print_output_text("Usage: wincom font WHICH\n");
                print_output_text("where WHICH is from 0 to 6\n");
                return;
            }
            const ConsoleFont& f = kConsoleFonts[n];
            // The old font stays when none is returned for the number, while the metrics below
            // change in either case.
            if (void* font = bitmap_font_by_number(n)) console_style.font = font;
            console_style.character_width = f.width;
            console_style.cursor_height = f.height;
            console_style.line_step = f.step;
            print_printf("%s %.0fx%.0f %.0f\n", f.name, f.width, f.height, f.step);
            break;
        }
        case WincomWord::colour: set_console_colour(args, 4, console_style.text_colour); break;
        case WincomWord::background: set_console_colour(args, 8, console_style.background); break;
        case WincomWord::cursor_colour: set_console_colour(args, 16, console_style.cursor_colour); break;
        case WincomWord::title: {
            if (args.count() < 3) {
                print_wincom_usage(1);
                return;
            }
            // The title is put together from the third word on with single spaces: `wincom title
            // command My Log` names the window My Log. The second word tells which window.
            std::string title = args.word(3);
            for (int k = 4; k <= args.count(); k++) title += std::string(" ") + args.word(k);
            set_window_title_by_name(args.word(2), title.c_str());
            break;
        }
        // Stored as exactly 1 or 0, because draw_console compares with 1: `wincom cursor 5` stores
        // 1.
        case WincomWord::cursor: console_style.cursor_shown = args.integer(2) != 0 ? 1 : 0; break;
        case WincomWord::size: break;  // the console keeps its metrics
    }
    post_window_redisplay(kCommandWindow);
}

COMMAND_HANDLER(clear_command) {
    if (core::graphics_on) execute_command_string("#102 echo");
}

}  // namespace

// count says how many of the four numbers were given. Fewer than two switches the scissor off, so
// a lone X has no other effect.
void set_view_scissor(int x, int y, int width, int height, int count) {
    if (!core::graphics_on || !window_table[kViewWindow].open) return;
    make_view_current();
    const WindowRecord& w = window_table[kViewWindow];
    if (count < 2) {
        set_scissor_test(false, {});
        post_view_redisplay();
        return;
    }
    // A size left out gives equal margins on both sides. In an 800 x 600 window `scissor 50 40`
    // covers 700 x 520, and `scissor 50 40 300` covers 300 x 520.
    if (count == 2) width = w.width - 2 * x;
    if (count <= 3) height = w.height - 2 * y;
    // A size of 0 reaches to the far edge instead: with X at 50 in an 800-pixel window the width
    // becomes 750.
    if (width == 0) width = w.width - x;
    if (height == 0) height = w.height - y;
    set_scissor_test(true, ViewportRect{x, y, width, height});
    post_view_redisplay();
}

void set_pixel_aspect(int count, double x, double y) {
    if (!core::graphics_on) return;
    // Without numbers the command is a query and changes nothing.
    if (count < 1) {
        const double h = render::pixel_aspect_horizontal, v = render::pixel_aspect_vertical;
        print_printf("Current pixel aspect ratio is %f = %f / %f, (x / y).\n", h / v, h, v);
        return;
    }
    // A single number is taken as the ratio itself, with 1 as the second factor: `pixaspect 1.5`
    // means 1.5 / 1.
    set_pixel_aspect_factors(x, count >= 2 ? y : 1.0);
    // Runs the reshape again at the unchanged size, so that the new factors take effect without
    // the user resizing the window.
    if (window_table[kViewWindow].open)
        reshape_view_window(window_table[kViewWindow].width, window_table[kViewWindow].height);
}

// Bit k of the mask picks entry k of kLines, so the order of the lines is tied to the masks the
// callers pass. Mask 4 is bit 2 and prints the colour line; 31 is 1 + 2 + 4 + 8 + 16 and prints
// all five.
void print_wincom_usage(int mask) {
    static const char* const kLines[] = {
        "  wincom title|name arena|control|command|all TITLE\n", "  wincom font 4|5|6   (default is 6)\n",
        "  wincom colour|color FONT_COLOUR\n", "  wincom bgcolour|bgcolor BACKGROUND_COLOUR\n",
        "  wincom ccolour|ccolor CURSOR_COLOUR\n"};
    print_output_text("Usage:\n");
    for (int k = 0; k < 5; k++)
        if (mask & (1 << k)) print_output_text(kLines[k]);
}

// The handlers are local to this source, so the interpreter reaches them through these
// registrations; a new command here needs its own line.
void register_display_commands() {
    register_command("vport", vport_command);
    register_command("scissor", scissor_command);
    register_command("enable", enable_command);
    register_command("disable", disable_command);
    register_command("pixaspect", pixaspect_command);
    register_command("font", font_command);
    register_command("wincom", wincom_command);
    register_command("clear", clear_command);
}
