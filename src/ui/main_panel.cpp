/*
 * Lays out the MAIN page, the BROKEN page and the top row of buttons, and carries out the numbered
 * actions behind them. A click on a green action button reaches main_panel_action, which runs
 * run_action, puts aftwist back, records the code in last_action and posts a view redraw when
 * something is dirty. Sliders and radios write straight into the variables they are bound to, and
 * their callbacks then tidy the value and redraw. The recorded code is what lets a second click on
 * Torus or on action 12 differ from the first. The tab strip has to be built before the top row,
 * because its result gives the row's height.
 */
#include "ui/main_panel.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "construct/rigid_motions.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "io/catalogue.h"
#include "io/zoo.h"
#include "io/zoo_grid.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/force_commands.h"
#include "physics/relaxation.h"
#include "render/clip_plane.h"
#include "render/drawing_functions.h"
#include "render/extras.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/stereo.h"
#include "render/textures.h"
#include "render/twist_fixing.h"
#include "render/utility_sphere.h"
#include "render/view.h"
#include "ui/dynamics_panel.h"
#include "ui/help.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
MainPanelServices main_panel_services;
}  // namespace ui

namespace {

// Euler's number serves as the gap between widgets. Nine columns and ten gaps fill the 160 units
// of panel width, so changing it shifts the computed positions but not the ones written out as
// numbers.
constexpr double e = 2.718281828459045;
// The golden ratio times 10 and times 12: widths for buttons 10 and 12 units high.
constexpr double kGolden10 = 16.18033988749895, kGolden12 = 19.41640786499874;
constexpr uint32_t kGreen = 0xff33ff44;
// A page mask has one bit per page number, so a widget can sit on several pages by or-ing masks.
constexpr unsigned kMain = 1u << kPageMain, kMainCat = kMain | (1u << kPageCat);
constexpr unsigned kBroken = 1u << kPageBroken, kDemoB = 1u << kPageDemoB;
constexpr unsigned kQuorvix = 1u << kPageQuorvix;
// Bits 0 to 23. A page numbered 24 or above would need a wider mask to get the top row.
constexpr unsigned kEveryPage = 0xffffffu;

bool built = false;
// The code main_panel_action ran last. run_action still sees the previous code here, which is how
// it recognises a repeated click.
int last_action = 0;
// Number of the first torus knot in the current batch of 64.
int torus_start = 1;
// The scale of the backdrop picture the DEMOB page's slider sets.
double backdrop_picture_scale = 1;

void print_prompt() { print_printf("%s", prompt_text()); }

void action_button(int code) { main_panel_action(code); }

// The subpanel argument is a bit mask like the page, with 1 for the first subpanel. The result can
// be null, so callers that keep it test it first.
PanelObject* button(const char* label, int code, double x, double y, double w, double h, uint32_t colour,
                    unsigned page, unsigned subpanel = 1) {
    return add_panel_button_in_subpanel(nullptr, action_button, code, label, nullptr, colour, x, y, w, h,
                                        panel_button_colour, page, subpanel);
}

// Runs the `www` worker on the preferences script, the path as one word.
void open_preferences(int) {
    std::error_code error;
    // The error_code form of is_directory reports a missing or unreadable folder as false instead
    // of throwing, so the click then does nothing.
    if (core::preferences_folder.empty() || !main_panel_services.open_url ||
        !std::filesystem::is_directory(core::preferences_folder, error))
        return;
    const std::string path = core::preferences_folder + "/plexorumrc.pxs";
    // The character pointer is valid only until this function returns, so a worker that runs on
    // afterwards needs its own copy.
    main_panel_services.open_url("file", path.c_str());
}

void exit_button(int) { exit_program(); }

// Code 0 matches no case in run_action, so the second call just restores nothing new, records 0 as
// the last action and does the dirt check. A style click therefore ends a run of repeated Torus
// clicks.
void style_button(int code) {
    drawing_style_action(code);
    main_panel_action(0);
}

// The flag is read after the dirt check, so changes found by the check lead to a redraw in the
// same call. Slider callbacks rely on this, since moving a slider does not itself set prm::dirty
// here.
void redraw_when_dirty() {
    check_for_dirt();
    if (prm::dirty) post_window_redisplay(kViewWindow);
}

void show_mask_clicked(int, int*) { sync_utility_sphere_flag(render::show_mask, nullptr); }

// Sets aftwist for this load and leaves it set. main_panel_action puts the user's value back
// afterwards, so call this from inside run_action.
void load_random_catalogue_knot(const char* word, int kind) {
    prm::aftwist = 1;
    knot_command_worker(KnotRequest{word, kind});
    print_prompt();
}

// Slots are counted from the right edge: x_of(0) = 160 - 2.718 - 18 = 139.28, and x_of(1) lies
// 20.718 further left.
void build_top_row(double y) {
    const double w = 18, h = 10;
    auto x_of = [](int k) { return 160 - e - 18 - k * (18 + e); };
    new_panel_button(nullptr, exit_button, 0, "exit", nullptr, panel_button_colour, x_of(0), y, w, h,
                     panel_button_colour, kEveryPage);
    button("help", 34, x_of(1), y, w, h, kGreen, kEveryPage);
    button("reset", 13, x_of(2), y, w, h, kGreen, kEveryPage);
    // Undo is left off the Quorvix page because the forward button takes the same slot there.
    button("undo", 33, x_of(3), y, w, h, kGreen, kEveryPage & ~kQuorvix);
    history_forward_button = button("forward", 37, x_of(3), y, w, h, kGreen, kQuorvix, 2 | 4 | 8);
    history_back_button = button("back", 36, x_of(4), y, w, h, kGreen, kQuorvix, 2 | 4 | 8);
    // Both history buttons start disabled, so whoever keeps the history has to enable them through
    // these two pointers.
    if (history_forward_button) history_forward_button->enabled = 0;
    if (history_back_button) history_back_button->enabled = 0;
}

// The column width w is (160 - 27.18) / 9 = 14.76, so column k begins at e + k * 17.48. Some
// widgets below give that position as a finished number.
void build_main_page() {
    const double w = (160 - 10 * e) / 9;
    add_panel_title("Knot catalogues", kMain, 4, 275, 0, 0);
    const char* const groups[] = {"All", "1", "2", "3", "4"};
    // "All" sends 3 and the groups "1" to "4" send 4 to 7, the codes run_action turns back into a
    // group number.
    for (int k = 0; k < 5; k++) button(groups[k], 3 + k, e + k * (w + e), 263, w, 10, kGreen, kMainCat);
    // Starts at column 5, since e + 5 * 17.4757 = 90.097, and spans two columns with the gap
    // between them.
    button("spec coll", 8, 90.09701414598179, 263, 2 * w + e, 10, kGreen, kMainCat);
    add_panel_title("Load link randomly", kMainCat, 15, 252.5, 0, 0);
    add_panel_title("Load link from zoo", kMainCat, 15, 233.31966011250105, 0, 0);
    add_panel_radio_with_callback(1, &io::zoo_name_overlay, " show labels ", nullptr, kMainCat, 1,
                                  62.71828182845905, 235.31966011250105, 6, 6);
    const char* const zoo[] = {"Rand", "A", "B", "C", "D", "E", "F"};
    // Paired by index with the labels above; codes 25 to 30 must stay consecutive because
    // run_action computes the starting knot from them.
    const int zoo_codes[] = {14, 25, 26, 27, 28, 29, 30};
    for (int k = 0; k < 7; k++)
        button(zoo[k], zoo_codes[k], e + k * (w + e), 243.81966011250105, w, 10, panel_button_colour,
               kMainCat);
    // Torus and RTor take columns 7 and 8, right after the seven buttons of the loop.
    button("Torus", 31, 125.04850707299089, 243.81966011250105, w, 10, kGreen, kMainCat);
    button("RTor", 32, 142.52425353649545, 243.81966011250105, w, 10, kGreen, kMainCat);
    new_panel_button(nullptr, open_preferences, 0, "preferences...", nullptr, panel_button_colour, 4, 215, 40,
                     10, panel_button_colour, kMain);
    add_panel_title("Display", kMain, e, 193, 60, 15);
    add_panel_title("show", kMain, 110, 217.284, 0, 0);
    add_panel_radio_with_callback(
        1, &render::show_mask,
        " labels| axes| grid| orientation| xings| tholders| energy| euler| acn| rog| "
        "sphere| backdrop| scenery",
        show_mask_clicked, kMain, 1, 125, 138, 30, 89.141);
    // The items stand for bits 0x1, 0x2, 0x4 and so on in the order of the labels: smooth is 0x1,
    // cylinders 0x2, beads 0x10, points 0x20. Reordering the labels would break the masks in
    // drawing_mode_radio_changed and in actions 101 and 102.
    add_panel_radio_with_callback(1, reinterpret_cast<int*>(&render::knot_drawing_mode),
                                  " smooth| cylinders| Vcylinders| lines| beads| points| forces| clusters",
                                  drawing_mode_radio_changed, kMain, 1, e, 148, 30, 48);
    button("beads & cyls", 101, 35, 153, 40, 10, kGreen, kMain);
    button("smooth tubes", 102, 35, 168, 40, 10, kGreen, kMain);
    button("twfix", 114, 50, 183, kGolden12, 12, kGreen, kMain);
    button("untran", 121, 74.41640786499875, 183, kGolden12, 12, kGreen, kMain);
    button("centre", 124, 98.83281572999749, 183, kGolden12, 12, kGreen, kMain);
    // Style buttons have a numbering of their own. Code 7 is "hflat" here, while run_action takes
    // 7 as catalogue group 4, so they must not go through action_button.
    new_panel_button(nullptr, style_button, 0, "norm", nullptr, panel_button_colour, 80, 168, kGolden10, 10,
                     panel_button_colour, kMain);
    new_panel_button(nullptr, style_button, 1, "spect", nullptr, panel_button_colour, 80, 153, kGolden10, 10,
                     panel_button_colour, kMain);
    new_panel_button(nullptr, style_button, 2, "flat", nullptr, kGreen, 101.18033988749895, 168, kGolden10,
                     10, kGreen, kMain);
    new_panel_button(nullptr, style_button, 7, "hflat", nullptr, kGreen, 101.18033988749895, 153, kGolden10,
                     10, kGreen, kMain);
    // Two slider columns with three gaps fill the width: 2 * 75.92 + 3 * 2.718 = 160. The right
    // column starts at 2 * 2.718 + 75.92 = 81.36.
    const double length = 75.92257725731143, right = 81.35914091422951;
    add_panel_slider(0x181, &prm::vscale, nullptr, " vscale", redraw_when_dirty, kMain, e, 123, 10, length,
                     0.1, 2);
    add_panel_slider(0x181, &prm::bradius, nullptr, " bradius", redraw_when_dirty, kMain, right, 123, 10,
                     length, 0.1, 0.9);
    add_panel_slider(0x181, &prm::sradius, nullptr, " sradius", redraw_when_dirty, kMain | kBroken, e, 111,
                     10, length, 0.1, 0.9);
    add_panel_slider(0x181, &prm::cradius, nullptr, " cradius", redraw_when_dirty, kMain, right, 111, 10,
                     length, 0.1, 0.9);
    // Integer sliders pass their variable in the third argument and null in the second; the double
    // sliders do the reverse.
    add_panel_slider(0x182, nullptr, &prm::ncurve, " ncur", tube_resolution_slider_changed, kMain | kBroken,
                     e, 99, 10, length, 1, 10);
    add_panel_slider(0x182, nullptr, &prm::nsegments, " nseg", tube_resolution_slider_changed,
                     kMain | kBroken, right, 99, 10, length, 3, 12);
    add_panel_slider(0x181, &prm::fscale, nullptr, " fscale", redraw_when_dirty, kMain, e, 87, 10, length, 1,
                     5000);
    add_panel_slider(0x181, &prm::ascale, nullptr, " ascale", redraw_when_dirty, kMain, right, 87, 10, length,
                     0.001, 0.05);
    // The relaxation block below these is the dynamics page's builder's: entering MAIN adds it.
    add_panel_slider_in_subpanel(0x981, &backdrop_picture_scale, nullptr, " scale", redraw_when_dirty, kDemoB,
                                 4, 102.2, 10, 155, 0.1, 10, 2);
}

void build_broken_page() {
    add_panel_title("Coming soon... ", kBroken, 4, 275, 80, 10);
    // A reference, not a copy: the sliders keep pointers into this object long after the function
    // has returned.
    TextureTransform& t = render::texture_transform;
    struct Row {
        const char* label;
        double* value;
        double y;
        int kind;
        double minimum, maximum;
    };
    // Rows go up the panel in steps of 12, from 165 to 261. The scale ranges start at 0.2, which
    // keeps the sliders from reaching a zero scale.
    const Row rows[] = {
        {" z rot", &t.rotation[2], 165, 0x82, -180, 180},  {" y rot", &t.rotation[1], 177, 0x82, -180, 180},
        {" x rot", &t.rotation[0], 189, 0x82, -180, 180},  {" z trans", &t.translation[2], 201, 0x82, -2, 2},
        {" y trans", &t.translation[1], 213, 0x82, -2, 2}, {" x trans", &t.translation[0], 225, 0x82, -2, 2},
        {" z scale", &t.scale[2], 237, 0x81, 0.2, 5},      {" y scale", &t.scale[1], 249, 0x81, 0.2, 5},
        {" x scale", &t.scale[0], 261, 0x81, 0.2, 5},
    };
    for (const Row& r : rows)
        add_panel_slider(r.kind, r.value, nullptr, r.label, rebuild_texture_transform, kBroken, 4, r.y, 10,
                         150, r.minimum, r.maximum);
}

// Successive clicks start at 1, 65, 129 and so on. Another action in between changes last_action,
// and the next click starts again at 1.
void show_torus_zoo() {
    torus_start = last_action == 31 ? torus_start + 64 : 1;
    print_output_text("\n\n\n\n\n");
    if (torus_start == 1)
        print_output_text("First 64 torus knots in order of crossing number.\n");
    else
        print_printf("Torus knots #%d to #%d in order of crossing number.\n", torus_start, torus_start + 63);
    print_output_text("Click button again to get next 64 torus knots.\n");
    // The step of 64 above matches this 8 by 8 grid; change both together.
    show_torus_knot_zoo(torus_start, 8, 8, 2);
    print_prompt();
}

// The bits in keep_mask are the ones replaced; the rest of the mode stays. With keep_mask 0x33 and
// bits 0x12, mode 0x41 becomes 0x52.
void set_mode_bits(unsigned keep_mask, unsigned bits) {
    set_knot_drawing_mode((render::knot_drawing_mode & ~keep_mask) | bits);
    prm::dirty = 1;
}

// Unknown codes, 0 among them, do nothing. Call it through main_panel_action, which supplies the
// aftwist restore and the last-action record that several cases depend on.
void run_action(int code) {
    switch (code) {
        case 3: load_random_catalogue_knot("", 0); break;
        case 4:
        case 5:
        case 6:
        case 7: {
            // Code 5 gives the word "2" and kind 2; code 7 gives "4" and kind 4.
            const char word[2] = {(char)('1' + code - 4), 0};
            load_random_catalogue_knot(word, code - 3);
            break;
        }
        case 8: load_random_catalogue_knot("s", 0); break;
        case 10:
            if (main_panel_services.spin_4d) main_panel_services.spin_4d();
            print_prompt();
            break;
        case 11:
            if (main_panel_services.toggle_4d_spin_animation) main_panel_services.toggle_4d_spin_animation();
            print_prompt();
            break;
        case 12:
            // The first click resets the angles and prints the hint; further clicks with nothing
            // in between zero the increments.
            if (last_action == 12) {
                if (main_panel_services.zero_4d_increments) main_panel_services.zero_4d_increments();
            } else {
                if (main_panel_services.reset_4d_angles) main_panel_services.reset_4d_angles();
                print_output_text("\n\n *** Click button again to reset `inc' sliders to zero.\n\n");
            }
            redraw_control_panel();
            print_prompt();
            break;
        case 13: {
            execute_command_string("reset");
            redraw_control_panel();
            // Copied before MAIN is shown, so that the same page can be shown again. Going to MAIN
            // and back makes these three pages be entered afresh after the reset.
            const unsigned page = current_panel_page;
            if (page == (1u << kPageSketch) || page == (1u << kPageEdit) || page == (1u << kPageTC)) {
                show_panel_page_remembered(kMain);
                show_panel_page_remembered(page);
            }
            break;
        }
        case 14:
            show_catalogue_zoo(0, 5, 5, 0);
            print_prompt();
            break;
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
            // Each button shows the next block of 64: code 25 starts at 1, 26 at 65 and 30 at 321.
            show_catalogue_zoo(1 + 64 * (code - 25), 8, 8, 2);
            print_prompt();
            break;
        case 31: show_torus_zoo(); break;
        case 32:
            print_output_text("\n\n\n\n\nA random selection of torus knots and links.\n");
            show_torus_knot_zoo(0, 5, 5, 0);
            print_prompt();
            break;
        case 33: undo_backend(""); break;
        case 34:
            open_control_panel_help();
            print_prompt();
            break;
        case 36:
            if (main_panel_services.history_back) main_panel_services.history_back();
            break;
        case 37:
            if (main_panel_services.history_forward) main_panel_services.history_forward();
            break;
        // the relaxation block's buttons, on MAIN and CAT as on DYNA
        case 22:
        case 23:
        case 100:
        case 115:
        case 116:
        // These still pass through main_panel_action, so aftwist is restored and the code recorded
        // as for the others.
        case 120: dynamics_panel_action(code); return;
        case 101:
            make_window_current(kViewWindow);
            // Clears smooth, cylinders, beads and points, then sets beads and cylinders.
            set_mode_bits(0x33, 0x12);
            // Anaglyph stereo uses colour to separate the two eyes, so the knot's colour is left
            // alone while it is on.
            if (!render::anaglyph_on) set_material_rgb("knot", 0.2, 0.5, 1.0);
            redraw_control_panel();
            break;
        case 102:
            set_mode_bits(0x33, 0x1);
            redraw_control_panel();
            break;
        case 114: measure_component_twists(0, 0); break;
        case 121:
            prm::trz = prm::trx = prm::try_ = 0;
            set_view_home();
            view_rotation_changed();
            // The clip plane is set again after the view has moved home.
            if (render::clip_plane_on) set_clip_plane();
            prm::dirty = 1;
            break;
        case 124: centre_link(""); break;
        default: break;
    }
}

}  // namespace

int torus_zoo_start() { return torus_start; }

void forget_main_panel() {
    built = false;
    last_action = 0;
    torus_start = 1;
}

void build_main_panel() {
    if (built) return;
    // Set before building, so a nested call returns at once instead of adding the widgets twice.
    built = true;
    const double tabs = build_panel_tab_strip();
    // The row is 10 high and sits one gap below the tab strip.
    build_top_row(tabs - e - 10);
    build_main_page();
    build_broken_page();
}

void main_panel_action(int code) {
    const int saved_aftwist = prm::aftwist;
    // last_action is updated after this call, not before; otherwise Torus and action 12 would take
    // a first click for a repeat.
    run_action(code);
    prm::aftwist = saved_aftwist;
    last_action = code;
    redraw_when_dirty();
}

void drawing_style_action(int code) {
    // The hook goes back to the default even for a code the switch rejects; in that case the
    // drawing function and the dirty flag stay as they were.
    render::texture_coordinate_hook = default_texture_coordinate_hook;
    const char* name = nullptr;
    switch (code) {
        case 0: name = "normal"; break;
        case 1: name = "spectrum"; break;
        case 2: name = "flat"; break;
        case 7: name = "hflat"; break;
        default: return;
    }
    select_drawing_function(name);
    prm::dirty = 1;
}

// Two groups exclude each other: beads against points, and smooth, cylinders, Vcylinders and lines
// among themselves. The bit just switched on wins. From 0x11, a click on cylinders gives 0x13, and
// clearing with ~0xd leaves 0x12. Switching a bit off clears nothing else, and the higher bits are
// not touched.
void drawing_mode_radio_changed(int old_mode, int* mode) {
    const unsigned before = (unsigned)old_mode;
    unsigned m = (unsigned)*mode;
    auto switched_on = [&](unsigned bit) { return (m & bit) && !(before & bit); };
    if (switched_on(0x10))
        m &= ~0x20u;
    else if (switched_on(0x20))
        m &= ~0x10u;
    if (switched_on(0x8))
        m &= ~0x7u;
    else if (switched_on(0x2))
        m &= ~0xdu;
    else if (switched_on(0x1))
        m &= ~0xeu;
    else if (switched_on(0x4))
        m &= ~0xbu;
    *mode = (int)m;
    // Compared with the old mode, since the radio had already written the new one to *mode before
    // the call.
    if (m != before) {
        prm::dirty = 1;
        post_window_redisplay(kViewWindow);
    }
}

void tube_resolution_slider_changed() {
    if (prm::ncurve < 2) prm::ncurve = 1;
    // The upper limit comes first, so the lower rule below has the last word even if max_nseg were
    // under 3.
    if (prm::nsegments > render::max_nseg) prm::nsegments = render::max_nseg;
    if (prm::nsegments < 3) prm::nsegments = 2;
    redraw_when_dirty();
}
