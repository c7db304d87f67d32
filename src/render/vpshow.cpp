/*
 * Draws a flat overlay on the view window: a square grid, or a list of pen moves, lines, colours
 * and widths. The command handler edits the shared list and mode. Each frame draw_viewport_objects
 * reads the viewport size, has refresh_viewport_objects turn the typed texts into numbers if that
 * size changed, then replays the list under its own projection. `vpshow draw` has to come before
 * the objects it should show, since it empties the list, and adding an object does not change the
 * mode.
 */
#include "render/vpshow.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "render/colours.h"
#include "render/frame.h"
#include "render/tile_renderer.h"

using namespace render;

namespace render {
int viewport_objects_mode = kViewportObjectsNone;
}  // namespace render

static std::vector<ViewportObject> objects;
// Extents of the current frame and of the last evaluation (0 forces one).
static double extent_w = 0, extent_h = 0;
static double evaluated_w = 0, evaluated_h = 0;
// Toggled by `vpshow debug`; the reset hook leaves it as it is.
static bool debug_on = false;

const std::vector<ViewportObject>& viewport_objects() { return objects; }

// The first character alone picks the rule, and the markers are stripped before the number is
// parsed. With d = 800, "p75" gives -800 + 1200 = 400, "<20" gives 40 - 800 = -760 and ">20" gives
// 800 - 40 = 760.
double viewport_coordinate(const char* text, double d) {
    if (!text || !*text) return 0;
    const char rule = text[0];
    std::string rest;
    // Markers are dropped wherever they stand, so "50p" parses as 50, but it counts as a plain
    // number because its first character is a digit.
    for (const char* p = text; *p; p++)
        if (*p != 'p' && *p != '<' && *p != '>') rest += *p;
    char* end = nullptr;
    const double v = std::strtod(rest.c_str(), &end);
    // strtod leaves end at the start when it finds no number; the finite test also turns inf, nan
    // and overflowed values into 0.
    if (end == rest.c_str() || !std::isfinite(v)) return 0;
    switch (rule) {
        case 'p': return -d + 2 * d * v / 100;
        case '<': return 2 * v - d;
        case '>': return d - 2 * v;
        default: return v;
    }
}

double evaluate_viewport_coordinate(const char* text, bool horizontal) {
    return viewport_coordinate(text, horizontal ? extent_w : extent_h);
}

void refresh_viewport_objects(double width, double height) {
    // The extents are stored before the early return and before the loop, because
    // evaluate_viewport_coordinate reads them rather than taking a size.
    extent_w = width;
    extent_h = height;
    if (width == evaluated_w && height == evaluated_h) return;
    for (ViewportObject& o : objects) {
        if (o.kind == kViewportMove || o.kind == kViewportLine) {
            o.a = evaluate_viewport_coordinate(o.x_text.c_str(), true);
            o.b = evaluate_viewport_coordinate(o.y_text.c_str(), false);
        } else if (o.kind == kViewportColour && !o.x_text.empty()) {
            double r = 0, g = 0, b = 0;
            // A specification that no longer parses leaves the object's earlier colour in place.
            // Colours given as three numbers have an empty x_text and never get here.
            if (parse_colour_spec(o.x_text.c_str(), nullptr, nullptr, nullptr, nullptr, &r, &g, &b)) {
                o.a = r;
                o.b = g;
                o.c = b;
            }
        }
    }
    evaluated_w = width;
    evaluated_h = height;
}

static void draw_plain_square_grid(int major, int minor, double half) {
    // Both counts are divisors below, in the step and in the remainder test, so they are raised to
    // at least 1.
    if (major < 1) major = 1;
    if (minor < 1) minor = 1;
    // Minor divisions subdivide each major one. Major 2, minor 5 and half 10 give 10 steps of 2,
    // with major lines at i = 0, 5 and 10, that is at -10, 0 and 10.
    const int lines = major * minor;
    const double step = 2 * half / lines;
    glBegin(GL_LINES);
    // The grey minor lines go first and the white major lines second, so white wins where they
    // cross while the depth test is off.
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 0)
            glColor3d(0.5, 0.5, 0.5);
        else
            glColor3d(1, 1, 1);
        for (int i = 0; i <= lines; i++) {
            if ((i % minor == 0) != (pass == 1)) continue;
            const double t = -half + i * step;
            glVertex2d(t, -half);
            glVertex2d(t, half);
            glVertex2d(-half, t);
            glVertex2d(half, t);
        }
    }
    glEnd();
}

namespace render {
void (*viewport_grid_drawer)(int, int, double) = draw_plain_square_grid;
}  // namespace render

void draw_viewport_objects() {
    if (debug_on) write_text(stdout, "draw_viewport_objects\n");
    if (!core::graphics_on) return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Runs in every mode, so the extents are current even when nothing is drawn.
    refresh_viewport_objects(viewport[2], viewport[3]);
    const double w = extent_w, h = extent_h;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-w, w, -h, h, -5, 5);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Saves the colour, line width and enable flags changed below; the glPopAttrib at the end
    // brings them back for the rest of the frame.
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    // laid over the scene: neither hidden by it nor cut by the clip plane
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CLIP_PLANE0);
    // A starting colour and width for lists that draw before setting their own.
    glColor3d(1, 1, 1);
    set_line_width(1);
    if (viewport_objects_mode == kViewportObjectsDraw) {
        if (debug_on) print_printf("size of com is %d\n", (int)objects.size());
        // every frame draws the list from its start at the centre
        double current_x = 0, current_y = 0;
        for (const ViewportObject& o : objects) {
            switch (o.kind) {
                case kViewportLine:
                    glBegin(GL_LINES);
                    glVertex2d(current_x, current_y);
                    glVertex2d(o.a, o.b);
                    glEnd();
                    current_x = o.a;
                    current_y = o.b;
                    break;
                case kViewportMove:
                    current_x = o.a;
                    current_y = o.b;
                    break;
                case kViewportColour: glColor3d(o.a, o.b, o.c); break;
                case kViewportWidth: set_line_width(o.a); break;
                default: break;
            }
        }
    } else if (viewport_objects_mode == kViewportObjectsGrid) {
        // The shorter side sets one scale for both axes, which keeps the cells square. A half-size
        // of 10 reaches 0.958 of the shorter half-extent.
        const double s = std::min(w, h) * 0.095803;
        glScaled(s, s, s);
        viewport_grid_drawer(prm::grmajor, prm::grminor, prm::grsize);
    }
    glPopAttrib();
    // The matrix mode is not among the saved attributes, so each stack is selected before its pop,
    // and modelview is left as the current mode.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    check_gl_error("draw_viewport_objects");
}

void reset_viewport_objects() {
    objects.clear();
    viewport_objects_mode = kViewportObjectsNone;
}

// The numbers a and b stay 0 here; refresh_viewport_objects fills them from the texts.
static void append(int kind, const char* x_text, const char* y_text) {
    ViewportObject o;
    o.kind = kind;
    o.x_text = x_text;
    o.y_text = y_text;
    objects.push_back(o);
}

// vpshow none | grid | draw | moveto X Y | lineto X Y | width W | colour SPEC |
// colour R G B | debug
// the words of the viewport objects, each a whole word
enum class ViewportWord { none, grid, draw, moveto, lineto, width, colour, debug };
constexpr OptionRow<ViewportWord> kViewportWords[] = {
    {"none", ViewportWord::none, OptionMatch::exact},
    {"grid", ViewportWord::grid, OptionMatch::exact},
    {"draw", ViewportWord::draw, OptionMatch::exact},
    {"moveto", ViewportWord::moveto, OptionMatch::exact},
    {"lineto", ViewportWord::lineto, OptionMatch::exact},
    {"width", ViewportWord::width, OptionMatch::exact},
    {"colour", ViewportWord::colour, OptionMatch::exact},
    {"debug", ViewportWord::debug, OptionMatch::exact},
};

COMMAND_HANDLER(vpshow_command) {
    static bool hook_added = false;
    if (!hook_added) {
        add_reset_hook(reset_viewport_objects, "viewport objects", kResetHookViewportObjects);
        hook_added = true;
    }
    // Set before the arguments are looked at, so even a refused command asks for a redraw.
    prm::dirty = 1;
    if (nargs < 1) return;
    const char* word = words[1];
    // Missing coordinates become empty texts, which evaluate to 0, the centre.
    const char* first = nargs >= 2 ? words[2] : "";
    const char* second = nargs >= 3 ? words[3] : "";
    const std::optional<ViewportWord> option = match_option_row(word, kViewportWords);
    if (option == ViewportWord::none) {
        viewport_objects_mode = kViewportObjectsNone;
    } else if (option == ViewportWord::grid) {
        viewport_objects_mode = kViewportObjectsGrid;
    } else if (option == ViewportWord::draw) {
        viewport_objects_mode = kViewportObjectsDraw;
        objects.clear();
        // Forgetting the evaluated size makes the next refresh work through the new list even
        // though the window has not changed.
        evaluated_w = evaluated_h = 0;
    } else if (option == ViewportWord::moveto) {
        append(kViewportMove, first, second);
    } else if (option == ViewportWord::lineto) {
        append(kViewportLine, first, second);
    } else if (option == ViewportWord::width) {
        // The number arrays run one behind the words: doubles[1] belongs to words[2].
        const double width = nargs >= 2 ? doubles[1] : 0;
        if (width <= 0) {
            report_formatted_real("!line width must be positive, not something like %f", width);
            return;
        }
        ViewportObject o;
        o.kind = kViewportWidth;
        o.a = width;
        objects.push_back(o);
    } else if (option == ViewportWord::colour) {
        ViewportObject o;
        o.kind = kViewportColour;
        // One argument is a colour specification kept as text. Any other count is read as red,
        // green and blue, with missing ones 0, so a bare `vpshow colour` gives black.
        if (nargs == 2) {
            // checked now, evaluated with the coordinates
            if (!parse_colour_spec(first, nullptr, nullptr, nullptr, nullptr)) return;
            o.x_text = first;
        } else {
            o.a = nargs >= 2 ? doubles[1] : 0;
            o.b = nargs >= 3 ? doubles[2] : 0;
            o.c = nargs >= 4 ? doubles[3] : 0;
        }
        objects.push_back(o);
    } else if (option == ViewportWord::debug) {
        debug_on = !debug_on;
    } else {
        print_printf("unknown option `%s'\n", word);
    }
}

void register_vpshow_commands() { register_command("vpshow", vpshow_command); }
