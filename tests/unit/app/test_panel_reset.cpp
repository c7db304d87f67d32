// `reset` and the control panel: the idle loop draws the panel again, and both the
// full reset and `reset sliders` bring every slider's knob to its bound value.
#include <gtest/gtest.h>

#include "app/reset.h"
#include "core/parameters.h"
#include "model/store_test_support.h"
#include "ui/panel.h"
#include "ui/window_activity.h"

using namespace store_test;

namespace {

TEST(PanelReset, IdleDrawingAndSliderKnobs) {
    register_commands_once();
    fresh_store();
    const int saved_active = ui::control_panel_active;
    ui::control_panel_active = 1;
    static double value = 0.5;
    PanelObject* o = add_panel_slider(kSliderHorizontal | kSliderLinear, &value, nullptr, "v", nullptr,
                                      kPanelNoPage, 0, 0, 10, 152, 0, 1);
    ASSERT_NE(o, nullptr);
    for (const char* option : {"", "sliders"}) {
        SCOPED_TRACE(option);
        ui::idle_draws_control_panel = 0;
        value = 0.25;  // set from outside: the knob stays until the panel is redrawn
        ASSERT_DOUBLE_EQ(o->slider->t, *option ? 0.75 : 0.5);
        output_of([option] { reset_program_state(option); });
        EXPECT_DOUBLE_EQ(o->slider->t, 0.25);
        if (!*option) {
            EXPECT_EQ(ui::idle_draws_control_panel, 1);
        }
        value = 0.75;
        update_slider_knob(o->slider);
    }
    ui::control_panel_active = saved_active;
    fresh_store();
}

}  // namespace
