// The link summary as a picture writer uses it (into a file, every line behind a prefix,
// the centre and radius handed back) and the naming worker's guards.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>

#include "core/output.h"
#include "io/link_info.h"
#include "model/current_link.h"
#include "model/store_test_support.h"

namespace {

// `name` with these words after it
void name_words(std::initializer_list<const char*> words) {
    name_command_worker(std::span<const char* const>(words.begin(), words.size()));
}

struct LinkInfoTest : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        replace_heap_string(&model::knot_name, nullptr);
    }
    void TearDown() override {
        replace_heap_string(&model::knot_name, nullptr);
        store_test::fresh_store();
    }
    // What the worker writes into a file.
    static std::string summary_in_file(const char* mode, const char* prefix, double* x, double* y,
                                       double* r) {
        FILE* f = std::tmpfile();
        info_command_worker(mode, f, prefix, x, y, r);
        std::rewind(f);
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;) text += (char)c;
        std::fclose(f);
        return text;
    }
};

TEST_F(LinkInfoTest, SummaryIntoAFileHandsBackTheCentreAndRadius) {
    // a square of side 2 around (5, -1, 0) and a second one 1 higher
    store_test::add_component({{4, -2, 0}, {6, -2, 0}, {6, 0, 0}, {4, 0, 0}}, true);
    store_test::add_component({{4, -2, 1}, {6, -2, 1}, {6, 0, 1}, {4, 0, 1}}, true);
    double x = 0, y = 0, r = 0;
    const std::string text = summary_in_file("", "%", &x, &y, &r);
    EXPECT_EQ(text,
              "% 2 components, 8 beads\n"
              "% Number of sections: short direction (nseg) = 12,  long direction (ncur * nbeads) = 24\n"
              "% Total number of polygons (nseg * ncur * nbeads) = 288.\n"
              "% Link extent: x (4, 6), y (-2, 0), z (0, 1).\n"
              "% Centre of mass = (5, -1, 0.5), R = 1.5, V = 4\n");
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, -1);
    EXPECT_DOUBLE_EQ(r, 1.5);  // sqrt(1 + 1 + 0.25)

    // the short form ignores the prefix; the out arguments may be left out
    EXPECT_EQ(summary_in_file("sh", "%", nullptr, nullptr, nullptr),
              "2 8 12 24 288 4 6 -2 0 0 1 5 -1 0.5 1.5 4\n");
    // a word that is not a prefix of "short" gives the long form
    EXPECT_EQ(summary_in_file("shorter", "", nullptr, nullptr, nullptr).substr(0, 24),
              " 2 components, 8 beads\n ");
}

TEST_F(LinkInfoTest, ResetRemovesEveryNameAndTheWorkerIgnoresAnEmptyLink) {
    name_words({"Link"});  // without components nothing is named
    EXPECT_EQ(model::knot_name, nullptr);

    store_test::add_component(store_test::circle(6), true, "first");
    store_test::add_component(store_test::circle(6, 3, 2), true, "second");
    name_words({"Two\\nlines"});
    ASSERT_NE(model::knot_name, nullptr);
    EXPECT_STREQ(model::knot_name, "Two\nlines");

    name_words({"reset"});
    EXPECT_EQ(model::knot_name, nullptr);
    EXPECT_STREQ(model::component_table[0].name, "");
    EXPECT_STREQ(model::component_table[1].name, "");
}

// The automatic prefix is a pattern with one integer conversion: anything that printf
// would read an argument of another type for, or more than one, names nothing.
TEST_F(LinkInfoTest, AutomaticNamesTakeOnlyOneIntegerConversion) {
    store_test::add_component(store_test::circle(6), true, "kept");
    store_test::add_component(store_test::circle(6, 3, 2), true, "kept");
    for (const char* prefix : {"%s", "%n", "%d%d", "%*d", "%ld", "%f", "k%", "%.100d", "%c"}) {
        SCOPED_TRACE(prefix);
        name_words({"auto", prefix});
        EXPECT_STREQ(model::component_table[0].name, "kept");
        EXPECT_STREQ(model::component_table[1].name, "kept");
    }
    name_words({"auto", "ring%03x-"});
    EXPECT_STREQ(model::component_table[0].name, "ring000-");
    EXPECT_STREQ(model::component_table[1].name, "ring001-");
    // a result longer than a name is cut to 20 characters
    name_words({"auto", "abcdefghijklmnopqrst%d"});
    EXPECT_STREQ(model::component_table[1].name, "abcdefghijklmnopqrst");
    // a result that is a number stops the naming at that component
    name_words({"auto", "%d"});
    EXPECT_STREQ(model::component_table[0].name, "abcdefghijklmnopqrst");
}

}  // namespace

// `sequence numv [N]` by any prefix of numv: without N it prints the limit; N of 0 or
// less is refused and keeps it.
TEST(SequenceLimit, PrintedAndRefused) {
    store_test::register_commands_once();
    const std::string limit = "maximum number of vertices is about 20000\n";
    struct Case {
        const char* line;
        std::string printed;
    } cases[] = {
        {"sequence numv", limit},
        {"sequence nu", limit},
        {"sequence numv 0", " *** number of vertices should be greater than 1\n"},
        {"sequence numv -3", " *** number of vertices should be greater than 1\n"},
        {"sequence numv", limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(store_test::run(c.line), c.printed);
    }
}
