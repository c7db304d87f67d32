// PostScript pictures: dimensions and page boxes, the page-size file, the number format
// check, PostScript strings and names, the depth sort, image strings and the crossing
// search on open components.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/parameters.h"
#include "export/eps_document.h"
#include "export/postscript_options.h"
#include "export/postscript_writer.h"
#include "file_text.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/frame.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/specials.h"
#include "temp_folder.h"

namespace {

// Drives the EPS output mostly through psoption, psout and pspattern lines, and compares what they
// print, the option state they leave and the text of the pictures they write. This fixture gives a
// test a fresh store and default options. The picture fixture built on it adds a temporary working
// folder, a ring of ten beads and the drawing hooks, and puts back the globals it saved. Settings
// such as psmode, pssdl and ccmode are shared by the whole process and not saved by either
// fixture, so the tests that change them set them back by hand.
struct Postscript : ::testing::Test {
    void SetUp() override {
        // Registration comes first because the tests run command lines.
        store_test::register_commands_once();
        store_test::fresh_store(400, 20);
        prm::verbose = 0;
        reset_postscript_options();
    }
    void TearDown() override {
        reset_postscript_options();
        store_test::fresh_store();
    }
};

TEST_F(Postscript, DimensionsInEveryUnit) {
    struct Case {
        const char* text;
        double points;
    };
    // A bare number is in points and an inch is 72 of them: 210mm is 210 / 25.4 x 72 = 595.2756
    // and 1ft is 12 x 72 = 864. Zero stands for failure, which covers a unit without a number, an
    // unknown unit such as pt, a plain word and an empty text.
    const Case cases[] = {{"100", 100},   {"210mm", 595.2755905511812},
                          {"8.5in", 612}, {"8.5IN", 612},
                          {"2.54cm", 72}, {"1ft", 864},
                          {"mm", 0},      {"12pt", 0},
                          {"abc", 0},     {"", 0}};
    for (const Case& c : cases) {
        // Whatever the parser prints is caught and dropped; only the value is compared.
        std::string printed =
            store_test::output_of([&] { EXPECT_NEAR(parse_dimension(c.text), c.points, 1e-9) << c.text; });
        (void)printed;
    }
}

TEST_F(Postscript, PageBoxIsTheCentredSquare) {
    ASSERT_TRUE(set_page_size(612, 792));
    // The shorter side less a margin of 36 at both ends gives the square: 612 - 72 = 540. It is
    // centred on the longer side, (792 - 540) / 2 = 126, and so ends at 126 + 540 = 666.
    EXPECT_EQ(std::vector<int>(exports::ps_options.page_box, exports::ps_options.page_box + 4),
              (std::vector<int>{36, 126, 576, 666}));
    ASSERT_TRUE(set_page_size(parse_dimension("210mm"), parse_dimension("297mm")));
    // Here the side is 595.28 - 72 = 523.28, and the corners are rounded to the nearest integer:
    // 559.28 gives 559, 159.31 gives 159 and 682.58 gives 683.
    EXPECT_EQ(std::vector<int>(exports::ps_options.page_box, exports::ps_options.page_box + 4),
              (std::vector<int>{36, 159, 559, 683}));
    // Huge sides keep the box in range of int; a zero side is refused and the page stays.
    ASSERT_TRUE(set_page_size(1e300, 1e300));
    // A conversion that overflowed could put the right edge left of the left one, so their order
    // is what is checked.
    EXPECT_LE(exports::ps_options.page_box[0], exports::ps_options.page_box[2]);
    // A known page is set again first, so that the refused call below has something to preserve.
    ASSERT_TRUE(set_page_size(parse_dimension("210mm"), parse_dimension("297mm")));
    EXPECT_FALSE(set_page_size(612, 0));
    EXPECT_NEAR(exports::ps_options.page_width, 595.2756, 1e-3);
    EXPECT_EQ(exports::ps_options.page_box[3], 683);
}

TEST_F(Postscript, PageSizeCommandAndReset) {
    // Setting a size prints nothing; the same words without sizes report the current one.
    EXPECT_EQ(store_test::run("psoption pagesize 210mm 297mm"), "");
    EXPECT_EQ(
        store_test::run("psoption pagesize"),
        "PostScript pagesize custom 595.3 x 841.9 PostScript points, square bbox set to 36 159 559 683.\n");
    // A refused size keeps the name and the page.
    store_test::run("psoption pagesize 8.5in 0");
    EXPECT_EQ(exports::ps_options.page_name, "custom");
    reset_postscript_options();
    EXPECT_EQ(
        store_test::run("psoption pagesize"),
        "PostScript pagesize letter 612.0 x 792.0 PostScript points, square bbox set to 36 126 576 666.\n");
}

TEST_F(Postscript, PageSizeTextReader) {
    std::vector<PageSizeEntry> list;
    read_page_size_text("% a comment\nletter 8.5in 11in\nshort 3in\n\nA4 210mm 297mm extra words\n%x 1 2\n",
                        list);
    // Of the six lines two are entries. The comment, the blank line and the line lacking a height
    // are skipped, and "%x 1 2" is skipped too although it has three words. Extra words after the
    // height are ignored.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "letter");
    EXPECT_DOUBLE_EQ(list[0].height, 792);
    EXPECT_EQ(list[1].name, "A4");
    // An entry keeps the width as it was written, beside the size in points: the height 11in above
    // became 11 x 72 = 792.
    EXPECT_EQ(list[1].width_text, "210mm");
}

TEST_F(Postscript, OnlyOneFloatingConversionIsANumberFormat) {
    struct Case {
        const char* format;
        bool safe;
    };
    // The format is given one double, so %d and %s would read the wrong type, %*f would take an
    // argument that is not there, and "%%" would print no number. A prefix such as "x=" is
    // allowed, but three digits of width or precision are refused.
    const Case cases[] = {{"%.2f", true}, {"%8.3e", true},   {"%-+g", true},    {"x=%f", true},
                          {"%s", false},  {"%n", false},     {"%.2f%f", false}, {"%d", false},
                          {"abc", false}, {"%", false},      {"%*f", false},    {"%lf", false},
                          {"%%", false},  {"%.999f", false}, {"%123f", false}};
    for (const Case& c : cases) EXPECT_EQ(is_safe_number_format(c.format), c.safe) << c.format;
}

TEST_F(Postscript, FormatSettingRefusesAndKeeps) {
    store_test::run("psoption format \"%.3f\"");
    // The single format is stored doubled, with a blank after each half, so that one call prints x
    // and y together.
    EXPECT_EQ(exports::ps_options.pair_format, "%.3f %.3f ");
    store_test::run("psoption format \"%s\"");
    store_test::run("psoption format \"%.123456f\"");  // 9 characters
    store_test::run("psoption format \"%.999f\"");     // short, but far too many digits
    // After three refusals the pair is still the one from the first line, and the rounding to
    // 1.235 below shows that it is in use.
    EXPECT_EQ(exports::ps_options.pair_format, "%.3f %.3f ");
    std::string out;
    append_point_pair(out, 1.23456, -2);
    EXPECT_EQ(out, "1.235 -2.000 ");
    store_test::run("psoption format \"%g\"");
    // Pairs are added to the end of the string, so it must be emptied between checks.
    out.clear();
    append_point_pair(out, 0.5, 100);
    EXPECT_EQ(out, "0.5 100 ");
}

TEST_F(Postscript, OptionWordsByPrefix) {
    // f is frame (not fancy or format), o turns the holder circles off
    EXPECT_EQ(store_test::run("psoption tholders on"), "tholder output is ... on\n");
    // The shortest prefix belongs to texture, so "o" is taken as a texture name here, whereas "th"
    // reaches tholder and reads the same "o" as off.
    EXPECT_EQ(store_test::run("psoption t o"), "");  // t is texture
    EXPECT_EQ(exports::ps_options.texture, "o");
    EXPECT_EQ(store_test::run("psoption th o"), "tholder output is ... off\n");
    store_test::add_component(store_test::circle(10, 2.0), true);
    store_test::run("psoption f circle 1.1");
    EXPECT_EQ(exports::ps_options.paths[kFrameIndex].kind, kClipCircle);
    // The number is a factor on the link's own radius, 1.1 x 2.0 = 2.2, which is why the ring has
    // to be in the store first.
    EXPECT_NEAR(exports::ps_options.paths[kFrameIndex].radius, 2.2, 1e-6);
    EXPECT_EQ(store_test::run("psoption bbox sm"), "");
    EXPECT_EQ(exports::ps_options.bbox_mode, kBoxSmallest);
    store_test::run("psoption bbox round");
    // "round" matches no box mode, and the earlier choice stays.
    EXPECT_EQ(exports::ps_options.bbox_mode, kBoxSmallest);
}

TEST_F(Postscript, StringsAndNames) {
    // Brackets delimit a PostScript string and the backslash escapes, so all three need a
    // backslash in front; a tab becomes its octal code, \011.
    EXPECT_EQ(escape_postscript_string("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(escape_postscript_string("tab\there"), "tab\\011here");
    EXPECT_TRUE(is_postscript_name("/Helvetica", true));
    // The flag says whether the leading slash is required. Blanks, brackets and braces end a name
    // in PostScript, so they are refused with either flag.
    EXPECT_FALSE(is_postscript_name("Helvetica", true));
    EXPECT_FALSE(is_postscript_name("/Hel vetica", true));
    EXPECT_FALSE(is_postscript_name("/x) show (", true));
    EXPECT_TRUE(is_postscript_name("Patch", false));
    EXPECT_FALSE(is_postscript_name("Pa{tch", false));
    store_test::run("psoption font \"/F) pop (\"");
    // The refused font leaves the default in place.
    EXPECT_EQ(exports::ps_options.font, "/Helvetica");
}

TEST_F(Postscript, DepthSortIsStableAndAscending) {
    std::vector<PostscriptFragment> fragments(6);
    const double keys[] = {3, 1, 3, 2, 1, 3};
    // The component number records the starting position, which makes the order of equal keys
    // visible: the two 1s must come out as 1, 4 and the three 3s as 0, 2, 5.
    for (int i = 0; i < 6; i++) fragments[i].depth = keys[i], fragments[i].component = i;
    sort_fragments_by_depth(fragments);
    std::vector<int> order;
    for (const PostscriptFragment& f : fragments) order.push_back(f.component);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 0, 2, 5}));
}

TEST_F(Postscript, ImageStrings) {
    std::string out;
    // Shades are scaled by 253 and cut down to an integer, so 0.99999 gives 252, or fc. The last
    // argument picks the ending: a newline for false, a blank for true.
    append_grey_patch_image(out, 0.99999, 0.99999, 0.99999, 1, 1, false);
    EXPECT_EQ(out, "{<fc>}\n");
    out.clear();
    // A small value still takes two hex digits, since the image data needs a full byte for a
    // sample.
    append_grey_patch_image(out, 1e-6, 1e-6, 1e-6, 2, 1, true);
    EXPECT_EQ(out, "{<0000>} ");
    out.clear();
    // With no columns the string is empty but keeps its delimiters.
    append_grey_patch_image(out, 0.5, 0.5, 0.5, 0, 4, false);
    EXPECT_EQ(out, "{<>}\n");
    // row by row: v = a + (2j-1)/2m (b-a) + (2i-1)/2n (c-a)
    out.clear();
    append_grey_patch_image(out, 0, 1, 0, 2, 1, false);
    EXPECT_EQ(out, "{<3fbd>}\n");  // 0.25 * 253 = 63, 0.75 * 253 = 189
}

TEST_F(Postscript, CrossingsPairOnlyRealEdges) {
    // An open U whose missing closing edge (2,0)-(-2,0) would cut the thin closed
    // triangle twice; no real edge crosses anything.
    store_test::add_component({{-2, 0, 0}, {-2, 2, 0}, {2, 2, 0}, {2, 0, 0}}, false);
    store_test::add_component({{0, -1, 0}, {0.1, 1, 1}, {-0.1, 1, 1}}, true);
    // No picture is being made, so the projection the search works in is set by hand: x and y as
    // they are, seen along z.
    exports::ps_state.x_axis = Point{1, 0, 0}, exports::ps_state.y_axis = Point{0, 1, 0},
    exports::ps_state.view_direction = Point{0, 0, 1};
    EXPECT_EQ(find_postscript_crossings(false), 0);
    // A real crossing is found: a closed square crossed by an open line.
    store_test::fresh_store(400, 20);
    store_test::add_component({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, true);
    // The middle bead lies inside the square, so the first edge cuts the side at x = -1 and the
    // second the side at x = 1, one crossing each.
    store_test::add_component({{-3, 0, 1}, {0, 0, 1}, {3, 0, 1}}, false);
    EXPECT_EQ(find_postscript_crossings(false), 2);
}

}  // namespace

namespace {

// Binary mode keeps line ends as written, which the searches for "\n" rely on. A file that can't
// be opened gives an empty string, so only a check for text that must be present notices it.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole pictures of a ring of 10 beads, written into a fresh folder.
struct PostscriptPicture : Postscript {
    TempFolder folder{"pxps"};
    // The members from here on take their values when the fixture is constructed, before SetUp
    // changes the globals.
    std::filesystem::path saved_folder = std::filesystem::current_path();
    std::string saved_resources = core::resource_folder;
    std::vector<std::string> saved_write_path = core::write_path;
    unsigned int saved_mode = render::knot_drawing_mode;
    void SetUp() override {
        Postscript::SetUp();
        // psout is given bare names and the tests read the pictures back by the same names, so
        // both must resolve in the temporary folder.
        std::filesystem::current_path(folder.path());
        core::write_path = {"."};
        const char* home = std::getenv("PLEXORUM_HOME");
        // Without this variable the set-up stops here and the test body is not run, but TearDown
        // still is.
        ASSERT_NE(home, nullptr);
        core::resource_folder = std::string(home) + "/resource";
        install_default_hooks();
        select_drawing_function("nothing");
        render::knot_drawing_mode = kDrawSmoothTubes;
        prm::smart = 0;
        store_test::add_component(store_test::circle(10, 2.0), true);
    }
    void TearDown() override {
        // This runs after each picture test, including those that did not enter the listener, so a
        // test that stopped early can't pass its extra quad on to the next one.
        frame_start_listeners().remove("extra quad");
        render::knot_drawing_mode = saved_mode;
        core::resource_folder = saved_resources;
        core::write_path = saved_write_path;
        // The working folder is left here, before the TempFolder member is destroyed along with
        // the fixture.
        std::filesystem::current_path(saved_folder);
        Postscript::TearDown();
    }
};

TEST_F(PostscriptPicture, ShadedTrianglesWithALabel) {
    prm::psmode = 0;
    const std::string printed = store_test::run("psout tri x \"a(b)\"");
    EXPECT_NE(printed.find("PostScript written to file `tri.eps'."), std::string::npos) << printed;
    const std::string eps = read_text("tri.eps");
    // Searching backwards from position 0 finds the text only at the very start, so this tests the
    // first line of the file.
    EXPECT_EQ(eps.rfind("%!PS-Adobe-2.0 EPSF-2.0\n", 0), 0u);
    EXPECT_NE(eps.find("%%BoundingBox: 36 126 576 666\n"), std::string::npos);
    // The label's own brackets arrive escaped, so it stays one PostScript string.
    EXPECT_NE(eps.find("/PrintText\n{0 0 moveto (a\\(b\\)) show grestore} def"), std::string::npos);
    EXPECT_NE(eps.find(" S0\n"), std::string::npos);
    EXPECT_NE(eps.find("% new method\n"), std::string::npos);
    prm::psmode = 40;
}

TEST_F(PostscriptPicture, PassesThatDisagreeEndThePictureNotTheProgram) {
    // One more quad, facing the viewer, on the recording pass only.
    frame_start_listeners().enter("extra quad", [] {
        if (exports::ps_state.pass != 1) return;
        for (int i = 0; i < 4; i++) {
            // The two bits of i give the corners (0,0), (1,0), (0,1), (1,1), a unit square in the
            // plane z = 0.
            render::quad_corners[i] = Point{(double)(i & 1), (double)(i >> 1), 0};
            render::quad_normals[i] = Point{0, 0, 1};
        }
        hook_end_quads();
    });
    prm::psmode = 0;
    // psout switches the drawing set while it works, and a picture given up half-way must still
    // put the old one back.
    const std::string saved_set = render::drawing_function_name;
    ::testing::internal::CaptureStderr();
    const std::string printed = store_test::run("psout changed");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("number of fragments different from maximum index"), std::string::npos);
    EXPECT_EQ(printed.find("PostScript written"), std::string::npos) << printed;
    EXPECT_EQ(std::string(render::drawing_function_name), saved_set);
    // The fragments of the abandoned picture are dropped, so the next psout starts from none.
    EXPECT_TRUE(exports::ps_state.fragments.empty());
    // The next picture is whole again.
    frame_start_listeners().remove("extra quad");
    EXPECT_NE(store_test::run("psout again").find("PostScript written"), std::string::npos);
    prm::psmode = 40;
}

TEST_F(PostscriptPicture, AMissingPrologIsReportedAndNotAWrittenPicture) {
    // The fixture puts the real resource folder back.
    core::resource_folder = folder.path().string();  // no ps folder here
    const std::string printed = store_test::run("psout strings");
    EXPECT_NE(printed.find("can't find file ps/stringto.ps"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("PostScript written"), std::string::npos);
}

TEST_F(PostscriptPicture, AnUnreadableTextureFallsBackToFlatPatches) {
    prm::psmode = 30;
    store_test::run("psoption texture missing.pgm");
    const std::string printed = store_test::run("psout tex");
    EXPECT_NE(printed.find("Can't open texture file."), std::string::npos) << printed;
    // The fallback changes the setting itself, not just this picture, so later pictures would be
    // flat patches too.
    EXPECT_EQ(prm::psmode, 1);
    const std::string eps = read_text("tex.eps");
    EXPECT_NE(eps.find("/Patch0 {Patch} def"), std::string::npos);
    EXPECT_NE(eps.find(" Patch0\n"), std::string::npos);
    prm::psmode = 40;
}

TEST_F(PostscriptPicture, NothingToDrawOrNoWayToWrite) {
    store_test::fresh_store(400, 20);
    EXPECT_EQ(store_test::run("psout empty"), "nothing to output\n");
    EXPECT_FALSE(std::filesystem::exists("empty.eps"));
    store_test::add_component(store_test::circle(10, 2.0), true);
    // The phantom's extent counts in place of the ring's, so x and y both run from 0 to 0.
    store_test::run("psoption phantom 0 0 0 0");
    const std::string printed = store_test::run("psout flat");
    EXPECT_NE(printed.find("x or y range is zero."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("PostScript written"), std::string::npos);
}

size_t count_of(const std::string& text, const std::string& word) {
    size_t n = 0;
    // The search restarts one character after a hit. The words counted below start with a blank
    // and end with a newline, so they match uses and not definitions such as "/bd0 {bd} def".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
    return n;
}

// Ring of 10 beads of radius 2: edges of 1.236, less 0.8 x bradius (0.144) under the far
// bead when beads are drawn. A cylinder becomes 2^k pieces, the first (cc) at its far end.
TEST_F(PostscriptPicture, BeadsAndCylinderPieces) {
    struct Case {
        unsigned int layers;
        const char* command;
        size_t beads, first_pieces, further_pieces;
    };
    // A cylinder is halved until its pieces are within the limit. At 0.2, 1.092 goes to 0.546,
    // 0.273 and 0.137: 8 pieces, one cc and seven uc, so ten cylinders give 10 and 70. At 0.3 two
    // halvings are enough, which gives 10 and 30.
    const Case cases[] = {
        {kDrawPlainCylinders | kDrawBeads, "psout bc", 10, 10, 70},      // 1.092 -> 0.137: 8 pieces
        {kDrawPlainCylinders | kDrawBeads, "psout bc 2", 10, 10, 0},     // shorter than the limit
        {kDrawPlainCylinders | kDrawBeads, "psout bc 0.3", 10, 10, 30},  // 1.092 -> 0.273: 4 pieces
        {kDrawBeads, "psout bc 0.2", 10, 0, 0},
        {kDrawPlainCylinders, "psout bc", 0, 10, 70},  // 1.236 -> 0.1545, not pulled back
    };
    for (const Case& c : cases) {
        render::knot_drawing_mode = c.layers;
        const std::string printed = store_test::run(c.command);
        // The message lacks the word "file" that the tube pictures print.
        EXPECT_NE(printed.find("PostScript written to `bc.eps'."), std::string::npos) << printed;
        const std::string eps = read_text("bc.eps");
        EXPECT_EQ(count_of(eps, " bd0\n"), c.beads) << c.command;
        EXPECT_EQ(count_of(eps, " cc0\n"), c.first_pieces) << c.command;
        EXPECT_EQ(count_of(eps, " uc0\n"), c.further_pieces) << c.command;
        EXPECT_EQ(count_of(eps, "/bd0 {bd} def"), c.layers == kDrawPlainCylinders ? 0u : 1u) << c.command;
        EXPECT_NE(eps.find("grestore showpage\n"), std::string::npos);
    }
    // The fourth row names 0.2, so the fifth, which names no limit, works with 0.2 as well.
    EXPECT_EQ(prm::pssdl, 0.2);
    // an open chain of 5 beads: 5 beads and 4 cylinders
    store_test::fresh_store(400, 20);
    // No edge closes the chain. The longest edge is the last, 1.118, which is under the limit of
    // 2, so each cylinder stays whole and is written as one cc.
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0.5, 0}}, false);
    render::knot_drawing_mode = kDrawPlainCylinders | kDrawBeads;
    store_test::run("psout open 2");
    const std::string eps = read_text("open.eps");
    EXPECT_EQ(count_of(eps, " bd0\n"), 5u);
    EXPECT_EQ(count_of(eps, " cc0\n"), 4u);
    prm::pssdl = 0.2;
}

TEST_F(PostscriptPicture, BeadsAndCylindersRefuseABadLimitBeforeAnyFile) {
    render::knot_drawing_mode = kDrawPlainCylinders | kDrawBeads;
    for (const char* command : {"psout none -1", "psout none 0"}) {
        EXPECT_EQ(store_test::run(command), " *** bad value for subdivision limit\n") << command;
        EXPECT_FALSE(std::filesystem::exists("none.eps"));
        // A refused limit must not be stored, or later pictures would use it.
        EXPECT_EQ(prm::pssdl, 0.2);
    }
    // so small a limit would make millions of pieces: refused, no file
    const std::string printed = store_test::run("psout none 0.000000001");
    // The value is positive and passes the first check, but halving 1.092 down to it takes 31
    // steps, or 2^31 pieces for one cylinder; the count is what refuses it.
    EXPECT_NE(printed.find("too many pieces"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists("none.eps"));
    prm::pssdl = 0.2;
}

TEST_F(PostscriptPicture, TheTemplateIsCopiedPerComponent) {
    store_test::add_component(store_test::circle(8, 1.0, 0.0, 5.0), true);
    model::component_table[1].rgb[0] = 0.25, model::component_table[1].rgb[1] = 0.5,
    model::component_table[1].rgb[2] = 1;
    render::knot_drawing_mode = kDrawPlainCylinders | kDrawBeads;
    // In this mode the component's own rgb reaches the file, which the colour line below depends
    // on.
    prm::ccmode = 4;
    store_test::run("psout tmpl");
    prm::ccmode = 2;
    const std::string eps = read_text("tmpl.eps");
    EXPECT_NE(eps.find("/bd0 {"), std::string::npos);
    EXPECT_NE(eps.find("/uc1 {"), std::string::npos);
    EXPECT_NE(eps.find("0.250000 0.500000 1.000000 setrgbcolor\n"), std::string::npos);
    // The template's placeholder words must all have been replaced in both copies.
    EXPECT_EQ(eps.find("COMP"), std::string::npos);
    EXPECT_EQ(eps.find("WHITE"), std::string::npos);
    // A definition alone would not show that the copy is used; this line is a bead of component 1
    // calling it.
    EXPECT_NE(eps.find(" bd1\n"), std::string::npos);
}

// A shown spin plane sends the picture the older way; its corners are defined first
// (their depth keys lie below every level), in the view frame.
TEST_F(PostscriptPicture, TheSpinPlaneCorners) {
    const int saved_mask = render::show_mask;
    render::show_mask |= show_bit::kShowSpin;
    exports::spin_plane_geometry = [](Point* c, Point* n, Point* a) {
        *c = Point{1, 2, 0}, *n = Point{1, 0, 0}, *a = Point{0, 1, 0};
        return true;
    };
    prm::p4dw = 0.5;
    const std::string printed = store_test::run("psout spin");
    // The hook is cleared before the checks, because the ASSERT below can leave the test early and
    // the pointer is global.
    exports::spin_plane_geometry = nullptr;
    render::show_mask = saved_mask;
    EXPECT_NE(printed.find("reverting to old method"), std::string::npos) << printed;
    const std::string eps = read_text("spin.eps");
    const size_t data = eps.find("% Begin data\n\n");
    ASSERT_NE(data, std::string::npos);
    // The marker and its blank line are 14 characters, so the corners must follow at once. With
    // p4dw 0.5, corner 0 is (1, 2) + 0.5 x (1, 0) = (1.5, 2) and corner 3 is (1, 2) - 0.5 x (0, 1)
    // = (1, 1.5).
    EXPECT_EQ(eps.find("/SpinPlane0x 1.500000 def\n/SpinPlane0y 2.000000 def\n", data), data + 14) << eps;
    EXPECT_NE(eps.find("/SpinPlane3x 1.000000 def\n/SpinPlane3y 1.500000 def\n"), std::string::npos);
    EXPECT_LT(eps.find("/SpinPlane3y"), eps.find("% z=-10"));
}

// The older method: fragments through a scratch file; without sorting the level markers
// come first; the scratch files go; a broken surface is drawn through its own set and
// the drawing set is put back.
TEST_F(PostscriptPicture, TheOlderMethodThroughItsScratchFile) {
    const std::string saved_set = render::drawing_function_name;
    const std::string scratch = core::scratch_folder;
    // Scratch files go into the test's own folder, where the loop at the end can count any that
    // are left.
    core::scratch_folder = folder.string();
    prm::psmode = 1;
    std::string printed = store_test::run("psout pic br");
    EXPECT_NE(printed.find("reverting to old method for PostScript output\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Drawing as a broken surface.\n"), std::string::npos);
    EXPECT_NE(printed.find("PostScript written to file `pic.eps'."), std::string::npos);
    EXPECT_EQ(std::string(render::drawing_function_name), saved_set);
    std::string eps = read_text("pic.eps");
    EXPECT_EQ(eps.find("% new method"), std::string::npos);
    EXPECT_NE(eps.find("% broff = "), std::string::npos);
    EXPECT_NE(eps.find(" Patch0\n"), std::string::npos);
    // sorted far to near: the level markers in order around the patches
    EXPECT_LT(eps.find("% z=-10\n"), eps.find("% z=10\n"));

    prm::psold = 1, prm::pssort = 0;
    printed = store_test::run("psout unsorted");
    eps = read_text("unsorted.eps");
    const size_t data = eps.find("% Begin data");
    // Unsorted, even the last level marker comes before the first patch. The search starts at the
    // data so that nothing in the prolog can match.
    EXPECT_LT(eps.find("% z=10\n", data), eps.find(" Patch0\n", data));
    // shaded quads keep their shades and their component through the raw lines
    prm::psmode = 0, prm::pssort = 1, prm::psxing = 1;
    printed = store_test::run("psout shaded");
    eps = read_text("shaded.eps");
    // The whole tube is 10 x 3 x 12 = 360 shaded pieces, of which 180 are written.
    EXPECT_EQ(count_of(eps, " S0\n"), 10u * 3 * 12 / 2) << "the half facing the viewer";
    // With psxing set, a crossing only removes its five operands, which keeps the PostScript stack
    // balanced while nothing is drawn.
    EXPECT_NE(eps.find("/crossing {pop pop pop pop pop} def"), std::string::npos);
    prm::psold = 0, prm::psxing = 0, prm::psmode = 40;
    // the spun surface alone sends no quad here: nothing measured, nothing written
    render::knot_drawing_mode = kDrawFourDScene;
    printed = store_test::run("psout spun");
    render::knot_drawing_mode = kDrawSmoothTubes;
    EXPECT_NE(printed.find("reverting to old method"), std::string::npos) << printed;
    EXPECT_NE(printed.find("x or y range is zero."), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists("spun.eps"));
    size_t left = 0;
    // Adding the comparison counts the names that begin with PX.
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        left += e.path().filename().string().rfind("PX", 0) == 0;
    EXPECT_EQ(left, 0u) << "scratch files left";
    core::scratch_folder = scratch;
}

}  // namespace

namespace {

TEST_F(Postscript, PhantomExtentFromTheLinkAndMargins) {
    store_test::add_component({{-3, -2, 0}, {3, -2, 0}, {3, 2, 0}, {-3, 2, 0}}, true);
    // The link spans -3 to 3 and -2 to 2, and the single number is a margin added on all four
    // sides, giving -4 -3 4 3.
    EXPECT_EQ(store_test::run("psoption phantom 1"),
              "phantom knot enabled with extent: -4.000000 -3.000000 4.000000 3.000000\n");
    EXPECT_EQ(store_test::run("psoption phantom none"), "phantom knot disabled\n");
    EXPECT_FALSE(exports::ps_options.has_phantom);
}

TEST_F(Postscript, BackgroundLinesAreSwitchedByComments) {
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    store_test::run("psoption fancy draw 2");
    std::string text = text_written_by(write_background);
    EXPECT_NE(text.find("0.000000 0.000000 toPS moveto\n1.000000 0.000000 toPS lineto\n"), std::string::npos);
    // The condition accepts two spellings. If the text with doubled percent signs is absent, the
    // one with single signs is searched for; if it is present, 0 stands for found. Either way the
    // fill lines must be there as PostScript comments, which draw 6 below turns into live code.
    EXPECT_NE(text.find("%% gsave\n  1.000000 0.000000 0.000000 setrgbcolor fill\n%% grestore\n") ==
                      std::string::npos
                  ? text.find("% gsave\n  1.000000 0.000000 0.000000 setrgbcolor fill\n% grestore\n")
                  : 0,
              std::string::npos)
        << text;
    EXPECT_NE(text.find("% 0.000000 1.000000 0.000000 setrgbcolor eofill\n"), std::string::npos) << text;
    store_test::run("psoption fancy draw 6");
    text = text_written_by(write_background);
    EXPECT_NE(
        text.find("  gsave\n  1.000000 0.000000 0.000000 setrgbcolor fill\n  grestore\n  0.000000 1.000000"),
        std::string::npos)
        << text;
}

TEST_F(Postscript, FrameCircleIsBlackAndThinUntilSet) {
    store_test::add_component(store_test::circle(10, 2.0), true);
    store_test::run("psoption frame circle");
    auto frame = [](FILE* f) { write_clip_path(f, kFrameIndex); };
    std::string text = text_written_by(frame);
    EXPECT_NE(text.find("0.000000 psScale mul setlinewidth 0.000000 0.000000 0.000000 setrgbcolor"),
              std::string::npos)
        << text;
    // Without a factor the circle takes the ring's own radius, 2.
    EXPECT_NE(text.find("0.000000 0.000000 toPS 2.000000 psScale mul 0 360 arc\n"), std::string::npos)
        << text;
    store_test::run("psoption frame linewidth 0.5");
    store_test::run("psoption frame colour 1 0 0");
    text = text_written_by(frame);
    // Width and colour were set by separate commands, and the second must not reset the first.
    EXPECT_NE(text.find("0.500000 psScale mul setlinewidth 1.000000 0.000000 0.000000 setrgbcolor"),
              std::string::npos)
        << text;
    // Only the frame was set, so the clip path writes nothing at all.
    EXPECT_EQ(text_written_by([](FILE* f) { write_clip_path(f, kClipIndex); }), "");
}

}  // namespace

// `pspattern`: set (any prefix) makes the grid of zeros, pass (any prefix) stops before
// the listing, any other word lists the grid; no word is refused.
TEST_F(Postscript, PatternWords) {
    const int saved_columns = prm::psM, saved_rows = prm::psN;
    prm::psM = 2;
    prm::psN = 1;
    // psN counts the rows and psM the columns, so the text says 1 by 2 and the listing has one row
    // of two zeros.
    const std::string made = "Input pattern 1 by 2:\n *** Not implemented yet, filling with zeros.\n";
    const std::string listing = "\nPatch Pattern:  \n     row 1:    0   0\n\n";
    struct Case {
        const char* line;
        std::string printed;
    } cases[] = {
        {"pspattern", " *** Needs an argument.\n"},
        {"pspattern set", made + listing},
        {"pspattern pass", ""},
        {"pspattern pa", ""},
        {"pspattern list", listing},
        {"pspattern s", made + listing},
        {"pspattern seta", listing},  // no prefix of set: only the listing
    };
    // The cases share one grid and run in order: "list" shows zeros because an earlier "set" made
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(store_test::run(c.line), c.printed);
    }
    // The fixture does not restore the grid size, so it is put back here.
    prm::psM = saved_columns;
    prm::psN = saved_rows;
}
