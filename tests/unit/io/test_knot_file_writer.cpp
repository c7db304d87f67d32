// The sectioned-file writer: the sections it writes, their bytes and order, and the link
// it gives back through the staged reader in every location format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "io/knot_file.h"
#include "io/knot_file_test_support.h"
#include "io/knot_file_writer.h"
#include "io/knot_sections.h"
#include "model/current_link.h"
#include "physics/bead_masses.h"
#include "render/knot_drawer.h"
#include "render/view.h"

using namespace store_test;

namespace {

// The bytes the writer gives for the current link.
std::string written_file(int format, int* result = nullptr) {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    const int r = write_knot_file(f, format);
    if (result) *result = r;
    std::fclose(f);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

uint32_t be32_at(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; i++) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

float float_at(const std::string& s, size_t at) {
    const uint32_t bits = be32_at(s, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

struct Section {
    std::string tag;
    std::string payload;  // the value of a one-value tag, or the bytes after the length
};

// Walks the file by the letter-case rule; a trailing part that breaks it fails the test.
std::vector<Section> sections_of(const std::string& file) {
    std::vector<Section> out;
    EXPECT_EQ(file.substr(0, 16), std::string("Plexorum 1.0  \x0c\n"));
    size_t at = 16;
    while (at + 4 <= file.size()) {
        Section s{file.substr(at, 4), ""};
        at += 4;
        const bool upper0 = std::isupper(static_cast<unsigned char>(s.tag[0]));
        const bool upper1 = std::isupper(static_cast<unsigned char>(s.tag[1]));
        if (upper0 && upper1) {
            const uint32_t length = be32_at(file, at);
            s.payload = file.substr(at + 4, length);
            at += 4 + length;
        } else if (upper0) {
            s.payload = file.substr(at, 4);
            at += 4;
        }
        out.push_back(s);
        if (s.tag == "endf") break;
    }
    EXPECT_EQ(file.substr(at), "\n\n\n\n");
    return out;
}

std::vector<std::string> tags_of(const std::string& file) {
    std::vector<std::string> tags;
    for (const Section& s : sections_of(file)) tags.push_back(s.tag);
    return tags;
}

int tags_count(const std::string& file, const std::string& tag) {
    int n = 0;
    for (const Section& s : sections_of(file)) n += s.tag == tag;
    return n;
}

// The pointer points into the list: a temporary list would leave it dangling.
const Section* find_section(std::vector<Section>&& all, const std::string& tag) = delete;
const Section* find_section(const std::vector<Section>& all, const std::string& tag) {
    for (const Section& s : all)
        if (s.tag == tag) return &s;
    return nullptr;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char text[4];
    for (unsigned char c : bytes) {
        std::snprintf(text, sizeof text, "%02X ", c);
        out += text;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// Reads the bytes back through the staged reader.
bool read_back(const std::string& bytes, StagedLink& link) {
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    begin_staged_link(link, false);
    int result = 0;
    output_of([&] { result = read_knot_file_sections(f, link); });
    std::fclose(f);
    return result == 1;
}

struct KnotFileWriterTest : KnotFileFixture {
    void TearDown() override {
        render::per_component_radii = 0;
        physics::rmass_save_enabled = 0;
        model::knot_fraction_numerator = model::knot_fraction_denominator = 0;
        KnotFileFixture::TearDown();
    }
};

TEST_F(KnotFileWriterTest, SectionsInTheirOrderAndOnlyWhenAsked) {
    add_component(circle(5), true, "first");
    add_component(line(3), false);
    // nothing asked for: the components' attributes and locations alone
    EXPECT_EQ(tags_of(written_file(kFormatLocf)),
              (std::vector<std::string>{"comp", "Attr", "NAMC", "LOCF", "comp", "Attr", "LOCF", "endf"}));

    replace_heap_string(&model::knot_name, "pair");
    ASSERT_TRUE(allocate_cluster_array());
    model::bead_flags[2] = 1;
    model::cluster_count = 1;
    prm::str_vm = prm::itsave = prm::svdate = 1;
    model::knot_fraction_numerator = 3, model::knot_fraction_denominator = 7;
    render::per_component_radii = 1;
    prm::ccmode = 4;
    prm::itw = 1;
    physics::rmass_save_enabled = 1;
    ensure_tangle_holder_table();
    tangles::tangle_holders[0] = TangleHolder{};
    for (int k = 0; k < 4; k++) tangles::tangle_holders[0].beads[k] = k + 1;
    tangles::tangle_holders[0].left_handed = 1;
    tangles::tangle_holder_count = 1;
    const std::string file = written_file(kFormatLocf);
    EXPECT_EQ(tags_of(file),
              (std::vector<std::string>{"NAME", "IDEN", "VIEW", "Iter", "Date", "FRAC", "comp", "Attr",
                                        "Mcyl", "COLR", "Twst", "NAMC", "LOCF", "comp", "Attr", "Mcyl",
                                        "COLR", "Twst", "LOCF", "MASS", "THOL", "endf"}));
    const std::vector<Section> all = sections_of(file);
    EXPECT_EQ(find_section(all, "NAME")->payload, "pair");
    EXPECT_EQ(find_section(all, "VIEW")->payload.size(), 128u);
    // a left-handed holder's bead numbers are written negated
    EXPECT_EQ(hex(find_section(all, "THOL")->payload), "FF FF FF FF FF FF FF FE FF FF FF FD FF FF FF FC");
    // the closed flag per component
    EXPECT_EQ(hex(all[7].payload), "00 00 00 01");
    EXPECT_EQ(hex(all[14].payload), "00 00 00 00");
}

TEST_F(KnotFileWriterTest, FractionInTheShortOrTheLongForm) {
    add_component(circle(4), true);
    const struct {
        int p, q;
        const char* payload;
    } cases[] = {
        {3, -5, "00 03 FF FB"},
        {40000, 7, "00 00 9C 40 00 00 00 07"},
        {-32000, 32000, "83 00 7D 00"},
        {7, -32001, "00 00 00 07 FF FF 82 FF"},
    };
    for (const auto& c : cases) {
        model::knot_fraction_numerator = c.p, model::knot_fraction_denominator = c.q;
        const std::vector<Section> sections = sections_of(written_file(kFormatLocf));
        const Section* frac = find_section(sections, "FRAC");
        ASSERT_NE(frac, nullptr);
        EXPECT_EQ(hex(frac->payload), c.payload) << c.p << "/" << c.q;
        StagedLink link;
        ASSERT_TRUE(read_back(written_file(kFormatLocf), link));
        EXPECT_EQ(link.fraction_numerator, c.p);
        EXPECT_EQ(link.fraction_denominator, c.q);
    }
    model::knot_fraction_denominator = 0;
    EXPECT_EQ(tags_count(written_file(kFormatLocf), "FRAC"), 0);
}

TEST_F(KnotFileWriterTest, ClustersMassesAndTwistBytes) {
    add_component(circle(5), true);
    ASSERT_TRUE(allocate_cluster_array());
    model::bead_flags[1] = 2;
    model::bead_flags[3] = -1;
    model::cluster_count = 2;
    physics::rmass_save_enabled = 1;
    for (int b = 0; b < model::bead_count; b++) model::bead_rmass[b] = 0.5 * (b + 1);
    prm::itw = 1;
    model::component_table[0].twist = -2.5;
    const std::vector<Section> all = sections_of(written_file(kFormatLocf));

    // IDEN: the count, then (16-bit bead, byte) for each bead with a cluster byte
    EXPECT_EQ(hex(find_section(all, "IDEN")->payload), "00 00 00 02 00 01 02 00 03 FF");
    const std::string& mass = find_section(all, "MASS")->payload;
    ASSERT_EQ(mass.size(), 20u);
    for (int b = 0; b < 5; b++) EXPECT_EQ(float_at(mass, 4 * b), 0.5f * (b + 1));
    EXPECT_EQ(hex(find_section(all, "Twst")->payload), "C0 20 00 00");

    // all three come back through the reader
    StagedLink link;
    ASSERT_TRUE(read_back(written_file(kFormatLocf), link));
    EXPECT_EQ(link.cluster_count, 2);
    EXPECT_EQ(link.cluster_bytes[1], 2);
    EXPECT_EQ(link.cluster_bytes[3], -1);
    EXPECT_EQ(link.cluster_bytes[0], 0);
    EXPECT_TRUE(link.masses_given);
    EXPECT_EQ(link.rmass[4], 2.5);
    EXPECT_TRUE(link.twist_section_seen);
    EXPECT_EQ(link.components[0].twist, -2.5);
}

TEST_F(KnotFileWriterTest, ClustersOfMoreThan64000BeadsAreLeftOut) {
    fresh_store(64010, 4);
    std::vector<Point> points;
    for (int k = 0; k < 64001; k++) points.push_back(Point{k * 0.01, 0, 0});
    add_component(points, false);
    ASSERT_TRUE(allocate_cluster_array());
    model::bead_flags[0] = 1;
    model::cluster_count = 1;
    int result = 0;
    std::string file;
    const std::string out = output_of([&] { file = written_file(kFormatLocf, &result); });
    EXPECT_EQ(out, " *** too many beads (64001) to save clusters\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(tags_of(file), (std::vector<std::string>{"comp", "Attr", "LOCF", "endf"}));
}

// LOCS: a component 64 units long is stored in steps of 0.001, so each coordinate comes
// back within half a step, plus the single-precision rounding of the step and corner.
TEST_F(KnotFileWriterTest, ShortLocationsOfA64UnitComponent) {
    std::vector<Point> points;
    for (int k = 0; k <= 64; k++)
        points.push_back(Point{-20.0 + k, 3.3 * std::sin(k * 0.7), 1.7 * std::cos(k)});
    add_component(points, true);
    const std::string file = written_file(kFormatLocs);
    const std::vector<Section> all = sections_of(file);
    const Section* locs = find_section(all, "LOCS");
    ASSERT_NE(locs, nullptr);
    ASSERT_EQ(locs->payload.size(), 6u * 65 + 16);
    EXPECT_EQ(float_at(locs->payload, 0), 0.001f);
    EXPECT_EQ(float_at(locs->payload, 4), -20.0f);

    StagedLink link;
    ASSERT_TRUE(read_back(file, link));
    ASSERT_EQ(link.bead_count(), 65);
    const double tolerance = 0.0005 + 64000 * 0.001 * 6e-8 + 20 * 6e-8;
    for (int b = 0; b < 65; b++) {
        EXPECT_NEAR(link.positions[b].x, points[b].x, tolerance) << b;
        EXPECT_NEAR(link.positions[b].y, points[b].y, tolerance) << b;
        EXPECT_NEAR(link.positions[b].z, points[b].z, tolerance) << b;
    }
}

TEST_F(KnotFileWriterTest, ShortLocationsOfAComponentWithoutExtent) {
    add_component({{1.5, -2, 4}, {1.5, -2, 4}, {1.5, -2, 4}}, false);
    const std::string file = written_file(kFormatLocs);
    const std::vector<Section> all = sections_of(file);
    const std::string& payload = find_section(all, "LOCS")->payload;
    EXPECT_EQ(float_at(payload, 0), 0.0f);
    EXPECT_EQ(hex(payload.substr(16)), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    StagedLink link;
    ASSERT_TRUE(read_back(file, link));
    for (const Point& p : link.positions) {
        EXPECT_EQ(p.x, 1.5);
        EXPECT_EQ(p.y, -2);
        EXPECT_EQ(p.z, 4);
    }
}

// LOCC of a closed component: the closing step (3 along x) is the largest difference and
// sets the step; differences add up on reading, so the error grows along the component.
TEST_F(KnotFileWriterTest, CharLocationsOfAClosedComponent) {
    const std::vector<Point> points{{0, 0, 0}, {1.01, 0.5, 0}, {2.03, 0.2, 0.1}, {3, 0, 0.3}};
    add_component(points, true);
    const std::string file = written_file(kFormatLocc);
    const std::vector<Section> all = sections_of(file);
    const std::string& payload = find_section(all, "LOCC")->payload;
    ASSERT_EQ(payload.size(), 3u * 4 + 21);
    EXPECT_EQ(float_at(payload, 0), static_cast<float>(0.008 * 3));
    EXPECT_EQ(float_at(payload, 4), static_cast<float>(0.008 * 0.5));
    EXPECT_EQ(float_at(payload, 8), static_cast<float>(0.008 * 0.3));

    StagedLink link;
    ASSERT_TRUE(read_back(file, link));
    ASSERT_EQ(link.bead_count(), 4);
    EXPECT_EQ(link.positions[0].x, 0);
    const double step[3] = {0.024, 0.004, 0.0024};
    for (int b = 1; b < 4; b++) {
        EXPECT_NEAR(link.positions[b].x, points[b].x, b * step[0] / 2 + 1e-6) << b;
        EXPECT_NEAR(link.positions[b].y, points[b].y, b * step[1] / 2 + 1e-6) << b;
        EXPECT_NEAR(link.positions[b].z, points[b].z, b * step[2] / 2 + 1e-6) << b;
    }
    // open, the same beads have a smaller x step: the closing edge no longer counts
    model::component_table[0].closed = 0;
    const std::vector<Section> open = sections_of(written_file(kFormatLocc));
    EXPECT_EQ(float_at(find_section(open, "LOCC")->payload, 0), static_cast<float>(0.008 * 1.02));
}

TEST_F(KnotFileWriterTest, EveryLocationFormatRoundTrips) {
    add_component(circle(12, 2.5, 0.25), true, "ring");
    add_component(line(5, 0.75, 1.0), false);
    const std::vector<Point> before(model::bead_positions, model::bead_positions + model::bead_count);
    const struct {
        int format;
        const char* tag;
        double tolerance;
    } cases[] = {
        {kFormatLocf, "LOCF", 1e-6},
        {kFormatLocs, "LOCS", 5.0 / 64000},
        {kFormatLocc, "LOCC", 12 * 0.008},
        {kFormatLocd, "LOCD", 0.0},
    };
    for (const auto& c : cases) {
        const std::string file = written_file(c.format);
        EXPECT_GT(tags_count(file, c.tag), 0) << c.tag;
        StagedLink link;
        ASSERT_TRUE(read_back(file, link)) << c.tag;
        ASSERT_EQ(link.component_count(), 2) << c.tag;
        ASSERT_EQ(link.bead_count(), model::bead_count) << c.tag;
        EXPECT_EQ(link.components[0].closed, 1);
        EXPECT_EQ(link.components[1].closed, 0);
        EXPECT_STREQ(link.components[0].name, "ring");
        EXPECT_EQ(link.components[1].first_bead, 12);
        for (int b = 0; b < model::bead_count; b++) {
            EXPECT_NEAR(link.positions[b].x, before[b].x, c.tolerance) << c.tag << " bead " << b;
            EXPECT_NEAR(link.positions[b].y, before[b].y, c.tolerance) << c.tag << " bead " << b;
            EXPECT_NEAR(link.positions[b].z, before[b].z, c.tolerance) << c.tag << " bead " << b;
        }
    }
}

// LOCI moves the link so that bead 0 lies on a lattice point, then rounds; beads that
// move more than 0.01 are counted.
TEST_F(KnotFileWriterTest, IntegerLocationsMoveTheLinkOntoTheLattice) {
    add_component({{0.25, 0.25, -0.25}, {1.25, 0.25, -0.25}, {1.25, 1.25, -0.25}, {0.25, 1.25, -0.25}}, true);
    std::string file;
    std::string out = output_of([&] { file = written_file(kFormatLoci); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(model::bead_positions[0].x, 0);  // the link itself moved
    const std::vector<Section> sections = sections_of(file);
    EXPECT_EQ(hex(find_section(sections, "LOCI")->payload.substr(12, 12)),
              "00 00 00 01 00 00 00 00 00 00 00 00");
    StagedLink link;
    ASSERT_TRUE(read_back(file, link));
    EXPECT_EQ(link.positions[2].x, 1);
    EXPECT_EQ(link.positions[2].y, 1);

    model::bead_positions[3].x += 0.3;
    out = output_of([&] { file = written_file(kFormatLoci); });
    EXPECT_EQ(out, " *** some vertices (1) had locations moved significantly\n");
}

// LOCS keeps its corner in single precision: far from the origin the corner alone moves
// the beads, and the writer says so as LOCI does; near the origin it says nothing.
TEST_F(KnotFileWriterTest, ShortLocationsFarFromTheOriginWarn) {
    add_component(circle(8, 2.0), true);
    std::string file;
    EXPECT_EQ(output_of([&] { file = written_file(kFormatLocs); }), "");
    for (int b = 0; b < model::bead_count; b++) model::bead_positions[b].x += 1e8 + 0.3;
    const std::string out = output_of([&] { file = written_file(kFormatLocs); });
    EXPECT_EQ(out, " *** some vertices (8) had locations moved significantly\n");
    StagedLink link;
    ASSERT_TRUE(read_back(file, link));
    EXPECT_GT(std::fabs(link.positions[0].x - model::bead_positions[0].x), 0.01);
}

// The single-precision formats refuse a link they cannot hold, writing nothing: a
// coordinate beyond the float range (the reader would get an infinite one), and for
// LOCC steps too small for a single-precision step.
TEST_F(KnotFileWriterTest, SinglePrecisionFormatsRefuseWhatTheyCannotHold) {
    const struct {
        const char* what;
        std::vector<Point> beads;
        int format;
        const char* tag;
    } cases[] = {
        {"beyond float", {{0, 0, 0}, {1e39, 0, 0}, {0, 1, 0}}, kFormatLocc, "LOCC"},
        {"beyond float", {{0, 0, 0}, {1, 0, 0}, {0, 0, -1e39}}, kFormatLocf, "LOCF"},
        {"beyond float", {{0, 0, 0}, {1, 0, 0}, {0, 5e38, 0}}, kFormatLocs, "LOCS"},
        {"tiny steps", {{0, 0, 0}, {1e-40, 0, 0}, {0, 1e-40, 0}}, kFormatLocc, "LOCC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.what);
        fresh_store(500, 40);
        add_component(c.beads, true);
        int result = -1;
        std::string file;
        const std::string out = output_of([&] { file = written_file(c.format, &result); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out, std::string(" *** coordinates out of the range of the ") + c.tag +
                           " format, nothing saved\n");
        EXPECT_EQ(file, "");
    }
    // Doubles beyond float stay writable in LOCD.
    fresh_store(500, 40);
    add_component(cases[0].beads, true);
    int result = 0;
    output_of([&] { written_file(kFormatLocd, &result); });
    EXPECT_EQ(result, 1);
}

// A subsystem's per-component section follows the location section; the lattice
// format's CUBE takes the place of the location, and its refusal fails the whole file.
TEST_F(KnotFileWriterTest, RegisteredComponentSectionsAndTheLatticeFormat) {
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    EXPECT_FALSE(sectioned_format_is_available(7));
    ASSERT_TRUE(sectioned_format_is_available(kKnotFormatCube)) << "the lattice library registers CUBE";
    ASSERT_TRUE(add_knot_component_section_writer(
        "XTRA",
        {[](int c) { return c == 0; }, [](FILE* f, int) { return write_knot_section_payload(f, "x"); }},
        kKnotComponentRankTria));
    EXPECT_EQ(tags_of(written_file(kFormatLocf)),
              (std::vector<std::string>{"comp", "Attr", "LOCF", "XTRA", "endf"}));
    const int saved_format = prm::sformat;
    int result = 0;
    EXPECT_EQ(tags_of(written_file(kKnotFormatCube, &result)),
              (std::vector<std::string>{"comp", "Attr", "CUBE", "XTRA", "endf"}));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(prm::sformat, saved_format);

    // a step off the lattice
    model::bead_positions[2].x = 3;
    testing::internal::CaptureStderr();
    const std::string out = output_of([&] { written_file(kKnotFormatCube, &result); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, " *** bad increment seen!  this file format is for cubic lattice knots only\n");
    remove_knot_component_section_writer("XTRA");
}

TEST_F(KnotFileWriterTest, AStreamThatFailsFailsTheFile) {
    add_component(circle(400), true);
    // unbuffered, so the first write meets the full device
    FILE* f = std::fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_EQ(write_knot_file(f, kFormatLocf), 0);
    std::fclose(f);
}

}  // namespace
