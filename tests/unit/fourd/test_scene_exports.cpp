// The 4-D scene's display letters and drawers, and the exports of the spun surface: the
// primitives each drawing style sends through the hooks, the 4-D cube, the
// suspension, the depth-sorted wire frame, the SDL patch grid, the PostScript feeder
// and the movie's renderer runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "export/postscript_writer.h"
#include "fourd/exports.h"
#include "fourd/fourd.h"
#include "fourd/fourd_panel.h"
#include "fourd/rotation_4d.h"
#include "fourd/scene.h"
#include "fourd/spun_surface.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/drawing_hooks.h"
#include "render/drawing_recorder.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A spun surface of `edges` arc edges of `steps` records each, every corner distinct:
// record r has corner k at (r, k, r + k, 0) and its projection there too.
void fill_surface(int edges, int steps) {
    SpunSurface& s = fourd::spun_surface;
    s.kind = kSurfaceSpun;
    s.records.assign((size_t)edges * steps, SpinSegment4ds{});
    s.count = s.capacity = edges * steps;
    for (int r = 0; r < s.count; r++) {
        for (int k = 0; k < 4; k++) {
            s.records[r].corner[k] = vector4{(double)r, (double)k, (double)(r + k), 0};
            s.records[r].projected[k] = Point{(double)r, (double)k, (double)(r + k)};
        }
        s.records[r].visible = 1;
        s.records[r].colour = 0xff000000u | (unsigned)r;
    }
    s.spun_valid = 1;
    s.records_bead_count = model::bead_count;
    prm::p4dss = steps;
}

class Scene4d : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        store_test::add_component(store_test::circle(12), true);
        saved_hooks_ = render::drawing_hooks;
        install_recording_hooks(render::drawing_hooks);
        render::drawing_record.keep_quads = false;
        clear_drawing_record();
        saved_cwd_ = fs::current_path();
        saved_write_ = core::write_path;
        saved_temp_ = core::temporary_location;
        fs::current_path(folder_.path());
        core::write_path = {"."};
        core::temporary_location.clear();
        prm::noclobber = 0;
        choose_scratch_folder();
        const char* home = std::getenv("PLEXORUM_HOME");
        saved_resource_ = core::resource_folder;
        saved_read_ = core::read_path;
        core::resource_folder = std::string(home ? home : "home") + "/resource";
        core::read_path = {".", std::string(home ? home : "home") + "/utilities"};
        fourd::spin_display_flags = kShow4dSurface;
        fourd::spun_surface = SpunSurface{};
        fill_surface(3, 4);
    }
    void TearDown() override {
        render::drawing_hooks = saved_hooks_;
        fs::current_path(saved_cwd_);
        core::write_path = saved_write_;
        core::temporary_location = saved_temp_;
        core::resource_folder = saved_resource_;
        core::read_path = saved_read_;
        fourd::spun_surface = SpunSurface{};
        fourd::spin_display_flags = kShow4dSurface;
    }
    long calls(int slot) const { return render::drawing_record.calls[slot]; }
    TempFolder folder_;
    DrawingHookTable saved_hooks_;
    fs::path saved_cwd_;
    std::vector<std::string> saved_write_;
    std::string saved_temp_;
    std::string saved_resource_;
    std::vector<std::string> saved_read_;
};

// "+" adds, "~" turns every given letter off when one is on and else adds them, a plain
// word replaces; p with a number chooses the polytope; an unknown letter is reported and
// the others still count.
TEST_F(Scene4d, DisplayLettersAddToggleAndReplace) {
    const struct {
        int before;
        const char* letters;
        int after;
    } cases[] = {{1, "~s", 0},  {0, "~s", 1},  {1, "+a", 5}, {5, "~ac", 1},
                 {1, "~ca", 7}, {7, "cp", 10}, {1, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        fourd::spin_display_flags = c.before;
        set_drawing_mode_4d(c.letters, nullptr);
        EXPECT_EQ(fourd::spin_display_flags, c.after);
    }
    PrintedText printed;
    const int four = 4;
    fourd::polytope_index_4d = 0;
    set_drawing_mode_4d("pqa", &four);
    EXPECT_EQ(fourd::spin_display_flags, kShow4dPolytope | kShow4dAxes);
    EXPECT_EQ(fourd::polytope_index_4d, 4);
    set_drawing_mode_4d("s", &four);  // the number chooses only with p
    EXPECT_EQ(fourd::polytope_index_4d, 4);
    EXPECT_EQ(printed.text(), " *** Unknown drawing mode `q', choose from (c a s p).\n");
}

// Each style sends its primitive through the hooks: one per visible record, with the
// corners of its row; styles without a primitive draw nothing.
TEST_F(Scene4d, EachStyleDrawsItsPrimitivePerVisibleRecord) {
    fourd::spun_surface.records[5].visible = 0;  // 11 of 12 records drawn
    const struct {
        int style, begin_slot;
        long vertices_per_record;
        long normals;
    } cases[] = {{0, kHookBeginPolygon, 4, 11},
                 {1, kHookBeginLineStrip, 3, 0},
                 {11, kHookBeginLineStrip, 3, 0},
                 {2, kHookBeginLineStrip, 2, 0},
                 {3, kHookBeginLineStrip, 2, 0},
                 {4, kHookBeginLineLoop, 4, 0},
                 {14, kHookBeginLineLoop, 4, 0},
                 {5, kHookBeginLineStrip, 2, 0},
                 {7, kHookBeginLineLoop, 3, 0},
                 {10, kHookBeginPolygon, 4, 0},
                 {6, -1, 0, 0},
                 {9, -1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        clear_drawing_record();
        fourd::spun_surface.style = c.style;
        draw_spun_knot();
        EXPECT_EQ(calls(kHookVertex), 11 * c.vertices_per_record);
        EXPECT_EQ(calls(kHookNormal), c.normals);
        for (int slot : {kHookBeginPolygon, kHookBeginLineStrip, kHookBeginLineLoop})
            EXPECT_EQ(calls(slot), slot == c.begin_slot ? 11 : 0) << "slot " << slot;
    }
}

// The 4-D cube: 4 loops and 16 strips, 48 vertices, each the projection of a corner
// (+-s, +-s, +-s, +-s); under the identity rotation and orthographic projection every
// coordinate is +-s.
TEST_F(Scene4d, HyperCubeDrawsItsThirtyTwoEdges) {
    for (double& t : fourd::theta_4d) t = 0;
    build_rotation();
    set_4d_3d_projection_mode(0, "orthographic", 1);
    prm::p4dw = 2;
    render::drawing_record.keep_quads = false;
    draw_hyper_cube();
    EXPECT_EQ(calls(kHookBeginLineLoop), 4);
    EXPECT_EQ(calls(kHookBeginLineStrip), 16);
    EXPECT_EQ(calls(kHookVertex), 4 * 4 + 16 * 2);
    set_4d_3d_projection_mode(0, "persp", 1);
}

// The suspension: four triangles per bead edge, each with its normal.
TEST_F(Scene4d, SuspensionDrawsFourTrianglesPerEdge) {
    SpunSurface& s = fourd::spun_surface;
    s.kind = kSurfaceSuspension;
    s.suspension.assign(model::bead_count, Segment4ds{});
    s.suspension_bead_count = model::bead_count;
    s.suspension_valid = 1;
    draw_suspended_knot();
    EXPECT_EQ(calls(kHookBeginPolygon), 4 * model::bead_count);
    EXPECT_EQ(calls(kHookNormal), 4 * model::bead_count);
    EXPECT_EQ(calls(kHookVertex), 12 * model::bead_count);
}

// Style 102 writes two depth lines per drawn record, sorted from far to near, after the
// two prologue files, as "x1 y1 x2 y2 P".
TEST_F(Scene4d, WireFrameExportWritesTheSortedLines) {
    PrintedText printed;
    SpunSurface& s = fourd::spun_surface;
    fill_surface(1, 2);
    s.records[0].projected[0] = Point{1, 2, 5};
    s.records[0].projected[1] = Point{3, 4, 1};
    s.records[0].projected[2] = Point{5, 6, -7};
    s.records[1].visible = 0;
    ASSERT_TRUE(begin_wireframe_export());
    s.style = 102;
    draw_spun_knot();
    close_PostScript_line_segment_file();
    const std::string ps = read_file("spun-knot.ps");
    const std::string adjbbox = read_file(core::resource_folder + "/ps/adjbbox.ps");
    const std::string prologue = read_file(core::resource_folder + "/ps/spun-knot-wire-frame.pro");
    ASSERT_FALSE(adjbbox.empty());
    EXPECT_EQ(ps, adjbbox + prologue +
                      "5.000000 6.000000 3.000000 4.000000 P\n"
                      "1.000000 2.000000 3.000000 4.000000 P\n"
                      "\n\ngrestore\n\nshowpage\n\n");
    EXPECT_EQ(printed.text(),
              "Sorting ... Done.\nCopying prologue files ... Done.\nCopying data file ... Done.\n"
              "Data written to file `spun-knot.ps'.\n");
}

// The SDL grid: row 0 holds P0 of the first `4dss` records, row i + 1 P1 of the records
// of arc edge i; the patch and shader names reach the file.
TEST_F(Scene4d, SdlPatchRunsAroundTheSpinAndAlongTheArc) {
    PrintedText printed;
    fill_surface(2, 3);
    ASSERT_TRUE(output_spun_knot_as_NURBS(nullptr, "SpunKnot", "SpunKnotShader"));
    const std::string sdl = read_file("spun-knot.sdl");
    EXPECT_NE(sdl.find("patch SpunKnot ("), std::string::npos);
    EXPECT_NE(sdl.find("shader = ( SpunKnotShader )"), std::string::npos);
    // a row runs around the spin (wrapping three entries on); row 2 is P1 of records 3..5
    EXPECT_NE(sdl.find("          (cv(( 0.000000, 0.000000, 0.000000), 1.000000),\n"
                       "           cv(( 1.000000, 0.000000, 1.000000), 1.000000),\n"),
              std::string::npos)
        << sdl;
    EXPECT_NE(sdl.find("          (cv(( 3.000000, 1.000000, 4.000000), 1.000000),\n"
                       "           cv(( 4.000000, 1.000000, 5.000000), 1.000000),\n"),
              std::string::npos);
    EXPECT_NE(printed.text().find("Data written to file `spun-knot.sdl'."), std::string::npos);
    EXPECT_TRUE(output_spun_knot_as_NURBS("mine", "P", "S"));
    EXPECT_NE(read_file("mine.sdl").find("patch P ("), std::string::npos);
    prm::p4dss = 0;  // no whole arc edges: refused, nothing written
    EXPECT_FALSE(output_spun_knot_as_NURBS("zero", "P", "S"));
    EXPECT_FALSE(fs::exists("zero.sdl"));
}

// The PostScript feeder hands every visible record to the quad recorder as P0 P3 P2 P1
// with one normal facing the viewer.
TEST_F(Scene4d, PostScriptFeederTurnsNormalsTowardsTheViewer) {
    fill_surface(1, 2);
    const Point square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; k++) fourd::spun_surface.records[0].projected[k] = square[k];
    fourd::spun_surface.records[1].visible = 0;
    ASSERT_NE(exports::spun_surface_postscript_feeder, nullptr);
    exports::spun_surface_postscript_feeder();
    const Point expected[4] = {square[0], square[3], square[2], square[1]};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(render::quad_corners[k].x, expected[k].x);
        EXPECT_EQ(render::quad_corners[k].y, expected[k].y);
        // (c1 - c0) x (c3 - c0) points away from the viewer (0, 0, 1) and is turned
        EXPECT_EQ(render::quad_normals[k].z, exports::ps_state.view_direction.z);
    }
}

// `asmovie 3 10 0 0` with a stub renderer on the path: three runs with the frame number
// in -s and -e and the scene file, the first angle turned by 10 degrees each time, and
// the scratch files gone afterwards.
TEST_F(Scene4d, MovieRunsTheRendererOncePerFrame) {
    const fs::path bin = folder_.path() / "bin";
    fs::create_directory(bin);
    const fs::path log = folder_.path() / "runs.txt";
    {
        std::ofstream stub(bin / "renderer");
        // a run is noted only when the scene it is given holds something
        stub << "#!/bin/sh\ntest -s \"$3\" && echo \"$(basename \"$0\") $*\" >> " << log.string() << "\n";
    }
    fs::permissions(bin / "renderer", fs::perms::owner_all);
    const char* old_path = std::getenv("PATH");
    const std::string saved_path = old_path ? old_path : "";
    setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
    PrintedText printed;
    fourd::theta_4d[0] = 0;
    prm::frame = 0;
    prm::fr_incr = 1;
    execute_command_string("asmsetup sdl spun");
    execute_command_string("asmovie 3 10 0 0");
    setenv("PATH", saved_path.c_str(), 1);
    EXPECT_EQ(read_file(log),
              "renderer -s0.000000 -e0.000000 sdl/spun.temp\n"
              "renderer -s1.000000 -e1.000000 sdl/spun.temp\n"
              "renderer -s2.000000 -e2.000000 sdl/spun.temp\n")
        << printed.text();
    EXPECT_NEAR(fourd::theta_4d[0], 30 * M_PI / 180, 1e-12);
    EXPECT_EQ(prm::frame, 3);
    EXPECT_FALSE(fs::exists("spun.temp.beg"));
    EXPECT_FALSE(fs::exists("spun.temp.end"));
    EXPECT_FALSE(fs::exists("sdl/spun.temp"));
    const std::string text = printed.text();
    EXPECT_NE(text.find("\nFrame 1.000: 4D rotation (10.000, 0.000, 0.000).\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Executing: renderer -s2.000000 -e2.000000 sdl/spun.temp\n"), std::string::npos);
}

// Movie names become file names: only letters, digits, "_", "-" and ".", never "..".
TEST(MovieNames, OnlyPlainNamesPass) {
    for (const char* good : {"spun", "a.b", "x_y-2"}) EXPECT_TRUE(is_movie_name(good)) << good;
    for (const char* bad : {"", "../x", "a..b", "a/b", "a;b", "a b", "%s"})
        EXPECT_FALSE(is_movie_name(bad)) << bad;
}

}  // namespace
