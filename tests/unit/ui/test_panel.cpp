// The control panel without a display: objects, pages, tabs, value entry and value
// texts, driven through the callbacks GLUT calls, with a clock the tests step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../printed_text.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "panel_test_support.h"
#include "temp_folder.h"
#include "ui/panel.h"
#include "ui/panel_command.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

namespace {

// The clock in seconds that the panel sees. It is shared by all tests and never set back: SetUp
// moves it on by 10, so the first click of a test cannot pair with the last click of the test
// before into a double click.
double fake_now = 100;
// Reads the variable on each call, so a step of fake_now between two clicks takes effect at once.
double fake_clock() { return fake_now; }

// Pages 24..30 belong to no page of the table: each test builds on one of its own, so
// the objects of other tests (never freed) stay out of sight.
constexpr unsigned kTestPage = 1u << 27;

// Base fixture: puts the global panel state to a known start before each test and shows kTestPage.
// A test then adds objects, calls show() to bring them into the visible chain and drives them by
// coordinates. Objects outlive their test, so tests keep apart by hiding old objects, not by
// freeing them.
struct Panel : ::testing::Test {
    panel_test::PanelWindow panel_window;
    void SetUp() override {
        // The skip leaves only this function. Derived fixtures must ask IsSkipped() after calling
        // it, and TearDown still runs.
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        panel_window.open(true);
        // The hooks go before the show_panel_page call below, or a hook left by an earlier test
        // would run on that page change.
        set_panel_predraw_hook(nullptr);
        set_panel_enter_hook(nullptr);
        set_panel_leave_hook(nullptr);
        set_panel_after_change_hook(nullptr);
        platform_fake_clock(fake_clock);
        fake_now += 10;
        ui::panel_interaction_state = kPanelIdle;
        ui::the_slider = ui::the_button = ui::the_radio = nullptr;
        ui::panel_mouse_active = 1;
        // the objects earlier tests made on their pages go out of sight
        for (PanelObject* o = first_panel_object(); o; o = o->next)
            if (o->page_mask & 0x7f000000u) o->page_mask = kPanelNoPage;
        // Comes after the masks are cleared, because showing a page builds the visible chain from
        // the masks as they are at that moment. The mask 0x7f000000 tested above covers bits 24 to
        // 30, which are the pages the tests use.
        show_panel_page(kTestPage, 1);
    }
    void TearDown() override {
        platform_fake_clock(nullptr);
        panel_window.restore();
        ui::panel_interaction_state = kPanelIdle;
    }
    // a left press and release at the point
    static void click(double x, double y) {
        // The result of the press is dropped, so a click that hits nothing still goes through the
        // release. Tests that need to know whether something was hit call the press themselves.
        press_panel_object_at(0, 0, x, y);
        release_panel_object_at(x, y);
    }
    // Needed again after objects are added: showing the page that is already current runs no hooks
    // but rebuilds the visible chain.
    static void show(unsigned page) { show_panel_page(page, 1); }
};

// ---------------------------------------------------------------------------
// Sliders

TEST_F(Panel, SliderLayoutAndKnobPlacement) {
    double v = 0.5;
    PanelObject* o = add_panel_slider(kSliderHorizontal | kSliderLinear, &v, nullptr, " lin", nullptr,
                                      kTestPage, 4, 20, 10, 152, 0, 1);
    ASSERT_NE(o, nullptr);
    const PanelSlider* s = o->slider;
    // The knob travels the track less its own width: 105 - 8 = 97 units. It starts one unit inside
    // the slider's x of 4, so its left edge runs from 5 to 5 + 97 = 102.
    EXPECT_DOUBLE_EQ(s->track_width, 105);
    EXPECT_DOUBLE_EQ(s->knob_width, 8);
    EXPECT_DOUBLE_EQ(s->knob_height, 8);
    EXPECT_DOUBLE_EQ(s->knob_x_min, 5);
    EXPECT_DOUBLE_EQ(s->knob_x_max, 102);
    EXPECT_DOUBLE_EQ(s->t, 0.5);
    EXPECT_DOUBLE_EQ(o->x1 - o->x0, 152);

    // One bound value and the knob fraction t expected for it on the given scale.
    struct Case {
        int scale;
        double minimum, maximum, value, t;
    };
    // Log scale: 1 lies halfway between 0.01 and 100 in powers of ten, so t is 0.5. Power scale: 1
    // is a quarter of 4 and its square root gives 0.5. The last row shows that t is not clamped
    // when a slider is made.
    const Case cases[] = {
        {kSliderLinear, 0, 1, 0.5, 0.5},
        {kSliderLog, 0.01, 100, 1, 0.5},
        {kSliderPower, 0, 4, 1, 0.5},
        {kSliderLinear, 0, 1, 2, 2},  // outside the range the knob leaves the track
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        double value = c.value;
        PanelObject* p = add_panel_slider(kSliderHorizontal | c.scale, &value, nullptr, "x", nullptr,
                                          kTestPage, 0, 0, 10, 152, c.minimum, c.maximum);
        EXPECT_NEAR(p->slider->t, c.t, 1e-12);
        // These sliders start at x 0, so the knob's left edge is at 1 for t 0 and moves 97 units
        // for t 1. With t 2 it stands at 195, far past the track.
        EXPECT_NEAR(p->slider->knob_x, 1 + c.t * 97, 1e-9);
    }
    // without a layout bit the slider has no box and takes no click
    PanelObject* none =
        add_panel_slider(kSliderLinear, &v, nullptr, "x", nullptr, kTestPage, 0, 0, 10, 152, 0, 1);
    EXPECT_EQ(none->x1, 0);
    // With neither a double nor an int to bind to, no object is made and the caller gets null.
    EXPECT_EQ(
        add_panel_slider(kSliderHorizontal, nullptr, nullptr, "x", nullptr, kTestPage, 0, 0, 10, 152, 0, 1),
        nullptr);
}

// The label given has 40 characters. The first 31 are kept and the rest is dropped without failing
// the call.
TEST_F(Panel, LongSliderLabelsKeepThirtyOneCharacters) {
    double v = 0;
    PanelObject* o =
        add_panel_slider(kSliderHorizontal | kSliderLinear, &v, nullptr,
                         "0123456789012345678901234567890123456789", nullptr, kTestPage, 0, 0, 10, 152, 0, 1);
    EXPECT_EQ(std::string(o->slider->label), "0123456789012345678901234567890");
}

// Presses the knob in its middle and drags it so that its fraction becomes t.
void drag_knob_to(PanelObject* o, double t) {
    // The slider must be on the shown page, since the press looks for it by position. A failed
    // ASSERT here returns from this helper only; the calling test goes on.
    PanelSlider* s = o->slider;
    const double x = s->knob_x + s->knob_width / 2, y = s->knob_y + s->knob_height / 2;
    ASSERT_TRUE(press_panel_object_at(0, 0, x, y));
    ASSERT_EQ(ui::panel_interaction_state, kPanelSliderDrag);
    // The pointer moves by the change of fraction times the knob's travel. From t 0.5 to 1.7 over
    // a travel of 97 that is 1.2 * 97 = 116.4 units to the right, beyond the end of the track.
    drag_panel_object_at(x + (t - s->t) * (s->knob_x_max - s->knob_x_min), y);
}

// Global because the lambda that counts in it captures nothing. Its user sets it to 0 first.
int slider_callbacks = 0;

TEST_F(Panel, DraggingSetsTheBoundValue) {
    double lin = 0.5, drum = 0.5;
    int whole = 1;
    slider_callbacks = 0;
    PanelObject* a = add_panel_slider(
        kSliderHorizontal | kSliderLinear, &lin, nullptr, "a", [] { slider_callbacks++; }, kTestPage, 4, 10,
        10, 152, 0, 1);
    // The drum bit is the only difference in kind from slider a, and it is what lifts the limit at
    // the ends of the range.
    PanelObject* d = add_panel_slider(kSliderHorizontal | kSliderLinear | kSliderDrum, &drum, nullptr, "d",
                                      nullptr, kTestPage, 4, 30, 10, 152, 0, 1);
    // An integer slider gets a null double pointer and the address of an int instead.
    PanelObject* i = add_panel_slider(kSliderHorizontal | kSliderLinear, nullptr, &whole, "i", nullptr,
                                      kTestPage, 4, 50, 10, 152, 1, 10);
    show(kTestPage);

    drag_knob_to(a, 1.7);  // beyond the end: stops at the maximum
    // The release point is far from the knob. It still ends the drag, and the value stays where
    // the drag left it.
    release_panel_object_at(0, 0);
    EXPECT_DOUBLE_EQ(lin, 1);
    // One count for the whole gesture of press, drag and release.
    EXPECT_EQ(slider_callbacks, 1);
    EXPECT_EQ(a->slider->knob_colour, ui::panel_colours.sbutton);  // the dragged colour goes again

    drag_knob_to(d, 1.5);  // a drum keeps turning: the value leaves the range
    release_panel_object_at(0, 0);
    EXPECT_NEAR(drum, 1.5, 1e-9);
    // The drum's angle grows with the same unclamped fraction, to 153.3 here.
    EXPECT_NEAR(d->slider->drum_angle, 1.5 * 102.2, 1e-9);

    // The range is 1 to 10, so the fraction gives 1 + 0.55 * 9 = 5.95.
    drag_knob_to(i, 0.55);  // 5.95 rounds to 6
    release_panel_object_at(0, 0);
    EXPECT_EQ(whole, 6);
    // An integer slider also carries a double, which must agree with the rounded int and not keep
    // 5.95.
    EXPECT_DOUBLE_EQ(*i->slider->value, 6);
    EXPECT_EQ(ui::panel_interaction_state, kPanelIdle);
}

TEST_F(Panel, ValueTexts) {
    struct Case {
        double value;
        const char* text;
    };
    // The decimals shrink as the size of the number grows: four for 0.001234 and for 0, two for
    // 3.5, one for 12.5, none for 123.456, and exponent form for two million. The leading blanks
    // belong to the text and are compared too.
    const Case cases[] = {{0.001234, "  0.0012"}, {-3.5, "    -3.50"},   {2000000, "2e+06"},
                          {0, "  0.0000"},        {123.456, "     123"}, {12.5, "    12.5"}};
    for (const Case& c : cases) {
        double v = c.value;
        PanelObject* o = add_panel_slider(kSliderHorizontal | kSliderLinear, &v, nullptr, "v", nullptr,
                                          kTestPage, 0, 0, 10, 152, 0, 1);
        EXPECT_EQ(slider_value_text(o->slider), c.text) << c.value;
    }
    int n = -7;
    PanelObject* o = add_panel_slider(kSliderHorizontal | kSliderLinear, nullptr, &n, "n", nullptr, kTestPage,
                                      0, 0, 10, 152, 0, 1);
    // An integer is written plainly, without padding. The value lies outside the range 0 to 1 and
    // is shown as it is.
    EXPECT_EQ(slider_value_text(o->slider), "-7");
}

// ---------------------------------------------------------------------------
// Double clicks and value entry

struct ValueEntry : Panel {
    // The sliders hold the addresses of these two members, so a test can change or read the values
    // directly. The starting values matter: a double click on the label brings them back.
    int whole = 5;
    double real = 0.25;
    PanelObject* integer = nullptr;
    PanelObject* decimal = nullptr;
    void SetUp() override {
        Panel::SetUp();
        // A skip in the base SetUp returns only from there, so without this check the sliders
        // would be made although the test is skipped.
        if (IsSkipped()) return;
        integer = add_panel_slider(kSliderHorizontal | kSliderLinear, nullptr, &whole, " dstep", nullptr,
                                   kTestPage, 4, 10, 10, 152, 1, 500);
        decimal = add_panel_slider(kSliderHorizontal | kSliderLinear, &real, nullptr, " r", nullptr,
                                   kTestPage, 4, 30, 10, 152, 0, 1);
        show(kTestPage);
    }
    // two clicks `apart' seconds apart at the middle of the value or label box
    void double_click(PanelObject* o, bool label, double apart = 0.1) {
        // Needs a slider that is on the shown page. With label true the clicks go to the label
        // box, which restores the starting value; otherwise they go to the value box, which opens
        // the entry.
        const PanelSlider* s = o->slider;
        const double x = label ? s->label_x + s->label_width / 2 : s->value_x + s->value_width / 2;
        const double y = s->y + s->height / 2;
        // A full second since any earlier click keeps the first click from counting as the second
        // half of a previous pair.
        fake_now += 1;
        click(x, y);
        // The default of 0.1 seconds makes a double click; 0.25 is already too long.
        fake_now += apart;
        click(x, y);  // the release of the second click is part of the test
    }
    static void type(const std::vector<unsigned char>& keys) {
        // Keys go through the same callback as real ones, one at a time, so each sees the entry
        // text its predecessors left.
        for (unsigned char k : keys) control_panel_keyboard(k, 0, 0);
    }
};

TEST_F(ValueEntry, TypingIntoAnIntegerSliderTakesDigitsOnly) {
    double_click(integer, false);
    ASSERT_EQ(ui::panel_interaction_state, kPanelValueEntry);  // the release ended nothing
    EXPECT_EQ(ui::the_slider, integer);
    EXPECT_STREQ(slider_entry_text(), "5");
    // The 8 rubs out the 5 and the point is refused without ending the entry, so 1, 2 and 5
    // remain.
    type({8, '1', '2', '.', '5'});
    EXPECT_STREQ(slider_entry_text(), "125");
    EXPECT_EQ(whole, 5);  // nothing is set before the commit
    type({13});
    EXPECT_EQ(whole, 125);  // the range does not hold a typed value
    // Return must set both the int and the double kept beside it, as a drag does.
    EXPECT_DOUBLE_EQ(*integer->slider->value, 125);
    EXPECT_EQ(ui::panel_interaction_state, kPanelIdle);
}

TEST_F(ValueEntry, DecimalEntryEditsAndEscapeLeavesTheValue) {
    double_click(decimal, false);
    ASSERT_EQ(ui::panel_interaction_state, kPanelValueEntry);
    EXPECT_STREQ(slider_entry_text(), "0.25");
    // Traced from 0.25: the point is refused, the four 203 take the cursor to the front, the first
    // minus gives -0.25, the second is refused, and 127 removes the 0 to the right of the cursor.
    type({'.', 203, 203, 203, 203, '-', '-', 127});  // a second point and a second minus are refused
    EXPECT_STREQ(slider_entry_text(), "-.25");
    // The cursor still stands behind the minus, so the nines go in there. The text has four
    // characters and room for four more; the last two nines are dropped.
    type({'9', '9', '9', '9', '9', '9'});  // eight characters at most
    EXPECT_STREQ(slider_entry_text(), "-9999.25");
    // Escape closes the entry and discards its text, so the bound value is still 0.25.
    type({27});
    EXPECT_EQ(ui::panel_interaction_state, kPanelIdle);
    EXPECT_DOUBLE_EQ(real, 0.25);

    double_click(decimal, false);
    // A new entry starts from the current value with the cursor at its end: two backspaces leave
    // "0.", and 75 with Return makes 0.75.
    type({8, 8, '7', '5', 13});
    EXPECT_DOUBLE_EQ(real, 0.75);
}

TEST_F(ValueEntry, KeysOutsideTheEntryGoToTheCommandLine) {
    double_click(decimal, false);
    ASSERT_EQ(ui::panel_interaction_state, kPanelValueEntry);
    // a press elsewhere gives the entry up; the next keys are commands again
    click(1, 1);
    // The point lies outside both sliders, which start at x 4. The press alone ends the entry,
    // clears the_slider and commits nothing.
    EXPECT_EQ(ui::panel_interaction_state, kPanelIdle);
    EXPECT_EQ(ui::the_slider, nullptr);
    EXPECT_DOUBLE_EQ(real, 0.25);
}

TEST_F(ValueEntry, SlowClicksAndTheLabelBox) {
    double_click(decimal, false, 0.25);  // too slow for a double click
    EXPECT_NE(ui::panel_interaction_state, kPanelValueEntry);
    // Both variables are changed behind the sliders' backs, so the restored numbers can only come
    // from what each slider stored when it was made.
    real = 0.9, whole = 300;
    double_click(decimal, true);  // the label restores the value at creation
    EXPECT_DOUBLE_EQ(real, 0.25);
    // The knob must follow the restored value, not just the variable.
    EXPECT_DOUBLE_EQ(decimal->slider->t, 0.25);
    double_click(integer, true);
    EXPECT_EQ(whole, 5);
}

// ---------------------------------------------------------------------------
// Buttons and radio groups

int last_argument = -1, button_calls = 0;
// Shared callback: records which button ran, by its argument, and how often.
void note_button(int argument) {
    last_argument = argument;
    button_calls++;
}

TEST_F(Panel, ButtonsToggleAndRunTheirCallbackOnlyWhenReleasedOnThem) {
    int toggle = 0;
    PanelObject* b = new_panel_button(&toggle, note_button, 7, "on", "off", 0xff00ff00, 10, 10, 20, 10,
                                      0xff0000ff, kTestPage);
    PanelObject* plain =
        new_panel_button(nullptr, note_button, 8, "plain", nullptr, 0xff778899, 40, 10, 20, 10, 0, kTestPage);
    PanelObject* title = add_panel_title("Title", kTestPage, 70, 10, 20, 10);
    show(kTestPage);
    // A missing second label falls back to the first, and a second colour of 0 falls back to the
    // first colour.
    EXPECT_EQ(plain->button->label2, "plain");
    EXPECT_EQ(plain->button->colour2, 0xff778899u);
    EXPECT_EQ(b->button->text_colour, ui::panel_colours.lowlab);

    button_calls = 0;
    // The button covers x 10 to 30 and y 10 to 20, so 15, 15 is inside it.
    ASSERT_TRUE(press_panel_object_at(0, 0, 15, 15));
    EXPECT_EQ(b->button->colour, ui::panel_colours.press);
    drag_panel_object_at(100, 100);  // outside: shown released
    EXPECT_EQ(b->button->colour, 0xff00ff00u);
    // The release decides: off the button it neither runs the callback nor flips the toggle.
    release_panel_object_at(100, 100);
    EXPECT_EQ(button_calls, 0);
    EXPECT_EQ(toggle, 0);

    click(15, 15);
    EXPECT_EQ(button_calls, 1);
    EXPECT_EQ(last_argument, 7);
    EXPECT_EQ(toggle, 1);
    // The toggle is 1 by now, and the name reported is the second label.
    EXPECT_EQ(last_clicked_panel_button(), "off");
    EXPECT_EQ(b->button->colour, 0xff00ff00u);

    // A disabled button stays on the page but its clicks have no effect, so the count stays at 1.
    b->enabled = 0;
    click(15, 15);
    EXPECT_EQ(button_calls, 1);
    EXPECT_FALSE(press_panel_object_at(0, 0, 75, 15)) << "a title takes no click";
    (void)title;
}

int radio_calls = 0, radio_old = -1;
TEST_F(Panel, RadioItemsChangeOnlyWhenReleasedOnThePressedIndicator) {
    // Both variables are bit masks in which item i stands for 1 << i. The choice of 1 therefore
    // means item 0.
    int choice = 1, bits = 0;
    radio_calls = 0;
    // three items 10 high from y 0: item 0 is the top one, indicators at x 5
    PanelObject* r = add_panel_radio_with_callback(
        0, &choice, "one|two|three", [](int old, int*) { radio_calls++, radio_old = old; }, kTestPage, 1, 0,
        0, 60, 30);
    // The first argument of 1 makes the independent kind, where items are switched one by one. Its
    // two items are 10 high each: a is at y 10 to 20, b at 0 to 10.
    PanelObject* k = add_panel_radio(1, &bits, "a|b", kTestPage, 80, 0, 40, 20);
    show(kTestPage);
    ASSERT_EQ(r->radio->count, 3);
    EXPECT_EQ(r->radio->items[2], "three");

    // Press and release on different items cancel each other: no change and no callback.
    press_panel_object_at(0, 0, 5, 25);  // item 0
    release_panel_object_at(5, 5);       // over item 2
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(radio_calls, 0);

    click(5, 5);  // item 2
    // Item 2 is 1 << 2 = 4. The callback receives the value from before the change, which was 1.
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(radio_calls, 1);
    EXPECT_EQ(radio_old, 1);

    // The point is within the group's width of 60 but not on an indicator.
    click(30, 5);  // right of the indicators: ignored
    EXPECT_EQ(choice, 4);

    click(85, 15);  // the independent kind flips its bit (item 0, the top one)
    click(85, 5);
    // Item 0 gives 1 and item 1 gives 2, together 3. The next click on item 0 takes its bit away
    // again and leaves 2.
    EXPECT_EQ(bits, 3);
    click(85, 15);
    EXPECT_EQ(bits, 2);
    (void)k;
    // An empty item list makes no object.
    EXPECT_EQ(add_panel_radio(0, &choice, "", kTestPage, 0, 0, 10, 10), nullptr);
}

// ---------------------------------------------------------------------------
// Pages and hooks

std::string hook_log;
void log_leave(unsigned page, unsigned sub) {
    hook_log += "leave " + std::to_string(page) + "/" + std::to_string(sub) + ";";
}
void log_enter(unsigned page, unsigned sub) {
    hook_log += "enter " + std::to_string(page) + "/" + std::to_string(sub) + ";";
}
void log_after(unsigned page, unsigned sub) {
    hook_log += "after " + std::to_string(page) + "/" + std::to_string(sub) + ";";
}

TEST_F(Panel, ShowingAPageRunsTheHooksOnlyOnAChange) {
    constexpr unsigned kOther = 1u << 28;
    PanelObject* here = new_panel_button(nullptr, nullptr, 0, "here", nullptr, 0, 0, 0, 5, 5, 0, kTestPage);
    // The last argument is the subpanel mask: this button shows only in subpanel 2.
    PanelObject* there =
        add_panel_button_in_subpanel(nullptr, nullptr, 0, "there", nullptr, 0, 0, 0, 5, 5, 0, kOther, 2);
    set_panel_leave_hook(log_leave);
    set_panel_enter_hook(log_enter);
    set_panel_after_change_hook(log_after);
    hook_log.clear();
    show_panel_page(kOther, 2);
    // The leave hook gets the page being left; enter and after get the new one. Pages arrive as
    // masks: 134217728 is 1 << 27 and 268435456 is 1 << 28.
    EXPECT_EQ(hook_log, "leave 134217728/1;enter 268435456/2;after 268435456/2;");
    EXPECT_EQ(first_visible_panel_object(), there);
    EXPECT_EQ(there->next_visible, nullptr);
    // The table is indexed by page number, here bit 28, while the value stored is the subpanel
    // mask.
    EXPECT_EQ(ui::remembered_panel_subpanel[28], 2u);

    hook_log.clear();
    // Writing the mask directly does not touch the visible chain; the object's new page counts
    // from the next show.
    there->page_mask = kOther | kTestPage;
    show_panel_page(kOther, 2);  // the same page: no hook, but the chain is rebuilt
    EXPECT_EQ(hook_log, "");
    show_panel_page(kTestPage, 1);
    // Takes the subpanel from the remembered table, where the earlier visit left 2.
    show_panel_page_remembered(kOther);
    EXPECT_EQ(ui::current_panel_subpanel, 2u);
    show_panel_page(kTestPage, 2);
    EXPECT_EQ(first_visible_panel_object(), there) << "subpanel 2 shows only objects of subpanel 2";
    (void)here;
}

TEST(PanelPageNames, KeywordsAbbreviationsAndNumbers) {
    // Case does not matter and a word may be shortened. A short word settles on one page while a
    // longer one can reach another: m and ma give 0 but map gives 20, and c, co, com and ce give
    // four different pages.
    const std::pair<const char*, int> cases[] = {
        {"s", 2},    {"SK", 2},      {"sketch", 2}, {"c", 16},      {"co", 19},   {"com", 22},  {"ce", 23},
        {"t", 14},   {"ts", 9},      {"b", 6},      {"be", 13},     {"bf", 18},   {"m", 0},     {"ma", 0},
        {"map", 20}, {"quorvix", 9}, {"clk", 18},   {"Tangle", 14}, {"dyna", 12}, {"DemoB", 11}};
    for (const auto& [word, page] : cases) {
        // 99 is no page, so a call that returned true without storing a number would show.
        int n = 99;
        EXPECT_TRUE(parse_panel_page_name(word, &n)) << word;
        EXPECT_EQ(n, page) << word;
    }
    int n = 12;
    EXPECT_TRUE(parse_panel_page_name("12", &n));
    EXPECT_EQ(n, 12);
    // A null word counts as accepted, unlike the empty one below.
    EXPECT_TRUE(parse_panel_page_name(nullptr, &n));
    // "mains" shows that a word longer than its keyword is no abbreviation of it, and "-3" that a
    // sign is refused.
    for (const char* bad : {"", "xyz", "-3", "mains"}) {
        PrintedText out;
        n = 5;
        EXPECT_FALSE(parse_panel_page_name(bad, &n)) << bad;
        // A refused word sets the number to 0 instead of leaving the 5.
        EXPECT_EQ(n, 0);
        EXPECT_EQ(out.text(), std::string(" *** Unknown control panel `") + bad + "'\n");
    }
}

TEST(PanelPageNames, PageAndSubpanelNumbersStopAtThirty) {
    EXPECT_TRUE(panel_page_number_allowed(0));
    EXPECT_TRUE(panel_page_number_allowed(30));
    EXPECT_TRUE(panel_subpanel_number_allowed(30, "subpanel"));
    for (int bad : {31, 40, -1, 1000000}) {
        PrintedText out;
        EXPECT_FALSE(panel_page_number_allowed(bad));
        EXPECT_FALSE(panel_subpanel_number_allowed(bad, "subpanel"));
        // One capture holds both refusals in order: the page check prints the ALERT line and the
        // subpanel check the second line.
        EXPECT_EQ(out.text(), " *** ALERT: I'm afraid you can't do that.\n *** Ignoring subpanel of " +
                                  std::to_string(bad) + ".\n");
    }
}

// Filled by the actions set for the DYNA page. The first comparison names the full content, so
// nothing may have been added before it.
std::vector<std::string> entered_actions;

TEST_F(Panel, TheTabStripAndThePageTable) {
    // Puts the page table's own hooks in the place of the null hooks from SetUp. Without them no
    // page entry would build the tabs or run an action.
    register_panel_page_hooks();
    ui::build_main_panel_slot = nullptr;
    // The pair is the enter action, then the leave action.
    set_panel_page_actions(kPageDyna,
                           {[](unsigned sub) { entered_actions.push_back("dyna " + std::to_string(sub)); },
                            [](unsigned sub) { entered_actions.push_back("left " + std::to_string(sub)); }});
    show_panel_page(1u << kPageDyna, 1);  // the first entry builds the tabs
    EXPECT_EQ(build_panel_tab_strip(), 0) << "built once";
    ASSERT_EQ(entered_actions, std::vector<std::string>{"dyna 1"});

    // Collects matching tabs from the visible chain. The result fits only the page shown at the
    // time, so it is asked again after each page change.
    auto tabs_named = [](const std::string& label) {
        std::vector<PanelObject*> found;
        for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible)
            if (o->button && o->button->tab && o->button->label == label) found.push_back(o);
        return found;
    };
    std::vector<PanelObject*> main_tab = tabs_named("Main");
    ASSERT_EQ(main_tab.size(), 1u);
    char line[80];
    std::snprintf(line, sizeof line, "(%.1f, %.1f), size (%.1f, %.1f)", main_tab[0]->x0, main_tab[0]->y0,
                  main_tab[0]->x1 - main_tab[0]->x0, main_tab[0]->y1 - main_tab[0]->y0);
    EXPECT_STREQ(line, "(0.0, 288.4), size (22.9, 10.0)");
    // on a page of group B (EDIT) the group B tabs take the lower row
    show_panel_page(1u << kPageEdit, 1);
    // Leaving DYNA for EDIT runs the leave action of DYNA, with the subpanel that was showing.
    EXPECT_EQ(entered_actions.back(), "left 1");
    ASSERT_EQ(tabs_named("Edit").size(), 1u);
    // The two rows are 10 units apart and have changed places: Main was at 288.4 on the DYNA page
    // and is now one row higher.
    EXPECT_NEAR(tabs_named("Edit")[0]->y0, 288.41, 0.01);
    EXPECT_NEAR(tabs_named("Main")[0]->y0, 298.41, 0.01);
    // DISP shows no tab
    show_panel_page(1u << kPageDisp, 1);
    EXPECT_TRUE(tabs_named("Main").empty());
    // a tab shows its page with its remembered subpanel
    ui::remembered_panel_subpanel[kPageCat] = 4;
    show_panel_page(1u << kPageEdit, 1);
    std::vector<PanelObject*> cat = tabs_named("Cat");
    ASSERT_EQ(cat.size(), 1u);
    // One unit in from the corner is enough to hit the tab. The click must use the remembered mask
    // 4, not subpanel 1.
    click(cat[0]->x0 + 1, cat[0]->y0 + 1);
    EXPECT_EQ(ui::current_panel_page, 1u << kPageCat);
    EXPECT_EQ(ui::current_panel_subpanel, 4u);
    // The page table outlives the test, so the two actions are taken out again.
    set_panel_page_actions(kPageDyna, {});
    show_panel_page(kTestPage, 1);
}

TEST_F(Panel, FirstTimeScriptsRunOnce) {
    register_panel_page_hooks();
    std::string first, second;
    {
        PrintedText out;
        // This must be the first time the process enters DemoA, because whether its script has run
        // is not reset between tests.
        show_panel_page(1u << kPageDemoA, 1);
        first = out.text();
    }
    // Another page has to come in between: showing DemoA twice in a row would run no enter hook,
    // and the second text would be empty for the wrong reason.
    show_panel_page(kTestPage, 1);
    {
        PrintedText out;
        show_panel_page(1u << kPageDemoA, 1);
        second = out.text();
    }
    show_panel_page(kTestPage, 1);
    EXPECT_NE(first.find("DemoA.pxs"), std::string::npos) << first;
    EXPECT_EQ(second, "");
}

TEST_F(Panel, PlacementOnKnownScreens) {
    // Screen width and height, then the placement expected for them.
    struct Case {
        int w, h, x, width, height, unit;
    };
    const Case cases[] = {{1280, 1024, 843, 428, 825, 428},
                          {1920, 1080, 843, 428, 825, 429},
                          {1440, 900, 813, 344, 663, 344},
                          {1366, 768, 633, 283, 545, 283}};
    for (const Case& c : cases) {
        PanelWindowPlacement p = control_panel_placement(c.w, c.h, 826 + 17);
        EXPECT_EQ(p.x, c.x) << c.w;
        EXPECT_EQ(p.width, c.width) << c.w;
        EXPECT_EQ(p.height, c.height) << c.w;
        EXPECT_EQ(p.unit_width, c.unit) << c.w;
    }
    PanelWindowPlacement p = control_panel_placement(1920, 1080, 843);
    // The panel is 160 units across unit_width, not across the window: 428 * 160 / 429 = 159.63
    // and 825 * 160 / 429 = 307.69. The one pixel between width and unit_width makes the
    // difference.
    EXPECT_NEAR(p.width * 160.0 / p.unit_width, 159.63, 0.005);
    EXPECT_NEAR(p.height * 160.0 / p.unit_width, 307.69, 0.005);
}

TEST_F(Panel, AClickOnEmptySpaceRestoresTheProportion) {
    WindowRecord& w = ui::window_table[kPanelWindow];
    int width = 0, height = 0;
    // The height is kept and the width brought back to 428, which fits 825.
    w.width = 856, w.height = 825;  // stretched to twice its width
    EXPECT_TRUE(fix_control_panel_aspect(&width, &height));
    EXPECT_EQ(width, 428);
    EXPECT_EQ(height, 825);
    // The fitting width for 900 is 900 * 428 / 825, about 467. The 428 is some 8 percent below it,
    // so nothing is changed.
    w.width = 428, w.height = 900;  // within a tenth: left alone
    EXPECT_FALSE(fix_control_panel_aspect(&width, &height));
    w.width = 10, w.height = 1000;
    EXPECT_TRUE(fix_control_panel_aspect(&width, &height));
    // The width does not go below 40, and the height then follows from it: 40 * 825 / 428 is about
    // 77.
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 77);
}

TEST_F(Panel, InsideTheViewWindowThePixelSizeSetsUnitsAndFont) {
    PanelObject* b = new_panel_button(nullptr, nullptr, 0, "b", nullptr, 0, 0, 0, 5, 5, 0, kTestPage);
    // Cleared so that the 1 found later must come from the change of size.
    b->relayout = 0;
    set_panel_pixel_size(320.4, 616.6);
    const WindowRecord& w = ui::window_table[kPanelWindow];
    // Sizes are rounded to the nearest pixel: 320.4 to 320 and 616.6 to 617.
    EXPECT_EQ(w.width, 320);
    EXPECT_EQ(w.height, 617);
    // 160 units over 320 pixels give half a unit per pixel.
    EXPECT_DOUBLE_EQ(w.units_per_pixel_x, 0.5);
    EXPECT_EQ(ui::panel_font_number, 2);  // Helvetica 10 below 387 pixels
    EXPECT_EQ(b->relayout, 1);
    set_panel_pixel_size(600, 1156);
    EXPECT_EQ(ui::panel_font_number, 4);
    set_panel_pixel_size(428, 825);
    EXPECT_EQ(ui::panel_font_number, 3);
}

// ---------------------------------------------------------------------------
// The panel command

struct PanelCommand : Panel {
    int saved_loop = 0, saved_open = 0;
    void SetUp() override {
        Panel::SetUp();
        if (IsSkipped()) return;
        // Registration lasts for the whole process, so it must happen once and not per test.
        store_test::register_commands_once();
        saved_loop = core::main_loop_running;
        // The panel command does nothing at all while the main loop is not running, so the tests
        // pretend that it is.
        core::main_loop_running = 1;
        ui::window_table[kPanelWindow].open = 1;
    }
    void TearDown() override {
        // The flag is given back before the base class tears down the panel window.
        core::main_loop_running = saved_loop;
        Panel::TearDown();
    }
    // Runs one command line and returns what it printed. The capture has to exist before the
    // command starts; an empty result means the command was silent.
    static std::string run(const char* line) {
        PrintedText out;
        execute_command_string(line);
        return out.text();
    }
};

TEST_F(PanelCommand, SetAndItsRefusals) {
    EXPECT_EQ(run("panel set cat 2"), "");
    // Commands take numbers and the state holds masks: cat is page 16, 1 << 16 = 65536, and
    // subpanel 2 is 1 << 2 = 4.
    EXPECT_EQ(ui::current_panel_page, 65536u);
    EXPECT_EQ(ui::current_panel_subpanel, 4u);
    EXPECT_EQ(run("panel set 31"), " *** ALERT: I'm afraid you can't do that.\n");
    EXPECT_EQ(run("panel set 40"), " *** ALERT: I'm afraid you can't do that.\n");
    EXPECT_EQ(run("panel set 2 40"), " *** Ignoring subpanel of 40.\n");
    EXPECT_EQ(run("panel set 31"), " *** ALERT: I'm afraid you can't do that.\n");
    EXPECT_EQ(run("panel lastsubpanel 3 31"), " *** Ignoring lastsubpanel of 31.\n");
    // None of the refused commands may have moved the panel from where the first one put it.
    EXPECT_EQ(ui::current_panel_page, 65536u);
    EXPECT_EQ(run("panel set"), " *** unknown option `set'\n");
    EXPECT_EQ(run("panel set nowhere"), " *** Unknown control panel `nowhere'\n");
    EXPECT_EQ(ui::current_panel_page, 65536u);
    EXPECT_EQ(run("panel lastsubpanel surf 3"), "");
    // Subpanel 3 is stored as 1 << 3 = 8, without showing the page.
    EXPECT_EQ(ui::remembered_panel_subpanel[kPageSurf], 8u);
    ui::remembered_panel_subpanel[kPageSurf] = 1;
    show_panel_page(kTestPage, 1);
}

TEST_F(PanelCommand, NothingBeforeThePanelRuns) {
    core::main_loop_running = 0;
    // Even a nonsense option gives no message, so silence here does not mean the command was
    // carried out.
    EXPECT_EQ(run("panel set cat 2"), "");
    EXPECT_EQ(run("panel nonsense"), "");
    EXPECT_EQ(ui::current_panel_page, kTestPage);
}

TEST_F(PanelCommand, InfoAndClick) {
    button_calls = 0;
    PanelObject* twin1 =
        new_panel_button(nullptr, note_button, 1, "Twin", nullptr, 0, 10, 20, 30, 10, 0, kTestPage);
    // Same label as twin1 but 40 units further right. Its callback changes the page, so the chain
    // that the click command walks is rebuilt in the middle of the command.
    PanelObject* twin2 = new_panel_button(
        nullptr,
        [](int a) {
            note_button(a);
            show_panel_page(1u << 29, 1);  // the click rebuilds the visible chain
        },
        2, "Twin", nullptr, 0, 50, 20, 30, 10, 0, kTestPage);
    show(kTestPage);
    const std::string info = run("panel info");
    // rfind with position 0 tests only the start of the text; what follows the panel number is
    // left open.
    EXPECT_EQ(
        info.rfind(
            "List of visible panel objects:\nBUTTON Twin/Twin at  (10.0, 20.0), size (30.0, 10.0), panel "
            "134217728, ",
            0),
        0u)
        << info;
    EXPECT_NE(info.find("Current control panel is 134217728, subpanel 1\n"), std::string::npos);
    // The number picks among equal labels counting from 0, so 1 is the second twin. Each match is
    // listed on the way there.
    EXPECT_EQ(run("panel click Twin 1"), "Twin at 10,20\nTwin at 50,20\nclicking on Twin at 50,20\n");
    EXPECT_EQ(button_calls, 1);
    EXPECT_EQ(last_argument, 2);
    // The callback of twin2 left the panel on page 29, where neither twin is visible.
    show(kTestPage);
    // Without a number the first match is clicked as soon as it is found, and the listing goes on
    // to the second.
    EXPECT_EQ(run("panel click Twin"), "Twin at 10,20\nclicking on Twin at 10,20\nTwin at 50,20\n");
    EXPECT_EQ(last_argument, 1);
    // With the mouse switched off the command neither lists nor clicks.
    ui::panel_mouse_active = 0;
    EXPECT_EQ(run("panel click Twin"), "");
    ui::panel_mouse_active = 1;
    twin1->page_mask = twin2->page_mask = kPanelNoPage;
}

TEST_F(PanelCommand, MoveTakesButtonsToAnotherPage) {
    PanelObject* a = new_panel_button(nullptr, nullptr, 0, "Shift one", nullptr, 0, 0, 0, 5, 5, 0, kTestPage);
    PanelObject* b = new_panel_button(nullptr, nullptr, 0, "Shift two", nullptr, 0, 0, 0, 5, 5, 0, kTestPage);
    PanelObject* c = new_panel_button(nullptr, nullptr, 0, "Stay", nullptr, 0, 0, 0, 5, 5, 0, kTestPage);
    // The word matches both labels that begin with it and moves each button. Both refusals below
    // leave the object's page as it was.
    EXPECT_EQ(run("panel move Shift 28"), "");
    EXPECT_EQ(a->page_mask, 1u << 28);
    EXPECT_EQ(b->page_mask, 1u << 28);
    EXPECT_EQ(c->page_mask, kTestPage);
    EXPECT_EQ(run("panel move Stay nowhere"), " *** Unknown control panel `nowhere'\n");
    EXPECT_EQ(run("panel move Stay 31"), " *** ALERT: I'm afraid you can't do that.\n");
    EXPECT_EQ(c->page_mask, kTestPage);
    a->page_mask = b->page_mask = c->page_mask = kPanelNoPage;
}

TEST_F(PanelCommand, MemoAngleOffAndOn) {
    // Set explicitly because the first message appears only when the memo was off; the second call
    // then finds it on.
    ui::panel_memo_enabled = 0;
    EXPECT_EQ(run("panel memo"),
              "\n *** Panel settings upon Plexorum exit will be restored at next session.\n\n");
    EXPECT_EQ(run("panel memo"), " *** Already enabled, no need to enable again.\n");
    EXPECT_EQ(run("panel memo 1"), "");
    // Invert is a half turn that undoes itself. The numeric form takes degrees and stores radians.
    run("panel angle invert");
    EXPECT_NEAR(ui::panel_angle, M_PI, 1e-12);
    run("panel angle invert");
    EXPECT_EQ(ui::panel_angle, 0);
    run("panel angle 90");
    EXPECT_NEAR(ui::panel_angle, M_PI / 2, 1e-12);
    run("panel reset");
    EXPECT_EQ(ui::panel_angle, 0);
    run("panel off");
    EXPECT_EQ(ui::panel_mouse_active, 0);
    EXPECT_EQ(ui::panel_drawing_on, 0);
    // Both flags are off at this point, yet the command is still obeyed; otherwise the panel could
    // not be switched on again.
    run("panel on");
    EXPECT_EQ(ui::panel_mouse_active, 1);
    EXPECT_EQ(ui::panel_drawing_on, 1);
}

TEST_F(PanelCommand, ColoursAndTheColourFile) {
    // Palette and button colour are global, and the commands below overwrite them for everyone;
    // both are put back at the end.
    const PanelColours saved = ui::panel_colours;
    const uint32_t saved_button = ui::panel_button_colour;
    PanelObject* b =
        new_panel_button(nullptr, nullptr, 0, "b", nullptr, 0xff778899, 0, 0, 5, 5, 0, kTestPage);
    const int silent = prm::silent;
    EXPECT_EQ(run("panel colour set red"), "");
    EXPECT_EQ(prm::silent, silent);
    EXPECT_EQ(b->button->colour2, 0xff778899u);
    run("panel colour low #ff0000");
    // Colours are stored with red in the lowest byte and alpha in the highest, so #ff0000 becomes
    // 0xff0000ff. The new colour reaches buttons that already exist, not just later ones.
    EXPECT_EQ(b->button->colour2, 0xff0000ffu);
    EXPECT_EQ(ui::panel_button_colour, 0xff0000ffu);
    // The commands must leave the silent setting as they found it.
    EXPECT_EQ(prm::silent, silent);

    namespace fs = std::filesystem;
    const TempFolder own("pxpanel");
    const fs::path& folder = own.path();
    const fs::path saved_folder = fs::current_path();
    // The file is written relative to the current folder, so the test moves into its own temporary
    // one first.
    fs::current_path(folder);
    const bool no_write_path = core::write_path.empty();
    // An empty write path gets "." for the length of the test, and only then is it cleared again
    // below.
    if (no_write_path) core::write_path.push_back(".");
    const std::string file = "colours";
    const std::string line = "panel colour " + file;
    EXPECT_EQ(run(line.c_str()), "Panel colour commands written to file `" + file + ".pxs'.\n");
    std::ifstream in(file + ".pxs");
    std::stringstream text;
    text << in.rdbuf();
    // The first 26 characters end one digit short of the full colour, so that last digit is not
    // checked.
    EXPECT_EQ(text.str().substr(0, 26), "panel colour svalue #ee880");
    EXPECT_NE(text.str().find("panel colour low #ff0000\n"), std::string::npos);
    EXPECT_NE(text.str().find("panel colour bgcolour #000033\n"), std::string::npos);

    run("panel colour -");
    EXPECT_EQ(ui::panel_colours.bgcolour, 0xffccffffu);
    if (no_write_path) core::write_path.clear();
    // Done before the temporary folder's object goes out of scope, so that the process no longer
    // stands in that folder.
    fs::current_path(saved_folder);
    ui::panel_colours = saved;
    ui::panel_button_colour = saved_button;
    b->page_mask = kPanelNoPage;
}

TEST_F(PanelCommand, TheMemoFile) {
    namespace fs = std::filesystem;
    const TempFolder own("pxmemo");
    const fs::path& folder = own.path();
    const int saved_graphics = core::graphics_on;
    core::graphics_on = 1;
    ui::panel_memo_enabled = 1;
    // Subpanel mask 1 is the default and gets no line in the memo, so only pages changed after
    // this loop should appear.
    for (unsigned& r : ui::remembered_panel_subpanel) r = 1;
    ui::remembered_panel_subpanel[kPageQuorvix] = 8;
    // Mask 2 is subpanel number 1. Showing the page also records it as remembered, so page 19 gets
    // a lastsubpanel line besides the set line.
    show_panel_page(1u << kPageCons, 2);
    write_control_panel_memo(folder.c_str());
    core::graphics_on = saved_graphics;
    std::ifstream in(folder / "cpanelMemo.pxs");
    std::stringstream text;
    text << in.rdbuf();
    // The file holds numbers, not masks, so that the panel command can read them back: mask 8 of
    // page 9 is written as 3, mask 2 of page 19 as 1.
    EXPECT_EQ(text.str(),
              "require cPanelTabLayout 7\n\npanel lastsubpanel 9 3\npanel lastsubpanel 19 1\n"
              "panel set 19 1\npanel memo 1\n");
    ui::remembered_panel_subpanel[kPageCons] = 1;
    show_panel_page(kTestPage, 1);
}

TEST(Alert, Forms) {
    store_test::register_commands_once();
    auto run = [](const char* line) {
        PrintedText out;
        execute_command_string(line);
        return out.text();
    };
    EXPECT_EQ(run("alert hello"), " *** ALERT: hello\n");
    // Two different buttons make it a question and drop the word ALERT; two equal ones, as in the
    // next line, leave it a plain alert.
    EXPECT_EQ(run("alert hi OK Cancel"), " *** hi\n");
    EXPECT_EQ(run("alert hi OK OK"), " *** ALERT: hi\n");
    // A leading exclamation mark is taken off the text.
    EXPECT_EQ(run("alert !bad OK no"), " *** bad\n");
    // With no one to answer, the result follows the order of the buttons: 1 with OK first, 0 with
    // Cancel first.
    EXPECT_EQ(report_alert("x", "OK", "Cancel"), 1);
    EXPECT_EQ(report_alert("x", "Cancel", "OK"), 0);
    const int saved_graphics = core::graphics_on;
    core::graphics_on = 0;
    EXPECT_EQ(run("ppp"), "");  // without graphics
    core::graphics_on = 1;
    EXPECT_EQ(run("ppp"), " *** Not implemented yet.\n");
    core::graphics_on = saved_graphics;
}

}  // namespace
