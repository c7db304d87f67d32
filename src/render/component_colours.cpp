/*
 * Colours the components of the model and carries out the `colour` command. colour_command picks
 * off the database, chart and listing forms, and the rest goes to set_component_colours, which
 * either switches the colouring mode or works out one colour and hands it to
 * colour_component_range. The rgb entries of model::component_table are the shared state:
 * automatic colouring fills them from the hue parameters and explicit colours overwrite them. Mode
 * 4 in scmode or ccmode protects explicit colours from unforced recolouring while the matching
 * layers are drawn. auto_colour_components does not set prm::dirty; that is left to its callers.
 */
#include "render/component_colours.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/vector.h"
#include "render/colours.h"
#include "render/materials.h"

using namespace render;

namespace render {
// Automatic colouring goes through this pointer, but the hue, saturation, value form of `colour`
// calls hsv_to_rgb directly, so replacing the pointer does not change that form.
ColourFunction colour_function = hsv_to_rgb;
}  // namespace render

void auto_colour_components(int force) {
    if (!force) {
        // Bit 0x8 is in both masks, so while it is on, either mode being other than 2 is enough to
        // stop the recolouring.
        const bool tube_layers = (knot_drawing_mode & (0x1u | 0x8u | 0x800000u)) != 0;
        const bool cylinder_layers = (knot_drawing_mode & (0x2u | 0x8u)) != 0;
        if (prm::scmode != 2 && tube_layers) return;
        if (prm::ccmode != 2 && cylinder_layers) return;
    }
    for (int i = 0; i < model::component_count; i++) {
        double* rgb = model::component_table[i].rgb;
        // With hstart 30 and hincr 120, components 0 to 3 get the hues 30, 150, 270 and 390; the
        // hue is passed on without being reduced to one turn.
        colour_function(&rgb[0], &rgb[1], &rgb[2], i * prm::hincr + prm::hstart, prm::saturation, prm::value);
    }
}

void spread_component_hues() {
    if (model::component_count <= 0) return;
    // Dividing the full turn by the count keeps the last hue one step short of the first: four
    // components are 90 degrees apart and end at hstart + 270.
    prm::hincr = model::component_count == 1 ? 180.0 : 360.0 / model::component_count;
    // The new hincr stays even when this unforced call returns early, and takes effect at the next
    // recolouring.
    auto_colour_components(0);
    prm::dirty = 1;
}

// The colouring mode a colour command changes: the cylinders' while plain cylinders
// are drawn, else the tube surfaces'.
static int& colouring_mode() { return (knot_drawing_mode & 0x2u) ? prm::ccmode : prm::scmode; }

static bool is_word(const char* word, const char* name) { return std::strcmp(word, name) == 0; }

static void print_component_colour(int c) {
    const double* rgb = model::component_table[c].rgb;
    print_printf("colour %d rgb:%f/%f/%f\n", c, rgb[0], rgb[1], rgb[2]);
}

// Writes a colour into components lo..hi (clipped to the table) and tells about it.
static void colour_component_range(int lo, int hi, const double rgb[3], const char* what) {
    // The upper limit is the table's capacity, not the number of components in use, so entries
    // past the last component can be coloured too. An empty range such as 0..-1, which `all` gives
    // with no components, passes through the loop without a write.
    lo = std::max(lo, 0);
    hi = std::min(hi, model::component_capacity - 1);
    if (prm::verbose > 1) {
        if (lo == hi)
            print_printf("setting colour of component #%d to %s\n", lo, what);
        else
            print_printf("setting colour of components #%d to #%d to %s\n", lo, hi, what);
    }
    for (int c = lo; c <= hi; c++) std::copy(rgb, rgb + 3, model::component_table[c].rgb);
    prm::dirty = 1;
}

// The forms without a colour: init, auto, on, off, and printing the colours.
static void colouring_switch_or_listing(const CommandArgs& args) {
    const int nargs = args.count();
    // Without a word this is "", which matches none of the names below, so a bare `colour` ends in
    // the listing branch.
    const char* first = nargs == 1 ? args.word(1) : "";
    // Being a reference, the assignments below change prm::ccmode or prm::scmode itself.
    int& mode = colouring_mode();
    if (is_word(first, "init")) {
        // Forced, so explicit colours are overwritten even in mode 4, where the unforced call may
        // leave them alone.
        auto_colour_components(1);
        if (mode == 4) prm::dirty = 1;
    } else if (is_word(first, "auto")) {
        // The mode has to be 2 before the hues are spread, because the unforced recolouring inside
        // returns early for other modes when the matching layer is on.
        mode = 2;
        spread_component_hues();
    } else if (is_word(first, "off")) {
        // The stored colours are not touched here; they last until the next automatic recolouring
        // replaces them.
        mode = 2;
        if (prm::verbose >= 1) print_output_text("fancy colouring disabled\n");
        prm::dirty = 1;
    } else if (is_word(first, "on")) {
        // Whatever the table holds at this moment, automatic colours included, becomes the
        // components' own colours.
        mode = 4;
        if (prm::verbose >= 1) print_output_text("fancy colouring enabled\n");
        prm::dirty = 1;
    } else {
        // the colours shown are the ones drawn: automatic ones are brought up to date
        auto_colour_components(0);
        if (nargs == 0 || is_word(first, "all")) {
            for (int c = 0; c < model::component_count; c++) print_component_colour(c);
        } else {
            // With no components `last` gives -1, which the range check below turns into no
            // output, as it does for any number outside the table's used part.
            const int c = is_word(first, "last") ? model::component_count - 1 : args.integer(1);
            if (c >= 0 && c < model::component_count) print_component_colour(c);
        }
    }
}

// The word count selects the form: 2 is a target and a specification, 3 a range and a
// specification, 4 a target and three numbers, 5 a range and three numbers. Both ways of giving a
// colour end in the same rgb array and range, written once at the end.
std::string set_component_colours(const CommandArgs& args) {
    const int nargs = args.count();
    if (nargs <= 1) {
        colouring_switch_or_listing(args);
        return "";
    }
    int& mode = colouring_mode();
    const bool all = is_word(args.word(1), "all");
    const int n = is_word(args.word(1), "last") ? model::component_count - 1 : args.integer(1);
    int lo = n, hi = n;
    if (nargs == 3 || nargs == 5) {
        // The two ends may come in either order: `5 2` and `2 5` both give 2..5.
        lo = std::min(n, args.integer(2));
        hi = std::max(n, args.integer(2));
    } else if (all) {
        lo = 0;
        hi = model::component_count - 1;
    }
    double rgb[3];
    char what[kWordSlotSize + 64];
    std::string shown;
    if (nargs <= 3) {
        // A specification that does not parse returns before the mode or the table is changed.
        if (!parse_colour_spec(args.word(nargs), nullptr, nullptr, nullptr, nullptr, &rgb[0], &rgb[1],
                               &rgb[2], nullptr, &shown))
            return "";
        snprintf(what, sizeof what, "`%.*s'", kWordSlotSize - 1, shown.c_str());
        mode = 4;
    } else {
        mode = 4;
        if (nargs >= 6) {
            report_message("!bad parameters");
            return "";
        }
        const int u = nargs - 2;  // the word of U: 2 for count 4, 3 for count 5
        // All three words must be integers to count as RGB. `0 128 255` becomes 0, 0.502 and 1,
        // while a single real number, as in `120 1 0.5`, makes all three hue, saturation and
        // value.
        if (args.kind(u) == kKindInteger && args.kind(u + 1) == kKindInteger &&
            args.kind(u + 2) == kKindInteger) {
            for (int k = 0; k < 3; k++) rgb[k] = args.integer(u + k) / 255.0;
            snprintf(what, sizeof what, "RGB of (%d, %d, %d)", args.integer(u), args.integer(u + 1),
                     args.integer(u + 2));
        } else {
            hsv_to_rgb(&rgb[0], &rgb[1], &rgb[2], args.real(u), args.real(u + 1), args.real(u + 2));
            snprintf(what, sizeof what, "HSV of (%f, %f, %f)", args.real(u), args.real(u + 1),
                     args.real(u + 2));
        }
    }
    colour_component_range(lo, hi, rgb, what);
    // Still empty after the three-number forms, which tells colour_command that there is no name
    // to write back.
    return shown;
}

void build_colour_chooser_scene() {
    // The database has to be loaded before the list of names is copied below.
    load_colour_database();
    for (const char* line : {"delete all", "new = false", "select init", "alias ~clickOnColour nop"})
        execute_command_string(line);
    const bool talk = prm::Debug || prm::verbose > 3;
    int k = 0;
    char text[kFormatBufferSize];
    const std::vector<std::string> names = colour_name_list;  // the commands below may not change it
    for (const std::string& name : names) {
        int r = 0, g = 0, b = 0;
        // A name that does not resolve is skipped without advancing k, so the action numbers keep
        // step with the blocks created.
        if (!lookup_colour_name(name.c_str(), &r, &g, &b)) continue;
        if (talk) {
            write_text(stdout, name.c_str());
            write_text(stdout, " ");
        }
        // the cube spans -10..10 on each axis
        char place[128];
        // A channel of 0 lands at -10, 255 at 10 and 128 at about 0.04.
        snprintf(place, sizeof place, "%f %f %f", r / 255.0 * 20 - 10, g / 255.0 * 20 - 10,
                 b / 255.0 * 20 - 10);
        execute_command_string(("block colour " + name).c_str());
        execute_command_string(("block create " + name + " at " + place + " size  .4 .4 .4 \n").c_str());
        execute_command_string("unknot 3 .1");
        // `last` refers to the newest component, so this has to follow the creation of the block
        // before another one is made.
        execute_command_string((std::string("translate ") + place + " last").c_str());
        snprintf(text, sizeof text, "%s %d %d %d", name.c_str(), r, g, b);
        // Copied out because the text buffer is reused for the click command two steps further on.
        const std::string label = text;
        print_output_string(label + "\n");
        snprintf(text, sizeof text, "~clickOnColour %d %d %d %s", r, g, b, name.c_str());
        // For the first block, if it is pure red, this gives: select action 0 "red 255 0 0"
        // "~clickOnColour 255 0 0 red".
        const std::string action =
            "select action " + std::to_string(k) + " \"" + label + "\" \"" + text + "\"";
        print_output_string(action + "\n");
        execute_command_string(action.c_str());
        k++;
    }
    if (talk) write_text(stdout, "\n");
    for (const char* line : {"select on", "sradius = 0.1", "txt on", "mode s"}) execute_command_string(line);
}

// `colour show`: the chart, built quietly and seen from a random direction.
static void show_colour_chart() {
    // There is no early return between saving and restoring, so the caller's setting comes back in
    // every case. vscale, in contrast, keeps its new value.
    const int saved_silent = prm::silent;
    prm::silent = 1;
    prm::vscale = 0.26;
    Point d;
    point_random_unit(d);
    char line[kFormatBufferSize];
    snprintf(line, sizeof line, "rotate dir %f %f %f", d.x, d.y, d.z);
    execute_command_string(line);
    build_colour_chooser_scene();
    prm::silent = saved_silent;
}

// `colour -lookup SPEC`: the colour's reals and integers, parsed without reports.
static void look_up_colour(const char* spec) {
    const int saved_silent = prm::silent;
    prm::silent = 1;
    int r = 0, g = 0, b = 0;
    double fr = 0, fg = 0, fb = 0;
    const bool ok = parse_colour_spec(spec, &r, &g, &b, nullptr, &fr, &fg, &fb);
    // Restored before the result is reported, so that the answer or the failure message follows
    // the caller's setting.
    prm::silent = saved_silent;
    if (ok)
        print_printf("%f %f %f %d %d %d\n", fr, fg, fb, r, g, b);
    else
        report_formatted("!colour `%s' not found", spec);
}

COMMAND_HANDLER(colour_command) {
    const char* first = nargs >= 1 ? words[1] : "";
    // Handled by one command per component, because the ordinary `all` form parses `random` once
    // and would give every component the same colour.
    if (nargs == 2 && is_word(first, "all") && is_word(words[2], "random")) {
        // each component draws its own database colour
        const int count = model::component_count;
        char line[64];
        for (int c = 0; c < count; c++) {
            snprintf(line, sizeof line, "colour %d random", c);
            execute_command_string(line);
        }
        return;
    }
    if (nargs > 0 && is_word(first, "choose")) {
        print_printf("%s\n", random_colour_name(words[0], nargs).c_str());
        return;
    }
    if (nargs == 4 && is_word(first, "match")) {
        print_printf("%s\n", nearest_colour_name(doubles[1], doubles[2], doubles[3]).c_str());
        return;
    }
    if (nargs == 1 && is_word(first, "match")) {
        for (int c = 0; c < model::component_count; c++) {
            const double* rgb = model::component_table[c].rgb;
            print_printf("colour %d %s\n", c, nearest_colour_name(rgb[0], rgb[1], rgb[2]).c_str());
        }
        return;
    }
    if (nargs == 1 && is_word(first, "comps")) {
        for (int c = 0; c < model::component_count; c++) {
            const double* rgb = model::component_table[c].rgb;
            print_printf("colour %d %f %f %f\n", c, rgb[0], rgb[1], rgb[2]);
        }
        return;
    }
    if (is_word(first, "set")) {
        load_colour_database_file(words[2]);
    } else if (is_word(first, "-lookup")) {
        look_up_colour(words[2]);
    } else if (is_word(first, "list")) {
        if (load_colour_database()) list_colour_database();
    } else if (is_word(first, "show")) {
        if (core::graphics_on) show_colour_chart();
    } else {
        // "random" in the command's text becomes the name that was drawn
        const std::string shown = set_component_colours(args);
        // Only forms with at least two words return a name, so words[nargs] is the specification
        // itself: after `colour 3 random` the second word holds the drawn name, cut to the slot
        // size if need be.
        if (!shown.empty()) snprintf(words[nargs], kWordSlotSize, "%s", shown.c_str());
    }
}
