// The Braids panel section, built on a test page and driven through its buttons' and
// sliders' callbacks: the word, the raised counts and the braid it rebuilds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../printed_text.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "panel_test_support.h"
#include "ui/braids_panel.h"
#include "ui/panel.h"
#include "ui/platform.h"

namespace {

// Appends the section to the panel's object list on a page bit of its own, then looks buttons up
// by label and runs their callbacks with no window drawn. Each press changes the panel's globals
// for word, length, generators and strings, and the tests read these back together with the
// component count of the rebuilt braid. The globals outlive a test, so setup gives them known
// values after building.
constexpr unsigned kTestPage = 1u << 27;

struct BraidsPanel : ::testing::Test {
    panel_test::PanelWindow panel_window;
    int saved_graphics = 0;
    PanelObject* before = nullptr;
    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        store_test::register_commands_once();
        store_test::fresh_store(20000, 100);
        saved_graphics = core::graphics_on;
        core::graphics_on = 0;
        panel_window.open(false);
        // Remembers the last object already in the list, so that button() searches only what this
        // section adds and cannot find an equal label of another panel.
        for (PanelObject* o = first_panel_object(); o; o = o->next) before = o;
        build_braids_panel(kTestPage, 100);
        ui::braid_panel_ready = 0;
        ui::braid_panel_generators = 10;
        ui::braid_panel_strings = 3;
    }
    void TearDown() override {
        panel_window.restore();
        core::graphics_on = saved_graphics;
    }
    PanelObject* button(const std::string& label) {
        for (PanelObject* o = before ? before->next : first_panel_object(); o; o = o->next)
            if (o->button && o->button->label == label) return o;
        return nullptr;
    }
    void press(const std::string& label) {
        PanelObject* o = button(label);
        // A failed ASSERT leaves only this method, not the calling test, but it does keep the null
        // pointer from being used.
        ASSERT_NE(o, nullptr) << label;
        PrintedText out;
        o->button->callback(o->button->callback_argument);
    }
};

TEST_F(BraidsPanel, ButtonsAndRows) {
    for (const char* label : {"reset", "cheapo", "luxo", "close", "delete", "a", "k", "A", "K"})
        EXPECT_NE(button(label), nullptr) << label;
    EXPECT_EQ(button("l"), nullptr);
    EXPECT_EQ(button("a")->button->colour, ui::panel_button_colour);
}

TEST_F(BraidsPanel, AGeneratorBeyondTheStrandsRaisesThem) {
    press("a");
    EXPECT_EQ(std::string(ui::braid_panel_word), "a");
    EXPECT_EQ(model::component_count, 3);
    // With 3 strings, "c" needs a fourth, so the string count and the rebuilt braid both grow to
    // 4.
    press("c");
    EXPECT_EQ(ui::braid_panel_strings, 4);
    EXPECT_EQ(model::component_count, 4);
    press("delete");
    EXPECT_EQ(std::string(ui::braid_panel_word), "a");
}

TEST_F(BraidsPanel, TheWordHoldsAtMostTwentyTwoLetters) {
    // The 23rd press adds nothing, while the generator count has been raised from 10 to 22 along
    // with the word.
    for (int i = 0; i < 23; i++) press("b");
    EXPECT_EQ(ui::braid_panel_length, 22);
    EXPECT_EQ(ui::braid_panel_generators, 22);
}

}  // namespace
