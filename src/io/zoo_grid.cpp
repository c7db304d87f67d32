/*
 * Fills the view window with a grid of knots, one cell per idle call, and turns a click on a cell
 * into a load of its knot. The openers for the three kinds set the kind and call show_zoo_grid,
 * which checks the request, saves the drawing settings and enters loading mode. Each call of
 * fill_next_zoo_cell then builds one knot in the scene and records its number in zoo_grid.numbers.
 * When the cells are done, or a button is released, end_loading switches to picking mode, where
 * pick_zoo_cell rebuilds the knot from the recorded number.
 */
#include "io/zoo_grid.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "construct/torus.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "io/catalogue.h"
#include "io/zoo.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "render/knot_drawer.h"
#include "render/specials.h"
#include "render/view.h"

using namespace io;

namespace io {
ZooGrid zoo_grid;
ZooGridServices zoo_grid_services;
}  // namespace io

namespace {

// How many torus knots a random grid draws from. The numbers in a random grid are distinct, so
// show_zoo_grid refuses a random torus grid with more cells than this.
constexpr int kRandomTorusKnots = 160;
// The overlay-strings bit of show_mask.
constexpr int kShowOverlayStrings = 0x8000000;

// Without the callback this reports mode 0, from which show_zoo_grid accepts a new grid.
int current_mode() { return zoo_grid_services.interaction_mode ? zoo_grid_services.interaction_mode() : 0; }

void switch_mode(int mode) {
    if (zoo_grid_services.set_interaction_mode) zoo_grid_services.set_interaction_mode(mode);
}

void set_overlay_string(int kind, const char* text) {
    if (zoo_grid_services.set_overlay_strings) zoo_grid_services.set_overlay_strings(kind, text);
}

// Searches just the first `filled` entries: the vector may be longer than this grid, and later
// entries can still hold numbers of an earlier one.
bool number_in_filled_cell(int number) {
    const auto begin = zoo_grid.numbers.begin();
    return std::find(begin, begin + zoo_grid.filled, number) != begin + zoo_grid.filled;
}

// A sequential grid counts up from first, so first 10 gives cell 3 the number 13. A random grid
// draws again until the number is new, which relies on show_zoo_grid having refused grids with
// more cells than numbers.
int next_cell_number(int n) {
    if (!zoo_grid.random) return zoo_grid.first + n;
    const int range = zoo_grid.kind == kZooGridCatalogue ? kCatalogueSize : kRandomTorusKnots;
    int number;
    do number = random_integer(1, range + 1);
    while (number_in_filled_cell(number));
    return number;
}

// Builds the knot of a cell number into the scene and sets the label; false when the
// number has no knot.
bool build_cell_knot(int number, bool for_pick) {
    switch (zoo_grid.kind) {
        case kZooGridCatalogue: {
            std::string name;
            if (!catalogue_index_to_name(number, nullptr, nullptr, nullptr, &name)) return false;
            zoo_grid.label = name;
            catalogue_load_worker(name.c_str(), LoadMode::replace);
            return true;
        }
        case kZooGridTorus: {
            int p = 0, q = 0;
            construct_torus_knot_by_index(number, p, q);
            char text[64];
            std::snprintf(text, sizeof text, "K (%d, %d)", p, q);
            zoo_grid.label = text;
            return true;
        }
        default: {
            std::string line;
            // An empty slot counts as a missing entry, which ends the loading. This is the one
            // kind that uses for_pick; catalogue and torus knots are built into the scene either
            // way.
            if (!zoo_grid_services.select_tangle_entry ||
                !zoo_grid_services.select_tangle_entry(number, for_pick, &line))
                return false;
            zoo_grid.label = line;
            return true;
        }
    }
}

// Draws into the viewport that fill_next_zoo_cell has set and does not swap buffers; end_loading
// swaps once for the whole grid.
void draw_cell_now() {
    glPushMatrix();
    glTranslated(prm::trx, prm::try_, prm::trz);
    glScaled(prm::vscale, prm::vscale, prm::vscale);
    draw_knot();
    glPopMatrix();
    glDisable(GL_LIGHTING);
    draw_overlays();
    glEnable(GL_LIGHTING);
}

void end_loading() {
    // Both the idle function and a button release can come here; the flag lets the first one act
    // and makes a later call do nothing.
    if (!zoo_grid.loading) return;
    make_window_current(kViewWindow);
    glDisable(GL_SCISSOR_TEST);
    zoo_grid.loading = false;
    prm::silent = 0;
    zoo_grid.filled = zoo_grid.cells;
    if (zoo_grid.kind == kZooGridTangleTool) {
        static const char* const kPairs[] = {"A and B", "Z and V", "f1 and g1", "f2 and g2", "Z and V"};
        const int kind = zoo_grid_services.tangle_zoo_kind ? zoo_grid_services.tangle_zoo_kind() : -1;
        print_output_text("Click on a knot to set ");
        if (kind >= 0 && kind < 5) print_output_text(kPairs[kind]);
        print_output_text(" values.\n");
    } else {
        print_output_text(" ----> Click on a knot to load it. <----\n");
    }
    switch_mode(kZooPickingMode);
    glViewport(0, 0, zoo_grid.width, zoo_grid.height);
    set_show_mask(zoo_grid.saved_show_mask);
    if (!zoo_cell_scissor) glutSwapBuffers();
}

}  // namespace

void show_zoo_grid(int first, int count, int third, int layout) {
    if (!core::graphics_on) return;
    const int mode = current_mode();
    if (mode != 0 && mode != kZooLoadingMode && mode != kZooPickingMode) {
        report_message("!command not available in this mode");
        return;
    }
    int rows, columns;
    if (layout == 0) {
        rows = columns = 5;
        first = 0;
    } else if (layout == 1) {
        rows = columns = 5;
    } else if (layout == 2) {
        rows = columns = count;
    } else {
        rows = count;
        columns = third;
    }
    if (rows < 2 || columns < 2) {
        report_message("!Number of rows and number of columns in zoo should be greater than 1.");
        return;
    }
    // A first number of 0 or less asks for random cells, which is how layout 0 gets them. The
    // tangle tool takes its first number as it stands.
    const bool random = first <= 0 && zoo_grid.kind != kZooGridTangleTool;
    const long cells = (long)rows * columns;
    if ((zoo_grid.kind == kZooGridCatalogue && cells > kCatalogueSize) ||
        (zoo_grid.kind == kZooGridTorus && random && cells > kRandomTorusKnots)) {
        report_message("!Zoo too large.");
        return;
    }
    zoo_grid.first = first;
    zoo_grid.random = random;
    zoo_grid.rows = rows;
    zoo_grid.columns = columns;
    zoo_grid.cells = (int)cells;
    if (zoo_grid.cells > (int)zoo_grid.numbers.size()) {
        zoo_grid.numbers.assign(zoo_grid.cells, 0);
        if (prm::Debug) std::printf("zoo allocate %d\n", zoo_grid.cells);
    }
    switch_mode(kZooLoadingMode);
    zoo_grid.saved_cyl_rad = prm::cyl_rad;
    zoo_grid.saved_vscale = prm::vscale;
    prm::cyl_rad = prm::cfat;
    prm::vscale = 0.35;
    if (!prm::silent) print_output_text("\n ***** Click any mouse button to terminate loading of zoo.\n");
    prm::silent = 1;
    zoo_grid.saved_show_mask = render::show_mask;
    if (zoo_name_overlay) set_show_mask(render::show_mask | kShowOverlayStrings);
    delete_all_components();
    set_user_activity_seen(false);

    make_window_current(kViewWindow);
    // A grid opened while another is loading may find the scissor test still on, and it would
    // confine the clears below to one cell.
    glDisable(GL_SCISSOR_TEST);
    get_window_size(kViewWindow, &zoo_grid.width, &zoo_grid.height);
    glViewport(0, 0, zoo_grid.width, zoo_grid.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    zoo_grid.cell_height = zoo_grid.height / rows;
    zoo_grid.cell_width = zoo_grid.width / columns;
    // One margin serves both directions, taken from the smaller side. With zooborder 0.1 and cells
    // of 200 by 160 pixels the candidates are 10 and 8, so the margin is 8 and the inner size 184
    // by 144.
    zoo_grid.margin = std::min((int)std::trunc(zoo_grid.cell_height * prm::zooborder * 0.5),
                               (int)std::trunc(zoo_grid.cell_width * prm::zooborder * 0.5));
    zoo_grid.inner_width = zoo_grid.cell_width - 2 * zoo_grid.margin;
    zoo_grid.inner_height = zoo_grid.cell_height - 2 * zoo_grid.margin;
    zoo_grid.filled = 0;
    zoo_grid.built = 0;
    zoo_grid.loading = true;
    if (zoo_cell_scissor) glEnable(GL_SCISSOR_TEST);
    set_view_home();
    view_rotation_changed();
}

void show_catalogue_zoo(int first, int count, int third, int layout) {
    zoo_grid.kind = kZooGridCatalogue;
    show_zoo_grid(first, count, third, layout);
}

void show_torus_knot_zoo(int first, int count, int third, int layout) {
    zoo_grid.kind = kZooGridTorus;
    show_zoo_grid(first, count, third, layout);
}

void show_tangle_tool_zoo(int first, int count, int third, int layout) {
    zoo_grid.kind = kZooGridTangleTool;
    show_zoo_grid(first, count, third, layout);
}

void fill_next_zoo_cell() {
    if (!zoo_grid.loading) return;
    if (zoo_grid.filled >= zoo_grid.cells) {
        end_loading();
        return;
    }
    make_window_current(kViewWindow);
    const int n = zoo_grid.filled;
    const int column = n % zoo_grid.columns, row = n / zoo_grid.columns;
    const int x = column * zoo_grid.cell_width + zoo_grid.margin;
    // OpenGL counts y from the bottom while rows are numbered from the top, hence the flip. In a 5
    // x 5 grid cell 7 is column 2, row 1, and its y starts at 3 cell heights plus the margin.
    const int y = (zoo_grid.rows - 1 - row) * zoo_grid.cell_height + zoo_grid.margin;
    glViewport(x, y, zoo_grid.inner_width, zoo_grid.inner_height);
    if (zoo_cell_scissor) glScissor(x, y, zoo_grid.inner_width, zoo_grid.inner_height);
    const int number = next_cell_number(n);
    zoo_grid.numbers[n] = number;
    if (!build_cell_knot(number, false)) {
        end_loading();
        return;
    }
    if (zoo_name_overlay) set_overlay_string(1, zoo_grid.label.c_str());
    if (zoo_cell_scissor)
        request_window_redisplay(kViewWindow);
    else
        draw_cell_now();
    zoo_grid.filled++;
    zoo_grid.built = zoo_grid.filled;
}

void finish_zoo_loading(int, int state) {
    // Acting on the release alone means the click that ends the loading is used up here and does
    // not also pick a cell.
    if (state == GLUT_UP) end_loading();
}

void abandon_zoo_loading() {
    if (!zoo_grid.loading) return;
    zoo_grid.loading = false;
    prm::silent = 0;
    if (core::graphics_on && make_window_current(kViewWindow)) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, zoo_grid.width, zoo_grid.height);
    }
    set_show_mask(zoo_grid.saved_show_mask);
    prm::cyl_rad = zoo_grid.saved_cyl_rad;
    prm::vscale = zoo_grid.saved_vscale;
    request_window_redisplay(kViewWindow);
}

int zoo_grid_cell_at(int x, int y) {
    if (zoo_grid.cell_width <= 0 || zoo_grid.cell_height <= 0 || x < 0 || y < 0) return -1;
    const int column = x / zoo_grid.cell_width, row = y / zoo_grid.cell_height;
    if (column >= zoo_grid.columns || row >= zoo_grid.rows) return -1;
    const int cell = column + row * zoo_grid.columns;
    return cell < zoo_grid.built ? cell : -1;
}

void pick_zoo_cell(int, int state, int x, int y) {
    if (state != GLUT_UP) return;
    switch_mode(0);
    prm::Drawing = 1;
    const int cell = zoo_grid_cell_at(x, y);
    if (zoo_name_overlay) set_overlay_string(0, nullptr);
    if (cell >= 0) {
        quiet_next_open_failure();
        set_user_activity_seen(false);
        build_cell_knot(zoo_grid.numbers[cell], true);
    }
    prm::cyl_rad = zoo_grid.saved_cyl_rad;
    prm::vscale = zoo_grid.saved_vscale;
    set_user_activity_seen(true);
    make_window_current(kViewWindow);
    request_window_redisplay(kViewWindow);
}
