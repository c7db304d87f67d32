// Surface exports through the drawing hooks: the export frame and its drawing set,
// twist fixing, vertex samples, STL records and files, and OBJ meshes with materials.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/parameters.h"
#include "core/random.h"
#include "export/obj_export.h"
#include "export/stl.h"
#include "export/surface_export.h"
#include "file_text.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/materials.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the STL bytes as written, with no newline translation. A file that cannot be
// opened gives an empty string rather than a failure.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An empty `start` matches every line, which is how the vertex tests count all lines. The newline
// that ends the last line does not add an empty one to the count.
int count_lines_starting(const std::string& text, const std::string& start) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, start.size(), start) == 0) n++;
    return n;
}

// Runs each test with a temporary folder as the current directory, because the commands under test
// are given bare file names. The settings changed here are process-wide, so SetUp puts them to
// known values instead of relying on what an earlier test left.
struct SurfaceExport : ::testing::Test {
    TempFolder folder{"pxsurf"};
    // Taken when the fixture is constructed, before SetUp changes the directory, so it is the
    // folder TearDown must return to.
    fs::path saved_folder = fs::current_path();
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(4000, 20);
        prm::verbose = 0;
        fs::current_path(folder.path());
        // The write path outlives a single test, so the entry is added only when the list is
        // empty. Otherwise it would grow by one with each test.
        if (core::write_path.empty()) core::write_path.push_back(".");
        install_default_hooks();
        select_drawing_function("nothing");
        render::knot_drawing_mode = 1;
        reset_stl_options();
        // Export options stay in force from one export to the next. These values mean z up, no
        // materials and no sizing, so a test sees only the options it gives itself.
        exports::export_up_axis = 2, exports::export_materials = 0, exports::export_size_unit = 0,
        exports::export_size = 0;
    }
    void TearDown() override {
        // Leaves the temporary folder while the `folder` member still exists, since members are
        // destroyed only after TearDown.
        fs::current_path(saved_folder);
        store_test::fresh_store();
    }
    // A ring of 10 beads of radius 3 about the origin in the plane z = 0.
    void make_ring() { store_test::add_component(store_test::circle(10), true); }
};

// ---------------------------------------------------------------------------
// STL records

TEST(StlRecord, ColourAttribute) {
    // The attribute has its top bit set, then five bits each for red, green and blue. For 0.5 grey
    // each channel is 16, so the word is 0x8000 + 0x4000 + 0x200 + 0x10 = 0xC210.
    const struct {
        double r, g, b;
        uint16_t attribute;
    } cases[] = {
        {1, 0, 0, 0xFC00},        // pure red: top bit, red 31
        {0, 1, 0, 0x83E0},        // green 31
        {0, 0, 1, 0x801F},        // blue 31
        {0.5, 0.5, 0.5, 0xC210},  // 15.5 rounds away from zero to 16
        {1.3, -0.2, 0, 0xFC00},   // channels outside 0..1 are clamped
        {0, 0, 0, 0x8000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stl_colour_attribute(c.r, c.g, c.b), c.attribute) << c.r << c.g << c.b;
}

TEST(StlRecord, FacetIsLittleEndianFloatsAndAttribute) {
    unsigned char record[kStlFacetRecordSize];
    // The record holds the normal at byte 0, the three corners at 12, 24 and 36, and the attribute
    // at 48. Each input has one nonzero coordinate, all at different places, so a swapped point or
    // axis shows up.
    encode_stl_facet(record, Point{1, 0, 0}, Point{2, 0, 0}, Point{0, -2, 0}, Point{0, 0, 0.5}, 0xFC00);
    const unsigned char one[4] = {0x00, 0x00, 0x80, 0x3F}, two[4] = {0x00, 0x00, 0x00, 0x40},
                        minus_two[4] = {0x00, 0x00, 0x00, 0xC0}, half[4] = {0x00, 0x00, 0x00, 0x3F};
    EXPECT_EQ(std::memcmp(record, one, 4), 0);
    EXPECT_EQ(std::memcmp(record + 12, two, 4), 0);
    // Byte 28 is 24 + 4, the y of the second corner. Byte 44 below is 36 + 8, the z of the third.
    EXPECT_EQ(std::memcmp(record + 28, minus_two, 4), 0);
    EXPECT_EQ(std::memcmp(record + 44, half, 4), 0);
    // The low byte of 0xFC00 comes first.
    EXPECT_EQ(record[48], 0x00);
    EXPECT_EQ(record[49], 0xFC);
}

TEST(StlRecord, HeaderIsEightyBytesOfTextNewlinesAndAFormFeed) {
    // The text has 11 characters, so index 11 is where its ending NUL would stand. From there to
    // index 78 the padding is newlines, and the form feed takes the last byte.
    const std::string header = stl_header_bytes("Made\r here\n");
    ASSERT_EQ(header.size(), 80u);
    EXPECT_EQ(header.substr(0, 12), "Made\n here\n\n");  // CR and the ending NUL became newlines
    EXPECT_EQ(header.find_first_not_of('\n', 11), 79u);
    EXPECT_EQ(header[79], '\x0c');
    EXPECT_EQ(header.find('\0'), std::string::npos);
    const std::string long_text(100, 'x');
    // Text that fills the header is cut at 80 bytes, and then no form feed is written.
    EXPECT_EQ(stl_header_bytes(long_text), std::string(80, 'x'));
}

// ---------------------------------------------------------------------------
// STL files

struct Facet {
    // The normal as stored in the file, not recomputed, and the corners in file order. Keeping
    // them apart lets a test compare the winding with the normal.
    Point n, a, b, c;
    uint16_t attribute;
};

// Builds the value from single bytes, so the result does not depend on the byte order of the
// machine or on the alignment of `p`. The cast before the shift by 24 matters: a byte of 0x80 or
// more would otherwise be shifted into the sign bit of an int.
float le_float(const unsigned char* p) {
    uint32_t bits = p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

Point le_point(const unsigned char* p) { return Point{le_float(p), le_float(p + 4), le_float(p + 8)}; }

// The facets of a binary file, after checking that its size matches its count.
std::vector<Facet> read_binary_stl(const std::string& data) {
    std::vector<Facet> facets;
    // 84 bytes are the 80 of the header and the 4 of the count. ADD_FAILURE is used with a plain
    // return because the ASSERT macros work only in functions that return void.
    if (data.size() < 84) {
        ADD_FAILURE() << "short file";
        return facets;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const uint32_t count = bytes[80] | bytes[81] << 8 | bytes[82] << 16 | (uint32_t)bytes[83] << 24;
    // A facet takes 50 bytes: twelve floats of 4 bytes and the 2-byte attribute.
    EXPECT_EQ(data.size(), 84 + 50 * (size_t)count);
    // The second condition stops before a record that is not wholly in the data, so a count that
    // is too large fails the size check above without reading past the end.
    for (uint32_t i = 0; i < count && 84 + 50 * (size_t)(i + 1) <= data.size(); i++) {
        const unsigned char* r = bytes + 84 + 50 * i;
        facets.push_back(Facet{le_point(r), le_point(r + 12), le_point(r + 24), le_point(r + 36),
                               (uint16_t)(r[48] | r[49] << 8)});
    }
    return facets;
}

Point cross(const Point& u, const Point& v) {
    return Point{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
Point minus(const Point& u, const Point& v) { return Point{u.x - v.x, u.y - v.y, u.z - v.z}; }
double dot(const Point& u, const Point& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

// Sum over the facets of a . (b x c) / 6: the enclosed volume, positive when every
// facet turns counter-clockwise seen from outside.
double signed_volume(const std::vector<Facet>& facets) {
    // Each term is the signed volume of the tetrahedron from the coordinate origin to one facet.
    // On a closed surface the parts outside cancel, so the shift by the STL origin does not
    // matter. Swapping two corners of every facet changes only the sign.
    double v = 0;
    for (const Facet& f : facets) v += dot(f.a, cross(f.b, f.c)) / 6;
    return v;
}

// Checks the written surface by its geometry instead of by fixed bytes: the volume shows that it
// is closed and consistently wound, and the test per facet shows that normals and corners agree
// and point outward. The 720 facets are two for each of the 360 quads that the vertex export
// counts on the same ring.
TEST_F(SurfaceExport, BinaryStlOfARingIsClosedOutwardAndCounterClockwise) {
    make_ring();
    select_drawing_function("spectrum");
    // The numbers after the name are the scale, 2, and the margin, 1. Both enter the expected
    // values below.
    const std::string printed = store_test::run("colour 0 rgb:1/0/0;stlout flavour colour;stlout ring 2 1");
    EXPECT_NE(
        printed.find("Vertices ordered CCW as seen from outside. Colour StL data (720 facets) written to "
                     "file `ring.stl'."),
        std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("Non-positive"), std::string::npos) << printed;
    // The export draws with its own drawing set and must put the user's selection back afterwards.
    EXPECT_STREQ(render::drawing_function_name, "spectrum");

    const std::string data = read_file("ring.stl");
    EXPECT_EQ(data.compare(0, 21, "Created by Plexorum ("), 0);
    EXPECT_EQ(data[79], '\x0c');
    const std::vector<Facet> facets = read_binary_stl(data);
    ASSERT_EQ(facets.size(), 720u);
    // tube volume pi r^2 x 2 pi R, r = 0.9 and R near 3 (the path cuts the corners),
    // scaled by 2^3
    const double volume = signed_volume(facets);
    // The nominal volume is about 384, so the accepted range is about 307 to 403. There is more
    // room below because a path and a cross-section made of straight pieces lose volume.
    EXPECT_GT(volume, 0.8 * 8 * M_PI * 0.81 * 2 * M_PI * 3);
    EXPECT_LT(volume, 1.05 * 8 * M_PI * 0.81 * 2 * M_PI * 3);
    // the STL origin lies margin + cyl-rad below the beads' box
    EXPECT_NEAR(exports::stl_origin.z, -1.9, 1e-9);
    // A point p is written as scale x (p - stl_origin). The ring's centre is the origin of the
    // model, so its z in the file is 2 x 1.9 = 3.8.
    const Point centre{2 * (0 - exports::stl_origin.x), 2 * (0 - exports::stl_origin.y),
                       2 * (0 - exports::stl_origin.z)};
    for (const Facet& f : facets) {
        EXPECT_NEAR(dot(f.n, f.n), 1, 1e-5);
        // By the right-hand rule this product is positive when the corners turn counter-clockwise
        // seen from the side the normal points to.
        EXPECT_GT(dot(cross(minus(f.b, f.a), minus(f.c, f.a)), f.n), 0);
        // outward: away from the tube's core circle of radius 2 x 3 about the centre
        const Point m{(f.a.x + f.b.x + f.c.x) / 3, (f.a.y + f.b.y + f.c.y) / 3, (f.a.z + f.b.z + f.c.z) / 3};
        const Point d = minus(m, centre);
        const double rho = std::hypot(d.x, d.y);
        // The point of the core circle nearest to the facet's middle. The factor 0.95 brings the
        // radius from 6 to 5.7, which is twice the 2.85 that the path has at the midpoints of the
        // polygon's edges.
        const Point core{centre.x + d.x / rho * 6 * 0.95, centre.y + d.y / rho * 6 * 0.95, centre.z};
        EXPECT_GT(dot(minus(m, core), f.n), 0);
        EXPECT_EQ(f.attribute, 0xFC00);
        // With margin 1 and scale 2 the surface should stay about 2 away from the coordinate
        // planes. The check asks for half of that, less a rounding allowance.
        for (const Point* p : {&f.a, &f.b, &f.c}) EXPECT_GE(std::min({p->x, p->y, p->z}), 2 * 0.5 - 1e-4);
    }

    // clockwise: the same facets with their corners the other way round
    store_test::run("stlout ordering cw;stlout flavour binary;stlout cw");
    const std::vector<Facet> cw = read_binary_stl(read_file("cw.stl"));
    ASSERT_EQ(cw.size(), 720u);
    EXPECT_NEAR(signed_volume(cw), -volume, 1e-3 * volume);  // scale 2 is still in force
    // Negative because only the corners change order: the stored normal still points outward.
    EXPECT_LT(dot(cross(minus(cw[0].b, cw[0].a), minus(cw[0].c, cw[0].a)), cw[0].n), 0);
    // The component is still red, but the plain binary flavour writes a zero attribute.
    EXPECT_EQ(cw[0].attribute, 0);
}

// No flavour is given, so this also covers the default after reset_stl_options, which is ASCII.
// The line counts match from the first column, so indented lines would not be counted.
TEST_F(SurfaceExport, AsciiStlHasTheTextLayout) {
    make_ring();
    const std::string printed = store_test::run("stlout ring.STL");
    EXPECT_NE(printed.find("ASCII StL data (720 facets) written to file `ring.STL'."), std::string::npos)
        << printed;
    const std::string text = read_file("ring.STL");
    EXPECT_EQ(text.compare(0, 15, "solid ring.STL\n"), 0);
    // The closing line is bare, without the name that the `solid` line carries; 9 characters with
    // its newline.
    EXPECT_EQ(text.compare(text.size() - 9, 9, "endsolid\n"), 0);
    EXPECT_EQ(count_lines_starting(text, "facet normal "), 720);
    EXPECT_EQ(count_lines_starting(text, "vertex "), 3 * 720);
    EXPECT_EQ(count_lines_starting(text, "endfacet"), 720);
    // An ending already present is recognised in capitals too, so no second one is added.
    EXPECT_FALSE(fs::exists("ring.STL.stl"));
}

// With nothing drawn the binary count says how many records follow, not how many
// were expected.
TEST_F(SurfaceExport, BinaryCountIsTheFacetsWritten) {
    make_ring();
    prm::Drawing = 0;
    const std::string printed = store_test::run("stlout flavour b;stlout empty");
    // Put back before the checks, so that later tests draw again whatever the result here.
    prm::Drawing = 1;
    EXPECT_NE(printed.find("error in number of facets (expected 720, output 0)."), std::string::npos)
        << printed;
    const std::string data = read_file("empty.stl");
    // Only the header and a count of zero.
    EXPECT_EQ(data.size(), 84u);
    EXPECT_TRUE(read_binary_stl(data).empty());
}

// The commands must check everything before they store an argument or open the file. In `stlout
// part 0 3` the margin 3 is acceptable by itself, but the bad scale must keep it from being
// stored, so it is still 0.5 afterwards.
TEST_F(SurfaceExport, RefusedStlExportsTouchNoFileAndNoSetting) {
    const struct {
        const char* setup;
        const char* line;
        const char* message;
    } cases[] = {
        {"", "stlout part", "nothing to output"},
        {"ring", "stlout part -1", "Scale must be positive."},
        {"ring", "stlout part 0 3", "Scale must be positive."},
        {"ring open", "stlout part", "open ended components not supported yet"},
        {"ring cylinders", "stlout part", "only works for smooth tubes drawing mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from an empty store and default options, so components or settings from
        // the previous case cannot cause the refusal.
        store_test::fresh_store(4000, 20);
        prm::verbose = 0;
        render::knot_drawing_mode = 1;
        reset_stl_options();
        // The setup text is a list of words, searched one by one: `ring open` makes both a closed
        // ring and an open line.
        const std::string setup = c.setup;
        if (setup.find("ring") != std::string::npos) make_ring();
        if (setup.find("open") != std::string::npos) store_test::add_component(store_test::line(5), false);
        if (setup.find("cylinders") != std::string::npos) render::knot_drawing_mode = 3;
        const std::string printed = store_test::run(c.line);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_FALSE(fs::exists("part.stl"));
        EXPECT_EQ(exports::stl_scale, 1.0);
        EXPECT_EQ(exports::stl_margin, 0.5);
    }
}

// Words may be shortened and are matched without regard to case. A lone `c` depends on the
// setting: it means clockwise for the ordering and colour for the flavour, while `CC` is
// counter-clockwise. An unknown word leaves the setting alone.
TEST_F(SurfaceExport, StlSettingsWords) {
    const struct {
        const char* line;
        int flavour, ordering;
        const char* printed;
    } cases[] = {
        {"stlout ordering c", kStlAscii, kStlClockwise, "Vertex ordering set to CW as seen from outside."},
        {"stlout o CC", kStlAscii, kStlCounterClockwise, "Vertex ordering set to CCW as seen from outside."},
        {"stlout ordering x", kStlAscii, kStlCounterClockwise, "Unknown option, choose from CW or CCW."},
        {"stlout flavour c", kStlColour, kStlCounterClockwise, "StL flavour set to colour."},
        {"stlout flavor BIN", kStlBinary, kStlCounterClockwise, "StL flavour set to binary."},
        {"stlout fl color", kStlColour, kStlCounterClockwise, "StL flavour set to colour."},
        {"stlout flavour x", kStlAscii, kStlCounterClockwise,
         "unknown option, choose from ascii, binary, or colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Resetting for each case makes the setting that is not being changed show its default,
        // ASCII or counter-clockwise.
        reset_stl_options();
        const std::string printed = store_test::run(c.line);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(exports::stl_flavour, c.flavour);
        EXPECT_EQ(exports::stl_ordering, c.ordering);
    }
}

// ---------------------------------------------------------------------------
// The export frame, twist fixing and vertex samples

TEST_F(SurfaceExport, ExporterSetsAreNotTheUsersAndFillOnlyTheirSlots) {
    for (const char* name : {"vertex", "StL"}) {
        SCOPED_TRACE(name);
        store_test::run(std::string("draw ") + name);
        // The `draw` command must not select these sets, although select_drawing_function below
        // accepts the same names.
        EXPECT_STREQ(render::drawing_function_name, "nothing");
        hook_begin_line_strip = emit_buffered_quad;  // a mark in a slot the sets leave alone
        ASSERT_TRUE(select_drawing_function(name));
        // Both exporters do their work when a quad ends. The other quad and point slots get hooks
        // that do nothing.
        EXPECT_EQ(hook_end_quads, std::string(name) == "StL" ? write_stl_quad : write_sampled_vertex);
        EXPECT_EQ(hook_begin_quads, no_plain_hook);
        EXPECT_EQ(hook_vertex, no_point_hook);
        EXPECT_EQ(hook_normal, no_point_hook);
        EXPECT_EQ(hook_begin_line_strip, emit_buffered_quad);
        // Goes back to the neutral set, which the next round's check after `draw` expects to find.
        select_drawing_function("nothing");
    }
}

TEST_F(SurfaceExport, TwistFixingFollowsSmartAndKeepsAtw) {
    make_ring();
    store_test::add_component(store_test::line(6, 1.0, 8.0), false);
    // Arbitrary marks that make a recomputed twist distinguishable from one left alone.
    model::component_table[0].twist = 5, model::component_table[1].twist = 7;
    prm::smart = 0;
    EXPECT_EQ(store_test::output_of([] { fix_twist_before_export(1); }), "");
    EXPECT_EQ(model::component_table[0].twist, 5);

    prm::smart = 1;
    // Together with the drawing function selected below, this is state that the call must leave as
    // it found it.
    prm::atw = 0;
    select_drawing_function("spectrum");
    const std::string printed = store_test::output_of([] { fix_twist_before_export(1); });
    EXPECT_EQ(printed, "Fixing the twist (set `smart = false' if you don't want this).\n");
    EXPECT_EQ(prm::atw, 0);
    EXPECT_NE(model::component_table[0].twist, 5);  // the closed ring got its measured twist
    EXPECT_EQ(model::component_table[1].twist, 7);  // the open line kept its own
    EXPECT_STREQ(render::drawing_function_name, "spectrum");
}

// Samples are taken per quad, so the full export of the ring gives 360 lines, one point on each.
TEST_F(SurfaceExport, VertexSamples) {
    make_ring();
    select_drawing_function("spectrum");
    std::string printed = store_test::run("vertex out");
    EXPECT_NE(printed.find("Data written to file `out.vert'.\n360 of 360 vertices output (100.00%).\n"),
              std::string::npos)
        << printed;
    EXPECT_STREQ(render::drawing_function_name, "spectrum");
    const std::string all = read_file("out.vert");
    // The empty prefix counts every line. This also makes sure that the reading loop below has
    // points to check.
    EXPECT_EQ(count_lines_starting(all, ""), 360);
    // every line is a point of the tube: at the tube radius from the ring's path, which
    // cuts the polygon's corners (3 cos 18 degrees = 2.85 at the edges' midpoints)
    std::istringstream in(all);
    // 2.92 lies midway between the path's smallest radius, 2.85, and its largest, 3. The tolerance
    // of 0.1 covers the difference of about 0.08 either way.
    double x, y, z;
    while (in >> x >> y >> z) EXPECT_NEAR(std::hypot(std::hypot(x, y) - 2.92, z), 0.9, 0.1);

    // a fraction takes the quads whose draw lies below it, and says how many
    sRand(7);
    // The vertex export adds its ending even when the name already has it, hence `half.vert.vert`.
    printed = store_test::run("vertex half.vert 0.5");
    const int written = count_lines_starting(read_file("half.vert.vert"), "");
    // Half of 360 is 180. With a separate draw for each quad the spread is about 9.5, so limits 60
    // away on either side are far outside chance.
    EXPECT_GT(written, 120);
    EXPECT_LT(written, 240);
    char expected[80];
    std::snprintf(expected, sizeof expected, "%d of 360 vertices output (%.2f%%).", written,
                  100.0 * written / 360);
    EXPECT_NE(printed.find(expected), std::string::npos) << printed;

    // Without a name the file is called `knot.vert`.
    printed = store_test::run("vertex");
    EXPECT_TRUE(fs::exists("knot.vert"));
    // A fraction of 0 is accepted and selects no quad, so the export reports success with no
    // lines.
    printed = store_test::run("vertex none 0");
    EXPECT_NE(printed.find("0 of 360 vertices output (0.00%)."), std::string::npos) << printed;
    EXPECT_EQ(read_file("none.vert"), "");
}

// ---------------------------------------------------------------------------
// OBJ with materials

struct ObjFile {
    std::vector<std::vector<double>> vertices;
    // Vertex numbers as they stand in the file, counted from 1 in the usual flavour; subtract 1 to
    // index `vertices`.
    std::vector<std::vector<long>> faces;
    std::vector<std::string> groups, materials, comments;
    std::string text;
};

// Sorts the lines by their first word and keeps the file order within each kind, so positions in
// the lists can be compared with component numbers. Other lines, such as `mtllib`, are found only
// in `text`.
ObjFile parse_obj(const std::string& text) {
    ObjFile obj;
    obj.text = text;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "v") {
            std::vector<double> v(3);
            words >> v[0] >> v[1] >> v[2];
            obj.vertices.push_back(v);
        } else if (head == "f") {
            std::vector<long> f;
            // Reads up to the end of the line, so four-cornered quads and twelve-cornered caps go
            // through the same code.
            for (long i; words >> i;) f.push_back(i);
            obj.faces.push_back(f);
        } else if (head == "g") {
            obj.groups.push_back(line.substr(2));
        } else if (head == "usemtl") {
            obj.materials.push_back(line.substr(7));
        } else if (head == "#") {
            obj.comments.push_back(line);
        }
    }
    return obj;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(SurfaceExport, ObjOfAClosedAnOpenAndAHiddenComponent) {
    make_ring();
    store_test::add_component(store_test::line(6, 1.0, 8.0), false, "rod");
    store_test::add_component(store_test::circle(8, 2.0, 5.0), true);
    // A hidden component keeps its record, group and material, so the numbering of the others does
    // not shift, but it contributes no vertices or faces.
    model::component_table[2].flags |= kComponentHidden;
    model::component_table[1].rgb[0] = 0.25;
    std::string printed = store_test::run("export -mat -q obj");
    EXPECT_NE(printed.find("OBJ exported to file `obj.obj'"), std::string::npos) << printed;
    const ObjFile obj = parse_obj(read_file("obj.obj"));
    ASSERT_GE(obj.comments.size(), 2u);
    EXPECT_EQ(obj.comments[0], "# knot");
    EXPECT_EQ(obj.comments[1], "# up direction is z");
    EXPECT_NE(obj.text.find("mtllib obj.mtl\n"), std::string::npos);
    // A component without a name is called `PXcomp` and its index; `rod` keeps the name it was
    // given.
    EXPECT_EQ(obj.groups, (std::vector<std::string>{"PXcomp0", "rod", "PXcomp2"}));
    EXPECT_EQ(obj.materials, (std::vector<std::string>{"mat0", "mat1", "mat2"}));
    const std::string mtl = read_file("obj.mtl");
    EXPECT_NE(mtl.find("newmtl mat1\nKd 0.250000 "), std::string::npos) << mtl;
    EXPECT_NE(mtl.find("newmtl mat2\n"), std::string::npos);

    // the ring: its first ring and one ring per quad band, 10 beads x 4 bands (the
    // generator makes the rings per bead even)
    ASSERT_EQ(exports::export_components.size(), 3u);
    const ExportComponentRecord& ring = exports::export_components[0];
    // Twelve vertices go round the tube, so 10 beads x 4 bands x 12 = 480 quads. One more ring of
    // 12 makes 492 vertices.
    EXPECT_EQ(ring.nseg, 12);
    EXPECT_EQ(ring.quad_count, 480);
    EXPECT_EQ(ring.vertex_count, 492);
    EXPECT_EQ(ring.closed, 1);
    const ExportComponentRecord& rod = exports::export_components[1];
    // The rod's vertices follow directly after the ring's 492.
    EXPECT_EQ(rod.vertex_offset, 492);
    EXPECT_EQ(rod.vertex_count, 12 + rod.quad_count);
    EXPECT_EQ(exports::export_components[2].vertex_count, 0);
    EXPECT_EQ(obj.vertices.size(), (size_t)(492 + rod.vertex_count));
    // quads of both tubes plus the rod's two caps; the hidden ring has none
    ASSERT_EQ(obj.faces.size(), (size_t)(480 + rod.quad_count + 2));

    // every face is a small quad of the surface (a wrong ring or side would join far
    // points), and every index is a written vertex
    for (const auto& f : obj.faces) {
        // ASSERT rather than EXPECT, because the indices are used just below to look up vertices.
        for (long i : f) ASSERT_TRUE(i >= 1 && i <= (long)obj.vertices.size()) << i;
        // Leaves out the caps, which have twelve corners.
        if (f.size() != 4) continue;
        // Measures the four sides; the remainder joins the last corner back to the first.
        for (int k = 0; k < 4; k++)
            EXPECT_LT(distance(obj.vertices[f[k] - 1], obj.vertices[f[(k + 1) % 4] - 1]), 1.0);
    }
    // the rod's caps, counter-clockwise seen from outside: the first ring in order, the
    // last ring reversed
    const auto& start_cap = obj.faces[480];
    // Both caps come after the ring's 480 quads and before the rod's own quads.
    const auto& end_cap = obj.faces[481];
    ASSERT_EQ(start_cap.size(), 12u);
    ASSERT_EQ(end_cap.size(), 12u);
    // File numbers start at 1, so the rod's first vertex is 492 + 1 = 493, and its first ring ends
    // at 493 + 11.
    EXPECT_EQ(start_cap.front(), 493);
    EXPECT_EQ(start_cap.back(), 493 + 11);
    // The rod has 12 + quad_count vertices, so its last ring starts at 493 + quad_count. Reversed,
    // the cap begins with that ring's twelfth vertex.
    EXPECT_EQ(end_cap.front(), 493 + rod.quad_count + 11);
    EXPECT_EQ(end_cap.back(), 493 + rod.quad_count);
    for (long i : start_cap) EXPECT_NEAR(obj.vertices[i - 1][0], obj.vertices[start_cap[0] - 1][0], 0.5);
    for (long i : end_cap) EXPECT_GT(obj.vertices[i - 1][0], 4.5);

    // the MTL name is made from the word as given, not from the OBJ name
    printed = store_test::run("export -mat named.OBJ");
    EXPECT_NE(printed.find("OBJ exported to file `named.OBJ'"), std::string::npos) << printed;
    EXPECT_NE(read_file("named.OBJ").find("mtllib named.OBJ.mtl\n"), std::string::npos);
    EXPECT_TRUE(fs::exists("named.OBJ.mtl"));
    // The `.OBJ` ending is accepted in capitals, as the STL export does with its own.
    EXPECT_FALSE(fs::exists("named.OBJ.obj"));
}

TEST_F(SurfaceExport, ObjAxesSizeAndSceneryFlavour) {
    make_ring();
    store_test::run("export -yup -size 10cm up");
    const ObjFile up = parse_obj(read_file("up.obj"));
    EXPECT_EQ(up.comments[1], "# up direction is y");
    ASSERT_FALSE(up.vertices.empty());
    // the ring's diameter 6 becomes 10: scale 10 / 6; y up writes y z x
    const Point& p = exports::export_vertices[0];
    const double s = 10.0 / 6.0;
    // export_vertices holds points in the model's axes and at the model's size. The axis order and
    // the scale are applied only while writing.
    EXPECT_NEAR(up.vertices[0][0], p.y * s, 1e-5);
    EXPECT_NEAR(up.vertices[0][1], p.z * s, 1e-5);
    EXPECT_NEAR(up.vertices[0][2], p.x * s, 1e-5);
    // the settings stay for the next export
    store_test::run("export -xup again");
    const ObjFile again = parse_obj(read_file("again.obj"));
    // With x up the order is z x y. No size was given this time, so the factor 10 / 6 shows that
    // the earlier one still applies.
    EXPECT_NEAR(again.vertices[0][0], p.z * s, 1e-5);
    EXPECT_NEAR(again.vertices[0][1], p.x * s, 1e-5);

    // the scenery flavour: 0-based, the vertex count, bare coordinates, no groups
    exports::export_size_unit = 0;
    FILE* f = std::tmpfile();
    ASSERT_TRUE(write_obj_with_materials(f, 1));
    const std::string text = file_text(f);
    std::fclose(f);
    EXPECT_NE(text.find("# up direction is x\n492\n"), std::string::npos);
    // The newline in the pattern ties it to the start of a line.
    EXPECT_EQ(text.find("\ng "), std::string::npos);
    EXPECT_EQ(text.find("\nv "), std::string::npos);
    // With 12 vertices to a ring, 12 and 13 are the neighbours of 0 and 1 on the next ring.
    // Counted from 1 the same face would be 1 13 14 2.
    EXPECT_NE(text.find("\nf 0 12 13 1\n"), std::string::npos);
}

// A rejected word leaves unit and size as they were, and `none` clears only the unit.
TEST_F(SurfaceExport, ExportSizeWords) {
    const struct {
        const char* word;
        int unit;
        double size;
        const char* printed;
    } cases[] = {
        {"2.5in", 5, 2.5, "exporting at size 2.500000 in (5)"},
        {"10cm", 2, 10, "exporting at size 10.000000 cm (2)"},
        {"none", 0, 7, "not sizing at export"},
        {"10", 3, 7, "need to specify length unit: m cm mm ft in"},
        {"3yd", 3, 7, "invalid unit `yd', use one of: m cm mm ft in"},
        {"cm", 3, 7, "a size needs a positive number"},
        {"1.2.3m", 3, 7, "a size needs a positive number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Starting marks: in the rows with an error, the expected 3 and 7 show that nothing was
        // stored.
        exports::export_size_unit = 3, exports::export_size = 7;
        const std::string printed = store_test::output_of([&] { set_export_size(c.word); });
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_EQ(exports::export_size_unit, c.unit);
        // Unit 0 means no sizing, so the size is not compared then.
        if (c.unit) {
            EXPECT_EQ(exports::export_size, c.size);
        }
    }
}

// Each refusal has to come before either output file is opened, so that a failed export leaves no
// empty OBJ or MTL behind.
TEST_F(SurfaceExport, ObjExportsThatCannotWriteOpenNothing) {
    std::string printed = store_test::run("export -mat knot");
    EXPECT_NE(printed.find("nothing to export"), std::string::npos) << printed;
    // a link without extent cannot be sized
    store_test::add_component({Point{1, 1, 1}, Point{1, 1, 1}, Point{1, 1, 1}}, true);
    // All three beads are at the same point, so the extent is 0 and no factor could bring it to 10
    // cm.
    printed = store_test::run("export -mat -size 10cm knot");
    EXPECT_NE(printed.find("bad size of 0.000000, aborting export"), std::string::npos) << printed;
    printed = store_test::run("export a b");
    EXPECT_NE(printed.find("Usage: export [options] FILENAME"), std::string::npos) << printed;
    printed = store_test::run("export -size");
    EXPECT_NE(printed.find("expecting a size value"), std::string::npos) << printed;
    // Checked once at the end for all the commands above, since none of them may create a file.
    EXPECT_FALSE(fs::exists("knot.obj"));
    EXPECT_FALSE(fs::exists("knot.mtl"));
    EXPECT_FALSE(fs::exists("a.obj"));
}

}  // namespace
