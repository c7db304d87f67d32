// A command window that exists only in the window table: the console takes printed
// text and the editor shows its line, with no display (every GLUT call of the platform
// layer is then a no-op), so the callbacks GLUT would call can be driven directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "ui/console.h"
#include "ui/platform.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

namespace console_test {

struct HeadlessCommandWindow : ::testing::Test {
    WindowRecord saved_record;
    int saved_graphics = 0;
    void SetUp() override {
        saved_record = ui::window_table[kCommandWindow];
        saved_graphics = core::graphics_on;
        // a test of real windows in the same process may have opened GLUT already
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        // with graphics on, printed text takes the command window's road
        core::graphics_on = 1;
        reset_parameters();
        prm::verbose = 0;
        ui::window_table[kCommandWindow].id = 7;
        ui::window_table[kCommandWindow].open = 1;
        ui::console_active = 1;
        ui::console_column_mode = 0;
        set_printed_text_sink(console_print);  // as the windows' registration does at start-up
        set_prompt_text("Plexorum> ");
        clear_console();
    }
    void TearDown() override {
        ui::window_table[kCommandWindow] = saved_record;
        core::graphics_on = saved_graphics;
        ui::console_column_mode = 0;
        clear_console();
    }
};

// The rows from `back` rows ago down to the current row, one text per row.
inline std::string rows_from(int back) {
    std::string s;
    for (int k = back; k >= 0; k--) s += std::string(console_row_text(k)) + "\n";
    return s;
}

}  // namespace console_test
