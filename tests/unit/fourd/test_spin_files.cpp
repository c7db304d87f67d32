// Spin-segment files: the binary form's size and float round trip, the marker records,
// the text form's lines, and files that must be refused with the surface kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "fourd/fourd.h"
#include "fourd/spin_files.h"
#include "fourd/spin_state.h"
#include "fourd/spun_surface.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/materials.h"
#include "temp_folder.h"

namespace {

// Loads and saves spun surfaces through the interpreter's sload and ssave commands, using real
// files, and checks the records, the printed messages and the file sizes. The fixture makes a
// temporary folder both the working directory and the one entry of the read and write paths, so
// bare file names resolve there. Results land in the global fourd::spun_surface, which is cleared
// before and after each test. A test writes its bytes or spins a knot, runs a command line, then
// compares the captured text and the global records.
class SpinFiles : public ::testing::Test {
  protected:
    TempFolder folder{"pxspin"};
    // Member initialisers run before SetUp, so these hold the folder and paths as they were before
    // it changes them.
    std::filesystem::path saved_folder = std::filesystem::current_path();
    std::vector<std::string> saved_read_path = core::read_path, saved_write_path = core::write_path;

    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(200, 10);
        prm::verbose = 1;
        fourd::spun_surface = SpunSurface{};
        fourd::spin_surface_from_file = 0;
        fourd::spin_plane_valid = 0;
        std::filesystem::current_path(folder.path());
        core::read_path = {"."};
        core::write_path = {"."};
    }
    void TearDown() override {
        // Leaves the temporary folder while it still exists: the fixture's members are destroyed
        // only after TearDown.
        std::filesystem::current_path(saved_folder);
        core::read_path = saved_read_path;
        core::write_path = saved_write_path;
        fourd::spun_surface = SpunSurface{};
        fourd::spin_surface_from_file = 0;
    }

    static std::string run(const std::string& lines) {
        PrintedText out;
        execute_command_string(lines.c_str());
        return out.text();
    }
    void write_bytes(const char* name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a following sload opens it.
        std::ofstream(folder.file(name), std::ios::binary) << bytes;
    }
    // A loaded surface of three plain records, to see that a refusal keeps it.
    void load_three_records() {
        std::string text;
        for (int r = 0; r < 3; r++) {
            // Coordinate c of corner k in record r is r * 16 + 4 * k + c, so the last number of
            // record 2 is 2 * 16 + 15 = 47.
            for (int k = 0; k < 16; k++) text += std::to_string(r * 16 + k) + " ";
            text.pop_back();
            text += "\n";
        }
        write_bytes("three.txt", text);
        run("sload three.txt");
        // A failed ASSERT returns from this helper only; the calling test would go on.
        ASSERT_EQ(fourd::spun_surface.count, 3);
    }
};

// Most significant byte first: 2 becomes 00 00 00 02. The braces build the string from four chars,
// so zero bytes are kept.
std::string be32(uint32_t v) {
    return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

TEST_F(SpinFiles, SavedSurfaceIsEightPlus64NBytesAndReadsBackToFloatPrecision) {
    run("unknot 30;splane 0 15;spin 20 30 40");
    const SpunSurface& s = fourd::spun_surface;
    // 30 beads times 15 spin steps.
    ASSERT_EQ(s.count, 450);
    // A copy is needed because s refers to the global surface, which the later sload overwrites.
    const std::vector<SpinSegment4ds> spun(s.records.begin(), s.records.begin() + s.count);
    EXPECT_EQ(run("ssave"), "Data saved to file `surface.4ds'.\n");
    // 8 bytes of header (magic number and record count), then 64 per record: 4 corners of 4 floats
    // of 4 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder.file("surface.4ds")), 8u + 64u * 450u);
    // an upper-case extension is not doubled
    run("ssave other.4DS");
    EXPECT_TRUE(std::filesystem::exists(folder.file("other.4DS")));

    run("delete all");
    EXPECT_EQ(run("sload surface.4ds"), "data loaded from file `surface.4ds'!!!!!!!!**!!\n");
    ASSERT_EQ(s.count, 450);
    EXPECT_EQ(fourd::spin_surface_from_file, 1);
    EXPECT_EQ(render::knot_drawing_mode, 0x800u);
    for (int i = 0; i < s.count; i++) {
        for (int k = 0; k < 4; k++) {
            const vector4& a = s.records[i].corner[k];
            const vector4& b = spun[i].corner[k];
            // The file holds 32-bit floats, so the value read equals the double rounded once to
            // float, and exact comparison is right.
            EXPECT_EQ(a.x, (double)(float)b.x);
            EXPECT_EQ(a.w, (double)(float)b.w);
        }
        // The 64 bytes are used up by the corners, so colour is not read back but set to this
        // fixed value on loading.
        EXPECT_EQ(s.records[i].colour, 0xffaa8844u);
        EXPECT_EQ(s.records[i].visible, 1);
    }
    // a loaded surface needs no knot: spin keeps the records and projects them
    EXPECT_EQ(build_spun_surface(), 1);
    EXPECT_EQ(s.count, 450);
    EXPECT_EQ(s.records[7].corner[2].z, (double)(float)spun[7].corner[2].z);
}

TEST_F(SpinFiles, MarkerRecordsCarryTheirVisibleByte) {
    std::string bytes = be32(kSpinFileMagic) + be32(2);
    auto f32 = [](float v) {
        uint32_t u;
        // Copies the bit pattern, not the value: 1.0f gives 3f 80 00 00.
        std::memcpy(&u, &v, 4);
        return be32(u);
    };
    // The first record's x and y both lie within a half of 12345 without equalling it, and it must
    // still count as a marker. Its visible value comes out as 0, like its third coordinate; the
    // second record is ordinary and stays visible.
    const float first[2][4] = {{12345.2f, 12344.6f, 0, 1}, {1, 2, 3, 4}};
    for (const auto& corner0 : first)
        for (int k = 0; k < 4; k++)
            for (int c = 0; c < 4; c++) bytes += f32(k == 0 ? corner0[c] : 1.0f);
    write_bytes("m.4ds", bytes);
    run("sload m.4ds");
    ASSERT_EQ(fourd::spun_surface.count, 2);
    EXPECT_EQ(fourd::spun_surface.records[0].visible, 0);
    EXPECT_EQ(fourd::spun_surface.records[1].visible, 1);
    // a binary file of no records is an empty surface, still drawn as the 4-D layer
    write_bytes("empty.4ds", be32(kSpinFileMagic) + be32(0));
    EXPECT_EQ(run("sload empty.4ds"), "data loaded from file `empty.4ds'!!!!!!!!**!!\n");
    EXPECT_EQ(fourd::spun_surface.count, 0);
}

TEST_F(SpinFiles, BadFilesAreRefusedAndKeepTheSurface) {
    load_three_records();
    // Announces two records, 128 bytes of body; short.4ds supplies 127, one byte too few.
    const std::string good_head = be32(kSpinFileMagic) + be32(2);
    const struct {
        const char* name;
        // A std::string, since the contents include zero bytes that would end a C string early.
        std::string bytes;
        const char* message;
    } cases[] = {
        {"magic.4ds", be32(0x50583444u + 1) + be32(0), " *** bad magic number\n"},
        {"tiny.4ds", "PX", " *** bad magic number\n"},
        {"headless.4ds", be32(kSpinFileMagic) + "\1", " *** file `headless.4ds' is too short\n"},
        {"short.4ds", good_head + std::string(64 + 63, '\0'), " *** file `short.4ds' is too short\n"},
        {"huge.4ds", be32(kSpinFileMagic) + be32(0x7fffffff), " *** file `huge.4ds' is too short\n"},
        {"negative.4ds", be32(kSpinFileMagic) + be32(0xffffffffu),
         " *** bad number of records in file `negative.4ds'\n"},
    };
    // The surface loaded above must survive each refusal, so its count and last coordinate are
    // checked after every file. The huge count must be refused by the file's length, and
    // 0xffffffff is -1 as a signed count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(c.name, c.bytes);
        EXPECT_EQ(run(std::string("sload ") + c.name), c.message);
        ASSERT_EQ(fourd::spun_surface.count, 3);
        EXPECT_EQ(fourd::spun_surface.records[2].corner[3].w, 47.0);
    }
    EXPECT_EQ(run("sload"), " *** needs a file name\n");
    EXPECT_EQ(fourd::spun_surface.count, 3);
}

TEST_F(SpinFiles, TextLinesOfOtherThanSixteenNumbersAreSkipped) {
    const std::string sixteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
    write_bytes("t.TXT", sixteen + " \n" +                                  // a trailing blank is no word
                             "  " + sixteen + "\r\n" +                      // nor is a CR, nor leading blanks
                             "1 2 3 4 5 6 7 8 9 10 11\n" +                  // too few
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14\n" +         // neither 12 nor 16
                             "1\t2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n" +  // a tab does not separate
                             sixteen);                                      // no line end at all
    EXPECT_EQ(run("sload t.TXT"),
              " *** expecting at least 12 coordinates, found 11\n"
              " *** inappropriate number of coordinates (14)\n"
              " *** inappropriate number of coordinates (15)\n"
              "getting memory for 3 SpinSegment4ds\n"
              "data loaded from file `t.TXT'!!!!!!!!**!!\n");
    const SpunSurface& s = fourd::spun_surface;
    ASSERT_EQ(s.count, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(s.records[i].corner[0].x, 1.0);
        EXPECT_EQ(s.records[i].corner[3].w, 16.0);
        EXPECT_EQ(s.records[i].colour, 0xffaa8844u);
    }
}

TEST_F(SpinFiles, SecureModeRefusesTheSave) {
    run("unknot 20;splane 0 10;spin");
    core::secure_mode = 1;
    // The output is kept so that secure mode can be switched off before any check; the flag is
    // global and SetUp does not reset it.
    const std::string said = run("ssave locked");
    core::secure_mode = 0;
    EXPECT_NE(said.find(" *** "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("locked.4ds")));
}

}  // namespace
