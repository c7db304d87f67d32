// The control panel window of the panel tests: 428 x 825 pixels over 160 panel units
// across, as the panel opens on a large screen; the record and the active flag are
// saved by open and put back by restore.
#pragma once

#include "ui/window_activity.h"
#include "ui/windows.h"

namespace panel_test {

struct PanelWindow {
    WindowRecord saved_record;
    int saved_active = 0;

    void open(bool with_units_per_pixel) {
        saved_record = ui::window_table[kPanelWindow];
        saved_active = ui::control_panel_active;
        ui::control_panel_active = 1;
        WindowRecord& w = ui::window_table[kPanelWindow];
        w.width = 428, w.height = 825;
        w.ortho_min_x = w.ortho_min_y = 0;
        w.ortho_max_x = 160, w.ortho_max_y = 825 * 160.0 / 428;
        if (with_units_per_pixel)
            w.units_per_pixel_x = 160.0 / 428, w.units_per_pixel_y = w.ortho_max_y / 825;
    }
    void restore() const {
        ui::window_table[kPanelWindow] = saved_record;
        ui::control_panel_active = saved_active;
    }
};

}  // namespace panel_test
