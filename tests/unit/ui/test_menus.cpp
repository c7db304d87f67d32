// The pop-up menus through the fake window system: the tree, where it hangs, and what
// the values of the "Control Panel" entries show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fake_windows.h"
#include "ui/menus.h"
#include "ui/panel.h"

using fake_windows::FakeWindows;

namespace {

TEST(MenuValues, PagesAndSubpanels) {
    struct Case {
        int value, page;
        unsigned subpanel;
    } cases[] = {{309, 9, 8}, {119, 19, 2}, {209, 9, 4}, {0, 0, 1}, {23, 23, 1}};
    for (const Case& c : cases) {
        int page = -1;
        unsigned subpanel = 0;
        menu_value_page(c.value, &page, &subpanel);
        EXPECT_EQ(page, c.page) << c.value;
        EXPECT_EQ(subpanel, c.subpanel) << c.value;
    }
}

struct Menus : FakeWindows {};

// Built once: the later registration of a companion adds no "Extras" menu.
TEST_F(Menus, TheTreeHangsOnThePanelAndTheCommandWindow) {
    open(kPanelWindow, fake_windows::kPanelId, {900, 15, 300, 600}, "control");
    open(kCommandWindow, fake_windows::kCommandId, {0, 700, 800, 200}, "command");
    ui::panel_memo_enabled = 0;
    init_menus();
    ASSERT_FALSE(fake.menus.empty());
    const FakeMenu& root = fake.menus.rbegin()->second;
    std::vector<std::string> labels;
    for (const auto& [label, value] : root.entries) labels.push_back(label);
    const std::vector<std::string> expected = {"Window Layout", "Control Panel", "WWW",
                                               "YouTube",       "Manuals",       "Create Local",
                                               "Lua",           "reset all",     "exit"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(root.attached_to, (std::vector<int>{fake_windows::kPanelId, fake_windows::kCommandId}));
    // the Control Panel menu: Quorvix-X and DNA Looping, the memo entry while the memo is off
    const int pages = -root.entries[1].second - kFakeSubMenuBase;
    bool quorvix = false, dna = false, memo = false, map = false;
    for (const auto& [label, value] : fake.menus[pages].entries) {
        quorvix |= label == "Quorvix-X" && value == 309;
        dna |= label == "DNA Looping" && value == 119;
        memo |= label == "Remember Control Panel Settings" && value == -1024;
        map |= label == "Proximity Maps";
    }
    EXPECT_TRUE(quorvix && dna && memo);
    // no `map' command has run
    EXPECT_FALSE(map);
    const size_t count = fake.menus.size();
    store_test::run("menu Facetmill");
    init_menus();
    EXPECT_EQ(fake.menus.size(), count);
}

// After a `map' command the Control Panel menu offers the map page, before DNA Looping.
TEST_F(Menus, AMapCommandAddsTheMapPage) {
    open(kPanelWindow, fake_windows::kPanelId, {900, 15, 300, 600}, "control");
    store_test::run("map heatmap 0");
    init_menus();
    const FakeMenu& root = fake.menus.rbegin()->second;
    const int pages = -root.entries[1].second - kFakeSubMenuBase;
    std::vector<std::string> labels;
    for (const auto& [label, value] : fake.menus[pages].entries) {
        labels.push_back(label);
        if (label == "Proximity Maps") {
            EXPECT_EQ(value, 20);
        }
    }
    const auto map = std::find(labels.begin(), labels.end(), "Proximity Maps");
    ASSERT_NE(map, labels.end());
    EXPECT_EQ(*(map + 1), "DNA Looping");
}

}  // namespace
