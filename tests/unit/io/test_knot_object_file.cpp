// The knot object file: the writer's bytes in each mode, round trips through a Knot,
// the reader on files of the sectioned format (sections it steps over, a stored command
// it never runs) and the files it refuses, each with the message its hook receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "io/knot_file.h"
#include "io/knot_file_test_support.h"
#include "io/knot_file_writer.h"
#include "io/knot_object_file.h"
#include "model/current_link.h"
#include "model/knot.h"
#include "model/scene_meta.h"
#include "model/store_test_support.h"
#include "printed_text.h"

namespace {

// A byte string under construction; numbers big-endian.
struct Bytes {
    std::string data;
    Bytes& raw(const std::string& bytes) {
        data += bytes;
        return *this;
    }
    Bytes& be32(int64_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<char>((u >> shift) & 0xff));
        return *this;
    }
    Bytes& bef(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return be32(bits);
    }
    Bytes& bed(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int shift = 56; shift >= 0; shift -= 8)
            data.push_back(static_cast<char>((bits >> shift) & 0xff));
        return *this;
    }
    Bytes& header() { return raw(std::string("Plexorum 1.0  \x0c\n")); }
    Bytes& section(const char* tag, const std::string& payload) {
        return raw(tag).be32(payload.size()).raw(payload);
    }
    Bytes& meta(const std::string& key, const std::string& value) {
        return raw("META").be32(4 + key.size() + value.size()).be32(key.size()).raw(key + value);
    }
    Bytes& endf() { return raw("endf\n\n\n\n"); }
    // comp, Attr and four single-precision corners of a unit square.
    Bytes& square() {
        raw("compAttr").be32(1).raw("LOCF").be32(48);
        const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (const auto& c : corners) bef(c[0]).bef(c[1]).bef(c[2]);
        return *this;
    }
};

std::string fixture(const char* name) {
    std::string here = __FILE__;
    here = here.substr(0, here.rfind('/'));  // tests/unit/io
    return here + "/../../fixtures/knots/" + name;
}

std::vector<std::string> hook_messages;
void collect_message(const char* text) { hook_messages.push_back(text); }

struct KnotObjectTest : KnotFileFixture {
    void SetUp() override {
        KnotFileFixture::SetUp();
        hook_messages.clear();
        io::knot_object_message_hook = collect_message;
    }
    void TearDown() override {
        io::knot_object_message_hook = ignore_knot_object_message;
        KnotFileFixture::TearDown();
    }

    // The reader on the bytes, as a file of that content.
    static bool read(const std::string& bytes, BKnot& knot) {
        std::string copy = bytes;
        FILE* f = fmemopen(copy.data(), copy.size(), "rb");
        if (!f) return false;
        const bool ok = read_knot_object_file(f, knot);
        std::fclose(f);
        return ok;
    }
    // The writer's bytes; the reporter's output in *printed.
    static std::string write(Knot& knot, int mode, std::string* printed = nullptr, bool* result = nullptr) {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* f = open_memstream(&buffer, &size);
        PrintedText text;
        const bool ok = write_knot_object_file(f, knot, mode);
        std::fclose(f);
        std::string bytes(buffer, size);
        std::free(buffer);
        if (printed) *printed = text.text();
        if (result) *result = ok;
        return bytes;
    }
    std::string last_message() const { return hook_messages.empty() ? "" : hook_messages.back(); }
};

// One closed filament of three vertices, coloured, and two pairs given out of key order.
Knot triangle() {
    Knot k;
    k.name = "tri";
    k.meta_map["b"] = "2";
    k.meta_map["a"] = "1";
    k.begin_filament();
    k.add_point_to_last_filament(0, 0, 0);
    k.add_point_to_last_filament(1.5, 0, 0);
    k.add_point_to_last_filament(0, 2.25, -1);
    k.set_filament_attribute(1);
    const float rgb[3] = {1.0f, 0.5f, 0.25f};
    k.set_filament_colour(rgb);
    k.finish_filaments();
    return k;
}

TEST_F(KnotObjectTest, ModeZeroWritesSinglePrecisionSectionsInOrder) {
    Knot k = triangle();
    bool ok = false;
    const std::string bytes = write(k, 0, nullptr, &ok);
    EXPECT_TRUE(ok);
    Bytes want;
    want.header().section("NAME", "tri").meta("a", "1").meta("b", "2");
    want.raw("compAttr").be32(1).raw("COLR").be32(12).bef(1.0f).bef(0.5f).bef(0.25f);
    want.raw("LOCF").be32(36).bef(0).bef(0).bef(0).bef(1.5f).bef(0).bef(0).bef(0).bef(2.25f).bef(-1);
    EXPECT_EQ(bytes, want.endf().data);
}

TEST_F(KnotObjectTest, ModesWithoutFilaments) {
    Knot k = triangle();
    Bytes bare;
    bare.header().section("NAME", "tri").meta("a", "1").meta("b", "2").endf();
    for (int mode : {-1, 5, 21}) {
        SCOPED_TRACE(mode);
        std::string printed;
        EXPECT_EQ(write(k, mode, &printed), bare.data);
        EXPECT_EQ(printed, "");
    }
    // No name: no NAME section; an empty map: no META.
    Knot empty;
    EXPECT_EQ(write(empty, 0), Bytes().header().endf().data);
}

TEST_F(KnotObjectTest, RoundTripsKeepNameMapClosingAndColours) {
    Knot k = triangle();
    k.begin_filament();  // a second, open filament
    k.add_point_to_last_filament(0.1, 0.2, 0.3);
    k.add_point_to_last_filament(-4, 5, 1e-7);
    k.meta_map["long"] = std::string(5000, 'v');  // longer than any fixed buffer
    // mode, the distance a vertex may come back from where it was: LOCS quantises to
    // 1/64000 of the largest extent (5 here), LOCC to 0.008 of the largest step and adds
    // the errors up along the filament
    const std::pair<int, double> modes[] = {{0, 0}, {1, 0}, {2, 5.0 / 64000}, {3, 3 * 0.008 * 4.1}};
    for (auto [mode, tolerance] : modes) {
        SCOPED_TRACE(mode);
        Knot back;
        back.name = "stale";
        std::string printed;
        ASSERT_TRUE(read(write(k, mode, &printed), back)) << last_message();
        EXPECT_EQ(printed, "");
        EXPECT_EQ(back.name, "tri");
        EXPECT_EQ(back.meta_map, k.meta_map);
        ASSERT_EQ(back.filaments.size(), 2u);
        auto in = k.filaments.begin();
        for (const Filament& f : back.filaments) {
            EXPECT_EQ(f.closed, in->closed);
            EXPECT_EQ(f.vertex_count(), in->vertex_count());
            EXPECT_DOUBLE_EQ(f.colour.x, in->colour.x);
            EXPECT_DOUBLE_EQ(f.colour.z, in->colour.z);
            auto v = in->vertices.begin();
            for (const Vertex& w : f.vertices) {
                const Point want = v->position;
                if (mode == 1) {
                    EXPECT_EQ(std::memcmp(&w.position, &want, sizeof want), 0);
                } else if (mode == 0) {
                    EXPECT_EQ(w.position.x, static_cast<double>(static_cast<float>(want.x)));
                    EXPECT_EQ(w.position.z, static_cast<double>(static_cast<float>(want.z)));
                } else {
                    EXPECT_LT(point_distance(w.position, want), tolerance + 1e-6);
                }
                ++v;
            }
            ++in;
        }
    }
}

TEST_F(KnotObjectTest, IntegerModeMovesTheLatticeOntoItsPointsAndReportsWhatMoves) {
    // A unit square off the lattice by (0.3, -0.3, 0.6), and an open filament of two
    // vertices 0.25 and 0.3 off their lattice points once the square's first lies on one.
    Knot k;
    k.begin_filament();
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        k.add_point_to_last_filament(x + 0.3, y - 0.3, 0.6);
    k.set_filament_attribute(1);
    k.begin_filament();
    k.add_point_to_last_filament(5.3 + 0.25, -0.3, 0.6);
    k.add_point_to_last_filament(5.3, -0.3 - 0.3, 0.6);
    k.finish_filaments();
    const Point first = k.filaments.front().vertices.front().position;
    std::string printed;
    Knot back;
    ASSERT_TRUE(read(write(k, 4, &printed), back)) << last_message();
    EXPECT_EQ(printed, " *** some vertices (2) had locations moved significantly\n") << printed;
    ASSERT_EQ(back.filaments.size(), 2u);
    std::vector<Point> got;
    for (const Filament& f : back.filaments)
        for (const Vertex& v : f.vertices) got.push_back(v.position);
    const std::vector<Point> want = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {5, 0, 1}, {5, 0, 1}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(point_distance(got[i], want[i]), 0) << i;
    // the knot itself is where it was
    EXPECT_EQ(point_distance(k.filaments.front().vertices.front().position, first), 0);
}

TEST_F(KnotObjectTest, ModesRefuseWhatTheirLayoutCannotHoldBeforeWriting) {
    // mode, a far coordinate, the step between the two vertices, refused with the tag
    const std::tuple<int, double, double, const char*> cases[] = {
        {0, 1e39, 1, "LOCF"}, {2, 1e38, 1, "LOCS"}, {3, 1e38, 1, "LOCC"}, {3, 0, 1e-43, "LOCC"},
        {1, 1e300, 1, ""},    {2, 1e37, 1, ""},     {3, 0, 1e-30, ""},    {4, 1e39, 1, ""},
    };
    for (auto [mode, far, step, tag] : cases) {
        SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(far) + " " + std::to_string(step));
        Knot k;
        k.begin_filament();
        k.add_point_to_last_filament(far, 0, 0);
        k.add_point_to_last_filament(far, step, 0);
        k.finish_filaments();
        std::string printed;
        bool ok = false;
        const std::string bytes = write(k, mode, &printed, &ok);
        if (*tag) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(bytes, "");
            EXPECT_EQ(printed, std::string(" *** coordinates out of the range of the ") + tag +
                                   " format, nothing written\n");
        } else {
            EXPECT_TRUE(ok);
            Knot back;
            EXPECT_TRUE(read(bytes, back)) << last_message();
        }
    }
}

TEST_F(KnotObjectTest, HeaderMayFollowUpToNineteenBytes) {
    const std::string file = Bytes().header().square().endf().data;
    Knot k19;
    EXPECT_TRUE(read(std::string(19, 'x') + file, k19)) << last_message();
    EXPECT_EQ(k19.filaments.size(), 1u);
    EXPECT_TRUE(hook_messages.empty());

    Knot k20;
    k20.name = "kept";
    EXPECT_FALSE(read(std::string(20, 'x') + file, k20));
    EXPECT_EQ(last_message(), "not a Plexorum 1.0 file");
    EXPECT_EQ(k20.name, "kept");
    EXPECT_TRUE(k20.filaments.empty());

    // The first "P" decides; a false start is not looked past.
    Knot kp;
    EXPECT_FALSE(read("Px" + file, kp));
    EXPECT_EQ(last_message(), "not a Plexorum 1.0 file");
}

TEST_F(KnotObjectTest, ReadsAFileOfTheSectionedFormat) {
    // Every location kind, masses, clusters, holders, view, twist, radius and two stored
    // commands: the locations give the same link (within single precision), the rest is
    // stepped over and no command runs.
    prm::hstart = 33;
    FILE* f = std::fopen(fixture("sampler.k").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Knot k;
    const bool ok = read_knot_object_file(f, k);
    std::fclose(f);
    ASSERT_TRUE(ok) << last_message();
    EXPECT_EQ(prm::hstart, 33);
    EXPECT_EQ(k.name, "sampler");

    StagedLink link;
    begin_staged_link(link, false);
    f = std::fopen(fixture("sampler.k").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(store_test::output_of([&] { EXPECT_EQ(read_knot_file_sections(f, link), 1); }), "");
    std::fclose(f);
    ASSERT_EQ(k.filaments.size(), link.components.size());
    size_t c = 0;
    for (const Filament& fil : k.filaments) {
        SCOPED_TRACE(c);
        const Component& comp = link.components[c++];
        EXPECT_EQ(fil.closed, comp.closed);
        ASSERT_EQ(fil.vertex_count(), comp.last_bead - comp.first_bead + 1);
        int b = comp.first_bead;
        for (const Vertex& v : fil.vertices) {
            const Point& p = link.positions[static_cast<size_t>(b++)];
            EXPECT_NEAR(v.position.x, p.x, 1e-4);
            EXPECT_NEAR(v.position.y, p.y, 1e-4);
            EXPECT_NEAR(v.position.z, p.z, 1e-4);
        }
    }
    for (const char* tag :
         {"IDEN", "VIEW", "Iter", "Date", "FRAC", "Mcyl", "Twst", "NAMC", "MASS", "THOL", "COMM"}) {
        const std::string line = std::string("skipping ") + tag + " section";
        EXPECT_NE(std::find(hook_messages.begin(), hook_messages.end(), line), hook_messages.end()) << line;
    }
}

TEST_F(KnotObjectTest, ReadsWhatSaveWrites) {
    store_test::add_component(store_test::circle(6), true, "named");
    store_test::add_component(store_test::line(3), false);
    replace_heap_string(&model::knot_name, "saved");
    meta_set(model::scene_meta, "Zeta", "one");
    meta_set(model::scene_meta, "Alpha", "two");
    prm::itsave = 1;
    prm::svdate = 1;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    ASSERT_EQ(write_knot_file(f, kFormatLocd), 1);
    std::fclose(f);
    const std::string bytes(buffer, size);
    std::free(buffer);
    prm::itsave = prm::svdate = 0;

    Knot k;
    ASSERT_TRUE(read(bytes, k)) << last_message();
    EXPECT_EQ(k.name, "saved");
    const std::map<std::string, std::string> pairs = {{"Alpha", "two"}, {"Zeta", "one"}};
    EXPECT_EQ(k.meta_map, pairs);
    ASSERT_EQ(k.filaments.size(), 2u);
    EXPECT_EQ(k.filaments.front().closed, 1);
    EXPECT_EQ(k.filaments.front().vertex_count(), 6);
    EXPECT_EQ(k.filaments.back().closed, 0);
    EXPECT_EQ(k.filaments.back().vertex_count(), 3);
    EXPECT_EQ(k.filaments.front().vertices.front().position.x, model::bead_positions[0].x);
    const std::vector<std::string> skipped = {"skipping Iter section", "skipping Date section",
                                              "skipping NAMC section"};
    EXPECT_EQ(hook_messages, skipped);
}

TEST_F(KnotObjectTest, MetaPairsGoToTheMapTheLaterValueWinning) {
    Knot k;
    Bytes b;
    b.header().meta("Zeta", "one").meta("Alpha", "").meta("Zeta", "two");
    b.raw("META").be32(4 + 3 + 3).be32(3).raw(std::string("k\0x", 3) + std::string("v\0w", 3));
    ASSERT_TRUE(read(b.square().endf().data, k)) << last_message();
    const std::map<std::string, std::string> want = {{"Alpha", ""}, {"Zeta", "two"}, {"k", "v"}};
    EXPECT_EQ(k.meta_map, want);
}

struct Refusal {
    const char* what;
    std::string bytes;
    const char* message;  // what the hook receives last; empty: no message
};

TEST_F(KnotObjectTest, RefusedFilesAndTheirMessages) {
    const auto file = [](const std::function<void(Bytes&)>& body) {
        Bytes b;
        b.header();
        body(b);
        return b.data;
    };
    const std::vector<Refusal> rows = {
        {"no end section", file([](Bytes& b) { b.square(); }), "end of data before end of file"},
        {"no form feed", "Plexorum 1.0 and nothing more", ""},
        {"a LOCF of 13 bytes",
         file([](Bytes& b) { b.raw("compLOCF").be32(13).raw(std::string(13, 0)).endf(); }),
         "!bad length (13) of LOCF section"},
        {"a LOCI of 11 bytes",
         file([](Bytes& b) { b.raw("compLOCI").be32(11).raw(std::string(11, 0)).endf(); }),
         "!bad length (11) of LOCI section"},
        {"a LOCD of 25 bytes",
         file([](Bytes& b) { b.raw("compLOCD").be32(25).raw(std::string(25, 0)).endf(); }),
         "!bad length (25) of LOCD section"},
        {"a LOCS below its fixed part",
         file([](Bytes& b) { b.raw("compLOCS").be32(10).raw(std::string(10, 0)).endf(); }),
         "!bad length (10) of LOCS section"},
        {"a LOCS with a part record",
         file([](Bytes& b) { b.raw("compLOCS").be32(19).raw(std::string(19, 0)).endf(); }),
         "!bad length (19) of LOCS section"},
        {"a LOCC without its first bead",
         file([](Bytes& b) { b.raw("compLOCC").be32(23).raw(std::string(23, 0)).endf(); }),
         "!bad length (23) of LOCC section"},
        {"a negative LOCF", file([](Bytes& b) { b.raw("compLOCF").be32(-12).endf(); }),
         "!bad length (-12) of LOCF section"},
        {"a LOCF past the end of the file",
         file([](Bytes& b) { b.raw("compLOCF").be32(1200).bef(0).bef(0).bef(0).endf(); }),
         "!bad length (1200) of LOCF section"},
        {"a NAME past the end of the file",
         file([](Bytes& b) { b.raw("NAME").be32(5000).raw("abc").endf(); }),
         "!bad length (5000) of NAME section"},
        {"a location before the first component",
         file([](Bytes& b) { b.raw("LOCF").be32(12).bef(0).bef(0).bef(0).endf(); }),
         "!LOCF section before the first component"},
        {"an attribute before the first component",
         file([](Bytes& b) { b.raw("Attr").be32(1).square().endf(); }),
         "!Attr section before the first component"},
        {"an infinite coordinate",
         file([](Bytes& b) { b.raw("compLOCF").be32(12).bef(INFINITY).bef(0).bef(0).endf(); }),
         "!non-finite coordinate in LOCF section"},
        {"a COLR of 16 bytes",
         file([](Bytes& b) { b.raw("compCOLR").be32(16).raw(std::string(16, 0)).endf(); }),
         "COLR section wrong size"},
        {"a punctuation tag", file([](Bytes& b) { b.raw("AB#D").square().endf(); }),
         "found non-alphanumeric character in section name!"},
        {"an unknown section of length 0", file([](Bytes& b) { b.raw("ABCD").be32(0).square().endf(); }),
         "skipping ABCD section"},
        {"an unknown section above 1000000",
         file([](Bytes& b) { b.raw("ABCD").be32(1000001).raw(std::string(1000001, 0)).square().endf(); }),
         "skipping ABCD section"},
        {"an unknown section past the end", file([](Bytes& b) { b.raw("ABCD").be32(999).raw("xyz"); }),
         "skipping ABCD section"},
    };
    for (const Refusal& r : rows) {
        SCOPED_TRACE(r.what);
        hook_messages.clear();
        Knot k;
        EXPECT_FALSE(read(r.bytes, k));
        EXPECT_EQ(last_message(), r.message);
    }
    // An unknown section of 1000000 bytes is stepped over.
    Knot k;
    EXPECT_TRUE(read(
        file([](Bytes& b) { b.raw("ABCD").be32(1000000).raw(std::string(1000000, 0)).square().endf(); }), k));
}

// One META parser serves both readers: the same refusals, the same texts (the sectioned
// reader shows them through the reporter), and a link the refusal leaves alone.
TEST_F(KnotObjectTest, BothReadersRefuseTheSameMetaSections) {
    struct Row {
        const char* what;
        std::string section;
        const char* message;
    };
    const std::vector<Row> rows = {
        {"key length 0", Bytes().raw("META").be32(4).be32(0).data,
         "!META section: hideous values for sizeName (0) or sizeValue (0)"},
        {"length below key length plus 4", Bytes().raw("META").be32(6).be32(3).raw("abc").data,
         "!META section: hideous values for sizeName (3) or sizeValue (-1)"},
        {"length above 1000000", Bytes().raw("META").be32(1000001).be32(1).raw("k").data,
         "!META section: hideous values for sizeName (1) or sizeValue (999996)"},
        {"a length near the largest int", Bytes().raw("META").be32(0x7fffffff).be32(1).raw("k").data,
         "!META section: hideous values for sizeName (1) or sizeValue (2147483642)"},
        {"a negative key length", Bytes().raw("META").be32(10).be32(-1).data,
         "!META section: hideous values for sizeName (-1) or sizeValue (7)"},
        {"a key the file cuts short", Bytes().raw("META").be32(4 + 900 + 5).be32(900).raw("abc").data,
         "!Only read 3 characters for META name, expecting 900"},
        {"a value the file cuts short", Bytes().raw("META").be32(4 + 1 + 2000).be32(1).raw("kvalue").data,
         "!Only read 5 characters for META value, expecting 2000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string bytes = Bytes().header().meta("first", "pair").raw(r.section).data;
        hook_messages.clear();
        Knot k;
        EXPECT_FALSE(read(bytes, k));
        EXPECT_EQ(last_message(), r.message);

        meta_set(model::scene_meta, "Creator", "test");
        std::string copy = bytes;
        FILE* f = fmemopen(copy.data(), copy.size(), "rb");
        ASSERT_NE(f, nullptr);
        StagedLink link;
        begin_staged_link(link, false);
        PrintedText printed;
        EXPECT_EQ(read_knot_file_sections(f, link), 0);
        std::fclose(f);
        EXPECT_NE(printed.text().find(r.message + 1), std::string::npos) << printed.text();
        ASSERT_EQ(model::scene_meta.size(), 1u);
        EXPECT_EQ(model::scene_meta.front().value, "test");
    }
}

}  // namespace
