/*
 * Builds fourteen component rows on the control panel and ties their sliders straight to fields of
 * the component table. build_component_rows makes the widgets once; update_component_panel then
 * sorts the first fourteen components by name, relabels the titles and points each row's sliders
 * at the record it now shows. The sliders hold raw pointers into the table, so after the table
 * moves they must be bound again before use, which rebind_component_rows_if_moved does. Both
 * slider callbacks end by asking for a redraw of the view window.
 */
#include "ui/component_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/parameter_table.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "render/extras.h"
#include "ui/panel.h"
#include "ui/surface_panel.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
ComponentRow component_rows[kComponentRowCount];
}  // namespace ui

namespace {

bool rows_built = false;
// The table the rows were last bound to: a table that moved since is bound anew.
const Component* bound_table = nullptr;
// A record the rows of indices beyond the table bind to, so no slider points outside it.
Component spare_record = default_component();

// Tests against the capacity, not the count, so a row may bind to an allocated record past
// component_count. With a capacity of 10, index 9 reaches the table and index 12 gets the spare
// record.
Component& record_of(int j) {
    return j < model::component_capacity && model::component_table ? model::component_table[j] : spare_record;
}

void redisplay_view() {
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

void bind_double(PanelObject* o, double* value) {
    if (!o || !o->slider) return;
    o->slider->value = value;
    o->slider->int_value = nullptr;
    o->slider->owns_double = 0;
}

// The slider works on its own double, with int_value pointing at the integer field. own_double is
// loaded from the field here, or the slider would still hold the number of the component it was
// bound to before.
void bind_int(PanelObject* o, int32_t* value) {
    if (!o || !o->slider) return;
    PanelSlider* s = o->slider;
    s->value = &s->own_double;
    s->int_value = value;
    s->owns_double = 1;
    s->own_double = *value;
}

}  // namespace

// Each row takes three steps of 12, so row 6 has its title at 258 - 6 * 36 = 42 and its sliders at
// 30 and 18; row 7 starts again at 258 on the other subpanel. bound_table is not set here, so
// unless an update came first, the next rebind_component_rows_if_moved with an allocated table
// replaces the placeholder titles.
void build_component_rows() {
    if (rows_built) return;
    rows_built = true;
    constexpr int kLog = kSliderHorizontal | kSliderLog | kSliderDrum;
    constexpr int kLinear = kSliderHorizontal | kSliderLinear | kSliderDrum;
    double y = 258;
    for (int k = 0; k < kComponentRowCount; k++) {
        if (k == 0 || k == 7) y = 258;
        const unsigned sub = k < 7 ? 2 : 4;
        ComponentRow& row = component_rows[k];
        Component& c = record_of(k);
        row.component = k;
        row.title =
            add_panel_title_in_subpanel("01234567890 is a placeholder", kSurfPageBit, sub, 4, y, 40, 10);
        y -= 12;
        row.radius =
            add_panel_slider_in_subpanel(kLog, &c.cyl_rad, nullptr, " cyl-rad", component_row_changed,
                                         kSurfPageBit, 4, y, 10, 74, 0.1, 0.9, sub);
        row.twist = add_panel_slider_in_subpanel(kLinear, &c.twist, nullptr, " twist", component_row_changed,
                                                 kSurfPageBit, 82, y, 10, 74, -55, 55, sub);
        y -= 12;
        row.ncur =
            add_panel_slider_in_subpanel(kLinear, nullptr, &c.ncur, " ncur", component_resolution_changed,
                                         kSurfPageBit, 4, y, 10, 74, 1, 10, sub);
        row.nseg =
            add_panel_slider_in_subpanel(kLinear, nullptr, &c.nseg, " nseg", component_resolution_changed,
                                         kSurfPageBit, 82, y, 10, 74, 3, 12, sub);
        y -= 12;
    }
}

void update_component_panel() {
    if (!rows_built) return;
    struct Entry {
        std::string text;
        int component;
    };
    Entry entries[kComponentRowCount];
    for (int j = 0; j < kComponentRowCount; j++) {
        entries[j].component = j;
        if (j < model::component_count && model::component_table[j].name[0]) {
            entries[j].text = model::component_table[j].name;
        } else {
            char text[32];
            // The prefix sorts unnamed entries behind ordinary names, and the zero padding keeps
            // them in number order: #002 comes before #010. With three components named Wheel,
            // nothing and arm, the rows show 0, 2, 1, then 3 onwards. The title code below
            // recognises these entries by the same four letters, so both places must agree.
            std::snprintf(text, sizeof text, "zzzz #%03d", j);
            entries[j].text = text;
        }
    }
    // byte-wise, so upper case sorts before lower case; equal texts keep index order
    std::stable_sort(entries, entries + kComponentRowCount, [](const Entry& a, const Entry& b) {
        return std::strcmp(a.text.c_str(), b.text.c_str()) < 0;
    });
    for (int k = 0; k < kComponentRowCount; k++) {
        ComponentRow& row = component_rows[k];
        const Entry& e = entries[k];
        row.component = e.component;
        char title[64];
        if (e.text.compare(0, 4, "zzzz") != 0)
            std::snprintf(title, sizeof title, "%s   (%d)", e.text.c_str(), e.component);
        else
            std::snprintf(title, sizeof title, "component #%d", e.component);
        if (row.title && row.title->button) {
            row.title->button->label = row.title->button->label2 = title;
            row.title->relayout = 1;
        }
        Component& c = record_of(e.component);
        bind_double(row.radius, &c.cyl_rad);
        bind_double(row.twist, &c.twist);
        bind_int(row.ncur, &c.ncur);
        bind_int(row.nseg, &c.nseg);
    }
    // Remembered once the sliders point into this table, so that a later comparison of the two
    // pointers tells whether they still do.
    bound_table = model::component_table;
    redraw_control_panel();
}

void rebind_component_rows_if_moved() {
    if (rows_built && bound_table != model::component_table) update_component_panel();
}

void component_row_changed() { redisplay_view(); }

void component_resolution_changed() {
    for (int j = 0; j < 7 && j < model::component_capacity && model::component_table; j++) {
        Component& c = model::component_table[j];
        // Zero and negative counts become 1; 2 and above stay as they are.
        if (c.ncur < 2) c.ncur = 1;
        if (c.nseg > render::max_nseg) c.nseg = render::max_nseg;
        if (c.nseg < 3) c.nseg = 2;
    }
    redisplay_view();
}
