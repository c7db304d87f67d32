// Conway's notation as calculator programs: the whole table of notations, their
// expansions and errors, and the precedences of the grammar.
#include <gtest/gtest.h>

#include <string>

#include "core/parser_arena.h"
#include "model/store_test_support.h"
#include "tangles/conway_notation.h"

using store_test::output_of;

namespace {

// Runs a table of notations through the parser and the expander, then tries the parser's depth
// limit and the memory arena. In the table test, output_of collects what is printed while its
// lambda runs, and the lambda hands the program back through a captured variable. A good row must
// yield its program and print nothing; an error row must yield no program and print exactly the
// given text.
struct Row {
    const char* notation;
    const char* expanded;  // null: not checked
    const char* result;    // the program, or the printed error
    bool error;
};

// Places left open in a polyhedron are filled with 1: ".2.3" becomes six entries, 2.3.1.1.1.1, and
// in "8*3:2" the colon skips a place, giving 3.1.2 and then five more ones.
const Row kRows[] = {
    {"3", "3", "3N", false},
    {"21", "2*1", "21*N", false},
    {"2,2", "2,2", "2r2r#N", false},
    {"2,2,2", "2,2,2", "2r2r#2r#N", false},
    {"(2,2),2", "(2,2),2", "2r2r#r2r#N", false},
    {"2,3+", "2,3+", "2r3+r#N", false},
    {"3+", "3+", "3+N", false},
    {"2-2", "2-*2", "2-2*N", false},
    {"[2,1]", "(2,1)", "2r1r#N", false},
    {"(2,1)", "(2,1)", "2r1r#N", false},
    {"A", "A", "AN", false},
    {"6*", "1.1.1.1.1.1", "111111a", false},
    {".2.3", "2.3.1.1.1.1", "231111b", false},
    {"6**2.3", "2.3.1.1.1.1", "231111b", false},
    {"2.3.4", "2.3.4.1.1.1", "234111a", false},
    {"8*3:2", "3.1.2.1.1.1.1.1", "31211111f", false},
    {"10***", "1.1.1.1.1.1.1.1.1.1", "1111111111k", false},
    {"6*2.3.4.5.6.7.8", nullptr, "conway: Too many dots for indicated polyhedron type\n", true},
    {"7*2", nullptr, "conway: Unknown polyhedron.\n", true},
    {"2*3", nullptr, "conway: Unknown polyhedron.\n", true},
    {"*3", nullptr, "conway: Invalid polyhedron specification\n", true},
    {"2++(", "2++*(", "conway: parse error\n", true},
    {"x,", nullptr, "conway: parse error\n", true},
    {"3 2", nullptr, "conway: parse error\n", true},
    // precedences: a,b+ is a,(b+); a*b+ is (a*b)+; a.b,c is a.(b,c); a,b.c is (a,b).c
    {"2,3+", nullptr, "2r3+r#N", false},
    {"23+", "2*3+", "23*+N", false},
    {"2.3,4", nullptr, "23r4r#1111a", false},
    {"2,3.4", nullptr, "2r3r#41111a", false},
    {"i", "i", "iN", false},
};

TEST(ConwayNotation, TableOfNotations) {
    for (const Row& r : kRows) {
        std::optional<std::string> program;
        std::string text = r.notation;
        const std::string printed = output_of([&] { program = parse_conway_notation(text.c_str()); });
        if (r.error) {
            EXPECT_FALSE(program) << r.notation;
            EXPECT_EQ(printed, r.result) << r.notation;
        } else {
            // The fallback text turns a missing program into a readable mismatch instead of a read
            // of an empty optional.
            EXPECT_EQ(program.value_or("(none)"), r.result) << r.notation;
            EXPECT_EQ(printed, "") << r.notation;
        }
        // Error rows may have an expansion too: "2++(" expands to "2++*(" although it does not
        // parse.
        if (r.expanded) {
            std::string expanded;
            output_of([&] { expanded = expand_conway_notation(r.notation); });
            EXPECT_EQ(expanded, r.expanded) << r.notation;
        }
    }
}

TEST(ConwayNotation, DeepNestingOverflowsTheParserStack) {
    // The parentheses are never closed, so the overflow must be reported before the end of the
    // text is reached; otherwise the message would be a parse error.
    std::string deep(12000, '(');
    deep += "1";
    std::optional<std::string> program;
    const std::string printed = output_of([&] { program = parse_conway_notation(deep.c_str()); });
    EXPECT_FALSE(program);
    EXPECT_EQ(printed, "conway: parser stack overflow\n");
    // a nesting the stack can hold parses
    std::string fine(300, '(');
    // Grouping leaves no trace in the program, so 300 pairs around 1 still give "1N".
    fine += "1" + std::string(300, ')');
    program = parse_conway_notation(fine.c_str());
    EXPECT_EQ(program.value_or(""), "1N");
}

TEST(ParserArena, BlocksAreZeroedAndFreedTogether) {
    ParserArena arena;
    char* a = static_cast<char*>(arena.alloc(16));
    // A request for zero bytes must still return a pointer and count as a block, hence the count
    // of 2 below.
    char* b = static_cast<char*>(arena.alloc(0));
    ASSERT_TRUE(a && b);
    for (int k = 0; k < 16; k++) EXPECT_EQ(a[k], 0);
    EXPECT_EQ(arena.block_count(), 2u);
    arena.free_all();
    EXPECT_EQ(arena.block_count(), 0u);
}

}  // namespace
