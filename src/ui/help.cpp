// The help window and the `help` command.
#include "ui/help.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/strings.h"
#include "render/text_drawing.h"
#include "ui/help_capture.h"
#include "ui/keyboard.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"

using namespace ui;

namespace ui {
// While set, special keys pressed in the help window go to the program's own key handling. Each
// `help popup` that shows a file sets it anew; `help WORD` leaves it as it was.
int help_popup_handoff = 0;
}  // namespace ui

namespace {

constexpr int kWhatsNewRevision = 10;
// Distance between text lines in drawing units, which are pixels under the projection of
// help_reshape.
constexpr double kLineStep = 17.31;
constexpr const char* kCloseLabel = "close window";

// The text on display. show_help_file fills it before the window opens, and help_display reads it
// at every redraw.
std::vector<std::string> help_lines;
// The file chosen by `help panel`, handed to open_control_panel_help through this variable.
std::string page_help_file;
// True until the control panel's help is first asked for; only until then does F1 write
// whatsnew.dat.
bool whats_new = true;

// An id of 0 means no window. Box, label and text positions are drawing coordinates with the
// origin in the window's centre and y upwards, while press_y is a window pixel counted from the
// top.
struct {
    int id = 0;
    int width = 0, height = 0;
    double box_x0 = 0, box_y0 = 0, box_x1 = 0, box_y1 = 0;  // the close button
    double label_x = 0, label_y = 0;
    double text_x = 0, text_y = 0, lowest_y = 0, highest_y = 0;
    int scroll = 0, press_y = 0, press_scroll = 0;
    bool hover = false, near_corner = false;
    long long corner_distance = 0;
} help_window;

int close_label_width() { return text_width_in_font(GLUT_BITMAP_HELVETICA_18, kCloseLabel); }

// Works out every position that drawing and hit testing use, so both follow a resize. A 600 by 400
// window spans -300 to 300 and -200 to 200: the button reaches from y -187 to -160, the text
// starts at (-295, 185) and stops below -142.5.
void help_reshape(int width, int height) {
    help_window.width = width, help_window.height = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With near 0.5 and far -0.5 a greater z lies deeper; the button at z 0 and its outline at 0.1
    // are both within the range.
    glOrtho(-width / 2.0, width / 2.0, -height / 2.0, height / 2.0, 0.5, -0.5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    const double t = close_label_width();
    help_window.label_x = -t / 2, help_window.label_y = -height / 2.0 + 20;
    help_window.box_x0 = -t / 2 - 5, help_window.box_y0 = -height / 2.0 + 13;
    help_window.box_x1 = t / 2 + 5, help_window.box_y1 = -height / 2.0 + 40;
    help_window.text_x = 5 - width / 2.0, help_window.text_y = height / 2.0 - 15;
    help_window.lowest_y = -height / 2.0 + 57.5, help_window.highest_y = height / 2.0 + 10;
}

void help_display() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (help_window.hover)
        glColor3d(1, 0.8, 0.6);
    else
        glColor3d(1, 0.6, 0.4);
    glRectd(help_window.box_x0, help_window.box_y0, help_window.box_x1, help_window.box_y1);
    if (help_window.near_corner) {
        glColor3d(1, 0, 0);
        glBegin(GL_LINE_LOOP);
        glVertex3d(help_window.box_x0 - 5, help_window.box_y0 - 5, 0.1);
        glVertex3d(help_window.box_x1 + 5, help_window.box_y0 - 5, 0.1);
        glVertex3d(help_window.box_x1 + 5, help_window.box_y1 + 5, 0.1);
        glVertex3d(help_window.box_x0 - 5, help_window.box_y1 + 5, 0.1);
        glEnd();
    }
    glColor3d(1, 1, 1);
    // Scrolling raises the starting line, so a larger scroll shows later text.
    double y = help_window.text_y + help_window.scroll;
    for (const std::string& line : help_lines) {
        // The first line below the limit ends the loop, and the hint to drag takes the place of
        // the remaining text.
        if (y < help_window.lowest_y) {
            draw_text_8x13_at("More....", help_window.text_x, y - kLineStep, 0);
            draw_text_8x13_at("(click and drag text)", help_window.text_x, y - 2 * kLineStep, 0);
            break;
        }
        // Lines scrolled off the top are not drawn but still take up their step, which keeps the
        // later ones in place.
        if (y <= help_window.highest_y)
            draw_text_in_font_at(GLUT_BITMAP_9_BY_15, line.c_str(), help_window.text_x, y, 0);
        y -= kLineStep;
    }
    // the label over its button, whatever the depth there
    glDisable(GL_DEPTH_TEST);
    glColor3d(0, 0, 0);
    draw_text_in_font_at(GLUT_BITMAP_HELVETICA_18, kCloseLabel, help_window.label_x, help_window.label_y, 0);
    glEnable(GL_DEPTH_TEST);
    platform_swap_buffers();
}

// Window pixels (y from the top) to the window's drawing coordinates.
bool over_close_button(int x, int y) {
    // In a 600 by 400 window pixel (300, 370) becomes (0, -170), which is on the button.
    const double px = x - help_window.width / 2.0, py = help_window.height / 2.0 - y;
    return px >= help_window.box_x0 && px <= help_window.box_x1 && py >= help_window.box_y0 &&
           py <= help_window.box_y1;
}

// A press records where the drag starts, and help_motion measures from there. Press and release
// both close the window when they happen over the button, whichever mouse button it is.
void help_mouse(int, int state, int x, int y) {
    if (state == GLUT_DOWN) help_window.press_y = y, help_window.press_scroll = help_window.scroll;
    if (over_close_button(x, y)) close_help_window();
}

void help_motion(int, int y) {
    // Measured from the press, not from the previous event: pressed at y 300 with scroll 20 and
    // dragged to 250, the scroll is 70. It cannot go below 0, the top of the text.
    help_window.scroll = std::max(0, help_window.press_y - y + help_window.press_scroll);
    platform_post_current_redisplay();
}

void help_passive_motion(int x, int y) {
    const bool hover = over_close_button(x, y);
    const long long d = (long long)x * x + (long long)y * y;
    // d is the squared distance from the window's top left corner, so the limit is about 132
    // pixels. The pointer must also have come closer since the last event; at (100, 80) d is
    // 16400, near only if the previous value was larger.
    const bool near = d < 17432 && d < help_window.corner_distance;
    help_window.corner_distance = d;
    if (hover != help_window.hover || near != help_window.near_corner) platform_post_current_redisplay();
    // the hint once as the pointer comes near the corner (the window system's close
    // gadget closes only this window)
    if (near && !help_window.near_corner)
        print_printf("\n\n\n\n *** Use the `%s' button to close the help window.\n", kCloseLabel);
    help_window.hover = hover, help_window.near_corner = near;
}

// Without the handoff only F1 counts: it writes the revision number to whatsnew.dat, provided
// there is a preferences folder and secure mode does not refuse.
void help_special(int key, int x, int y) {
    if (help_popup_handoff) {
        special_key_input(key, x, y);
        return;
    }
    if (key != GLUT_KEY_F1 || !whats_new || core::preferences_folder.empty()) return;
    if (secure_mode_refuses("writing whatsnew.dat")) return;
    const std::string name = core::preferences_folder + "/whatsnew.dat";
    FILE* f = std::fopen(name.c_str(), "w");
    if (!f) {
        report_formatted("!can't write `%s'", name.c_str());
        return;
    }
    std::fprintf(f, "%d\n", kWhatsNewRevision);
    // Buffered output may fail only at the close, so success is announced after that result is
    // known.
    if (close_file_checked(f) == 0) print_output_text("\n\nNot showing `What's New' upon next startup.\n\n");
}

// The window manager's close gadget closes only the help window.
void help_closed() {
    // Only resets the state and destroys nothing, so it serves both as the close callback and as a
    // step of close_help_window.
    help_window.id = 0;
    help_window.hover = help_window.near_corner = false;
}

// Replaces an open help window, so there is at most one. The caller has to fill help_lines first;
// the sizes passed in are the line count and the widest line in pixels.
void open_help_window(int lines, int widest) {
    close_help_window();
    if (!core::graphics_on || !platform_ready()) return;
    int sw = 0, sh = 0;
    platform_screen_size(&sw, &sh);
    const HelpWindowSize s = help_window_size(lines, widest, close_label_width(), sw, sh);
    // Creating a window makes it the current one, so the previous one is remembered and made
    // current again at the end. The callbacks and the depth test have to be set before that, while
    // the new window is current.
    const int previous = platform_current_window();
    platform_set_display_mode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    help_window.id =
        platform_create_window("Plexorum Help", (sw - s.width) / 2, (sh - s.height) / 2, s.width, s.height);
    if (!help_window.id) return;
    WindowCallbacks c;
    c.display = help_display;
    c.reshape = help_reshape;
    c.mouse = help_mouse;
    c.motion = help_motion;
    c.special = help_special;
    c.close = help_closed;
    platform_install_callbacks(c);
    platform_set_passive_motion_callback(help_passive_motion);
    platform_post_redisplay(help_window.id);
    glEnable(GL_DEPTH_TEST);
    help_window.hover = help_window.near_corner = false;
    help_window.scroll = 0;
    // Larger than any real squared distance, so a first pointer event near the corner counts as an
    // approach.
    help_window.corner_distance = 1LL << 40;
    if (previous) platform_set_current_window(previous);
}

bool ends_in_lua(const char* path) {
    const size_t n = std::strlen(path);
    // The length test keeps the pointer from starting before a short name; the case of the ending
    // does not matter.
    return n >= 4 && lowercase_string(path + n - 4) == ".lua";
}

enum class HelpForm { panel, popup };
constexpr OptionRow<HelpForm> kHelpForms[] = {{"panel", HelpForm::panel}, {"popup", HelpForm::popup}};
enum class PopupWord { close };
constexpr OptionRow<PopupWord> kPopupWords[] = {{"close", PopupWord::close}};

bool is_current_page(const char* word) {
    int page = std::atoi(word);
    if (!parse_panel_page_name(word, &page)) return false;
    // The current page is held as a single bit: page 3 matches the value 8.
    return current_panel_page == 1u << page;
}

// `help WORD`: help/WORD.txt from the read path. A word naming another folder finds
// no file.
void show_command_help(const char* word) {
    FILE* f = nullptr;
    const bool plain = !std::strchr(word, '/') && !std::strstr(word, "..") && word[0];
    const std::string name = std::string("help/") + word + ".txt";
    // This open only tests that the file exists, quietly, so that the message below can be given
    // instead; show_help_file opens it again by name.
    if (plain && open_file_on_path_quietly(name.c_str(), "r", &f)) {
        std::fclose(f);
        show_help_file(name.c_str());
        return;
    }
    print_printf("No help for command `%.11s' available yet\n", word);
}

// One word shows that command's help. `help panel` takes a file, optionally preceded by a page and
// a subpanel, and only records it; `help popup` shows a file at once or, with `close`, closes the
// window.
COMMAND_HANDLER(help_command) {
    if (args.count() == 1) {
        show_command_help(args.word(1));
        return;
    }
    if (args.count() < 2 || !core::graphics_on) return;
    const std::optional<HelpForm> form = args.option(1, kHelpForms, "!unknown option");
    if (!form) return;
    if (*form == HelpForm::panel) {
        if (args.count() == 2) {
            page_help_file = args.word(2);
        } else if (args.count() == 3) {
            // The file is taken only when its page is the one showing, so a script can list files
            // for many pages and the last match stays.
            if (is_current_page(args.word(2))) page_help_file = args.word(3);
        } else if (is_current_page(args.word(2)) && current_panel_subpanel == 1u << args.integer(3)) {
            page_help_file = args.word(4);
        }
        page_help_file = page_help_file.substr(0, 31);
        return;
    }
    const bool handoff = args.count() >= 3 && !std::strcmp(args.word(3), "handoff");
    // With `handoff` as the third word, `close` is not looked for and the second word is always a
    // file name.
    if (!handoff && args.option(2, kPopupWords)) {
        close_help_window();
        return;
    }
    help_popup_handoff = handoff ? 1 : 0;
    show_help_file(args.word(2));
}

}  // namespace

bool help_window_open() { return help_window.id != 0; }

void close_help_window() {
    if (!help_window.id) return;
    // help_closed zeroes the id, so it is saved first. A close callback arriving during the
    // destruction then finds the window already marked as gone.
    const int id = help_window.id;
    help_closed();
    platform_destroy_window(id);
}

// False means the file could not be opened. An empty file gives true without opening a window, and
// so does a run without graphics.
bool show_help_file(const char* path) {
    const bool lua = ends_in_lua(path);
    try_home_folder_on_next_open();
    FILE* f = nullptr;
    if (!open_file_on_path(path, "r", &f)) return false;
    help_lines = capture_help_lines(f, lua);
    std::fclose(f);
    if (help_lines.empty()) return true;
    int widest = 0;
    // Measuring text needs the window system; without it the width stays 0, and open_help_window
    // returns before using it.
    if (platform_ready())
        for (const std::string& line : help_lines)
            widest = std::max(widest, text_width_in_font(GLUT_BITMAP_9_BY_15, line.c_str()));
    open_help_window((int)help_lines.size(), widest);
    return true;
}

void open_control_panel_help() {
    if (!core::graphics_on) return;
    whats_new = false;
    // Cleared so that a name left from an earlier call is not shown when the script picks none.
    // The script is run for its `help panel` commands, which fill the name again; one shorter than
    // two characters counts as no choice.
    page_help_file.clear();
    run_own_script("cpanel_help.pxs");
    if (page_help_file.size() < 2 || !show_help_file(page_help_file.c_str()))
        report_message("!no help file available");
}

void register_help_commands() { register_command("help", help_command); }
