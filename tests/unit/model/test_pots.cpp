// The pot joiner: arcs chained through named pots into closed components, by explicit
// names (the `pot` command), as a ring and on the integer grid (the `join` command).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot.h"
#include "model/pots.h"
#include "model/snapshots.h"
#include "store_test_support.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using store_test::add_component;
using store_test::consistent;
using store_test::output_of;
using store_test::run;
using Points = std::vector<Point>;

namespace {

// Three places and the arcs between them: P -> Q -> R -> P.
const Points kArcPQ = {{0, 0, 0}, {1, -1, 0}, {3, -1, 0}, {4, 0, 0}};
// Each arc starts on exactly the point where the arc before it ends, and the last one returns to
// the first point of kArcPQ. The tests compare coordinates exactly, so moving one end here means
// moving its partner too.
const Points kArcQR = {{4, 0, 0}, {4, 2, 0}, {2, 3, 0}};
const Points kArcRP = {{2, 3, 0}, {0, 2, 0}, {0, 0, 0}};

// Concatenates without dropping repeated points: the three arcs above give 4 + 3 + 3 = 10 beads,
// with P, Q and R each present twice.
Points joined(std::initializer_list<Points> arcs) {
    Points all;
    for (const Points& a : arcs) all.insert(all.end(), a.begin(), a.end());
    return all;
}

Points reversed(Points p) { return Points(p.rbegin(), p.rend()); }

// A knot of open filaments made from the point lists.
Knot knot_of(const std::vector<Points>& arcs) {
    Knot k;
    // The false asks for an open filament; a closed one would have no two separate ends to put
    // into pots.
    for (const Points& a : arcs) k.filaments.push_back(construct_filament_from_points(a, false));
    return k;
}

Points component_points(int c) {
    Points p;
    // last_bead is inclusive, so a component with first_bead 4 and last_bead 6 gives three points.
    // They come back in stored order, which lets the tests check direction and starting point as
    // well.
    for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++)
        p.push_back(model::bead_positions[b]);
    return p;
}

::testing::AssertionResult closed_component_is(int c, const Points& expected) {
    // This must come first, because a component number past the count would make the next line
    // read a table entry that does not belong to the scene.
    if (c >= model::component_count) return ::testing::AssertionFailure() << "no component " << c;
    if (!model::component_table[c].closed)
        return ::testing::AssertionFailure() << "component " << c << " is open";
    // The sizes are compared before the points so that the loop can index both lists with one
    // counter. A component that holds the right cycle but starts at another bead, or runs the
    // other way, counts as a mismatch.
    const Points got = component_points(c);
    if (got.size() != expected.size())
        return ::testing::AssertionFailure()
               << "component " << c << " has " << got.size() << " beads, expected " << expected.size();
    for (size_t k = 0; k < got.size(); k++)
        if (got[k].x != expected[k].x || got[k].y != expected[k].y || got[k].z != expected[k].z)
            return ::testing::AssertionFailure() << "bead " << k << " of component " << c << " is ("
                                                 << got[k].x << ", " << got[k].y << ", " << got[k].z << ")";
    return ::testing::AssertionSuccess();
}

// Makes the scene exactly these open components.
void set_scene(const std::vector<Points>& arcs) {
    // Both counts go to zero before anything is added, so the first arc becomes component 0 and
    // leftovers from an earlier step cannot be joined with it.
    model::bead_count = 0;
    model::component_count = 0;
    for (const Points& a : arcs) add_component(a, false);
}

// What a user does between the "add" steps: brings the next arc into the scene and names its ends.
std::string add_arc(const Points& arc, const char* from, const char* to) {
    // Replaces the whole scene, so each "pot add" sees one arc only. What links the arcs is the
    // pot table, which keeps its entries from one call to the next.
    set_scene({arc});
    return run(std::string("pot add ") + from + " " + to);
}

class PotTest : public ::testing::Test {
  protected:
    // Some tests also call this by hand at the top of a loop, so it has to bring back the full
    // starting state and not rely on running once per test.
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        prm::silent = 0;
        core::secure_mode = 0;
        // a fresh program: nothing registered, no result, no trace, no dump armed
        model::pot_table.clear();
        // With no result present, a test can check that finishing works without a "pot init"
        // before it.
        model::pot_result_knot.reset();
        model::pot_points.clear();
        model::pot_verbose = false;
        model::pot_dump_armed = false;
    }
    // Runs even when a fatal assertion ends a test early, so neither secure mode nor the trace
    // leaks into the next test.
    void TearDown() override {
        core::secure_mode = 0;
        model::pot_verbose = false;
    }
};

TEST_F(PotTest, ThreeArcsAddedOneAtATimeCloseIntoOneCycle) {
    const Points expected = joined({kArcPQ, kArcQR, kArcRP});
    struct Case {
        const char* name;
        Points third;  // the arc between R and P as the user drew it
        const char* from;
        const char* to;
    };
    // In the second case the points run from P to R and the names are swapped to match. The join
    // has to turn that arc round to go on from R, so both cases must end in the same ten beads.
    const Case cases[] = {{"third arc forwards", kArcRP, "R", "P"},
                          {"third arc drawn backwards", reversed(kArcRP), "P", "R"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture does this once per test, not per case; without it the second case would
        // start with the first one's scene.
        SetUp();
        run("pot init");
        add_arc(kArcPQ, "P", "Q");
        add_arc(kArcQR, "Q", "R");
        add_arc(c.third, c.from, c.to);
        run("pot finish");
        // Fatal on purpose: the checks below are about component 0 and mean little if the join did
        // not leave exactly one.
        ASSERT_EQ(model::component_count, 1);
        // the walk starts at P, the first pot made; every junction point comes twice
        EXPECT_TRUE(closed_component_is(0, expected));
        EXPECT_TRUE(consistent());
        EXPECT_TRUE(model::pot_table.empty());
    }
}

TEST_F(PotTest, EveryArcOfATwoArcCycleIsUsedOnce) {
    // Both arcs lie between the same two pots, so the pots alone cannot tell the walk which arc it
    // has already used. Taking one arc twice would also give six beads, but not these six.
    const Points there = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    const Points back = {{2, 0, 0}, {1, -1, 0}, {0, 0, 0}};
    // explicit names: P -> Q, then Q -> P
    run("pot init");
    add_arc(there, "P", "Q");
    add_arc(back, "Q", "P");
    run("pot finish");
    ASSERT_EQ(model::component_count, 1);
    EXPECT_TRUE(closed_component_is(0, joined({there, back})));

    // the ring form on two components
    set_scene({there, back});
    // The ring form needs no names: the end of each component goes to the start of the next one,
    // and the last goes back to the first.
    run("join test");
    ASSERT_EQ(model::component_count, 1);
    EXPECT_TRUE(closed_component_is(0, joined({there, back})));

    // the grid form: both ends of both arcs round to the lattice points 0:0:0 and 4:0:0
    const Points a = {{0.1, 0.2, 0}, {2, 1, 0}, {3.9, 0, 0.3}};
    // The start rounds to 4:0:0 and the end to 0:0:0, matching the ends of the first arc. Rounding
    // serves only to pair the ends: the beads expected below keep their unrounded coordinates.
    const Points b = {{4.2, -0.1, 0}, {2, -1, 0}, {0.3, -0.2, 0.1}};
    set_scene({a, b});
    run("join grid");
    ASSERT_EQ(model::component_count, 1);
    EXPECT_TRUE(closed_component_is(0, joined({a, b})));
    EXPECT_TRUE(consistent());
}

TEST_F(PotTest, RingJoinsComponentsInOrderAndClosesASingleOne) {
    // No two ends coincide here, which shows that the ring goes by component order and not by
    // distance.
    const Points a = {{0, 0, 0}, {1, 0, 0}}, b = {{2, 0, 0}, {2, 1, 0}}, c = {{1, 2, 0}, {0, 1, 0}};
    set_scene({a, b, c});
    model::user_activity_seen = 1;
    run("join test");
    ASSERT_EQ(model::component_count, 1);
    EXPECT_TRUE(closed_component_is(0, joined({a, b, c})));
    EXPECT_EQ(model::snapshot_map.count("undo0"), 1u) << "join takes an undo point first";

    // A single arc is closed onto itself: the same four beads stay in the same order and only the
    // closed flag changes.
    set_scene({kArcPQ});
    run("join test");
    ASSERT_EQ(model::component_count, 1);
    EXPECT_TRUE(closed_component_is(0, kArcPQ));
    EXPECT_TRUE(consistent());
}

TEST_F(PotTest, SeparateCyclesGiveComponentsInTheOrderOfTheirFirstPots) {
    const Points x = {{10, 0, 0}, {11, 1, 0}, {12, 0, 0}}, y = {{12, 0, 0}, {11, -1, 0}, {10, 0, 0}};
    // The two cycles are added interleaved, so the pots are made in the order P, Q, X, Y, R. P
    // comes before X, so the ten-bead cycle is component 0 and the six-bead one component 1,
    // although the last arc of the first cycle is added last.
    run("pot init");
    add_arc(kArcPQ, "P", "Q");
    add_arc(x, "X", "Y");
    add_arc(kArcQR, "Q", "R");
    add_arc(y, "Y", "X");
    add_arc(kArcRP, "R", "P");
    run("pot finish");
    ASSERT_EQ(model::component_count, 2);
    EXPECT_TRUE(closed_component_is(0, joined({kArcPQ, kArcQR, kArcRP})));
    EXPECT_TRUE(closed_component_is(1, joined({x, y})));
    EXPECT_TRUE(consistent());
}

TEST_F(PotTest, EndsThatDoNotMeetLeaveEverythingAsItWas) {
    // explicit names: a pot with three ends
    run("pot init");
    add_arc(kArcPQ, "P", "Q");
    add_arc(kArcQR, "Q", "R");
    add_arc(kArcRP, "R", "P");
    // This arc gives P a third end, after the start of the first arc and the end of the third, and
    // leaves S with only one. A pot needs exactly two ends for the walk to have one way in and one
    // way out.
    add_arc({{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}}, "P", "S");
    const auto before = store_test::StoreState::take();
    // The second attempt shows that a refused finish leaves the pot table usable: the same message
    // must come again, with four pots and none of them marked done.
    for (int attempt = 0; attempt < 2; attempt++) {
        SCOPED_TRACE(attempt == 0 ? "first finish" : "repeated finish");
        const std::string out = run("pot finish");
        EXPECT_NE(out.find("bad sizes! 3 3  P\n0: "), std::string::npos) << out;
        EXPECT_NE(out.find("\n2: "), std::string::npos) << out;
        EXPECT_NE(out.find(" *** bad sizes!!\n"), std::string::npos) << out;
        EXPECT_TRUE(before.same_as_now());
        EXPECT_EQ(model::pot_table.size(), 4u);
        for (const Pot& p : model::pot_table) EXPECT_FALSE(p.done) << p.name;
    }

    // the grid form: ends at 0.4 and 0.6 round to different lattice points
    model::pot_verbose = false;
    // 0.4 becomes 0:0:0 and 0.6 becomes 1:0:0, so each of those pots holds a single end, while
    // 5:0:0 correctly holds two.
    set_scene({{{0.4, 0, 0}, {2, 2, 0}, {5, 0, 0}}, {{5, 0, 0}, {2, -2, 0}, {0.6, 0, 0}}});
    const auto scene = store_test::StoreState::take();
    const std::string out = run("join grid");
    // The 23 characters are the first line with its newline plus the 0 that starts the listing.
    // Comparing from position 0 also shows that nothing is printed before the message.
    EXPECT_EQ(out.substr(0, 23), "bad sizes! 1 1  0:0:0\n0") << out;
    EXPECT_NE(out.find(" *** bad sizes!!\n"), std::string::npos) << out;
    EXPECT_TRUE(scene.same_as_now());
}

TEST_F(PotTest, GridNamesEndsByRoundedCoordinatesAndRefusesWhatItCannotJoin) {
    // Only the first and last points matter for the names; the middle point 5, 5, 5 must not
    // appear in any. The start 2.6, -0.7, 0.2 becomes 3:-1:0.
    Knot k = knot_of({{{2.6, -0.7, 0.2}, {5, 5, 5}, {-2.5, 0.49, -0.5}}, {{1, 1, 1}, {2, 2, 2}}});
    EXPECT_TRUE(name_ends_by_grid(k));
    const Filament& first = k.filaments.front();
    EXPECT_EQ(first.name, "c0");
    EXPECT_EQ(first.start_pot, "3:-1:0");
    EXPECT_EQ(first.end_pot, "-3:0:-1");  // halves round away from zero
    EXPECT_EQ(k.filaments.back().name, "c1");
    EXPECT_EQ(model::pot_table.size(), 4u);
    // Naming the ends makes the pots but does not yet put filaments into them.
    for (const Pot& p : model::pot_table) EXPECT_TRUE(p.filaments.empty());

    set_scene({kArcPQ});
    const auto scene = store_test::StoreState::take();

    Knot single = knot_of({kArcPQ});
    // A lone filament is refused without a message, and the four pots left by the naming step
    // above are gone afterwards.
    EXPECT_EQ(output_of([&] { EXPECT_FALSE(build_pots_from_knot(single)); }), "");
    EXPECT_TRUE(model::pot_table.empty());

    // a closed filament has both ends at one point
    Knot with_closed = knot_of({kArcPQ});
    with_closed.filaments.push_back(construct_filament_from_points({{7, 7, 0}, {8, 7, 0}, {8, 8, 0}}, true));
    const std::string out = output_of([&] { EXPECT_FALSE(build_pots_from_knot(with_closed)); });
    EXPECT_EQ(out, " *** endpoints in same pot\n\n\n *** endpoints in same pot!\n");
    // The open arc is registered first and makes 0:0:0 and 4:0:0. The closed filament is then
    // refused without adding a pot of its own.
    EXPECT_EQ(model::pot_table.size(), 2u) << "the pots of the arc before it stay";
    EXPECT_TRUE(scene.same_as_now());
}

TEST_F(PotTest, TheResultNeedsFourBeads) {
    struct Case {
        const char* name;
        Points arc;
        bool replaced;
        const char* notice;  // what standard output must hold besides the trace
    };
    const Case cases[] = {
        {"four beads", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, ""},
        {"three beads", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, ""},
        {"two beads", {{0, 0, 0}, {1, 0, 0}}, false, "\n\nnot enough points!!\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own empty pot table and result, as a bead kept from the case before
        // could lift a short arc over the limit.
        SetUp();
        set_scene({c.arc});
        const auto before = store_test::StoreState::take();
        Knot k;
        scene_to_knot(k);
        const std::string out = output_of([&] { EXPECT_EQ(pot_ring_filaments(k), c.replaced); });
        // The trace setting is global, and after the last case no further SetUp runs before the
        // "pot init" and "pot finish" output is compared in full.
        model::pot_verbose = false;
        if (c.replaced) {
            EXPECT_TRUE(closed_component_is(0, c.arc));
        } else {
            // An empty notice is found in every string, so for three beads this line asks for
            // nothing and the check on the tail below does the work.
            EXPECT_NE(out.find(c.notice), std::string::npos) << out;
            // 54 is the length of the expected tail: 9 for the pot count and its blank line, 23
            // for the first message and 22 for the second, which lacks the leading space. Changing
            // the text means changing this number.
            EXPECT_EQ(out.substr(out.size() - 54),
                      "0 pots:\n\n *** less than 4 beads\n*** less than 4 beads\n")
                << out;
            EXPECT_TRUE(before.same_as_now());
        }
    }

    // "finish" right after "init": no pots, so nothing to give
    set_scene({kArcPQ});
    const auto scene = store_test::StoreState::take();
    const std::string out = run("pot init") + run("pot finish");
    EXPECT_EQ(out, "potInit\npotFinish\n *** less than 4 beads\n*** less than 4 beads\n");
    EXPECT_TRUE(scene.same_as_now());
}

TEST_F(PotTest, ResultIsMadeWhenNeededAndHandedOverOnce) {
    // no "init" since the start: the walk makes its own result
    add_arc(kArcPQ, "P", "Q");
    add_arc(kArcQR, "Q", "R");
    add_arc(kArcRP, "R", "P");
    run("pot finish");
    ASSERT_EQ(model::component_count, 1);
    EXPECT_TRUE(closed_component_is(0, joined({kArcPQ, kArcQR, kArcRP})));

    // the user goes on with another link; a second "finish" must not bring the old one back
    set_scene({{{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}}});
    const auto after = store_test::StoreState::take();
    // The scene now holds four beads, enough for a result, yet finish must still report too few:
    // it counts what the pots give and not what is in the scene.
    const std::string out = run("pot finish");
    EXPECT_NE(out.find(" *** less than 4 beads\n"), std::string::npos) << out;
    EXPECT_TRUE(after.same_as_now());
}

TEST_F(PotTest, VerboseTraceOfATwoArcCycle) {
    Knot k1 = knot_of({{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}});
    Knot k2 = knot_of({{{2, 0, 0}, {1, -1, 0}, {0, 0, 0}}});
    // The trace prints filament names, so they are set by hand to make the expected text
    // predictable.
    k1.filaments.front().name = "a";
    k2.filaments.front().name = "b";
    model::pot_verbose = true;
    const std::string out = output_of([&] {
        potAdd(k1, "P", "Q");
        potAdd(k2, "Q", "P");
        EXPECT_TRUE(potFinish());
    });
    // At pot P filament a starts and b ends, so the walk leaves along a; at Q the roles are
    // swapped and b leads back to P, closing the component after two arcs. The text is compared
    // whole, double spaces and blank lines included.
    const char* expected =
        "potAdd P Q\ncreating pot P\ncreating pot Q\npotAdd Q P\npotFinish\n"
        "pot P: start of a  `P'end of b  `P'\n"
        "pot Q: end of a  `Q'start of b  `Q'\n"
        "starting with pot P\n"
        "\n\nprocessing pot P 0\ncurrentPot is P 1\n"
        "filament 0 (a) in pots P and Q\nfilament 1 (b) in pots Q and P\n"
        "second not done Q\n"
        "component 0, arc 1, moving from P to Q, 0\n"
        "\nbegin\nfilament a isStart 1\nfilament b isStart 0\n\nend\nfilament a isStart 0\nfilament b "
        "isStart 1\n\n"
        "adding filament a unchanged\n"
        "\n\nprocessing pot Q 0\ncurrentPot is Q 1\n"
        "filament 0 (a) in pots P and Q\nfilament 1 (b) in pots Q and P\n"
        "component 0, arc 2, moving from Q to P, 0\n"
        "\nbegin\nfilament a isStart 0\nfilament b isStart 1\n\nend\nfilament a isStart 1\nfilament b "
        "isStart 0\n\n"
        "adding filament b unchanged\n"
        "2 pots before\ndeleting: P  Q  \n0 pots after\n"
        "0 pots:\n\n";
    EXPECT_EQ(out, expected);
}

// The dump writes into a fresh working folder.
class PotDumpTest : public PotTest {
  protected:
    void SetUp() override {
        PotTest::SetUp();
        // The old values are saved before the fatal check on the folder, because TearDown runs
        // even if that check fails and would otherwise restore empty ones.
        saved_cwd = fs::current_path();
        saved_write = core::write_path;
        saved_temp = core::temporary_location;
        dir = folder.path();
        ASSERT_FALSE(dir.empty());
        fs::current_path(dir);
        // With the working folder changed and "." as the only write path, the dump lands where the
        // tests look for it by bare file name.
        core::write_path = {"."};
        core::temporary_location.clear();
        prm::noclobber = 0;
    }
    void TearDown() override {
        // The process leaves the folder here, while the folder member still exists; that member is
        // destroyed only with the fixture, after TearDown.
        fs::current_path(saved_cwd);
        core::write_path = saved_write;
        core::temporary_location = saved_temp;
        prm::noclobber = 0;
        PotTest::TearDown();
    }
    // A missing file and an empty one both give an empty string, so tests that care about the
    // difference ask fs::exists as well.
    static std::string text_of(const char* name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Builds the text expected for one filament: a line per bead with six decimals, then a blank
    // line as separator. An arc of four beads gives five lines.
    static std::string lines(const Points& arc) {
        std::string t;
        char line[100];
        for (const Point& p : arc) {
            std::snprintf(line, sizeof line, "%f %f %f\n", p.x, p.y, p.z);
            t += line;
        }
        return t + "\n";
    }
    // Returns the output of "pot init" and "pot finish" only; what the three adds print is
    // dropped.
    std::string run_three_arc_join() {
        std::string out = run("pot init");
        add_arc(kArcPQ, "P", "Q");
        add_arc(kArcQR, "Q", "R");
        add_arc(kArcRP, "R", "P");
        return out + run("pot finish");
    }
    fs::path saved_cwd;
    TempFolder folder{"pxpots"};
    fs::path dir;
    std::vector<std::string> saved_write;
    std::string saved_temp;
};

TEST_F(PotDumpTest, CopyDumpsEveryFilamentOfEveryPotAtTheNextSoundJoin) {
    run("pot copy");
    // a table that fails the check keeps the dump for the next join
    run("pot init");
    add_arc(kArcPQ, "P", "Q");
    // One arc alone leaves P and Q with a single end each, so this finish is refused before any
    // dump is written.
    run("pot finish");
    EXPECT_FALSE(fs::exists("_tmp.txt"));

    run_three_arc_join();
    ASSERT_EQ(model::component_count, 1);
    // per pot in the order made (P, Q, R), its filaments in the order registered
    EXPECT_EQ(text_of("_tmp.txt"),
              lines(kArcPQ) + lines(kArcRP) + lines(kArcPQ) + lines(kArcQR) + lines(kArcQR) + lines(kArcRP));
    ASSERT_TRUE(fs::exists("_tmp.pxs"));
    // The second file is created along with the text dump but stays empty.
    EXPECT_EQ(fs::file_size("_tmp.pxs"), 0u);

    // Both files are removed so that their absence after the next join proves that one "pot copy"
    // serves for one dump only.
    fs::remove("_tmp.txt");
    fs::remove("_tmp.pxs");
    run_three_arc_join();
    EXPECT_EQ(model::component_count, 1);
    EXPECT_FALSE(fs::exists("_tmp.txt"));
    EXPECT_FALSE(fs::exists("_tmp.pxs"));
}

TEST_F(PotDumpTest, DumpAsksSecureModeAndKeepsExistingFilesUnderNoclobber) {
    run("pot copy");
    core::secure_mode = 1;
    std::string out = run_three_arc_join();
    EXPECT_NE(out.find(" *** not allowed in secure mode: writing the pot dump\n"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists("_tmp.txt"));
    EXPECT_EQ(model::component_count, 1) << "the join itself goes on";
    core::secure_mode = 0;

    { std::ofstream("_tmp.txt") << "mine\n"; }
    prm::noclobber = 1;
    // Arms the dump again, so that this join meets the existing file instead of passing for lack
    // of a request.
    run("pot copy");
    out = run_three_arc_join();
    EXPECT_NE(out.find("already exists"), std::string::npos) << out;
    EXPECT_EQ(text_of("_tmp.txt"), "mine\n");
    EXPECT_EQ(model::component_count, 1);
}

TEST_F(PotTest, PotWordsAreWholeWordsAndAddNeedsTwoNames) {
    set_scene({kArcPQ});
    const auto before = store_test::StoreState::take();
    EXPECT_EQ(run("pot fin"), "");
    EXPECT_EQ(run("pot"), "");
    // not a pot word: read as bead numbers (0 and 0)
    EXPECT_EQ(run("join tes"), " *** one or more bad values for bead numbers (0 and 0)\n");
    // The count of names is checked before any pot is made, so even P, which was given, does not
    // show up in the table.
    EXPECT_EQ(run("pot add P"), " *** needs more arguments\n");
    EXPECT_TRUE(model::pot_table.empty());
    EXPECT_TRUE(before.same_as_now());
}

}  // namespace
