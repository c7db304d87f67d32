// Bead clusters in knot files: a file added to the link brings its clusters after the
// link's own (beads shifted as tangle holders are, ids after the clusters present),
// and whatever cannot fit refuses the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "io/knot_file_test_support.h"
#include "io/load.h"
#include "model/store_test_support.h"
#include "temp_folder.h"

namespace {

// A closed square, with an IDEN section of the given count and entries when asked.
std::string square_file(int clusters, const std::vector<std::pair<int, int>>& entries,
                        bool with_iden = true) {
    std::string k = "Plexorum 1.0  \x0c\n";
    auto be32 = [&k](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) k += (char)((v >> shift) & 0xff);
    };
    if (with_iden) {
        k += "IDEN";
        be32(4 + 3 * (uint32_t)entries.size());
        be32((uint32_t)clusters);
        for (const auto& [bead, flag] : entries) {
            k += (char)((bead >> 8) & 0xff), k += (char)(bead & 0xff);
            k += (char)(int8_t)flag;
        }
    }
    k += "compAttr";
    be32(1);
    k += "LOCF";
    be32(48);
    const float square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& p : square)
        for (float c : p) {
            uint32_t bits;
            std::memcpy(&bits, &c, sizeof bits);
            be32(bits);
        }
    return k + "endf\n\n\n\n";
}

struct ClusterFileTest : KnotFileFixture {
    TempFolder folder{"pxclusters"};
    std::string path = folder.file("clusters.k");
    int load(const std::string& bytes, bool combine, std::string* out = nullptr) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        int result = 0;
        const std::string text = store_test::output_of([&] {
            result = combine ? load_command_worker(path.c_str(), LoadMode::combine)
                             : load_command_worker(path.c_str());
        });
        if (out) *out = text;
        return result;
    }
    static std::vector<int8_t> flags() {
        return std::vector<int8_t>(model::bead_flags, model::bead_flags + model::bead_count);
    }
};

TEST_F(ClusterFileTest, AnAddedFilesClustersFollowTheLinksOwn) {
    const std::string clustered = square_file(1, {{0, 1}, {1, -1}, {3, -1}});
    ASSERT_EQ(load(clustered, false), 1);
    ASSERT_EQ(load(clustered, true), 1);
    EXPECT_EQ(model::cluster_count, 2);
    EXPECT_EQ(flags(), (std::vector<int8_t>{1, -1, 0, -1, 2, -2, 0, -2}));

    // a file without clusters keeps the link's, and its beads belong to none, whatever
    // the free slots held before
    model::bead_flags[9] = 5;
    ASSERT_EQ(load(square_file(0, {}, false), true), 1);
    EXPECT_EQ(model::cluster_count, 2);
    EXPECT_EQ(flags(), (std::vector<int8_t>{1, -1, 0, -1, 2, -2, 0, -2, 0, 0, 0, 0}));

    // a plain load without clusters leaves none
    ASSERT_EQ(load(square_file(0, {}, false), false), 1);
    EXPECT_EQ(model::cluster_count, 0);
    EXPECT_EQ(flags(), (std::vector<int8_t>{0, 0, 0, 0}));
}

TEST_F(ClusterFileTest, MoreThanTheLargestClusterCountRefusesTheFile) {
    ASSERT_EQ(load(square_file(100, {{0, 100}, {1, -100}}), false), 1);
    const std::vector<int8_t> before = flags();
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"counts of 100 and 28", square_file(28, {{0, 1}})},
        // a file whose bytes use more ids than its count says
        {"an id of 28 after 100", square_file(2, {{0, 28}})},
        {"a neighbour mark of -28 after 100", square_file(2, {{0, -28}})},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        std::string out;
        EXPECT_EQ(load(r.bytes, true, &out), 0);
        EXPECT_NE(out.find("too many clusters"), std::string::npos) << out;
        EXPECT_EQ(model::bead_count, 4);
        EXPECT_EQ(model::cluster_count, 100);
        EXPECT_EQ(flags(), before);
    }
    // 127 in all fit
    ASSERT_EQ(load(square_file(27, {{2, 27}}), true), 1);
    EXPECT_EQ(model::cluster_count, 127);
    EXPECT_EQ(model::bead_flags[6], 127);
}

}  // namespace
