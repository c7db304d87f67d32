// The string dictionary behind the aliases.
#include <gtest/gtest.h>

#include "core/aliases.h"

TEST(StringDictionary, SetReplacesValueAndTemporaryFlag) {
    StringDictionary d;
    d.set("a", "one", true);
    EXPECT_TRUE(d.is_temporary("a"));
    // The third argument is left out and defaults to false, so setting a name again replaces the
    // flag as well as the value.
    d.set("a", "two");
    EXPECT_EQ(d.get("a"), "two");
    EXPECT_FALSE(d.is_temporary("a"));
    EXPECT_EQ(d.size(), 1u);
}

TEST(StringDictionary, NumbersAreWrittenAsText) {
    StringDictionary d;
    d.set("r", 2.5);
    d.set("i", -17);
    d.set("l", 1234567890123L);
    // A double is written with six decimals, while the integers come out as plain digits.
    EXPECT_EQ(d.get("r"), "2.500000");
    EXPECT_EQ(d.get("i"), "-17");
    EXPECT_EQ(d.get("l"), "1234567890123");
}

TEST(StringDictionary, GetOfAMissingNameAddsAnEmptyEntry) {
    StringDictionary d;
    EXPECT_FALSE(d.has("x"));
    // A lookup with get changes the dictionary when the name is missing, so has must be asked
    // first where that matters.
    EXPECT_EQ(d.get("x"), "");
    EXPECT_TRUE(d.has("x"));
    EXPECT_FALSE(d.is_temporary("x"));
}

TEST(StringDictionary, NamesAreCaseSensitive) {
    StringDictionary d;
    d.set("Go", "a");
    EXPECT_TRUE(d.has("Go"));
    EXPECT_FALSE(d.has("go"));
}

TEST(StringDictionary, RemovingByPrefixAndTemporaryFlag) {
    StringDictionary d;
    d.set("~t1", "a", true);
    d.set("~t2", "b", false);
    d.set("keep", "c", true);
    d.set("kept", "d", false);

    d.remove_prefix("");  // an empty prefix removes none
    EXPECT_EQ(d.size(), 4u);
    d.remove_prefix("~");
    EXPECT_FALSE(d.has("~t1"));
    EXPECT_FALSE(d.has("~t2"));
    EXPECT_EQ(d.size(), 2u);

    d.remove_temporary();
    EXPECT_FALSE(d.has("keep"));
    EXPECT_TRUE(d.has("kept"));

    d.clear();
    EXPECT_TRUE(d.empty());
}

TEST(StringDictionary, ListingFiltersByPrefixAndCounts) {
    StringDictionary d;
    d.set("go", "echo \"go\"", true);
    d.set("stop", "exit");
    // Quotes inside the value are not escaped, a temporary entry is marked (e), and the count
    // covers the matching entries, not the whole dictionary.
    EXPECT_EQ(d.list("g", "alias"), "go \"echo \"go\"\" (e)\n1 alias\n");
    EXPECT_EQ(d.list("st", "alias"), "stop \"exit\"\n1 alias\n");
    EXPECT_EQ(d.list("none", "alias"), "0 aliases\n");
    std::string all = d.list("", "alias");
    // The order of the two entries is not relied on, so they are searched for separately. "2
    // aliases\n" has 10 characters, which is the length cut from the end.
    EXPECT_NE(all.find("go \"echo \"go\"\" (e)\n"), std::string::npos);
    EXPECT_NE(all.find("stop \"exit\"\n"), std::string::npos);
    EXPECT_EQ(all.substr(all.size() - 10), "2 aliases\n");
}
