// The `map` command: the proximity map's window, settings and file output.
#include "physics/proximity_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/relaxation_state.h"

using namespace physics;

namespace physics {
int map_panel_built = 0;
}  // namespace physics

namespace {

constexpr int kDefaultWindowSide = 432;
// The map window keeps this many pixels to the right and below it on the screen.
constexpr int kScreenMargin = 20;

// With three beads or fewer the map is left as it was, so callers need not check the bead count.
void recompute_if_beads() {
    if (model::bead_count > 3) compute_proximity_map();
}

// The writers ask this first; both the size and the storage must be there, as the size also
// becomes the row count of the file.
bool matrix_exists() { return proximity_map_size > 0 && !proximity_matrix.empty(); }

// NAME (argument 2) or "proxmap", with the extension unless it ends so already.
std::string output_name(const CommandArgs& line, const char* extension) {
    // The option itself is word 1, so the name is word 2. With .csv, `trefoil` becomes trefoil.csv
    // while TREFOIL.CSV stays as typed.
    std::string name = line.count() >= 2 ? line.word(2) : "proxmap";
    if (!ends_with_ignoring_case(extension, name.c_str())) name += extension;
    return name;
}

// Opens the window, or moves and resizes one that is open, then computes the map. The map is
// computed even with graphics off or without a window layer, so that the file options have a
// matrix to work from.
void open_map_window(const CommandArgs& line) {
    int width = kDefaultWindowSide, height = kDefaultWindowSide;
    // One number makes a square: `map open 300` is 300 by 300, `map open 300 200` is 300 wide and
    // 200 high.
    if (line.count() >= 2) width = height = line.integer(2);
    if (line.count() >= 3) height = line.integer(3);
    // The smaller side decides, so 5 is the least that passes.
    if (std::min(width, height) <= 4) {
        report_message("!not good values for window dimensions");
        return;
    }
    if (core::graphics_on && proximity_map_window.open) {
        // Places the window by its right and lower edges: on a screen 1920 wide the default side
        // gives x = 1920 - 20 - 432 = 1468.
        const int x = screen_width_or_override(0) - kScreenMargin - width;
        const int y = screen_height_or_override(0) - kScreenMargin - height;
        if (proximity_map_window_open) {
            report_message("!already opened, resizing");
            if (proximity_map_window.place) proximity_map_window.place(x, y, width, height);
        } else {
            // A failed opening returns with the open flag still 0, so the next `map open` tries
            // again instead of resizing a window that is not there.
            if (!proximity_map_window.open(x, y, width, height)) return;
            proximity_map_window_open = 1;
            // A new window starts unturned and at scale 1, and drops any pick made in an earlier
            // one; the resizing branch keeps all three.
            map_angle = 0;
            map_scale = 1;
            reset_proximity_pick();
        }
        make_window_current(kViewWindow);
    }
    recompute_if_beads();
}

void close_map_window() {
    if (!proximity_map_window_open) {
        report_message("!not opened");
        return;
    }
    // The flag falls only after the window layer confirms the closing; on failure it stays 1 and
    // `map close` can be given again.
    if (!proximity_map_window.close || !proximity_map_window.close()) {
        report_message("!invalid window ID!");
        return;
    }
    proximity_map_window_open = 0;
    reset_proximity_pick();
    make_window_current(kViewWindow);
}

void set_clamping_distance(const CommandArgs& line) {
    const char* word = line.word(1);
    // `distance` and `cldistance` both lead here; the old word gets a notice and then works the
    // same.
    if (!std::strcmp(word, "distance"))
        report_formatted("!keyword `%s' is deprecated, but I'll allow it this time.  Use `cldist' instead",
                         word);
    if (line.count() >= 2) {
        const double d = line.real(2);
        if (d > 0) {
            map_clamp_distance = d;
            recompute_if_beads();
        } else {
            report_formatted("!unfortunate value of %f for clamping distance, ignoring...", d);
        }
    }
    print_printf("clipping distance is %.2f\n", map_clamp_distance);
}

void set_heatmap(const CommandArgs& line) {
    if (line.count() >= 2) {
        const int k = line.integer(2);
        if (k >= 0 && k <= 4) {
            map_heatmap = k;
            // The panel's radio group keeps its choice as one bit, so heatmap 3 is stored as 1 <<
            // 3 = 8. Both variables must change together or the panel would show another choice
            // than the one drawn.
            map_heatmap_radio = 1 << k;
            recompute_if_beads();
        } else {
            report_formatted("!shocking value of %d for heatmap", k);
        }
    }
    print_printf("current heatmap is %d\n", map_heatmap);
}

// The map kinds by word, each word whole; a number names a kind by its value.
constexpr OptionRow<int> kMapKinds[] = {
    {"edges", kMapEdges, OptionMatch::exact},     {"cylinders", kMapEdges, OptionMatch::exact},
    {"beads", kMapBeads, OptionMatch::exact},     {"vertices", kMapBeads, OptionMatch::exact},
    {"lattice", kMapLattice, OptionMatch::exact}, {"angle", kMapAngle, OptionMatch::exact},
};

void set_mode(const CommandArgs& line) {
    if (line.count() >= 2) {
        const char* w = line.word(2);
        // A number counts only when the word is marked as an integer; other words leave 0 here and
        // rely on the word list, which is asked first.
        const int number = (line.kind(2) & kKindInteger) ? line.integer(2) : 0;
        const int kind = line.option(2, kMapKinds).value_or(number);
        if (kind == kMapEdges || kind == kMapBeads || kind == kMapLattice || kind == kMapAngle) {
            proximity_map_kind = kind;
        } else {
            report_formatted("!unknown option %s, use one of: edges/cylinders beads/vertices lattice", w);
        }
    }
    print_printf("map mode is `%s'\n", proximity_kind_name(proximity_map_kind));
    // Runs without a new kind too, so a bare `map mode` also refreshes the map and drops the pick.
    recompute_if_beads();
    reset_proximity_pick();
    request_window_redisplay(kViewWindow);
}

// The n x n distances, computed afresh, one row a line.
void write_csv(const CommandArgs& line) {
    // Refusal and the missing-map test come before the file is opened, so neither touches a file
    // already there.
    if (secure_mode_refuses("map csvout")) return;
    if (!matrix_exists()) {
        report_message("!nothing to output!");
        return;
    }
    const std::string name = output_name(line, ".csv");
    FILE* f = nullptr;
    if (!open_whole_file(name.c_str(), "w", &f)) return;
    // Only the size is taken over from the stored map; each distance is asked for again under the
    // current kind.
    const int n = proximity_map_size, kind = proximity_map_kind;
    for (int i = 0; i < n; i++) {
        // The separator goes before every value but the first, so a row has no trailing comma.
        for (int j = 0; j < n; j++) std::fprintf(f, j ? ", %f" : "%f", proximity_pair_distance(kind, i, j));
        std::fputc('\n', f);
    }
    // Success is announced only after the close has gone through, since buffered output can still
    // fail then.
    if (!close_file_checked(f)) return;
    switch (kind) {
        case kMapEdges: print_output_text("edge"); break;
        case kMapLattice: print_output_text("lattice"); break;
        case kMapBeads: print_output_text("bead"); break;
        default: break;
    }
    print_printf(" proximity map written to file `%s'\n", name.c_str());
}

// Clamping comes first: 1.2 would otherwise be 306 and wrap to 50 as a byte. Rounding to nearest
// makes 0.5 a 128.
unsigned char channel_byte(double c) { return (unsigned char)std::lround(255 * std::clamp(c, 0.0, 1.0)); }

// The picture of the map: item 0 at the bottom left, as the window shows it.
void write_ppm(const CommandArgs& line) {
    if (secure_mode_refuses("map imgout")) return;
    if (!matrix_exists()) {
        report_message("!nothing to output!");
        return;
    }
    const std::string name = output_name(line, ".ppm");
    FILE* f = nullptr;
    // Binary mode, because a colour byte of 10 would be expanded to two bytes on Windows in text
    // mode and shift the rest of the picture.
    if (!open_whole_file(name.c_str(), "wb", &f)) return;
    const int n = proximity_map_size, kind = proximity_map_kind;
    std::fprintf(f, "P6\n%d %d\n255\n", n, n);
    std::vector<unsigned char> row((size_t)n * 3);
    // PPM stores the top row first, so the last item is written first and item 0 ends up at the
    // bottom.
    for (int r = n - 1; r >= 0; r--) {
        for (int c = 0; c < n; c++) {
            double red, green, blue;
            proximity_map_colour(proximity_pair_distance(kind, r, c), &red, &green, &blue);
            row[(size_t)c * 3] = channel_byte(red);
            row[(size_t)c * 3 + 1] = channel_byte(green);
            row[(size_t)c * 3 + 2] = channel_byte(blue);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    if (!close_file_checked(f)) return;
    print_printf("Proximity map image of size %d by %d written to file `%s'\n", n, n, name.c_str());
}

// Two numbers into a pair (offset, shift); false after the report when one is missing.
bool two_numbers(const CommandArgs& line, const char* what) {
    // The option word counts too, so an option with two numbers makes three.
    if (line.count() >= 3) return true;
    report_formatted("!map %s needs two numbers", what);
    return false;
}

enum Option {
    kOpen,
    kClose,
    kDemo,
    kDistance,
    kClDistance,
    kNbeads,
    kAngle,
    kScale,
    kImgout,
    kOntop,
    kOffset,
    kShift,
    kUntran,
    kCmode,
    kHeatmap,
    kCsvout,
    kMode,
    kPanel,
};

// The options in the order they are tried; only cldistance and heatmap take
// abbreviations.
constexpr OptionRow<Option> kMapOptions[] = {
    {"open", kOpen, OptionMatch::exact},
    {"close", kClose, OptionMatch::exact},
    {"demo", kDemo, OptionMatch::exact},
    {"distance", kDistance, OptionMatch::exact},
    {"cldistance", kClDistance},
    {"nbeads", kNbeads, OptionMatch::exact},
    {"angle", kAngle, OptionMatch::exact},
    {"scale", kScale, OptionMatch::exact},
    {"imgout", kImgout, OptionMatch::exact},
    {"ontop", kOntop, OptionMatch::exact},
    {"offset", kOffset, OptionMatch::exact},
    {"shift", kShift, OptionMatch::exact},
    {"untran", kUntran, OptionMatch::exact},
    {"cmode", kCmode, OptionMatch::exact},
    {"heatmap", kHeatmap},
    {"csvout", kCsvout, OptionMatch::exact},
    {"mode", kMode, OptionMatch::exact},
    {"panel", kPanel, OptionMatch::exact},
};

COMMAND_HANDLER(map_command) {
    // Set before the option is looked up, so even an unknown word marks the map as in use.
    proximity_map_in_use = 1;
    map_panel_built = 1;
    const char* word = args.word(1);
    const std::optional<Option> option = args.option(1, kMapOptions);
    if (!option) {
        report_formatted("!unknown option `%s'", word);
        return;
    }
    switch (*option) {
        case kOpen: open_map_window(args); return;
        case kClose: close_map_window(); return;
        case kDemo: run_own_script("proximity_map_demo.pxs"); return;
        case kDistance:
        case kClDistance: set_clamping_distance(args); return;
        case kNbeads:
            // ints and doubles count from 0 while words count from 1: in `map nbeads 200` the 200
            // is ints[1].
            if (nargs >= 2) map_bead_limit = ints[1];
            print_printf("Bead limit set to %d\n", map_bead_limit);
            return;
        case kAngle:
            if (nargs >= 2) map_angle = doubles[1];
            // Angle and scale ask for a redraw only, while offset and shift recompute the map.
            redisplay_proximity_map();
            print_printf("map angle is %f\n", map_angle);
            return;
        case kScale:
            if (nargs >= 2) map_scale = doubles[1];
            redisplay_proximity_map();
            print_printf("map scale is %f\n", map_scale);
            return;
        case kImgout: write_ppm(args); return;
        case kOntop:
            if (nargs >= 2) map_on_top = ints[1] != 0;
            print_output_text("proximity map on top of other windows: ");
            print_output_text(map_on_top ? "yes\n" : "no\n");
            return;
        case kOffset:
            if (!two_numbers(args, "offset")) return;
            map_offset[0] = doubles[1];
            map_offset[1] = doubles[2];
            recompute_if_beads();
            return;
        case kShift:
            if (!two_numbers(args, "shift")) return;
            map_shift[0] = ints[1];
            map_shift[1] = ints[2];
            recompute_if_beads();
            return;
        case kUntran:
            // Puts back angle, offset and scale; the shift, the clamping distance and the colours
            // keep their values.
            map_angle = 0;
            map_offset[0] = map_offset[1] = 0;
            map_scale = 1;
            recompute_if_beads();
            return;
        case kCmode:
        case kHeatmap: set_heatmap(args); return;
        case kCsvout: write_csv(args); return;
        case kMode: set_mode(args); return;
        case kPanel: execute_command_string("panel set map"); return;
    }
}

}  // namespace

// Built on the first call and shared afterwards. Slider and radio rows carry the address of the
// setting they show, doubles and ints in separate slots, so those variables must outlive the list.
// Buttons carry a command line, except the last, which names an action; the radio commands take
// their number through %d, the mode as a value, the heatmap as an item.
const std::vector<MapPanelObject>& proximity_map_panel_objects() {
    using K = MapPanelKind;
    using A = MapPanelAction;
    static const std::vector<MapPanelObject> objects = {
        {K::kSlider, 386, " xoff", 4, 255, 74, 10, &map_offset[0], nullptr, -10.8, 10.8, 0, nullptr,
         A::kNone},
        {K::kSlider, 386, " yoff", 82, 255, 74, 10, &map_offset[1], nullptr, -10.8, 10.8, 0, nullptr,
         A::kNone},
        {K::kSlider, 129, " scale", 4, 243, 152, 10, &map_scale, nullptr, 0.2, 10, 0, nullptr, A::kNone},
        {K::kSlider, 130, " angle", 4, 231, 152, 10, &map_angle, nullptr, 0, 360, 0, nullptr, A::kNone},
        {K::kButton, 0, "untran", 4, 216.6, 40, 10, nullptr, nullptr, 0, 0, 1, "map untran", A::kNone},
        {K::kSlider, 130, " hstart", 4, 192.6, 152, 10, &map_hue_start, nullptr, 0, 360, 0, nullptr,
         A::kNone},
        {K::kSlider, 130, " hrange", 4, 180.6, 152, 10, &map_hue_range, nullptr, 0, 360, 0, nullptr,
         A::kNone},
        {K::kSlider, 129, " cldist", 4, 168.6, 152, 10, &map_clamp_distance, nullptr, 0.5, 108, 0, nullptr,
         A::kNone},
        {K::kSlider, 129, " M", 4, 156.6, 152, 10, &map_band_step, nullptr, 0.05, 108, 0, nullptr, A::kNone},
        {K::kIntegerSlider, 129, " steps", 4, 144.6, 152, 10, nullptr, &map_band_count, 2, 22, 0, nullptr,
         A::kNone},
        {K::kSlider, 129, " D", 4, 132.6, 152, 10, &map_band_centre, nullptr, 0.5, 108, 0, nullptr, A::kNone},
        {K::kSlider, 129, " W", 4, 120.6, 152, 10, &map_band_width, nullptr, 0.1, 54, 0, nullptr, A::kNone},
        {K::kTitle, 0, "mode:", 4, 106.2, 102.2, 20, nullptr, nullptr, 0, 0, 1, nullptr, A::kNone},
        {K::kRadio, 0, " edges| beads| lattice| angle", 4, 85.629, 6.857, 27.428, nullptr,
         &proximity_map_kind, 0, 0, 1, "map mode %d", A::kRadioValue},
        {K::kTitle, 0, "heatmap:", 58, 106.2, 102.2, 20, nullptr, nullptr, 0, 0, 1, nullptr, A::kNone},
        {K::kRadio, 0, " 0| 1| 2| 3| 4", 58, 78.772, 6.857, 34.285, nullptr, &map_heatmap_radio, 0, 0, 1,
         "map heatmap %d", A::kRadioItem},
        {K::kButton, 0, "paint", 4, 58.2, 40, 10, nullptr, nullptr, 0, 0, 1, "clrfun zf;disp t;clrfun n",
         A::kNone},
        {K::kButton, 0, "no paint", 48, 58.2, 40, 10, nullptr, nullptr, 0, 0, 1, "clrfun zf;disp t",
         A::kNone},
        {K::kButton, 0, "toggle drawing mode", 4, 28.2, 84, 10, nullptr, nullptr, 0, 0, 1, nullptr,
         A::kToggleDrawingMode},
    };
    return objects;
}

void register_proximity_map_commands() { register_command("map", map_command); }
