// The sectioned knot file: every section kind checked against the store after a load,
// and refused files leaving the link, its name and everything else as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "io/io.h"
#include "io/knot_file.h"
#include "io/knot_file_state.h"
#include "io/knot_file_test_support.h"
#include "io/load.h"
#include "model/current_link.h"
#include "model/store_test_support.h"
#include "physics/relaxation_state.h"
#include "render/view.h"
#include "tangles/tangle_holder_records.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

std::string fixture(const char* name) {
    std::string here = __FILE__;
    here = here.substr(0, here.rfind('/'));  // tests/unit/io
    return here + "/../../fixtures/knots/" + name;
}

struct KnotFileTest : KnotFileFixture {
    // Loads quietly; the result of the load worker.
    static int load(const char* name, LoadMode mode = LoadMode::replace) {
        const std::string path = fixture(name);
        int result = 0;
        output_of([&] { result = load_command_worker(path.c_str(), mode); });
        return result;
    }
};

void expect_near_point(const Point& p, double x, double y, double z, double tolerance) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

TEST_F(KnotFileTest, EverySectionKindReachesTheStore) {
    prm::hstart = 33;
    ASSERT_EQ(load("sampler.k"), 1);
    EXPECT_TRUE(consistent());
    ASSERT_EQ(model::bead_count, 17);
    ASSERT_EQ(model::component_count, 5);

    // NAME, NAMC
    ASSERT_NE(model::knot_name, nullptr);
    EXPECT_STREQ(model::knot_name, "sampler");
    EXPECT_STREQ(model::component_table[0].name, "first");
    EXPECT_STREQ(model::component_table[1].name, "second");
    EXPECT_STREQ(model::component_table[2].name, "");

    // Attr
    const int closed[] = {1, 0, 1, 0, 1};
    for (int c = 0; c < 5; c++) EXPECT_EQ(model::component_table[c].closed, closed[c]) << "component " << c;

    // Mcyl, COLR (kept: a COLR section switches the tube colouring to the components'), Twst
    EXPECT_DOUBLE_EQ(model::component_table[0].cyl_rad, 0.5);
    EXPECT_DOUBLE_EQ(model::component_table[0].rgb[0], 1.0);
    EXPECT_DOUBLE_EQ(model::component_table[0].rgb[1], 0.5);
    EXPECT_DOUBLE_EQ(model::component_table[0].rgb[2], 0.25);
    EXPECT_EQ(prm::scmode, 4);
    EXPECT_DOUBLE_EQ(model::component_table[0].twist, 0.25);
    EXPECT_EQ(prm::itw, 1);

    // LOCF
    expect_near_point(model::bead_positions[0], 0, 0, 0.5, 0);
    expect_near_point(model::bead_positions[2], 1, 1, 0.5, 0);
    // LOCS: 64 units over 64000 steps, the scale stored in single precision
    expect_near_point(model::bead_positions[4], 0, 0, 0, 1e-6);
    expect_near_point(model::bead_positions[5], 64, 0, 0, 1e-4);
    expect_near_point(model::bead_positions[6], 64, 32, 16, 1e-4);
    // LOCC: (1, 2, 3) then differences of (2, 0, 0), (0, 4, 0), (-2, 0, 1) steps
    expect_near_point(model::bead_positions[7], 1, 2, 3, 0);
    expect_near_point(model::bead_positions[8], 2, 2, 3, 0);
    expect_near_point(model::bead_positions[9], 2, 3, 3, 0);
    expect_near_point(model::bead_positions[10], 1, 3, 4, 0);
    // LOCI
    expect_near_point(model::bead_positions[11], -3, 0, 0, 0);
    expect_near_point(model::bead_positions[13], -3, 2, 0, 0);
    // LOCD keeps double precision
    EXPECT_EQ(model::bead_positions[14].x, 0.1);
    EXPECT_EQ(model::bead_positions[16].y, 1.2);

    // IDEN
    EXPECT_EQ(model::cluster_count, 1);
    ASSERT_NE(model::bead_flags, nullptr);
    EXPECT_EQ(model::bead_flags[1], 1);
    EXPECT_EQ(model::bead_flags[2], 1);
    EXPECT_EQ(model::bead_flags[5], -1);
    EXPECT_EQ(model::bead_flags[0], 0);

    // MASS survives the reset after the load
    for (int b = 0; b < model::bead_count; b++)
        EXPECT_DOUBLE_EQ(model::bead_rmass[b], 1.0 + 0.5 * (b % 3)) << "bead " << b;

    // THOL: negated numbers mark a left-handed holder; checked after the load
    ASSERT_EQ(tangles::tangle_holder_count, 1);
    const int held[] = {4, 6, 11, 13};
    for (int k = 0; k < 4; k++) EXPECT_EQ(tangles::tangle_holders[0].beads[k], held[k]);
    EXPECT_EQ(tangles::tangle_holders[0].left_handed, 1);
    EXPECT_EQ(tangles::tangle_holders[0].valid, 1);

    // VIEW (little-endian doubles), Iter, FRAC
    EXPECT_EQ(render::view_rotation_matrix[1], 1.0);
    EXPECT_EQ(render::view_rotation_matrix[4], -1.0);
    EXPECT_EQ(render::view_rotation_matrix[10], 1.0);
    EXPECT_EQ(prm::iteration, 42);
    EXPECT_EQ(model::knot_fraction_numerator, 3);
    EXPECT_EQ(model::knot_fraction_denominator, -5);

    // COMM ran after the commit
    EXPECT_EQ(prm::hstart, 77);
}

TEST_F(KnotFileTest, LongFractionLongComponentNameAndEmptyFile) {
    ASSERT_EQ(load("namc21.k"), 1);
    EXPECT_STREQ(model::component_table[0].name, "");  // 21 characters: dropped
    ASSERT_EQ(load("frac_long.k"), 1);
    EXPECT_EQ(model::knot_fraction_numerator, 40000);
    EXPECT_EQ(model::knot_fraction_denominator, 7);
    ASSERT_EQ(load("empty.k"), 1);
    EXPECT_EQ(model::bead_count, 0);
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(model::knot_fraction_denominator, 0);
}

TEST_F(KnotFileTest, CombineAppendsAndShiftsHolderBeads) {
    ASSERT_EQ(load("square.k"), 1);
    ASSERT_EQ(load("holder.k", LoadMode::combine), 1);
    EXPECT_TRUE(consistent());
    EXPECT_EQ(model::bead_count, 8);
    EXPECT_EQ(model::component_count, 3);
    expect_near_point(model::bead_positions[3], 0, 1, 0, 0);  // the square is still first
    ASSERT_EQ(tangles::tangle_holder_count, 1);
    for (int k = 0; k < 4; k++) EXPECT_EQ(tangles::tangle_holders[0].beads[k], 4 + k);
    // a plain load drops the holders
    ASSERT_EQ(load("square.k"), 1);
    EXPECT_EQ(tangles::tangle_holder_count, 0);
}

TEST_F(KnotFileTest, RefusedFilesLeaveEverythingAsItWas) {
    const char* const refused[] = {
        "truncated.k",      "cut_payload.k",      "locf13.k",       "loc_before_comp.k", "attr_before_comp.k",
        "colr16.k",         "name_negative.k",    "name_huge.k",    "locs_short.k",      "iden5.k",
        "thol8.k",          "thol20.k",           "mass_wrong.k",   "comm181.k",         "frac6.k",
        "null_component.k", "twst_before_comp.k", "short_header.k", "punct.k",           "comm_then_bad.k",
        "meta_bad.k",
    };
    ASSERT_EQ(load("sampler.k"), 1);
    const StoreState before = StoreState::take();
    const std::vector<int8_t> clusters(model::bead_flags, model::bead_flags + model::bead_count);
    const Matrix4 view = render::view_rotation_matrix;
    const int holders = tangles::tangle_holder_count, iteration = prm::iteration;
    prm::hstart = 1;
    meta_set_cstr(model::scene_meta, "Creator", "test");
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(load(name), 0);
        EXPECT_TRUE(before.same_as_now());
        ASSERT_NE(model::knot_name, nullptr);
        EXPECT_STREQ(model::knot_name, "sampler");
        EXPECT_EQ(meta_find(model::scene_meta, "Creator"), "test");
        EXPECT_EQ(tangles::tangle_holder_count, holders);
        EXPECT_EQ(model::cluster_count, 1);
        EXPECT_TRUE(std::equal(clusters.begin(), clusters.end(), model::bead_flags));
        EXPECT_EQ(std::memcmp(view.m, render::view_rotation_matrix.m, sizeof view.m), 0);
        EXPECT_EQ(prm::iteration, iteration);
        EXPECT_EQ(prm::hstart, 1);  // no stored command ran
    }
}

TEST_F(KnotFileTest, StagedReaderCanBeUsedOnItsOwn) {
    FILE* f = std::fopen(fixture("square.k").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    StagedLink link;
    begin_staged_link(link, false);
    std::string out = output_of([&] { EXPECT_EQ(read_knot_file_sections(f, link), 1); });
    std::fclose(f);
    EXPECT_EQ(out, "");
    EXPECT_EQ(model::bead_count, 0);  // nothing committed yet
    ASSERT_EQ(link.bead_count(), 4);
    ASSERT_EQ(link.component_count(), 1);
    EXPECT_TRUE(link.name_given);
    EXPECT_EQ(link.name, "square");
    ASSERT_TRUE(commit_staged_link(link));
    EXPECT_EQ(model::bead_count, 4);
    EXPECT_TRUE(consistent());
    EXPECT_STREQ(model::knot_name, "square");
}

TEST_F(KnotFileTest, OwnerReadersGetTheirSections) {
    // a reader registered for a subsystem's tag is called in place of the skipping rule
    static int calls = 0;
    calls = 0;
    set_knot_section_reader("BLOK", [](FILE* f, StagedLink& link) {
        int32_t length = 0;
        for (int i = 0; i < 4; i++) length = length * 256 + std::getc(f);
        for (int i = 0; i < length; i++) std::getc(f);
        link.owner_commits.push_back([] { calls += 10; });
        calls++;
        return 1;
    });
    const TempFolder folder("pxblok");
    const std::string path = folder.file("blok.k");
    FILE* f = std::fopen(path.c_str(), "wb");
    const unsigned char bytes[] =
        "Plexorum 1.0  \x0c\nBLOK\0\0\0\x03xyzcompAttr\0\0\0\x01LOCF\0\0\0\x0c"
        "\0\0\0\0\0\0\0\0\0\0\0\0endf";
    std::fwrite(bytes, 1, sizeof bytes - 1, f);
    std::fclose(f);
    int result = 0;
    output_of([&] { result = load_command_worker(path.c_str()); });
    set_knot_section_reader("BLOK", nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(model::bead_count, 1);
}

}  // namespace
