/*
 * Keeps the control panel's sliders, buttons and radio lists in one linked list, draws the current
 * page and turns mouse and key input into value changes and callbacks. The creators append to that
 * list; show_panel_page threads the objects whose page and subpanel masks match into a second
 * list, which drawing and hit testing walk, so a new object appears only once a page is shown
 * again. Events are converted to panel units, and a press sets panel_interaction_state, which
 * decides what the next drag, release or key does. The values themselves mostly belong to the
 * callers and are reached through pointers.
 */
#include "ui/panel.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/snapshots.h"
#include "physics/relaxation_display.h"
#include "render/display_options.h"
#include "render/portals.h"
#include "render/specials.h"
#include "render/text_drawing.h"
#include "ui/interaction_modes.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/map_panel.h"
#include "ui/panel_command.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"
#include "ui/surface_panel.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

using namespace ui;

// ---------------------------------------------------------------------------
// State

namespace ui {
// The page is a single bit, matched against each object's page_mask; 0 means that no page has been
// shown yet, and show_panel_page then skips the leave hook.
unsigned int current_panel_page = 0;
unsigned int current_panel_subpanel = 0;
// Indexed by the page's bit number, not by the page mask. Each entry is a subpanel bit; the page
// of bit 9 starts at 8, which is 1 << 3, and the others at 1.
unsigned int remembered_panel_subpanel[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 8, 1, 1, 1, 1, 1, 1,
                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Says which of the three pointers below is in use: the_slider during a slider drag or a value
// entry, the_button and the_radio during a press of their kind. Set the pointer and the state
// together, because the drag and release functions choose their branch by the state alone.
int panel_interaction_state = kPanelIdle;
PanelObject* the_slider = nullptr;
PanelObject* the_button = nullptr;
PanelObject* the_radio = nullptr;

// While this is 0, presses are ignored and set_colour halves the brightness of most of what it
// draws.
int panel_mouse_active = 1;
int panel_drawing_on = 1;
// In radians, counterclockwise about the panel's centre. draw_control_panel applies it and
// panel_point_from_pixels undoes it, so both must use the same centre.
double panel_angle = 0;
int panel_memo_enabled = 1;
unsigned char idle_draws_control_panel = 1;

PanelColours panel_colours;
uint32_t panel_button_colour = 0xff778899;
int panel_font_number = 3;  // Helvetica 12
}  // namespace ui

// The full list in creation order. visible_head starts the sublist of the current page, linked
// through next_visible and rebuilt by show_panel_page.
static PanelObject* list_head = nullptr;
static PanelObject* list_tail = nullptr;
static PanelObject* visible_head = nullptr;

static void (*predraw_hook)(unsigned) = nullptr;
static void (*enter_hook)(unsigned, unsigned) = nullptr;
static void (*leave_hook)(unsigned, unsigned) = nullptr;
static void (*after_change_hook)(unsigned, unsigned) = nullptr;

// The pointer position in panel units at the press or the last drag step; drag_slider moves the
// knob by the difference from it.
static double press_x = 0, press_y = 0;
static uint32_t saved_knob_colour = 0;
static uint32_t saved_button_colour = 0, saved_button_colour2 = 0;
static double last_slider_press = -1.02;
static int radio_item = 0;
// Centre of the indicator being pressed, set by press_radio and read again by inside_indicator on
// release.
static double radio_centre_x = 0, radio_centre_y = 0;
static int radio_missed = 1;
// The toggle of every button created without one. Its value carries no meaning, since all those
// buttons flip the same integer.
static int dummy_toggle = 0;
static std::string last_clicked_button;

// Room for eight characters and the terminator. The cursor stays between 0 and entry_length, and
// the text is kept terminated so that it can be drawn and scanned at any moment.
static char entry_text[9] = "";
static int entry_cursor = 0, entry_length = 0;

PanelObject* first_panel_object() { return list_head; }
PanelObject* first_visible_panel_object() { return visible_head; }

static void redisplay_panel() { post_window_redisplay(kPanelWindow); }

// Makes an open window current; nothing without a display.
static bool make_current(int slot) { return platform_ready() && make_window_current(slot); }

// ---------------------------------------------------------------------------
// Creators

static void creator_failure(const char* reason) {
    char line[160];
    std::snprintf(line, sizeof line, " *** Control Panel: %s\n", reason);
    write_text(stderr, line);
}

// Appending at the tail keeps creation order, which also decides overlaps: the first match takes a
// click, while later objects are painted over earlier ones. The creators allocate their record
// before calling this, so a failed record never leaves an empty node in the list.
static PanelObject* append_object(int kind, unsigned page, unsigned subpanel) {
    PanelObject* o = new (std::nothrow) PanelObject;
    if (!o) {
        creator_failure("Can't allocate memory for object.");
        return nullptr;
    }
    o->kind = kind;
    o->page_mask = page;
    o->subpanel_mask = subpanel;
    o->prev = list_tail;
    if (list_tail)
        list_tail->next = o;
    else
        list_head = o;
    list_tail = o;
    return o;
}

// An object carries one record, by its kind, and the record knows its own size; for a button that
// includes the lengths of both labels.
int panel_object_bytes(const PanelObject* o) {
    int record = 0;
    if (o->slider) record = o->slider->record_size;
    if (o->button) record = o->button->record_size;
    if (o->radio) record = o->radio->record_size;
    return (int)sizeof(PanelObject) + record;
}

int panel_object_block_bytes(const PanelObject* o) {
    // the node and the record are two blocks of the allocator's 16-byte grain
    auto block = [](int n) { return (n + 15) / 16 * 16; };
    // Each block is rounded up on its own before adding: 40 bytes count as (40 + 15) / 16 * 16 =
    // 48.
    return block((int)sizeof(PanelObject)) + block(panel_object_bytes(o) - (int)sizeof(PanelObject));
}

PanelObject* add_panel_slider_in_subpanel(int kind, double* value, int* int_value, const char* label,
                                          SliderCallback callback, unsigned page, double x, double y,
                                          double h, double w, double minimum, double maximum,
                                          unsigned subpanel) {
    // One pointer is enough, but the rest of the slider code reads the value through one of them,
    // so neither may be missing.
    if (!value && !int_value) {
        report_message("!Error: Can't have both data and int_data NULL!");
        return nullptr;
    }
    PanelSlider* s = new (std::nothrow) PanelSlider;
    if (!s) {
        creator_failure("Can't allocate memory for slider object.");
        return nullptr;
    }
    PanelObject* o = append_object(kPanelSlider, page, subpanel);
    if (!o) {
        delete s;
        return nullptr;
    }
    o->slider = s;
    s->enabled = &o->enabled;
    s->record_size = (int)sizeof(PanelSlider);
    s->kind = kind;
    s->x = x;
    s->y = y;
    // Only the box that takes clicks and the outer size depend on the direction; a vertical slider
    // swaps h and w there.
    const bool horizontal = kind & kSliderHorizontal, vertical = kind & kSliderVertical;
    if (horizontal && !vertical) {
        o->x0 = x, o->y0 = y, o->x1 = x + w, o->y1 = y + h;
        s->height = h, s->width = w;
    } else if (vertical && !horizontal) {
        o->x0 = x, o->y0 = y, o->x1 = x + h, o->y1 = y + w;
        s->height = w, s->width = h;
    }
    // The width is shared between the track, a value box of 20, the label box f and four margins
    // of 1. With w = 100 and a long label the track gets 100 - 24 - 23 = 53: track from x + 1 to x
    // + 54, value from x + 55 to x + 75, label from x + 76 to x + 99.
    const double f = (kind & kSliderShortLabel) ? 10.2 : 23;
    const double tw = w - 24 - f;
    s->track_x = x + 1, s->track_y = y + 1, s->track_height = h - 2, s->track_width = tw;
    s->value_x = x + 2 + tw, s->value_y = y + 1, s->value_height = h - 2, s->value_width = 20;
    s->label_x = x + 23 + tw, s->label_y = y + 1, s->label_height = h - 2, s->label_width = f;
    // The knob is a square as high as the track, so its left edge can travel only the track width
    // less the knob width. With a track of 53 and h = 6 it is 4 wide and runs from x + 1 to x +
    // 50.
    s->knob_height = s->knob_width = h - 2;
    s->knob_x_min = x + 1, s->knob_x_max = x + 1 + tw - (h - 2);
    s->knob_y_min = s->knob_y_max = y + 1;
    s->knob_colour = panel_colours.sbutton;
    s->minimum = minimum;
    s->maximum = maximum;
    s->callback = callback;
    std::snprintf(s->label, sizeof s->label, "%s", label ? label : "");
    if (value) {
        s->value = value;
        // The starting value is remembered because a double click on the label box puts it back
        // through reset_slider.
        s->saved_double = *value;
        if (int_value) {
            s->int_value = int_value;
            *value = *int_value;
            s->saved_int = *int_value;
        }
    } else {
        // With an integer alone the double lives inside the record as a working copy. owns_double
        // then marks the slider as an integer one, which integer_slider tests for display, typing
        // and reset.
        s->value = &s->own_double;
        s->int_value = int_value;
        s->own_double = *int_value;
        s->saved_int = *int_value;
        s->owns_double = 1;
    }
    // Must be set before the knob is placed, as a power slider divides by it. With 2, a range of 0
    // to 100 and a value of 25 the knob stands at 5 / 10, half way along.
    s->power = 2.0;
    update_slider_knob(s);
    return o;
}

PanelObject* add_panel_slider(int kind, double* value, int* int_value, const char* label,
                              SliderCallback callback, unsigned page, double x, double y, double height,
                              double width, double minimum, double maximum) {
    return add_panel_slider_in_subpanel(kind, value, int_value, label, callback, page, x, y, height, width,
                                        minimum, maximum, 1);
}

PanelObject* add_panel_radio_with_callback(int kind, int* value, const char* labels, RadioCallback callback,
                                           unsigned page, unsigned subpanel, double x, double y, double width,
                                           double height) {
    if (!labels) {
        creator_failure("Error in specifying labels for radio button.");
        return nullptr;
    }
    // Splits the labels at each bar. Empty pieces count as items, so two bars in a row give an
    // item without text.
    std::vector<std::string> items;
    std::string item;
    for (const char* c = labels;; c++) {
        if (*c == '|' || !*c) {
            items.push_back(item);
            item.clear();
            if (!*c) break;
        } else {
            item += *c;
        }
    }
    // The loop above pushes one empty item even for an empty string, so that case is cleared here
    // and then refused as having no items.
    if (!*labels) items.clear();
    if (items.empty()) {
        creator_failure("No items in radio button.");
        return nullptr;
    }
    PanelRadio* r = new (std::nothrow) PanelRadio;
    std::string* texts = r ? new (std::nothrow) std::string[items.size()] : nullptr;
    if (!r || !texts) {
        delete r;
        creator_failure("Can't allocate memory for radio button object.");
        return nullptr;
    }
    PanelObject* o = append_object(kPanelRadio, page, subpanel);
    if (!o) {
        delete r;
        delete[] texts;
        return nullptr;
    }
    o->radio = r;
    r->enabled = &o->enabled;
    r->record_size = (int)sizeof(PanelRadio);
    r->kind = kind;
    r->x = x, r->y = y, r->width = width, r->height = height;
    r->count = (int)items.size();
    // The items share the height equally, and the square cell at the left of each row holds its
    // indicator. Height 20 with 4 items gives m = 5, a border reaching 2.25 from the centre and a
    // fill reaching 2.
    const double m = height / r->count;
    r->fill_half = 0.4 * m;
    r->border_half = 0.45 * m;
    r->item_size = r->item_step = r->line_height = m;
    r->text_width = width - m;
    // Without a variable from the caller the selection is kept in the record and can still be
    // followed through the callback.
    r->value = value ? value : &r->own_value;
    r->callback = callback;
    r->items = texts;
    for (int i = 0; i < r->count; i++) texts[i] = items[i];
    o->x0 = x, o->y0 = y, o->x1 = x + width, o->y1 = y + height;
    return o;
}

PanelObject* add_panel_radio(int kind, int* value, const char* labels, unsigned page, double x, double y,
                             double width, double height) {
    return add_panel_radio_with_callback(kind, value, labels, nullptr, page, 1, x, y, width, height);
}

PanelObject* add_panel_button_in_subpanel(int* toggle, ButtonCallback callback, int argument,
                                          const char* label, const char* label2, uint32_t colour, double x,
                                          double y, double width, double height, uint32_t colour2,
                                          unsigned page, unsigned subpanel) {
    PanelButton* b = new (std::nothrow) PanelButton;
    if (!b) {
        creator_failure("Can't allocate memory for button object.");
        return nullptr;
    }
    PanelObject* o = append_object(kPanelButton, page, subpanel);
    if (!o) {
        delete b;
        return nullptr;
    }
    o->button = b;
    b->enabled = &o->enabled;
    b->relayout = &o->relayout;
    o->relayout = 1;
    b->x = x, b->y = y, b->width = width, b->height = height;
    // The box the text is centred in leaves a tenth of the width free at each side and a fifth of
    // the height above and below: a 20 by 5 button gets a 16 by 3 box.
    b->label_box_x = x + 0.1 * width;
    b->label_box_y = y + 0.2 * height;
    b->label_box_height = 0.6 * height;
    b->label_box_width = 0.8 * width;
    b->label = label ? label : "";
    b->colour = colour;
    // A button with a toggle shows label and colour while it is nonzero, label2 and colour2 while
    // it is zero. Without one both sets start out equal, so the state of the shared dummy does not
    // show.
    if (toggle) {
        b->toggle = toggle;
        b->colour2 = colour2;
        b->label2 = label2 ? label2 : b->label;
    } else {
        b->toggle = &dummy_toggle;
        b->colour2 = colour;
        b->label2 = b->label;
    }
    b->press_colour = panel_colours.press;
    b->text_colour = b->text_colour2 = panel_colours.lowlab;
    b->callback = callback;
    b->callback_argument = argument;
    b->record_size = (int)(sizeof(PanelButton) + b->label.size() + b->label2.size());
    o->x0 = x, o->y0 = y, o->x1 = x + width, o->y1 = y + height;
    return o;
}

PanelObject* new_panel_button(int* toggle, ButtonCallback callback, int argument, const char* label,
                              const char* label2, uint32_t colour, double x, double y, double width,
                              double height, uint32_t colour2, unsigned page) {
    return add_panel_button_in_subpanel(toggle, callback, argument, label, label2, colour, x, y, width,
                                        height, colour2, page, 1);
}

PanelObject* add_panel_page_button(int* toggle, ButtonCallback callback, int argument, const char* label,
                                   const char* label2, uint32_t text_colour, double x, double y, double width,
                                   double height, unsigned page) {
    // All subpanel bits are set, so the tab stays visible whichever subpanel of its pages is
    // shown. draw_button compares the callback argument with the current page, so it should be
    // that page's bit if the tab is to appear as the open one.
    PanelObject* o =
        add_panel_button_in_subpanel(toggle, callback, argument, label, label2, panel_colours.bgcolour, x, y,
                                     width, height, panel_colours.bgcolour, page, ~0u);
    if (!o) return nullptr;
    o->button->tab = 1;
    o->button->colour = o->button->colour2 = panel_colours.bgcolour;
    o->button->text_colour = o->button->text_colour2 = text_colour;
    return o;
}

PanelObject* add_panel_title_in_subpanel(const char* text, unsigned page, unsigned subpanel, double x,
                                         double y, double width, double height) {
    const uint32_t bg = panel_colours.bgcolour;
    // A title is a button without toggle or callback whose colours all match the background;
    // left_align makes draw_button leave out the filled box and layout_button skip the centring.
    PanelObject* o = add_panel_button_in_subpanel(nullptr, nullptr, 0, text, text, bg, x, y, width, height,
                                                  bg, page, subpanel);
    if (!o) return nullptr;
    PanelButton* b = o->button;
    b->press_colour = bg;
    b->text_colour = b->text_colour2 = panel_colours.label;
    b->left_align = 1;
    // a box with x1 < x0 takes no click
    o->x1 = o->x0 - 1;
    o->y1 = o->y0 - 1;
    return o;
}

PanelObject* add_panel_title(const char* text, unsigned page, double x, double y, double width,
                             double height) {
    return add_panel_title_in_subpanel(text, page, 1, x, y, width, height);
}

// ---------------------------------------------------------------------------
// Pages

void set_panel_predraw_hook(void (*hook)(unsigned)) { predraw_hook = hook; }
void set_panel_enter_hook(void (*hook)(unsigned, unsigned)) { enter_hook = hook; }
void set_panel_leave_hook(void (*hook)(unsigned, unsigned)) { leave_hook = hook; }
void set_panel_after_change_hook(void (*hook)(unsigned, unsigned)) { after_change_hook = hook; }

// Lets other code run the hook without a page change, for which show_panel_page would not call it.
void run_panel_after_change_hook(unsigned page, unsigned subpanel) {
    if (after_change_hook) after_change_hook(page, subpanel);
}

void show_panel_page(unsigned int page, unsigned int subpanel) {
    // The hooks run only on a real change, in the order leave, enter, after change, and before the
    // current page variables are updated, so a hook that reads those still sees the old page.
    if (page != current_panel_page || subpanel != current_panel_subpanel) {
        const unsigned old_page = current_panel_page, old_subpanel = current_panel_subpanel;
        if (old_page && leave_hook) leave_hook(old_page, old_subpanel);
        if (page && enter_hook) enter_hook(page, subpanel);
        if (page && after_change_hook) after_change_hook(page, subpanel);
    }
    remembered_panel_subpanel[bit_index_of_flag((int)page)] = subpanel;
    current_panel_page = page;
    current_panel_subpanel = subpanel;
    // The link always points at the pointer to fill next: first visible_head, then the
    // next_visible of the last match. The rebuild also happens when the page is unchanged, which
    // is how objects created meanwhile get into view; with no match the list ends up empty.
    PanelObject** link = &visible_head;
    for (PanelObject* o = list_head; o; o = o->next) {
        if ((o->page_mask & page) && (o->subpanel_mask & subpanel)) {
            *link = o;
            link = &o->next_visible;
        }
    }
    *link = nullptr;
    redisplay_panel();
}

void show_panel_page_remembered(unsigned int page) {
    show_panel_page(page, remembered_panel_subpanel[bit_index_of_flag((int)page)]);
}

// ---------------------------------------------------------------------------
// Sliders

void update_slider_knob(PanelSlider* s) {
    // Where there is an integer it is the master and the double follows it. Reading the variables
    // afresh lets the knob follow changes made outside the panel.
    if (s->int_value) *s->value = *s->int_value;
    const double v = *s->value;
    // Maps the value to t, 0 at the minimum and 1 at the maximum. On a log slider from 1 to 100
    // the value 10 gives t = 0.5; minimum, maximum and value must all be positive there. t is not
    // clamped, so a value outside the range puts the knob outside its track.
    switch (s->kind & kSliderScaleBits) {
        case kSliderLog:
            s->log_minimum = std::log(s->minimum);
            s->log_maximum = std::log(s->maximum);
            s->t = (std::log(v) - s->log_minimum) / (s->log_maximum - s->log_minimum);
            break;
        case kSliderLinear: s->t = (v - s->minimum) / (s->maximum - s->minimum); break;
        case kSliderPower:
            s->root_minimum = std::pow(s->minimum, 1 / s->power);
            s->root_maximum = std::pow(s->maximum, 1 / s->power);
            s->t = (std::pow(v, 1 / s->power) - s->root_minimum) / (s->root_maximum - s->root_minimum);
            break;
        default: return;
    }
    s->knob_x = s->knob_x_min + s->t * (s->knob_x_max - s->knob_x_min);
    s->knob_y = s->knob_y_min + s->t * (s->knob_y_max - s->knob_y_min);
}

static void update_all_slider_knobs() {
    for (PanelObject* o = list_head; o; o = o->next)
        if (o->slider) update_slider_knob(o->slider);
}

void redraw_control_panel() {
    // Without a panel window the knobs are left alone, since they are brought up to date at the
    // next redraw request.
    if (!control_panel_active) return;
    update_all_slider_knobs();
    redisplay_panel();
}

void mark_panel_buttons_for_layout() {
    for (PanelObject* o = list_head; o; o = o->next)
        if (o->button) o->relayout = 1;
}

// The panel units per pixel and, unless stroke text is on, the font for the panel's new size.
static void fit_panel_to_size(WindowRecord& w) {
    // A zero size keeps the previous scale instead of dividing by zero.
    if (w.width > 0) w.units_per_pixel_x = (w.ortho_max_x - w.ortho_min_x) / w.width;
    if (w.height > 0) w.units_per_pixel_y = (w.ortho_max_y - w.ortho_min_y) / w.height;
    if (!render::stroke_text_mode) panel_font_number = panel_font_for_width(w.width);
}

void set_panel_pixel_size(double width, double height) {
    // Centred labels depend on the font and on the units per pixel, both of which can change here.
    // Only the records are updated; the window itself is not resized.
    for (PanelObject* o = list_head; o; o = o->next) o->relayout = 1;
    WindowRecord& w = window_table[kPanelWindow];
    w.width = (int)std::lround(width);
    w.height = (int)std::lround(height);
    fit_panel_to_size(w);
}

static bool integer_slider(const PanelSlider* s) { return s->owns_double != 0; }

// ---------------------------------------------------------------------------
// Mouse logic

static void reset_slider(PanelSlider* s) {
    // An integer slider restores both copies, so the double does not lag behind when the callback
    // runs.
    if (integer_slider(s)) {
        *s->int_value = s->saved_int;
        *s->value = s->saved_int;
    } else {
        *s->value = s->saved_double;
    }
    if (s->callback) s->callback();
}

static void press_slider(PanelObject* o, double x, double y) {
    PanelSlider* s = o->slider;
    const double now = platform_clock_seconds();
    // A second press within the double-click time acts on the boxes right of the track: on the
    // value box it starts typing, on the label box it restores the starting value. In the narrow
    // gap between the two it only refreshes the panel.
    if (now - last_slider_press < kPanelDoubleClickSeconds && x > s->value_x) {
        if (x < s->value_x + s->value_width) {
            start_slider_value_entry(o);
        } else if (x >= s->label_x) {
            reset_slider(s);
        }
        // The callback may have changed variables that other sliders show, so all the knobs are
        // placed again.
        update_all_slider_knobs();
        redisplay_panel();
        return;
    }
    last_slider_press = now;
    bool hit;
    // A drum can be gripped anywhere on its track; another slider only by its knob, so a press
    // elsewhere on the track does not make the value jump.
    if (s->kind & kSliderDrum)
        hit = s->track_x < x && x < s->track_x + s->track_width && s->track_y < y &&
              y < s->track_y + s->track_height;
    else
        hit =
            s->knob_x < x && x < s->knob_x + s->knob_width && s->knob_y < y && y < s->knob_y + s->knob_height;
    if (hit) {
        press_x = x, press_y = y;
        saved_knob_colour = s->knob_colour;
        s->knob_colour = kDraggedKnobColour;
        the_slider = o;
        panel_interaction_state = kPanelSliderDrag;
    } else {
        update_all_slider_knobs();
    }
    redisplay_panel();
}

static void press_button(PanelObject* o) {
    PanelButton* b = o->button;
    // Both colours are saved because both are overwritten: whichever state the toggle is in, the
    // button then shows the press colour. track_button and the release put them back.
    saved_button_colour = b->colour;
    saved_button_colour2 = b->colour2;
    b->colour = b->colour2 = b->press_colour;
    b->pressed = 1;
    the_button = o;
    panel_interaction_state = kPanelButtonPress;
    redisplay_panel();
}

static bool inside_indicator(const PanelRadio* r, double x, double y) {
    // Kind 0 is drawn as a diamond but tested as the circle through its corners; the other kinds
    // are tested as the square that is drawn.
    const double dx = x - radio_centre_x, dy = y - radio_centre_y, h = r->border_half;
    if (r->kind == 0) return dx * dx + dy * dy < h * h;
    return std::fabs(dx) < h && std::fabs(dy) < h;
}

static void press_radio(PanelObject* o, double x, double y) {
    PanelRadio* r = o->radio;
    press_x = x, press_y = y;
    const double m = r->item_size;
    // Only the indicator column at the left reacts; a press on an item's text starts nothing.
    if (x > o->x0 + m) return;
    the_radio = o;
    panel_interaction_state = kPanelRadioPress;
    // Rows are counted from the bottom because y grows upwards, while item 0 is at the top. With 4
    // items and m = 5 a press 17 above the lower edge is row 3, hence item 0, with its centre at
    // 17.5. The clamp guards against rounding at the upper edge.
    int index = (int)((y - o->y0) / m);
    index = std::clamp(index, 0, r->count - 1);
    radio_item = r->count - 1 - index;
    radio_centre_x = o->x0 + m / 2;
    radio_centre_y = o->y0 + (index + 0.5) * m;
    radio_missed = inside_indicator(r, x, y) ? 0 : 1;
}

bool press_panel_object_at(int button, int state, double x, double y) {
    if (button != 0) return false;
    // State 1 is a release in GLUT's numbering. It is passed on whatever lies under the pointer,
    // so that a drag that ends off its object is still finished.
    if (state == 1) {
        release_panel_object_at(x, y);
        return false;
    }
    if (!panel_mouse_active) return false;
    set_user_activity_seen(true);
    reset_frames_since_input();
    if (prm::Debug > 100) print_printf("mouse down at (%.2f, %.2f)\n", x, y);
    // a press while a value is typed gives the entry up
    if (panel_interaction_state == kPanelValueEntry) {
        panel_interaction_state = kPanelIdle;
        the_slider = nullptr;
    }
    // The borders themselves do not count as inside. Where boxes overlap, the object created first
    // takes the press.
    PanelObject* o = visible_head;
    while (o && !(o->x0 < x && x < o->x1 && o->y0 < y && y < o->y1)) o = o->next_visible;
    if (!o) {
        // A click on the empty background is the user's way to bring a distorted window back to
        // its proportions.
        fix_control_panel_aspect();
        return false;
    }
    // A disabled object still takes the click, so nothing behind it reacts.
    if (!o->enabled) return true;
    switch (o->kind) {
        case kPanelSlider: press_slider(o, x, y); break;
        case kPanelButton: press_button(o); break;
        case kPanelRadio: press_radio(o, x, y); break;
    }
    return true;
}

static void drag_slider(double x, double y) {
    PanelSlider* s = the_slider->slider;
    // The knob moves by as much as the pointer since the last step, so it keeps its place under
    // the pointer. With a travel from 1 to 51, the knob at 11 and a move of 5 to the right, t = (5
    // + 11 - 1) / 50 = 0.3.
    double t = (x - press_x + s->knob_x - s->knob_x_min) / (s->knob_x_max - s->knob_x_min);
    // A drum has no end stops: t may leave 0 to 1, and the value then passes the minimum or
    // maximum. Other sliders are held within their range.
    if (s->kind & kSliderDrum)
        s->drum_angle = t * 102.2;
    else
        t = std::clamp(t, 0.0, 1.0);
    s->t = t;
    s->knob_x = s->knob_x_min + t * (s->knob_x_max - s->knob_x_min);
    double v = *s->value;
    // The inverse of the mapping in update_slider_knob, using the logarithms or roots it stored.
    // After a change of minimum, maximum or power that function must run before the next drag.
    switch (s->kind & kSliderScaleBits) {
        case kSliderLog: v = std::exp(s->log_minimum + t * (s->log_maximum - s->log_minimum)); break;
        case kSliderPower:
            v = std::pow(s->root_minimum + t * (s->root_maximum - s->root_minimum), s->power);
            break;
        case kSliderLinear: v = s->minimum + t * (s->maximum - s->minimum); break;
    }
    // The value is rounded, but knob_x above keeps the exact position, so several small moves add
    // up to the next integer unless the knobs are placed again in between.
    if (s->int_value) {
        *s->int_value = round_to_int(v);
        v = *s->int_value;
    }
    *s->value = v;
    press_x = x, press_y = y;
    if (s->callback) s->callback();
    redisplay_panel();
    // The view is left current when a panel action ends, as the drawing and resizing functions
    // here also do.
    make_current(kViewWindow);
}

static void track_button(double x, double y) {
    PanelObject* o = the_button;
    PanelButton* b = o->button;
    // Sliding off the button restores its colours and clears pressed, so a release there does
    // nothing; sliding back on arms it again.
    if (o->x0 < x && x < o->x1 && o->y0 < y && y < o->y1) {
        b->colour = b->colour2 = b->press_colour;
        b->pressed = 1;
    } else {
        b->colour = saved_button_colour;
        b->colour2 = saved_button_colour2;
        b->pressed = 0;
    }
    redisplay_panel();
}

void drag_panel_object_at(double x, double y) {
    switch (panel_interaction_state) {
        case kPanelSliderDrag:
            if (the_slider) drag_slider(x, y);
            break;
        case kPanelButtonPress:
            if (the_button) track_button(x, y);
            break;
        // A radio press needs no tracking, since the release tests the pointer's position itself.
        case kPanelRadioPress:
        case kPanelIdle:
        case kPanelValueEntry: break;
        default: report_error_at_line("THIS CAN'T HAPPEN!", __LINE__, __FILE__);
    }
}

void release_panel_object_at(double x, double y) {
    switch (panel_interaction_state) {
        case kPanelValueEntry:
            // the release of the double click that began the entry: typing goes on
            return;
        case kPanelIdle: break;
        case kPanelSliderDrag:
            if (!the_slider) {
                print_printf("the_slider is null\n");
                break;
            }
            the_slider->slider->knob_colour = saved_knob_colour;
            the_slider = nullptr;
            break;
        case kPanelButtonPress: {
            if (!the_button) {
                print_printf("the_button is null\n");
                break;
            }
            PanelButton* b = the_button->button;
            b->colour = saved_button_colour;
            b->colour2 = saved_button_colour2;
            // Cleared, with the colours restored, before the callback runs, so the callback finds
            // no button held. The toggle is flipped before it as well and already shows the new
            // state.
            the_button = nullptr;
            if (b->pressed) {
                b->pressed = 0;
                *b->toggle = 1 - *b->toggle;
                if (b->callback) {
                    b->callback(b->callback_argument);
                    // Set after the callback, which therefore still sees the previous button.
                    // Buttons without a callback leave it alone.
                    last_clicked_button = b->label2;
                }
            }
            break;
        }
        case kPanelRadioPress: {
            if (!the_radio) {
                print_printf("the_radio is null\n");
                break;
            }
            PanelRadio* r = the_radio->radio;
            the_radio = nullptr;
            // Press and release must both fall on the same indicator; otherwise the selection
            // stays as it was.
            if (radio_missed || !inside_indicator(r, x, y)) break;
            const int old = *r->value;
            // The value is a set of bits, one per item. Kind 0 selects a single item, so item 2
            // gives 4; kind 1 flips one and keeps the rest, so item 2 turns 5 into 1. The callback
            // receives the old value and a pointer to the new one.
            if (r->kind == 0)
                *r->value = 1 << radio_item;
            else if (r->kind == 1)
                *r->value ^= 1 << radio_item;
            if (r->callback) r->callback(old, r->value);
            break;
        }
        default: report_error_at_line("THIS CAN'T HAPPEN!", __LINE__, __FILE__);
    }
    panel_interaction_state = kPanelIdle;
    redisplay_panel();
}

const std::string& last_clicked_panel_button() { return last_clicked_button; }

// ---------------------------------------------------------------------------
// Colours

void apply_panel_colours() {
    // Replaces the colours given at creation, whatever they were, so a scheme change reaches every
    // object already made. Objects created later take their defaults from panel_colours.
    for (PanelObject* o = list_head; o; o = o->next) {
        if (o->button) {
            PanelButton* b = o->button;
            b->colour = panel_colours.high;
            b->colour2 = panel_colours.low;
            b->press_colour = panel_colours.press;
            if (b->left_align || b->tab) {
                b->text_colour = b->text_colour2 = panel_colours.label;
            } else {
                b->text_colour = panel_colours.highlab;
                b->text_colour2 = panel_colours.lowlab;
            }
        } else if (o->slider) {
            o->slider->knob_colour = panel_colours.sbutton;
        }
    }
    redisplay_panel();
}

// ---------------------------------------------------------------------------
// Value texts and value entry

std::string slider_value_text(const PanelSlider* s) {
    char text[64];
    if (integer_slider(s)) {
        std::snprintf(text, sizeof text, "%d", *s->int_value);
        return text;
    }
    const double v = *s->value;
    if (std::fabs(v) >= 1000000) {
        std::snprintf(text, sizeof text, "%.3g", v);
        return text;
    }
    const int width = v < 0 ? 7 : 6;
    // Larger numbers get fewer decimals so that the text stays about six characters wide: 3.14159
    // has log10 of about 0.5, 0.5 + 2 is cut to 2, and 4 - 2 leaves 3.14. 0.5 becomes 0.500 and
    // 123.4 becomes 123. Zero is handled apart because its logarithm does not exist.
    const int decimals = v == 0 ? 4 : std::clamp(4 - (int)(std::log10(std::fabs(v)) + 2), 0, 4);
    std::snprintf(text, sizeof text, "  %*.*f", width, decimals, v);
    return text;
}

const char* slider_entry_text() { return entry_text; }
int slider_entry_cursor() { return entry_cursor; }

void start_slider_value_entry(PanelObject* o) {
    PanelSlider* s = o->slider;
    panel_interaction_state = kPanelValueEntry;
    the_slider = o;
    char text[64];
    if (integer_slider(s)) {
        std::snprintf(text, sizeof text, "%d", *s->int_value);
    } else {
        std::snprintf(text, sizeof text, "%f", *s->value);
        // Only the fractional form has its trailing zeros trimmed: 2.500000 becomes 2.5 and
        // 3.000000 becomes 3. with its point. An integer must not be trimmed, or 100 would turn
        // into 1.
        size_t n = std::strlen(text);
        while (n > 0 && text[n - 1] == '0') text[--n] = 0;
    }
    // At most seven characters are taken over, so one more can be typed before the limit of eight:
    // 123.456789 starts as 123.456.
    std::snprintf(entry_text, 8, "%s", text);
    entry_length = entry_cursor = (int)std::strlen(entry_text);
    redisplay_panel();
}

void commit_slider_value_entry() {
    // The entry is ended first, so each return below leaves the panel idle, even when the text is
    // empty or not a number and the value stays as it was.
    panel_interaction_state = kPanelIdle;
    PanelObject* o = the_slider;
    the_slider = nullptr;
    if (!o || !o->slider) {
        report_message("!null slider pointer discovered!");
        return;
    }
    if (!entry_length) return;
    PanelSlider* s = o->slider;
    if (integer_slider(s)) {
        int v = 0;
        if (std::sscanf(entry_text, "%d", &v) != 1) return;
        *s->int_value = v;
        *s->value = v;
    } else {
        double v = 0;
        if (std::sscanf(entry_text, "%lf", &v) != 1) return;
        *s->value = v;
        // Here the double was typed and the integer follows, rounded. update_slider_knob below
        // then copies the integer back, so a typed 2.6 ends as 3 in both.
        if (s->int_value) *s->int_value = (int)std::lround(v);
    }
    if (s->callback) s->callback();
    update_all_slider_knobs();
    redisplay_panel();
}

static void insert_entry_character(char c) {
    if (entry_length >= 8) return;
    // The extra byte moves the terminator along. With 125 and the cursor at 2, two bytes move up
    // and a typed 4 gives 1245.
    std::memmove(entry_text + entry_cursor + 1, entry_text + entry_cursor, entry_length - entry_cursor + 1);
    entry_text[entry_cursor++] = c;
    entry_length++;
}

static void delete_entry_character(int at) {
    // Covers the delete key at the end of the text, where there is no character to remove.
    if (at < 0 || at >= entry_length) return;
    std::memmove(entry_text + at, entry_text + at + 1, entry_length - at);
    entry_length--;
}

void control_panel_keyboard(unsigned char key, int x, int y) {
    // Outside a value entry the panel window has no keys of its own, so typing there reaches the
    // command window.
    if (panel_interaction_state != kPanelValueEntry) {
        command_window_keyboard(key, x, y);
        return;
    }
    // Decides below whether a decimal point is accepted.
    const bool integer = the_slider && the_slider->slider && integer_slider(the_slider->slider);
    switch (key) {
        case 8:
            if (entry_cursor > 0) delete_entry_character(--entry_cursor);
            break;
        case 3:
        case 24: break;
        case 13: commit_slider_value_entry(); break;
        case 22: clipboard_paste_stub(1); break;
        case 27:
            // Escape drops the typed text; the slider's variable has not been touched up to here.
            panel_interaction_state = kPanelIdle;
            the_slider = nullptr;
            break;
        case '-':
            // A sign can only go in front and only once.
            if (entry_cursor == 0 && entry_text[0] != '-') insert_entry_character('-');
            break;
        case '.':
            if (!std::strchr(entry_text, '.') && entry_length < 8 && !integer) insert_entry_character('.');
            break;
        case 127:
            if (entry_cursor < 0)
                report_message("!impossible value for cursor position detected!");
            else
                delete_entry_character(entry_cursor);
            break;
        case 201:
            if (entry_cursor < entry_length) entry_cursor++;
            break;
        case 203:
            if (entry_cursor > 0) entry_cursor--;
            break;
        default:
            if (key >= '0' && key <= '9' && entry_length <= 7) insert_entry_character((char)key);
            break;
    }
    redisplay_panel();
}

void control_panel_special_key(int key, int x, int y) {
    if (panel_interaction_state != kPanelValueEntry) {
        special_key_input(key, x, y);
        return;
    }
    constexpr int kRightArrow = 102;  // GLUT_KEY_RIGHT
    if (key == kRightArrow) {
        if (entry_cursor < entry_length) entry_cursor++;
    } else if (entry_cursor > 0) {
        entry_cursor--;
    }
    redisplay_panel();
}

// ---------------------------------------------------------------------------
// The window

int panel_font_for_width(int width) {
    // Widths from 387 to 516 inclusive keep the middle font: a 344 pixel panel gets the small one
    // and a 428 pixel panel the middle one.
    if (width < 387) return 2;  // Helvetica 10
    if (width > 516) return 4;  // Helvetica 18
    return 3;                   // Helvetica 12
}

PanelWindowPlacement control_panel_placement(int W0, int H, int x_hint) {
    PanelWindowPlacement p;
    if (W0 == 1440 && H == 900) {
        p.x = 813, p.width = 344, p.height = 663;
    } else if (H > 776) {
        // On a tall screen the panel is 429 wide, or in proportion on a narrower one, and 827 /
        // 429 times as high. A 1024 by 800 screen gives 1023 * 429 / 1280 = 342 and a height of
        // 659. Multiplying before dividing keeps the integer arithmetic from losing the fraction.
        const int W = W0 - 1;
        const int c = W > 1282 ? 429 : W * 429 / 1280;
        p.width = c;
        p.height = c * 827 / 429;
        // The hint is honoured as long as the panel still fits on the screen with 8 pixels to
        // spare at the right.
        p.x = std::min(W - c - 8, x_hint);
    } else {
        p.x = 633, p.width = 283, p.height = 545;
    }
    // Taken before the size is cut below, so the scale of 160 units per unit_width is not affected
    // by the cut.
    p.unit_width = p.width;
    if (p.width >= 429 || p.height >= 826) p.width = 428, p.height = 825;
    return p;
}

static const WindowCallbacks& panel_callbacks() {
    // Built at the first call and kept, so the returned reference stays valid.
    static WindowCallbacks c = [] {
        WindowCallbacks w;
        w.display = draw_control_panel;
        w.reshape = reshape_control_panel;
        w.keyboard = control_panel_keyboard;
        w.special = control_panel_special_key;
        w.mouse = control_panel_mouse;
        w.motion = control_panel_motion;
        w.close = window_closed_by_user;
        return w;
    }();
    return c;
}

void open_control_panel(int x_hint) {
    if (!core::graphics_on || !core::control_panel_enabled || core::exhibit_mode) return;
    // Must come before the window is opened, because opening ends in show_panel_page, which runs
    // whatever hooks are set by then.
    register_panel_page_hooks();
    open_control_panel_window(x_hint);
}

void open_control_panel_window(int x_hint) {
    if (!core::graphics_on) return;
    // A reopened panel forgets the subpanels visited before and starts from the same values as the
    // initial table.
    for (unsigned& r : remembered_panel_subpanel) r = 1;
    remembered_panel_subpanel[9] = 8;
    PanelWindowPlacement p;
    int id;
    platform_set_display_mode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    if (core::root_window_mode) {
        WindowRect r = root_window_layout_rect(1);
        p.x = r.x, p.y = 0, p.width = p.unit_width = r.width, p.height = r.height;
        id = platform_create_sub_window(window_table[kRootWindow].id, p.x, 0, p.width, p.height);
    } else {
        p = control_panel_placement(screen_width_or_override(0), screen_height_or_override(0), x_hint);
        id = platform_create_window("Plexorum Control Panel", p.x, p.y, p.width, p.height);
    }
    // On failure control_panel_active and the window record stay as they were. From here on the GL
    // calls act on the window just created, which GLUT has made current.
    if (id <= 0) return;
    control_panel_active = 1;
    const double c = p.unit_width > 0 ? p.unit_width : 1;
    WindowRecord& w = window_table[kPanelWindow];
    w.ortho_min_x = w.ortho_min_y = 0;
    // The panel is 160 units to unit_width pixels, with the same scale in both directions. A
    // window of 428 by 825 with unit_width 429 covers about 159.6 by 307.7 units.
    w.ortho_max_x = p.width * 160.0 / c;
    w.ortho_max_y = p.height * 160.0 / c;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w.ortho_max_x, 0, w.ortho_max_y, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_CULL_FACE);
    platform_install_callbacks(panel_callbacks());
    w.id = id;
    WindowGeometry g = platform_window_geometry();
    w.x = g.x, w.y = g.y;
    w.width = w.viewport_width = g.width;
    w.height = w.viewport_height = g.height;
    w.open = 1;
    if (!core::panel_in_view_window) std::snprintf(w.name, sizeof w.name, "cpanel");
    redisplay_panel();
    panel_font_number = 3;
    make_current(kViewWindow);
    // Runs before page 1 is shown, so objects it has added to that page by then are included in
    // the visible list.
    execute_command_string("tfunc .2 <@interface/init.pxs");
    show_panel_page(1, 1);
}

void reshape_control_panel(int width, int height) {
    if (core::panel_in_view_window) return;
    if (width > 0 && height > 0) glViewport(0, 0, width, height);
    WindowRecord& w = window_table[kPanelWindow];
    WindowGeometry g = platform_window_geometry();
    w.x = g.x, w.y = g.y;
    w.width = w.viewport_width = width;
    w.height = w.viewport_height = height;
    // Needs the new width and height stored above. The projection is not changed, so the contents
    // stretch with the window and only the scale and the font are adapted; draw_control_panel
    // notices the new size and lays the labels out again.
    fit_panel_to_size(w);
    std::snprintf(w.name, sizeof w.name, "cpanel");
}

bool fix_control_panel_aspect(int* out_width, int* out_height) {
    static double previous_ms = -1e9;
    static int calls = 0;
    const double now_ms = platform_clock_seconds() * 1000;
    if (prm::Debug >= 1) print_printf("iii: %d %d %d\n", (int)now_ms, (int)previous_ms, calls);
    // At most five calls in a row are served, which keeps repeated resizing from going on for
    // ever. Ignored calls move the time too, so the count starts again only after more than 20
    // seconds without a call.
    if (now_ms - previous_ms > 20000) calls = 0;
    previous_ms = now_ms;
    if (++calls > 5) {
        if (prm::Debug >= 1) print_printf("Ignoring fix_control_panel_aspect ().\n");
        return false;
    }
    const WindowRecord& w = window_table[kPanelWindow];
    if (w.width <= 0 || w.height <= 0) return false;
    const double r = 1.9277389277389276;
    // The actual height-to-width ratio over the wanted one; between 1 / 1.1 and 1.1 the window is
    // left alone.
    const double q = ((double)w.height / w.width) / r;
    if (q >= 0.9090909090909091 && q <= 1.1) return false;
    // e is the width that suits the present height and f the height that suits the present width.
    // Of the two candidates the smaller area wins, so the window shrinks: 400 by 600 becomes 311
    // by 600, and 300 by 700 becomes 300 by 578.
    const int e = (int)std::lround(w.height / r), f = (int)std::lround(w.width * r);
    int nw, nh;
    if ((double)w.height * e < (double)w.width * f)
        nw = e, nh = w.height;
    else
        nw = w.width, nh = f;
    if (nw < 40) nw = 40, nh = 77;
    if (prm::Debug >= 1) print_printf("Reshaping control panel to (%d, %d).\n", nw, nh);
    if (out_width) *out_width = nw;
    if (out_height) *out_height = nh;
    // Without a display the new size is still reported through the pointers and the result; only
    // the resizing itself is skipped.
    if (make_current(kPanelWindow)) {
        platform_reshape_window(nw, nh);
        make_current(kViewWindow);
    }
    return true;
}

void panel_point_from_pixels(int x, int y, double* px, double* py) {
    const WindowRecord& w = window_table[kPanelWindow];
    // Window rows count downwards from the top while panel units go up from the bottom, hence the
    // subtraction: with a height of 825, y = 825 gives 0.
    double ux = x * w.units_per_pixel_x, uy = (w.height - y) * w.units_per_pixel_y;
    if (panel_angle != 0) {
        const double cx = (w.ortho_min_x + w.ortho_max_x) / 2, cy = (w.ortho_min_y + w.ortho_max_y) / 2;
        // Turns the point by the opposite angle about the panel's centre, so that it can be
        // compared with object boxes, which are stored unrotated.
        const double c = std::cos(-panel_angle), s = std::sin(-panel_angle);
        const double dx = ux - cx, dy = uy - cy;
        ux = cx + c * dx - s * dy;
        uy = cy + s * dx + c * dy;
    }
    *px = ux, *py = uy;
}

void control_panel_mouse(int button, int state, int x, int y) {
    if (!panel_mouse_active) return;
    static double probe_x = 0, probe_y = 0;
    constexpr int kLeft = 0, kMiddle = 1, kCursorTopSide = 12;
    double px, py;
    panel_point_from_pixels(x, y, &px, &py);
    // A probe for placing objects: the release prints the position in panel units and the distance
    // from the previous probe. Such clicks do not reach the objects.
    if (button == kMiddle || (button == kLeft && (platform_modifiers() & kModifierShift))) {
        if (state == 1) {
            print_printf("x = %.1f, y = %.1f, dx = %.1f, dy = %.1f\n", px, py, px - probe_x, py - probe_y);
            probe_x = px, probe_y = py;
        }
        platform_set_cursor(kCursorTopSide);
        return;
    }
    if (button != kLeft) return;
    press_panel_object_at(0, state, px, py);
}

void control_panel_motion(int x, int y) {
    // Only these two states follow the pointer, so other motion is dropped before any conversion.
    if (panel_interaction_state != kPanelSliderDrag && panel_interaction_state != kPanelButtonPress) return;
    double px, py;
    panel_point_from_pixels(x, y, &px, &py);
    drag_panel_object_at(px, py);
}

// ---------------------------------------------------------------------------
// Drawing

static void set_colour(uint32_t c, bool dimmable = true) {
    // Red is in the lowest byte and alpha in the highest: 0xff778899 is red 0x99, green 0x88, blue
    // 0x77 and opaque. Value texts pass dimmable as false and keep their brightness while the
    // mouse is inactive.
    unsigned r = c & 0xff, g = (c >> 8) & 0xff, b = (c >> 16) & 0xff, a = c >> 24;
    if (dimmable && !panel_mouse_active) r /= 2, g /= 2, b /= 2, a = 255;
    glColor4ub((GLubyte)r, (GLubyte)g, (GLubyte)b, (GLubyte)a);
}

static void* panel_font() { return bitmap_font_by_number(panel_font_number); }

static void rectangle(GLenum mode, double x, double y, double w, double h) {
    glBegin(mode);
    glVertex3d(x, y, 0);
    glVertex3d(x + w, y, 0);
    glVertex3d(x + w, y + h, 0);
    glVertex3d(x, y + h, 0);
    glEnd();
}

static void outline(double x, double y, double w, double h) { rectangle(GL_LINE_LOOP, x, y, w, h); }
static void filled(double x, double y, double w, double h) { rectangle(GL_QUADS, x, y, w, h); }

static void draw_slider(const PanelObject* o) {
    const PanelSlider* s = o->slider;
    const bool on = o->enabled;
    set_colour(on ? s->knob_colour : panel_colours.ghost);
    if (s->kind & kSliderDrum) {
        glPushMatrix();
        glTranslated(s->track_x + s->track_width / 2, s->track_y + s->track_height / 2, 0);
        // The drum is a cylinder of diameter 1, stretched to the track in x and y. Its depth stays
        // within half a unit either way, well inside the projection's range of -50 to 50.
        glScaled(s->track_width, s->track_height, 1);
        glRotated(s->drum_angle, 0, 1, 0);
        glBegin(GL_QUADS);
        for (int k = 0; k < 22; k++) {
            // There are 22 bars, one every 360 / 22 = 16.4 degrees and each covering 0.3 of that,
            // so the gaps show the turning.
            const double a = k * 2 * M_PI / 22, b = a + 0.3 * 2 * M_PI / 22;
            glVertex3d(0.5 * std::sin(a), -0.5, 0.5 * std::cos(a));
            glVertex3d(0.5 * std::sin(b), -0.5, 0.5 * std::cos(b));
            glVertex3d(0.5 * std::sin(b), 0.5, 0.5 * std::cos(b));
            glVertex3d(0.5 * std::sin(a), 0.5, 0.5 * std::cos(a));
        }
        glEnd();
        glPopMatrix();
    } else {
        filled(s->knob_x, s->knob_y, s->knob_width, s->knob_height);
    }
    const double text_y = s->value_y + s->value_height / 3;
    if (!render::stroke_text_mode) {
        if (panel_interaction_state == kPanelValueEntry && the_slider == o) {
            glLineWidth(2);
            glColor3ub(255, 255, 255);
            outline(s->value_x, s->value_y, s->value_width, s->value_height);
            glLineWidth(1);
            glColor3ub(0, 0, 0);
            draw_text_in_font_at(panel_font(), entry_text, s->value_x + 1.02, text_y, 0.2);
            char before[9];
            std::snprintf(before, sizeof before, "%.*s", entry_cursor, entry_text);
            const WindowRecord& w = window_table[kPanelWindow];
            const double ux = w.units_per_pixel_x;
            // Text widths come in pixels and need the scale to become panel units. The cursor is a
            // red line, as wide as a 0, below the place where the next character goes.
            const double cx = s->value_x + 1.02 + text_width_in_font(panel_font(), before) * ux;
            const double zero = text_width_in_font(panel_font(), "0") * ux;
            glColor3ub(255, 0, 0);
            glBegin(GL_LINES);
            glVertex3d(cx, text_y - 0.7, 0.2);
            glVertex3d(cx + zero, text_y - 0.7, 0.2);
            glEnd();
        } else {
            set_colour(on ? panel_colours.svalue : panel_colours.ghost, false);
            const std::string text = slider_value_text(s);
            double x = s->value_x;
            // Centres an integer by estimating 2.5 units per character: 12 in a box of 20 starts
            // 7.5 from the left. Other values carry their own padding from slider_value_text.
            if (integer_slider(s)) x += (s->value_width - 2.5 * text.size()) / 2;
            draw_text_in_font_at(panel_font(), text.c_str(), x, text_y, 0.2);
        }
        set_colour(on ? panel_colours.label : panel_colours.ghost);
        draw_text_in_font_at(panel_font(), s->label, s->label_x, s->label_y + s->label_height / 3, 0.2);
    }
    set_colour(on ? panel_colours.sbox : panel_colours.ghost);
    outline(s->x, s->y, s->track_width + 24 + s->label_width, s->track_height + 2);
    outline(s->track_x, s->track_y, s->track_width, s->track_height);
    outline(s->value_x, s->value_y, s->value_width, s->value_height);
    outline(s->label_x, s->label_y, s->label_width, s->label_height);
}

static void layout_button(PanelObject* o) {
    PanelButton* b = o->button;
    o->relayout = 0;
    if (b->left_align) {
        b->label_x = b->label2_x = b->x;
        b->label_y = b->label2_y = b->y;
        return;
    }
    const WindowRecord& w = window_table[kPanelWindow];
    const double ux = w.units_per_pixel_x, uy = w.units_per_pixel_y;
    // Works in whole pixels like the font: a box of 16 units at 0.4 units per pixel is 40 pixels,
    // and a 30 pixel label starts 5 pixels, or 2 units, inside. A label wider than its box sticks
    // out equally at both sides.
    const double p = ux > 0 ? std::lround(b->label_box_width / ux) : 0;
    b->label_x = b->label_box_x + (p - text_width_in_font(panel_font(), b->label.c_str())) * 0.5 * ux;
    b->label2_x = b->label_box_x + (p - text_width_in_font(panel_font(), b->label2.c_str())) * 0.5 * ux;
    b->label_y = b->label2_y =
        b->label_box_y + (b->label_box_height - 1.6 * text_width_in_font(panel_font(), "x") * uy) * 0.5;
}

static void draw_button(PanelObject* o) {
    PanelButton* b = o->button;
    // Done at drawing time, when the font and scale are settled, and only after a change has set
    // the flag. Code that changes either label must set it too, or the text keeps its old
    // position.
    if (o->relayout) layout_button(o);
    uint32_t colour, text_colour;
    const std::string* label;
    double lx, ly;
    if (!o->enabled) {
        colour = text_colour = panel_colours.ghost;
        label = &b->label2, lx = b->label2_x, ly = b->label2_y;
    } else if (*b->toggle) {
        colour = b->colour, text_colour = b->text_colour;
        label = &b->label, lx = b->label_x, ly = b->label_y;
    } else {
        colour = b->colour2, text_colour = b->text_colour2;
        label = &b->label2, lx = b->label2_x, ly = b->label2_y;
    }
    // Titles and tabs show only their text on the panel's background.
    if (!b->left_align && !b->tab) {
        set_colour(colour);
        filled(b->x, b->y, b->width, b->height);
    }
    set_colour(text_colour);
    draw_text_in_font_at(panel_font(), label->c_str(), lx, ly, 0.2);
    if (b->tab) {
        const double x = b->x, y = b->y, w = b->width, h = b->height;
        // The points run from the lower right over the top to the lower left. A strip leaves the
        // bottom edge open, which joins the current page's tab to the page; a loop closes the
        // other tabs.
        glBegin((unsigned)b->callback_argument == current_panel_page ? GL_LINE_STRIP : GL_LINE_LOOP);
        glVertex3d(x + w, y, 0);
        glVertex3d(x + 0.9 * w, y + 0.9 * h, 0);
        glVertex3d(x + 0.1 * w, y + 0.9 * h, 0);
        glVertex3d(x, y, 0);
        glEnd();
    }
}

static void diamond_or_square(int kind, double cx, double cy, double h, GLenum mode) {
    glBegin(mode);
    if (kind == 0) {
        glVertex3d(cx + h, cy, 0);
        glVertex3d(cx, cy + h, 0);
        glVertex3d(cx - h, cy, 0);
        glVertex3d(cx, cy - h, 0);
    } else {
        glVertex3d(cx - h, cy - h, 0);
        glVertex3d(cx + h, cy - h, 0);
        glVertex3d(cx + h, cy + h, 0);
        glVertex3d(cx - h, cy + h, 0);
    }
    glEnd();
}

static void draw_radio(const PanelObject* o) {
    const PanelRadio* r = o->radio;
    const bool on = o->enabled;
    const double m = r->item_size;
    for (int i = 0; i < r->count; i++) {
        // The same top-down order as in press_radio: with 3 items of height 4, item 0 is centred
        // 10 above the lower edge. Change both together, or clicks will select a different item
        // from the one drawn.
        const double cx = r->x + m / 2, cy = r->y + (r->count - 1 - i) * m + m / 2;
        set_colour(on ? panel_colours.rbborder : panel_colours.ghost);
        diamond_or_square(r->kind, cx, cy, r->border_half, GL_LINE_LOOP);
        if (*r->value & (1 << i)) {
            set_colour(on ? panel_colours.rbfill : panel_colours.ghost);
            diamond_or_square(r->kind, cx, cy, r->fill_half, GL_QUADS);
        }
        if (!render::stroke_text_mode) {
            set_colour(on ? panel_colours.label : panel_colours.ghost);
            draw_text_in_font_at(panel_font(), r->items[i].c_str(), r->x + m,
                                 r->y + (r->count - 1 - i) * m + m / 3, 0.2);
        }
    }
}

void draw_panel_objects() {
    // Runs before anything is drawn, so changes the hook makes to values or flags appear in this
    // same frame.
    if (predraw_hook) predraw_hook(current_panel_page);
    for (PanelObject* o = visible_head; o; o = o->next_visible) {
        if (o->hidden) continue;
        switch (o->kind) {
            case kPanelSlider: draw_slider(o); break;
            case kPanelButton: draw_button(o); break;
            case kPanelRadio: draw_radio(o); break;
        }
    }
}

void draw_panel_objects_in_view_mode() { draw_panel_objects(); }

void draw_control_panel() {
    if (!core::graphics_on || !core::control_panel_enabled || core::exhibit_mode) return;
    if (!make_current(kPanelWindow)) return;
    // With lighting on, OpenGL would compute colours from materials and the colours set here would
    // not show as intended.
    if (glIsEnabled(GL_LIGHTING)) {
        print_printf("draw_control_panel(): lighting got enabled!!  turning it off...\n");
        glDisable(GL_LIGHTING);
    }
    if (!control_panel_active || !panel_drawing_on || core::panel_in_view_window) {
        make_current(kViewWindow);
        return;
    }
    static int drawn_width = -1, drawn_height = -1;
    const WindowRecord& w = window_table[kPanelWindow];
    // Catches size changes from whatever source by comparing with the last size drawn, so those
    // who resize need not mark the labels themselves.
    if (w.width != drawn_width || w.height != drawn_height) {
        drawn_width = w.width, drawn_height = w.height;
        for (PanelObject* o = list_head; o; o = o->next) o->relayout = 1;
    }
    const uint32_t bg = panel_colours.bgcolour;
    double dim = panel_mouse_active ? 1.0 : 0.5;
    glClearColor((bg & 0xff) / 255.0 * dim, ((bg >> 8) & 0xff) / 255.0 * dim,
                 ((bg >> 16) & 0xff) / 255.0 * dim, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without the depth test the drawing order decides what is on top. The text's small z offset
    // matters instead where the page is drawn into a scene that tests depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (panel_angle != 0) {
        const double cx = (w.ortho_min_x + w.ortho_max_x) / 2, cy = (w.ortho_min_y + w.ortho_max_y) / 2;
        glTranslated(cx, cy, 0);
        // glRotated takes degrees, so the radians are multiplied by 180 / pi. The shift before and
        // after makes the panel turn about its centre.
        glRotated(panel_angle * 57.29577951308232, 0, 0, 1);
        glTranslated(-cx, -cy, 0);
    }
    // the drum's quads face both ways as it turns
    glDisable(GL_CULL_FACE);
    draw_panel_objects();
    glEnable(GL_CULL_FACE);
    glPopMatrix();
    draw_portals((int)current_panel_page);
    platform_swap_buffers();
    make_current(kViewWindow);
}

// ---------------------------------------------------------------------------
// Registration

// The relaxation runs draw the panel and set the view's interaction mode through the
// window code.
// The objects of the current page drawn into the scene (the show word "cpanel"), in the
// panel's own units, where the specials placed them. Their quads face both ways.
static void draw_control_panel_page_in_scene() {
    // The scene's own culling setting is read first and restored afterwards, unlike in
    // draw_control_panel, which switches culling on again in every case.
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    draw_panel_objects();
    if (culling) glEnable(GL_CULL_FACE);
}

// Width and height of the panel's drawing coordinates.
static void control_panel_extent(double* width, double* height) {
    const WindowRecord& w = window_table[kPanelWindow];
    *width = w.ortho_max_x - w.ortho_min_x;
    *height = w.ortho_max_y - w.ortho_min_y;
}

void register_panel_commands() {
    // Fills the function slots through which the relaxation and scene code reach the panel. The
    // lambda reads the flag at each call, so later changes to it take effect.
    physics::relaxation_display.draw_control_panel = draw_control_panel;
    physics::relaxation_display.idle_draws_control_panel = [] { return idle_draws_control_panel != 0; };
    physics::relaxation_display.set_run_mode = set_relaxation_interaction_mode;
    render::special_element_slots.control_panel_page = draw_control_panel_page_in_scene;
    render::special_element_slots.control_panel_extent = control_panel_extent;
    register_panel_command_words();
    register_surface_and_dynamics_pages();
    register_map_panel_page();
}

void reset_idle_panel_drawing() { idle_draws_control_panel = 1; }
