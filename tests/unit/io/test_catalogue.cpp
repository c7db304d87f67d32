// The knot catalogue: names of all entries, the draws by kind through a load worker that
// only records the names, the name label, and the special, decorative and newcd
// collections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/parameters.h"
#include "core/random.h"
#include "io/catalogue.h"
#include "io/load.h"
#include "model/current_link.h"
#include "printed_text.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Sends knot requests to the command worker with a recording function in place of the real loader,
// so a test sees which name would be loaded without needing a knot file. A request picks a
// catalogue number or a collection entry, turns it into a name and hands that to the load hook,
// which appends it here and returns load_answer. The naming scheme, the chosen kind, the read
// path, the hook and the cached collections are global state, so the fixture sets them before each
// test and puts them back or clears them afterwards. Random draws start from a fixed seed.
std::vector<std::string> loaded_names;
int load_answer = 1;

// The name is recorded before the answer is given, so a test that sets load_answer to 0 still sees
// which entry was tried.
int record_load(const char* name, LoadMode mode) {
    EXPECT_EQ(mode, LoadMode::replace);
    loaded_names.emplace_back(name);
    return load_answer;
}

// The member initialisers run before SetUp, so they capture the folder, read path and verbosity as
// they were before the test changed them. TearDown goes back to the old folder while the temporary
// one still exists, since members are destroyed only after it.
struct Catalogue : ::testing::Test {
    fs::path saved_folder = fs::current_path();
    std::vector<std::string> saved_read_path = core::read_path;
    TempFolder folder{"pxcatalogue"};
    int saved_verbose = prm::verbose;

    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, but TearDown still runs, so the
        // saved values are put back in that case too.
        ASSERT_FALSE(folder.path().empty());
        fs::current_path(folder.path());
        // The dot is relative to the current folder, so the files a test writes into its temporary
        // folder are the ones found.
        core::read_path = {"."};
        io::catalogue_load_worker = record_load;
        loaded_names.clear();
        load_answer = 1;
        io::catalogue_writhe_naming = false;
        io::catalogue_choice = 1;
        prm::verbose = 0;
        sRand(17);
        // Both collections are kept between calls; without this a test could see entries read from
        // the folder of an earlier one.
        forget_special_collection();
        forget_newcd_manifest();
    }
    void TearDown() override {
        io::catalogue_load_worker = load_command_worker;
        io::catalogue_writhe_naming = false;
        io::catalogue_choice = 1;
        prm::verbose = saved_verbose;
        forget_special_collection();
        forget_newcd_manifest();
        core::read_path = saved_read_path;
        fs::current_path(saved_folder);
    }

    // `knot` with its words as the interpreter gives them.
    static void knot(const char* w1, const char* w2 = "", const char* w3 = "", int nargs = -1) {
        // Without an explicit count the last non-empty word decides: knot("number", "17") gives 2
        // and knot("") gives 0. A test passes nargs itself to claim more words than it supplies.
        if (nargs < 0) nargs = *w3 ? 3 : *w2 ? 2 : *w1 ? 1 : 0;
        // The number comes from the first word until a second one replaces it: "4" alone gives 4,
        // "name" with "252" gives 252, and a word that is no number gives 0.
        KnotRequest request{w1, std::atoi(w1)};
        if (nargs >= 2) request.number = std::atoi(w2), request.second = w2;
        if (nargs >= 3) request.third = w3;
        // folder is set only for exactly three words, while third is also set for more. A count of
        // 4 therefore leaves the folder empty.
        if (nargs == 3) request.folder = w3;
        knot_command_worker(request);
    }
    static std::string name_of(int index) {
        std::string name;
        EXPECT_EQ(catalogue_index_to_name(index, nullptr, nullptr, nullptr, &name), 1) << index;
        return name;
    }
};

// Every name, from the counts walked cell by cell in the numbering order.
TEST_F(Catalogue, EveryNumberHasTheNameOfItsCell) {
    // The numbering runs through component counts, then crossings, then positions, so index must
    // rise in the innermost loop only. The one-component entries take 1 to 250, which makes 251
    // the first two-component entry, "0.2.1".
    int index = 0;
    for (int components = 1; components <= kCatalogueComponentRows; components++) {
        for (int crossings = 0; crossings < kCatalogueCrossingColumns; crossings++) {
            for (int position = 1; position <= catalogue_counts[components - 1][crossings]; position++) {
                ++index;
                const std::string expected =
                    components == 1 ? std::to_string(crossings) + "." + std::to_string(position)
                                    : std::to_string(crossings) + "." + std::to_string(components) + "." +
                                          std::to_string(position);
                // No cell has the value -1, so an output the call fails to set shows up in the
                // comparisons.
                int c = -1, p = -1, k = -1;
                std::string name;
                ASSERT_EQ(catalogue_index_to_name(index, &c, &p, &k, &name), 1) << index;
                EXPECT_EQ(name, expected) << index;
                EXPECT_EQ(c, crossings);
                EXPECT_EQ(p, position);
                EXPECT_EQ(k, components);
            }
        }
    }
    EXPECT_EQ(index, kCatalogueSize);

    // The loop above takes its expectations from the same counts table as the numbering. These
    // fixed pairs, many at the edges of a component group, would also catch a change in the table
    // itself.
    const std::map<int, std::string> known = {
        {1, "0.1"},     {2, "3.1"},      {5, "5.2"},     {17, "8.2"},    {250, "10.165"}, {251, "0.2.1"},
        {252, "2.2.1"}, {342, "9.2.61"}, {343, "0.3.1"}, {383, "9.4.1"}, {384, "0.5.1"}};
    for (const auto& [number, name] : known) EXPECT_EQ(name_of(number), name) << number;
}

TEST_F(Catalogue, NamesFollowTheSchemeAndTheKind) {
    // The scheme decides the separator, an underscore for writhe and a dot otherwise, and the
    // choice decides the folder in front. The two are independent, so they are changed separately
    // here.
    io::catalogue_writhe_naming = true;
    io::catalogue_choice = 2;
    EXPECT_EQ(name_of(2), "ms/3_1");
    EXPECT_EQ(name_of(252), "ms/2_2_1");
    io::catalogue_choice = 8;
    EXPECT_EQ(name_of(1), "mscl/0_1");
    io::catalogue_choice = 4;
    io::catalogue_writhe_naming = false;
    EXPECT_EQ(name_of(250), "mseq/10.165");
    io::catalogue_choice = 3;  // no kind of its own: no folder
    EXPECT_EQ(name_of(2), "3.1");
}

TEST_F(Catalogue, NumbersOutsideTheCatalogueLoadNothing) {
    // The values lie just outside both ends of 1 to 384, and below zero. On refusal the caller's
    // string must stay untouched, hence the "kept" text.
    for (int index : {0, -1, 385}) {
        PrintedText printed;
        std::string name = "kept";
        EXPECT_EQ(catalogue_index_to_name(index, nullptr, nullptr, nullptr, &name), 0);
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(printed.text(), "index must be in the range from 1 to 384\n");
    }
    PrintedText printed;
    knot("number", "385");
    // The request's number is then taken from the word "number" itself, which converts to 0 and is
    // refused like 385.
    knot("number");  // no number: 0
    EXPECT_TRUE(loaded_names.empty());
    EXPECT_EQ(printed.text(),
              "index must be in the range from 1 to 384\nindex must be in the range from 1 to 384\n");
}

TEST_F(Catalogue, RandomEntriesComeFromTheirKind) {
    struct Kind {
        const char* word;
        int first, last;
    };
    // 1 knots but the unknot; 2..4 links of that many components; anything else every
    // entry but the five-component unlink
    const Kind kinds[] = {{"1", 2, 250}, {"2", 251, 342}, {"3", 343, 378}, {"4", 379, 383},
                          {"7", 1, 383}, {"", 1, 383},    {"xyz", 1, 383}, {"vary", 2, 342}};
    std::map<std::string, int> number_of_name;
    // Inverts the naming so that a recorded name can be traced back to its number. This relies on
    // the names being distinct and on the scheme not changing before the draws.
    for (int i = 1; i <= kCatalogueSize; i++) number_of_name[name_of(i)] = i;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.word);
        loaded_names.clear();
        std::set<int> seen;
        for (int draw = 0; draw < 4000; draw++) knot(kind.word);
        ASSERT_EQ(loaded_names.size(), 4000u);
        for (const std::string& name : loaded_names) {
            // The lookup with [] below would insert an unknown name with number 0, so membership
            // is asserted first.
            ASSERT_TRUE(number_of_name.count(name)) << name;
            const int number = number_of_name[name];
            EXPECT_GE(number, kind.first);
            EXPECT_LE(number, kind.last);
            seen.insert(number);
        }
        // Only the narrow kinds must be drawn completely, the widest being the two-component links
        // with 342 - 251 + 1 = 92 entries. For the wider ones 4000 draws check the range alone.
        if (kind.last - kind.first < 100) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(kind.last - kind.first + 1)) << "every entry is drawn";
        }
        if (std::string(kind.word) == "vary") {
            EXPECT_TRUE(seen.count(2) || seen.count(3));       // knots
            EXPECT_TRUE(seen.upper_bound(250) != seen.end());  // and two-component links
        }
    }
}

TEST_F(Catalogue, NameFormsSetTheLabelOnceTheEntryIsLoaded) {
    prm::verbose = 1;
    {
        PrintedText printed;
        knot("name", "252");
        EXPECT_EQ(printed.text(), " 252: ");
    }
    EXPECT_EQ(loaded_names, std::vector<std::string>{"2.2.1"});
    // Entry 252 is "2.2.1", so the label gets 2 crossings, 2 components and position 1. For a knot
    // such as "3.1" below, the component field is 0 instead.
    EXPECT_EQ(model::knot_name_label, 1);
    EXPECT_EQ(prm::nmnum, 2);
    EXPECT_EQ(prm::nmsp, 2);
    EXPECT_EQ(prm::nmsb, 1);

    knot("n", "2");  // a prefix of both number and name
    EXPECT_EQ(loaded_names.back(), "3.1");
    EXPECT_EQ(prm::nmnum, 3);
    EXPECT_EQ(prm::nmsb, 1);
    EXPECT_EQ(prm::nmsp, 0);

    // 99 is no crossing number of the catalogue, so finding it again proves that neither the
    // number form nor the failed load wrote the label.
    prm::nmnum = 99;
    knot("nu", "5");  // number only: the label stays as it is
    EXPECT_EQ(loaded_names.back(), "5.2");
    EXPECT_EQ(prm::nmnum, 99);

    // an entry that does not load leaves the label alone
    load_answer = 0;
    knot("name", "343");
    EXPECT_EQ(loaded_names.back(), "0.3.1");
    EXPECT_EQ(prm::nmnum, 99);

    PrintedText printed;
    // The last argument is the count of label parameters. A count of 1 is refused, and the label
    // is switched off as well.
    set_catalogue_name_label(1, 2, 3, 1);
    EXPECT_EQ(model::knot_name_label, 0);
    EXPECT_EQ(printed.text(), " *** illegal number (1) of parameters\n");
}

TEST_F(Catalogue, AFolderWordOfMoreThanOneCharacterLeadsTheName) {
    knot("number", "17", "extra");
    knot("number", "17", "x");
    knot("number", "17", "extra", 4);  // only with exactly three words
    EXPECT_EQ(loaded_names, (std::vector<std::string>{"extra/8.2", "8.2", "8.2"}));
}

TEST_F(Catalogue, TheCatalogWordSwitchesTheScheme) {
    struct Case {
        const char* word;
        bool writhe;
        const char* printed;
    };
    const Case cases[] = {
        {"", false, "knot catalog is currently Plexorum\n"},
        {"w", true, "knot catalog is currently writhe\n"},
        {"pX", false, "knot catalog is currently Plexorum\n"},
        {"VEVO", true, "knot catalog is currently writhe\n"},
        {"xyz", true,
         " *** unknown option, choose from: writhe Plexorum\nknot catalog is currently writhe\n"},
        {"plex", false, "knot catalog is currently Plexorum\n"},
    };
    // The order of the cases matters, because each starts from the scheme the previous one left:
    // "xyz" still reports writhe only because "VEVO" selected it. The empty word reports without
    // changing anything, and letter case is ignored.
    for (const Case& c : cases) {
        PrintedText printed;
        knot("c", c.word);
        EXPECT_EQ(io::catalogue_writhe_naming, c.writhe) << c.word;
        EXPECT_EQ(printed.text(), c.printed) << c.word;
    }
    EXPECT_TRUE(loaded_names.empty());
}

TEST_F(Catalogue, SpecialEntriesComeBackOnlyWhenOld) {
    // The line "xy" and the blank line give no entry and use up no number, so c.k becomes entry 2
    // and eight entries remain. The carriage return after c.k is dropped, and h.k counts without a
    // final newline.
    std::ofstream(folder.file("SpecialCollection.txt")) << "a.k\nb.k\nxy\n\nc.k\r\nd.k\ne.k\nf.k\ng.k\nh.k";
    {
        PrintedText printed;
        knot("special");
        EXPECT_EQ(printed.text(), "8 knots & links loaded from the special collection\n");
    }
    const auto& entries = special_collection();
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries.at(2).file, "c.k");
    EXPECT_EQ(entries.at(7).file, "h.k");
    std::map<std::string, int> number_of;
    for (const auto& [number, entry] : entries) number_of[entry.file] = number;

    // every entry starts 8 loads old; a drawn entry was at least 6 (3 * 8 / 4) loads old
    std::map<int, int> age_before;
    for (int number = 0; number < 8; number++) age_before[number] = 8;
    // The first draw was already made by the call that read the collection, so the loop checks it
    // before asking for more. A drawn entry drops to age 0 and must reach 6 again, so at least six
    // other loads lie between two of its own.
    for (int draw = 1; draw < 200; draw++) {
        if (draw > 1) knot("s");
        ASSERT_EQ(loaded_names.size(), static_cast<size_t>(draw));
        const int drawn = number_of.at(loaded_names.back());
        EXPECT_GE(age_before[drawn], 6);
        for (const auto& [number, entry] : entries)
            EXPECT_EQ(entry.age, number == drawn ? 0 : age_before[number] + 1) << number;
        for (const auto& [number, entry] : entries) age_before[number] = entry.age;
    }
}

TEST_F(Catalogue, TheSpecialCollectionIsLookedForOnce) {
    {
        PrintedText printed;
        // The failed search is remembered. The file created below is therefore ignored, without a
        // second message, until the collection is forgotten.
        knot("special");
        EXPECT_EQ(printed.text(), " *** can't find special collection database\n");
    }
    std::ofstream(folder.file("SpecialCollection.txt")) << "only.k\n";
    PrintedText printed;
    knot("special");
    EXPECT_EQ(printed.text(), "");
    EXPECT_TRUE(loaded_names.empty());

    // a collection of one entry always gives that entry
    forget_special_collection();
    // With one entry the required age is 3 * 1 / 4, which is 0 in integers, so the entry qualifies
    // again right after its own load.
    for (int i = 0; i < 5; i++) knot("special");
    EXPECT_EQ(loaded_names, std::vector<std::string>(5, "only.k"));
}

TEST_F(Catalogue, DecorativeFilesLieInTheirCollections) {
    const std::regex file("([cd])([3-8])/([0-9]+)\\.k");
    // Zero and "a" select neither a crossing number nor a letter, so both are drawn. These calls
    // fill positions 0 to 299, the bare "cd" is 300, and the two explicit requests are 301 and
    // 302, as checked below.
    for (int i = 0; i < 300; i++) knot("cd", "0", "a");
    knot("cd");
    knot("cd", "4", "d");
    knot("cd", "8", "c");
    std::set<std::string> collections;
    for (const std::string& name : loaded_names) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, file)) << name;
        const int n = std::stoi(m[2]), i = std::stoi(m[3]);
        // Files are numbered from 0, so the index must stay below the count. The count tables
        // begin at crossing number 3, hence n - 3.
        EXPECT_LT(i, (m[1] == "c" ? decorative_counts_c : decorative_counts_d)[n - 3]) << name;
        collections.insert(m[1].str() + m[2].str());
    }
    EXPECT_EQ(collections.size(), 12u);  // both letters, every crossing number
    EXPECT_EQ(loaded_names[301].substr(0, 3), "d4/");
    EXPECT_EQ(loaded_names[302].substr(0, 3), "c8/");

    loaded_names.clear();
    PrintedText printed;
    // 9 and 2 are the nearest values outside the accepted 3 to 8; both are refused before anything
    // reaches the loader.
    knot("cd", "9", "c");
    knot("cd", "2", "d");
    EXPECT_TRUE(loaded_names.empty());
    EXPECT_EQ(printed.text(), " *** Bad catalogue number (9).\n *** Bad catalogue number (2).\n");
}

TEST_F(Catalogue, ManifestLinesReachTheLoaderAsOneName) {
    fs::create_directory(folder.path() / "newcd");
    const std::string long_line(150, 'q');
    // A manifest line is read in pieces of at most 101 characters, so the 150 letters become
    // entries of 101 and 49, and two lines give three entries.
    std::ofstream(folder.file("newcd/Manifest.txt")) << "a;alias x nop%b.k\r\n" << long_line << "\n";
    {
        PrintedText printed;
        knot("newcd");
        EXPECT_EQ(printed.text(), "found 3 knots in newcd catalogue\n");
    }
    const std::vector<std::string>& manifest = newcd_manifest();
    ASSERT_EQ(manifest.size(), 3u);
    // The stored entries keep their line ends; these are removed only when the name is built for
    // the loader, as the set of names below shows. The semicolon, blanks and percent sign must
    // pass through unchanged.
    EXPECT_EQ(manifest[0], "a;alias x nop%b.k\r\n");
    EXPECT_EQ(manifest[1], std::string(101, 'q'));
    EXPECT_EQ(manifest[2], std::string(49, 'q') + "\n");
    for (int i = 0; i < 60; i++) knot("newcd");
    const std::set<std::string> names(loaded_names.begin(), loaded_names.end());
    EXPECT_EQ(names, (std::set<std::string>{"newcd/a;alias x nop%b.k", "newcd/" + std::string(101, 'q'),
                                            "newcd/" + std::string(49, 'q')}));
    knot("newc");  // the word must be whole: a random catalogue entry
    EXPECT_EQ(loaded_names.back().find("newcd/"), std::string::npos);
}

TEST_F(Catalogue, AnEmptyManifestLoadsNothing) {
    fs::create_directory(folder.path() / "newcd");
    std::ofstream(folder.file("newcd/Manifest.txt")) << "";
    PrintedText printed;
    knot("newcd");
    // Unlike a missing special collection, an empty manifest is not remembered as final, so the
    // message appears again.
    knot("newcd");  // looked at again while empty
    EXPECT_TRUE(loaded_names.empty());
    EXPECT_EQ(printed.text(), "found 0 knots in newcd catalogue\nfound 0 knots in newcd catalogue\n");
}

TEST_F(Catalogue, TheSampleWriterStopsWhenNoNumberIsLeft) {
    {
        PrintedText printed;
        // The five-component unlink, 384, is never drawn, so a request for 384 entries can yield
        // only 383 distinct numbers.
        write_catalogue_sample_script(384, 0);
    }
    // This is a reference to the catalogue's own list, so after each later call it shows the new
    // sample.
    const std::vector<int>& sample = catalogue_sample();
    const std::set<int> distinct(sample.begin(), sample.end());
    EXPECT_EQ(sample.size(), 383u);
    EXPECT_EQ(distinct.size(), 383u);
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 383);

    // all five four-component links, and then no more
    {
        PrintedText printed;
        write_catalogue_sample_script(8, 4);
    }
    EXPECT_EQ(std::set<int>(sample.begin(), sample.end()), (std::set<int>{379, 380, 381, 382, 383}));

    PrintedText printed;
    // No number can be drawn for five components, so the sample left by the previous call must be
    // cleared and not kept.
    write_catalogue_sample_script(2, 5);  // the five-component unlink is never drawn
    EXPECT_TRUE(sample.empty());
    EXPECT_EQ(printed.text(), " *** Giving up after 1000 trys.\n *** Giving up after 1000 trys.\n\n");
}

TEST_F(Catalogue, TheSampleScriptLoadsNamesAndNamesPictures) {
    prm::twist = 0;
    PrintedText printed;
    write_catalogue_sample_script(30, 0);
    const std::string text = printed.text();
    const std::vector<int>& sample = catalogue_sample();
    ASSERT_EQ(sample.size(), 30u);
    int crossings, position, components;
    std::string name;
    // Picture names count a to z for samples 0 to 25 and then go on with aa, so sample 27 is "ab".
    catalogue_index_to_name(sample[27], &crossings, &position, &components, &name);
    // A knot's label has two numbers and a link's has the component count in the middle: entry 2
    // gives "name 3 1" and entry 342 gives "name 9 2 61".
    const std::string label = components == 1
                                  ? "name " + std::to_string(crossings) + " " + std::to_string(position)
                                  : "name " + std::to_string(crossings) + " " + std::to_string(components) +
                                        " " + std::to_string(position);
    EXPECT_NE(text.find("\nload " + name + "\ntwfix\n" + label + "\npsout ab\nrot unit\n"), std::string::npos)
        << text;
    // One-letter picture names are padded to two characters, hence the two blanks.
    EXPECT_NE(text.find("\npsout  a\n"), std::string::npos);
    EXPECT_NE(text.find("\npsout aa\n"), std::string::npos);
    // The compared tail is 11 characters long: a newline, the eight of "rot unit" and two
    // newlines.
    EXPECT_EQ(text.substr(text.size() - 11), "\nrot unit\n\n");
}

}  // namespace
