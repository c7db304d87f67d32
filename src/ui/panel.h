// The control panel: its objects (sliders, buttons, radio groups, titles), their mouse
// logic, the panel window with its drawing and the slider value entry.
//
// Positions and sizes are panel units: the panel is 160 units wide, its height in
// units is the window height x 160 / the window width, origin at the bottom left.
// Every object lives in one list in creation order and is never freed, so page
// builders may keep pointers to the objects they made.
#pragma once

#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Objects

constexpr int kPanelSlider = 0, kPanelButton = 1, kPanelRadio = 2;

// Slider kind flags: the scale in bits 0-2, then the layout and presentation bits.
constexpr int kSliderLog = 1, kSliderLinear = 2, kSliderPower = 4, kSliderScaleBits = 7;
constexpr int kSliderVertical = 0x40, kSliderHorizontal = 0x80, kSliderDrum = 0x100;
constexpr int kSliderShortLabel = 0x800;
constexpr int kSliderLabelSize = 32;  // 31 characters and the terminator

// A page mask no page shows: an object moved there is out of sight for good.
constexpr unsigned kPanelNoPage = 0x80000000u;

struct PanelSlider;
struct PanelButton;
struct PanelRadio;

struct PanelObject {
    PanelObject* prev = nullptr;
    PanelObject* next = nullptr;
    PanelObject* next_visible = nullptr;
    int kind = 0;
    unsigned page_mask = 0;
    unsigned subpanel_mask = 1;
    int enabled = 1;   // a disabled object is drawn in the ghost colour and ignores the mouse
    int hidden = 0;    // a hidden object is not drawn
    int relayout = 0;  // buttons place their labels anew when set
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the hit box
    // exactly one of these, by kind; owned
    PanelSlider* slider = nullptr;
    PanelButton* button = nullptr;
    PanelRadio* radio = nullptr;
};

struct PanelSlider {
    double x = 0, y = 0, height = 0, width = 0;
    double track_x = 0, track_y = 0, track_height = 0, track_width = 0;
    double value_x = 0, value_y = 0, value_height = 0, value_width = 0;
    double label_x = 0, label_y = 0, label_height = 0, label_width = 0;
    double t = 0;           // knob fraction, 0..1 inside the range
    double drum_angle = 0;  // degrees
    double knob_x_min = 0, knob_x_max = 0, knob_y_min = 0, knob_y_max = 0;
    double knob_x = 0, knob_y = 0, knob_height = 0, knob_width = 0;
    int kind = 0;
    double power = 2.0;
    double minimum = 0, maximum = 0;
    double log_minimum = 0, log_maximum = 0;
    double root_minimum = 0, root_maximum = 0;
    double* value = nullptr;
    int* int_value = nullptr;
    int owns_double = 0;  // an integer slider keeps its double here
    double own_double = 0;
    double saved_double = 0;
    int saved_int = 0;
    void (*callback)() = nullptr;
    uint32_t knob_colour = 0;
    int record_size = 0;
    int* enabled = nullptr;
    char label[kSliderLabelSize] = "";
};

struct PanelButton {
    double x = 0, y = 0, width = 0, height = 0;
    double label_box_x = 0, label_box_y = 0, label_box_height = 0, label_box_width = 0;
    double label_x = 0, label_y = 0, label2_x = 0, label2_y = 0;
    int text_size = 0, text_size2 = 0;
    uint32_t colour = 0;        // while the toggle is on
    uint32_t colour2 = 0;       // while the toggle is off
    uint32_t press_colour = 0;  // while pressed
    uint32_t text_colour = 0;   // text while on
    uint32_t text_colour2 = 0;  // text while off
    std::string label;
    std::string label2;
    int* toggle = nullptr;
    int pressed = 0;
    int* relayout = nullptr;
    int left_align = 0;  // titles
    void (*callback)(int) = nullptr;
    int callback_argument = 0;
    int tab = 0;  // a page tab
    int record_size = 0;
    int* enabled = nullptr;
};

struct PanelRadio {
    double x = 0, y = 0, height = 0, width = 0;
    int count = 0;
    int kind = 0;  // 0 exclusive (value 1 << item), 1 independent bits
    double fill_half = 0, border_half = 0;
    double item_size = 0, item_step = 0, line_height = 0;  // all m = height / count
    double text_width = 0;                                 // width - m
    int* value = nullptr;
    int own_value = 0;
    int record_size = 0;
    int* enabled = nullptr;
    void (*callback)(int old_value, int* value) = nullptr;
    std::string* items = nullptr;  // count labels
};

using SliderCallback = void (*)();
using ButtonCallback = void (*)(int);
using RadioCallback = void (*)(int old_value, int* value);

// Creators: each appends a zero-filled object at the end of the list and returns it;
// null (with the reason on standard error or through the reporter) when it cannot.
PanelObject* add_panel_slider(int kind, double* value, int* int_value, const char* label,
                              SliderCallback callback, unsigned page, double x, double y, double height,
                              double width, double minimum, double maximum);
PanelObject* add_panel_slider_in_subpanel(int kind, double* value, int* int_value, const char* label,
                                          SliderCallback callback, unsigned page, double x, double y,
                                          double height, double width, double minimum, double maximum,
                                          unsigned subpanel);
PanelObject* add_panel_radio(int kind, int* value, const char* labels, unsigned page, double x, double y,
                             double width, double height);
PanelObject* add_panel_radio_with_callback(int kind, int* value, const char* labels, RadioCallback callback,
                                           unsigned page, unsigned subpanel, double x, double y, double width,
                                           double height);
PanelObject* new_panel_button(int* toggle, ButtonCallback callback, int argument, const char* label,
                              const char* label2, uint32_t colour, double x, double y, double width,
                              double height, uint32_t colour2, unsigned page);
PanelObject* add_panel_button_in_subpanel(int* toggle, ButtonCallback callback, int argument,
                                          const char* label, const char* label2, uint32_t colour, double x,
                                          double y, double width, double height, uint32_t colour2,
                                          unsigned page, unsigned subpanel);
PanelObject* add_panel_page_button(int* toggle, ButtonCallback callback, int argument, const char* label,
                                   const char* label2, uint32_t text_colour, double x, double y, double width,
                                   double height, unsigned page);
PanelObject* add_panel_title(const char* text, unsigned page, double x, double y, double width,
                             double height);
PanelObject* add_panel_title_in_subpanel(const char* text, unsigned page, unsigned subpanel, double x,
                                         double y, double width, double height);

// The list in creation order, and the chain of the objects on show.
PanelObject* first_panel_object();
PanelObject* first_visible_panel_object();
// The memory an object uses (node and record), and that rounded up to the allocator's
// block size.
int panel_object_bytes(const PanelObject* o);
int panel_object_block_bytes(const PanelObject* o);

// ---------------------------------------------------------------------------
// Pages and state

namespace ui {
// Bit masks of the page and subpanel on show (page 1, subpanel 1 at start).
extern unsigned int current_panel_page;
extern unsigned int current_panel_subpanel;
// The remembered subpanel of each of the 32 pages, by bit number.
extern unsigned int remembered_panel_subpanel[32];
}  // namespace ui

// Shows that page and subpanel: the hooks run when either changed, the subpanel is
// remembered for the page, the chain of visible objects is rebuilt, the panel redrawn.
void show_panel_page(unsigned int page, unsigned int subpanel);
void show_panel_page_remembered(unsigned int page);
void set_panel_predraw_hook(void (*hook)(unsigned page));
void set_panel_enter_hook(void (*hook)(unsigned page, unsigned subpanel));
void set_panel_leave_hook(void (*hook)(unsigned page, unsigned subpanel));
void set_panel_after_change_hook(void (*hook)(unsigned page, unsigned subpanel));
void run_panel_after_change_hook(unsigned page, unsigned subpanel);

// The interaction: -1 none, 0 slider drag, 1 button press, 2 radio press, 3 value entry.
constexpr int kPanelIdle = -1, kPanelSliderDrag = 0, kPanelButtonPress = 1, kPanelRadioPress = 2,
              kPanelValueEntry = 3;
namespace ui {
extern int panel_interaction_state;
extern PanelObject* the_slider;
extern PanelObject* the_button;
extern PanelObject* the_radio;
}  // namespace ui
// Two slider presses closer than this (seconds) are a double click.
constexpr double kPanelDoubleClickSeconds = 0.204;

namespace ui {
// 1 while the panel's mouse works (`panel off` clears it) and while it draws.
extern int panel_mouse_active;
extern int panel_drawing_on;
// The rotation of the drawn panel (radians).
extern double panel_angle;
// The control-panel memo is written at exit while this is set.
extern int panel_memo_enabled;
// Set when the idle loop redraws the control panel.
extern unsigned char idle_draws_control_panel;
}  // namespace ui

// Places the knob from the bound value (an int, when bound, is read first).
void update_slider_knob(PanelSlider* s);
// When the panel is active, brings every slider up to its bound value and redraws the
// panel window.
void redraw_control_panel();
void mark_panel_buttons_for_layout();
// For the panel drawn inside the view window: every object is laid out anew, window
// record 1 takes the rounded pixel size and the units per pixel of its extents, and
// (unless stroke mode is on) the label font follows the width.
void set_panel_pixel_size(double width, double height);
// Draws the visible objects as the panel window does.
void draw_panel_objects_in_view_mode();

// Mouse logic in panel units. The press returns true when it hit a visible object
// (state 1, a release, runs the release logic and returns false).
bool press_panel_object_at(int button, int state, double x, double y);
void drag_panel_object_at(double x, double y);
void release_panel_object_at(double x, double y);
// The second label of the button clicked last (unknown command words are recorded
// under it).
const std::string& last_clicked_panel_button();

// ---------------------------------------------------------------------------
// Colours (packed 0xAABBGGRR)

struct PanelColours {
    uint32_t svalue = 0xff0088ee;    // slider value text
    uint32_t sbox = 0xff0033cc;      // slider outlines
    uint32_t sbutton = 0xffbb7700;   // slider knob
    uint32_t label = 0xff0099ff;     // slider and radio labels, titles
    uint32_t rbfill = 0xff0099ff;    // radio indicator fill
    uint32_t rbborder = 0xff0033cc;  // radio indicator border
    uint32_t press = 0xffb0b0b0;     // a pressed button
    uint32_t high = 0;               // button while its toggle is on
    uint32_t low = 0;                // button while its toggle is off
    uint32_t highlab = 0;            // button text while on
    uint32_t lowlab = 0xff000000;    // button text while off
    uint32_t ghost = 0x88777777;     // a disabled object
    uint32_t bgcolour = 0xff330000;  // the background
};
namespace ui {
extern PanelColours panel_colours;
// The colour page builders give their buttons.
extern uint32_t panel_button_colour;
}  // namespace ui
constexpr uint32_t kDraggedKnobColour = 0xffffbb44;
// Gives every existing object the current panel colours and redraws.
void apply_panel_colours();

// ---------------------------------------------------------------------------
// The window

// Size and x of the panel window on a screen of that size (separate windows), and
// the panel's width in pixels that sets its units (before clamping).
struct PanelWindowPlacement {
    int x = 0, y = 15, width = 0, height = 0;
    int unit_width = 0;
};
PanelWindowPlacement control_panel_placement(int screen_width, int screen_height, int x_hint);
// Installs the page hooks and opens the panel window with its MAIN page (with
// graphics, when the panel is enabled).
void open_control_panel(int x_hint);
void open_control_panel_window(int x_hint);
// The callbacks.
void draw_control_panel();
void reshape_control_panel(int width, int height);
void control_panel_mouse(int button, int state, int x, int y);
void control_panel_motion(int x, int y);
void control_panel_keyboard(unsigned char key, int x, int y);
void control_panel_special_key(int key, int x, int y);
// Restores the panel window's 827 : 429 proportion; the size it asks for, when it
// asks for one, also goes to *width and *height.
bool fix_control_panel_aspect(int* width = nullptr, int* height = nullptr);
void draw_panel_objects();
// The font of the panel labels (a bitmap font number) for a window that wide.
int panel_font_for_width(int width);
namespace ui {
extern int panel_font_number;
}  // namespace ui
// Window pixels to panel units (turned back by the panel angle).
void panel_point_from_pixels(int x, int y, double* px, double* py);

// The text a slider shows in its value box.
std::string slider_value_text(const PanelSlider* s);

// Value entry.
void start_slider_value_entry(PanelObject* slider);
void commit_slider_value_entry();
// The text being typed and the cursor in it.
const char* slider_entry_text();
int slider_entry_cursor();

// Registers `panel`, `alert` and `ppp` and the panel's slots.
void register_panel_commands();

// The idle loop draws the control panel again.
void reset_idle_panel_drawing();
