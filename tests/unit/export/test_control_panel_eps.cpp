// The control panel as an EPS picture: text sizes and value texts, and the file written
// for a small page (escaped labels, the height range, the showpage switch).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../printed_text.h"
#include "../temp_folder.h"
#include "../ui/panel_test_support.h"
#include "core/files.h"
#include "core/home.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "export/control_panel_eps.h"
#include "ui/panel.h"
#include "ui/platform.h"

namespace {

// Checks the number and text formatting of the control panel picture directly, then writes whole
// pictures from a few widgets and searches the resulting text. The picture tests share a fixture
// that opens a panel window, points the resource folder at a temporary folder with a one-line
// prolog, and puts the changed globals back afterwards. Widgets must be added and their page shown
// before the writer is called, since it draws from the panel's present state.
TEST(ControlPanelEps, TextSizes) {
    const double usual = 160.0 / 428;
    const struct {
        double height, units_per_pixel;
        int size;
    } rows[] = {{10, usual, 7}, {6.857, usual, 4}, {20, usual, 9},
                {3, usual, 0},  {10, 0, 7},        {10, usual * 2, 2}};
    // A scale of 0 gives the same 7 as the usual scale, and a height of 3 goes down to size 0,
    // where the button sizes below still give 3 for a height of 1.
    for (const auto& r : rows)
        EXPECT_EQ(control_panel_eps_text_size(r.height, r.units_per_pixel), r.size) << r.height;
    EXPECT_EQ(control_panel_eps_button_text_size(10), 6);
    EXPECT_EQ(control_panel_eps_button_text_size(6.494975372680712), 4);
    EXPECT_EQ(control_panel_eps_button_text_size(1), 3);
}

TEST(ControlPanelEps, ValueTexts) {
    const struct {
        double v;
        const char* text;
    } rows[] = {{0, "  0.0000"},   {1.5, "    1.50"},  {-2, "    -2.00"},
                {360, "     360"}, {0.02, "  0.0200"}, {123456, "  123456"}};
    // Small values get four decimals, 1.5 and -2 two, and 360 and 123456 none. The minus sign does
    // not take the place of a space: "-2.00" keeps the four spaces of "1.50" and is one character
    // longer.
    for (const auto& r : rows) EXPECT_EQ(control_panel_eps_value_text(r.v), r.text) << r.v;
}

struct PanelPicture : ::testing::Test {
    panel_test::PanelWindow panel_window;
    TempFolder folder;
    std::string saved_resources, printed;
    std::vector<std::string> saved_write_path;
    static constexpr unsigned kPage = 1u << 28;
    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        panel_window.open(true);
        saved_resources = core::resource_folder;
        saved_write_path = core::write_path;
        core::write_path = {"."};  // an absolute name is looked up along a path that is not empty
        core::resource_folder = folder.string();
        std::ofstream(folder.file("control_panel_header")) << "% the prolog\n";
    }
    void TearDown() override {
        panel_window.restore();
        core::resource_folder = saved_resources;
        core::write_path = saved_write_path;
        prm::badEPSF = 0;
    }
    // Writes the picture and returns the text of the file. A bound of nullopt leaves that side of
    // the height range open.
    std::string write(const char* name, std::optional<int> y0, std::optional<int> y1) {
        PrintedText out;
        write_control_panel_picture(folder.file(name).c_str(), y0, y1);
        printed = out.text();
        const std::string given = name;
        // Follows the writer's naming: "upper.EPS" is kept as it is, while "pic" becomes
        // "pic.eps".
        const bool has_ending = given.size() > 4 && (given.ends_with(".eps") || given.ends_with(".EPS"));
        std::ifstream in(folder.file(has_ending ? given : given + ".eps"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PanelPicture, ObjectsInTheRangeWithEscapedLabels) {
    // The widgets are given the addresses of these two variables; being static, they still exist
    // when TearDown restores the panel after the test body has ended.
    static double value = 1.5;
    static int choice = 2;
    add_panel_slider(0x82, &value, nullptr, " a(b)\\c", nullptr, kPage, 4, 100, 10, 150, 0, 3);
    new_panel_button(nullptr, nullptr, 0, "low (", nullptr, 0xff778899, 4, 20, 22, 10, 0xff778899, kPage);
    add_panel_radio(0, &choice, " x| y", kPage, 4, 150, 6.857, 13.714);
    show_panel_page(kPage, 1);
    const std::string all = write("pic", std::nullopt, std::nullopt);
    EXPECT_EQ(all.rfind("%!PS-Adobe-2.0 EPSF-2.0", 0), 0u) << printed;
    EXPECT_NE(all.find("% the prolog"), std::string::npos);
    // In a PostScript string, parentheses and backslashes need a backslash before them, or the
    // string could end early. Size 7 is what TextSizes expects for a height of 10.
    EXPECT_NE(all.find("7 setfontsize ( a\\(b\\)\\\\c) show"), std::string::npos) << all;
    EXPECT_NE(all.find("(    1.50) show"), std::string::npos);
    EXPECT_NE(all.find("(low \\() show"), std::string::npos);
    // the second item of the radio is chosen: one filled circle
    EXPECT_NE(all.find("drawcircle"), std::string::npos);
    EXPECT_NE(all.find("\n\nshowpage\n"), std::string::npos);
    // from y 50 up the button is left out; with badEPSF no showpage
    prm::badEPSF = 1;
    const std::string upper = write("upper.EPS", 50, std::nullopt);
    EXPECT_EQ(upper.find("(low \\() show"), std::string::npos);
    EXPECT_NE(upper.find("a\\(b"), std::string::npos);
    EXPECT_EQ(upper.find("showpage"), std::string::npos);
    // between 90 and 120 only the slider
    const std::string middle = write("middle", 90, 120);
    EXPECT_NE(middle.find("a\\(b"), std::string::npos);
    // The open circle belongs to the radio at y 150, above the range; the button at y 20 lies
    // below it.
    EXPECT_EQ(middle.find("drawopencircle"), std::string::npos);
}

TEST_F(PanelPicture, NothingWhileThePanelIsInactive) {
    ui::control_panel_active = 0;
    PrintedText out;
    write_control_panel_picture(folder.file("none").c_str(), std::nullopt, std::nullopt);
    // The writer must return before it creates the file, so not even an empty one is left.
    EXPECT_FALSE(std::ifstream(folder.file("none.eps")).good());
}

}  // namespace
