// The fraction tables: old fraction files made here (whole, short, missing), the list
// form and the in-process zoo fill.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/home.h"
#include "printed_text.h"
#include "tangles/fraction_tables.h"
#include "temp_folder.h"

namespace {

void write_pairs(const std::string& path, const std::vector<int32_t>& values, size_t extra = 0) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(values.data(), sizeof(int32_t), values.size(), f);
    for (size_t k = 0; k < extra; ++k) std::fputc(7, f);
    std::fclose(f);
}

TEST(FractionTables, OldFractionFiles) {
    if (core::read_path.empty()) core::read_path.push_back(".");  // files are found along the read path
    TempFolder folder;
    const std::string path = folder.file("pairs");
    write_pairs(path, {3, 1, 5, 2, 7, 3}, 5);
    FractionTable table;
    {
        PrintedText printed;
        tsolver_read_fractions(path.c_str(), 3, &table);
        EXPECT_EQ(printed.text(), "3 fractions read (old method)\n");
    }
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table.numerators, (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(table.denominators, (std::vector<int32_t>{1, 2, 3}));
    {
        // more pairs asked for than the file holds: refused, and the table emptied
        PrintedText printed;
        tsolver_read_fractions(path.c_str(), 1000000000, &table);
        EXPECT_NE(printed.text().find(
                      "End of file reached before end of data (got 3 pairs, expecting 1000000000), 1 0"),
                  std::string::npos)
            << printed.text();
    }
    EXPECT_EQ(table.count, 0);
    EXPECT_TRUE(table.numerators.empty());
    tsolver_read_fractions(path.c_str(), 2, &table);
    {
        // a file that does not open leaves the arrays
        PrintedText printed;
        tsolver_read_fractions(folder.file("missing").c_str(), 2, &table);
        EXPECT_NE(printed.text().find("Can't open file."), std::string::npos);
    }
    EXPECT_EQ(table.numerators.size(), 2u);
}

TEST(FractionTables, ListsAndTheZoo) {
    FractionTable table;
    {
        PrintedText printed;
        tsolver_read_fractions({{1, 2}, {3, 4}}, 3, &table);
        EXPECT_NE(printed.text().find("number expected (3) != number found (2)"), std::string::npos);
    }
    EXPECT_EQ(table.count, 0);
    table.first_shown = 4;
    {
        PrintedText printed;
        EXPECT_EQ(fill_table_from_tfold(&table, 5, false), 1);
        EXPECT_EQ(printed.text(), "reading 5 tangles (new method)\n5 fractions read (new method)\n");
    }
    EXPECT_EQ(table.numerators, (std::vector<int32_t>{2, -2, 1, -1, 3}));
    EXPECT_EQ(table.denominators, (std::vector<int32_t>{1, 1, 2, 2, 1}));
    PrintedText printed;
    EXPECT_EQ(fill_table_from_tfold(&table, 103, false), 0);
    EXPECT_NE(printed.text().find("invalid arguments"), std::string::npos);
    EXPECT_EQ(table.count, 5);
}

}  // namespace

#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "tangles/quorvix_solver_panels.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"

namespace {

// A zoo cell's picture of a table entry: the tangle lists (kinds 2 and 3) show the open
// tangle with its four ends, the distance-1 zoo (kind 4) the closed knot.
TEST(FractionTables, ZooPicturesAreOpenTanglesOrClosedKnots) {
    store_test::register_commands_once();
    struct Case {
        int kind, table;
        bool closed;
    };
    const Case cases[] = {{2, 1, false}, {3, 2, false}, {4, 0, true}};
    for (const Case& c : cases) {
        store_test::fresh_store(20000, 200);
        clear_tangle_stack();
        FractionTable& table = fraction_table(c.table);
        const FractionTable saved = table;
        table = FractionTable{};
        table.count = 1;
        table.numerators = {3};
        table.denominators = {2};
        const int kind = tangles::quorvix_zoo_kind;
        tangles::quorvix_zoo_kind = c.kind;
        std::string line;
        EXPECT_TRUE(select_distance_zoo_entry(1, false, &line)) << c.kind;
        tangles::quorvix_zoo_kind = kind;
        table = saved;
        ASSERT_GT(model::component_count, 0) << c.kind;
        EXPECT_EQ(all_components_closed(), c.closed) << c.kind;
        // the open tangle: two open strands with their four ends
        if (!c.closed) EXPECT_EQ(model::component_count, 2) << c.kind;
        EXPECT_NE(line.find("3/2"), std::string::npos) << line;
    }
    clear_tangle_stack();
    store_test::fresh_store();
}

}  // namespace
