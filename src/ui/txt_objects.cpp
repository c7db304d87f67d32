/*
 * Keeps the list of text objects laid over the view, draws them each frame and runs the stored
 * command of one that is clicked. create_txt_object copies the current txt_settings into a new
 * object, works out its place and appends it; draw_txt_overlay drops expired objects and renders
 * the rest; txt_click finds the object under the pointer and fire_txt_object runs its line.
 * Relative placement words build on the place of the object made before, so the order of creation
 * matters. Drawing, text measuring and time go through txt_graphics and txt_clock, whose defaults
 * here are OpenGL and the program clock.
 */
#include "ui/txt_objects.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/stereo.h"
#include "render/text_drawing.h"
#include "render/tile_renderer.h"
#include "ui/panel_in_view_window.h"
#include "ui/platform.h"
#include "ui/select.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
// A list, not a vector, because callers keep the pointer that create_txt_object returns: it stays
// valid while other objects are added or freed. Click search runs from the front, so on overlap
// the older object takes the press.
std::list<TxtObject> txt_objects;

int txt_off = 1;
// While nonzero, creating and freeing objects post no redisplay; clearing it posts none either, so
// the code that ends a batch must see to the repaint.
int txt_batch = 0;
int txt_crossing_labels = 0;
int txt_autohide = 0;
int txt_border = 0;
double txt_last_activity = 0;
double txt_cursor_hide_delay = 10222333;

TxtSettings txt_settings;
std::vector<TxtSettings> txt_settings_stack;
double txt_border_colour[4] = {0, 0, 0, 1};
double txt_selected_colour[4] = {0, 0, 0, 1};
double txt_selected_fill_colour[4] = {1, 0.73, 0, 0.7};
double txt_hspace = 5;
char txt_blank_character = 0;
int txt_clobber = 0;
double txt_alpha = 1;
}  // namespace ui

namespace {

// Incremented before use, so ids start at 1 and 0 is free to mean "no object" in pressed_id.
int id_counter = 0;
// the flag that any object has a command
bool buttons_exist = false;
// The object that took the last button press, kept as an id because the object may be freed before
// the release arrives.
int pressed_id = 0;
// placement memory of the last object, and the one-shot next-line y
double last_x = 0, last_width = 0, last_y = 0, last_vertical_fraction = 0;
bool next_line_armed = false;
double next_line_y = 0;
bool cursor_hidden_by_txt = false;
// the hover text, outside the list
TxtObject hover;
bool hover_made = false;
bool hover_shown = false;
// the last colour sent to the sink in this frame
double last_colour[4];
bool last_colour_valid = false;

double clock_seconds() { return program_clock_now(); }

int gl_text_width(void* font, const char* text) { return text_width_in_font(font, text); }

// Read in gl_begin before blending is turned on there, so that it is enabled only when the scene
// had it off.
GLboolean blend_was_on = GL_TRUE;
void gl_begin(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels with the origin at the lower left. With near 0 and far -1 an object's z from 0
    // to 1 becomes the window depth unchanged under the default depth range, so larger z lies
    // farther away and projected depths can be used as they are.
    glOrtho(0, width, 0, height, 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    // the scene may leave texturing on, which would paint the bitmaps with its texture
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    blend_was_on = glIsEnabled(GL_BLEND);
    if (!blend_was_on) glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
void gl_end() {
    glPopAttrib();  // blending and texturing as they were
    // Lighting was disabled before the attributes were pushed, so popping them leaves it off and
    // it has to be enabled here. Unlike blending, it ends up on whatever it was before gl_begin.
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
void gl_colour(const double* rgba) { glColor4dv(rgba); }
void gl_text(void* font, const char* text, double x, double y, double z) {
    draw_text_in_font_at(font, text, x, y, z);
}
void gl_quad(double x0, double y0, double x1, double y1, double z) {
    glBegin(GL_QUADS);
    glVertex3d(x0, y0, z);
    glVertex3d(x1, y0, z);
    glVertex3d(x1, y1, z);
    glVertex3d(x0, y1, z);
    glEnd();
}

void window_size(int& width, int& height) {
    width = window_table[kViewWindow].width;
    height = window_table[kViewWindow].height;
}

int width_of(void* font, const char* text) { return txt_graphics.text_width(font, text); }

// Scales the box around the text with the font, whose M width stands for its size; the font must
// be set first. An M of 12 pixels gives 6 at the left, right and bottom and 15 above the text
// position, which leaves room for the letters.
void set_margins(TxtObject& o) {
    const double m = width_of(o.font, "M");
    o.margin_left = o.margin_right = o.margin_bottom = m / 2;
    o.margin_top = 1.25 * m;
}

// The numeric value after the first letter of a placement word; fallback when none.
double value_after_letter(const char* word, double fallback) {
    if (!word[1]) return fallback;
    char* end = nullptr;
    const double v = std::strtod(word + 1, &end);
    return end && end != word + 1 ? v : fallback;
}

void send_colour(const double* rgba) {
    // Skips a colour equal to the one sent before, so a run of objects in one colour sends it
    // once. The comparison is valid only if colours in the overlay go through here.
    if (last_colour_valid && std::memcmp(last_colour, rgba, sizeof last_colour) == 0) return;
    double4_copy(last_colour, rgba);
    last_colour_valid = true;
    txt_graphics.colour(rgba);
}

// Brings back the view cursor that the overlay hid after a while without mouse activity.
void show_cursor_hidden_by_txt() {
    if (!cursor_hidden_by_txt) return;
    cursor_hidden_by_txt = false;
    // Hiding and showing make the same set_view_cursor call with no cursor given, so this flag has
    // to be changed before it.
    view_cursor_hidden_by_txt = 0;
    set_view_cursor(std::nullopt);
}

// Draws one object of the overlay at window size width x height.
void render_object(TxtObject& o, double now, int width, int height) {
    if (o.flags & kTxtHidden) return;
    // An object created with a delay stays in the list but is not drawn until its wake time.
    if (now < o.wake) return;
    if (txt_autohide && now > txt_last_activity + o.hide_delay) return;
    if (o.flags & kTxtTimer) {
        o.s = "for " + format_duration(now - o.start);
        // Keeps the text within the size that create_txt_object reserved for a timer.
        if (o.s.size() >= (size_t)kTxtTimerTextSize) o.s.resize(kTxtTimerTextSize - 1);
        o.width = width_of(o.font, o.s.c_str());
        o.offset.x = o.width / 2.0;
    }
    Point anchor;
    if (o.flags & kTxtWindowAnchor) {
        anchor = o.position;
    } else {
        Point model;
        if (o.flags & kTxtBeadAnchor) {
            // Creation tests the number only against the capacity, so the bead may not exist at
            // present. The object is then left out of this frame but kept, and shows again once
            // there are enough beads.
            if (o.anchor >= model::bead_count) return;
            const Point& a = model::bead_positions[o.anchor];
            const Point& b = model::bead_positions[model::bead_next[o.anchor]];
            // The label sits part of the way to the next bead: 12.25 was split into anchor 12 and
            // fraction 0.25, a quarter of the way from bead 12 to its successor.
            const double t = o.anchor_fraction;
            model = Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
        } else if (o.flags & (kTxtFirstBeadAnchor | kTxtLastBeadAnchor)) {
            if (o.anchor >= model::component_count) return;
            const Component& c = model::component_table[o.anchor];
            model = model::bead_positions[(o.flags & kTxtFirstBeadAnchor) ? c.first_bead : c.last_bead];
        } else {
            model = o.position;
        }
        // Shifts the label along the line of sight by voffset.z model units, which changes its
        // depth but hardly its place on screen. The point is projected to find its pixel, and the
        // ray through that pixel gives the direction. The ray call counts y from the top, hence
        // the flip.
        if (o.flags & kTxtVoffset) {
            Point w;
            project_to_window(w, model);
            Point origin, direction;
            if (window_point_to_ray((int)std::lround(w.x), height - (int)std::lround(w.y), origin,
                                    direction)) {
                const double length = point_length(direction);
                // A direction of zero length would divide by zero below; the point then stays
                // where it is.
                if (length > 0) {
                    Point step;
                    point_scale(step, direction, o.voffset.z / length);
                    point_add(model, model, step);
                }
            }
        }
        project_to_window(anchor, model);
    }
    send_colour((o.flags & kTxtSelected) ? o.selected_colour : o.colour);
    // The fraction picks the edge or middle that the position counts from: with a width of 800,
    // fraction 1 and x -100 the object starts at 700. txt_click repeats this sum for its hit test,
    // so the two must change together.
    const double x0 = width * o.horizontal_fraction + anchor.x + o.offset.x;
    // Only the text gets the centring shift; the fill below starts from x0 and so spans the whole
    // fixed width.
    const double x = x0 + o.centring_shift;
    const double y = height * o.vertical_fraction + anchor.y + o.offset.y;
    const double z = anchor.z + o.offset.z;
    txt_graphics.text(o.font, o.text(), x, y, z);
    if (o.flags & kTxtFilled) {
        send_colour((o.flags & kTxtSelected) ? o.selected_fill_colour : o.fill_colour);
        // The slightly larger z puts the fill behind its text, although it is drawn after it.
        txt_graphics.quad(x0 - o.margin_left, y - o.margin_bottom, x0 + o.width + o.margin_right,
                          y + o.margin_top, z + 0.01);
    }
}

}  // namespace

// Must run before an object is destroyed, because the live buffers may point into its own storage
// and would be written after it is gone. Comparing the addresses leaves a buffer registered by
// another object alone.
void stop_live_registrations(TxtObject& o) {
    if (o.live.empty()) return;
    if (render::live_dt_code_buffer == o.live.data()) set_live_dt_code_buffer(nullptr);
    if (render::live_crossing_info_buffer == (void*)o.live.data()) set_live_crossing_info_buffer(nullptr);
}

TxtGraphics default_txt_graphics() { return {gl_text_width, gl_begin, gl_end, gl_colour, gl_text, gl_quad}; }
namespace ui {
TxtGraphics txt_graphics = default_txt_graphics();
double (*txt_clock)() = clock_seconds;
}  // namespace ui

// Asks for a repaint unless a batch is running, so that rebuilding many labels does not post one
// for each.
void txt_redisplay() {
    if (!txt_batch) post_view_redisplay();
}

// ---------------------------------------------------------------------------
// Creation and deletion

TxtObject* create_txt_object(unsigned kind, int number, const char* text, const char* command,
                             const char* hopt, const char* vopt, double fraction, double x, double y,
                             double z) {
    double anchor_fraction = 0;
    if (kind == kTxtBeadAnchor) {
        const double f = std::floor(fraction);
        // Written as a negated range test so that a NaN is refused too.
        if (!(f >= 0 && f <= model::bead_capacity)) {
            report_message("!illegal value for bead number");
            return nullptr;
        }
        number = (int)f;
        // The part after the point is kept for render_object: 3.25 gives number 3 and 0.25.
        anchor_fraction = fraction - f;
    } else if (kind == kTxtFirstBeadAnchor || kind == kTxtLastBeadAnchor) {
        if (number < 0 || number > model::component_capacity) {
            report_message("!illegal value for component number");
            return nullptr;
        }
    }
    const double now = txt_clock();
    TxtObject o;
    o.expiry = now + txt_settings.lifetime;
    o.id = ++id_counter;
    o.group = txt_settings.group;
    o.flags = txt_settings.flags | kind;
    if (!text) text = "";
    // The exact text TIMER makes a running clock. Its string stays empty here and is written and
    // measured afresh at each drawing.
    if (std::strcmp(text, "TIMER") == 0) {
        o.s.reserve(kTxtTimerTextSize);
        o.flags |= kTxtTimer;
        o.start = now;
    } else {
        o.s = text;
        // Lets a chosen character stand for a space in the text; 0 turns the replacement off.
        if (txt_blank_character)
            for (char& c : o.s)
                if (c == txt_blank_character) c = ' ';
    }
    o.voffset = txt_settings.voffset;
    double4_copy(o.colour, txt_settings.colour);
    double4_copy(o.fill_colour, txt_settings.fill_colour);
    double4_copy(o.border_colour, txt_border_colour);
    double4_copy(o.selected_colour, txt_selected_colour);
    double4_copy(o.selected_fill_colour, txt_selected_fill_colour);
    o.hide_delay = txt_settings.hide_delay;
    o.anchor = number;
    o.anchor_fraction = anchor_fraction;
    // A command of one character or less counts as none, and the object then ignores clicks.
    if (command && std::strlen(command) > 1) {
        o.command = store_command_line(command);
        o.has_command = true;
        // Stays set for the rest of the run, even after a reset; it merely lets txt_click return
        // early as long as no object with a command was ever made.
        buttons_exist = true;
    }
    o.font = txt_settings.font ? txt_settings.font : bitmap_font_by_number(3);
    set_margins(o);
    if (txt_settings.fill) o.flags |= kTxtFilled;
    if (txt_settings.select) o.flags |= kTxtSelectable;
    if (txt_settings.silent) o.flags |= kTxtSilent;
    const int text_width = width_of(o.font, o.s.c_str());
    o.width = text_width;
    o.fixed_width = txt_settings.fixed_width;
    // The box takes the fixed width and the text is centred in it: 100 wide with a text of 40
    // gives a shift of 30. A text wider than the box gets a negative shift and sticks out equally
    // on both sides.
    if (txt_settings.fixed_width > 0) {
        o.width = (int)txt_settings.fixed_width;
        o.centring_shift = (txt_settings.fixed_width - text_width) / 2;
    }

    // horizontal placement
    const int alignment = txt_settings.alignment;
    bool x_centred = false;
    if (hopt && hopt[0]) {
        const char letter = (char)std::tolower((unsigned char)hopt[0]);
        if (letter == 'r' || letter == 'l') {
            if (alignment == 2) {
                report_formatted("!option `%c' not available for centre aligned txt objects", hopt[0]);
            } else {
                // The step spans whichever object lies between the two positions. Left aligned,
                // "r" skips the previous width and "l" the new one; right aligned, it is the
                // reverse. With last_x 100, last_width 40, margins of 6 and a space of 5, "r"
                // gives 100 + 40 + 12 + 5 = 157, so the two boxes are 5 apart.
                const double w = (letter == 'r') == (alignment == 0) ? last_width : o.width;
                const double step = w + 2 * o.margin_left + txt_hspace;
                x = letter == 'r' ? last_x + step : last_x - step;
            }
        } else if (letter == 'c') {
            // The number is a distance from the middle: "c-40" in a window 800 wide gives 360.
            // x_centred keeps the minus sign from being read as "from the right edge" further
            // down.
            x = value_after_letter(hopt, 0);
            o.horizontal_fraction = 0.5;
            x_centred = true;
        }
    }
    last_x = x;
    last_width = o.width;

    // vertical placement
    bool y_centred = false;
    if (vopt && vopt[0] == 'a') {
        if (next_line_armed) {
            y = next_line_y;
            next_line_armed = false;
        } else {
            // Goes down from the previous object by one line, or by the given number: "a2" skips
            // two.
            y = last_y - value_after_letter(vopt, 1) * txt_settings.line_skip;
        }
        // Taken over along with y, so that the new line counts from the same edge as the one it
        // follows.
        o.vertical_fraction = last_vertical_fraction;
    } else if (vopt && vopt[0] == 'k') {
        // Stacks upwards: 25 above the highest position in the list, or 30 when no object is at 50
        // or lower, which includes an empty list. Positions of 30 and 55 give 80.
        double highest = -1e300;
        bool all_above = true;
        for (const TxtObject& other : txt_objects) {
            if (other.position.y <= 50) all_above = false;
            if (other.position.y > highest) highest = other.position.y;
        }
        y = all_above ? 30 : highest + 25;
    } else if (vopt && vopt[0] == 'c') {
        y = value_after_letter(vopt, 0);
        o.vertical_fraction = 0.5;
        y_centred = true;
    }

    o.position = Point{x, y, z};
    if (kind == kTxtWindowAnchor) {
        // For window objects a negative coordinate is a distance from the right or top edge, so
        // the fraction moves the origin there and the sum in render_object stays a plain addition.
        if (x < 0 && !x_centred) o.horizontal_fraction = 1;
        if (y < 0 && !y_centred) o.vertical_fraction = 1;
    }
    o.wake = (txt_settings.awake_from_timer ? core::timer_start_seconds : now) + txt_settings.awake_delay;
    if (alignment == 1) o.offset.x -= o.width;
    // The position is taken as the left end, the right end or the middle of the text for alignment
    // 0, 1 and 2; the offset turns the last two into a left end, which drawing and hit testing
    // expect.
    if (alignment == 2) o.offset.x -= o.width / 2.0;

    // Replaces an older object with the same flags at the same position, one at most. It runs
    // before the new object is appended, which would otherwise match itself, and stops after
    // freeing because the iterator is then invalid.
    if (txt_clobber) {
        for (auto it = txt_objects.begin(); it != txt_objects.end(); ++it) {
            const Point& p = it->position;
            if (it->flags == o.flags && std::fabs(p.x - x) < 1e-5 && std::fabs(p.y - y) < 1e-5 &&
                std::fabs(p.z - z) < 1e-5) {
                free_txt_object(it);
                break;
            }
        }
    }
    txt_objects.push_back(std::move(o));
    last_y = y;
    // Read back from the list because the object was moved from, and kept for a following "a"
    // placement.
    last_vertical_fraction = txt_objects.back().vertical_fraction;
    if (!txt_off && !txt_batch) post_view_redisplay();
    return &txt_objects.back();
}

void free_txt_object(std::list<TxtObject>::iterator it) {
    stop_live_registrations(*it);
    txt_objects.erase(it);
    txt_redisplay();
}

// Takes the following iterator before freeing, as the erased one can't be advanced. The group name
// is read again after each deletion, so it must not point into an object of the list.
void delete_txt_objects_in_group(const char* group) {
    for (auto it = txt_objects.begin(); it != txt_objects.end();) {
        auto next = std::next(it);
        if (it->group == group) free_txt_object(it);
        it = next;
    }
}

void delete_txt_group(int n) { delete_txt_objects_in_group(std::to_string(n).c_str()); }

// Deletes just the first object whose text starts with the prefix; an empty prefix matches the
// first in the list.
void delete_txt_object_matching(const char* prefix) {
    const size_t n = std::strlen(prefix);
    for (auto it = txt_objects.begin(); it != txt_objects.end(); ++it)
        if (std::strncmp(it->text(), prefix, n) == 0) {
            free_txt_object(it);
            return;
        }
}

void delete_temporary_txt_objects() {
    for (auto it = txt_objects.begin(); it != txt_objects.end();) {
        auto next = std::next(it);
        if (it->flags & kTxtTemporary) free_txt_object(it);
        it = next;
    }
}

void unselect_txt_group(const char* group) {
    for (TxtObject& o : txt_objects)
        if (o.group == group) o.flags &= ~kTxtSelected;
}

namespace {
enum class GroupSwitch { on, toggle };
constexpr OptionRow<GroupSwitch> kGroupSwitches[] = {{"on", GroupSwitch::on},
                                                     {"toggle", GroupSwitch::toggle}};
constexpr OptionRow<bool> kAllGroups[] = {{"all", true}};
constexpr OptionRow<unsigned> kTxtFlagWords[] = {{"fill", kTxtFilled}, {"select", kTxtSelectable}};
}  // namespace

// A word that is neither "on" nor "toggle" hides the group. No repaint is posted, so the caller
// has to ask for it.
void switch_txt_group(const char* name, const char* word) {
    const bool all = match_option_row(name, kAllGroups).has_value();
    const std::optional<GroupSwitch> change = match_option_row(word, kGroupSwitches);
    for (TxtObject& o : txt_objects) {
        if (!all && o.group != name) continue;
        if (change == GroupSwitch::on)
            o.flags &= ~kTxtHidden;
        else if (change == GroupSwitch::toggle)
            o.flags ^= kTxtHidden;
        else
            o.flags |= kTxtHidden;
    }
}

// The letter 'd' clears the flag and any other sets it, on all existing objects of all groups;
// txt_settings, and so later objects, are not affected.
void enable_or_disable_txt_flag(char letter, const char* word) {
    const std::optional<unsigned> flag = match_option_row(word, kTxtFlagWords);
    if (!flag) {
        report_formatted("!unknown option `%s'", word);
        return;
    }
    const unsigned bit = *flag;
    for (TxtObject& o : txt_objects) {
        if (letter == 'd')
            o.flags &= ~bit;
        else
            o.flags |= bit;
    }
    txt_redisplay();
}

TxtObject* find_txt_object(int id) {
    for (TxtObject& o : txt_objects)
        if (o.id == id) return &o;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Clicks

bool txt_click(int button, int state, int x, int y) {
    // The panel gets the click first, even when the text objects are switched off.
    if (core::panel_in_view_window && press_panel_in_view_window(button, state, x, y)) return true;
    if (!buttons_exist || txt_off) return false;
    txt_last_activity = txt_clock();
    int width, height;
    window_size(width, height);
    // Mouse positions count from the top and object positions from the bottom.
    const double up = height - y;
    for (TxtObject& o : txt_objects) {
        if (!o.has_command || !(o.flags & kTxtWindowAnchor) || (o.flags & kTxtHidden)) continue;
        const double bx = width * o.horizontal_fraction + o.position.x + o.offset.x;
        const double by = height * o.vertical_fraction + o.position.y + o.offset.y;
        if (!(bx - o.margin_left < x && x < bx + o.width + o.margin_right && by - o.margin_bottom < up &&
              up < by + o.margin_top))
            continue;
        // State 0 is the press: it just notes the object. The command runs on release, and only
        // over the same object, so sliding off before letting go cancels the click.
        if (state == 0) {
            pressed_id = o.id;
            return true;
        }
        if (o.id == pressed_id) {
            // Cleared before the command runs, and the loop is left right after it, since the
            // command may change the list being walked.
            pressed_id = 0;
            fire_txt_object(o);
            return true;
        }
    }
    pressed_id = 0;
    return false;
}

void txt_drag(int x, int y) {
    if (core::panel_in_view_window) drag_panel_in_view_window(x, y);
}

void fire_txt_object(TxtObject& object) {
    if (!object.has_command) return;
    if (object.flags & kTxtSelectable) {
        // Selectable objects act as radio buttons: selecting one clears the rest of its group.
        // Setting dirty brings the repaint at the end even if the command changes nothing.
        for (TxtObject& o : txt_objects)
            if (o.group == object.group) o.flags &= ~kTxtSelected;
        object.flags |= kTxtSelected;
        prm::dirty = 1;
    }
    txt_last_activity = txt_clock();
    // the object may be freed by its own command
    const StoredLine line = object.command;
    const bool silent = object.flags & kTxtSilent;
    const int saved_silent = prm::silent;
    if (silent) prm::silent = 1;
    run_stored_line(line);
    // Restored only if it was changed here, so a command of an object that isn't silent can set
    // prm::silent lastingly.
    if (silent) prm::silent = saved_silent;
    if (prm::dirty) post_view_redisplay();
}

void exec_txt_button(const char* label, const char* group) {
    for (TxtObject& o : txt_objects)
        if (o.group == group && std::strcmp(o.text(), label) == 0) {
            fire_txt_object(o);
            return;
        }
}

void click_txt_button(const char* label, const char* group) {
    std::string text;
    for (const char* p = label; *p; p++) {
        // A backslash and underscore in the label stand for a space, so go\_on finds the button
        // "go on".
        if (p[0] == '\\' && p[1] == '_') {
            text += ' ';
            p++;
        } else {
            text += *p;
        }
    }
    if (group && prm::verbose >= 3) std::printf(">>%s<< is the group! \n", group);
    for (TxtObject& o : txt_objects) {
        if (o.s != text && std::strcmp(o.text(), text.c_str()) != 0) continue;
        if (group) {
            if (o.group != group) continue;
            // Clears the selection even when the button found is not selectable itself; without a
            // group the first matching label in any group is used.
            unselect_txt_group(group);
        }
        fire_txt_object(o);
        return;
    }
    report_formatted("!no button with label `%s' in group %s", text.c_str(), group ? group : "");
}

void note_view_mouse_activity(int, int) {
    txt_last_activity = txt_clock();
    show_cursor_hidden_by_txt();
    if (txt_autohide) txt_redisplay();
}

// ---------------------------------------------------------------------------
// Crossing labels

void begin_or_end_crossing_label_group(bool begin) {
    if (begin) {
        // The batch flag is set before the old labels are deleted, so neither that nor the
        // creation of new ones posts repaints. The settings are pushed because the label functions
        // overwrite font, alignment and colour in them; the ending call brings them back.
        txt_batch = 1;
        txt_settings_stack.push_back(txt_settings);
        delete_txt_objects_in_group(kCrossingLabelGroup);
        txt_settings.group = kCrossingLabelGroup;
    } else {
        // An end without a begin leaves the settings as they are.
        if (!txt_settings_stack.empty()) {
            txt_settings = txt_settings_stack.back();
            txt_settings_stack.pop_back();
        }
        txt_batch = 0;
    }
}

void add_crossing_sign_label(int sign, int number, double x, double y, double angle) {
    const int saved_off = txt_off;
    // Holds back the repaint that create_txt_object would post, also when no batch is running.
    txt_off = 1;
    txt_settings.font = bitmap_font_by_number(3);
    txt_settings.fill = 0;
    txt_settings.select = 0;
    txt_settings.alignment = 2;
    if (x > 0 && y > 0) {
        const std::string text = std::to_string(std::abs(number));
        const double d = txt_settings.depth;
        // The number goes 18 pixels from the crossing along the angle and the sign 18 pixels off a
        // quarter turn further: at (200, 150) with angle 0 they land at (218, 150) and (200, 168).
        create_txt_object(kTxtWindowAnchor, 0, text.c_str(), nullptr, nullptr, nullptr, 0,
                          x + 18 * std::cos(angle), y + 18 * std::sin(angle), d);
        create_txt_object(kTxtWindowAnchor, 0, sign == 1 ? "+" : "-", nullptr, nullptr, nullptr, 0,
                          x + 18 * std::cos(angle + M_PI / 2), y + 18 * std::sin(angle + M_PI / 2), d);
    }
    txt_off = saved_off;
}

void show_linking_twist_writhe_label(int a, int b, int c) {
    char text[108];
    // The arguments are twice the values shown, so an odd one has no whole result and the label
    // becomes a question mark. 4, 2 and 2 print as 2, 1 and 1. Negative odd numbers are caught
    // too, as their remainder is -1.
    if (a % 2 || b % 2 || c % 2)
        std::snprintf(text, sizeof text, "?\n");
    else
        std::snprintf(text, sizeof text, "Lk = %d, Tw = %d, Wr = %d\n", a / 2, b / 2, c / 2);
    txt_settings.font = bitmap_font_by_number(4);
    const double white[4] = {1, 1, 1, 1};
    double4_copy(txt_settings.colour, white);
    int width, height;
    window_size(width, height);
    create_txt_object(kTxtWindowAnchor, 0, text, nullptr, nullptr, nullptr, 0, width / 2.0, 108,
                      txt_settings.depth);
}

void noop_crossing_label() {}

// ---------------------------------------------------------------------------
// The rest of the program

void get_txt_object_anchor(Point& out, int id) {
    // An unknown id leaves a default point, not an error.
    out = Point{};
    if (const TxtObject* o = find_txt_object(id)) unproject_from_window(out, o->position);
}

void show_hover_text(const char* text, int x, int y) {
    // Set up at first use because it needs a font and its M width. The selected colours equal the
    // plain ones, so its look does not depend on the flag.
    if (!hover_made) {
        hover_made = true;
        hover.font = bitmap_font_by_number(4);
        set_margins(hover);
        hover.flags = kTxtWindowAnchor | kTxtFilled;
        const double black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 0.7};
        double4_copy(hover.colour, black);
        double4_copy(hover.fill_colour, white);
        double4_copy(hover.selected_colour, black);
        double4_copy(hover.selected_fill_colour, white);
    }
    // A null text hides the hover text and leaves its other contents alone.
    hover_shown = text != nullptr;
    if (!text) return;
    int width, height;
    window_size(width, height);
    hover.s = text;
    hover.expiry = txt_clock() + txt_settings.lifetime;
    // The pointer's y is turned over and raised a little: y 200 in a window 600 high gives 410.2.
    // The small z keeps it near the viewer.
    hover.position = Point{(double)x, height + 10.2 - y, 0.05};
    hover.width = width_of(hover.font, text);
    hover.offset.x = -hover.width / 2.0;
}

void draw_txt_overlay() {
    if (render::tile_fov_scale != 1.0 || render::tile_aspect_scale != 1.0)
        return;                         // a tiled picture is rendered
    if (render::tiling_active) return;  // the tiles of a tiled image
    const double now = txt_clock();
    // Expired objects go even while the overlay is off, as this comes before the txt_off test.
    for (auto it = txt_objects.begin(); it != txt_objects.end();) {
        auto next = std::next(it);
        if (it->expiry < now) free_txt_object(it);
        it = next;
    }
    if (now > txt_last_activity + txt_cursor_hide_delay && !cursor_hidden_by_txt) {
        cursor_hidden_by_txt = true;
        view_cursor_hidden_by_txt = 1;
        set_view_cursor(std::nullopt);
    }
    if (txt_off) {
        // Here the panel is drawn outside the begin and end pair, below inside it; the argument
        // tells the two cases apart.
        if (core::panel_in_view_window) draw_panel_in_view_window(true);
        return;
    }
    int width, height;
    window_size(width, height);
    refresh_view_matrices();  // once; the projections below reuse them
    txt_graphics.begin(width, height);
    // The scene has changed the current colour since the last frame, so the first one must be sent
    // even if it equals the last sent.
    last_colour_valid = false;
    for (TxtObject& o : txt_objects) render_object(o, now, width, height);
    if (hover_shown && !hover.s.empty()) render_object(hover, now, width, height);
    if (core::panel_in_view_window) draw_panel_in_view_window(false);
    txt_graphics.end();
}

void reset_txt_objects() {
    // Frees the objects directly rather than through free_txt_object, which would post a repaint
    // for each.
    while (!txt_objects.empty()) {
        stop_live_registrations(txt_objects.front());
        txt_objects.pop_front();
    }
    set_live_dt_code_buffer(nullptr);
    set_live_crossing_info_buffer(nullptr);
    id_counter = 0;
    txt_settings = TxtSettings{};
    txt_settings.font = bitmap_font_by_number(3);
    if (render::anaglyph_on) {
        // The mean of three channels, about 0.513, used for all of them: in an anaglyph a coloured
        // fill would reach the two eyes with unequal strength.
        const double grey = (0.25 + 0.41 + 0.88) / 3;
        txt_settings.fill_colour[0] = txt_settings.fill_colour[1] = txt_settings.fill_colour[2] = grey;
    }
    const double black[4] = {0, 0, 0, 1};
    double4_copy(txt_border_colour, black);
    double4_copy(txt_selected_colour, black);
    // The grey is the mean of the amber channels: (1 + 0.73 + 0) / 3 is 0.5767.
    const double amber[4] = {1, 0.73, 0, 0.7},
                 grey_amber[4] = {0.57666666666666666, 0.57666666666666666, 0.57666666666666666, 0.7};
    double4_copy(txt_selected_fill_colour, render::anaglyph_on ? grey_amber : amber);
    txt_alpha = 1;
    txt_border = txt_clobber = txt_crossing_labels = txt_autohide = 0;
    txt_off = 1;
    txt_hspace = 5;
    txt_blank_character = 0;
    txt_cursor_hide_delay = 10222333;
    show_cursor_hidden_by_txt();
    last_vertical_fraction = 0;
    next_line_armed = false;
    hover_shown = false;
    hover.s.clear();
    // Needed because ids start again at 1: a press held across the reset could otherwise match a
    // new object with the same id on release.
    pressed_id = 0;
    if (core::exhibit_mode) set_panel_in_view_window(false);
}

// Used by `txt set ypos`: the next "a" placement takes this y.
void arm_next_txt_line(double y) {
    next_line_armed = true;
    next_line_y = y;
    // A negative y counts from the top edge, as in create_txt_object: with -40 in a window 600
    // high the next line lands at 560.
    last_vertical_fraction = y >= 0 ? 0 : 1;
}
