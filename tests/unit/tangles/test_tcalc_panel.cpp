// The keypad page of the tangle calculator: the polyhedron row, the Quorvix links on
// every QUORVIX subpanel, a key and "<-- create" pushing onto the calculator's stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/panel_test_support.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"
#include "tangles/tcalc_panel.h"
#include "ui/panel.h"
#include "ui/platform.h"

using namespace tangles;

namespace {

// Builds the calculator page afresh for each test with nothing but a table record for the panel
// window, then finds buttons by page bit and row height and calls their callbacks directly. The
// tangle stack and the calculator mode are globals, so they are reset around the tests; the stack
// has to be empty at the start because pushes are counted from zero. A separate test further down
// builds the examples page and reads back which buttons ended up hidden.
struct TcalcPanel : ::testing::Test {
    panel_test::PanelWindow panel_window;
    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        store_test::register_commands_once();
        store_test::fresh_store(20000, 200);
        panel_window.open(false);
        clear_tangle_stack();
        build_tcalc_panel();
    }
    void TearDown() override {
        clear_tangle_stack();
        set_tcalc_mode(0);
        panel_window.restore();
    }
    // The height is compared exactly, with no tolerance, so callers must pass the very number the
    // page was built with. The result keeps the order of the object list, which the joined labels
    // and the indexed links rely on.
    static std::vector<PanelObject*> buttons(unsigned page, double y) {
        std::vector<PanelObject*> out;
        for (PanelObject* o = first_panel_object(); o; o = o->next)
            if (o->button && (o->page_mask & page) && o->button->y == y) out.push_back(o);
        return out;
    }
};

TEST_F(TcalcPanel, ThePolyhedronRowHasNineKeysAndNoSOrC) {
    std::string letters;
    for (PanelObject* o : buttons(1u << 14, 84.75954681666806)) letters += o->button->label;
    EXPECT_EQ(letters, " N  a  b  f  g  h  j  k  m ");
}

TEST_F(TcalcPanel, TheQuorvixLinksStandOnEverySubpanel) {
    const std::vector<PanelObject*> links = buttons(1u << 9, 4);
    ASSERT_EQ(links.size(), 3u);
    for (PanelObject* o : links) EXPECT_EQ(o->subpanel_mask, 0xffffffffu) << o->button->label;
    EXPECT_EQ(links[0]->button->label, "--> Quorvix-X");
    EXPECT_EQ(links[0]->button->callback_argument, 3);
}

TEST_F(TcalcPanel, SubpanelZeroIsTheKeypadPage) {
    // the links' targets: QUORVIX subpanel 1 << n, and for 0 (the R page's "--> TCalc")
    // the TC page itself
    show_quorvix_subpanel(2);
    EXPECT_EQ(ui::current_panel_page, 1u << 9);
    EXPECT_EQ(ui::current_panel_subpanel, 4u);
    // Zero is a special case: 1 << 0 on page bit 9 would be a QUORVIX subpanel, but page bit 14
    // comes up instead.
    show_quorvix_subpanel(0);
    EXPECT_EQ(ui::current_panel_page, 1u << 14);
    EXPECT_EQ(ui::current_panel_subpanel, 1u);
    // TearDown does not touch the current page, so the test leaves the first page up itself.
    show_panel_page(1, 1);
}

TEST_F(TcalcPanel, AKeyAndCreatePushTangles) {
    PanelObject* key = nullptr;
    for (PanelObject* o : buttons(1u << 14, 260.1114561800017))
        if (o->button->label == " 3 ") key = o;
    ASSERT_NE(key, nullptr);
    key->button->callback(key->button->callback_argument);
    EXPECT_EQ(tangle_stack_count, 1);
    // The value for "<-- create" is set by hand; the count must go from 1 to 2, so the new tangle
    // is added to the key's and does not replace it.
    tcalc_panel_integer = 0;
    create_integer_tangle();
    EXPECT_EQ(tangle_stack_count, 2);
}

}  // namespace

#include <cstdio>

#include "core/home.h"
#include "tangles/quorvix_panels.h"
#include "temp_folder.h"

namespace {

// The examples page shows the button of an example whose knot file is on the read path
// and hides the others.
TEST(QuorvixExamplesPage, ShowsTheButtonsOfFilesOnTheReadPath) {
    if (platform_ready()) GTEST_SKIP() << "this test runs without a display";
    store_test::register_commands_once();
    store_test::fresh_store(2000, 50);
    panel_test::PanelWindow panel_window;
    panel_window.open(false);
    TempFolder folder;
    std::FILE* f = std::fopen(folder.file("neigh016-333.k").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Buttons are hidden or shown while the page is built: the old path is back before the loop
    // below reads the flags.
    const std::vector<std::string> read_path = core::read_path;
    core::read_path.insert(core::read_path.begin(), folder.string());
    const int graphics = core::graphics_on;
    core::graphics_on = 1;
    build_quorvix_examples_panel();
    core::graphics_on = graphics;
    core::read_path = read_path;
    int shown = 0, hidden = 0;
    for (PanelObject* o = first_panel_object(); o; o = o->next) {
        // 16 is 1 << 4. The mask must match exactly, so an object that stands on every subpanel is
        // not counted.
        if (!o->button || !(o->page_mask & (1u << 9)) || o->subpanel_mask != 16u) continue;
        if (o->button->label == "016-333") EXPECT_FALSE(o->hidden);
        if (o->button->label == "099") EXPECT_TRUE(o->hidden);  // no such file anywhere
        (o->hidden ? hidden : shown)++;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
    panel_window.restore();
    store_test::fresh_store();
}

}  // namespace
