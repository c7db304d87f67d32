// The option matcher and the argument check, and the ordered registries of core and
// the refusals they report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/options.h"
#include "core/parameters.h"
#include "core/registry.h"
#include "core/reset.h"
#include "printed_text.h"
#include "test_line.h"

namespace {

// Checks how words are matched against option lists, how missing arguments are reported, and how
// named registries order their entries and turn away duplicates. NamedRegistry, ListenerList and
// the reset hooks share one scheme: entries are sorted by rank, then by order of registration, and
// a name is taken once. A PrintedText object collects the messages for comparison, and tests that
// expect reports clear prm::silent first.
TEST(OptionMatcher, FirstListedOptionThatTheWordAbbreviatesWins) {
    struct Case {
        const char* word;
        // The index of the matching option in the list, or -1 for none. A null or empty word
        // matches nothing, although an empty word would begin every option.
        int expected;
    } cases[] = {
        {"all", 0}, {"a", 0},     {"c", 1},  {"cl", 1}, {"clean", 1},  {"d", 2},  {"dclean", 2},
        {"k", 3},   {"allx", -1}, {"A", -1}, {"", -1},  {nullptr, -1}, {"x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(null)");
        EXPECT_EQ(match_option(c.word, {"all", "clean", "dclean", "keepview"}), c.expected);
    }
    // order decides between two options the word abbreviates alike
    EXPECT_EQ(match_option("s", {"sliders", "silent"}), 0);
    // Both calls give 0 but for different options: here it is "silent", above it is "sliders".
    EXPECT_EQ(match_option("s", {"silent", "sliders"}), 0);
    // "sl" does not begin "silent", so the search goes on to index 1.
    EXPECT_EQ(match_option("sl", {"silent", "sliders"}), 1);
}

TEST(OptionMatcher, AnUnmatchedWordGetsTheCallersMessage) {
    prm::silent = 0;
    PrintedText printed;
    EXPECT_EQ(match_option_or_report("ma", {"mass", "ends"}, "!unknown option `%s'", "ma"), 0);
    // The trailing argument fills the %s of the message. The leading `!' marks an error and is not
    // printed; the match above prints nothing.
    EXPECT_EQ(match_option_or_report("q", {"mass", "ends"}, "!unknown option `%s'", "q"), -1);
    EXPECT_EQ(printed.text(), " *** unknown option `q'\n");
}

TEST(ArgumentCheck, ReportsOnlyWhenTooFewArguments) {
    PrintedText printed;
    // The command word is not counted: {"c", "1", "2"} has two arguments and just meets the limit.
    EXPECT_TRUE(TestLine({"c", "1", "2"}).args().require(2, "!needs more arguments"));
    EXPECT_TRUE(TestLine({"c", "1", "2", "3"}).args().require(1, "!needs an argument"));
    EXPECT_FALSE(TestLine({"c"}).args().require(1, "!needs an argument"));
    EXPECT_EQ(printed.text(), " *** needs an argument\n");
}

TEST(NamedRegistry, KeepsRankThenRegistrationOrderAndRefusesADuplicate) {
    NamedRegistry<int> r;
    EXPECT_TRUE(r.add("c", 3, 20));
    EXPECT_TRUE(r.add("a", 1, 10));
    EXPECT_TRUE(r.add("b", 2, 20));
    // Without a rank the entry sorts ahead of rank 10, although it was registered last.
    EXPECT_TRUE(r.add("first", 0));
    EXPECT_FALSE(r.add("a", 99, 0));
    // "c" and "b" share rank 20, so they keep the order in which they were added.
    EXPECT_EQ(r.names(), (std::vector<std::string>{"first", "a", "c", "b"}));
    ASSERT_NE(r.find("a"), nullptr);
    // The refused add left the first value in place; 99 was not stored.
    EXPECT_EQ(*r.find("a"), 1);
    EXPECT_EQ(r.find("z"), nullptr);
    EXPECT_TRUE(r.remove("c"));
    EXPECT_FALSE(r.remove("c"));
    EXPECT_EQ(r.size(), 3u);
}

// A registration that a registry refuses is reported, in every kind of registry.
TEST(Registration, ADoubledRowIsReported) {
    prm::silent = 0;
    PrintedText printed;
    NamedRegistry<int> registry;
    ListenerList<> listeners;
    const struct {
        const char* name;
    } rows[] = {{"first"}, {"second"}, {"first"}};  // the third row doubles the first
    for (const auto& row : rows) {
        // enter() reports a refusal itself, while add() only returns false. The third row
        // therefore yields one message from each registry.
        registry.enter(row.name, 1);
        listeners.enter(row.name, [] {});
    }
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(listeners.names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(printed.text(), " *** duplicate registration `first'\n *** duplicate registration `first'\n");
}

// The hooks add 1 and 100, so the sum tells which of them ran and how often.
int hook_runs = 0;
void counting_hook() { hook_runs += 1; }
void other_hook() { hook_runs += 100; }

// The same hook again under its name is kept once and quietly; another function under
// a taken name is refused and reported; the hooks run by rank.
TEST(ResetHooks, RunOnceEachByRankAndRefuseATakenName) {
    prm::silent = 0;
    const int saved_verbose = prm::verbose;
    // At this level a new hook is announced with an "adding" line, which makes the silent repeat
    // and the refusal distinguishable in the output.
    prm::verbose = 3;
    PrintedText printed;
    add_reset_hook(counting_hook, "test counting", 1000);
    add_reset_hook(counting_hook, "test counting", 1000);
    add_reset_hook(other_hook, "test counting", 1000);
    add_reset_hook(other_hook, "test first", -1000, false);
    prm::verbose = saved_verbose;
    EXPECT_EQ(printed.text(), "adding test counting\n *** duplicate registration `test counting'\n");
    const std::vector<std::string> names = reset_hook_names();
    // Other hooks may be registered in the same program, so only the two ends are checked, which
    // the extreme ranks -1000 and 1000 are meant to reach. The size check keeps front() and back()
    // valid.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "test first");
    EXPECT_EQ(names.back(), "test counting");
    hook_runs = 0;
    run_reset_hooks();
    // 1 + 100: a counting hook kept twice would give 102, and an accepted second use of its name
    // would give 201.
    EXPECT_EQ(hook_runs, 101);
}

TEST(ListenerList, CallsEveryListenerInOrderWithTheArguments) {
    ListenerList<int> listeners;
    std::string calls;
    EXPECT_TRUE(listeners.add(
        "second", [&](int v) { calls += 's' + std::to_string(v); }, 2));
    EXPECT_TRUE(listeners.add(
        "first", [&](int v) { calls += 'f' + std::to_string(v); }, 1));
    EXPECT_FALSE(listeners.add("first", [&](int) { calls += "dup"; }));
    listeners.call(7);
    // Rank 1 is called before rank 2 despite being added later, and the refused listener leaves no
    // "dup".
    EXPECT_EQ(calls, "f7s7");
}

}  // namespace
