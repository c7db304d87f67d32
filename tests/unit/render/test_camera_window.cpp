// The camera in a real view window: the start-up projection, the conversions between
// bead positions and window points, the projection setters, and the materials and
// lights that graphics initialisation leaves. These tests need a display; they run
// only when PLEXORUM_GUI_UNIT is set (tests/gui/camera.sh runs them under Xvfb) and
// are skipped otherwise.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/lights.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/radius_functions.h"
#include "render/render_test_support.h"
#include "render/view.h"
#include "ui/windows.h"
#include "window_test_support.h"

namespace {

using window_test::gui_wanted;

// The view window (shared with the other window suites) and, once for this suite, a
// fresh store.
void open_view_window_once() {
    static bool opened = false;
    if (opened) return;
    opened = true;
    store_test::register_commands_once();
    store_test::fresh_store();
    prm::verbose = 0;
    window_test::open_view_window_once();
}

struct CameraWindow : ::testing::Test {
    void SetUp() override {
        if (!gui_wanted()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        open_view_window_once();
        core::graphics_on = 1;
        prm::verbose = 0;
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        // back to the start-up view for the next test
        prm::verbose = 0;
        prm::fov = 60;
        prm::v_dist = 8;
        prm::aspect = 1;
        prm::vscale = 0.35;
        prm::trx = prm::try_ = prm::trz = 0;
        render::nonprop_scale = Point{1, 1, 1};
        set_view_home();
        core::split_stereo_on = 0;
        render::viewport_rotation = 0;
        reset_camera_defaults();
    }
};

// Window point of the viewport's centre at a depth.
Point viewport_centre(double depth) {
    return Point{render::saved_viewport[0] + render::saved_viewport[2] / 2.0,
                 render::saved_viewport[1] + render::saved_viewport[3] / 2.0, depth};
}

void expect_matrix(const double* got, const double* want, const char* what) {
    SCOPED_TRACE(what);
    for (int i = 0; i < 16; i++) EXPECT_NEAR(got[i], want[i], 1e-6) << "element " << i;
}

TEST_F(CameraWindow, StartupProjectionIsFov60Near1Far28WithTheEyeAt008) {
    EXPECT_EQ(render::projection_kind, 2);
    EXPECT_EQ(render::projection_is_orthographic, 0);
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 60);
    EXPECT_DOUBLE_EQ(render::last_perspective_near, 1);
    EXPECT_DOUBLE_EQ(render::last_perspective_far, 28);
    EXPECT_DOUBLE_EQ(render::perspective_near, 1);
    EXPECT_DOUBLE_EQ(render::perspective_far, 28);
    EXPECT_DOUBLE_EQ(render::coupling_base_fov, 60);
    EXPECT_DOUBLE_EQ(render::coupling_base_distance, 8);

    // eye (0, 0, 8) looking at the origin with y up: a translation by -8 along z
    const double camera[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -8, 1};
    expect_matrix(render::camera_matrix, camera, "camera");

    render::view_matrices_stale = 1;
    refresh_view_matrices();
    EXPECT_EQ(render::view_matrices_stale, 0);
    const double f = 1 / std::tan(M_PI / 6), aspect = ui::view_aspect_ratio;
    const double projection[16] = {f / aspect, 0, 0,          0,  0, f, 0,          0,
                                   0,          0, -29.0 / 27, -1, 0, 0, -56.0 / 27, 0};
    expect_matrix(render::saved_projection, projection, "projection");
    // the link's model-view: the camera, then the view scale 0.35
    const double modelview[16] = {0.35, 0, 0, 0, 0, 0.35, 0, 0, 0, 0, 0.35, 0, 0, 0, -8, 1};
    expect_matrix(render::saved_modelview, modelview, "model-view");
    const WindowRecord& v = ui::window_table[kViewWindow];
    EXPECT_EQ(render::saved_viewport[2], v.width);
    EXPECT_EQ(render::saved_viewport[3], v.height);

    // the origin lands in the middle of the viewport at the depth of z = -8 in eye space
    Point w;
    project_to_window(w, Point{0, 0, 0});
    const Point centre = viewport_centre((29.0 / 27 * 8 - 56.0 / 27) / 8 / 2 + 0.5);
    EXPECT_NEAR(w.x, centre.x, 1e-9);
    EXPECT_NEAR(w.y, centre.y, 1e-9);
    EXPECT_NEAR(w.z, centre.z, 1e-6);  // GL keeps its matrices in single precision
}

TEST_F(CameraWindow, ProjectingABeadAndUnprojectingTheWindowPointGivesItBack) {
    store_test::fresh_store();
    core::graphics_on = 1;
    store_test::add_component(render_test::trefoil(24), true);
    // a view that is neither home nor unit scale
    const double c = std::cos(0.7), s = std::sin(0.7);
    render::view_rotation_matrix = Matrix4{{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}};
    prm::vscale = 0.5;
    prm::trx = 0.4;
    prm::try_ = -0.3;
    render::nonprop_scale = Point{1, 1.5, 1};
    render::view_matrices_stale = 1;
    for (int b = 0; b < model::bead_count; b++) {
        SCOPED_TRACE(b);
        Point w, back;
        project_to_window(w, model::bead_positions[b]);
        EXPECT_GT(w.z, 0);
        EXPECT_LT(w.z, 1);
        unproject_from_window(back, w);
        EXPECT_NEAR(back.x, model::bead_positions[b].x, 1e-6);
        EXPECT_NEAR(back.y, model::bead_positions[b].y, 1e-6);
        EXPECT_NEAR(back.z, model::bead_positions[b].z, 1e-6);
    }

    // window y grows upwards: a point above the origin lands above the centre
    set_view_home();
    prm::trx = prm::try_ = 0;
    render::nonprop_scale = Point{1, 1, 1};
    render::view_matrices_stale = 1;
    Point up, right;
    project_to_window(up, Point{0, 1, 0});
    project_to_window(right, Point{1, 0, 0});
    EXPECT_GT(up.y, viewport_centre(0).y);
    EXPECT_NEAR(up.x, viewport_centre(0).x, 1e-9);
    EXPECT_GT(right.x, viewport_centre(0).x);

    // the camera point has no model transform: the centre at the near plane is (0, 0, 7)
    Point eye_space;
    unproject_camera_point(eye_space, viewport_centre(0));
    EXPECT_NEAR(eye_space.x, 0, 1e-9);
    EXPECT_NEAR(eye_space.y, 0, 1e-9);
    EXPECT_NEAR(eye_space.z, 7, 1e-9);
    store_test::fresh_store();
}

TEST_F(CameraWindow, PerspectiveArguments) {
    PrintedText out;
    set_perspective(false, PerspectiveRequest{450, 2, 30});
    EXPECT_EQ(out.text(),
              " *** `perspective' command now takes angle               in degrees, dividing angle by 10\n");
    EXPECT_DOUBLE_EQ(prm::fov, 45);
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 45);
    EXPECT_DOUBLE_EQ(render::perspective_near, 2);

    set_perspective(false, PerspectiveRequest{179, std::nullopt, std::nullopt});
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 179);

    // "-" keeps the field of view; one value changes only the field of view
    set_perspective(false, PerspectiveRequest{std::nullopt, 3, 40});
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 179);
    EXPECT_DOUBLE_EQ(render::last_perspective_near, 3);
    EXPECT_DOUBLE_EQ(render::last_perspective_far, 40);
    set_perspective(false, PerspectiveRequest{50, std::nullopt, std::nullopt});
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 50);
    EXPECT_DOUBLE_EQ(render::last_perspective_near, 3);
    EXPECT_DOUBLE_EQ(render::last_perspective_far, 40);

    // a near distance of 0 or less changes nothing but fov
    double before[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    set_perspective(true, PerspectiveRequest{20, 0, 40});
    double after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    expect_matrix(after, before, "projection after near 0");
    EXPECT_DOUBLE_EQ(prm::fov, 20);
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 50);
    EXPECT_DOUBLE_EQ(render::coupling_base_fov, 60);

    // "rotate" only records the rotation for the next perspective
    set_viewport_rotation(30);
    EXPECT_DOUBLE_EQ(render::viewport_rotation, 30);
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 50);
    EXPECT_NE(out.text().find("viewport rotation set to 30.00 degrees\n"), std::string::npos);

    // the report of verbose 3: fov in tenths, aspect, near, far
    prm::verbose = 3;
    render::viewport_rotation = 0;
    set_perspective(false, PerspectiveRequest{33.36, 1.5, 9});
    EXPECT_NE(out.text().find("using `perspective (334, "), std::string::npos);
    EXPECT_NE(out.text().find(", 1.500000, 9.000000)'\n"), std::string::npos);
}

TEST_F(CameraWindow, OrthographicExtentsFollowTheWindowShape) {
    WindowRecord& v = ui::window_table[kViewWindow];
    const int width = v.width, height = v.height;
    v.width = 800;
    v.height = 400;
    set_orthographic({});
    EXPECT_EQ(render::projection_kind, 1);
    EXPECT_EQ(render::projection_choice, 1);
    EXPECT_EQ(render::projection_is_orthographic, 1);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[0], 8);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[1], 4);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[2], 22);
    double p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    EXPECT_NEAR(p[0], 1.0 / 8, 1e-7);
    EXPECT_NEAR(p[5], 1.0 / 4, 1e-7);
    EXPECT_NEAR(p[10], -1.0 / 22, 1e-7);

    const double given[3] = {3, 5, 9};
    set_orthographic(given);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[0], 3);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[1], 5);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[2], 9);
    // a new window shape brings back half height 4
    v.width = 400;
    v.height = 400;
    reapply_projection();
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[0], 4);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[1], 4);
    EXPECT_DOUBLE_EQ(render::ortho_half_extents[2], 22);

    // and a perspective goes back to the last one applied
    v.width = width;
    v.height = height;
    set_perspective(true, PerspectiveRequest{60, std::nullopt, std::nullopt});
    EXPECT_EQ(render::projection_kind, 2);
    EXPECT_EQ(render::projection_is_orthographic, 0);
    EXPECT_EQ(render::projection_choice, 2);
}

TEST_F(CameraWindow, CoupledCameraAndSliders) {
    // at the smallest distance the near plane is 0: the projection stays, the camera moves
    prm::v_dist = 7;
    apply_coupled_camera(false);
    EXPECT_DOUBLE_EQ(render::last_perspective_near, 1);
    EXPECT_DOUBLE_EQ(render::last_perspective_far, 28);
    EXPECT_NEAR(render::camera_matrix[14], -7, 1e-12);
    EXPECT_DOUBLE_EQ(render::coupling_base_distance, 7);

    // coupled: halving the field of view doubles the distance
    prm::v_dist = 8;
    apply_coupled_camera(false);
    EXPECT_DOUBLE_EQ(render::last_perspective_near, 1);
    EXPECT_DOUBLE_EQ(render::last_perspective_far, 15);
    prm::fov = 30;
    camera_fov_slider_changed();
    EXPECT_DOUBLE_EQ(prm::v_dist, 16);
    EXPECT_NEAR(render::camera_matrix[14], -16, 1e-12);
    EXPECT_DOUBLE_EQ(render::last_perspective_fov, 30);
    // beyond the distance slider's range the distance is cut
    prm::fov = 60;
    prm::v_dist = 9;
    apply_coupled_camera(false);
    prm::fov = 5;
    camera_fov_slider_changed();
    EXPECT_DOUBLE_EQ(prm::v_dist, kDistanceSliderMax);
    // the distance slider moves the field of view, within 5..75
    prm::v_dist = 10;
    camera_distance_slider_changed();
    EXPECT_DOUBLE_EQ(prm::fov, 5 * kDistanceSliderMax / 10);
    prm::v_dist = 6;
    camera_distance_slider_changed();
    EXPECT_DOUBLE_EQ(prm::fov, kFovSliderMax);
    // uncoupled, nothing follows
    render::camera_coupling = 1;
    prm::fov = 40;
    camera_fov_slider_changed();
    EXPECT_DOUBLE_EQ(prm::v_dist, 6);
    render::camera_coupling = 2;
}

TEST_F(CameraWindow, RefusedCameraPlacementsChangeNothing) {
    PrintedText out;
    double before[16];
    std::copy(render::camera_matrix, render::camera_matrix + 16, before);
    render::view_matrices_stale = 0;
    set_look_at(Point{1, 2, 3}, Point{1, 2, 3});
    EXPECT_EQ(out.text(), " *** View point and eye point can't coincide.\n");
    expect_matrix(render::camera_matrix, before, "camera");
    EXPECT_EQ(render::view_matrices_stale, 0);

    EXPECT_FALSE(place_camera_checked(Point{0, 3, 0}, Point{0, 0, 0}, Point{0, 1, 0}));
    EXPECT_NE(out.text().find(" *** up vector can't be parallel to viewing direction\n"), std::string::npos);
    expect_matrix(render::camera_matrix, before, "camera");
    EXPECT_EQ(render::view_matrices_stale, 0);

    // a checked placement that may go ahead
    EXPECT_TRUE(place_camera_checked(Point{0, 3, 0}, Point{0, 0, 0}, Point{0, 0, 1}));
    EXPECT_EQ(render::view_matrices_stale, 1);
    Point w, origin;
    project_to_window(w, Point{0, 0, 0});
    unproject_from_window(origin, w);
    EXPECT_NEAR(origin.y, 0, 1e-6);
}

TEST_F(CameraWindow, SideBySideStereoUnprojectsToNormalisedDeviceCoordinates) {
    render::view_matrices_stale = 1;
    refresh_view_matrices();
    core::split_stereo_on = 1;
    Point p;
    unproject_camera_point(p, viewport_centre(0.5));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    EXPECT_NEAR(p.z, 0, 1e-12);
    unproject_camera_point(p, Point{(double)render::saved_viewport[0] + render::saved_viewport[2],
                                    (double)render::saved_viewport[1], 1});
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, -1, 1e-12);
    EXPECT_NEAR(p.z, 1, 1e-12);
}

TEST_F(CameraWindow, GraphicsStartLeavesMaterialListsAndLightZeroOn) {
    for (int i = 0; i < kMaterialListCount; i++) {
        SCOPED_TRACE(i);
        EXPECT_NE(render::material_display_lists[i], 0u);
        EXPECT_TRUE(glIsList(render::material_display_lists[i]));
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    ASSERT_FALSE(render::light_records.empty());
    EXPECT_EQ(render::light_records[0].on, 1);
    EXPECT_EQ(render::light_records[1].on, 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // the per-bead tube colour becomes the smooth-tube material, made current
    const Material saved = render::material_table[0];
    render::tube_colour_hook(0.25, 0.5, 0.75);
    GLfloat diffuse[4], ambient[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(diffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(diffuse[1], 0.5f);
    EXPECT_FLOAT_EQ(diffuse[2], 0.75f);
    EXPECT_FLOAT_EQ(diffuse[3], 1.0f);
    EXPECT_FLOAT_EQ(ambient[0], 0.05f);
    EXPECT_FLOAT_EQ(ambient[2], 0.15f);
    EXPECT_FLOAT_EQ(render::material_table[0].diffuse[1], 0.5f);
    set_material_rgb("s", saved.diffuse[0], saved.diffuse[1], saved.diffuse[2]);

    // a light switched on by hand goes off again with the reset
    switch_light(2, 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    reset_lighting();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

}  // namespace
