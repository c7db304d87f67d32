// Knot files built byte by byte to be wrong in one way each: values that are not
// numbers, lengths that run past the end of the file, numbers that overflow 32 bits.
// Every one is refused with its message and leaves the link as it was. And a file whose
// stored command loads another keeps its own name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "io/io.h"
#include "io/knot_file.h"
#include "io/knot_file_test_support.h"
#include "io/load.h"
#include "model/current_link.h"
#include "model/store_test_support.h"
#include "render/view.h"
#include "tangles/tangle_holder_records.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A knot file under construction; numbers big-endian.
struct KnotBytes {
    std::string data = std::string("Plexorum 1.0  \x0c\n");

    KnotBytes& raw(const std::string& bytes) {
        data += bytes;
        return *this;
    }
    KnotBytes& be32(int64_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<char>((u >> shift) & 0xff));
        return *this;
    }
    KnotBytes& be16(int v) {
        data.push_back(static_cast<char>((v >> 8) & 0xff));
        data.push_back(static_cast<char>(v & 0xff));
        return *this;
    }
    KnotBytes& bef(double v) {
        const float f = static_cast<float>(v);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return be32(bits);
    }
    KnotBytes& bed(double v, bool little = false) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; i++) {
            const int shift = little ? 8 * i : 8 * (7 - i);
            data.push_back(static_cast<char>((bits >> shift) & 0xff));
        }
        return *this;
    }
    // A tag and the length that follows it (the payload comes after).
    KnotBytes& head(const char* tag, int64_t length) { return raw(tag).be32(length); }
    KnotBytes& comp() { return raw("compAttr").be32(1); }
    KnotBytes& locf(const std::vector<Point>& points) {
        head("LOCF", 12 * static_cast<int64_t>(points.size()));
        for (const Point& p : points) bef(p.x).bef(p.y).bef(p.z);
        return *this;
    }
    KnotBytes& square() { return comp().locf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}); }
    KnotBytes& endf() { return raw("endf\n\n\n\n"); }
};

// Writes the bytes to a file of the folder; its path.
std::string write_temp_file(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

struct MalformedKnotFileTest : KnotFileFixture {
    TempFolder folder{"pxmalformed"};
    // Loads the path (added to the link when combining); the output in *out.
    static int load(const std::string& path, bool combine = false, std::string* out = nullptr) {
        int result = 0;
        const std::string text = output_of([&] {
            result = combine ? load_command_worker(path.c_str(), LoadMode::combine)
                             : load_command_worker(path.c_str());
        });
        if (out) *out = text;
        return result;
    }
};

// A link with a name, a holder, clusters and a view, for the refusals to leave alone.
std::string base_link() {
    KnotBytes k;
    k.head("NAME", 4).raw("base");
    k.head("IDEN", 7).be32(1).be16(1).raw("\x01");
    k.head("VIEW", 128);
    for (int i = 0; i < 16; i++) k.bed(i % 5 == 0 ? 1.0 : 0.0, true);
    k.comp().locf({{0, 0, 0}, {1, 0, 0}});
    k.raw("compAttr").be32(0).locf({{0, 1, 0}, {1, 1, 0}});
    k.head("THOL", 16).be32(0).be32(1).be32(2).be32(3);
    return k.endf().data;
}

struct Malformed {
    const char* what;
    std::string bytes;
    const char* message;
    bool combine = false;
};

std::vector<Malformed> malformed_files() {
    std::vector<Malformed> rows;
    auto add = [&](const char* what, const KnotBytes& k, const char* message, bool combine = false) {
        rows.push_back({what, k.data, message, combine});
    };
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t kMax = std::numeric_limits<int32_t>::max();

    // Values that are not finite numbers (the first file's stored split would run on
    // infinite edges).
    add("infinite positions",
        KnotBytes()
            .comp()
            .locf({{kInf, 0, 0}, {kInf, 0, 0}, {0, 0, kInf}})
            .head("COMM", 9)
            .raw("split 0.1")
            .endf(),
        "non-finite coordinate in LOCF section");
    {
        KnotBytes k;
        k.comp().head("LOCD", 48).bed(0).bed(0).bed(0).bed(kNaN).bed(0).bed(0);
        add("a NaN double", k.endf(), "non-finite coordinate in LOCD section");
    }
    {
        KnotBytes k;
        k.comp().head("LOCS", 16 + 12).bef(kInf).bef(0).bef(0).bef(0).be16(1).be16(0).be16(0);
        k.be16(2).be16(0).be16(0);
        add("an infinite LOCS scale", k.endf(), "non-finite coordinate in LOCS section");
    }
    {
        KnotBytes k;
        k.comp().head("LOCC", 24 + 3).bef(1).bef(1).bef(1).bef(kNaN).bef(0).bef(0).raw("\x01\x01\x01");
        add("a NaN LOCC start", k.endf(), "non-finite coordinate in LOCC section");
    }
    add("a NaN tube radius", KnotBytes().comp().raw("Mcyl").bef(kNaN).locf({{0, 0, 0}}).endf(),
        "non-finite value in Mcyl section");
    add("an infinite twist", KnotBytes().comp().raw("Twst").bef(-kInf).locf({{0, 0, 0}}).endf(),
        "non-finite value in Twst section");
    add("a NaN colour", KnotBytes().comp().head("COLR", 12).bef(1).bef(kNaN).bef(0).locf({{0, 0, 0}}).endf(),
        "non-finite value in COLR section");
    {
        KnotBytes k;
        k.head("VIEW", 128);
        for (int i = 0; i < 16; i++) k.bed(i == 5 ? kInf : 1.0, true);
        add("an infinite view", k.square().endf(), "non-finite value in VIEW section");
    }
    add("a NaN mass", KnotBytes().square().head("MASS", 16).bef(1).bef(kNaN).bef(1).bef(1).endf(),
        "invalid data in MASS section");
    add("masses for fewer beads than the file gives",
        KnotBytes().square().head("MASS", 16).bef(1).bef(2).bef(1).bef(1).square().endf(),
        "invalid data in MASS section");

    // Lengths that claim more bytes than the file holds.
    add("an IDEN count past the end (28 bytes)", KnotBytes().head("IDEN", 0x7ffffffc).be32(1),
        "bad length (2147483644) of IDEN section");
    add("a LOCF length past the end", KnotBytes().comp().head("LOCF", 4800).bef(0).bef(0).bef(0).endf(),
        "bad length (4800) of LOCF section");
    add("a NAME length past the end", KnotBytes().head("NAME", 5000).raw("abc").endf(),
        "bad length (5000) of NAME section");
    add("a COMM length past the end", KnotBytes().square().head("COMM", 100).raw("hstart = 9").endf(),
        "bad length (100) of COMM section");
    add("a MASS cut short", KnotBytes().square().head("MASS", 16).bef(1).bef(1),
        "bad length (16) of MASS section");
    add("an unknown section past the end", KnotBytes().head("ABCD", 999999).raw("xyz").square().endf(),
        "bad length (999999) of ABCD section");
    add("an owner's section past the end", KnotBytes().square().head("THOL", 16000).be32(0).endf(),
        "bad length (16000) of THOL section");
    // Counts inside a payload that the rest of the file cannot back: no room is made for them.
    add("a CUBE vertex count past the end",
        KnotBytes().comp().head("CUBE", 16).be32(50000000).be32(0).be32(0).be32(0).endf(),
        "bad data in CUBE section");
    add("a cluster byte for a bead past the store's room",
        KnotBytes().head("IDEN", 7).be32(1).be16(65000).raw("\x01").square().endf(),
        "offset (65000) greater than maximum allowed (499)\n");

    // File numbers that overflow 32 bits once negated, shifted or offset.
    add("a holder bead of the smallest int",
        KnotBytes().square().head("THOL", 16).be32(kMin).be32(1).be32(2).be32(3).endf(),
        "bad bead number (2147483648) in THOL section");
    add("a holder bead shifted past the largest int",
        KnotBytes().square().head("THOL", 16).be32(kMax).be32(1).be32(2).be32(3).endf(),
        "bad bead number (2147483651) in THOL section", true);
    add("a LOCS length near the smallest int", KnotBytes().comp().head("LOCS", kMin + 2).endf(),
        "bad length (-2147483646) of LOCS section");
    add("a LOCC length near the smallest int", KnotBytes().comp().head("LOCC", kMin + 2).endf(),
        "bad length (-2147483646) of LOCC section");
    return rows;
}

TEST_F(MalformedKnotFileTest, RefusedWithTheirMessageAndTheLinkUnchanged) {
    const std::string base = write_temp_file(folder, "base.k", base_link());
    for (const Malformed& row : malformed_files()) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(load(base), 1);
        ASSERT_EQ(tangles::tangle_holder_count, 1);
        const StoreState before = StoreState::take();
        const std::vector<int8_t> clusters(model::bead_flags, model::bead_flags + model::bead_count);
        const Matrix4 view = render::view_rotation_matrix;
        prm::hstart = 1;

        std::string out;
        EXPECT_EQ(load(write_temp_file(folder, "malformed.k", row.bytes), row.combine, &out), 0);
        EXPECT_NE(out.find(std::string(row.message) + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("aborting load"), std::string::npos) << out;
        EXPECT_TRUE(before.same_as_now());
        EXPECT_STREQ(model::knot_name ? model::knot_name : "(none)", "base");
        EXPECT_EQ(tangles::tangle_holder_count, 1);
        EXPECT_EQ(model::cluster_count, 1);
        EXPECT_TRUE(std::equal(clusters.begin(), clusters.end(), model::bead_flags));
        EXPECT_EQ(std::memcmp(view.m, render::view_rotation_matrix.m, sizeof view.m), 0);
        EXPECT_EQ(prm::hstart, 1);
    }
}

// A stream that cannot tell its size (a pipe) gives no bound ahead: the reader then stops
// at the end of the data instead of reading on for the count the file gave, and makes no
// more room for the beads a length claims than the store has now.
TEST_F(MalformedKnotFileTest, CountsStopAtTheEndOfAPipe) {
    const struct {
        std::string bytes;
        const char* printed;
    } cases[] = {
        {KnotBytes().head("IDEN", 0x7ffffffc).be32(1).be16(1).raw("\x01").data,
         " *** end of data before end of file\n"},
        {KnotBytes().comp().head("LOCF", 12 * 50000000).data, " *** too many beads (50000000)\n"},
        {KnotBytes().comp().head("CUBE", 16).be32(50000000).data, " *** Too many beads.\n"},
    };
    for (const auto& c : cases) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(write(ends[1], c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
        close(ends[1]);
        FILE* f = fdopen(ends[0], "rb");
        ASSERT_NE(f, nullptr);
        StagedLink link;
        begin_staged_link(link, false);
        const auto start = std::chrono::steady_clock::now();
        int result = 1;
        const std::string out = output_of([&] { result = read_knot_file_sections(f, link); });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fclose(f);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out, c.printed);
        EXPECT_LT(seconds, 2.0);
    }
}

// The outer load names the link and itself after its own file, whatever the file that
// its stored command loaded (or failed to load) said.
TEST_F(MalformedKnotFileTest, NestedLoadKeepsTheOuterName) {
    const std::string inner =
        write_temp_file(folder, "inner.k", KnotBytes().head("NAME", 5).raw("inner").square().endf().data);
    struct Case {
        const char* what;
        std::string command;
        int beads;
    };
    const Case cases[] = {
        {"a load", "load " + inner, 4},
        {"a combining load", "load combine " + inner, 8},
        {"a load of a missing file", "load " + folder.file("nothere.k"), 4},
    };
    prm::verbose = 1;
    prm::memolast = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.command.size(), 180u);
        KnotBytes k;
        k.head("NAME", 5).raw("outer").square();
        k.head("COMM", static_cast<int64_t>(c.command.size())).raw(c.command);
        const std::string outer = write_temp_file(folder, "outer.k", k.endf().data);
        std::string out;
        ASSERT_EQ(load(outer, false, &out), 1);
        EXPECT_EQ(model::bead_count, c.beads);
        const size_t last = out.rfind("loaded from");
        ASSERT_NE(last, std::string::npos) << out;
        EXPECT_EQ(out.substr(last), "loaded from `" + outer + "'\nouter\n");
        EXPECT_STREQ(model::knot_name ? model::knot_name : "(none)", "outer");
        EXPECT_EQ(io::last_loaded_file, outer);
    }
}

}  // namespace
