// Text objects: the labels and clickable buttons drawn over the view window, anchored
// at window pixels, at a bead, at the first or last bead of a component, or at a point
// in model space. Anchors on the link are projected to the window every frame, so the
// labels follow the link as it moves and turns. The `txt` command (ui/txt.cpp) is
// their script interface; the crossing code labels crossings through a group of its
// own; the view window's mouse callback offers every press and release to txt_click.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "model/vector.h"

// Flag bits of a text object.
constexpr unsigned kTxtWindowAnchor = 0x02;
constexpr unsigned kTxtBeadAnchor = 0x08;
constexpr unsigned kTxtFirstBeadAnchor = 0x10;
constexpr unsigned kTxtLastBeadAnchor = 0x20;
constexpr unsigned kTxtPointAnchor = 0x40;
constexpr unsigned kTxtVoffset = 0x200;
constexpr unsigned kTxtFilled = 0x1000;
constexpr unsigned kTxtTemporary = 0x2000;
constexpr unsigned kTxtSelectable = 0x4000;
constexpr unsigned kTxtSelected = 0x8000;
constexpr unsigned kTxtHidden = 0x10000;
constexpr unsigned kTxtLiveCode = 0x20000;
constexpr unsigned kTxtSilent = 0x40000;
constexpr unsigned kTxtTimer = 0x80000;

// The group of the crossing labels.
constexpr const char* kCrossingLabelGroup = "1849920988";
// Sizes of the timer text and of the two live buffers the display refills.
constexpr int kTxtTimerTextSize = 44;

struct TxtObject {
    int id = 0;
    std::string group;
    // The text; a live buffer (crossing code or information) when live is set.
    std::string s;
    std::vector<char> live;
    Point voffset;
    // pixel offset from the anchor (alignment); centring shift for a fixed width
    Point offset;
    double centring_shift = 0;
    // window x, y, depth for window objects; model point for point objects
    Point position;
    double colour[4] = {1, 1, 1, 1};
    double fill_colour[4] = {0, 0, 0, 1};
    double border_colour[4] = {0, 0, 0, 1};
    double selected_colour[4] = {0, 0, 0, 1};
    double selected_fill_colour[4] = {0, 0, 0, 1};
    double margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    double horizontal_fraction = 0, vertical_fraction = 0;
    double hide_delay = 5.2;
    void* font = nullptr;
    unsigned flags = 0;
    int width = 0;
    int anchor = 0;
    double anchor_fraction = 0;
    bool has_command = false;
    StoredLine command;
    double expiry = 0, wake = 0, start = 0;
    double fixed_width = -1.08;

    const char* text() const { return live.empty() ? s.c_str() : live.data(); }
};

namespace ui {
// The objects in creation order (the head is the front).
extern std::list<TxtObject> txt_objects;
}  // namespace ui

// What the overlay draws with and how texts are measured: GL and the GLUT bitmap fonts
// by default; the tests and the benchmark install their own (a glyph-width table, a
// recording or null sink).
struct TxtGraphics {
    int (*text_width)(void* font, const char* text);
    // the window-pixel projection of the overlay, and its end
    void (*begin)(int width, int height);
    void (*end)();
    void (*colour)(const double* rgba);
    void (*text)(void* font, const char* text, double x, double y, double z);
    void (*quad)(double x0, double y0, double x1, double y1, double z);
};
namespace ui {
extern TxtGraphics txt_graphics;
}  // namespace ui
// The GL implementation of txt_graphics.
TxtGraphics default_txt_graphics();
namespace ui {
// The program clock the objects read (seconds); replaceable for tests.
extern double (*txt_clock)();

// ---- module state

// 1: nothing is drawn or clickable (after a reset, until `txt on`).
extern int txt_off;
// While set, changes post no redisplay.
extern int txt_batch;
// The crossing-label switch read by the crossing code.
extern int txt_crossing_labels;
// Auto-hide: objects vanish after their hide delay without mouse activity.
extern int txt_autohide;
extern int txt_border;
// The time of the last mouse activity over the view window.
extern double txt_last_activity;
extern double txt_cursor_hide_delay;
}  // namespace ui

// The settings that new objects copy; the stack of `txt push` holds copies of the
// first group of fields.
struct TxtSettings {
    double colour[4] = {1, 1, 1, 1};
    double fill_colour[4] = {0.25, 0.41, 0.88, 0.6};
    double hide_delay = 5.2;
    int fill = 0;
    unsigned flags = 0;
    std::string group = "0";
    int alignment = 0;  // 0 left, 1 right, 2 centre
    int silent = 0;
    int select = 0;
    double fixed_width = -1.08;
    double awake_delay = -1.08;
    int awake_from_timer = 0;
    double depth = 0.05;
    void* font = nullptr;
    double lifetime = 1.08e12;
    double line_skip = 25;
    Point voffset;
};
namespace ui {
extern TxtSettings txt_settings;
extern std::vector<TxtSettings> txt_settings_stack;
// Settings outside the stack.
extern double txt_border_colour[4];
extern double txt_selected_colour[4];
extern double txt_selected_fill_colour[4];
extern double txt_hspace;
extern char txt_blank_character;
extern int txt_clobber;
extern double txt_alpha;
}  // namespace ui

// ---- objects

// Creates and appends one object. kind is kTxtWindowAnchor, kTxtBeadAnchor (bead
// floor(fraction), the remainder along its edge), kTxtFirstBeadAnchor or
// kTxtLastBeadAnchor (component number) or kTxtPointAnchor; hopt and vopt are the
// placement words (null for none); command may be null. Null after a report of a bad
// anchor number.
TxtObject* create_txt_object(unsigned kind, int number, const char* text, const char* command,
                             const char* hopt, const char* vopt, double fraction, double x, double y,
                             double z);
void free_txt_object(std::list<TxtObject>::iterator it);
// Stops the display's refilling of a live buffer that belongs to the object.
void stop_live_registrations(TxtObject& o);
void delete_txt_objects_in_group(const char* group);
void delete_txt_group(int n);
void delete_txt_object_matching(const char* prefix);
// Deletes every object marked temporary (after each structural edit of the link).
void delete_temporary_txt_objects();
void unselect_txt_group(const char* group);
void switch_txt_group(const char* name, const char* word);
void enable_or_disable_txt_flag(char letter, const char* word);
// The object with that id (null for none).
TxtObject* find_txt_object(int id);

// ---- clicks

// Offered every view-window press and release (y from the top of the window); true
// when a button took it.
bool txt_click(int button, int state, int x, int y);
// Motion after a press that txt_click took.
void txt_drag(int x, int y);
void fire_txt_object(TxtObject& object);
void exec_txt_button(const char* label, const char* group);
// Fires the button of that label (`\\_` stands for a blank), within the group when one is given.
void click_txt_button(const char* label, const char* group = nullptr);
// The passive-motion callback of the view window while auto-hide is on: records the
// activity and shows a hidden cursor again.
void note_view_mouse_activity(int x, int y);

// ---- the crossing code's labels

void begin_or_end_crossing_label_group(bool begin);
void add_crossing_sign_label(int sign, int number, double x, double y, double angle);
void show_linking_twist_writhe_label(int twice_lk, int twice_tw, int twice_wr);
void noop_crossing_label();

// ---- the rest of the program

// The anchor of the object with that id, unprojected from the window to model space
// (the zero point when there is none).
void get_txt_object_anchor(Point& out, int id);
// The single hover text at window point (x, y from the top); null hides it. The text
// is copied.
void show_hover_text(const char* text, int x, int y);
// Draws the text objects over the view window (one frame).
void draw_txt_overlay();
// Frees every object and restores every default.
void reset_txt_objects();
// Posts a redisplay of the view window unless batched.
void txt_redisplay();
// `txt set ypos`: the next "a" placement takes this y (measured from the top when
// negative).
void arm_next_txt_line(double y);
