// The measuring sub-words of the lattice front end on small knots put into the engine:
// counts and ratios, the length window, the recombination-site record file, the search
// settings, and locating conformations among equivalence classes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/home.h"
#include "lattice/bfacf_front.h"
#include "lattice/bfacf_statistics.h"
#include "lattice/eqclass.h"
#include "lattice/lattice_sites.h"
#include "lattice/news.h"
#include "lattice/recombination.h"
#include "lattice_support.h"
#include "model/store_test_support.h"
#include "temp_folder.h"
#include "test_line.h"

using namespace lattice_test;
using store_test::output_of;

namespace {

using Subword = void (*)(const CommandArgs&);

// Standard output of a sub-word given as "bfacf WORD ...".
std::string run(Subword f, std::initializer_list<const char*> words) {
    // The words include "bfacf" itself, so the sub-word sees its own name as the second word.
    // Messages starting with " *** " are compared through the same captured standard output.
    TestLine line(words);
    return output_of([&] { f(line.args()); });
}

// The sub-words keep their state in globals, so one test's knot, classes, window or record range
// would be seen by the next. TearDown puts back the globals it names; the recombination and search
// tests reset further ones in their own last lines.
struct FrontEnd : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        saved_write_path = core::write_path;
        // Guarantees at least one entry in the write path. The copy is taken before this line, so
        // TearDown restores an empty list as empty.
        if (core::write_path.empty()) core::write_path.push_back(".");
    }
    std::vector<std::string> saved_write_path;
    void TearDown() override {
        core::write_path = saved_write_path;
        lattice::clkp.reset();
        lattice::eqclass_init();
        lattice::eqclass_achiral = false;
        lattice::length_window.clear();
        lattice::length_window_index = 0;
        lattice::recombo_record_min = 0;
        lattice::recombo_record_max = 108;
        lattice::bfacf_search = false;
        lattice::bfacf_search_find_command = {};
    }
    // Replaces the knot in the engine. A failed ASSERT_TRUE returns from load only, not from the
    // test that called it.
    void load(const std::string& text) {
        lattice::clkp = knot_from_text(text);
        ASSERT_TRUE(lattice::clkp);
    }
};

TEST_F(FrontEnd, CountsAndRatiosOfTheSquareAndTheRectangle) {
    EXPECT_EQ(run(lattice::bfacf_subword_vtos, {"bfacf", "vtos"}), "0.000000\n");  // no knot
    EXPECT_EQ(run(lattice::bfacf_subword_moves, {"bfacf", "moves"}), " *** nuthin' loaded in BFACF engine\n");
    load(kSquare);
    // The last figure is the sum of the three before it, 0 + 0 + 12, and entropy prints the same
    // total. Each of the square's 4 edges has 3 perpendicular directions leading to free sites,
    // and 4 * 3 = 12.
    EXPECT_EQ(run(lattice::bfacf_subword_moves, {"bfacf", "moves"}), "0 0 12 12\n");
    EXPECT_EQ(run(lattice::bfacf_subword_moves, {"bfacf", "entropy"}), "12\n");
    // The square fills its 1 x 1 x 0 box, which has 4 lattice edges: 4 / 4 is 100 percent.
    EXPECT_EQ(run(lattice::bfacf_subword_vtos, {"bfacf", "vtos"}), "100.000000\n");
    EXPECT_EQ(run(lattice::bfacf_subword_stos, {"bfacf", "stos"}), "1.000000\n");
    EXPECT_EQ(run(lattice::bfacf_subword_nsticks, {"bfacf", "nsticks"}), "4\n");
    load(rectangle_text(3));
    // The four counts add up to the 8 edges of the rectangle, and the percentages are shares of
    // that sum: 2 / 8 = 25.0 and 4 / 8 = 50.0.
    EXPECT_EQ(run(lattice::bfacf_subword_statistics, {"bfacf", "statistics"}),
              "case 1: 2 (25.0%), case 2: 2 (25.0%), case 3: 4 (50.0%), case 4: 0 (0.0%)\n");
    // 8 edges in a 3 x 1 x 0 box of 3 + 1 + 2 * 3 = 10 lattice edges
    EXPECT_EQ(run(lattice::bfacf_subword_vtos, {"bfacf", "vtos"}), "80.000000\n");
    // Edges per straight stick: the rectangle has 8 edges in 4 sticks, so 8 / 4 = 2, where the
    // square had 4 / 4 = 1.
    EXPECT_EQ(run(lattice::bfacf_subword_stos, {"bfacf", "stos"}), "2.000000\n");
}

TEST_F(FrontEnd, LengthWindowKeepsTheMostRecentCounts) {
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "average"}),
              " *** length window not allocated\n");
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "window", "0"}),
              " *** Inappropriate length of 0 for window size\n");
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "window", "50000001"}),
              " *** Inappropriate length of 50000001 for window size\n");
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "w", "3"}),
              "Length window of size 3 allocated\n");
    // A window that is allocated but holds no counts yet averages to zero instead of giving the
    // message for a missing window. The one-letter forms of window and average are accepted too.
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "a"}), "0.000000\n");
    // The window is a ring of 3 slots: 4, 6 and 8 fill it, then 10 overwrites the 4. The listing
    // is therefore in slot order, 10 6 8, not by age, and the average is (10 + 6 + 8) / 3 = 8.
    for (int n : {4, 6, 8, 10}) lattice::bfacf_record_length_window(n);
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "show"}), "10 6 8 \n");
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "average"}), "8.000000\n");
    EXPECT_EQ(run(lattice::bfacf_subword_length, {"bfacf", "length", "saverage"}), "");
}

TEST_F(FrontEnd, RecombinationRecordCountsSitesByDistance) {
    TempFolder folder;
    const std::string path = folder.file("sites.csv");
    // Bounds given in the wrong order are swapped. The refused range after it leaves 3 to 5 in
    // force, and the reply repeats the range that holds.
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "range", "5", "3"}),
              "recording recombo sites at distances from 3 to 5\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "range", "-1", "5"}),
              " *** one or both of the values `-1' or `5' are absurd\n"
              "recording recombo sites at distances from 3 to 5\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "range", "0", "5"}),
              "recording recombo sites at distances from 0 to 5\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "close"}),
              " *** nothing open that can be closed\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "open", path.c_str()}),
              "writing recombo data to file `" + path + "'\n");
    // The range is fixed while a file is open, because the header has one column for each distance
    // from 0 to 5 and later rows must match it.
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "range", "1", "2"}),
              " *** operation not permitted whilst data recording!\n"
              "recording recombo sites at distances from 0 to 5\n");
    load(rectangle_text(3));  // one site, at distance 4
    run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats"});
    // Writing adds a row and also prints the summary. The single site at distance 4 falls within 0
    // to 5.
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "write"}),
              "0 sites < distance 0, 1 sites within range, 0 sites > distance 5\n");
    // The edge leaving (i, 0, 0) lies opposite the one leaving (i + 1, 1, 0), which are vertices i
    // and 14 - i of the 16. For i = 1 they are 12 apart one way and 4 the other, and the shorter
    // way counts.
    load(rectangle_text(7));  // five sites, at distances 4, 6, 8, 6, 4
    run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats"});
    run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "write", "seven"});
    // Nothing was counted since the last write, so this row is all zeros, which shows that writing
    // clears the counts. It is named "thing 2" because the row named "seven" did not use up a
    // number.
    run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "write"});
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "c"}),
              "closing recombo record file `" + path + "'\n");
    // Read only after the close above, so that every row has reached the file.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // In the row "seven" the two sites at distance 4 are within the range and those at 6, 8 and 6
    // lie beyond it: 0 + 2 + 3 = 5. The total is not 6, since the earlier rectangle's site was
    // cleared by its own write.
    EXPECT_EQ(text.str(),
              "ID, d < 0,  <= d <= , 5 < d, total, d = 0, d = 1, d = 2, d = 3, d = 4, d = 5\n"
              "thing 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0\n"
              "seven, 0, 2, 3, 5, 0, 0, 0, 0, 2, 0\n"
              "thing 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "stats", "bogus", "a", "b"}),
              " *** invalid usage\n");
}

TEST_F(FrontEnd, RecombinationSubwordsListSplitAndSetTheSearch) {
    load(rectangle_text(3));
    // The two points are the starts of the opposite middle edges, vertices 5 and 1 of the 8 in the
    // walk, so the site is at distance 4 both ways round.
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "list"}),
              "edge (2, 1, 0) --> (1, 0, 0) in direct direct\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "distance", "5"}),
              "5 <= arc length distance\n");
    // The site at distance 4 is below the minimum of 5 just set, so nothing is listed.
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "list"}), "");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "distance", "2", "4"}),
              "2 <= arc length distance <= 4\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "limit", "on"}),
              "recombo limiting is on\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "direct", "0"}),
              "recombo direct is off\n");
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "direct", "on"}),
              "recombo direct is on\n");
    run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "limit", "off"});
    EXPECT_EQ(run(lattice::bfacf_subword_recombo, {"bfacf", "recombo", "zzz"}), " *** unknown option\n");
    // TearDown does not touch the distance limits; left at 2 and 4 they would filter the sites of
    // later tests.
    lattice::clk_min_arc_length_distance = lattice::clk_max_arc_length_distance = 0;
}

TEST_F(FrontEnd, SearchAndTargetSettings) {
    // A value left from an earlier search, so that the check below can see that turning the search
    // on replaces it with 2000000000.
    lattice::bfacf_best_steps = 50;
    EXPECT_EQ(run(lattice::bfacf_subword_search, {"bfacf", "search", "1", "echo"}),
              "Searching for minimal step candidate is turned on.\n"
              "will execute command `echo' when new minimum found\n");
    EXPECT_TRUE(lattice::bfacf_search);
    EXPECT_EQ(lattice::bfacf_best_steps, 2000000000);
    EXPECT_EQ(lattice::bfacf_search_find_command.text, "echo");
    run(lattice::bfacf_subword_search, {"bfacf", "search"});
    EXPECT_FALSE(lattice::bfacf_search);
    EXPECT_EQ(run(lattice::bfacf_subword_ntarget, {"bfacf", "ntarget", "24"}), "targetNew set to 24\n");
    // The first word is the command for a found target, the second the one for an improvement.
    EXPECT_EQ(run(lattice::bfacf_subword_target, {"bfacf", "target", "run", "echo", "echo"}),
              "found target command set to `echo'\nfound improvement command set to `echo'\n");
    EXPECT_EQ(run(lattice::bfacf_subword_target, {"bfacf", "target", "stop", "on"}),
              "stop when target is reached is on\n");
    // The target commands and the stop flag are not among the globals TearDown resets.
    lattice::set_target_commands("", "");
    lattice::bfacf_stop_at_target = false;
}

TEST_F(FrontEnd, LocatingFindsRotatedAndReversedCopiesInOneClass) {
    EXPECT_EQ(output_of([] { lattice::eqclass_locate(true); }), " *** nothing in BFACF engine\n");
    load(news_text("EENWWS"));
    // True means that a new class was made, false that the knot was in one already. The printed
    // word is not the loaded one but a common form, the same for every turned or reversed copy
    // tried here.
    EXPECT_EQ(output_of([] { EXPECT_TRUE(lattice::eqclass_locate(true)); }),
              "DDEUUW is not found in any eq class\ncreating new eq class\n");
    load(news_text("UUNDDS"));  // the same rectangle turned and walked the other way
    EXPECT_EQ(output_of([] { EXPECT_FALSE(lattice::eqclass_locate(true)); }), "DDEUUW is in eq class #0\n");
    // a twisted loop of 8 edges and its mirror image: one class only when mirror images
    // count as one
    load(news_text("ENNWSUSD"));
    EXPECT_EQ(output_of([] { lattice::eqclass_locate(true); }),
              "DDENUSUW is not found in any eq class\ncreating new eq class\n");
    // Each letter is the opposite of the one in ENNWSUSD, which reflects the loop through the
    // origin. It makes a third class, and as numbers start at 0 its number is 2.
    load(news_text("WSSENDNU"));
    EXPECT_TRUE(lattice::eqclass_locate(true));
    EXPECT_EQ(lattice::eqclasses.back().number, 2);
    lattice::eqclass_achiral = true;
    // Empties the list of the three classes made while mirror images were kept apart. The loop is
    // then located afresh, its mirror image joins it, and one class remains.
    lattice::eqclass_init();
    load(news_text("ENNWSUSD"));
    lattice::eqclass_locate(true);
    load(news_text("WSSENDNU"));
    EXPECT_FALSE(lattice::eqclass_locate(true));
    EXPECT_EQ(lattice::eqclasses.size(), 1u);
}

}  // namespace
