// The scene's key/value list in knot files: the META sections the writer gives, and the
// list coming back from them in order through the staged reader, only at the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/knot_file.h"
#include "io/knot_file_test_support.h"
#include "io/load.h"
#include "io/meta_section.h"
#include "model/scene_meta.h"
#include "model/store_test_support.h"

namespace {

std::string be32(int64_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((u >> shift) & 0xff));
    return s;
}

std::string written_meta() {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    EXPECT_TRUE(write_meta_section(f));
    std::fclose(f);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

// A knot file of one unit square with the given sections in front.
std::string knot_file_with(const std::string& sections) {
    std::string data =
        std::string("Plexorum 1.0  \x0c\n") + sections + "compAttr" + be32(1) + "LOCF" + be32(48);
    for (int i = 0; i < 12; i++) data += be32(0);
    return data + "endf\n\n\n\n";
}

struct MetaSectionTest : KnotFileFixture {
    // Reads the bytes into a staging; 1 when the whole file was read.
    static int stage(const std::string& bytes, StagedLink& link) {
        std::string copy = bytes;
        FILE* f = fmemopen(copy.data(), copy.size(), "rb");
        if (!f) return 0;
        begin_staged_link(link, false);
        int ok = 0;
        store_test::output_of([&] { ok = read_knot_file_sections(f, link); });
        std::fclose(f);
        return ok;
    }
    static std::vector<std::string> scene_pairs() {
        std::vector<std::string> pairs;
        for (const MetaEntry& e : model::scene_meta) pairs.push_back(e.key + "=" + e.value);
        return pairs;
    }
};

TEST_F(MetaSectionTest, OneSectionPerPairInListOrder) {
    EXPECT_EQ(written_meta(), "");
    meta_set(model::scene_meta, "Zeta", "one");
    meta_set(model::scene_meta, "Alpha", "");
    meta_set(model::scene_meta, "", "no key");  // cannot be stored: left out
    EXPECT_EQ(written_meta(), "META" + be32(11) + be32(4) + "Zetaone" + "META" + be32(9) + be32(5) + "Alpha");
}

TEST_F(MetaSectionTest, PairsComeBackInOrderAtTheCommit) {
    meta_set(model::scene_meta, "Zeta", "one");
    meta_set(model::scene_meta, "Creator", "Ann");
    meta_set(model::scene_meta, "empty", "");
    meta_set(model::scene_meta, "long", std::string(3000, 'x'));
    const std::vector<std::string> saved = scene_pairs();
    const std::string file = knot_file_with(written_meta());

    meta_clear(model::scene_meta);
    meta_set(model::scene_meta, "before", "load");
    StagedLink link;
    ASSERT_EQ(stage(file, link), 1);
    // Reading fills the staging alone.
    EXPECT_EQ(scene_pairs(), std::vector<std::string>{"before=load"});
    ASSERT_TRUE(commit_staged_link(link));
    EXPECT_EQ(scene_pairs(), saved);
}

TEST_F(MetaSectionTest, LoadReplacesTheListByTheFilesLaterPairsLast) {
    meta_set(model::scene_meta, "before", "load");
    std::string fixture = __FILE__;
    fixture = fixture.substr(0, fixture.rfind('/')) + "/../../fixtures/knots/meta.k";
    int result = 0;
    store_test::output_of([&] { result = load_command_worker(fixture.c_str()); });
    ASSERT_EQ(result, 1);
    const std::vector<std::string> want = {"note=", "Zeta=one", "Creator=Bob"};
    EXPECT_EQ(scene_pairs(), want);
    // A file without pairs leaves none.
    StagedLink link;
    ASSERT_EQ(stage(knot_file_with(""), link), 1);
    ASSERT_TRUE(commit_staged_link(link));
    EXPECT_TRUE(scene_pairs().empty());
}

}  // namespace
