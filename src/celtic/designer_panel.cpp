// The Celtic page of the control panel: what is shown, clearing breaklines, the regular
// and circular grids with their sliders, and the copy into the link.
#include "celtic/cells.h"
#include "celtic/copy.h"
#include "celtic/designer.h"
#include "celtic/designer_window.h"
#include "celtic/operations.h"
#include "celtic/trace.h"
#include "core/scripts.h"
#include "core/window_requests.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/sketch.h"
#include "ui/windows.h"

using namespace celtic;

namespace {

// Builds the controls of the Celtic page and turns their callbacks into changes of the knot
// design. The controls write straight into shared settings such as show_grids and the primary_grid
// values, and the callbacks then read those settings back instead of taking values as arguments.
// Buttons and sliders lead to two dispatchers, one for diagram, clearing and copying, the other
// for laying a new primary grid. A slider reaches the grid dispatcher only while its auto create
// switch is on; otherwise its value waits for the create button.
constexpr unsigned kPage = 1u << kPageCeltic;
constexpr uint32_t kGreen = 0xff33ff44u;
// Linear horizontal sliders.
constexpr int kSliderKind = 0x182;

// Latched by the first build. The page is entered many times, and without this each entry would
// add the controls again and rerun the example script.
bool built = false;

void redisplay_view() { post_window_redisplay(kViewWindow); }

void title(const char* text, double x, double y, double width) {
    add_panel_title_in_subpanel(text, kPage, 1, x, y, width, 10);
}

void button(const char* label, ButtonCallback callback, int action, double x, double y, double width) {
    add_panel_button_in_subpanel(nullptr, callback, action, label, label, ui::panel_button_colour, x, y,
                                 width, 10, kGreen, kPage, 1);
}

void bits(int* value, const char* labels, RadioCallback callback, double x, double y, double w, double h) {
    add_panel_radio_with_callback(1, value, labels, callback, kPage, 1, x, y, w, h);
}

// Changing the shown layers needs only a redraw; the design and the completed diagram stay as they
// are.
void shown_changed(int, int*) { redisplay_view(); }

}  // namespace

// The clamps write back into the variables the sliders show, so a grid request made from here has
// at least one column and one row. There is no upper clamp; the limit of 6 belongs to the sliders
// alone.
void celtic_regular_slider_changed() {
    if (primary_grid_ncols < 1) primary_grid_ncols = 1;
    if (primary_grid_nrows < 1) primary_grid_nrows = 1;
    if (gui_celtic_grid_autocreate) celtic_grid_action(0);
}

// Also serves the innerR and incrR sliders, so moving either of those rebuilds the grid too. Fewer
// than three cells around are raised to three: a value of 2 becomes 3 before any grid is made.
void celtic_circular_slider_changed() {
    if (primary_grid_ncircum < 3) primary_grid_ncircum = 3;
    if (primary_grid_nrad < 1) primary_grid_nrad = 1;
    if (gui_celtic_grid_autocreate_circ) celtic_grid_action(1);
}

namespace {

// The slider call takes a pointer for a real value and one for an integer; exactly one is set here
// and the other is null, which tells the two helpers apart.
void int_slider(int* value, const char* label, SliderCallback callback, double x, double y, double lo,
                double hi) {
    add_panel_slider_in_subpanel(kSliderKind, nullptr, value, label, callback, kPage, x, y, 10, 74, lo, hi,
                                 1);
}

void real_slider(double* value, const char* label, SliderCallback callback, double x, double y) {
    add_panel_slider_in_subpanel(kSliderKind, value, nullptr, label, callback, kPage, x, y, 10, 74, 1, 2, 1);
}

}  // namespace

// The action numbers are those given to the buttons. 1, 2 and 3 go unchanged to clear_breaklines
// as its selector, matching the prim, sec and all buttons; an unknown number does nothing.
void celtic_panel_action(int action) {
    switch (action) {
        case 1:
        case 2:
        case 3: clear_breaklines(action); break;
        // Replaces the whole layer mask by the single bit 32, dropping whatever was shown before,
        // then falls through so that the diagram is completed and redrawn as for 7.
        case 5: show_grids = 32; [[fallthrough]];
        case 7:
            complete_knot_diagram();
            redisplay_view();
            break;
        case 6:
        case 9: copy_celtic_knot_to_Plexorum_arena(); break;
        case 8: construct_dual_tiling(); break;
        default: break;
    }
}

// Action 0 lays the regular grid and every other value the circular one. Each call starts from a
// fresh request, so nothing carries over from the previous grid except the settings themselves.
void celtic_grid_action(int action) {
    CelticGridRequest r;
    // Both branches set inner_radius explicitly, the regular grid to 0, so the radius is marked as
    // given in either case.
    r.radius_given = true;
    if (action == 0) {
        r.columns = primary_grid_ncols;
        r.rows = primary_grid_nrows;
        r.kind = CelticGridKind::Rect;
        r.inner_radius = 0;
    } else {
        r.columns = primary_grid_ncircum;
        r.rows = primary_grid_nrad;
        r.kind = CelticGridKind::Circ;
        r.inner_radius = primary_grid_innerR;
    }
    celtic_primary_grid(r);
    redisplay_view();
    // Completion follows the new grid because it has to work on the cells just laid, not on the
    // former ones.
    if (auto_complete_knot_diagram) complete_knot_diagram();
}

void add_sketch_celtic_knot_objects() {
    if (built) return;
    built = true;
    build_sketch_panel();
    title("Celtic knotting", 4, 275, 40);
    title("Show:", 4, 263, 40);
    // The box height is shared by the seven labels, 36.4 / 7 = 5.2 each, and its top, 226.6 + 36.4
    // = 263, meets the y of the title above. Adding a label means changing both y and height.
    bits(&show_grids,
         " primary grid| secondary grid| tertiary grid| breaklines| knot path centreline| knot interlace| "
         "nugatory xings",
         shown_changed, 4, 226.6, 5, 36.4);
    button("diagram", celtic_panel_action, 7, 59, 250.6, 25);
    bits(&auto_complete_knot_diagram, " auto", nullptr, 88, 250.6, 7, 7);
    title("Clear breaklines:", 59, 240.6, 4);
    button("all", celtic_panel_action, 3, 59, 230.6, 13);
    button("prim", celtic_panel_action, 1, 76, 230.6, 13);
    button("sec", celtic_panel_action, 2, 93, 230.6, 13);
    title("Apply symmetry:", 117, 259.6, 40);
    // The choice is displayed but disabled. The result is tested first because the call may give
    // no object.
    if (PanelObject* symmetry =
            add_panel_radio_with_callback(0, &celtic_symmetry, " left/right| top/bottom| C4| D4",
                                          shown_changed, kPage, 1, 117, 238.8, 5, 20.8))
        symmetry->enabled = 0;
    title("Regular grid", 4, 210.3, 40);
    bits(&gui_celtic_grid_autocreate, " auto create", nullptr, 51.18, 210.3, 8, 8);
    button("create", celtic_grid_action, 0, 33, 210.3, 16.18);
    // The slider ranges agree with the clamps in the callbacks: 1 to 6 here, and 3 to 6 for
    // ncircum below. Change both together.
    int_slider(&primary_grid_ncols, " ncols", celtic_regular_slider_changed, 4, 198.3, 1, 6);
    int_slider(&primary_grid_nrows, " nrows", celtic_regular_slider_changed, 82, 198.3, 1, 6);
    title("Circular grid", 4, 184.3, 40);
    bits(&gui_celtic_grid_autocreate_circ, " auto create", nullptr, 51.18, 184.3, 8, 8);
    button("create", celtic_grid_action, 1, 33, 184.3, 16.18);
    int_slider(&primary_grid_ncircum, " ncircum", celtic_circular_slider_changed, 4, 172.3, 3, 6);
    int_slider(&primary_grid_nrad, " nradial", celtic_circular_slider_changed, 82, 172.3, 1, 6);
    real_slider(&primary_grid_innerR, " innerR", celtic_circular_slider_changed, 4, 160.3);
    real_slider(&celtic_ring_width, " incrR", celtic_circular_slider_changed, 82, 160.3);
    button("copy to arena", celtic_panel_action, 9, 4, 64.3, 48);
    title("After copying to arena:", 4, 52.5, 60);
    bits(&celtic_copy_actions, " sradius = 0.3| scale 2| ago 15", nullptr, 4, 34.5, 30, 18);
    run_own_script("GridweaveExamples.pxs");
}
