// Bad input is never half done: a command line that the link-editing commands refuse
// (wrong argument counts, components and beads out of range, unknown options, missing
// files, infinite numbers) leaves the whole store as it was, on every starting link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/output.h"
#include "model/current_link.h"
#include "model/scene_meta.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// The store and what is known about the link beside it.
struct LinkPicture {
    StoreState store;
    std::string name;
    std::vector<std::string> meta;
    int numerator = 0, denominator = 0;

    // Copies the name and the metadata into strings of its own, so a command that later replaces
    // or frees the globals cannot alter the picture it is compared with.
    static LinkPicture take() {
        LinkPicture p;
        p.store = StoreState::take();
        // knot_name may be null, and a std::string must not be built from a null pointer, so an
        // unnamed link gets a fixed text.
        p.name = model::knot_name ? model::knot_name : "(none)";
        // Entries are joined in their stored order, so a reordering counts as a change just as an
        // added, lost or edited entry does.
        for (const MetaEntry& e : model::scene_meta) p.meta.push_back(e.key + "=" + e.value);
        p.numerator = model::knot_fraction_numerator, p.denominator = model::knot_fraction_denominator;
        return p;
    }
    ::testing::AssertionResult same_as_now() const {
        // Takes a second picture of the present state; the store is compared first and returns its
        // own message, and the first difference found ends the comparison.
        const LinkPicture now = take();
        if (auto same = store.same_as_now(); !same) return same;
        if (name != now.name) return ::testing::AssertionFailure() << "name " << name << " -> " << now.name;
        if (meta != now.meta) return ::testing::AssertionFailure() << "metadata changed";
        if (numerator != now.numerator || denominator != now.denominator)
            return ::testing::AssertionFailure() << "fraction changed";
        return ::testing::AssertionSuccess();
    }
};

// The starting links: empty, a named ring and rod, a torus knot.
void no_link() {}
void ring_and_rod() {
    add_component(circle(8), true, "ring");
    add_component(line(5, 1.0, 6.0), false, "rod");
    // Tagging comes after both components exist, so that the beads of each carry data whose loss
    // or mix-up the store comparison can notice.
    tag_bead_data();
    // The name and the metadata entry give the picture something to lose: a command that wiped
    // them on its way to refusing would otherwise go unnoticed here.
    replace_heap_string(&model::knot_name, "pair");
    meta_set(model::scene_meta, "Creator", "test");
}
void torus_knot() {
    execute_command_string("torus 2 3");
    tag_bead_data();
    meta_set(model::scene_meta, "R", "1");
}

struct BadInput : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override {
        // The metadata lies outside the store and is cleared by hand, so that no entry reaches the
        // next test.
        meta_clear(model::scene_meta);
        fresh_store();
    }
};

TEST_F(BadInput, RefusedCommandsLeaveTheLinkAsItWas) {
    // Each line must change nothing on all three links, the empty one included, so a line that is
    // valid on any of them does not belong here. 1.0e999 is beyond the largest double, about
    // 1.8e308, and reads as infinity; 1.0e308 still fits but overflows once multiplied by 2;
    // 2147483647 is the largest 32-bit int, so adding one to it overflows.
    const char* const lines[] = {
        // component commands
        "delete bead 9999", "delete bead -1", "delete bead", "delete component 99", "delete component -3",
        "delete no-such-name", "delete bogus 1", "close 99", "open -7", "close 5 to 9", "keep 99", "keep -1",
        "keep no-such-name", "split -1", "split 0", "split -1.0e999", "split cylinder 9999",
        "split cylinder -1", "split cylinder", "split redux 1", "split redux 0", "split redux -4",
        "split redux 2147483647", "split stuck", "split smaxaccel", "allocate components 2147483647",
        "allocate beads 2147483647", "allocate 2147483647", "allocate components -5", "allocate -1",
        "bead -1", "bead 9999", "bead",
        // constructions
        "torus 2 3 2147483647", "torus 2 3 80 1.0e999", "torus 2 3 80 3 -1.0e999", "torus 2 3 80 3 1 1.0e999",
        "unknot 2147483647", "unknot 10 1.0e999", "unknot 10 -1.0e999", "scale 1.0e999", "scale -1.0e999",
        "translate 1.0e999 0 0", "translate 0 -1.0e999 0", "fitto 1.0e999", "translate radially 1.0e999",
        "scale 1.0e308", "scale 1 1.0e308 1", "fitto radius 1.0e999", "fitto x -1.0e999", "join bogus",
        "pot add", "pot bogus",
        // curves, chains and transforms
        "lissa 3 2", "lissa 3 2 7 1.0e999 0 20", "2lissa 3 5 7 2 0 0 -1.0e999 20",
        "line from 0 0 0 to 1.0e999 0 0", "line 0 0 0 0 -1.0e999 0", "line from 0 0 0 to 1 0 0 trim 0.5",
        "line number 1.5", "hopf 1.0e999 0", "hopf 0 0 1", "chain 3", "chain 6 9 1.0e999",
        "chain 2147483647 2147483647", "hedgehog 10 1.0e999", "hedgehog 5", "helix 2147483647",
        "helix 20 1.0e999", "helix 20 5/1.0e999", "helix 20 5/", "arc 2",
        "arc 5 0 0 0 1.0e999 0 0 2 0 0 3 0 0", "spool 50 1.0e999", "spool 200 2 3", "nlorenz -5",
        "nlorenz search 1 -5 1", "trform radcyl", "trform radcyl 1.0e999", "trform toroidal -1.0e999",
        "trform icosahedron 21", "trform icosahedron 0 1.0e999", "trform conformal 1.0e999", "trform bogus",
        "swirl q", "swirl z 1.0e999", "skew 4 3", "skew x 1.0e999", "stretch w 1 2 3",
        "stretch z 1 2 1.0e999",
        // bead moves, resampling, deforming
        "jitter 99 1", "jitter -1 1", "jitter 1.0e999", "flex 99", "flex", "snap 0", "snap 1.0e999",
        "mbead 99", "mbead 0 to 1.0e999 0 0", "addbead foo", "addbead 1.0e999 0 0", "mangle 5 1.0e999",
        "mangle 0", "nbeads 1", "nbeads 1:0:1:1", "deform interp", "deform go", "deform bogus",
        "deform to no-such-file.k", "deform by no-such-file.k 0.5",
        // loads
        "load no-such-file.k", "load", "oload no-such-file.k", "copy no-such-file.k"};
    // Every line meets every starting link, and the link is rebuilt for each pair, so damage done
    // by one line cannot hide or cause a failure in the next.
    for (void (*make)() : {no_link, ring_and_rod, torus_knot}) {
        for (const char* line : lines) {
            SCOPED_TRACE(line);
            meta_clear(model::scene_meta);
            fresh_store();
            make();
            // Taken after make(), so the picture holds the finished starting link and only the
            // command under test can cause a difference.
            const LinkPicture before = LinkPicture::take();
            const std::string out = run(line);
            // EXPECT rather than ASSERT lets the remaining lines run after a failure; the
            // command's output is added to the message, and the trace names the line.
            EXPECT_TRUE(before.same_as_now()) << out;
            // An unchanged picture and a consistent store are separate demands, so this is checked
            // even when the comparison has already failed.
            EXPECT_TRUE(consistent());
        }
    }
}

}  // namespace
