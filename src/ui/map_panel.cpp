// The control-panel page "map" (page 20): built from the proximity map's table of
// objects when the page is first entered after a `map` command.
#include "ui/map_panel.h"

#include <cstdio>
#include <string>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "physics/proximity_map.h"
#include "render/materials.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace ui;

namespace {

// Set by the first successful build, so later entries do not add the widgets again.
bool map_page_built = false;

// Null for an index outside the table, which the button callback takes as nothing to do.
const MapPanelObject* map_object(int index) {
    const std::vector<MapPanelObject>& objects = proximity_map_panel_objects();
    return index >= 0 && index < (int)objects.size() ? &objects[(size_t)index] : nullptr;
}

// A button runs its command lines, or toggles the knot drawing mode.
void map_button_pressed(int index) {
    const MapPanelObject* o = map_object(index);
    if (!o) return;
    if (o->action == MapPanelAction::kToggleDrawingMode) {
        // 18 is 0x12, beads with cylinders, and 1 is smooth tubes. A mode other than 1 goes to
        // smooth first.
        set_knot_drawing_mode(render::knot_drawing_mode == 1 ? 18 : 1);
        prm::dirty = 1;
        post_window_redisplay(kViewWindow);
        return;
    }
    if (o->command) execute_command_string(o->command);
}

// A radio runs its format with the chosen value, or with the chosen item's number.
void map_radio_changed(int old_value, int* value) {
    if (!value || old_value == *value) return;
    for (const MapPanelObject& o : proximity_map_panel_objects()) {
        // The callback gets no table index, so the radio is recognised by the address of its
        // variable. The first match with a command wins.
        if (o.kind != MapPanelKind::kRadio || o.int_value != value || !o.command) continue;
        int argument = *value;
        // The value holds one bit per item, and the command wants the item's number: value 8 gives
        // 3. The search stops at 31 if no single bit matches.
        if (o.action == MapPanelAction::kRadioItem) {
            argument = 0;
            while (argument < 31 && (1 << argument) != *value) argument++;
        }
        char line[64];
        // The table's command serves as the format, so it may consume at most the one int given
        // here. Results over 63 characters are cut.
        std::snprintf(line, sizeof line, o.command, argument);
        execute_command_string(line);
        return;
    }
}

void build_map_page() {
    // Entering the page before the map table exists leaves the flag unset, so a later entry tries
    // again.
    if (map_page_built || !physics::map_panel_built) return;
    map_page_built = true;
    const unsigned page = kMapPanelPageMask;
    const std::vector<MapPanelObject>& objects = proximity_map_panel_objects();
    for (size_t k = 0; k < objects.size(); k++) {
        const MapPanelObject& o = objects[k];
        // A subpanel of 0 in the table means unspecified; the calls below turn it into 1.
        const unsigned subpanel = o.subpanel ? (unsigned)o.subpanel : 0u;
        switch (o.kind) {
            case MapPanelKind::kSlider:
            case MapPanelKind::kIntegerSlider:
                // Both slider kinds share this call, with the flags and the two value pointers
                // taken from the table.
                add_panel_slider(o.flags, o.value, o.int_value, o.text, redisplay_proximity_map, page, o.x,
                                 o.y, o.height, o.width, o.low, o.high);
                break;
            case MapPanelKind::kButton:
                // The button carries its table index, and map_button_pressed looks the object up
                // again on a click, so the table's order must not change once the page is built.
                add_panel_button_in_subpanel(nullptr, map_button_pressed, (int)k, o.text, "",
                                             panel_button_colour, o.x, o.y, o.width, o.height,
                                             panel_button_colour, page, subpanel ? subpanel : 1u);
                break;
            case MapPanelKind::kTitle:
                add_panel_title_in_subpanel(o.text, page, subpanel ? subpanel : 1u, o.x, o.y, o.width,
                                            o.height);
                break;
            case MapPanelKind::kRadio:
                add_panel_radio_with_callback(0, o.int_value, o.text, map_radio_changed, page,
                                              subpanel ? subpanel : 1u, o.x, o.y, o.width, o.height);
                break;
        }
    }
}

void enter_map_page(unsigned) { build_map_page(); }

}  // namespace

void register_map_panel_page() { set_panel_page_actions(kPageMap, {enter_map_page, nullptr}); }
