// Named blocks: the BLOK bytes both ways through the knot-file writer and the staged
// reader, and the refusals that leave the blocks and the link as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/knot_file.h"
#include "io/knot_file_bytes.h"
#include "io/knot_file_test_support.h"
#include "io/knot_file_writer.h"
#include "printed_text.h"
#include "scenery/blocks.h"
#include "scenery/graphics_lines_support.h"

using namespace store_test;
using namespace knot_bytes;

namespace {

// One BLOK section as the writer lays it out.
std::string blok(const std::string& name, float x, float y, float z) {
    // The length field covers the name and nine 4-byte floats, 36 bytes, but not the tag or
    // itself. For "b1" it holds 38 and the whole section is 4 + 4 + 38 = 46 bytes.
    std::string s = "BLOK" + be32(static_cast<uint32_t>(name.size() + 36)) + name;
    // The order is position, size, colour. Size 1 1 1 and colour 0 1 0 are fixed, so a block
    // compared with this helper must have been added with those values.
    for (float v : {x, y, z, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f}) s += be_float(v);
    return s;
}

const std::string kHeader = std::string("Plexorum 1.0  \x0c\n");
// A closed component of four beads: 4 beads of 3 floats of 4 bytes give the length 48. The pieces
// are joined as std::string because the packed numbers contain zero bytes, at which a C string
// would end.
const std::string kSquare = "comp" + std::string("LOCF") + be32(48) + be_float(0) + be_float(0) +
                            be_float(0) + be_float(1) + be_float(0) + be_float(0) + be_float(1) +
                            be_float(1) + be_float(0) + be_float(0) + be_float(1) + be_float(0);

// The blocks outlive a single test, so they are cleared on both sides of it. The base fixture is
// set up first and taken down last, which keeps its state in place while the blocks are cleared.
struct BlockTest : KnotFileFixture {
    void SetUp() override {
        KnotFileFixture::SetUp();
        clear_blocks();
    }
    void TearDown() override {
        clear_blocks();
        KnotFileFixture::TearDown();
    }
};

// Writes two blocks, checks the bytes, then reads the same bytes back. The two names differ in
// length, so a reader or writer that assumed a fixed section size would miss the second block.
TEST_F(BlockTest, BlokBytesBothWays) {
    add_component(circle(6), true);
    {
        // The inner scope ends this capture before the one that has to see the load's report
        // begins.
        PrintedText quiet;
        add_block("b1", Point{1, 2, 3}, Point{1, 1, 1}, Point{0, 1, 0});
        // 0.1 has no exact float, while 1e6, 2 and 0.25 do. The checks after the load can
        // therefore compare exactly and still show that the values went through single precision.
        add_block("tall", Point{0.1, -4, 1e6}, Point{0.5, 2, 7}, Point{1, 0.25, 0});
    }
    const std::string file = written_file();
    // after FRAC and before the components, one section per block in list order
    const size_t first = file.find("BLOK");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, file.find("comp"));
    EXPECT_EQ(file.substr(first, 4 + 4 + 2 + 36), blok("b1", 1, 2, 3));
    // The search resumes behind the first tag, otherwise it would find the same section again. The
    // second section must start exactly 46 bytes after the first, with nothing in between.
    const size_t second = file.find("BLOK", first + 4);
    ASSERT_EQ(second, first + 4 + 4 + 2 + 36);
    EXPECT_EQ(file.substr(second + 4, 4), be32(4 + 36));
    EXPECT_EQ(file.substr(second + 8, 4), "tall");

    // Without this the blocks found after the load could be the ones added above instead of those
    // read from the file.
    clear_blocks();
    PrintedText printed;
    ASSERT_EQ(load_bytes(file), 1);
    ASSERT_EQ(named_blocks().size(), 2u);
    const Block& b = named_blocks()[1];
    EXPECT_EQ(b.name, "tall");
    // the floats of the file come back: 0.1 as the float nearest to it
    EXPECT_EQ(b.position.x, static_cast<double>(0.1f));
    EXPECT_EQ(b.position.z, 1e6);
    EXPECT_EQ(b.size.y, 2);
    EXPECT_EQ(b.colour.y, 0.25);
    EXPECT_EQ(scenery::blocks_visible, 1);
    EXPECT_NE(printed.text().find("added `b1' at (1.00, 2.00, 3.00) of size 1.00 x 1.00 x 1.00\n"
                                  "with colour (0.00, 1.00, 0.00)\n"),
              std::string::npos);
}

// With an empty list the writer leaves the section out altogether instead of writing one of length
// zero.
TEST_F(BlockTest, NoBlocksNoSection) { EXPECT_EQ(written_file().find("BLOK"), std::string::npos); }

// The first load must drop "old" and not append to it. The second file has no section at all, and
// that too counts as an empty list: the block from the first load goes and the visible flag falls
// back to 0.
TEST_F(BlockTest, ALoadReplacesTheBlocksAndAFileWithoutBlokClearsThem) {
    PrintedText quiet;
    add_block("old", Point{}, Point{1, 1, 1}, Point{1, 0, 0});
    ASSERT_EQ(load_bytes(kHeader + blok("new", 0, 0, 0) + kSquare + "endf"), 1);
    ASSERT_EQ(named_blocks().size(), 1u);
    EXPECT_EQ(named_blocks()[0].name, "new");
    ASSERT_EQ(load_bytes(kHeader + kSquare + "endf"), 1);
    EXPECT_TRUE(named_blocks().empty());
    EXPECT_EQ(scenery::blocks_visible, 0);
}

// Each broken section fails the load: the link and the blocks stay as they were.
TEST_F(BlockTest, BrokenSectionsChangeNothing) {
    // The cases cut this 46-byte section up. substr(8) drops tag and length so that a wrong length
    // can be put in front of intact data, and substr(0, 9) stops after the first letter of the
    // name. 0xFFFFFFF0 is -16 when read as a signed number.
    const std::string good = blok("b1", 1, 2, 3);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"length below 36", kHeader + "BLOK" + be32(35) + std::string(35, 'x') + kSquare + "endf"},
        {"negative length", kHeader + "BLOK" + be32(0xFFFFFFF0u) + good.substr(8) + kSquare + "endf"},
        {"cut in the colour", kHeader + good.substr(0, good.size() - 2)},
        {"cut in the name", kHeader + good.substr(0, 9)},
        {"cut in the length", kHeader + "BLOK" + be32(40).substr(0, 2)},
        {"length past the end", kHeader + "BLOK" + be32(1000) + good.substr(8) + kSquare + "endf"},
    };
    // Five beads against the four of kSquare: a load that replaced the link before it noticed the
    // broken section would show up in the bead count.
    add_component(circle(5), true);
    PrintedText quiet;
    add_block("kept", Point{4, 5, 6}, Point{1, 1, 1}, Point{0, 0, 1});
    for (const auto& c : cases) {
        EXPECT_EQ(load_bytes(c.file), 0) << c.what;
        EXPECT_EQ(model::bead_count, 5) << c.what;
        ASSERT_EQ(named_blocks().size(), 1u) << c.what;
        EXPECT_EQ(named_blocks()[0].name, "kept") << c.what;
    }
}

// A name with a zero byte ends there, so what is shown is what is saved again.
TEST_F(BlockTest, ANameEndsAtItsFirstZeroByte) {
    PrintedText quiet;
    // The explicit length 5 keeps the zero byte and the letters behind it in the string. The
    // section's length field still counts all five name bytes, so the reader has to skip "cd" to
    // find the floats.
    ASSERT_EQ(load_bytes(kHeader + blok(std::string("ab\0cd", 5), 0, 0, 0) + kSquare + "endf"), 1);
    ASSERT_EQ(named_blocks().size(), 1u);
    EXPECT_EQ(named_blocks()[0].name, "ab");
}

}  // namespace

namespace {

// Names need not be unique: in the third case two blocks are called `a', delete removes the
// earlier one and the list still shows the one at 5 5 5. In the second case `size by' multiplies,
// 2 * 2 = 4, and `move by' adds, 1 + 1 = 2.
TEST_F(BlockTest, CommandForms) {
    const struct {
        std::initializer_list<const char*> lines;
        const char* shown;
    } cases[] = {
        {{"block create a", "block"},
         "a at (0.00, 0.00, 0.00) size 1.00 x 1.00 x 1.00 colour (0.00, 1.00, 0.00)\n"},
        {{"block create a at 1 2 3 size 2 2 2", "block size a by 2", "block move a by 1 0 0"},
         "block `a' sized to 4.00 x 4.00 x 4.00\nblock `a' moved to (2.00, 2.00, 3.00)\n"},
        {{"block create a", "block create a at 5 5 5", "block delete a", "block"},
         "block `a' deleted\na at (5.00, 5.00, 5.00)"},
        {{"block create a", "block rename a as b", "block delete a"},
         "block `a' renamed to `b'\n *** can't find block with name `a'\n"},
        {{"block create a at 1 2"}, "Usage:\nblock create NAME\nblock create NAME at X Y Z\n"},
        {{"block create a", "block move a to 1 2"}, "Usage:\nblock move NAME to X Y Z\n"},
        {{"block colour"}, "current colour is (0.00, 1.00, 0.00)\n"},
        {{"block colour rgb:1/0/0", "block create r", "block"}, "colour (1.00, 0.00, 0.00)\n"},
        {{"block colour no_such_colour"}, " *** unknown colour `no_such_colour'\n"},
        {{"block nonsense"}, " *** unknown option `nonsense'\n"},
        {{"block frame"}, "block frame NAME at X Y Z size W [H]\n"},
    };
    for (const auto& c : cases) {
        clear_blocks();
        // One case changes the current colour to red, and later blocks would inherit it. Each case
        // therefore starts from green and an empty list.
        scenery::new_block_colour = Point{0, 1, 0};
        const std::string shown = lines_with_graphics(c.lines);
        // The expected text is a part of the output, since a case may print more than the piece it
        // checks. The first command of the case labels a failure.
        EXPECT_NE(shown.find(c.shown), std::string::npos) << *c.lines.begin() << "\n" << shown;
    }
}

TEST_F(BlockTest, OnOffAndTheSoleArgumentRule) {
    lines_with_graphics({"block create a", "block off"});
    EXPECT_EQ(scenery::blocks_visible, 0);
    // a further word after off lists the blocks and keeps them hidden or shown
    lines_with_graphics({"block on"});
    EXPECT_EQ(scenery::blocks_visible, 1);
    EXPECT_NE(lines_with_graphics({"block off now"}).find("a at (0.00"), std::string::npos);
    EXPECT_EQ(scenery::blocks_visible, 1);
}

// The first create goes straight to the interpreter, without the helper that switches graphics on,
// and must add nothing. The helper restores the flag afterwards, so the reset also shows that
// clearing works without graphics.
TEST_F(BlockTest, NothingWithoutGraphicsAndResetClears) {
    PrintedText quiet;
    execute_command_string("block create a");
    EXPECT_TRUE(named_blocks().empty());
    lines_with_graphics({"block create a"});
    ASSERT_EQ(named_blocks().size(), 1u);
    execute_command_string("reset");
    EXPECT_TRUE(named_blocks().empty());
}

}  // namespace
