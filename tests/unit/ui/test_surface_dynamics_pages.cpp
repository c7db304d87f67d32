// The SURF and DYNA pages without a display: what the pages hold, what their sliders
// are bound to, the component rows after an edit, value entry on a page slider and
// the pages' callbacks, driven through the panel's mouse and key callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/store_test_support.h"
#include "../printed_text.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "panel_test_support.h"
#include "physics/relaxation.h"
#include "render/camera.h"
#include "render/extras.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "ui/component_panel.h"
#include "ui/dynamics_panel.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"
#include "ui/surface_panel.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

namespace {

// Time in seconds as the panel sees it. It moves only when a test adds to it, so double clicks do
// not depend on how fast the tests run.
double fake_now = 1000;
double fake_clock() { return fake_now; }

struct SurfDyna : ::testing::Test {
    panel_test::PanelWindow panel_window;
    void SetUp() override {
        if (platform_ready()) GTEST_SKIP() << "these tests run without a display";
        store_test::register_commands_once();
        store_test::fresh_store();
        panel_window.open(true);
        platform_fake_clock(fake_clock);
        // Ten seconds between tests keep the first click of one from pairing with the last click
        // of the test before into a double click.
        fake_now += 10;
        ui::panel_interaction_state = kPanelIdle;
        // The interaction state and the held objects are globals, so a drag or a value entry left
        // by a failed test would otherwise carry over into this one.
        ui::the_slider = ui::the_button = ui::the_radio = nullptr;
        ui::panel_mouse_active = 1;
        register_panel_page_hooks();
        // the pages are built once per program; the tests share them
        show_panel_page(0, 1);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped the test, and in that case nothing was
        // opened or replaced that would need putting back.
        if (platform_ready()) return;
        show_panel_page(0, 1);
        platform_fake_clock(nullptr);
        panel_window.restore();
        ui::panel_interaction_state = kPanelIdle;
        store_test::fresh_store();
        // the rows follow the new table, as after any edit
        reset_after_edit();
    }
    // The visible object of that kind whose label (slider, radio items or button) is
    // the text.
    static PanelObject* visible(const std::string& label) {
        // Walks the list of objects on the current page and subpanel and returns the first match.
        // Labels are compared whole, with their leading and trailing spaces, and a radio is known
        // by its first item only, so " Orthographic" finds the radio but its later items would
        // not.
        for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible) {
            if (o->slider && label == o->slider->label) return o;
            if (o->button && label == o->button->label) return o;
            if (o->radio && o->radio->count > 0 && label == o->radio->items[0]) return o;
        }
        return nullptr;
    }
    // Counts sliders and buttons only; radios are left out. It shows whether a page was built
    // twice, which visible() would hide by stopping at the first match.
    static int count_visible(const std::string& label) {
        int n = 0;
        for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible)
            if ((o->slider && label == o->slider->label) || (o->button && label == o->button->label)) n++;
        return n;
    }
    static void click(double x, double y) {
        press_panel_object_at(0, 0, x, y);
        release_panel_object_at(x, y);
    }
    // Presses and releases at the centre of the object's rectangle, through the same hit test as a
    // real click.
    static void click(const PanelObject* o) { click((o->x0 + o->x1) / 2, (o->y0 + o->y1) / 2); }
    // Grabs the knob at its centre and moves it in one step of dx panel units. The knob's place is
    // read when the call starts, so after a test writes the setting directly the panel must be
    // redrawn first.
    static void drag_knob(PanelObject* o, double dx) {
        PanelSlider* s = o->slider;
        const double x = s->knob_x + s->knob_width / 2, y = s->knob_y + s->knob_height / 2;
        press_panel_object_at(0, 0, x, y);
        drag_panel_object_at(x + dx, y);
        release_panel_object_at(x + dx, y);
    }
};

// ---------------------------------------------------------------------------
// SURF

TEST_F(SurfDyna, SurfPageHoldsItsSlidersBoundToTheirSettings) {
    show_panel_page(kSurfPageBit, 1);
    struct Case {
        const char* label;
        double* value;
        int kind;
        double y, minimum, maximum;
    };
    const Case cases[] = {
        {" hstart", &prm::hstart, 0x82, 228.5, 0, 360},
        {" hincr", &prm::hincr, 0x82, 216.5, -180, 180},
        {" satur", &prm::saturation, 0x82, 204.5, 0, 1},
        {" sradius", &prm::sradius, 0x81, 180.5, 0.02, 2},
        {" vcphi", &prm::vcphi, 0x82, 120.5, 0, 6.283185307179586},
        {" twist", &prm::twist, 0x82, 96.5, -300, 300},
        {" fscale", &prm::fscale, 0x81, 84.5, 1, 2000},
        {" cluster", &prm::cluster_radius, 0x81, 72.5, 0.02, 1.5},
        {" FOV", &prm::fov, 0x81, 47.78, 5, 75},
        {" Distance", &prm::v_dist, 0x81, 35.78, 7, 102.2},
    };
    // The pointers are compared, not the numbers: a slider has to edit the setting itself, and one
    // bound to a copy with the same value would fail here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PanelObject* o = visible(c.label);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->slider->value, c.value);
        EXPECT_EQ(o->slider->kind, c.kind);
        EXPECT_DOUBLE_EQ(o->slider->y, c.y);
        EXPECT_DOUBLE_EQ(o->slider->minimum, c.minimum);
        EXPECT_DOUBLE_EQ(o->slider->maximum, c.maximum);
    }
    // An integer setting hangs on int_value instead of value, so this slider cannot stand in the
    // table above.
    PanelObject* vcn = visible(" vcn  ");
    ASSERT_NE(vcn, nullptr);
    EXPECT_EQ(vcn->slider->int_value, &prm::vcn);
    // the colouring radios and the camera choices
    PanelObject* mat = visible(" mat");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->radio->value, &prm::scmode);
    ASSERT_NE(visible(" Orthographic"), nullptr);
    EXPECT_EQ(visible(" Orthographic")->radio->value, &render::projection_choice);
    EXPECT_EQ(visible(" Uncoupled")->radio->value, &render::camera_coupling);
    // built once, however often the page is entered
    show_panel_page(kDynaPageBit, 1);
    // Leaving the page and coming back must find the objects made the first time; a second build
    // would raise these counts to 2.
    show_panel_page(kSurfPageBit, 1);
    EXPECT_EQ(count_visible(" hstart"), 1);
    EXPECT_EQ(count_visible("Camera settings"), 1);
}

TEST_F(SurfDyna, DraggingHstartPastTheTrackGivesItsMaximum) {
    show_panel_page(kSurfPageBit, 1);
    prm::hstart = 33;
    // The setting was changed without the slider, so the redraw comes before drag_knob reads the
    // knob's place.
    redraw_control_panel();
    PanelObject* o = visible(" hstart");
    ASSERT_NE(o, nullptr);
    // 500 units is more than the width of the panel, so wherever the knob starts the pointer ends
    // beyond the track and the value has to stop at the limit. The drag back tests the lower end
    // in the same way.
    drag_knob(o, 500);
    EXPECT_DOUBLE_EQ(prm::hstart, 360);
    drag_knob(o, -500);
    EXPECT_DOUBLE_EQ(prm::hstart, 0);
}

TEST_F(SurfDyna, NavigationButtonsWalkTheSubpanels) {
    show_panel_page(kSurfPageBit, 1);
    click(visible("--> Advanced"));
    // Subpanels are numbered by bits, 1, 2 and 4, so that an object's subpanel_mask can be tested
    // against the current one. The buttons lead from 1 to 2 to 4 and back to 1.
    EXPECT_EQ(ui::current_panel_subpanel, 2u);
    ASSERT_NE(visible("enable"), nullptr);
    EXPECT_EQ(visible(" hstart"), nullptr);
    click(visible("--> More"));
    EXPECT_EQ(ui::current_panel_subpanel, 4u);
    click(visible("--> Basic"));
    EXPECT_EQ(ui::current_panel_page, kSurfPageBit);
    EXPECT_EQ(ui::current_panel_subpanel, 1u);
}

TEST_F(SurfDyna, EnableTurnsOnPerComponentSettings) {
    show_panel_page(kSurfPageBit, 2);
    prm::itw = 0;
    // All three switches start at 0, so each 1 below must come from the click.
    render::tube_resolution_set = render::per_component_radii = 0;
    PrintedText out;
    click(visible("enable"));
    EXPECT_EQ(prm::itw, 1);
    EXPECT_EQ(render::tube_resolution_set, 1);
    EXPECT_EQ(render::per_component_radii, 1);
    EXPECT_NE(out.text().find(" *** per-component settings enabled\n    click `reset' button to disable\n"),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// Component rows

std::string title_of(int row) { return ui::component_rows[row].title->button->label; }

TEST_F(SurfDyna, ComponentRowsFollowTheLinkAfterAnEdit) {
    show_panel_page(kSurfPageBit, 2);
    store_test::add_component(store_test::circle(10), true, "b");
    store_test::add_component(store_test::circle(10, 4), true, "A");
    store_test::add_component(store_test::circle(10, 5), true);
    reset_after_edit();
    // Rows are ordered by name, not by number: "A" is component 1 but takes row 0, and the number
    // in brackets keeps the link to the component. The component without a name follows the named
    // ones.
    EXPECT_EQ(title_of(0), "A   (1)");
    EXPECT_EQ(title_of(1), "b   (0)");
    EXPECT_EQ(title_of(2), "component #2");
    // Rows beyond the last component keep a title with their own row number.
    for (int k = 3; k < kComponentRowCount; k++) EXPECT_EQ(title_of(k), "component #" + std::to_string(k));
    // each row's sliders edit the component it names
    const ComponentRow& a = ui::component_rows[0];
    EXPECT_EQ(a.radius->slider->value, &model::component_table[1].cyl_rad);
    EXPECT_EQ(a.twist->slider->value, &model::component_table[1].twist);
    EXPECT_EQ(a.ncur->slider->int_value, &model::component_table[1].ncur);
    EXPECT_EQ(a.nseg->slider->int_value, &model::component_table[1].nseg);
    // rows 7..13 stand on subpanel 4
    EXPECT_EQ(ui::component_rows[6].title->subpanel_mask, 2u);
    EXPECT_EQ(ui::component_rows[7].radius->subpanel_mask, 4u);
    EXPECT_DOUBLE_EQ(ui::component_rows[7].title->button->y, 258);
    EXPECT_DOUBLE_EQ(ui::component_rows[8].title->button->y, 222);

    // a drag on row 0's twist changes component 1 only
    drag_knob(a.twist, 10);
    EXPECT_GT(model::component_table[1].twist, 0);
    EXPECT_DOUBLE_EQ(model::component_table[0].twist, 0);

    // deleting component 1 renames the rows
    store_test::run("delete 1");
    // The components close ranks: "b" stays number 0 and the unnamed one moves from 2 to 1. The
    // rows must be bound again as well, or row 0 would go on editing the entry of the deleted
    // component.
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(title_of(0), "b   (0)");
    EXPECT_EQ(title_of(1), "component #1");
    EXPECT_EQ(ui::component_rows[0].radius->slider->value, &model::component_table[0].cyl_rad);
}

TEST_F(SurfDyna, EnteringSurfBindsTheRowsToAMovedTable) {
    store_test::add_component(store_test::circle(10), true, "a");
    reset_after_edit();
    const Component* before = model::component_table;
    allocate_components(5000);  // no edit follows the growth
    // The test proves something only if the table really moved. The old address is compared but
    // never read, since the storage behind it may be gone.
    ASSERT_NE(model::component_table, before);
    // The sliders hold plain pointers into the component table, so growing it leaves them pointing
    // at the old storage. Entering the page binds them again without an edit having called
    // reset_after_edit().
    show_panel_page(kSurfPageBit, 2);
    EXPECT_EQ(ui::component_rows[0].radius->slider->value, &model::component_table[0].cyl_rad);
    EXPECT_EQ(title_of(0), "a   (0)");
}

TEST_F(SurfDyna, ResolutionRowsKeepTheCountsInRange) {
    show_panel_page(kSurfPageBit, 2);
    store_test::add_component(store_test::circle(10), true);
    reset_after_edit();
    model::component_table[0].ncur = 0;
    model::component_table[0].nseg = 1;
    // Calls the sliders' callback directly after writing values that the sliders would not give.
    // Low counts rise to 1 for ncur and 2 for nseg, and a high nseg falls to max_nseg.
    component_resolution_changed();
    EXPECT_EQ(model::component_table[0].ncur, 1);
    EXPECT_EQ(model::component_table[0].nseg, 2);
    model::component_table[0].nseg = 1000;
    component_resolution_changed();
    EXPECT_EQ(model::component_table[0].nseg, render::max_nseg);
}

// ---------------------------------------------------------------------------
// DYNA

TEST_F(SurfDyna, DynaTabShowsTheDynamicsPage) {
    show_panel_page(1, 1);
    PanelObject* tab = nullptr;
    // The search asks for a tab as well as the label, because visible() would accept any button
    // that reads "Dyna".
    for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible)
        if (o->button && o->button->tab && o->button->label == "Dyna") tab = o;
    ASSERT_NE(tab, nullptr);
    click(tab);
    EXPECT_EQ(ui::current_panel_page, kDynaPageBit);
    struct Case {
        const char* label;
        int* value;
    };
    const Case boxes[] = {{" elec ", &prm::elecforce}, {" mech ", &prm::mechforce},
                          {" velfo ", &prm::velforce}, {" anch ", &prm::anchor},
                          {" ancauto", &prm::ancauto}, {" drag", &prm::drag}};
    for (const Case& c : boxes) {
        SCOPED_TRACE(c.label);
        PanelObject* o = visible(c.label);
        ASSERT_NE(o, nullptr);
        // As on the SURF page the binding is checked by address, so toggling a box changes the
        // setting itself.
        EXPECT_EQ(o->radio->value, c.value);
        EXPECT_EQ(o->radio->kind, 1);
    }
    // a check box toggles its switch
    prm::velforce = 0;
    PanelObject* velfo = visible(" velfo ");
    // Aims 4 units in from the lower corner of the object instead of at its centre.
    click(velfo->x0 + 4, velfo->y0 + 4);
    EXPECT_EQ(prm::velforce, 1);
    EXPECT_EQ(visible(" charge")->slider->value, &prm::charge);
    EXPECT_DOUBLE_EQ(visible(" tinc")->slider->y, 41);
    EXPECT_DOUBLE_EQ(visible(" dstep")->slider->y, 89);
}

TEST_F(SurfDyna, TypedValueEntersDstep) {
    show_panel_page(kDynaPageBit, 1);
    prm::dstep = 1;
    redraw_control_panel();
    PanelObject* o = visible(" dstep");
    ASSERT_NE(o, nullptr);
    const PanelSlider* s = o->slider;
    const double x = s->value_x + s->value_width / 2, y = s->value_y + s->value_height / 2;
    click(x, y);
    // The clock stands still during a click, so this step alone sets the gap between the two. The
    // second click then opens value entry instead of starting another drag.
    fake_now += 0.1;  // inside the double click
    click(x, y);
    ASSERT_EQ(ui::panel_interaction_state, kPanelValueEntry);
    // 8 is Backspace, which edits the text already in the box, and 13 is Enter, which takes the
    // value and ends the entry.
    for (int key : {8, (int)'1', (int)'2', (int)'.', (int)'5', 13})
        control_panel_keyboard((unsigned char)key, 0, 0);
    EXPECT_EQ(ui::panel_interaction_state, kPanelIdle);
    EXPECT_EQ(prm::dstep, 125);
}

TEST_F(SurfDyna, RelaxationBlockStandsOnMainAndDynaOverTheSameSettings) {
    show_panel_page(1, 1);
    PanelObject* main_radio = visible(" Undamped");
    ASSERT_NE(main_radio, nullptr);
    EXPECT_DOUBLE_EQ(main_radio->radio->y, 45);
    show_panel_page(0x10000, 1);  // CAT
    EXPECT_NE(visible("dbeads"), nullptr);
    show_panel_page(kDynaPageBit, 1);
    PanelObject* dyna_radio = visible(" Undamped");
    ASSERT_NE(dyna_radio, nullptr);
    EXPECT_DOUBLE_EQ(dyna_radio->radio->y, 104);
    // The two pages have separate radio objects at different heights, and the one from Main can
    // still be read while its page is hidden. Sharing one value pointer is what keeps both pages
    // in step.
    EXPECT_EQ(main_radio->radio->value, dyna_radio->radio->value);
    // The collision mode is unsigned while a radio holds an int pointer, so the address is cast
    // for the comparison.
    EXPECT_EQ(visible(" Collide")->radio->value, reinterpret_cast<int*>(&physics::collision_mode));
    // "go" reads "go 0" while relaxation runs
    PanelObject* go = visible("go 0");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->button->toggle, &physics::relaxation_running);
    EXPECT_EQ(go->button->label2, "go");
}

TEST_F(SurfDyna, BlockButtonsSetTheModes) {
    show_panel_page(kDynaPageBit, 1);
    // Both modes start at the values that B sets, so the click on A has to change them and the
    // click on B has to bring them back.
    physics::dynamics_mode = 1;
    physics::collision_mode = 1;
    PrintedText out;
    click(visible("A"));
    EXPECT_EQ(physics::dynamics_mode, 2);
    EXPECT_EQ(physics::collision_mode, 4u);
    store_test::add_component(store_test::circle(10), true);
    // A velocity other than zero makes it visible that B also stops the beads.
    model::bead_velocities[0] = Point{1, 2, 3};
    click(visible("B"));
    EXPECT_EQ(physics::dynamics_mode, 1);
    EXPECT_EQ(physics::collision_mode, 1u);
    EXPECT_EQ(model::bead_velocities[0].x, 0);
}

TEST_F(SurfDyna, HideShowTogglesAnchorDrawingOnlyWithAnchorsOn) {
    show_panel_page(kDynaPageBit, 1);
    // The drawing mode is a global that TearDown does not restore, so the test keeps it and puts
    // it back at the end.
    const unsigned saved = render::knot_drawing_mode;
    render::knot_drawing_mode &= ~0x4000u;
    prm::anchor = 0;
    // Action 23 flips the 0x4000 bit of the drawing mode, but only while prm::anchor is set. The
    // first call therefore leaves the bit clear and the second sets it.
    dynamics_panel_action(23);
    EXPECT_EQ(render::knot_drawing_mode & 0x4000u, 0u);
    prm::anchor = 1;
    dynamics_panel_action(23);
    EXPECT_EQ(render::knot_drawing_mode & 0x4000u, 0x4000u);
    // Nothing is drawn in this test, so the hook that runs before drawing is called by hand. It
    // brings the button's state in line with the drawing bit.
    panel_page_predraw_hook(kDynaPageBit);
    EXPECT_EQ(ui::anchor_button_state, 1);
    EXPECT_EQ(visible("Hide")->button->toggle, &ui::anchor_button_state);
    render::knot_drawing_mode = saved;
}

TEST_F(SurfDyna, MaxDrWarnsOnceAndClearsOnce) {
    physics::collision_mode = 4;
    ui::max_dr_warning_given = 0;
    prm::close = 0.12;
    struct Step {
        double max_dr;
        const char* said;
    };
    // With close at 0.12 the steps run through both changes: 0.2 is too large and warns, 0.3 is
    // still too large but the warning was given, 0.1 is below close and reports that all is well,
    // and 0.05 has nothing new to say.
    const Step steps[] = {
        {0.2, "Plexorum cannot maintain knot type during relaxation if max-dr >= close"},
        {0.3, ""},
        {0.1, " *** relationship between max-dr and close is now satisfactory\n"},
        {0.05, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.max_dr);
        prm::max_dr = s.max_dr;
        // Both output streams are collected and joined, so a step passes whichever of them carries
        // the message, and an empty expectation means silence on both.
        testing::internal::CaptureStderr();
        PrintedText out;
        max_dr_close_changed();
        const std::string said = out.text() + testing::internal::GetCapturedStderr();
        if (*s.said)
            EXPECT_NE(said.find(s.said), std::string::npos) << said;
        else
            EXPECT_EQ(said, "");
    }
    // nothing while collisions are allowed
    physics::collision_mode = 1;
    // 1 is far above close, so only the collision mode can be what keeps this call silent.
    prm::max_dr = 1;
    PrintedText out;
    max_dr_close_changed();
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(ui::max_dr_warning_given, 0);
}

TEST_F(SurfDyna, UndampedWithoutVelocityForcePrintsTheNote) {
    for (int velforce : {0, 1}) {
        prm::velforce = velforce;
        int mode = 1;
        PrintedText out;
        dynamics_mode_changed(2, &mode);
        // Comparing with 0 asks for the note at the very start of the output, not just somewhere
        // in it. Choosing mode 2 prints it only while the velocity force is off.
        const bool noted = out.text().find("*** NOTE ***\nUndamped dynamics") == 0;
        EXPECT_EQ(noted, velforce == 0);
    }
    prm::velforce = 0;
    int damped = 2;
    PrintedText out;
    // Going the other way, to mode 1, stays silent even with the velocity force off.
    dynamics_mode_changed(1, &damped);
    EXPECT_EQ(out.text(), "");
}

}  // namespace
