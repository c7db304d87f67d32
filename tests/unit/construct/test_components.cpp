// The component commands on real links, through the interpreter: which component
// the words mean, what is printed, and that the store stays consistent.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "construct/components.h"
#include "core/output.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// Runs component commands as typed lines on a link of three components and checks both the printed
// text and the global store afterwards. The beads are numbered through the whole link: a holds
// 0-5, b 6-9 and c 10-14. Tables of cases go through check_line_cases(), which rebuilds the link
// before each line, while the other tests run their lines one after another, so there a later
// expectation depends on the earlier commands. Refusals are checked by taking a StoreState first
// and comparing it afterwards.
struct ComponentCommands : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        // a: closed 6 beads, b: open 4 beads, c: closed 5 beads
        add_component(circle(6, 2.0, 0.0), true, "a");
        add_component(line(4, 1.0, 5.0), false, "b");
        add_component(circle(5, 2.0, 9.0), true, "c");
        // a different report, so that the first one of a test is never a repeat
        output_of([] { report_message("!start of test"); });
    }
    void TearDown() override { fresh_store(); }
};

// Names in table order with a single space between them; a link without components gives an empty
// string, which is what `delete all` is compared with.
std::string names() {
    std::string s;
    for (int c = 0; c < model::component_count; c++)
        s += std::string(c ? " " : "") + model::component_table[c].name;
    return s;
}

// One digit per component in table order, so the untouched link reads 101: a and c closed, b open.
std::string closed_flags() {
    std::string s;
    for (int c = 0; c < model::component_count; c++) s += model::component_table[c].closed ? '1' : '0';
    return s;
}

// One command line on the fresh link: its output and what describe() says of the link
// afterwards.
struct LineCase {
    const char* line;
    const char* output;
    const char* after;
};

// Runs each case on the fresh link of the fixture: the output, the description, a
// consistent store, and where the description is that of the untouched link
// (untouched), a store unchanged in every part.
void check_line_cases(ComponentCommands& fixture, std::initializer_list<LineCase> cases,
                      std::string (*describe)(), const std::string& untouched) {
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Called by hand because the framework runs SetUp() once per test, and each line here
        // needs a link that the previous one has not changed.
        fixture.SetUp();
        const StoreState before = StoreState::take();
        EXPECT_EQ(run(c.line), c.output);
        EXPECT_EQ(describe(), c.after);
        EXPECT_TRUE(consistent());
        // The comparison is by text, as untouched is a std::string. It also covers accepted
        // commands that end where they began, such as `close 5`, which must then leave no trace
        // elsewhere in the store.
        if (c.after == untouched) {
            EXPECT_TRUE(before.same_as_now());
        }
    }
}

TEST_F(ComponentCommands, FindByName) {
    // Neither a valid index nor the -1 of a failed search, so the test can tell an index left
    // alone from one that was written.
    int index = 99;
    EXPECT_EQ(find_component_by_name("last", &index), ComponentLookup::selector);
    EXPECT_EQ(index, 99);
    EXPECT_EQ(find_component_by_name("b", &index), ComponentLookup::found);
    EXPECT_EQ(index, 1);
    // The lookup prints its own message, so the call is made inside output_of(), with the check on
    // its result nested in the lambda.
    EXPECT_EQ(output_of([&] { EXPECT_EQ(find_component_by_name("zz", &index), ComponentLookup::not_found); }),
              " *** no component with name `zz'\n");
    EXPECT_EQ(index, -1);
}

// A number out of range is passed over silently, as in `delete 7`, whereas an unknown name is
// reported. Selector words such as last, open and all pick components by place or state.
TEST_F(ComponentCommands, DeleteByNameNumberAndPolicy) {
    check_line_cases(*this,
                     {
                         {"delete b", "", "a c"},  // a name, though b abbreviates "bead"
                         {"del 0", "", "b c"},
                         {"dele last", "", "a b"},
                         {"delete nosuch", " *** no component with name `nosuch'\n", "a b c"},
                         {"delete 7", "", "a b c"},
                         {"delete bead", " *** missing bead number\n", "a b c"},
                         {"delete bead 4 9", " *** missing bead number\n", "a b c"},
                         {"delete", " *** needs an argument\n", "a b c"},
                         {"delete open", "", "a c"},
                         {"delete all", "", ""},
                     },
                     names, "a b c");
    // a bead deletion keeps every component's range in step
    SetUp();
    // Bead 2 belongs to a, which shrinks to 5 beads; b and c keep their sizes but start one bead
    // earlier, so b now holds beads 5 to 8.
    run("delete bead 2");
    EXPECT_EQ(component_bead_count(0), 5);
    EXPECT_EQ(component_bead_count(1), 4);
    EXPECT_EQ(model::bead_count, 14);
    run("delete bead 7");  // b has only 4 beads, fewer than dbmin + 1: refused
    EXPECT_EQ(model::bead_count, 14);
    EXPECT_TRUE(consistent());
}

// A range may run past the last component: `open 2 to 5` opens only component 2. Toggle flips the
// closed flags under either command, so both turn 101 into 010.
TEST_F(ComponentCommands, CloseAndOpen) {
    check_line_cases(
        *this,
        {
            {"close", "Component #0 is closed.  Component #1 is opened.  Component #2 is closed.  \n\n",
             "101"},
            {"open info", "close 0\nopen 1\nclose 2\n", "101"},
            {"close all", "", "111"},
            {"open 2 to 5", "", "100"},
            {"close 5", "", "101"},
            {"open toggle", "", "010"},
            {"close toggle", "", "010"},
            {"open 0 1", "", "001"},
            {"close foo", " *** unknown option `foo'\n", "101"},
            {"close 1 2 3 4", " *** unknown option `1'\n", "101"},
        },
        closed_flags, "101");
}

// Among these components a is longest, with a perimeter of 12 against about 11.8 for c, and b is
// shortest with 3 edges of length 1.
TEST_F(ComponentCommands, Keep) {
    EXPECT_EQ(run("keep"),
              "Usage:\n       keep COMPONENT_NUMBER\n       keep COMPONENT_NAME\n       keep last\n"
              "       keep longest\n       keep shortest\n");
    check_line_cases(*this,
                     {
                         {"keep 1", "", "b"},
                         {"keep c", "", "c"},
                         {"keep longest", "", "a"},
                         {"keep shortest", "", "b"},
                         {"keep last", "", "c"},
                         {"keep 3", " *** invalid parameter `3\n", "a b c"},
                         {"keep nosuch", " *** no component with name `nosuch'\n", "a b c"},
                         {"keep all", " *** no component with name `all'\n", "a b c"},  // not component 0
                     },
                     names, "a b c");
    // ties go to the first
    fresh_store();
    // Two circles of equal size and bead count, so that neither can win by length and only the
    // order in the table decides.
    add_component(circle(50), true, "first");
    add_component(circle(50, 3.0, 4.0), true, "second");
    run("keep longest");
    EXPECT_EQ(names(), "first");
}

TEST_F(ComponentCommands, SplitAndBead) {
    run("split");
    // Each edge gains one bead. A closed component has as many edges as beads, an open one has one
    // fewer, so b gets 3 new beads, and the total is 12 + 7 + 10 = 29.
    EXPECT_EQ(model::bead_count, 6 * 2 + 4 + 3 + 5 * 2);
    EXPECT_EQ(names(), "a b c");
    EXPECT_TRUE(consistent());

    const StoreState before = StoreState::take();
    EXPECT_EQ(run("split 0"), " *** provide a splitting length above 0\n");
    EXPECT_EQ(run("split cyl 40"), "split cyl <<cylinder number>> [<<number new beads>>]\n");
    EXPECT_TRUE(before.same_as_now());

    // After the split a fills beads 0 to 11, so bead 12 is the first of b, at the start of its
    // line with y = 5.
    EXPECT_EQ(run("bead 12"), "0.000000 5.000000 0.000000\n");
    EXPECT_EQ(run("beadInfo 0"), "2.000000 0.000000 0.000000\n");
    // The 29 beads are numbered from 0, so 28 is the last valid index.
    EXPECT_EQ(run("bead 29"), " *** no bead with index 29\n");
    EXPECT_EQ(run("bead -1"), " *** no bead with index -1\n");
    EXPECT_EQ(run("bead x"), " *** needs a bead number\n");
    EXPECT_TRUE(before.same_as_now());
}

TEST_F(ComponentCommands, AllocateKeepsTheLink) {
    EXPECT_EQ(run("allocate beads"), "current maximum number of beads is 200\n");
    EXPECT_EQ(run("allocate comps"), "Current maximum number of components is 20.\n");
    // Tagged before the snapshot, so that the data written to the beads takes part in the
    // comparison after the memory has been exchanged.
    tag_bead_data();
    const StoreState before = StoreState::take();
    // The size follows from the count: 5000 beads at 112 bytes each make 560000 bytes.
    EXPECT_EQ(run("allocate 5000"),
              "freeing bead memory\n\ngot memory for 5000 beads: 560 kilobytes (560000 bytes)\n");
    // rfind() with position 0 tests for a prefix, so the rest of the message, after the count of
    // 102, is left open.
    EXPECT_EQ(run("allocate comps 100").rfind("got memory for 102 components: ", 0), 0u);
    EXPECT_TRUE(before.same_as_now());
    EXPECT_EQ(names(), "a b c");
    EXPECT_TRUE(consistent());
}

}  // namespace

namespace {

// cyl-rad, twist, ncur and nseg: by name, dealt out in turn, and the tube resolution
// kept within the drawing's limits.
TEST_F(ComponentCommands, PerComponentSettings) {
    // Two values for three components are dealt out in turn and start over: 0.5, 0.8, then 0.5
    // again for c.
    run("cyl-rad 0.5 0.8");
    EXPECT_EQ(model::component_table[0].cyl_rad, 0.5);
    EXPECT_EQ(model::component_table[1].cyl_rad, 0.8);
    EXPECT_EQ(model::component_table[2].cyl_rad, 0.5);
    run("twist c 30");
    EXPECT_EQ(model::component_table[2].twist, 30.0);
    EXPECT_EQ(model::component_table[0].twist, 0.0);
    EXPECT_EQ(prm::itw, 1);
    // Values outside the limits are pulled to the nearest one without a refusal: ncur 100 becomes
    // 60, nseg 1 becomes 2, and nseg 1000 further down becomes 40.
    run("ncur 100");
    run("nseg 1");
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(model::component_table[c].ncur, 60) << c;
        EXPECT_EQ(model::component_table[c].nseg, 2) << c;
    }
    run("nseg b 1000");
    EXPECT_EQ(model::component_table[1].nseg, 40);

    const StoreState before = StoreState::take();
    const struct {
        const char* line;
        const char* message;
    } refusals[] = {
        {"cyl-rad", " *** needs at least one parameter\n"},
        {"twist a", " *** missing parameter\n"},
        {"cyl-rad foo 0.5", " *** no component with name `foo'\n"},
        {"ncur", " *** needs at least one parameter\n"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(run(r.line), r.message);
        EXPECT_TRUE(before.same_as_now());
    }
}

// The steps build on each other. The hidden set goes from none to c, by toggle to a and b, back to
// c, then to none.
TEST_F(ComponentCommands, HideAndUnhide) {
    EXPECT_EQ(run("hide"), "0 hidden components\n");
    run("hide c");
    EXPECT_EQ(run("hide"), "1 hidden component\n2 (c)\n");
    run("hide toggle");
    EXPECT_EQ(run("unhide"), "2 hidden components\n0 (a), 1 (b)\n");
    run("unhide toggle");
    EXPECT_EQ(run("hide"), "1 hidden component\n2 (c)\n");
    EXPECT_EQ(run("unhide all"), "");
    // Both bounds are included, so a with 6 beads and b with 4 are hidden along with c; `unhide
    // nbeads 5` then brings back c alone.
    EXPECT_EQ(run("hide nbeads 4 6"), "hiding components with 4 <= nbeads <= 6\n");
    EXPECT_EQ(run("unhide nbeads 5"), "unhiding components with 5 beads\n");
    EXPECT_EQ(run("hide"), "2 hidden components\n0 (a), 1 (b)\n");
    // c is already visible at this point, so of these two lines only `unhide 0` changes the list.
    run("unhide last");
    run("unhide 0");
    EXPECT_EQ(run("hide"), "1 hidden component\n1 (b)\n");

    const StoreState before = StoreState::take();
    EXPECT_EQ(run("hide 3"), " *** bad value (3) for component number\n");
    EXPECT_EQ(run("hide a b c d"), " *** incorrect usage of command\n");
    // Without a count the word is not taken as an option but looked up as a component name.
    EXPECT_EQ(run("hide nbeads"), " *** no component with name `nbeads'\n");
    EXPECT_TRUE(before.same_as_now());
    fresh_store();
    EXPECT_EQ(run("hide all"), "nothing to hide (or unhide)\n");
}

// The words for the last components: hide and unhide take any prefix of last and
// ntlast; duplicate takes the selector words last and all (a prefix is a name).
TEST_F(ComponentCommands, WordsForTheLastComponents) {
    struct Case {
        const char* line;
        const char* hidden;  // what `hide` lists afterwards
    } cases[] = {
        {"hide ntlast", "1 hidden component\n1 (b)\n"},
        {"hide l", "2 hidden components\n1 (b), 2 (c)\n"},
        {"unhide ntl", "1 hidden component\n2 (c)\n"},
        {"unhide la", "0 hidden components\n"},
    };
    // No rebuilding between these cases: each line starts from what the one before left hidden, so
    // their order matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(run("hide"), c.hidden);
    }
    EXPECT_EQ(run("duplicate last"), "");
    EXPECT_EQ(names(), "a b c c");
    EXPECT_EQ(run("dupl all"), "");
    // All four components present at the start are copied once, the earlier copy of c included,
    // which doubles the count to eight.
    EXPECT_EQ(names(), "a b c c a b c c");
    EXPECT_EQ(run("dupl l"), " *** no component with name `l'\n");
}

// A copy takes the whole record (name, radius, closed flag) and the offset; "all"
// copies what was there at the start, and a refusal changes nothing.
TEST_F(ComponentCommands, Duplicate) {
    // Set on the original before copying, so that the copy can only show 0.25 by taking it over
    // from the record.
    model::component_table[1].cyl_rad = 0.25;
    prm::dofx = 5;
    prm::auto_colour = 0;
    run("duplicate b");
    ASSERT_EQ(model::component_count, 4);
    const Component& copy = model::component_table[3];
    EXPECT_STREQ(copy.name, "b");
    EXPECT_EQ(copy.cyl_rad, 0.25);
    EXPECT_EQ(copy.closed, 0);
    EXPECT_EQ(component_bead_count(3), 4);
    for (int k = 0; k < 4; k++) {
        // Only dofx was set to 5, so x moves by that amount and y stays equal.
        EXPECT_EQ(model::bead_positions[copy.first_bead + k].x,
                  model::bead_positions[model::component_table[1].first_bead + k].x + 5);
        EXPECT_EQ(model::bead_positions[copy.first_bead + k].y,
                  model::bead_positions[model::component_table[1].first_bead + k].y);
    }
    run("dup all");
    EXPECT_EQ(model::component_count, 8);
    EXPECT_EQ(names(), "a b c b a b c b");
    EXPECT_TRUE(consistent());

    const StoreState before = StoreState::take();
    // Eight components now exist, with indices 0 to 7, so 8 is the first one refused.
    EXPECT_EQ(run("duplicate 8"), " *** illegal value (8) for parameter\n");
    EXPECT_EQ(run("duplicate open"), " *** unknown option `open'\n");
    EXPECT_EQ(run("duplicate zz"), " *** no component with name `zz'\n");
    EXPECT_TRUE(before.same_as_now());
}

TEST_F(ComponentCommands, ZeroAndNew) {
    // Gives the beads data of the test's own before the command clears velocities and forces.
    tag_bead_data();
    run("zero");
    for (int b = 0; b < model::bead_count; b++) {
        EXPECT_EQ(point_length(model::bead_velocities[b]), 0.0) << b;
        EXPECT_EQ(point_length(model::bead_forces[b]), 0.0) << b;
    }
    const StoreState before = StoreState::take();
    EXPECT_EQ(run("rsplit 1 2 3"), "");
    EXPECT_TRUE(before.same_as_now());
    // "new = 0" is the setting, "new" the command
    prm::new_ = 1;
    // The equals sign decides: the line assigns prm::new_, and the link keeping its three
    // components shows that the command did not run.
    run("new = 0");
    EXPECT_EQ(prm::new_, 0);
    EXPECT_EQ(model::component_count, 3);
}

// Beads 1.. from the first bead, negative ones from the end, either direction.
TEST_F(ComponentCommands, BeadRanges) {
    // Collects the range as bead numbers of the whole link. The iteration hands out positions
    // only, so each is matched exactly against the store, which works because no two beads of this
    // link share a position. A refused range gives an empty vector.
    auto range = [](int c, int from, int to) {
        std::vector<int> beads;
        if (!begin_component_bead_range(c, from, to)) return beads;
        Point p;
        while (next_component_bead_in_range(&p))
            for (int b = 0; b < model::bead_count; b++)
                if (model::bead_positions[b].x == p.x && model::bead_positions[b].y == p.y &&
                    model::bead_positions[b].z == p.z) {
                    beads.push_back(b);
                    break;
                }
        return beads;
    };
    // component c holds beads 10 .. 14
    EXPECT_EQ(range(2, -1, 1), (std::vector<int>{14, 13, 12, 11, 10}));
    EXPECT_EQ(range(2, 2, 2), (std::vector<int>{11}));
    // -2 is the second bead from the end, 13, so the range covers 11 to 13.
    EXPECT_EQ(range(2, 2, -2), (std::vector<int>{11, 12, 13}));
    Point p;
    // Once the range is used up, further calls keep returning false until a new one is begun.
    EXPECT_FALSE(next_component_bead_in_range(&p));
    EXPECT_EQ(output_of([&] { range(3, 1, 1); }), " *** no component with index 3\n");
    EXPECT_EQ(output_of([&] { range(2, 1, 6); }), " *** bad index of 6, must be in [1, 5] or [-1, -5]\n");
    // Numbers count from 1 or from -1, so 0 names no bead at either end.
    EXPECT_EQ(output_of([&] { range(2, 0, 1); }), " *** bad index of 0, must be in [1, 5] or [-1, -5]\n");
    // A refused start leaves no range open either.
    EXPECT_FALSE(next_component_bead_in_range(&p));
}

}  // namespace
