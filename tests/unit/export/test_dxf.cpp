// DXF text: the entities the four writers emit for the quad in the shared buffer, and
// the whole files of `pgdxf' and `pfdxf' for a drawn ring.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/files.h"
#include "core/home.h"
#include "core/parameters.h"
#include "export/dxf.h"
#include "file_text.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "temp_folder.h"

namespace {

// Runs the DXF writers at two levels and compares their text: one quad sent straight through a
// writer into a temporary file, and whole files made by commands in a temporary working folder.
// The writers take no arguments; they read the corners from the shared quad buffer, write to the
// global export file and count in prm::npoly, so a test sets these up before a call. The export
// commands install a writer as the quad-ending hook for the time of the drawing, and the tests
// check that the former drawing set is back afterwards.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on one character after the last hit, so overlapping hits would count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

bool ends_with(const std::string& text, const std::string& end) {
    // The size is compared first: for a text shorter than the ending, the subtraction would wrap
    // around and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What a writer puts into the export file for the quad (0,0,0) (1,0,0) (1,2,0) (0,2,3).
std::string entity_of(void (*writer)()) {
    // The corners are set afresh on every call because shift_quad changes the buffer in place;
    // otherwise a second broken writer would start from corners already moved.
    render::quad_corners[0] = Point{0, 0, 0};
    render::quad_corners[1] = Point{1, 0, 0};
    render::quad_corners[2] = Point{1, 2, 0};
    render::quad_corners[3] = Point{0, 2, 3};
    FILE* f = std::tmpfile();
    exports::export_file = f;
    exports::export_item_total = 1000;
    std::string printed = store_test::output_of(writer);
    // Leaves no export file open, which the last part of the writer test relies on. The text is
    // read before fclose, because closing a tmpfile deletes it.
    exports::export_file = nullptr;
    std::string text = file_text(f);
    std::fclose(f);
    return text;
}

// Codes 10, 20 and 30 carry x, y and z of the first corner, 11 to 31 the second, up to 13 to 33
// for the fourth. The closing "  0" is the group code for whatever comes next, so entities can
// follow one another and ENDSEC can follow the last one.
const char* const kFace =
    "3DFACE\n  8\n0\n"
    " 10\n0.000000\n 20\n0.000000\n 30\n0.000000\n"
    " 11\n1.000000\n 21\n0.000000\n 31\n0.000000\n"
    " 12\n1.000000\n 22\n2.000000\n 32\n0.000000\n"
    " 13\n0.000000\n 23\n2.000000\n 33\n3.000000\n"
    "  0\n";

std::string polyline_vertex(const char* x, const char* y, const char* z) {
    return std::string("VERTEX\n  8\n0\n 10\n") + x + "\n 20\n" + y + "\n 30\n" + z + "\n 70\n32\n  0\n";
}

// Shifts every corner by 10 in x, so a broken writer's output shows it was applied.
void shift_quad() {
    for (Point& p : render::quad_corners) p.x += 10;
}

struct Dxf : ::testing::Test {
    TempFolder folder{"pxdxf"};
    // Taken when the fixture is constructed, before SetUp changes the working folder. TearDown
    // goes back there before the TempFolder member is destroyed.
    std::filesystem::path saved_folder = std::filesystem::current_path();
    std::string saved_home = core::installation_folder;
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(4000, 20);
        prm::verbose = 0;
        std::filesystem::current_path(folder.path());
        if (core::write_path.empty()) core::write_path.push_back(".");
        // The header that pgdxf copies is read from the installation folder, so the tests need
        // this variable to be set.
        const char* home = std::getenv("PLEXORUM_HOME");
        ASSERT_NE(home, nullptr);
        core::installation_folder = home;
        install_default_hooks();
        // The tests start from the set "nothing", which makes it visible whether a command puts
        // the former set back.
        select_drawing_function("nothing");
        prm::npoly = 0;
    }
    void TearDown() override {
        render::quad_breakup_hook = break_up_quad;
        core::installation_folder = saved_home;
        std::filesystem::current_path(saved_folder);
        store_test::fresh_store();
    }
};

TEST_F(Dxf, EachWriterEmitsItsEntityAndCountsIt) {
    EXPECT_EQ(entity_of(write_dxf_3dface), kFace);
    const std::string polyline = std::string("POLYLINE\n  8\n0\n 66\n1\n 70\n8\n  0\n") +
                                 polyline_vertex("0.000000", "0.000000", "0.000000") +
                                 polyline_vertex("1.000000", "0.000000", "0.000000") +
                                 polyline_vertex("1.000000", "2.000000", "0.000000") +
                                 polyline_vertex("0.000000", "2.000000", "3.000000") +
                                 polyline_vertex("0.000000", "0.000000", "0.000000") +
                                 "SEQEND\n  8\n0\n  0\n";
    EXPECT_EQ(entity_of(write_dxf_polyline_quad), polyline);
    // Two writer calls so far, one count for each quad; the five vertices of the polyline do not
    // count separately.
    EXPECT_EQ(prm::npoly, 2);

    // the broken writers pass the quad through the breakup transform first
    render::quad_breakup_hook = shift_quad;
    const std::string face = entity_of(write_broken_dxf_3dface);
    EXPECT_NE(face.find(" 10\n10.000000\n 20\n0.000000\n"), std::string::npos) << face;
    // The fourth corner (0,2,3) moves to (10,2,3): only x is shifted.
    EXPECT_NE(face.find(" 13\n10.000000\n 23\n2.000000\n 33\n3.000000\n"), std::string::npos) << face;
    const std::string broken_polyline = entity_of(write_broken_dxf_polyline_quad);
    EXPECT_EQ(count_of(broken_polyline, " 10\n10.000000\n"), 3);  // corners 0, 3 and 0 closing the loop
    // Corners 1 and 2 have x = 1, so they come out as 11, once each.
    EXPECT_EQ(count_of(broken_polyline, " 10\n11.000000\n"), 2);

    // without an open export file nothing is written and nothing counted
    prm::npoly = 0;
    write_dxf_3dface();
    write_dxf_polyline_quad();
    EXPECT_EQ(prm::npoly, 0);
}

// The four sets fill only the quad and point slots, and users cannot install them.
TEST_F(Dxf, TheSetsAreTheExportersOwn) {
    const struct {
        const char* name;
        void (*writer)();
    } sets[] = {
        {"polygon-dxf", write_dxf_polyline_quad},
        {"broken-polygon-dxf", write_broken_dxf_polyline_quad},
        {"3dface-dxf", write_dxf_3dface},
        {"broken-3dface-dxf", write_broken_dxf_3dface},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.name);
        // Clears the slots of the set tried in the round before, so that a match below is the work
        // of this set.
        select_drawing_function("nothing");
        // marks in the slots the sets leave alone
        hook_begin_line_strip = shift_quad;
        hook_begin_polygon = emit_buffered_quad;
        ASSERT_TRUE(select_drawing_function(set.name));
        EXPECT_EQ(hook_end_quads, set.writer);
        EXPECT_EQ(hook_begin_quads, no_plain_hook);
        EXPECT_EQ(hook_vertex, no_point_hook);
        EXPECT_EQ(hook_normal, no_point_hook);
        EXPECT_EQ(hook_begin_line_strip, shift_quad);
        EXPECT_EQ(hook_begin_polygon, emit_buffered_quad);
        // Selecting a broken set by itself does not switch broken drawing on.
        EXPECT_EQ(render::broken_drawing, 0);
        select_drawing_function("nothing");
        // The name works through select_drawing_function, but the command treats it as unknown and
        // leaves the set in use alone.
        EXPECT_EQ(store_test::run(std::string("draw ") + set.name), " *** Unknown drawing function.\n");
        EXPECT_STREQ(render::drawing_function_name, "nothing");
    }
}

TEST_F(Dxf, PolylineFileOfARing) {
    store_test::run("unknot 10");
    const std::string printed = store_test::run("pgdxf");
    EXPECT_NE(printed.find("Number of polylines is 360.\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("-\nData written to file `knot.dxf'.\n"), std::string::npos) << printed;
    const std::string text = read_file("knot.dxf");
    const std::string header = read_file(core::installation_folder + "/PolygonDXF");
    // The copied header has to end inside an open ENTITIES section, with a group code 0 waiting
    // for the first POLYLINE.
    ASSERT_TRUE(ends_with(header, "  0\nSECTION\n  2\nENTITIES\n  0\n"));
    EXPECT_EQ(text.compare(0, header.size(), header), 0);
    EXPECT_EQ(text.compare(header.size(), 9, "POLYLINE\n"), 0);
    EXPECT_EQ(count_of(text, "POLYLINE\n"), 360);
    // Four corners and the first one again to close the loop make 5 vertices, 1800 for the 360
    // quads.
    EXPECT_EQ(count_of(text, "VERTEX\n"), 5 * 360);
    EXPECT_EQ(count_of(text, "SEQEND\n"), 360);
    EXPECT_TRUE(ends_with(text, "SEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n"));
    EXPECT_STREQ(render::drawing_function_name, "nothing");  // the set in use comes back
}

TEST_F(Dxf, FaceFileOfARing) {
    store_test::run("unknot 10");
    const std::string printed = store_test::run("pfdxf ring broken");
    EXPECT_NE(printed.find("Drawing as a broken surface.\nNumber of faces is 360.\n"), std::string::npos)
        << printed;
    const std::string text = read_file("ring.dxf");
    // Unlike the polyline file, this one has no copied header: it opens the ENTITIES section at
    // once and the first face follows.
    EXPECT_EQ(text.rfind("  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n", 0), 0u);
    EXPECT_EQ(text.find("HEADER"), std::string::npos);
    EXPECT_EQ(count_of(text, "3DFACE\n"), 360);
    EXPECT_TRUE(ends_with(text, "  0\nENDSEC\n  0\nEOF\n\n"));
    EXPECT_STREQ(render::drawing_function_name, "nothing");
    // The word "broken" holds for this one export only.
    EXPECT_EQ(render::broken_drawing, 0);
}

TEST_F(Dxf, FileNames) {
    store_test::run("unknot 4");
    // pfdxf keeps an ending that is already there, in capitals too, and otherwise adds ".dxf".
    // pgdxf adds it even to "out.dxf". Without a name both write knot.dxf.
    const struct {
        const char* command;
        const char* file;
    } cases[] = {
        {"pfdxf", "knot.dxf"}, {"pfdxf a.DXF", "a.DXF"},
        {"pfdxf b", "b.dxf"},  {"pgdxf out.dxf", "out.dxf.dxf"},
        {"pgdxf", "knot.dxf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Two of the commands write knot.dxf, so the file of the earlier one must go or it would
        // satisfy the check for the later one.
        std::filesystem::remove(c.file);
        const std::string printed = store_test::run(c.command);
        EXPECT_TRUE(std::filesystem::exists(c.file));
        EXPECT_NE(printed.find(std::string("Data written to file `") + c.file + "'."), std::string::npos)
            << printed;
    }
}

// A file whose writes fail is reported when it is closed, and no success is claimed;
// the drawing set is put back all the same.
TEST_F(Dxf, AFailedCloseIsReported) {
    // Writes to this Linux device fail as if the disk were full. Buffered output may not meet the
    // error until the file is closed.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    store_test::run("unknot 10");
    // By the naming rules of the two commands both names lead to full.dxf, the link made below.
    for (const char* command : {"pfdxf full.dxf", "pgdxf full"}) {
        SCOPED_TRACE(command);
        std::filesystem::create_symlink("/dev/full", "full.dxf");
        const std::string printed = store_test::run(command);
        // Removes the link, not the device; create_symlink would throw in the second round if it
        // were still there.
        std::filesystem::remove("full.dxf");
        EXPECT_NE(printed.find("Error closing file"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Data written"), std::string::npos) << printed;
        EXPECT_STREQ(render::drawing_function_name, "nothing");
    }
}

}  // namespace
