// Key/value lists: setting order, removal, printing and byte-order sorting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/scene_meta.h"

namespace {

// Keeps list order and repeats, so one comparison checks order, count and duplicates together.
std::vector<std::string> keys_of(const MetaList& list) {
    std::vector<std::string> keys;
    for (const MetaEntry& e : list) keys.push_back(e.key);
    return keys;
}

// Only standard output is captured, and gtest allows one such capture at a time, so what() must
// not call captured() itself.
std::string captured(const std::function<void()>& what) {
    ::testing::internal::CaptureStdout();
    what();
    return ::testing::internal::GetCapturedStdout();
}

struct SceneMetaTest : ::testing::Test {
    MetaList list;
    void SetUp() override {
        core::graphics_on = 0;
        reset_parameters();
        // Set after reset_parameters() so that this value stands whatever the reset leaves there.
        prm::silent = 0;
    }
};

TEST_F(SceneMetaTest, SettingAKeyAgainMovesItToTheEnd) {
    meta_set(list, "A", "1");
    meta_set(list, "B", "2");
    meta_set(list, "A", "3");
    EXPECT_EQ(keys_of(list), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(meta_find(list, "A"), "3");
    EXPECT_EQ(meta_size(list), 2);
    // A key taken from an entry of the same list.
    meta_set(list, list.front().key, "4");
    // The front entry was B, so its own key went in as the argument and the entry moved behind A
    // while that key was still needed.
    EXPECT_EQ(keys_of(list), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(meta_find(list, "B"), "4");
}

TEST_F(SceneMetaTest, RemovalAndLookUpOfMissingKeys) {
    meta_set_cstr(list, "Creator", "me");
    meta_set_cstr(list, "Creation Date", "today");
    meta_set_cstr(list, "R", "2");
    meta_remove(list, "nothing");
    EXPECT_EQ(meta_size(list), 3);
    // A missing key is reported as an empty string, not as an error.
    EXPECT_EQ(meta_find(list, "nothing"), "");
    meta_remove_initial(list, 'C');
    EXPECT_EQ(keys_of(list), (std::vector<std::string>{"R"}));
    meta_clear(list);
    EXPECT_TRUE(meta_is_empty(list));
}

TEST_F(SceneMetaTest, NumbersAreFixedPointWithSixDecimals) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{3, "3.000000"}, {-0.5, "-0.500000"}, {2.5, "2.500000"}, {1e-7, "0.000000"}};
    // All values go under the one key "x", so each pass also replaces the previous text. 1e-7 is
    // less than half a unit of the sixth decimal and rounds to 0.000000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        meta_set_number(list, "x", c.value);
        EXPECT_EQ(meta_find(list, "x"), c.text);
    }
    meta_set_int(list, "n", -42);
    EXPECT_EQ(meta_find(list, "n"), "-42");
}

TEST_F(SceneMetaTest, SortOrdersKeysAsUnsignedBytes) {
    struct Case {
        std::vector<std::string> keys, sorted;
    } cases[] = {
        {{"b", "a", "B", "ab"}, {"B", "a", "ab", "b"}},
        {{"abc", "ab", "a", ""}, {"", "a", "ab", "abc"}},
        // Bytes above 127 come after every ASCII byte.
        {{"\xc3\xa9t\xc3\xa9", "zz", "Z", "~"}, {"Z", "zz", "~", "\xc3\xa9t\xc3\xa9"}},
        {{"Hostname", "Creator", "Creation Date", "R", "r", "h"},
         {"Creation Date", "Creator", "Hostname", "R", "h", "r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front());
        MetaList l;
        // The value records the key's position before sorting, which the loop below looks up
        // again. Keys within a case must differ, since setting a key twice would drop the earlier
        // entry and shorten the list.
        for (size_t i = 0; i < c.keys.size(); i++) meta_set(l, c.keys[i], std::to_string(i));
        meta_sort(l);
        EXPECT_EQ(keys_of(l), c.sorted);
        // Values travel with their keys.
        for (const MetaEntry& e : l) {
            size_t i = 0;
            while (c.keys[i] != e.key) i++;
            EXPECT_EQ(e.value, std::to_string(i));
        }
    }
}

TEST_F(SceneMetaTest, PrintingByPrefix) {
    meta_set(list, "Creator", "Plexorum");
    meta_set(list, "Cr", "short");
    meta_set(list, "Creation Date", "today");
    meta_set(list, "A", "");
    EXPECT_EQ(captured([&] { meta_print(list, "Cre", false); }), "Creator: Plexorum\nCreation Date: today\n");
    EXPECT_EQ(captured([&] { meta_print(list, "Cre", true); }), "Plexorum\ntoday\n");
    // With an empty prefix the last argument no longer hides the keys: the same true that gave
    // bare values for "Cre" prints whole lines here. "Cr" was left out above because it is shorter
    // than the prefix.
    EXPECT_EQ(captured([&] { meta_print(list, "", true); }),
              "Creator: Plexorum\nCr: short\nCreation Date: today\nA: \n");
    EXPECT_EQ(captured([&] { meta_print_value(list, "A"); }), "not-set\n");
    EXPECT_EQ(captured([&] { meta_print_value(list, "missing"); }), "not-set\n");
    EXPECT_EQ(captured([&] { meta_print_value(list, "Cr"); }), "short\n");
}

TEST_F(SceneMetaTest, OverlongLineIsRefusedAndTheEntryStays) {
    meta_set(list, "long", std::string(1000, 'v'));
    // 1007 counts the whole line: 4 for the key, 2 for the colon and space, 1000 for the value and
    // 1 for the newline.
    EXPECT_EQ(captured([&] { meta_print(list, "", false); }), " *** output length (1007) is too long!!\n");
    EXPECT_EQ(meta_size(list), 1);
}

}  // namespace
