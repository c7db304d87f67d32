// The SKETCH page of the control panel: the sketch buttons, quarter turns and mirrors
// of the link, the view and plane sliders, and what happens after sketching. Entering
// the page (subpanel 1) starts sketching and leaving it finishes.
#include <string>

#include "construct/reflect.h"
#include "construct/rigid_motions.h"
#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "core/system_info.h"
#include "model/bead_store.h"
#include "render/frame.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/sketch.h"
#include "ui/sketch_mouse.h"
#include "ui/windows.h"

using namespace ui;

namespace {

// Panel items take this bit mask, while set_panel_page_actions takes the plain index kPageSketch.
constexpr unsigned kSketchPage = 1u << kPageSketch;
constexpr uint32_t kGreen = 0xff33ff44;
// A title's text stands above its y; the titles over a row of buttons stand that much
// higher so the buttons do not cover them.
constexpr double kTitleLift = 7;

// Set by the first build; entering the page again must not add the same buttons and sliders twice.
bool built = false;

// The codes travel through button() to sketch_button, which uses them by name only, so their order
// is free. The rotate and reflect codes are indexes and have no such freedom.
enum SketchButton {
    kDeleteAll,
    kDeleteLast,
    kFinish,
    kOpen,
    kClosed,
    kHideToggle,
    kTutorial,
};

void sketch_button(int code) {
    switch (code) {
        case kDeleteAll: delete_all_sketch_components(); break;
        case kDeleteLast: delete_last_sketch_bead(); break;
        case kFinish: finish_sketch(); break;
        case kOpen: complete_sketch_component(0); break;
        case kClosed: complete_sketch_component(1); break;
        case kHideToggle: toggle_hidden_sketch_components(); break;
        case kTutorial: {
            const std::string line = std::string("www \"") + kProductWebSite + "/tut/basic-sketching\"";
            execute_command_string(line.c_str());
            break;
        }
    }
}

// Codes 0-5: a quarter turn about x, y, z, then the turns back.
void rotate_button(int code) {
    // Code 4 gives 4 % 3 = 1, the y axis, and being 3 or more it turns by -90, matching the label
    // "y -90" at the same index in `turns`.
    const char axis = "xyz"[code % 3];
    const double degrees = code < 3 ? 90 : -90;
    for (int c = 0; c < model::component_count; c++) rotate_component(c, axis, 0, degrees);
    post_view_redisplay();
}

// Makes a one-letter string from the code, so the order of "xyzr" must match the `mirrors` labels:
// code 3, "random", passes "r".
void reflect_button(int code) {
    const char letters[2] = {"xyzr"[code], 0};
    reflect_link(letters, 0, "", 1);
    post_view_redisplay();
}

// Callback of the scale, trx and try sliders. The alpha and threshold sliders pass null instead,
// as they ask for no redraw of the view from here.
void redraw_when_changed() {
    check_for_dirt();
    redisplay_if_dirty();
}

void button(ButtonCallback callback, int code, const char* label, double x, double y, double width,
            uint32_t colour = 0, uint32_t colour2 = 0) {
    // Zero stands for the panel's usual colour and replaces both colours, so a colour2 given
    // without a colour is lost.
    if (!colour) colour = colour2 = panel_button_colour;
    new_panel_button(nullptr, callback, code, label, label, colour, x, y, width, 10, colour2, kSketchPage);
}

// Other subpanels start no sketch. The build comes first and does nothing after the first entry,
// whereas sketching starts anew each time.
void enter_sketch_page(unsigned subpanel) {
    if (subpanel != 1) return;
    build_sketch_panel();
    start_sketching();
}

// The Finish button calls finish_sketch too, so leaving the page afterwards calls it a second time
// for the same sketch.
void leave_sketch_page(unsigned subpanel) {
    if (subpanel == 1) finish_sketch();
}

}  // namespace

// Lays the page out from the top down, with y falling from 275 to 69. Each item is bound to its
// variable or callback here, so later entries need no further setup.
void build_sketch_panel() {
    if (built) return;
    built = true;
    add_panel_title("Sketch", kSketchPage, 4, 275, 30, 10);
    button(sketch_button, kDeleteAll, "Delete all", 4, 261, 35);
    button(sketch_button, kDeleteLast, "Delete last", 43, 261, 35);
    button(sketch_button, kFinish, "Finish", 82, 261, 35);
    add_panel_title("Rotate about (degrees)...", kSketchPage, 4, kTitleLift + 244, 80, 8);
    const char* turns[] = {"x 90", "y 90", "z 90", "x -90", "y -90", "z -90"};
    // A step of 26 with width 22 leaves gaps of 4; the sixth button ends at 134 + 22 = 156, level
    // with the right end of the sliders, 4 + 152.
    for (int k = 0; k < 6; k++) button(rotate_button, k, turns[k], 4 + 26 * k, 239, 22);
    add_panel_title("Reflect ...", kSketchPage, 4, kTitleLift + 222, 40, 8);
    const char* mirrors[] = {"x", "y", "z", "random"};
    for (int k = 0; k < 4; k++) button(reflect_button, k, mirrors[k], 4 + 26 * k, 217, 22);
    constexpr int kLinear = kSliderHorizontal | kSliderLinear;
    // This and the next two sliders edit the same variables as the pan and zoom drags of
    // sketch_motion.
    add_panel_slider(kLinear, &prm::vscale, nullptr, " scale", redraw_when_changed, kSketchPage, 4, 203, 10,
                     152, 0.1, 2);
    add_panel_slider(kLinear, &prm::trx, nullptr, " trx", redraw_when_changed, kSketchPage, 4, 189, 10, 152,
                     -14, 14);
    add_panel_slider(kLinear, &prm::try_, nullptr, " try", redraw_when_changed, kSketchPage, 4, 175, 10, 152,
                     -14, 14);
    add_panel_slider(kLinear, &prm::alpha, nullptr, " alpha", nullptr, kSketchPage, 4, 161, 10, 152, 0.3, 2);
    // An integer value goes in the third argument, with null for the double. sketch_motion reads
    // the threshold at each step, so a new setting counts from the next motion event.
    add_panel_slider(kLinear, nullptr, &sketch_threshold, " threshold", nullptr, kSketchPage, 4, 147, 10, 152,
                     4, 80);
    add_panel_title("Complete this component as...", kSketchPage, 4, kTitleLift + 130, 100, 8);
    button(sketch_button, kOpen, "open", 4, 123, 22);
    button(sketch_button, kClosed, "closed", 30, 123, 22);
    button(sketch_button, kHideToggle, "hide toggle", 108, 123, 40);
    // These two send their codes to main_panel_action rather than sketch_button, so 101 and 102
    // must stay in step with the codes handled there.
    button(main_panel_action, 101, "beads & cyls", 108, 93, 40, kGreen, kGreen);
    button(main_panel_action, 102, "smooth tubes", 108, 108, 40, kGreen, kGreen);
    add_panel_title("After sketching...", kSketchPage, 4, kTitleLift + 106, 60, 8);
    add_panel_radio(1, &prm::clas, " centre link", kSketchPage, 4, 103, 7, 7);
    add_panel_radio(1, &sketch_auto_split, " enable auto splitting", kSketchPage, 4, 94, 7, 7);
    add_panel_title("Video tutorial:", kSketchPage, 4, kTitleLift + 76, 60, 8);
    button(sketch_button, kTutorial, "basic sketching", 4, 69, 55);
}

// Enter and leave actions are given as a pair, so that going to the page and away from it brackets
// one sketching session.
void register_sketch_page() { set_panel_page_actions(kPageSketch, {enter_sketch_page, leave_sketch_page}); }
