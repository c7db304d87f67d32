/*
 * Checks the text format for objects made of vertices and entities, from parsing to saving and
 * lattice filling. Most tests feed a short text to the parser through a helper that captures the
 * messages, then look at the entities or at the reported error. A successful parse hands over an
 * object that the test must release, while a refused text gives null and a message. The last tests
 * use objects without the helper: two fill a lattice, and others are built from the beads of the
 * current link, which needs the store set up first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/home.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "scenery/eobj.h"
#include "temp_folder.h"

namespace {
using namespace store_test;

// Vertex indices start at 0. The corners of a face run anticlockwise as seen from outside, which
// makes the normals point outwards: 0 3 2 1 on the bottom gives (0, 0, -1).
const char* const kCube =
    "# unit cube\n8\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
    "f 0 3 2 1\nf 4 5 6 7\nf 0 1 5 4\nf 2 3 7 6\nf 1 2 6 5\nf 0 4 7 3\n";

// The count is line #0 in the parser's messages and the vertices are #1 to #3, so whatever a test
// appends begins at line #4.
std::string vertices3() { return "3\n0 0 0\n1 0 0\n0 1 0\n"; }

// The object is a plain pointer that the test owns: null after a failed parse, otherwise to be
// given to release_eobj.
struct Parsed {
    EobjObject* object;
    std::string text;
};

Parsed parse(const std::string& text, int flags = 0, double alpha = 1) {
    // The capture lasts for this one parse, so the text returned holds the messages of that call
    // alone.
    PrintedText printed;
    EobjObject* object = parse_eobj_text(text, flags, alpha);
    return {object, printed.text()};
}

TEST(Eobj, CubeNameBoxAndOutwardNormals) {
    Parsed p = parse(kCube);
    ASSERT_NE(p.object, nullptr) << p.text;
    EXPECT_EQ(p.object->name, "unit cube");
    ASSERT_EQ(p.object->entities.size(), 6u);
    EXPECT_EQ(p.object->bbox_max.z, 1);
    EXPECT_TRUE(p.object->flags & kEobjCull);
    // The centre lies on the inner side of every face.
    for (const EobjEntity& e : p.object->entities) {
        EXPECT_EQ(e.primitive, kPrimitivePolygon);
        EXPECT_LT(e.plane[0] * 0.5 + e.plane[1] * 0.5 + e.plane[2] * 0.5 + e.plane[3], 0);
    }
    release_eobj(p.object);
}

// The number behind "thing " depends on how many parses went before, so the test compares the
// prefix and then that two parses of the same text differ.
TEST(Eobj, DefaultNameCountsParses) {
    Parsed a = parse(vertices3() + "f 0 1 2\n");
    Parsed b = parse(vertices3() + "f 0 1 2\n");
    ASSERT_NE(a.object, nullptr);
    ASSERT_NE(b.object, nullptr);
    EXPECT_EQ(a.object->name.compare(0, 6, "thing "), 0);
    EXPECT_NE(a.object->name, b.object->name);
    EXPECT_EQ(a.object->vertices.size(), 3u);
    release_eobj(a.object);
    release_eobj(b.object);
}

TEST(Eobj, FailuresReportTheirLine) {
    struct Case {
        std::string text, message;
    };
    // Comment lines are not counted: the `7' after a comment is still reported at line #4. 1e999
    // is too large for a double and becomes infinite. In the last case the vertex and the scale
    // are both finite, but their product 1e600 is not, so the check has to be repeated after
    // scaling.
    const std::vector<Case> cases = {
        {"0\n", "Absurd value of 0 for number of vertices! (line #0)"},
        {"3\n0 0 0\n1 0\n0 1 0\n", "error on input line, expecting three numbers (line #2)"},
        {"3\n0 0 0\n", "expecting three numbers (line #2)"},
        {"10000001\n", "Absurd value of 10000001 for number of vertices!"},
        {vertices3() + "c 1 2\n", "distressing number of data elements (expected 3, found 2) (line #4)"},
        {vertices3() + "L\n", "(expected 1, found 0)"},
        {vertices3() + "   \n", "inappropriate character `' seen (line #4)"},
        {vertices3() + "# comment\n7 1 2\n", "inappropriate character `7' seen (line #4)"},
        {vertices3() + "f 0 1 3\n", "alarming value of 3 found for vertex index"},
        {vertices3() + "f 0 1\n", "bad polygon found with too few (2) vertices!"},
        {vertices3() + "f 0 1 x\n", "bad character `x' found"},
        {vertices3() + "q 0 1 2\n", "unknown entity `q' found!"},
        {vertices3() + "F 0 0 1 1\n", "bad fancy polygon found with too few or odd number (4) vertices!"},
        {vertices3() + "f 0 1 99999999999999\n", "alarming value of"},
        // coordinates and state values that are not finite
        {"3\n0 0 0\nnan 0 0\n0 1 0\n", "non-finite coordinate on line #2 of file"},
        {"3\n0 0 0\n1 0 0\n0 -inf 0\n", "non-finite coordinate on line #3 of file"},
        {"3\n0 0 0\n1 0 1e999\n0 1 0\n", "non-finite coordinate on line #2 of file"},
        {vertices3() + "o nan 0 0\n", "non-finite value on line #4 of file"},
        {vertices3() + "S inf\n", "non-finite value on line #4 of file"},
        {vertices3() + "r 0 nan 0\n", "non-finite value on line #4 of file"},
        {"3\n0 0 1e300\n1 0 0\n0 1 0\nS 1e300\n", "non-finite coordinate after the object's scale"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.text);
        // Nothing has to be released in this loop, since a refused text leaves no object behind.
        EXPECT_EQ(p.object, nullptr) << c.text;
        EXPECT_NE(p.text.find(c.message), std::string::npos) << c.text << "\n--- gave:\n" << p.text;
    }
    // A failed entity line is followed by the general message.
    EXPECT_NE(parse(vertices3() + "f 0 1\n").text.find("bad entity found (line #4)"), std::string::npos);
}

// A texture file is read whole: a device, a FIFO that nobody writes to and a folder
// are refused at once, and the object with them.
TEST(Eobj, TextureThatIsNoRegularFileRefusesTheObject) {
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    // The read path is global and is put back after the loop. The loop uses EXPECT and not ASSERT,
    // because an early return would leave the changed path to later tests.
    const std::vector<std::string> saved_path = core::read_path;
    core::read_path = {"."};  // textures are found along the read path
    for (const std::string& texture : {std::string("/dev/zero"), folder.file("fifo"), folder.string()}) {
        Parsed p = parse(vertices3() + "i " + texture + " 0 1 2\n");
        EXPECT_EQ(p.object, nullptr) << texture;
        EXPECT_NE(p.text.find("can't read `" + texture + "': not a regular file"), std::string::npos)
            << texture << "\n--- gave:\n"
            << p.text;
    }
    core::read_path = saved_path;
}

// The c, L, P and b lines create no entity but set a state for those that follow, so ten lines
// give six entities. Spaces before a letter are accepted.
TEST(Eobj, EntityLinesAndStates) {
    Parsed p = parse(vertices3() +
                     "  c 1 0 0  \nL 2\nP 3\nb 0\nf 0 1 2\nF 0 0 1 1 2 2\nl 0 1 2\ns 0 1\np 2\ng 0 1 2\n");
    ASSERT_NE(p.object, nullptr) << p.text;
    const auto& e = p.object->entities;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].flags, kEntityLit);
    EXPECT_EQ(e[0].red, 1);
    EXPECT_EQ(e[0].green, 0);
    EXPECT_EQ(e[0].line_width, 2);
    EXPECT_EQ(e[0].point_size, 3);
    // The numbers after F come in pairs of a vertex and a normal index, so six numbers make three
    // corners.
    EXPECT_EQ(e[1].flags, kEntityLit | kEntityVertexNormals);
    EXPECT_EQ(e[1].indices.size(), 3u);
    EXPECT_EQ(e[1].normal_indices.size(), 3u);
    EXPECT_EQ(e[2].primitive, kPrimitiveLineLoop);
    EXPECT_EQ(e[3].primitive, kPrimitiveLineStrip);
    EXPECT_EQ(e[4].primitive, kPrimitivePoints);
    EXPECT_EQ(e[5].flags, 0);
    EXPECT_FALSE(p.object->flags & kEobjCull);
    release_eobj(p.object);
}

// The flag acts while the text is parsed: the f lines of the cube become line loops at once, and
// no polygon is left in the object.
TEST(Eobj, WireframeReadsPolygonsAsLoops) {
    Parsed p = parse(kCube, kEobjWireframe);
    ASSERT_NE(p.object, nullptr);
    for (const EobjEntity& e : p.object->entities) EXPECT_EQ(e.primitive, kPrimitiveLineLoop);
    release_eobj(p.object);
}

// An entity with its own alpha is marked, and eobj_set_alpha then passes it over: 0.5 survives the
// 0.2. With a parser alpha of 0 the `a' line leaves no mark, so the later call does change the
// entity.
TEST(Eobj, AlphaLineMarksEntitiesUnlessTheParserAlphaIsZero) {
    const std::string text = vertices3() + "a 0.5\nb 0\nf 0 1 2\n";
    Parsed p = parse(text);
    ASSERT_NE(p.object, nullptr);
    EXPECT_TRUE(p.object->flags & kEobjHasAlpha);
    EXPECT_TRUE(p.object->entities[0].flags & kEntityAlphaSet);
    EXPECT_EQ(p.object->entities[0].alpha, 0.5);
    eobj_set_alpha(*p.object, 0.2);
    EXPECT_EQ(p.object->entities[0].alpha, 0.5);
    Parsed q = parse(text, 0, 0);
    ASSERT_NE(q.object, nullptr);
    EXPECT_FALSE(q.object->entities[0].flags & kEntityAlphaSet);
    eobj_set_alpha(*q.object, 0.2);
    EXPECT_EQ(q.object->entities[0].alpha, 0.2);
    release_eobj(p.object);
    release_eobj(q.object);
}

// The origin is subtracted first, then comes the scale, then the rotation: (2, 1, 1) becomes (1,
// 0, 0), then (2, 0, 0), then (0, 2, 0). The tolerance allows for the cosine of 90 degrees not
// being exactly zero in floating point.
TEST(Eobj, OriginScaleAndRotationTransformTheVertices) {
    Parsed p = parse("3\n1 1 1\n2 1 1\n1 2 1\no 1 1 1\nS 2\nr 0 0 90\nf 0 1 2\n");
    ASSERT_NE(p.object, nullptr) << p.text;
    const Point& v = p.object->vertices[1];  // (1, 0, 0) * 2 turned by 90 degrees about z
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, 2, 1e-12);
    EXPECT_NEAR(p.object->vertices[0].x, 0, 1e-12);
    release_eobj(p.object);
}

// The offset is added to each index, so 0 1 2 becomes 5 6 7. The second face has the same colour
// and gets no new colour line, and the `l' entity is not written.
TEST(Eobj, SaveWritesColoursOnceAndShiftsIndices) {
    Parsed p = parse(vertices3() + "c 1 0 0\nf 0 1 2\nf 2 1 0\nl 0 1\n");
    ASSERT_NE(p.object, nullptr);
    FILE* f = std::tmpfile();
    {
        PrintedText printed;
        eobj_save(f, *p.object, 5);
        EXPECT_NE(printed.text().find("saving faces with offset 5"), std::string::npos);
    }
    // A stream must be repositioned between writing and reading. The buffer starts zeroed and one
    // byte is held back, so the text stays terminated for the comparison.
    std::rewind(f);
    char buffer[400] = {};
    std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    EXPECT_STREQ(buffer, "b 1\nc 1.000000 0.000000 0.000000\nf 5 6 7\nf 7 6 5\n");
    // What was written reads back.
    Parsed back = parse(vertices3() + "b 1\nc 1.000000 0.000000 0.000000\nf 0 1 2\nf 2 1 0\n");
    EXPECT_NE(back.object, nullptr);
    release_eobj(back.object);
    release_eobj(p.object);
}

// The offset (4, 4, 4) is the lattice cell of the object's origin. The box from 0 to 1, grown by
// two, runs from -2 to 3, which is 6 cells a side and covers cells 2 to 7.
TEST(Eobj, LatticeFill) {
    PrintedText printed;
    const int size = 12;
    std::vector<uint8_t> lattice(size * size * size, 0);
    auto count = [&] {
        int n = 0;
        for (uint8_t b : lattice) n += b == 7;
        return n;
    };
    // No polygons: the box grown by two on every side, filled.
    EobjObject* points = parse_eobj_text("2\n0 0 0\n1 1 1\np 0 1\n", 0, 1);
    ASSERT_NE(points, nullptr);
    ASSERT_TRUE(eobj_lattice_fill(*points, 7, lattice.data(), size, IntPoint{4, 4, 4}));
    EXPECT_EQ(count(), 6 * 6 * 6);
    // The lowest corner, cell (2, 2, 2): two cells below the offset in each direction.
    EXPECT_EQ(lattice[(2 * size + 2) * size + 2], 7);
    // The cube keeps its inside only.
    std::fill(lattice.begin(), lattice.end(), 0);
    EobjObject* cube = parse_eobj_text(kCube, 0, 1);
    ASSERT_TRUE(eobj_lattice_fill(*cube, 7, lattice.data(), size, IntPoint{4, 4, 4}));
    // Cells on the surface count as inside: the unit cube covers 2 cells a side, 8 in all, and the
    // margin is left empty.
    EXPECT_EQ(count(), 8);
    // The cube alone would end at cell 11, the last one of 12, and is still refused: the margin
    // around it has to fit as well.
    EXPECT_FALSE(eobj_lattice_fill(*cube, 7, lattice.data(), size, IntPoint{10, 4, 4}));
    EXPECT_NE(printed.text().find("bounding box of object doesn't lie within lattice"), std::string::npos);
    release_eobj(points);
    release_eobj(cube);
}

// The first argument selects the kind of object. Kind 1 makes one entity for each component, kind
// 2 a band of quadrilaterals between the two circles, and kind 4 line loops.
TEST(Eobj, ObjectsFromTheLink) {
    register_commands_once();
    fresh_store();
    add_component(circle(6), true);
    add_component(circle(6, 3.0, 1.0), true);
    PrintedText printed;
    EobjObject* comp = use_current_link_as_eobj(1, 0);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->entities.size(), 2u);
    // Vertices are numbered through the whole link, so the second circle of six beads starts at 6.
    EXPECT_EQ(comp->entities[1].indices.front(), 6);
    EobjObject* band = use_current_link_as_eobj(2, 0);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->entities.size(), 6u);
    // The last quadrilateral closes the band: it goes from bead 5 back to bead 0 on the first
    // circle, then to their partners 6 and 11, each six higher, on the second.
    EXPECT_EQ(band->entities[5].indices, (std::vector<int>{5, 0, 6, 11}));
    EobjObject* loops = use_current_link_as_eobj(4, 0);
    ASSERT_NE(loops, nullptr);
    EXPECT_EQ(loops->entities[0].primitive, kPrimitiveLineLoop);
    release_eobj(comp);
    release_eobj(band);
    release_eobj(loops);
}

}  // namespace
