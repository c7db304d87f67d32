/*
 * Keeps a table of strings that `string` and `nstring` fill through set_text_string, and draws
 * them later from the stored values. Strings with window key 0 are drawn by a frame overlay at
 * model positions; those with key 1 are drawn at stored window pixels, and the mouse lookup uses
 * the stored pixel corners to find a box and run its command. nstring therefore measures its text
 * in the label font, works out pixel and model coordinates once, and stores both. The `show`
 * command at the end is separate: it turns its words into calls of set_show_mask, or saves and
 * restores the whole mask.
 */
#include "render/text_strings.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/specials.h"
#include "render/text_drawing.h"

using namespace render;

namespace render {
TextString text_strings[kTextStringCount];
int any_text_string_box = 0;
char text_string_blank_char = 0;
unsigned int show_mask_saved = 0;
}  // namespace render

// The colour of string texts (white, the default of the specials' text colour).
static constexpr unsigned int kTextStringColour = 0xffffff;

// Red is the low byte: 0xff8000 gives red 0, green 128 and blue 255.
static void set_packed_colour(unsigned int c) {
    glColor3ub((GLubyte)(c & 0xff), (GLubyte)((c >> 8) & 0xff), (GLubyte)((c >> 16) & 0xff));
}

// ---------------------------------------------------------------------------
// The table of strings

void clear_text_strings() {
    for (TextString& s : text_strings) s = TextString{};
    any_text_string_box = 0;
}

static bool index_in_range(int index) {
    // Callers pass -1 for a word that is no number, so this check reports that case too.
    if (index >= 0 && index < kTextStringCount) return true;
    report_message("!Parameter out of bounds.");
    return false;
}

static void set_string_text(TextString& s, const char* text) {
    // Checked before the assignment, so a refused text leaves the old one in place; 198 characters
    // pass and 199 do not.
    if (std::strlen(text) > (size_t)kTextStringMaxLength) {
        report_message("!text is too long");
        return;
    }
    s.text = text;
}

void set_text_string(TextStringChange change, int index, const char* text,
                     const TextStringPlacement& placement) {
    prm::dirty = 1;
    if (core::split_stereo_on) return;
    // Clearing comes before the index check because `string` without words arrives here with index
    // -1.
    if (change == TextStringChange::clear_all) {
        clear_text_strings();
        return;
    }
    if (!index_in_range(index)) return;
    TextString& s = text_strings[index];
    switch (change) {
        case TextStringChange::clear_all: break;
        case TextStringChange::toggle: s.visible = !s.visible; break;
        case TextStringChange::text: set_string_text(s, text ? text : ""); break;
        case TextStringChange::placed:
            s.position = placement.position;
            s.visible = 1;
            s.window = placement.window;
            if (placement.font) s.font = *placement.font;
            set_string_text(s, text ? text : "");
            break;
    }
}

// Reads the word from left to right: signs and "m" choose the base, letters the alignment, and the
// first digit ends the scan, so alignment letters must stand before the number. With size 400,
// "25" gives 25, "-30" gives 400 - 30 = 370, "m-20" gives 200 - 20 = 180, and "r-10" gives 390
// with alignment 3.
int parse_string_position(const char* spec, int size, int* alignment) {
    int align = 1, sign = 1, base = 0, value = 0;
    bool middle = false;
    for (const char* p = spec ? spec : ""; *p; p++) {
        const char c = *p;
        if (c == '+') {
            sign = 1;
            // After "m" a sign only sets the direction from the middle; the base stays.
            if (!middle) base = 0;
        } else if (c == '-') {
            sign = -1;
            if (!middle) base = size;
        } else if (c == 'm') {
            sign = 1;
            base = size / 2;
            middle = true;
        } else if (c == 'l') {
            align = 1;
        } else if (c == 'c') {
            align = 2;
        } else if (c == 'r') {
            align = 3;
        } else if (c == 'f') {
        } else {
            if (std::isdigit((unsigned char)c)) {
                // at most nine digits: a pixel position, never an overflow
                char digits[10] = {};
                for (int k = 0; k < 9 && std::isdigit((unsigned char)p[k]); k++) digits[k] = p[k];
                value = std::atoi(digits);
            }
            break;
        }
    }
    if (alignment) *alignment = align;
    return base + sign * value;
}

TextString* find_text_string_at(int x, int y) {
    if (!any_text_string_box) return nullptr;
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    // Mouse y counts from the top and box corners from the bottom: in a window 400 high, y = 30
    // becomes 370.
    const int px = x, py = height - y;
    // Later strings are drawn over earlier ones, so the search goes from the last to the first and
    // finds the one on top.
    for (int i = kTextStringCount - 1; i >= 0; i--) {
        TextString& s = text_strings[i];
        if (!s.has_box) continue;
        const int(*c)[2] = s.box_window_corners;
        const int x0 = std::min({c[0][0], c[1][0], c[2][0], c[3][0]});
        const int x1 = std::max({c[0][0], c[1][0], c[2][0], c[3][0]});
        const int y0 = std::min({c[0][1], c[1][1], c[2][1], c[3][1]});
        const int y1 = std::max({c[0][1], c[1][1], c[2][1], c[3][1]});
        if (px > x0 && px < x1 && py > y0 && py < y1) return &s;
    }
    return nullptr;
}

bool run_text_string_button_at(int x, int y) {
    TextString* s = find_text_string_at(x, y);
    if (!s) return false;
    if (!s->command.text.empty()) run_stored_line(s->command);
    return true;
}

// The strings of the tangle window at their window pixels: each box first, its text
// over it, in a projection of the whole window.
static void draw_placed_text_strings() {
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel from here on, so the stored corners and window_x, window_y can be
    // drawn as they are.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (const TextString& s : text_strings) {
        if (!s.visible || s.window != 1) continue;
        if (s.has_box) {
            switch (s.box_colour) {
                case 1: glColor3d(0.7, 0.1, 0.3); break;
                case 2: glColor3d(0.1, 0.3, 0.7); break;
                default: glColor3d(0.1, 0.7, 0.3); break;
            }
            glBegin(GL_POLYGON);
            for (const auto& c : s.box_window_corners) glVertex2i(c[0], c[1]);
            glEnd();
        }
        // Set again after the box, and before draw_panel_text, because the raster position takes
        // the colour that is current when it is set.
        set_packed_colour(kTextStringColour);
        draw_panel_text(1, s.font, s.text.c_str(), s.window_x, s.window_y, 0);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void draw_window_text_strings(int window) {
    if (!core::graphics_on) return;
    if (window == 1) {
        draw_placed_text_strings();
        return;
    }
    set_packed_colour(kTextStringColour);
    for (const TextString& s : text_strings) {
        if (!s.visible || s.window != window) continue;
        // The position is in model space and goes through the caller's matrices.
        draw_panel_text(1, s.font, s.text.c_str(), s.position.x, s.position.y, s.position.z);
        if (!s.has_box) continue;
        switch (s.box_colour) {
            case 1: glColor3d(0.7, 0.1, 0.3); break;
            case 2: glColor3d(0.1, 0.3, 0.7); break;
            case 0:
            case 3: glColor3d(0.1, 0.7, 0.3); break;
            default: break;
        }
        glBegin(GL_POLYGON);
        for (const Point& p : s.box_corners) glVertex3d(p.x, p.y, p.z);
        glEnd();
        set_packed_colour(kTextStringColour);
    }
}

// The view window's own strings, over everything else of the frame.
static void draw_view_text_strings() {
    if (!core::graphics_on) return;
    bool any = false;
    for (const TextString& s : text_strings) any = any || (s.visible && s.window == 0);
    if (!any) return;
    // Saves the enable flags and the colour: the strings need lighting, depth test and texturing
    // off to keep their flat colour and stay in front, and the rest of the frame needs them back.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    draw_window_text_strings(0);
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// The commands `string` and `nstring`

COMMAND_HANDLER(string_command) {
    // a word that is no number is no index
    const int index = nargs >= 1 && (kinds[0] & (kKindInteger | kKindReal)) ? ints[0] : -1;
    // The word count alone picks the action: `string` clears, `string 3` toggles, `string 3 TEXT`
    // sets the text, and four words or more place the string at words 2 to 4.
    const TextStringChange change = nargs == 0   ? TextStringChange::clear_all
                                    : nargs == 1 ? TextStringChange::toggle
                                    : nargs <= 3 ? TextStringChange::text
                                                 : TextStringChange::placed;
    TextStringPlacement placement{Point{args.real(2), args.real(3), args.real(4)}, 0, std::nullopt};
    if (nargs >= 5) placement.font = args.integer(5);
    // the text is word 2 alone, else word 6 (none with three words)
    set_text_string(change, index, nargs == 2 ? args.word(2) : args.word(6), placement);
}

static Point unproject_window_point(int x, int y, double depth) {
    Point out;
    unproject_from_window(out, Point{(double)x, (double)y, depth});
    return out;
}

constexpr OptionRow<bool> kReposWord[] = {{"repos", true}};

// nstring XPOS YPOS TEXT INDEX [COMMAND] | nstring repos | nstring blank CHAR
COMMAND_HANDLER(nstring_command) {
    if (core::split_stereo_on) return;
    if (nargs == 0) {
        prm::dirty = 1;
        clear_text_strings();
        return;
    }
    if (nargs == 1 && args.option(1, kReposWord)) return;
    if (nargs == 2 && !std::strcmp(words[1], "blank")) {
        text_string_blank_char = words[2][0];
        return;
    }
    if (nargs < 3) return;
    if (nargs == 3) {
        report_message("!too few arguments");
        return;
    }
    // kinds and ints count from 0 and words from 1, so entry 3 belongs to word 4, the index.
    const bool numeric = kinds[3] & (kKindInteger | kKindReal);
    const int index = numeric ? ints[3] : -1;
    if (!index_in_range(index)) return;
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    std::string text = words[3];
    if (text.size() > (size_t)kTextStringMaxLength) {
        report_message("!text is too long");  // before the box and command change
        return;
    }
    if (text_string_blank_char) std::replace(text.begin(), text.end(), text_string_blank_char, ' ');
    // Measured after the blanks are replaced, since a space can differ in width from the character
    // it replaces.
    const int f = current_font_text_width(text.c_str());
    make_window_current(kViewWindow);

    int alignment = 1;
    int x = parse_string_position(words[1], width, &alignment);
    // x becomes the left edge: a text 60 wide at 200 starts at 170 when centred and at 140 when
    // right-aligned.
    if (alignment == 2) x -= f / 2;
    if (alignment == 3) x -= f;
    const int y = parse_string_position(words[2], height, nullptr);

    TextString& s = text_strings[index];
    const Point position = unproject_window_point(x, y, 0.5);
    if (nargs < 5) {
        // Placing a string again without a command removes its old box. any_text_string_box may
        // stay set; it only saves a search, and has_box decides.
        s.has_box = 0;
        s.command = StoredLine{};
    } else {
        s.has_box = 1;
        any_text_string_box = 1;
        s.command = store_command_line(words[5]);
        // A margin of 10 pixels at the sides and below, and 20 above the baseline: for x = 170, y
        // = 200 and f = 60 the box runs from 160 to 240 and from 190 to 220.
        const int corners[4][2] = {
            {x - 10, y - 10}, {x + f + 10, y - 10}, {x + f + 10, y + 20}, {x - 10, y + 20}};
        for (int k = 0; k < 4; k++) {
            s.box_window_corners[k][0] = corners[k][0];
            s.box_window_corners[k][1] = corners[k][1];
            // The larger depth puts the box behind the text at 0.5 under GL's default depth range.
            s.box_corners[k] = unproject_window_point(corners[k][0], corners[k][1], 0.6);
        }
    }
    set_text_string(TextStringChange::placed, index, text.c_str(), TextStringPlacement{position, 1, 0});
    s.window_x = x;
    s.window_y = y;
}

// ---------------------------------------------------------------------------
// `show`

namespace {
struct ShowMode {
    const char* name;
    const char* other_name;
    int bit;
};
// In the order in which a word is matched.
const ShowMode kShowModes[] = {
    {"spin", nullptr, show_bit::kShowSpin},
    {"labels", nullptr, show_bit::kShowLabels},
    {"faxes", nullptr, show_bit::kShowFaxes},
    {"command", nullptr, kShowModeRemoved},
    {"attitude", nullptr, show_bit::kShowAttitude},
    {"xings", nullptr, show_bit::kShowXings},
    {"monitor", nullptr, show_bit::kShowMonitor},
    {"worms", nullptr, show_bit::kShowWorms},
    {"axes", nullptr, show_bit::kShowAxes},
    {"backdrop", nullptr, show_bit::kShowBackdrop},
    {"vwts", nullptr, 0},
    {"splines", nullptr, show_bit::kShowSplines},
    {"sphere", nullptr, show_bit::kShowSphere},
    {"grid", nullptr, show_bit::kShowGrid},
    {"bgimage", nullptr, show_bit::kShowBgImage},
    {"rotors", nullptr, show_bit::kShowRotors},
    {"bfacf", nullptr, show_bit::kShowBfacf},
    {"energy", nullptr, show_bit::kShowEnergy},
    {"euler", nullptr, show_bit::kShowEuler},
    {"lenrat", nullptr, show_bit::kShowLenrat},
    {"tholders", nullptr, show_bit::kShowTangleHolders},
    {"rog", nullptr, show_bit::kShowRog},
    {"cofmass", nullptr, show_bit::kShowCofmass},
    {"frames", "fps", show_bit::kShowFps},
    {"iters", "ips", show_bit::kShowIps},
    {"cpanel", nullptr, show_bit::kShowCpanel},
    {"orientation", nullptr, show_bit::kShowOrientation},
    {"swrithe", "acn", show_bit::kShowAcn},
    {"skybox", nullptr, kShowSkybox},
    {"clipplane", nullptr, show_bit::kShowClipPlane},
};
}  // namespace

// The first table row that fits wins, so the order of rows matters: "s" means spin and "sph" means
// sphere, while "ac" reaches acn through its second name. "vwts" gives 0, the same as an unknown
// word.
int show_mode_bit(const char* word) {
    if (!word || !*word) return 0;
    for (const ShowMode& m : kShowModes)
        if (is_abbreviation_of(word, m.name) || (m.other_name && is_abbreviation_of(word, m.other_name)))
            return m.bit;
    return 0;
}

static const char* const kShowUsage[] = {
    "\n",
    "Usage:\n",
    "  show -push | -pop\n",
    "  show MODE1 MODE2 MODE3 ...\n",
    "  where the modes can be one or more of the following:\n",
    "  labels axes backdrop sphere grid bfacf energy euler\n",
    "  rog cofmass fps ips orientation acn vpo clipplane\n",
    "  abbreviations are allowed, prepend ~ or ! to toggle that mode\n",
    "  or + or - to turn that mode on / off\n",
};

COMMAND_HANDLER(show_command) {
    if (nargs == 0) {
        for (const char* line : kShowUsage) print_output_text(line);
        return;
    }
    // Words beginning with "-p" are taken as options before modes are looked at, so a mode whose
    // name begins with p could not be turned off with "-"; the table has none.
    if (words[1][0] == '-' && words[1][1] == 'p') {
        // One mask is kept: a second push overwrites the first, and a pop can be repeated.
        if (!std::strcmp(words[1], "-push"))
            show_mask_saved = (unsigned)show_mask;
        else if (!std::strcmp(words[1], "-pop"))
            show_mask = (int)show_mask_saved;
        else
            report_formatted("unknown option `%s'", words[1]);
        return;
    }
    trace_show_word(words[1], nargs);
    // The first word goes as it is and so may replace the whole mask; later bare words get a "+"
    // and add to it. `show axes grid -labels` shows axes alone, adds grid, then removes labels.
    set_show_mask(words[1]);
    for (int k = 2; k <= nargs; k++) {
        if (std::isalpha((unsigned char)words[k][0])) {
            const std::string added = std::string("+") + words[k];
            trace_show_word(added.c_str(), nargs);
            set_show_mask(added.c_str());
        } else {
            trace_show_word(words[k], nargs);
            set_show_mask(words[k]);
        }
    }
}

void register_text_string_commands() {
    register_command("string", string_command);
    register_command("show", show_command);
    register_command("nstring", nstring_command);
    frame_overlays().enter("text strings", draw_view_text_strings, kOverlayTextStrings);
}
