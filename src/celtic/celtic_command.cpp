// The `celtic' command (also `celt', `keltic'): the designer's text interface.
#include <cctype>
#include <cmath>
#include <string>

#include "celtic/box.h"
#include "celtic/cells.h"
#include "celtic/celtic.h"
#include "celtic/copy.h"
#include "celtic/designer.h"
#include "celtic/operations.h"
#include "celtic/star.h"
#include "celtic/trace.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/window_requests.h"
#include "render/colours.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace celtic;

namespace {

// Several spellings can lead to one value: "box", "star" and "tube" all give external_grid, whose
// handler reads the word itself again when it needs it.
enum class CelticWord {
    grid,
    cgrid,
    diagram,
    copy,
    dual,
    rotate,
    translate,
    scale,
    sproject,
    random,
    auto_trace,
    show,
    clear,
    border,
    external_grid,
    info,
    inside,
    outside,
    pinside,
    poutside,
    smallest,
    nonugatories,
    colour,
    legacy,
    click,
    debug,
    reset,
    actions,
    kites,
};

// First match wins, in this order: "c" is cgrid, "co" copy, "s" scale, and so on.
constexpr OptionRow<CelticWord> kCelticWords[] = {
    {"grid", CelticWord::grid},
    {"cgrid", CelticWord::cgrid},
    {"diagram", CelticWord::diagram},
    {"copy", CelticWord::copy},
    {"dual", CelticWord::dual},
    {"rotate", CelticWord::rotate},
    {"translate", CelticWord::translate},
    {"scale", CelticWord::scale},
    {"sproject", CelticWord::sproject},
    {"random", CelticWord::random},
    {"auto", CelticWord::auto_trace},
    {"show", CelticWord::show},
    {"clear", CelticWord::clear},
    {"border", CelticWord::border},
    {"box", CelticWord::external_grid, OptionMatch::ignore_case},
    {"star", CelticWord::external_grid, OptionMatch::ignore_case},
    {"voxel", CelticWord::external_grid, OptionMatch::ignore_case},
    {"Penrose", CelticWord::external_grid, OptionMatch::ignore_case},
    {"Ammann", CelticWord::external_grid, OptionMatch::ignore_case},
    {"tube", CelticWord::external_grid, OptionMatch::ignore_case},
    {"Image", CelticWord::external_grid, OptionMatch::ignore_case},
    {"info", CelticWord::info},
    {"inside", CelticWord::inside},
    {"outside", CelticWord::outside},
    {"pinside", CelticWord::pinside},
    {"poutside", CelticWord::poutside},
    {"smallest", CelticWord::smallest},
    {"nonugatories", CelticWord::nonugatories},
    {"colour", CelticWord::colour},
    {"color", CelticWord::colour},
    {"legacy", CelticWord::legacy},
    {"click", CelticWord::click},
    {"debug", CelticWord::debug},
    {"reset", CelticWord::reset, OptionMatch::exact},
    {"init", CelticWord::reset, OptionMatch::exact},
    {"actions", CelticWord::actions, OptionMatch::exact},
    {"kites", CelticWord::kites},
};

// The letters of `celtic show' and the drawing bits they stand for.
struct ShowLetter {
    char letter;
    int bit;
};
// The bits are those that build_celtic_frame tests, so a letter added here needs a layer there.
constexpr ShowLetter kShowLetters[] = {{'p', 1},  {'s', 2},  {'t', 4}, {'b', 8},
                                       {'i', 16}, {'k', 32}, {'n', 64}};

// Takes either the whole mask as one integer or a word of letters: `show psb' gives 1 | 2 | 8 =
// 11. The count includes the word "show" itself, so a count of 1 means that no value was given and
// nothing changes.
void set_celtic_show(const CommandArgs& args) {
    const int n = args.count();
    if (n == 1) return;
    if ((args.kind(2) & kKindInteger) && n == 2) {
        show_grids = args.integer(2);
        return;
    }
    int bits = 0;
    for (const char* c = args.word(2); *c; c++) {
        int bit = 0;
        for (const ShowLetter& l : kShowLetters)
            if (l.letter == *c) bit = l.bit;
        // Leaving here keeps the old mask, because the bits are gathered apart and stored after
        // the last letter has been accepted.
        if (bit == 0) {
            print_printf("unknown value `%c'\n", *c);
            return;
        }
        bits |= bit;
    }
    show_grids = bits;
}

// `colour WHICH COLOUR_NAME': the key must be given whole; a text that is no colour has
// been reported by the colour reader.
void set_colour(const CommandArgs& args) {
    // Word 1 is "colour" itself, so a count of 2 still lacks the colour name.
    if (args.count() <= 2) {
        print_output_text(
            "usage: celtic colour WHICH COLOUR_NAME\n"
            "       where WHICH is one of p ph pb s sh sb t kp bg\n"
            "       p == primary, s == secondary, t == tertiary\n"
            "       h == hover, b == breakline\n"
            "       kp == knot path, bg = background\n");
        return;
    }
    Point colour;
    if (!parse_colour_spec_to_point(args.word(3), &colour)) return;
    set_celtic_colour(args.word(2), colour);
}

constexpr OptionRow<CelticFillTarget> kFillWords[] = {
    {"active", CelticFillTarget::active},
    {"secondary", CelticFillTarget::secondary},
    {"primary", CelticFillTarget::primary},
};
// The values are masks: 1 primary, 2 secondary, 4 active, so "all" means both kinds of breakline
// and leaves the active flags out. Without a matching word the command uses 7, which takes in all
// three.
constexpr OptionRow<int> kClearWords[] = {{"all", 3}, {"secondary", 2}, {"primary", 1}, {"active", 4}};

// With no fraction given, the fallback depends on the target: 0.8 for active cells and 0.2 for
// everything else. A missing target is passed on as none, for randomize_breaklines to deal with.
void random_fill(const CommandArgs& args) {
    const std::optional<CelticFillTarget> target = args.option(2, kFillWords);
    const double fallback = target == CelticFillTarget::active ? 0.8 : 0.2;
    randomize_breaklines(target.value_or(CelticFillTarget::none),
                         args.count() - 1 < 2 ? fallback : args.real(3));
}

// Missing values are filled from the left. `border' gives 12 x 12 with width 2 and 4.0, `border 8'
// gives 8 x 8, and `border 8 5 3' gives 8 x 5 with width 3 and still 4.0.
void border(const CommandArgs& args) {
    const int values = args.count() - 1;
    const int columns = values == 0 ? 12 : args.integer(2);
    const int rows = values == 0 ? 12 : values == 1 ? columns : args.integer(3);
    const int width = values < 3 ? 2 : args.integer(4);
    celtic_border(columns, rows, width, values > 3 ? args.real(5) : 4.0);
}

// The number of words picks the form, since the on/off word is the last one in both: word 4
// without a centre, word 6 with one. The short form uses the origin as centre.
void annulus(const CommandArgs& args, bool inside) {
    const int n = args.count();
    if (n == 4) {
        set_active_inside_outside(inside, args.integer(4), args.real(2), args.real(3), 0, 0);
    } else if (n == 6) {
        set_active_inside_outside(inside, args.integer(6), args.real(2), args.real(3), args.real(4),
                                  args.real(5));
    } else {
        print_output_text(
            "usage: celtic inside|outside RADMIN RADMAX on|off\n"
            "       celtic inside|outside RADMIN RADMAX XCEN YCEN on|off\n");
    }
}

// Both forms end in a direction vector. The short one makes it from an angle in degrees, so 0
// gives (1, 0) and 90 gives (0, 1) within rounding; the long one hands over the two components as
// typed, without scaling them to unit length.
void half_plane(const CommandArgs& args, bool inside) {
    const int n = args.count();
    if (n == 5) {
        const double angle = args.real(4) * M_PI / 180;
        set_active_inside_outside_plane(inside, args.integer(5), args.real(2), args.real(3), std::cos(angle),
                                        std::sin(angle));
    } else if (n == 6) {
        set_active_inside_outside_plane(inside, args.integer(6), args.real(2), args.real(3), args.real(4),
                                        args.real(5));
    } else {
        print_output_text(
            "usage: celtic pinside|poutside XCEN YCEN ANGLE on|off\n"
            "       celtic pinside|poutside XCEN YCEN XDIR YDIR on|off\n");
    }
}

// The first word the outside grid program is given, the same on every call.
constexpr int kGridweaveToken = 1;

// Letters, digits, ".", "_" and "-" only, and at least one of them.
bool plain_word(const char* word) {
    if (!*word) return false;
    for (const char* c = word; *c; c++)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '.' && *c != '_' && *c != '-')
            return false;
    return true;
}

// A new outside design goes into the link at once unless the designer's page is on show.
void copy_unless_designing() {
    // current_panel_page is compared as a mask with a single bit set, so the page number has to be
    // shifted before the test.
    if (ui::current_panel_page != 1u << kPageCeltic) execute_command_string("celt copy");
}

// The box and the other outside grid kinds: a box from the four integers (or, under
// legacy 1, the outside grid program through `construct'), copied into the link at once
// unless the designer's page is on show.
void external_grid(const CommandArgs& args) {
    // Messages are silenced while the grid is built. The early return below has to restore the
    // value as well, or the program would stay quiet after a refused word.
    const int saved_verbose = prm::verbose;
    prm::verbose = 0;
    if (celtic_legacy == 1) {
        // The words go into a command line: only plain words, so that no ";" or "%" of a
        // quoted word can start other commands.
        if (!plain_word(args.word(1)) || !plain_word(args.word(2))) {
            prm::verbose = saved_verbose;
            report_message("!bad value for parameter");
            return;
        }
        print_output_text("using legacy method\n");
        execute_formatted_command("construct Gridweave %d %s %s %f %f %f %f", kGridweaveToken, args.word(1),
                                  args.word(2), args.real(2), args.real(3), args.real(4), args.real(5));
    } else {
        print_output_text("using new method\n");
        build_celtic_box(args.integer(2), args.integer(3), args.integer(4), args.integer(5));
    }
    // Restored before the copy, so that the copy can print its own message.
    prm::verbose = saved_verbose;
    copy_unless_designing();
}

// `kites N [A [S [PHI]]]': a star of N kites of A x A cells reaching out to A x S, the
// first at PHI degrees; then copied as the box is.
void kites(const CommandArgs& args) {
    // The count includes the word "kites", so n > 1 means that N was given. `kites 5 2' builds 5
    // kites of 2 x 2 cells with scale 2.0 and angle 0; plain `kites' builds 6 of one cell each.
    const int n = args.count();
    const int sectors = n > 1 ? args.integer(2) : 6;
    const int size = n > 2 ? args.integer(3) : 1;
    const double scale = n > 3 ? args.real(4) : 2.0;
    const double phi = n > 4 ? args.real(5) * M_PI / 180 : 0.0;
    const int saved_verbose = prm::verbose;
    prm::verbose = 0;
    const bool built = build_celtic_star(sectors, size, scale, phi);
    prm::verbose = saved_verbose;
    // A star that was refused must not trigger a copy, which would put whatever design is current
    // into the link.
    if (built) copy_unless_designing();
}

// `grid' and `cgrid': sizes from the words, the panel's columns when none is given.
void build_grid(const CommandArgs& args, CelticGridKind kind) {
    const int n = args.count();
    CelticGridRequest r;
    r.kind = kind;
    if (n < 2) {
        // The panel's column count serves for both directions: with its initial value of 4, plain
        // `grid' gives 4 x 4.
        r.columns = r.rows = primary_grid_ncols;
    } else if (n == 2) {
        // One number gives a square grid: `grid 6' is 6 x 6.
        r.columns = r.rows = args.integer(2);
    } else {
        r.columns = args.integer(2);
        r.rows = args.integer(3);
    }
    // The radius counts as given even when it was not typed, so a grid built here gets 4.0 by
    // default and does not inherit the radius of the current design.
    r.radius_given = true;
    r.inner_radius = n > 3 ? args.real(4) : 4.0;
    // The width is word 5, so it needs all the words before it: `cgrid 12 3 3 1.5' has 5 words and
    // sets it to 1.5. With fewer words celtic_ring_width stays in force.
    r.ring_width_given = n == 5;
    r.ring_width = args.real(5);
    celtic_primary_grid(r);
}

// Looks up the first word and hands the rest to its handler. An unknown word is reported by the
// lookup and ends the command before the redraw; the known ones reach the redraw at the end, even
// when their handler refused its values.
COMMAND_HANDLER(celtic_command) {
    const int n = args.count();
    const std::optional<CelticWord> word = args.option(1, kCelticWords, "!unknown option: `%s'");
    if (!word) return;
    switch (*word) {
        case CelticWord::grid: build_grid(args, CelticGridKind::Rect); break;
        case CelticWord::cgrid: build_grid(args, CelticGridKind::Circ); break;
        case CelticWord::diagram: complete_knot_diagram(); break;
        case CelticWord::copy: copy_celtic_knot_to_Plexorum_arena(); break;
        case CelticWord::dual: construct_dual_tiling(); break;
        case CelticWord::rotate: rotate_tiling(args.real(2)); break;
        case CelticWord::translate: translate_tiling(args.real(2), args.real(3)); break;
        case CelticWord::scale: {
            // A missing factor repeats the one before it: `scale 2' gives 2, 2, 2 and `scale 2 3'
            // gives 2, 3, 3.
            const double sx = args.real(2);
            const double sy = n - 1 < 2 ? sx : args.real(3);
            scale_tiling(sx, sy, n - 1 < 3 ? sy : args.real(4));
            break;
        }
        // Without a number 10.0 is used.
        case CelticWord::sproject: sphere_project_tiling(n - 1 < 1 ? 10.0 : args.real(2)); break;
        case CelticWord::random: random_fill(args); break;
        case CelticWord::clear: clear_breaklines(args.option(2, kClearWords).value_or(7)); break;
        case CelticWord::border: border(args); break;
        case CelticWord::inside:
        case CelticWord::outside: annulus(args, *word == CelticWord::inside); break;
        case CelticWord::pinside:
        case CelticWord::poutside: half_plane(args, *word == CelticWord::pinside); break;
        case CelticWord::external_grid: external_grid(args); break;
        case CelticWord::auto_trace: auto_complete_knot_diagram = args.integer(2); break;
        case CelticWord::show: set_celtic_show(args); break;
        case CelticWord::info: break;
        case CelticWord::colour: set_colour(args); break;
        case CelticWord::smallest:
            if (n > 1) celtic_smallest = args.integer(2);
            print_printf("smallest number of points allowed in any component is %d\n", celtic_smallest);
            break;
        case CelticWord::nonugatories:
            // Stored as 0 or 1, because both the message below and the copy compare it with 1;
            // `nonugatories 5' therefore counts as on.
            if (n > 1) no_nugatories = args.integer(2) != 0;
            print_printf("%s nugatories\n", no_nugatories == 1 ? "no" : "yes");
            break;
        case CelticWord::legacy:
            // Set to 0 or 1 for the same reason: external_grid takes the legacy way just when the
            // value equals 1. Without a number the command reports the current choice.
            if (n == 2) celtic_legacy = args.integer(2) != 0;
            print_output_text(celtic_legacy == 1 ? "using legacy method\n" : "using new method\n");
            break;
        case CelticWord::debug:
            if (n == 2) celtic_debug = args.integer(2) != 0;
            print_output_text(celtic_debug ? "debug on\n" : "debug off\n");
            break;
        case CelticWord::reset: reset_celtic_settings(); break;
        case CelticWord::actions: celtic_copy_actions = args.integer(2); break;
        case CelticWord::click: simulate_celtic_click(args.real(2), args.real(3)); break;
        case CelticWord::kites: kites(args); break;
    }
    // the designer shows the change, and its page the settings
    if (designer_active) {
        post_window_redisplay(kViewWindow);
        post_window_redisplay(kPanelWindow);
    }
}

}  // namespace

// All three names lead to the same handler.
void register_celtic_command_words() { register_command("celtic,celt,keltic", celtic_command); }
