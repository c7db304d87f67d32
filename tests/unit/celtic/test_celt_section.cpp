// The design in the knot file: the CELT bytes of every grid type both ways, the Mesh
// stream, and malformed sections that leave the design and the link as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "celtic/section.h"
#include "celtic_support.h"
#include "io/knot_file.h"
#include "io/knot_file_bytes.h"
#include "io/knot_file_test_support.h"
#include "io/knot_file_writer.h"
#include "printed_text.h"

using namespace store_test;
using namespace knot_bytes;

namespace {

// The length counts the body alone, without the tag and the length word itself. The length
// messages expected below quote this number.
std::string celt(const std::string& body) { return "CELT" + be32(static_cast<uint32_t>(body.size())) + body; }

const std::string kHeader = std::string("Plexorum 1.0  \x0c\n");
// A closed square of four beads: 4 beads of 3 floats of 4 bytes are the 48 bytes announced. Its
// bead count differs from the five beads set up before the malformed loads, so the count tells
// whether the file was taken.
const std::string kSquare = "comp" + std::string("LOCF") + be32(48) + be_float(0) + be_float(0) +
                            be_float(0) + be_float(1) + be_float(0) + be_float(0) + be_float(1) +
                            be_float(1) + be_float(0) + be_float(0) + be_float(1) + be_float(0);

// The design is cleared after the knot file's own setup and before its teardown, so neither state
// leaks into the next test.
struct CeltSection : KnotFileFixture {
    void SetUp() override {
        KnotFileFixture::SetUp();
        CelticFixture::clear();
    }
    void TearDown() override {
        CelticFixture::clear();
        KnotFileFixture::TearDown();
    }
};

// What a round trip must keep of every cell.
void expect_same_cells(const CelticDesign& a, const CelticDesign& b, const char* what) {
    // Stops only this helper, before cells are indexed that one side lacks; the calling test goes
    // on.
    ASSERT_EQ(a.cells.size(), b.cells.size()) << what;
    for (size_t i = 0; i < a.cells.size(); i++) {
        const CelticCell& x = a.cells[i];
        const CelticCell& y = b.cells[i];
        EXPECT_EQ(y.index, static_cast<int>(i)) << what;
        EXPECT_EQ(x.neighbours, y.neighbours) << what << " cell " << i;
        EXPECT_EQ(x.primary, y.primary) << what << " cell " << i;
        EXPECT_EQ(x.secondary, y.secondary) << what << " cell " << i;
        EXPECT_EQ(x.active, y.active) << what << " cell " << i;
        for (size_t k = 0; k < 4; k++) {
            // Without a neighbour there is no shared edge, so the stored value has no meaning and
            // is not compared.
            if (x.neighbours[k] >= 0) EXPECT_EQ(x.shared_edge[k], y.shared_edge[k]) << what;
            // float precision: a Mesh keeps the floats, a grid is built again
            EXPECT_NEAR(x.corners[k].x, y.corners[k].x, 1e-6) << what << " cell " << i;
            EXPECT_NEAR(x.corners[k].y, y.corners[k].y, 1e-6) << what << " cell " << i;
        }
    }
}

TEST_F(CeltSection, TheRegularGridsBytes) {
    ASSERT_TRUE(CelticFixture::grid(4, 2));
    // Rows are written before columns, so 4 columns by 2 rows give 2 and then 4. One byte for each
    // of the 8 cells follows, zero for an active cell without breaklines.
    EXPECT_EQ(encode_celt_section(celtic::design),
              std::string("grid") + be32(2) + be32(4) + std::string(8, '\0'));
    add_component(circle(6), true);
    const std::string file = written_file();
    const size_t at = file.find("CELT");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, file.find("comp"));
    // The 28 bytes are tag, length and body; the body is 4 for the type, 8 for the two counts and
    // 8 for the cells, which makes 20.
    EXPECT_EQ(file.substr(at, 28), "CELT" + be32(20) + "grid" + be32(2) + be32(4) + std::string(8, '\0'));
    // reset clears the design's mark: it is not saved again
    reset_celtic_settings();
    EXPECT_EQ(written_file().find("CELT"), std::string::npos);
}

// Each type both ways, with a switched-off cell and breaklines; a primary one read on
// one side of an edge is set on both sides, a secondary one on its own side only.
TEST_F(CeltSection, EveryGridTypeBothWays) {
    const char* types[] = {"grid", "Grid", "AGrd", "Mesh"};
    for (const char* type : types) {
        ASSERT_TRUE(CelticFixture::grid(5, 3, CelticGridKind::Circ, 1.5));
        CelticDesign& d = celtic::design;
        // The same circular design is written in every format by changing only its type word, so
        // differences in the result come from the format.
        d.grid_type = type;
        d.affine_u = {0.5, 0.25, 0};
        d.cells[4].active = 0;
        // Edge 1 of cell 0 and edge 3 of cell 1 are the same edge. Both sides are set because the
        // reader sets both, and the comparison would fail otherwise.
        d.cells[0].primary[1] = 1;
        d.cells[1].primary[3] = 1;
        d.cells[7].secondary[2] = 1;
        const CelticDesign before = d;
        const std::string bytes = encode_celt_section(d);
        CelticDesign back;
        // The ring width is not in the grid bytes but is passed in. It has to match the width the
        // grid was built with, or the corners compared below would move.
        ASSERT_EQ(decode_celt_section(bytes, 2.0, back), CeltReadResult::Design) << type;
        EXPECT_EQ(back.grid_type, type);
        // The plain type stores only the counts and the cell bytes, so the circular shape is lost
        // and the cells cannot be compared.
        if (std::string(type) != "grid") expect_same_cells(before, back, type);
        // Encoding the result again must give the same bytes, which also covers the plain type,
        // whose cells are not compared.
        EXPECT_EQ(encode_celt_section(back), bytes) << type;
        EXPECT_EQ(back.cells[4].active, 0) << type;
        EXPECT_EQ(back.cells[6].secondary[0], 0) << type;
        if (std::string(type) == "AGrd") EXPECT_EQ(back.affine_u.x, 0.5);
    }
    // a primary breakline given on one side only
    std::string one_side =
        std::string("grid") + be32(1) + be32(2) + std::string(1, '\x20') + std::string(1, '\0');
    CelticDesign back;
    // One row of two cells: the byte 0x20 marks edge 1 of cell 0, and cell 1's byte is zero. The
    // mark on edge 3 of cell 1 therefore comes from the reader's mirroring.
    ASSERT_EQ(decode_celt_section(one_side, 2.0, back), CeltReadResult::Design);
    EXPECT_EQ(back.cells[1].primary[3], 1);
    EXPECT_EQ(back.cells[0].primary[1], 1);
}

TEST_F(CeltSection, OlderTypeWordAndTheCurrentRingWidth) {
    CelticDesign back;
    // Here the number 1 stands in place of the type word, followed by one row, one column and one
    // cell byte. It is read as a plain grid and written again with the word.
    ASSERT_EQ(decode_celt_section(be32(1) + be32(1) + be32(1) + std::string(1, '\0'), 2.0, back),
              CeltReadResult::Design);
    EXPECT_EQ(back.grid_type, "grid");
    EXPECT_EQ(encode_celt_section(back).substr(0, 4), "grid");
    // a circular grid comes back with the ring width current at the reading
    ASSERT_TRUE(CelticFixture::grid(3, 1, CelticGridKind::Circ, 1.0));
    const std::string bytes = encode_celt_section(celtic::design);
    ASSERT_EQ(decode_celt_section(bytes, 4.0, back), CeltReadResult::Design);
    // Corner 3 of the first cell lies on the outer side of the ring: inner radius 1 from the bytes
    // plus the width 4 given to the reader is 5.
    EXPECT_NEAR(std::hypot(back.cells[0].corners[3].x, back.cells[0].corners[3].y), 5.0, 1e-6);
}

TEST_F(CeltSection, ALoadReplacesTheDesignAtTheCommit) {
    ASSERT_TRUE(CelticFixture::grid(3, 2));
    celtic::design.cells[2].secondary[1] = 1;
    add_component(circle(6), true);
    const std::string file = written_file();
    // A design of another size takes the place of the saved one, so the six cells and the
    // breakline found after the load can only come from the file.
    ASSERT_TRUE(CelticFixture::grid(1, 1));
    PrintedText quiet;
    ASSERT_EQ(load_bytes(file), 1);
    ASSERT_EQ(celtic::design.cells.size(), 6u);
    EXPECT_EQ(celtic::design.cells[2].secondary[1], 1);
    EXPECT_EQ(celtic::celtic_drawing_cells, 1);
}

// A broken section fails the load: the design and the link stay as they were.
TEST_F(CeltSection, MalformedSectionsChangeNothing) {
    // A Mesh cell takes 69 bytes: for each of four edges three floats and a neighbour, 4 * 16 =
    // 64, then five single bytes that begin with the shared edges. The neighbour 0xFFFFFFFF reads
    // as -1, meaning none.
    const std::string mesh_cell = [] {
        std::string s;
        for (int e = 0; e < 4; e++) s += be_float(0) + be_float(0) + be_float(0) + be32(0xFFFFFFFFu);
        return s + std::string(5, '\0');
    }();
    std::string bad_neighbour = mesh_cell;
    // Offset 12 follows the first three floats and is the neighbour of edge 0. In a mesh of one
    // cell only index 0 exists, so 1 is just past the end.
    bad_neighbour.replace(12, 4, be32(1));
    std::string bad_shared = mesh_cell;
    // The single bytes start at 64, so this is the shared edge of edge 2. Edges are numbered 0 to
    // 3, which makes 4 the first bad value.
    bad_shared[64 + 2] = 4;
    // One plain cell needs 4 + 8 + 1 = 13 bytes, so 14 is too long; four cells need 16, so 15 is
    // too short. The Mesh has one byte more than 8 + 69 = 77. An empty message means the printed
    // text is not checked.
    const struct {
        const char* what;
        std::string section;
        const char* message;
    } cases[] = {
        {"grid too long", celt("grid" + be32(1) + be32(1) + std::string(2, '\0')),
         " *** bad length (14) of CELT section\n"},
        {"grid too short", celt("grid" + be32(2) + be32(2) + std::string(3, '\0')),
         " *** bad length (15) of CELT section\n"},
        {"no type", celt("gr"), " *** bad length (2) of CELT section\n"},
        {"Grid cut in its kind", celt("Grid" + be32(1) + be32(1) + "CI"),
         " *** bad length (14) of CELT section\n"},
        {"Mesh length", celt("Mesh" + be32(1) + mesh_cell + "x"), " *** bad length (78) of CELT section\n"},
        {"Mesh neighbour at the count", celt("Mesh" + be32(1) + bad_neighbour),
         " *** cell 0 of the CELT section has neighbour 1 of 1 cells\n"},
        {"Mesh shared edge above 3", celt("Mesh" + be32(1) + bad_shared),
         " *** cell 0 of the CELT section has shared edge 4 on its edge 2\n"},
        {"length past the end", "CELT" + be32(400) + "grid" + be32(1) + be32(1), ""},
    };
    // The link and the design get values that the file does not hold, so a partial load would show
    // in the counts or in the marked breakline.
    add_component(circle(5), true);
    ASSERT_TRUE(CelticFixture::grid(4, 2));
    celtic::design.cells[3].primary[2] = 1;
    for (const auto& c : cases) {
        PrintedText printed;
        EXPECT_EQ(load_bytes(kHeader + c.section + kSquare + "endf"), 0) << c.what;
        if (*c.message) EXPECT_EQ(printed.text(), c.message) << c.what;
        EXPECT_EQ(model::bead_count, 5) << c.what;
        ASSERT_EQ(celtic::design.cells.size(), 8u) << c.what;
        EXPECT_EQ(celtic::design.cells[3].primary[2], 1) << c.what;
    }
}

// Sections the builder cannot use are stepped over: the rest of the file loads and the
// design stays.
TEST_F(CeltSection, UnusableSectionsAreSkipped) {
    // The skipped bytes are counted after the type word: 6 for the unknown type, and 4 + 4 + 4 + 4
    // + 1 = 17 for the unknown kind. The grid without rows also has stray cell bytes, yet the
    // message is about the value and not the length.
    const struct {
        const char* what;
        std::string section;
        const char* message;
    } cases[] = {
        {"unknown type", celt("Tile" + std::string(6, 'x')),
         " *** Unknown file format in CELT section, skipping 6 bytes.\n\n"},
        {"no rows", celt("grid" + be32(0) + be32(4) + std::string(3, '\0')),
         " *** bad value for parameter\n"},
        {"two sectors", celt("Grid" + be32(1) + be32(2) + "CIRC" + be_float(1) + std::string(2, '\0')),
         " *** bad value for parameter\n"},
        {"unknown kind", celt("Grid" + be32(1) + be32(1) + "HEXA" + be_float(1) + std::string(1, '\0')),
         " *** Unknown file format in CELT section, skipping 17 bytes.\n\n"},
        {"no cells", celt("Mesh" + be32(0)), " *** bad value of 0 for number of cells\n\n"},
    };
    ASSERT_TRUE(CelticFixture::grid(4, 2));
    for (const auto& c : cases) {
        PrintedText printed;
        EXPECT_EQ(load_bytes(kHeader + c.section + kSquare + "endf"), 1) << c.what;
        EXPECT_EQ(printed.text(), c.message) << c.what;
        // The square stands after the section, so its four beads show that reading went on at the
        // right byte.
        EXPECT_EQ(model::bead_count, 4) << c.what;
        EXPECT_EQ(celtic::design.cells.size(), 8u) << c.what;
    }
}

// A Mesh read at verbose 7 prints its cells, and the breakline bytes of the grid
// sections read after it until a Mesh is read at a lower level.
TEST_F(CeltSection, MeshDiagnostics) {
    ASSERT_TRUE(CelticFixture::grid(2, 1));
    CelticDesign mesh = celtic::design;
    mesh.grid_type = "Mesh";
    mesh.cells[1].active = 0;
    const std::string mesh_bytes = encode_celt_section(mesh);
    const std::string grid_bytes = encode_celt_section(celtic::design);
    CelticDesign back;
    // The level is raised for the one decoding and put back to 0, but what the decoder remembers
    // from a Mesh lasts from one call to the next. The four calls below therefore depend on their
    // order.
    auto shown = [&](const std::string& bytes, int verbose) {
        PrintedText printed;
        prm::verbose = verbose;
        decode_celt_section(bytes, 2.0, back);
        prm::verbose = 0;
        return printed.text();
    };
    // The switched-off cell shows its breakline byte as 255, while the active one without
    // breaklines shows 0.
    EXPECT_EQ(shown(mesh_bytes, 7),
              "Ncells = 2\ncell 0: \n-1 1 -1 -1 2 \nbreaklines 0\ncell 1: \n-1 -1 -1 0 2 \nbreaklines 255\n");
    EXPECT_EQ(shown(grid_bytes, 0), "breaklines 0\nbreaklines 0\n");
    EXPECT_EQ(shown(mesh_bytes, 0), "");
    EXPECT_EQ(shown(grid_bytes, 0), "");
}

TEST_F(CeltSection, TheMeshStream) {
    ASSERT_TRUE(CelticFixture::grid(3, 3));
    // Edge 0 of cell 4 and edge 2 of cell 7 are the two sides of one edge, marked alike as a
    // primary breakline has to be.
    celtic::design.cells[4].primary[0] = 1;
    celtic::design.cells[7].primary[2] = 1;
    const CelticDesign before = celtic::design;
    const std::string stream = encode_mesh_stream(before);
    // The header is a number, the word Mesh and the cell count, 12 bytes in all; nine cells of 69
    // bytes follow.
    EXPECT_EQ(stream.size(), 12u + 69u * 9u);
    // The design is emptied first, so what is compared below must come from the stream.
    celtic::design = CelticDesign{};
    {
        PrintedText printed;
        ASSERT_TRUE(read_mesh_stream(stream));
        EXPECT_EQ(printed.text(), "using new method\n");
    }
    EXPECT_EQ(celtic::design.grid_type, "Mesh");
    expect_same_cells(before, celtic::design, "stream");
    // The cut stream still announces nine cells but holds only eight, so the count is refused. The
    // count 0xFFFFFFFF is read as signed and reported as -1.
    const struct {
        const char* what;
        std::string stream;
        const char* message;
    } refused[] = {
        {"not a mesh", be32(0) + "Grid" + be32(1), " *** unknown mesh type\n"},
        {"cut", stream.substr(0, 12 + 69 * 8), " *** bad value of 9 for number of cells\n\n"},
        {"no cells", be32(0) + "Mesh" + be32(0xFFFFFFFFu), " *** bad value of -1 for number of cells\n\n"},
    };
    for (const auto& c : refused) {
        PrintedText printed;
        EXPECT_FALSE(read_mesh_stream(c.stream)) << c.what;
        EXPECT_EQ(printed.text(), c.message) << c.what;
        // The nine cells are those of the successful read above; a refused stream must not touch
        // them.
        EXPECT_EQ(celtic::design.cells.size(), 9u) << c.what;
    }
}

}  // namespace
