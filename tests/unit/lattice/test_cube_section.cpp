// CUBE records: the bytes written for a lattice component, the records a reader refuses,
// and the section inside a knot file loaded onto the link.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/home.h"
#include "io/knot_file.h"
#include "io/load.h"
#include "lattice/cube_section.h"
#include "model/store_test_support.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

using Bytes = std::vector<unsigned char>;

// The unit square (0,0,0) (1,0,0) (1,1,0) (0,1,0): codes 1, 0, 2, 3.
const Bytes kSquareRecord = {0x43, 0x55, 0x42, 0x45, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x04, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0xF6};

std::vector<Point> unit_square() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; }

struct CubeTest : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store(200, 20);
        saved_read_path = core::read_path;
        if (core::read_path.empty()) core::read_path.push_back(".");
    }
    void TearDown() override {
        core::read_path = saved_read_path;
        fresh_store();
    }
    std::vector<std::string> saved_read_path;

    // The record of component k as written, and whether the writer succeeded.
    static Bytes record_of(int k, bool* ok = nullptr) {
        char* data = nullptr;
        size_t size = 0;
        FILE* f = open_memstream(&data, &size);
        const bool written = write_component_cube_record(f, k);
        std::fclose(f);
        if (ok) *ok = written;
        Bytes bytes(data, data + size);
        std::free(data);
        return bytes;
    }
    // Reads one record; the points on success.
    static bool read_record(Bytes bytes, std::vector<Point>* points, int capacity = 100) {
        FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
        std::vector<Point> room(static_cast<size_t>(capacity) + 1);
        int n = 0;
        const bool ok = read_cube_record(f, room.data(), capacity, &n);
        std::fclose(f);
        if (ok && points) points->assign(room.begin(), room.begin() + n);
        return ok;
    }
};

void expect_points(const std::vector<Point>& got, const std::vector<Point>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i].x, want[i].x) << "point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "point " << i;
        EXPECT_EQ(got[i].z, want[i].z) << "point " << i;
    }
}

TEST_F(CubeTest, TheUnitSquareIsTheWorkedExampleBothWays) {
    add_component(unit_square(), true);
    EXPECT_EQ(record_of(0), kSquareRecord);
    std::vector<Point> points;
    ASSERT_TRUE(read_record(kSquareRecord, &points));
    expect_points(points, unit_square());
}

TEST_F(CubeTest, EightVerticesFillWholeBytesAndNegativeCornersAreTwosComplement) {
    // The 2 x 2 square from (-1, -2, -3): 24 code bits, no fill, L = 19.
    std::vector<Point> ring = {{-1, -2, -3}, {0, -2, -3}, {1, -2, -3}, {1, -1, -3},
                               {1, 0, -3},   {0, 0, -3},  {-1, 0, -3}, {-1, -1, -3}};
    add_component(ring, false);  // written as closed whatever the flag says
    const Bytes bytes = record_of(0);
    ASSERT_EQ(bytes.size(), 4u + 4u + 19u);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12), (Bytes{0, 0, 0, 19, 0, 0, 0, 8}));
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 24),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD}));
    std::vector<Point> points;
    ASSERT_TRUE(read_record(bytes, &points));
    expect_points(points, ring);
}

TEST_F(CubeTest, AWalkMayLeaveTheRangeOfItsStart) {
    // from x = -2^31 one step West and back East: codes 2, 1, then two fill bits
    const Bytes record = {'C', 'U', 'B', 'E', 0, 0, 0, 17, 0, 0, 0, 2,   0x80,
                          0,   0,   0,   0,   0, 0, 0, 0,  0, 0, 0, 0xCA};
    std::vector<Point> points;
    ASSERT_TRUE(read_record(record, &points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, -2147483648.0);
    EXPECT_EQ(points[1].x, -2147483649.0);
}

TEST_F(CubeTest, AStepThatIsNotAUnitLatticeStepFailsTheWrite) {
    add_component({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}, true);
    bool ok = true;
    ::testing::internal::CaptureStderr();
    const Bytes bytes = record_of(0, &ok);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_NE(err.find("bad increment"), std::string::npos) << err;
    // the header and the one good step's byte are not completed
    EXPECT_EQ(bytes.size(), 24u);
}

TEST_F(CubeTest, RecordsTheReaderRefuses) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* on_stderr;
    };
    auto changed = [](size_t at, unsigned char value) {
        Bytes b = kSquareRecord;
        b[at] = value;
        return b;
    };
    const Case cases[] = {
        // the top fill bit is 0
        {"zero fill bit", changed(25, 0x76), "bad bit seen!"},
        // code 0 replaced by 7 (bits 3..5 of the first byte)
        {"invalid step code", changed(24, 0x81 | 0x38), nullptr},
        // the closing code 3 replaced by 7: required and checked though not used
        {"invalid closing code", changed(25, 0xFE), nullptr},
        {"other tag", changed(0, 'K'), "bad tag >KUBE<"},
        {"cut short", Bytes(kSquareRecord.begin(), kSquareRecord.end() - 1), nullptr},
        {"no vertices", changed(11, 0), nullptr},
        {"end of the sequence", Bytes{'C', 'U', 'B'}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(read_record(c.bytes, nullptr));
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.on_stderr) {
            EXPECT_NE(err.find(c.on_stderr), std::string::npos) << err;
        }
    }
    // more vertices than the caller has room for
    EXPECT_FALSE(read_record(kSquareRecord, nullptr, 3));
}

// A knot file of one component whose location is the record.
std::string knot_file_with(const Bytes& record) {
    std::string text = "Plexorum 1.0  \x0c\n";
    text += "comp";
    text += std::string("Attr\0\0\0\1", 8);
    text.append(record.begin(), record.end());
    text += "endf\n\n\n\n";
    return text;
}

TEST_F(CubeTest, AKnotFileSectionBecomesTheComponentsBeads) {
    TempFolder folder;
    const std::string good = folder.file("square.k"), bad = folder.file("bad.k");
    std::FILE* f = std::fopen(good.c_str(), "wb");
    const std::string text = knot_file_with(kSquareRecord);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    Bytes broken = kSquareRecord;
    broken[25] = 0x76;
    f = std::fopen(bad.c_str(), "wb");
    const std::string bad_text = knot_file_with(broken);
    std::fwrite(bad_text.data(), 1, bad_text.size(), f);
    std::fclose(f);

    prm::verbose = 0;
    ::testing::internal::CaptureStderr();
    output_of([&] { EXPECT_EQ(load_command_worker(good.c_str()), 1); });
    ASSERT_EQ(model::component_count, 1);
    std::vector<Point> beads(model::bead_positions, model::bead_positions + model::bead_count);
    expect_points(beads, unit_square());
    EXPECT_TRUE(consistent());

    // a refused record leaves the link as it was
    const StoreState before = StoreState::take();
    output_of([&] { EXPECT_EQ(load_command_worker(bad.c_str()), 0); });
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(before.same_as_now());
}

}  // namespace
