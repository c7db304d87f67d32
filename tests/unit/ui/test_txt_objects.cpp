// Text objects without a display: a glyph-width table in place of the GLUT fonts, a
// recording sink in place of GL, a clock the tests set, and an 800 x 600 view window
// that exists only in the window table. The `txt` command runs with graphics on (it
// does nothing without), which the platform layer turns into no-ops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"
#include "ui/txt_objects.h"
#include "ui/windows.h"

namespace {

double now_value = 100;
double test_clock() { return now_value; }

// "M" is 10 pixels wide, every other glyph 6: margins 5 left, right and bottom, 12.5 on top.
int glyph_widths(void*, const char* text) {
    int w = 0;
    for (const char* p = text; *p; p++) w += *p == 'M' ? 10 : 6;
    return w;
}

struct DrawnText {
    std::string text;
    double x, y, z;
};
std::vector<DrawnText> drawn;
std::vector<std::vector<double>> colours_sent;
std::vector<std::vector<double>> quads;

void sink_begin(int, int) {}
void sink_end() {}
void sink_colour(const double* c) { colours_sent.push_back({c[0], c[1], c[2], c[3]}); }
void sink_text(void*, const char* t, double x, double y, double z) { drawn.push_back({t, x, y, z}); }
void sink_quad(double x0, double y0, double x1, double y1, double z) { quads.push_back({x0, y0, x1, y1, z}); }

// The buttons' command: `probe N` adds N to the count and notes `silent`.
double probe_count = 0;
int probe_silent = -1;
COMMAND_HANDLER(probe_command) {
    probe_count += doubles[0];
    probe_silent = prm::silent;
}

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class TxtObjects : public ::testing::Test {
  protected:
    WindowRecord saved_view;
    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        store_test::register_commands_once();
        store_test::fresh_store();
        register_command("probe", probe_command);
        probe_count = 0;
        saved_view = ui::window_table[kViewWindow];
        ui::window_table[kViewWindow].width = 800;
        ui::window_table[kViewWindow].height = 600;
        ui::txt_graphics = {glyph_widths, sink_begin, sink_end, sink_colour, sink_text, sink_quad};
        ui::txt_clock = test_clock;
        now_value = 100;
        reset_txt_objects();
        ui::txt_off = 0;
        core::graphics_on = 1;
        // model (x, y, z) lands at window (400 + 400 x, 300 + 300 y, (z + 1) / 2)
        std::copy(kIdentity, kIdentity + 16, render::saved_modelview);
        std::copy(kIdentity, kIdentity + 16, render::saved_projection);
        const int viewport[4] = {0, 0, 800, 600};
        std::copy(viewport, viewport + 4, render::saved_viewport);
        render::view_matrices_stale = 0;
        drawn.clear();
        colours_sent.clear();
        quads.clear();
    }
    void TearDown() override {
        core::graphics_on = 0;
        reset_txt_objects();
        ui::txt_settings_stack.clear();
        ui::txt_graphics = default_txt_graphics();
        ui::window_table[kViewWindow] = saved_view;
        store_test::fresh_store();
    }
    static std::string txt(const std::string& line) {
        PrintedText out;
        execute_command_string(("txt " + line).c_str());
        return out.text();
    }
    static TxtObject& last() { return ui::txt_objects.back(); }
};

// ---- placement

TEST_F(TxtObjects, PlacementWordsFollowThePreviousObject) {
    struct Step {
        const char* line;  // after "txt "
        double x, y, hfrac, vfrac;
    };
    // "hello" is 30 pixels wide, "ab" 12; 2 x left margin + hspace = 15
    const Step steps[] = {
        {"10 -30 hello", 10, -30, 0, 1},  // from the top edge
        {"-40 100 ab", -40, 100, 1, 0},   // from the right edge
        {"c a ab", 0, 75, 0.5, 0},        // centred, one line skip lower
        {"c-20 c30 ab", -20, 30, 0.5, 0.5},
        // right of the previous, two line skips lower, which is below 0: from the top
        {"r a2 ab", -20 + 12 + 15, -20, 0, 1},
        {"l 7 hello", -20 + 12 + 15 - 30 - 15, 7, 1, 0},  // left of it, past the left edge
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        txt(s.line);
        EXPECT_DOUBLE_EQ(last().position.x, s.x);
        EXPECT_DOUBLE_EQ(last().position.y, s.y);
        EXPECT_DOUBLE_EQ(last().horizontal_fraction, s.hfrac);
        EXPECT_DOUBLE_EQ(last().vertical_fraction, s.vfrac);
    }
}

TEST_F(TxtObjects, AlignmentDecidesWhichWidthStepsAndShiftsTheText) {
    txt("right");
    txt("100 50 hello");
    EXPECT_DOUBLE_EQ(last().offset.x, -30);
    txt("r 50 ab");  // right aligned: this object's width
    EXPECT_DOUBLE_EQ(last().position.x, 100 + 12 + 15);
    txt("centre");
    txt("0 0 hello");
    EXPECT_DOUBLE_EQ(last().offset.x, -15);
    const std::string out = txt("r 0 ab");
    EXPECT_NE(out.find("option `r' not available for centre aligned txt objects"), std::string::npos) << out;
    EXPECT_DOUBLE_EQ(last().position.x, 0);  // the given x kept
}

TEST_F(TxtObjects, KeepPlacementAndTheOneShotNextLine) {
    txt("0 k ab");
    EXPECT_DOUBLE_EQ(last().position.y, 30);  // none below 50
    txt("0 k ab");
    EXPECT_DOUBLE_EQ(last().position.y, 55);  // the highest (30) plus 25
    txt("set ypos -40");
    txt("0 a ab");
    EXPECT_DOUBLE_EQ(last().position.y, -40);
    EXPECT_DOUBLE_EQ(last().vertical_fraction, 1);
    txt("0 a ab");  // the one shot is used up
    EXPECT_DOUBLE_EQ(last().position.y, -65);
}

TEST_F(TxtObjects, FixedWidthCentresTheTextAndQuotesAreDropped) {
    txt("phantom MMMMMM");  // 60 pixels
    txt("0 0 'ab'");
    EXPECT_EQ(last().s, "ab");
    EXPECT_EQ(last().width, 60);
    EXPECT_DOUBLE_EQ(last().centring_shift, 24);
    txt("phantom");
    txt("0 0 ''");  // two characters: kept as written
    EXPECT_EQ(last().s, "''");
    EXPECT_EQ(last().width, 12);
}

TEST_F(TxtObjects, BadAnchorsCreateNothing) {
    const std::string out = txt("bead -1 x") + txt("bcomp 100000 x");
    EXPECT_NE(out.find("illegal value for bead number"), std::string::npos) << out;
    EXPECT_NE(out.find("illegal value for component number"), std::string::npos) << out;
    EXPECT_TRUE(ui::txt_objects.empty());
}

TEST_F(TxtObjects, ClobberReplacesAnObjectAtTheSamePlace) {
    txt("10 10 one");
    txt("10 10 two");
    EXPECT_EQ(ui::txt_objects.size(), 2u);
    txt("clobber 1");
    txt("10 10 three");
    ASSERT_EQ(ui::txt_objects.size(), 2u);
    EXPECT_EQ(ui::txt_objects.front().s, "two");
    EXPECT_EQ(last().s, "three");
}

// ---- clicks

TEST_F(TxtObjects, APressAndReleaseOnTheSameButtonRunsItsLine) {
    txt("100 100 go \"probe 1\"");    // box 95 < x < 135, 95 < up < 112.5
    txt("100 100 two \"probe 10\"");  // overlaps: the first in the list wins
    txt("300 100 far \"probe 100\"");
    const int y = 600 - 100;  // y counted from the top
    EXPECT_TRUE(txt_click(0, 0, 110, y));
    EXPECT_TRUE(txt_click(0, 1, 110, y));
    EXPECT_DOUBLE_EQ(probe_count, 1);
    // pressed on one, released on another: nothing fires, the release is not taken
    EXPECT_TRUE(txt_click(0, 0, 110, y));
    EXPECT_FALSE(txt_click(0, 1, 310, y));
    EXPECT_FALSE(txt_click(0, 1, 110, y));
    EXPECT_DOUBLE_EQ(probe_count, 1);
    // the box edges are outside
    EXPECT_FALSE(txt_click(0, 0, 95, y));
    EXPECT_FALSE(txt_click(0, 0, 110, 600 - 112.5));
    // hidden, or the overlay off: the click goes on to the navigation
    txt("group all off");
    EXPECT_FALSE(txt_click(0, 0, 110, y));
    txt("group all on");
    txt("off");
    EXPECT_FALSE(txt_click(0, 0, 110, y));
}

TEST_F(TxtObjects, ButtonsMeasuredFromTheEdgesAndLabelsTakeNoClicks) {
    txt("-100 -50 go \"probe 1\"");  // anchored at (700, 550)
    txt("10 10 label x");            // a one-character command makes a label
    EXPECT_TRUE(txt_click(0, 0, 710, 600 - 555));
    EXPECT_TRUE(txt_click(0, 1, 710, 600 - 555));
    EXPECT_DOUBLE_EQ(probe_count, 1);
    EXPECT_FALSE(txt_click(0, 0, 15, 600 - 15));
    EXPECT_FALSE(last().has_command);
}

TEST_F(TxtObjects, ClickExecAndSelectableGroups) {
    txt("select on");
    txt("group g");
    txt("0 0 one \"probe 1\"");
    txt("0 a two \"probe 2\"");
    txt("click two g");
    EXPECT_DOUBLE_EQ(probe_count, 2);
    EXPECT_TRUE(last().flags & kTxtSelected);
    txt("exec one");
    EXPECT_DOUBLE_EQ(probe_count, 3);
    EXPECT_TRUE(ui::txt_objects.front().flags & kTxtSelected);
    EXPECT_FALSE(last().flags & kTxtSelected);
    const std::string out = txt("click nothing");
    EXPECT_NE(out.find("no button with label `nothing' in group "), std::string::npos) << out;
    EXPECT_NE(txt("exec").find("wrong number of arguments"), std::string::npos);
}

TEST_F(TxtObjects, ASilentButtonRunsWithSilentSetAndRestoresIt) {
    txt("silent 1");
    txt("0 0 go \"probe 1\"");
    txt("silent 0");
    txt("0 0 loud \"probe 1\"");
    prm::silent = 0;  // (the txt helper prints silently)
    click_txt_button("go");
    EXPECT_EQ(probe_silent, 1);
    EXPECT_EQ(prm::silent, 0);
    click_txt_button("loud");
    EXPECT_EQ(probe_silent, 0);
}

// ---- the overlay: expiry, waking, anchors and colours

TEST_F(TxtObjects, ExpiredObjectsGoAtTheNextFrameAndSleepersWaitForTheirTime) {
    txt("expire 2");
    txt("0 0 brief");
    txt("expire 1000");
    txt("awake 3");
    txt("0 0 late");
    draw_txt_overlay();
    EXPECT_EQ(ui::txt_objects.size(), 2u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "brief");
    now_value += 3.5;
    drawn.clear();
    draw_txt_overlay();
    ASSERT_EQ(ui::txt_objects.size(), 1u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "late");
}

TEST_F(TxtObjects, AutoHideHidesEverythingAfterItsDelayWithoutMouseActivity) {
    txt("hide 2");
    txt("0 0 a");
    txt("autohide on");
    now_value += 1;
    draw_txt_overlay();
    EXPECT_EQ(drawn.size(), 1u);
    now_value += 1.5;
    drawn.clear();
    draw_txt_overlay();
    EXPECT_TRUE(drawn.empty());
    note_view_mouse_activity(1, 1);
    draw_txt_overlay();
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(TxtObjects, HideallChangesExistingObjectsOtherHideWordsOnlyLaterOnes) {
    txt("0 0 a");
    txt("hideal 9");
    EXPECT_DOUBLE_EQ(last().hide_delay, 5.2);
    EXPECT_DOUBLE_EQ(ui::txt_settings.hide_delay, 9);
    txt("hideall 3");
    EXPECT_DOUBLE_EQ(last().hide_delay, 3);
}

TEST_F(TxtObjects, AnchorsOnTheLinkFollowItAndVanishWhileInvalid) {
    store_test::add_component({{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}}, true);
    txt("bead 3.5 b");  // half way from the last bead back to the first
    txt("bcomp 0 f");
    txt("ecomp 0 e");
    txt("0.25 0 0 p");
    txt("bead 7 gone");  // no such bead yet
    draw_txt_overlay();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_DOUBLE_EQ(drawn[0].x, 400);
    EXPECT_DOUBLE_EQ(drawn[0].y, 300 + 300 * 0.25);
    EXPECT_DOUBLE_EQ(drawn[1].x, 400);
    EXPECT_DOUBLE_EQ(drawn[2].y, 450);
    EXPECT_DOUBLE_EQ(drawn[3].x, 500);
    EXPECT_DOUBLE_EQ(drawn[3].z, 0.5);
    EXPECT_EQ(ui::txt_objects.size(), 5u);
    // the link moves: the label moves with it
    model::bead_positions[3] = Point{0.5, 0.5, 0};
    drawn.clear();
    draw_txt_overlay();
    EXPECT_DOUBLE_EQ(drawn[0].x, 500);
}

TEST_F(TxtObjects, ColoursAreSentOnlyWhenTheyChange) {
    txt("fill on");
    txt("0 0 a");
    txt("0 a b");
    txt("fill off");
    txt("colour 1 0 0 0.5");
    txt("0 a c");
    draw_txt_overlay();
    // white, fill, white, fill, red: the repeated fill colour after white is sent again
    ASSERT_EQ(colours_sent.size(), 5u);
    EXPECT_EQ(colours_sent[4], (std::vector<double>{1, 0, 0, 0.5}));
    ASSERT_EQ(quads.size(), 2u);
    // the box: margins around the text, just behind it
    EXPECT_EQ(quads[0], (std::vector<double>{-5, -5, 6 + 5, 12.5, 0.05 + 0.01}));
    drawn.clear();
    txt("off");
    draw_txt_overlay();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(TxtObjects, ATimerShowsTheTimeSinceItWasMade) {
    txt("0 0 TIMER");
    now_value += 12.5;
    draw_txt_overlay();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "for 12.50 seconds");
}

// ---- deleting, groups and settings

TEST_F(TxtObjects, DeletingByPositionTextGroupAndTemporaryFlag) {
    txt("group a");
    txt("0 0 first");
    txt("0 0 second");
    txt("group b");
    txt("0 0 third");
    txt("0 0 fourth");
    txt("0 0 fifth");
    txt("delete first");
    txt("delete match thi");
    txt("delete fou");
    EXPECT_EQ(ui::txt_objects.front().s, "second");
    EXPECT_EQ(ui::txt_objects.size(), 2u);
    txt("delete group a");
    ASSERT_EQ(ui::txt_objects.size(), 1u);
    last().flags |= kTxtTemporary;
    reset_after_edit();
    EXPECT_TRUE(ui::txt_objects.empty());
}

TEST_F(TxtObjects, PushAndPopTheSettings) {
    txt("push");
    txt("group x");
    txt("colour 0 1 0");
    txt("font 6");
    txt("pop");
    EXPECT_EQ(ui::txt_settings.group, "0");
    EXPECT_DOUBLE_EQ(ui::txt_settings.colour[0], 1);
    EXPECT_NE(txt("pop").find("nothing to pop"), std::string::npos);
    EXPECT_EQ(ui::txt_settings.group, "0");
}

TEST_F(TxtObjects, BadWordsReportAndChangeNothing) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"init now", "unknown option `init'"},      {"nonsense", "unknown option `nonsense'"},
        {"colour", "wrong number of arguments"},    {"colour 1 1 1 1 1", "wrong number of arguments"},
        {"awake later", "unknown option `later'"},  {"font 9", "invalid number, use from 0 to 6"},
        {"enable boxes", "unknown option `boxes'"}, {"set name", ""},  // no objects: nothing at all
    };
    txt("0 0 keep");
    const TxtSettings before = ui::txt_settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = txt(c.line);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(ui::txt_objects.size(), 1u);
        EXPECT_EQ(ui::txt_settings.group, before.group);
        EXPECT_EQ(ui::txt_settings.font, before.font);
        EXPECT_DOUBLE_EQ(ui::txt_settings.awake_delay, before.awake_delay);
    }
}

TEST_F(TxtObjects, ListingsAndReplacement) {
    txt("10 -30 hello");
    txt("0 0 go \"echo hi\"");
    EXPECT_EQ(txt("list"),
              "1/0: >hello< (10.000000, -30.000000, 0.050000) 2 30 1.00 ><\n"
              "2/0: >go< (0.000000, 0.000000, 0.050000) 2 12 0.00 >echo hi<\n");
    EXPECT_EQ(txt("buttons"), "go|echo hi\n");
    txt("replace go stop \"echo bye\"");
    EXPECT_EQ(txt("buttons"), "stop|echo bye\n");
    EXPECT_EQ(last().width, 24);
    EXPECT_EQ(txt("replace none x y"), "no button found with label `none'\n");
}

// `txt set WHAT` on the last object: each word and its shortest forms.
TEST_F(TxtObjects, SetWordsChangeTheLastObject) {
    replace_heap_string(&model::knot_name, "trefoil");
    struct Case {
        const char* line;  // after "txt "
        const char* text;  // the last object's text afterwards
        bool selected;
    } cases[] = {
        {"set name", "trefoil", false},
        {"set n", "trefoil", false},
        {"set sel", "x", true},
        {"set PX", "Plexorum Version", false},  // the start of the build line
        {"set P", "Plexorum Version", false},
        {"set px", "x", false},  // letter case counts
        {"set other", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        reset_txt_objects();
        txt("10 10 x");
        txt(c.line);
        ASSERT_EQ(ui::txt_objects.size(), 1u);
        EXPECT_EQ(std::string(last().text()).compare(0, std::strlen(c.text), c.text), 0) << last().text();
        EXPECT_EQ((last().flags & kTxtSelected) != 0, c.selected);
    }
    replace_heap_string(&model::knot_name, nullptr);
}

TEST_F(TxtObjects, NothingWithoutGraphics) {
    core::graphics_on = 0;
    EXPECT_EQ(txt("list"), "");
    txt("10 10 x");
    EXPECT_TRUE(ui::txt_objects.empty());
}

TEST_F(TxtObjects, ResetRestoresTheDefaults) {
    txt("on");
    txt("group g");
    txt("hspace 9");
    txt("0 0 x");
    execute_command_string("reset");
    EXPECT_TRUE(ui::txt_objects.empty());
    EXPECT_EQ(ui::txt_off, 1);
    EXPECT_EQ(ui::txt_settings.group, "0");
    EXPECT_DOUBLE_EQ(ui::txt_hspace, 5);
    EXPECT_DOUBLE_EQ(prm::tg1offset, 2);
    txt("0 0 x");
    EXPECT_EQ(last().id, 1);  // the id counter starts again
    // the tangle page with its second subpanel keeps the tangle labels further out
    const unsigned saved_page = ui::current_panel_page, saved_subpanel = ui::current_panel_subpanel;
    ui::current_panel_page = 1u << 14;
    ui::current_panel_subpanel = 2;
    execute_command_string("reset");
    EXPECT_DOUBLE_EQ(prm::tg1offset, 6);
    ui::current_panel_page = saved_page;
    ui::current_panel_subpanel = saved_subpanel;
}

TEST_F(TxtObjects, LabelsFromAFileOneLineBelowTheOther) {
    char name[] = "/tmp/pxtxtXXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string text = "first\nsecond\n" + std::string(120, 'x');
    ASSERT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
    if (core::read_path.empty()) core::read_path.push_back(".");
    const std::string out = txt(std::string("10 100 file ") + name);
    unlink(name);
    ASSERT_EQ(ui::txt_objects.size(), 4u) << out;  // the long line continues as a further label
    auto it = ui::txt_objects.begin();
    EXPECT_EQ(it->s, "first");
    EXPECT_EQ((++it)->s, "second");
    EXPECT_DOUBLE_EQ(it->position.y, 75);
    EXPECT_EQ((++it)->s, std::string(107, 'x'));
    EXPECT_EQ((++it)->s, std::string(13, 'x'));
    EXPECT_NE(txt("10 10 file /no/such/file").find("can't open file"), std::string::npos);
}

TEST_F(TxtObjects, HoverTextKeepsItsOwnCopy) {
    std::string text = "hover";
    show_hover_text(text.c_str(), 400, 100);
    text = "XXXXX";
    draw_txt_overlay();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "hover");
    EXPECT_DOUBLE_EQ(drawn[0].x, 400 - 15);
    EXPECT_DOUBLE_EQ(drawn[0].y, 600 + 10.2 - 100);
    show_hover_text(nullptr, 0, 0);
    drawn.clear();
    draw_txt_overlay();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(TxtObjects, CrossingLabelsLiveInTheirOwnGroup) {
    txt("0 0 mine");
    begin_or_end_crossing_label_group(true);
    add_crossing_sign_label(1, -3, 100, 100, 0);
    add_crossing_sign_label(-1, 4, 0, 100, 0);  // not on the window: nothing
    begin_or_end_crossing_label_group(false);
    ASSERT_EQ(ui::txt_objects.size(), 3u);
    auto it = std::next(ui::txt_objects.begin());
    EXPECT_EQ(it->s, "3");
    EXPECT_EQ(it->group, kCrossingLabelGroup);
    EXPECT_DOUBLE_EQ(it->position.x, 118);
    EXPECT_EQ(std::next(it)->s, "+");
    EXPECT_EQ(ui::txt_settings.group, "0");
    EXPECT_EQ(ui::txt_settings.alignment, 0);  // the settings came back
    txt("xing 0");
    EXPECT_EQ(ui::txt_objects.size(), 1u);
}

// ---- the linking-number label

TEST_F(TxtObjects, TheLinkingNumberLabelKeepsTheLinkWhole) {
    txt("hack");
    EXPECT_EQ(last().s, "must have two components");
    store_test::add_component(store_test::circle(12), true);
    store_test::add_component(store_test::circle(12, 3.0, 0.0, 3.0), true);
    txt("hack");
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(prm::silent, 0);
    EXPECT_EQ(last().s.rfind("Lk = ", 0), 0u) << last().s;
    EXPECT_NE(last().s.find(", Tw = ?, Wr = "), std::string::npos) << last().s;
    EXPECT_DOUBLE_EQ(last().horizontal_fraction, 0.5);
    EXPECT_DOUBLE_EQ(last().position.y, 60);
}

// Which form a word reaches: four characters decide, a few words are whole, and a word
// whose argument count does not fit is a label.
TEST_F(TxtObjects, OptionWordsAndTheLabelFormsTheyFallTo) {
    prm::silent = 0;
    struct Case {
        const char* line;  // after "txt "
        const char* shown;
        size_t objects;  // txt objects afterwards
    } cases[] = {
        {"listing", "", 0},                         // "list": what follows four characters is not looked at
        {"lis", " *** unknown option `lis'\n", 0},  // too short for any word
        {"hideal 3", "", 0},                        // hideall is a word only whole: this is hide
        {"init 1 2", "", 1},                        // init takes no argument: a window label
        {"space a b", "", 1},                       // as is space with two
        {"delete x y", "", 1},                      // delete with neither match nor group
        {"exec 1 file no_such_file", " *** can't open file `no_such_file'\n",
         0},  // the label file before exec
        {"exec", " *** wrong number of arguments\n", 0},
        {"awake sometimes", " *** unknown option `sometimes'\n", 0},
        {"0.1 0.2 0.3 hi", "", 1},  // a model-point label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        reset_txt_objects();
        EXPECT_EQ(txt(c.line), c.shown);
        EXPECT_EQ(ui::txt_objects.size(), c.objects);
    }
}

}  // namespace
