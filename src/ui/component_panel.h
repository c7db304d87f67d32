// The component rows of the SURF page: fourteen rows, each a title and four sliders
// (tube radius, twist, rings per segment, sides) bound to one component's record.
// Rows 0-6 stand on subpanel 2, rows 7-13 on subpanel 4. Named components come first
// in name order (byte-wise), the others follow in index order.
#pragma once

struct PanelObject;

constexpr int kComponentRowCount = 14;

struct ComponentRow {
    PanelObject* title = nullptr;
    PanelObject* radius = nullptr;  // " cyl-rad"
    PanelObject* twist = nullptr;   // " twist"
    PanelObject* ncur = nullptr;    // " ncur"
    PanelObject* nseg = nullptr;    // " nseg"
    int component = 0;              // the component shown
};
namespace ui {
extern ComponentRow component_rows[kComponentRowCount];
}  // namespace ui

// Makes the rows on the SURF page (once; the surface page's builder calls it).
void build_component_rows();
// Sorts the first components by name, relabels and rebinds the panel's component
// rows and redraws the panel; nothing before the rows exist.
void update_component_panel();
// Binds the rows anew when the component table moved since they were bound (a growth
// of the table that no edit followed); the SURF page's entry calls it.
void rebind_component_rows_if_moved();
// The rows' slider callbacks: a radius or twist changed; a ring or side count changed
// (the counts of the first seven components are kept in their ranges).
void component_row_changed();
void component_resolution_changed();
