// The WORM, TRIA and ATGC sections: their bytes, the round trip through the knot-file
// writer and reader, and the broken sections that leave worms, triads, texts and link
// as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "dna/base_pairs.h"
#include "dna/worms.h"
#include "io/knot_file.h"
#include "io/knot_file_bytes.h"
#include "io/knot_file_test_support.h"
#include "io/knot_file_writer.h"
#include "printed_text.h"

using namespace dna;
using namespace store_test;
using namespace knot_bytes;

namespace {

// Knot files are put together here byte by byte, loaded, and compared with what the program writes
// back. The small builders return one section each as a string, and a test joins them as kHeader,
// sections and "endf". The state under test is global: load_bytes either replaces link, worms,
// triads and texts or refuses the file, and written_file turns the present state into bytes again.
// So the fixture empties the worm list and the base pair stores around its tests, and a test that
// loads a file checks the globals directly afterwards.
uint32_t be32_at(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; k++) v = (v << 8) | static_cast<unsigned char>(s[at + k]);
    return v;
}

const std::string kHeader = std::string("Plexorum 1.0  \x0c\n");

// An open component of n beads along x.
std::string line_component(int n) {
    // The length field counts bytes: three floats of 4 bytes for a bead, so 3 beads give 36.
    std::string s = "comp" + std::string("LOCF") + be32(static_cast<uint32_t>(12 * n));
    for (int b = 0; b < n; b++) s += be_float(static_cast<float>(b)) + be_float(0) + be_float(0);
    return s;
}

// Length and version are given apart from the segment count, so a test can make them disagree. A
// section the reader accepts has version 0 and length 16 * segments + 4.
std::string worm_section(int32_t length, int32_t version, int segments) {
    std::string s = "WORM" + be32(static_cast<uint32_t>(length)) + be32(static_cast<uint32_t>(version));
    s += be_float(1) + be_float(2) + be_float(3);
    for (int i = 0; i < segments; i++)
        s += be_float(1.5f) + be_float(0.25f) + be_float(0.5f) + be_float(0.75f);
    return s;
}

// The two vectors of a bead, (2,0,0) and (1,1,0), are neither of unit length nor at right angles,
// so a reader that merely copied them would fail the triad test. Six floats make the 24 bytes a
// bead.
std::string tria_section(int beads) {
    std::string s = "TRIA" + be32(static_cast<uint32_t>(24 * beads));
    for (int b = 0; b < beads; b++)
        s += be_float(2) + be_float(0) + be_float(0) + be_float(1) + be_float(1) + be_float(0);
    return s;
}

std::string atgc_section(const std::string& letters) {
    return "ATGC" + be32(static_cast<uint32_t>(letters.size())) + letters;
}

struct WormSectionTest : KnotFileFixture {
    void SetUp() override {
        KnotFileFixture::SetUp();
        free_all_worms();
        forget_base_pairs();
        saved_theta = worm_theta_draw;
        // A mean of 30 degrees without spread makes the theta of a new segment exactly pi/6, which
        // the round trip compares with.
        worm_theta_draw = {30, 0};
    }
    void TearDown() override {
        // The stores are emptied before the base fixture is torn down, the reverse of the order in
        // SetUp.
        free_all_worms();
        forget_base_pairs();
        worm_theta_draw = saved_theta;
        KnotFileFixture::TearDown();
    }
    WormDraw saved_theta{};
};

TEST_F(WormSectionTest, WormBytesAndRoundTrip) {
    PrintedText quiet;
    create_worm(Point{0.5, -1, 2}, true, 20);
    create_worm(Point{}, true, 3);
    // 1.25 is exact as a float, so it must come back unchanged; the untouched segment 5 comes back
    // as pi/6 rounded to float.
    worm_head->segments[4].theta = 1.25;
    const std::string file = written_file();
    const size_t first = file.find("WORM");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, file.find("comp"));
    // 16 n + 4 in the length field, 336 bytes after it
    EXPECT_EQ(be32_at(file, first + 4), 324u);
    const size_t second = file.find("WORM", first + 4);
    // The 336 bytes are version 4, start point 12 and 20 segments of 16. The 8 before them are the
    // tag and the length field, and the next worm follows without padding.
    ASSERT_EQ(second, first + 8 + 336);
    EXPECT_EQ(be32_at(file, second + 4), 16u * 3 + 4);
    EXPECT_EQ(be32_at(file, first + 8), 0u);  // version

    // Without this the worms checked below could be those made above instead of those read from
    // the file.
    free_all_worms();
    ASSERT_EQ(load_bytes(file), 1);
    ASSERT_NE(worm_head, nullptr);
    ASSERT_EQ(worm_head->count, 20);
    ASSERT_NE(worm_head->next, nullptr);
    EXPECT_EQ(worm_head->next->count, 3);
    EXPECT_EQ(worm_head->next->next, nullptr);
    EXPECT_EQ(worm_head->start.y, -1);
    EXPECT_EQ(worm_head->segments[4].theta, 1.25);
    EXPECT_EQ(worm_head->segments[5].theta, static_cast<double>(static_cast<float>(M_PI / 6)));
    // A worm of n segments has n + 1 beads, hence 21 and 4. A larger count would mean that loading
    // the worms had added their beads a second time.
    EXPECT_EQ(model::bead_count, 21 + 4);  // the beads come from the components
    EXPECT_TRUE(worms_present());
    // a file without worms clears them
    ASSERT_EQ(load_bytes(kHeader + line_component(3) + "endf"), 1);
    EXPECT_FALSE(worms_present());
    EXPECT_EQ(written_file().find("WORM"), std::string::npos);
}

TEST_F(WormSectionTest, TriadsAreMadeOrthonormalAndTextsKept) {
    PrintedText quiet;
    ASSERT_EQ(load_bytes(kHeader + line_component(10) + tria_section(10) + atgc_section("ACGTACGTAA") +
                         line_component(2) + tria_section(2) + atgc_section("GG") + "endf"),
              1);
    // The count runs on over the components: 10 triads from the first and 2 from the second.
    ASSERT_EQ(triad_kounter, 12);
    for (int b = 0; b < 12; b++) {
        const BpTriad& t = bp_triad[b];
        // Scaling (2,0,0) gives u = (1,0,0); taking the part along u out of (1,1,0) leaves v =
        // (0,1,0); w is u x v = (0,0,1).
        EXPECT_NEAR(point_distance(t.u, Point{1, 0, 0}), 0, 1e-12) << b;
        EXPECT_NEAR(point_distance(t.v, Point{0, 1, 0}), 0, 1e-12) << b;
        EXPECT_NEAR(point_distance(t.w, Point{0, 0, 1}), 0, 1e-12) << b;
    }
    ASSERT_EQ(atgc_kounter, 2);
    EXPECT_EQ(*atgc[0], "ACGTACGTAA");
    EXPECT_EQ(*atgc[1], "GG");
    const std::string file = written_file();
    const size_t tria = file.find("TRIA");
    ASSERT_NE(tria, std::string::npos);
    EXPECT_EQ(be32_at(file, tria + 4), 240u);
    // 18 bytes are the tag, the length field and 10 letters, so the text has to follow its
    // component's 240 bytes of triads directly.
    EXPECT_EQ(file.substr(tria + 8 + 240, 18), atgc_section("ACGTACGTAA"));
    // reading the same file again gives the same counts: the load starts them afresh
    ASSERT_EQ(load_bytes(file), 1);
    EXPECT_EQ(triad_kounter, 12);
    EXPECT_EQ(atgc_kounter, 2);
    EXPECT_EQ(*atgc[1], "GG");
    EXPECT_EQ(written_file(), file);
}

TEST_F(WormSectionTest, ATextOfTheWrongLengthIsLeftOut) {
    {
        PrintedText quiet;
        ASSERT_EQ(load_bytes(kHeader + line_component(10) + atgc_section("ACGTACGTA") + line_component(2) +
                             atgc_section("GC") + "endf"),
                  1);
    }
    // The load accepts the 9 letters for 10 beads; it is the writer that drops them. This capture
    // starts after the load, so the message found in it comes from writing.
    PrintedText printed;
    const std::string file = written_file();
    EXPECT_NE(printed.text().find("length mismatch (9 != 10) for component #0"), std::string::npos);
    EXPECT_EQ(file.find("ACGTACGTA"), std::string::npos);
    EXPECT_NE(file.find(atgc_section("GC")), std::string::npos);
}

TEST_F(WormSectionTest, ShortTriadSectionAddsNothing) {
    PrintedText quiet;
    // 20 bytes are less than the 24 of a single triad. The load still succeeds and reaches "endf",
    // with no triad taken from the section.
    ASSERT_EQ(load_bytes(kHeader + line_component(2) + "TRIA" + be32(20) + std::string(20, '\0') + "endf"),
              1);
    EXPECT_EQ(triad_kounter, 0);
    EXPECT_EQ(model::bead_count, 2);
}

// Each broken section refuses the file: link, worms, triads and texts stay as they were.
TEST_F(WormSectionTest, BrokenSectionsChangeNothing) {
    {
        PrintedText quiet;
        ASSERT_EQ(load_bytes(kHeader + worm_section(16 * 2 + 4, 0, 2) + line_component(3) + tria_section(3) +
                             atgc_section("ACG") + "endf"),
                  1);
    }
    // The state to be kept holds something of each kind, with known counts: a worm of 2 segments,
    // 3 beads, 3 triads and one text.
    const std::string before = written_file();
    // A row gives a name for failure output, the file, and a piece of the expected message.
    // Negative lengths are written as their unsigned bit patterns: 0xFFFFFFE8 is -24, a multiple
    // of 24 that only a check of the sign can refuse.
    const struct {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"WORM length 16", kHeader + worm_section(16, 0, 0) + line_component(5) + "endf",
         "bad length (16) of WORM section"},
        {"WORM version 1", kHeader + worm_section(20, 1, 1) + line_component(5) + "endf",
         "Illegal version code found."},
        // the length field counts 12 bytes fewer than follow it: a cut there is a short read
        {"WORM cut in its last segment", kHeader + worm_section(16 * 3 + 4, 0, 3).substr(0, 4 + 4 + 64 - 4),
         "read failed"},
        {"TRIA negative", kHeader + line_component(5) + "TRIA" + be32(0xFFFFFFE8u) + "endf",
         "bad length (-24) of TRIA section"},
        {"TRIA cut", kHeader + line_component(5) + tria_section(5).substr(0, 60), ""},
        {"ATGC cut", kHeader + line_component(5) + "ATGC" + be32(5) + "AC", ""},
        {"ATGC negative", kHeader + line_component(5) + "ATGC" + be32(0xFFFFFFFFu) + "endf", "read failed"},
    };
    for (const auto& c : cases) {
        PrintedText printed;
        EXPECT_EQ(load_bytes(c.file), 0) << c.what;
        EXPECT_NE(printed.text().find(c.message), std::string::npos) << c.what << ": " << printed.text();
        // Comparing whole files also catches changes in values that leave the counts below alone.
        EXPECT_EQ(written_file(), before) << c.what;
        // The components in the refused files have 5 beads, so a partly applied load would show
        // here.
        EXPECT_EQ(model::bead_count, 3) << c.what;
        EXPECT_EQ(triad_kounter, 3) << c.what;
        EXPECT_EQ(atgc_kounter, 1) << c.what;
        ASSERT_NE(worm_head, nullptr) << c.what;
        EXPECT_EQ(worm_head->count, 2) << c.what;
    }
}

}  // namespace
