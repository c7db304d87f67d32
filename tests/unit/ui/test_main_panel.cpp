// The MAIN control-panel page and its dispatcher, and the command buttons of `button`,
// without a display: layout read back from the objects, actions through the calls they
// make (catalogue loads and the `www` worker recorded).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../printed_text.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "io/catalogue.h"
#include "model/store_test_support.h"
#include "panel_test_support.h"
#include "render/materials.h"
#include "render/view.h"
#include "temp_folder.h"
#include "ui/command_buttons.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

namespace {

// Single-bit page masks for pages 25 and 26, the numbers that the `button` lines below name as
// text. Change a bit here and those lines must change with it.
constexpr unsigned kPageA = 1u << 25, kPageB = 1u << 26;

// Shared setup for the panel tests. A derived SetUp must call this one first and then look at
// IsSkipped(), because GTEST_SKIP returns from this function alone and the derived SetUp would
// otherwise go on.
struct PanelFixture : ::testing::Test {
    panel_test::PanelWindow panel_window;
    int saved_graphics = 0;
    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        store_test::register_commands_once();
        saved_graphics = core::graphics_on;
        core::graphics_on = 0;
        panel_window.open(false);
        // With the four hooks empty, showing a page or changing a control runs nothing that an
        // earlier test left installed.
        set_panel_predraw_hook(nullptr);
        set_panel_enter_hook(nullptr);
        set_panel_leave_hook(nullptr);
        set_panel_after_change_hook(nullptr);
        show_panel_page(kPageA, 1);
    }
    void TearDown() override {
        panel_window.restore();
        core::graphics_on = saved_graphics;
    }
    // Text with one decimal keeps the expected layouts readable and hides float noise. Exact ties
    // round to the even digit: a column step of 38.75 prints as 38.8, while three steps, 116.25,
    // print as 116.2.
    static std::string box(const PanelObject* o) {
        char line[80];
        std::snprintf(line, sizeof line, "(%.1f, %.1f), size (%.1f, %.1f)", o->x0, o->y0, o->x1 - o->x0,
                      o->y1 - o->y0);
        return line;
    }
    // Walks the `next` links to the tail; null when the list is empty. The tests use the result as
    // a marker and treat whatever follows it as new, which relies on new objects being appended.
    static PanelObject* last_object() {
        PanelObject* last = nullptr;
        for (PanelObject* o = first_panel_object(); o; o = o->next) last = o;
        return last;
    }
    // The buttons made after `from` with that label.
    static std::vector<PanelObject*> buttons_after(PanelObject* from, const std::string& label) {
        std::vector<PanelObject*> found;
        // A null `from` means the list was empty at the time of the marker, so the search starts
        // at the head. Objects without a button part are passed over before the label is read.
        for (PanelObject* o = from ? from->next : first_panel_object(); o; o = o->next)
            if (o->button && o->button->label == label) found.push_back(o);
        return found;
    }
    static std::string run(const char* line) {
        // The capture has to exist before the command runs, and its text is read before it goes
        // out of scope, so the result holds the output of this one line.
        PrintedText out;
        execute_command_string(line);
        return out.text();
    }
};

// ---------------------------------------------------------------------------
// The main page

struct MainPanel : PanelFixture {
    // Static because GoogleTest makes a new fixture object for each test, while the page is built
    // once and later tests must search from the same marker.
    static inline PanelObject* before = nullptr;
    static inline bool made = false;
    void SetUp() override {
        PanelFixture::SetUp();
        if (IsSkipped() || made) return;
        // a fresh tab strip and page after the objects of other tests
        made = true;
        // The marker must be taken before the build, or one() would start its search behind the
        // new buttons. The two forget calls are needed because build_main_panel() adds nothing
        // when the page counts as built.
        before = last_object();
        forget_built_panel_pages();
        forget_main_panel();
        build_main_panel();
    }
    // Gives the first match after the marker, or null when there is none, so callers assert on the
    // result before they dereference it.
    static PanelObject* one(const char* label) {
        std::vector<PanelObject*> found = buttons_after(before, label);
        return found.empty() ? nullptr : found[0];
    }
};

TEST_F(MainPanel, TopRowTabsAndColours) {
    PanelObject* exit = one("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(box(exit), "(139.3, 275.7), size (18.0, 10.0)");
    // Bits 0 to 23 are set, so the button belongs to pages 0 to 23 and not to the test pages 25
    // and 26.
    EXPECT_EQ(exit->page_mask, 0xffffffu);
    EXPECT_EQ(exit->button->colour, ui::panel_button_colour);
    std::vector<PanelObject*> main_tab = buttons_after(before, "Main");
    ASSERT_FALSE(main_tab.empty());
    EXPECT_EQ(box(main_tab[0]), "(0.0, 288.4), size (22.9, 10.0)");
    struct Case {
        const char* label;
        const char* place;
        bool green;
    };
    const Case cases[] = {
        {"help", "(118.6, 275.7), size (18.0, 10.0)", true},
        {"undo", "(77.1, 275.7), size (18.0, 10.0)", true},
        {"Torus", "(125.0, 243.8), size (14.8, 10.0)", true},
        {"spec coll", "(90.1, 263.0), size (32.2, 10.0)", true},
        {"A", "(20.2, 243.8), size (14.8, 10.0)", false},
        {"norm", "(80.0, 168.0), size (16.2, 10.0)", false},
        {"centre", "(98.8, 183.0), size (19.4, 12.0)", true},
    };
    for (const Case& c : cases) {
        PanelObject* o = one(c.label);
        ASSERT_NE(o, nullptr) << c.label;
        EXPECT_EQ(box(o), c.place) << c.label;
        EXPECT_EQ(o->button->colour, c.green ? 0xff33ff44u : ui::panel_button_colour) << c.label;
    }
    // the history buttons are the QUORVIX page's, disabled until there is history
    ASSERT_EQ(ui::history_back_button, one("back"));
    ASSERT_EQ(ui::history_forward_button, one("forward"));
    EXPECT_EQ(ui::history_back_button->page_mask, 1u << kPageQuorvix);
    // 14 is 2 + 4 + 8, the bits of subpanels 1, 2 and 3; subpanel 0, whose bit is 1, does not show
    // the button.
    EXPECT_EQ(ui::history_back_button->subpanel_mask, 14u);
    EXPECT_EQ(ui::history_forward_button->enabled, 0);
    EXPECT_EQ(one("undo")->page_mask & (1u << kPageQuorvix), 0u);
    // built once
    PanelObject* end = last_object();
    // A second build must leave the tail of the list where it was; a changed tail would mean
    // duplicate buttons on the page.
    build_main_panel();
    EXPECT_EQ(last_object(), end);
}

// Code 31 moves on by 64 knots per click: 1, 65, 129. Code 120 in between breaks the run, so the
// next click reports the first 64 again. The start then reads 1, the block just shown and not the
// one to come.
TEST_F(MainPanel, TorusClicksStepThroughTheZooUntilAnotherAction) {
    auto click = [](int code) {
        PrintedText out;
        main_panel_action(code);
        return out.text();
    };
    EXPECT_NE(
        click(31).find("\n\n\n\n\nFirst 64 torus knots in order of crossing number.\nClick button again"),
        std::string::npos);
    EXPECT_NE(click(31).find("Torus knots #65 to #128 in order of crossing number.\n"), std::string::npos);
    EXPECT_NE(click(31).find("Torus knots #129 to #192 in order of crossing number.\n"), std::string::npos);
    click(120);
    EXPECT_NE(click(31).find("First 64 torus knots"), std::string::npos);
    EXPECT_EQ(torus_zoo_start(), 1);
}

// Kept outside the test because record_load is a plain function and cannot capture a local.
std::vector<std::string> loaded;
int record_load(const char* name, LoadMode) {
    loaded.push_back(name);
    return 1;
}

TEST_F(MainPanel, CatalogueButtonsLoadFromTheirGroupWithAftwistOnlyMeanwhile) {
    CatalogueLoadWorker saved = io::catalogue_load_worker;
    io::catalogue_load_worker = record_load;
    // A known starting value, so that the last check can tell whether the loads left the parameter
    // as they found it.
    prm::aftwist = 0;
    loaded.clear();
    {
        PrintedText out;
        main_panel_action(4);  // group 1: the knots, catalogue 2..251
        main_panel_action(7);  // group 4: the last links of the catalogue
    }
    // Put back before the assertions: a failing ASSERT returns from the test at once and would
    // leave the recorder installed for later tests.
    io::catalogue_load_worker = saved;
    ASSERT_EQ(loaded.size(), 2u);
    // The name itself is not fixed, just its form: one dot for an entry of the knot group, two for
    // one of the link group.
    EXPECT_EQ(std::count(loaded[0].begin(), loaded[0].end(), '.'), 1) << loaded[0];
    EXPECT_EQ(std::count(loaded[1].begin(), loaded[1].end(), '.'), 2) << loaded[1];
    EXPECT_EQ(prm::aftwist, 0);
}

TEST_F(MainPanel, PreferencesGoToTheWwwWorkerAsOnePath) {
    struct Call {
        std::string first;
        const char* second;
    };
    // Static so that the lambda can reach them without a capture, and cleared by hand because
    // statics keep their contents if the test is repeated in one process.
    static std::vector<Call> calls;
    static std::vector<std::string> seconds;
    calls.clear();
    seconds.clear();
    ui::main_panel_services.open_url = [](const char* a, const char* b) {
        calls.push_back({a, b});
        // The text is copied during the call. The pointer kept in `calls` may no longer be valid
        // afterwards, so it is compared with null and never read.
        if (b) seconds.push_back(b);
    };
    const std::string saved = core::preferences_folder;
    const TempFolder own("pxprefs");
    // The space, quotes and semicolon would split or end a command line built from this path. The
    // worker must still receive the path whole, as one argument.
    const std::filesystem::path folder = own.path() / "px prefs \"quoted\"; echo";
    std::filesystem::create_directories(folder);
    PanelObject* prefs = one("preferences...");
    ASSERT_NE(prefs, nullptr);
    core::preferences_folder = folder.string();
    // Going through the button's own callback and argument also tests how the button is wired,
    // which a direct main_panel_action() call would miss.
    prefs->button->callback(prefs->button->callback_argument);
    // This folder does not exist, and the second click must then make no call; that is why one
    // recorded call is expected after two clicks.
    core::preferences_folder = (folder / "missing").string();
    prefs->button->callback(prefs->button->callback_argument);
    core::preferences_folder = saved;
    ui::main_panel_services.open_url = nullptr;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "file");
    ASSERT_NE(calls[0].second, nullptr);  // the two-word form
    ASSERT_EQ(seconds.size(), 1u);
    EXPECT_EQ(seconds[0], folder.string() + "/plexorumrc.pxs");
}

TEST_F(MainPanel, DrawingButtonsAndUntran) {
    const unsigned saved = render::knot_drawing_mode;
    render::knot_drawing_mode = 0x1 | 0x20 | 0x40;
    main_panel_action(101);
    // Code 101 clears 0x01 and 0x20 and sets 0x02 and 0x10; code 102 then clears those two and
    // sets 0x01 again. 0x40 belongs to neither choice and survives both.
    EXPECT_EQ(render::knot_drawing_mode, 0x12u | 0x40u);
    main_panel_action(102);
    EXPECT_EQ(render::knot_drawing_mode, 0x1u | 0x40u);
    render::knot_drawing_mode = saved;
    // Nonzero values, so that the reset to zero shows. The matrix entry set next must also return
    // to 0, with m[0] at 1 as in an identity matrix.
    prm::trx = 0.5, prm::try_ = -0.25, prm::trz = 2;
    render::view_rotation_matrix.m[1] = 0.5;
    main_panel_action(121);
    EXPECT_EQ(prm::trx, 0);
    EXPECT_EQ(prm::try_, 0);
    EXPECT_EQ(prm::trz, 0);
    EXPECT_EQ(render::view_rotation_matrix.m[1], 0);
    EXPECT_EQ(render::view_rotation_matrix.m[0], 1);
}

std::vector<std::string> four_d_calls;

// A second click on code 12 acts on the increments only if it directly follows the first. The
// calls 12, 12, 120, 12 therefore give angles, increments, angles, since 120 ends the pair.
TEST_F(MainPanel, FourDResetTwiceZeroesTheAnglesThenTheIncrements) {
    four_d_calls.clear();
    ui::main_panel_services.reset_4d_angles = [] { four_d_calls.push_back("angles"); };
    ui::main_panel_services.zero_4d_increments = [] { four_d_calls.push_back("increments"); };
    std::string first;
    {
        PrintedText out;
        main_panel_action(12);
        first = out.text();
        main_panel_action(12);
        main_panel_action(120);
        main_panel_action(12);
    }
    ui::main_panel_services.reset_4d_angles = nullptr;
    ui::main_panel_services.zero_4d_increments = nullptr;
    EXPECT_EQ(four_d_calls, (std::vector<std::string>{"angles", "increments", "angles"}));
    // rfind with position 0 can match at index 0 and nowhere else, so this asks whether the output
    // begins with the hint.
    EXPECT_EQ(first.rfind("\n\n *** Click button again to reset `inc' sliders to zero.\n\n", 0), 0u);
}

TEST_F(MainPanel, AnchorDrawingToggleWantsAnchors) {
    const unsigned saved = render::knot_drawing_mode;
    const int saved_anchor = prm::anchor;
    render::knot_drawing_mode = 0x1;
    prm::anchor = 0;
    // With no anchors the click leaves the mode alone. Once `anchor` is 1, the same code switches
    // bit 0x4000 on and then off again.
    main_panel_action(23);
    EXPECT_EQ(render::knot_drawing_mode, 0x1u);
    prm::anchor = 1;
    main_panel_action(23);
    EXPECT_EQ(render::knot_drawing_mode, 0x4001u);
    main_panel_action(23);
    EXPECT_EQ(render::knot_drawing_mode, 0x1u);
    render::knot_drawing_mode = saved;
    prm::anchor = saved_anchor;
}

// The bit that is in `after` but not in `before` wins. 0x01, 0x02, 0x04 and 0x08 exclude one
// another, and so do 0x10 and 0x20, but the two groups are independent: 0x11 to 0x31 adds 0x20,
// which drops 0x10 and keeps 0x01.
TEST(MainPanelRules, DrawingModeRadioKeepsOneTubeStyle) {
    struct Case {
        int before, after, expected;
    };
    const Case cases[] = {
        {0x02, 0x0a, 0x08},         // cylinders, then lines: only lines
        {0x01 | 0x10, 0x31, 0x21},  // points on while beads: beads off
        {0x20, 0x30, 0x10},         // beads on while points: points off
        {0x08 | 0x04, 0x0e, 0x02},  // cylinders on: lines and Vcylinders off
        {0x02 | 0x04, 0x07, 0x01},  // smooth on: the other three off
        {0x01, 0x05, 0x04},         // Vcylinders on: smooth off
        {0x0a, 0x08, 0x08},         // a bit switched off changes nothing else
    };
    for (const Case& c : cases) {
        int mode = c.after;
        drawing_mode_radio_changed(c.before, &mode);
        EXPECT_EQ(mode, c.expected) << std::hex << c.before << " -> " << c.after;
    }
}

// Small values must pass through unchanged, while 100000 must come down to 100 or less. There is
// no fixture here, so the test saves and restores both parameters itself.
TEST(MainPanelRules, TubeResolutionClamp) {
    const int saved_ncur = prm::ncurve, saved_nseg = prm::nsegments;
    prm::ncurve = 1, prm::nsegments = 2;
    tube_resolution_slider_changed();
    EXPECT_EQ(prm::ncurve, 1);
    EXPECT_EQ(prm::nsegments, 2);
    prm::nsegments = 100000;
    tube_resolution_slider_changed();
    EXPECT_LE(prm::nsegments, 100);
    prm::ncurve = saved_ncur, prm::nsegments = saved_nseg;
}

// ---------------------------------------------------------------------------
// Command buttons

struct CommandButtons : PanelFixture {
    // Not static, unlike the marker in MainPanel: each test here starts a new layout and counts
    // just the objects it made itself.
    PanelObject* before = nullptr;
    int saved_loop = 0, saved_open = 0;
    void SetUp() override {
        PanelFixture::SetUp();
        if (IsSkipped()) return;
        saved_loop = core::main_loop_running;
        core::main_loop_running = 1;  // `panel` works from the main loop
        ui::window_table[kPanelWindow].open = 1;
        // Restarts the flowing layout and the button ids, so the first button of a test goes to
        // (0, 0) and gets id 0.
        forget_command_buttons();
        before = last_object();
    }
    // Lists the objects in the order they were made, titles included, so back() is the newest one.
    std::vector<PanelObject*> made() {
        std::vector<PanelObject*> list;
        for (PanelObject* o = before ? before->next : first_panel_object(); o; o = o->next) list.push_back(o);
        return list;
    }
    void TearDown() override {
        // The objects stay in the list, so they are moved to no page, where later tests cannot
        // show or click them. After a skip `before` is still null and made() would return objects
        // this test did not make, hence the guard.
        if (!IsSkipped())
            for (PanelObject* o : made()) o->page_mask = kPanelNoPage;
        core::main_loop_running = saved_loop;
        PanelFixture::TearDown();
    }
};

TEST_F(CommandButtons, LayoutOfTheFullForm) {
    struct Case {
        const char* line;
        const char* place;
    };
    // The cases build on each other, so their order matters. The last four values are x, y, width
    // and height; -1 -1 flows on from the previous button. Width 0 or -1 means one column of
    // 33.75, and -2 means two columns plus the gap of 5: 72.5. Rows after the first begin at the
    // margin, 5.
    const Case cases[] = {
        // four one-column buttons fill a row, the fifth starts one 15 lower
        {"button 25 a \"nop\" -1 -1 0 0", "(0.0, 0.0), size (33.8, 10.0)"},
        {"button 25 b \"nop\" -1 -1 0 0", "(38.8, 0.0), size (33.8, 10.0)"},
        {"button 25 c \"nop\" -1 -1 0 0", "(77.5, 0.0), size (33.8, 10.0)"},
        {"button 25 d \"nop\" -1 -1 -1 0", "(116.2, 0.0), size (33.8, 10.0)"},
        {"button 25 e \"nop\" -1 -1 0 0", "(5.0, -15.0), size (33.8, 10.0)"},
        // two columns with their gap; a height of its own
        {"button 25 f \"nop\" -1 -1 -2 7", "(43.8, -15.0), size (72.5, 7.0)"},
        // the left margin on a new row, then a given place
        {"button 25 g \"nop\" -2 -1 20 0", "(5.0, -30.0), size (20.0, 10.0)"},
        {"button 25 h \"nop\" 60 100 20 0", "(60.0, 100.0), size (20.0, 10.0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), "") << c.line;
        ASSERT_FALSE(made().empty()) << c.line;
        EXPECT_EQ(box(made().back()), c.place) << c.line;
    }
    EXPECT_EQ(made().size(), 8u);
    // `pos` moves the next flowing button to a column
    forget_command_buttons();
    run("button pos 2");
    run("button 25 X \"nop\" -1 -1 0 0");
    // Columns count from 0: margin 5 plus two steps of 38.75 gives 82.5. Forgetting the buttons
    // has also put the row back to 0.
    EXPECT_EQ(box(made().back()), "(82.5, 0.0), size (33.8, 10.0)");
    EXPECT_EQ(made().back()->button->colour, ui::panel_button_colour);
    EXPECT_EQ(made().back()->subpanel_mask, 1u);
}

TEST_F(CommandButtons, PushPopSettingsAndTheBlank) {
    run("button 25 a \"nop\" 10 50 20 0");
    run("button push");
    run("button 25 b \"nop\" 100 0 20 0");
    run("button pop");
    run("button 25 c \"nop\" -1 -1 20 0");
    // Pop brings back the place saved after `a`: 10 + 20 + the gap of 5 = 35, still in the row at
    // 50. Without it `c` would follow `b`.
    EXPECT_EQ(box(made().back()), "(35.0, 50.0), size (20.0, 10.0)");
    run("button hspace 2");
    run("button Nbuttons 2");
    run("button height 12");
    run("button blank +");
    run("button 25 Two+words \"nop\" -2 -1 0 0");
    // The width fits (160 - (n + 1) * gap) / n: with two buttons and a gap of 2 that is (160 - 6)
    // / 2 = 77, and with the defaults 135 / 4 = 33.75. The row drops by the new height plus 5,
    // from 50 to 33.
    EXPECT_EQ(box(made().back()), "(2.0, 33.0), size (77.0, 12.0)");
    EXPECT_EQ(made().back()->button->label, "Two words");
    EXPECT_EQ(run("button"), "not enough arguments\n");
    EXPECT_EQ(run("button nonsense"), "not enough arguments\n");
}

TEST_F(CommandButtons, ClicksRunTheLineAndFlagsActOnThem) {
    run("button 25 X \"echo x\" 0 0 20 10");
    run("button 25 once \"echo once\" 30 0 20 10 1");
    run("button 25 gone \"echo gone\" 60 0 20 10 8");
    run("button 25 dup \"echo once\" 90 0 20 10 16");  // unique: the line is taken
    ASSERT_EQ(made().size(), 3u);
    show_panel_page(kPageA, 1);
    // Matches the text as a whole line, so the same word inside a longer line, such as the command
    // `echo once`, does not count as a run.
    auto ran = [](const std::string& out, const char* text) {
        return out.find(std::string("\n") + text + "\n") != std::string::npos;
    };
    EXPECT_TRUE(ran(run("panel click X"), "x"));
    EXPECT_TRUE(ran(run("panel click once"), "once"));
    EXPECT_FALSE(ran(run("panel click once"), "once"));
    EXPECT_TRUE(ran(run("panel click gone"), "gone"));
    EXPECT_EQ(made()[2]->page_mask, kPanelNoPage);
    // Ids follow the order of creation, so 2 is `gone`. The refused `dup` took no id, which is why
    // next_id is still 3 at the end.
    EXPECT_EQ(find_button_action(2), nullptr);
    EXPECT_FALSE(ran(run("panel click gone"), "gone"));
    // a title takes no clicks and registers nothing
    run("button 25 Heading \"nop\" 0 50 40 10 4");
    EXPECT_EQ(made().size(), 4u);
    EXPECT_EQ(made().back()->button->callback, nullptr);
    EXPECT_EQ(ui::button_layout.next_id, 3);
}

TEST_F(CommandButtons, RefusalsAddNothing) {
    run("button 25 a \"nop\" -1 -1 0 0");
    // A copy, so the cases can be compared with the layout as it stood after `a`. A refusal must
    // leave next_x alone, or the next accepted button would have a hole before it.
    const ButtonLayout layout = ui::button_layout;
    struct Case {
        const char* line;
        const char* report;
    };
    const Case cases[] = {
        {"button 25 b \"nop\" -1 -1 0 0 0 31", " *** Ignoring subpanel of 31.\n"},
        // (the reporter keeps a repeat of the same report quiet)
        {"button 25 b \"nop\" -1 -1 0 0 0 40", nullptr},
        {"button 25 b \"nop\" -1 -1 0 0 0 -1", nullptr},
        {"button 25 \"BFACF go\" \"nop\" -1 -1 0 0", ""},
        {"button 25 b \"<no-such-script.pxs\" -1 -1 0 0", ""},
    };
    for (const Case& c : cases) {
        const std::string out = run(c.line);
        // A null report means the output is not checked; the layout and the object count still
        // are.
        if (c.report) {
            EXPECT_EQ(out, c.report) << c.line;
        }
        EXPECT_EQ(ui::button_layout.next_x, layout.next_x) << c.line;
    }
    EXPECT_EQ(made().size(), 1u);
    // a page beyond the bits: the alert; an unknown page word: its report, the layout advanced
    EXPECT_EQ(run("button 31 b \"nop\" -1 -1 0 0"), " *** ALERT: I'm afraid you can't do that.\n");
    EXPECT_EQ(run("button 40 b \"nop\" -1 -1 0 0"), " *** ALERT: I'm afraid you can't do that.\n");
    EXPECT_EQ(run("button nowhere b \"nop\" -1 -1 0 0"), " *** Unknown control panel `nowhere'\n");
    EXPECT_EQ(made().size(), 1u);
    // Unlike the refusals above, the unknown page word is found after the layout has moved on, so
    // next_x has grown although no object was added.
    EXPECT_GT(ui::button_layout.next_x, layout.next_x);
    // a subpanel given is its bit
    run("button 25 s \"nop\" 0 0 10 10 0 3");
    EXPECT_EQ(made().back()->subpanel_mask, 8u);
}

TEST_F(CommandButtons, TheThreeWordFormOfButtonScripts) {
    // Sets the page for the short-form lines that follow, which name no page themselves.
    run("button panel 26");
    run("button section \"Curves\"");
    run("button One \"echo 1\"");
    run("button Two \"echo 2\" 2x");
    run("button Three \"echo 3\" 2x");
    const std::vector<PanelObject*> list = made();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->button->label, "Curves");
    const PanelButton* title = list[0]->button;
    EXPECT_EQ(title->callback, nullptr);
    EXPECT_EQ(std::vector<double>({title->x, title->y, title->width, title->height}),
              std::vector<double>({5, 275, 102, 10}));
    EXPECT_EQ(list[0]->page_mask, kPageB);
    EXPECT_EQ(box(list[1]), "(5.0, 260.0), size (33.8, 10.0)");
    EXPECT_EQ(box(list[2]), "(43.8, 260.0), size (72.5, 10.0)");
    // After `Two` the next x is 43.75 + 72.5 + 5 = 121.25. Another 72.5 would run past the row, so
    // `Three` wraps to the margin, 15 lower.
    EXPECT_EQ(box(list[3]), "(5.0, 245.0), size (72.5, 10.0)");
    // A click by label needs the button's page on show, so page 26 is brought up first.
    show_panel_page(kPageB, 1);
    EXPECT_NE(run("panel click Two").find("\n2\n"), std::string::npos);
    show_panel_page(kPageA, 1);
}

TEST_F(CommandButtons, AButtonOnThePageOnShowIsShownAtOnce) {
    show_panel_page(kPageA, 1);
    run("button 25 now \"nop\" 0 0 20 10");
    bool visible = false;
    // Follows the `next_visible` links and not `next`: the object must be in the visible list
    // without another show_panel_page() call after the button was added.
    for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible)
        if (o == made().back()) visible = true;
    EXPECT_TRUE(visible);
}

TEST(FunctionKeyCommand, KnownAndQuietWithoutGraphics) {
    store_test::register_commands_once();
    const int saved_graphics = core::graphics_on;
    core::graphics_on = 0;
    PrintedText out;
    execute_command_string("func 1 \"echo no\"");
    execute_command_string("function list");
    // Restored before the check, so a failure cannot carry the changed setting into later tests.
    core::graphics_on = saved_graphics;
    EXPECT_EQ(out.text(), "");
}

}  // namespace
