// Colour specifications, the colour database and the HSV/RGB conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "model/store_test_support.h"
#include "render/colours.h"
#include "render/materials.h"
#include "temp_folder.h"

using store_test::output_of;

namespace {

// The installed database of the source home, read afresh for every test.
struct Colours : ::testing::Test {
    std::string saved_resource_folder;
    TempFolder folder{"pxcolours"};
    // The resource folder is saved before the assertion on PLEXORUM_HOME. If that fails, SetUp
    // returns early but TearDown still runs, and it then restores the real value and not an empty
    // one.
    void SetUp() override {
        reset_parameters();
        prm::verbose = 0;
        saved_resource_folder = core::resource_folder;
        const char* home = std::getenv("PLEXORUM_HOME");
        ASSERT_NE(home, nullptr);
        core::resource_folder = std::string(home) + "/resource";
        forget_database();
        forget_last_report();
    }
    // The folder is restored before the tables are dropped, so a later load by another test reads
    // from the original place.
    void TearDown() override {
        core::resource_folder = saved_resource_folder;
        forget_database();
        reset_parameters();
    }
    // Information reports that repeat the previous one are not shown again.
    static void forget_last_report() {
        output_of([] { report_message("!a different report"); });
    }
    // Both flags and all three tables are reset together. With colour_database_tried left true, a
    // later name lookup would not try to load again; with old entries left, names from a previous
    // file could still be found.
    static void forget_database() {
        render::colour_database_tried = render::colour_database_loaded = false;
        render::colour_name_map.clear();
        render::colour_value_map.clear();
        render::colour_name_list.clear();
    }
    // Writes a database file into the test's temporary folder; its path.
    std::string database_file(const std::string& name, const std::string& text) const {
        const std::string path = folder.file(name);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }
};

// The starting values lie outside what a parsed colour can have (-1 for channels), so a test can
// tell a result that was never written from a real zero.
struct Parsed {
    bool ok = false;
    int r = -1, g = -1, b = -1, a = -1;
    double fr = -1, fg = -1, fb = -1;
    unsigned int packed = 0;
    std::string name;
    std::string output;
};

// Runs one specification and collects the return value, all outputs and the printed text, so
// success and failure can be checked from the same object.
Parsed parse(const char* spec) {
    Parsed p;
    p.output = output_of([&] {
        p.ok = parse_colour_spec(spec, &p.r, &p.g, &p.b, &p.a, &p.fr, &p.fg, &p.fb, &p.packed, &p.name);
    });
    return p;
}

TEST_F(Colours, SpecificationFormsGiveTheirChannels) {
    struct Case {
        const char* spec;
        int r, g, b, a;
        unsigned int packed;
    };
    // The packed value holds alpha, blue, green and red from the highest byte down. `#80f0` has
    // the digits 8, 0, f, 0: alpha 8 x 17 = 136 (0x88), red 0, green 255, blue 0, packed
    // 0x8800ff00. The decimal 16777471 is 2^24 + 255; bit 24 is dropped and 255 remains, which is
    // pure red.
    const Case cases[] = {
        // one blue written four ways
        {"0xff0000", 0, 0, 255, 255, 0xffff0000u},
        {"xff0000", 0, 0, 255, 255, 0xffff0000u},
        {"16711680", 0, 0, 255, 255, 0xffff0000u},
        {"#0000ff", 0, 0, 255, 255, 0xffff0000u},
        // three digits: "#" reads red first, "x" blue first
        {"#f00", 255, 0, 0, 255, 0xff0000ffu},
        {"xf00", 0, 0, 255, 255, 0xffff0000u},
        {"x00f", 255, 0, 0, 255, 0xff0000ffu},
        {"#F0a", 255, 0, 170, 255, 0xffaa00ffu},
        // alpha first: one digit x 17, or two digits
        {"#80f0", 0, 255, 0, 136, 0x8800ff00u},
        {"#8000ff00", 0, 255, 0, 128, 0x8000ff00u},
        {"x8000ff00", 0, 255, 0, 128, 0x8000ff00u},
        // decimal: bits above 23 are ignored, trailing text too
        {"16777471", 255, 0, 0, 255, 0xff0000ffu},
        {"255abc", 255, 0, 0, 255, 0xff0000ffu},
        {"340282366920938463463374607431768211455", 255, 255, 255, 255, 0xffffffffu},  // 2^128 - 1
        // schemes
        {"rgb:1/0/0", 255, 0, 0, 255, 0xff0000ffu},
        {"rgb:0.5/0.25/1", 128, 64, 255, 255, 0xffff4080u},
        {"rgba:0/1/0/0.5", 0, 255, 0, 128, 0x8000ff00u},
        {"hsv:120/1/1", 0, 255, 0, 255, 0xff00ff00u},
        {"hsv:360/1/1", 255, 0, 0, 255, 0xff0000ffu},
        {"hsv:120/5/1", 0, 255, 0, 255, 0xff00ff00u},  // saturation above 1 counts as 1
        {"rgbi:255/128/0", 255, 128, 0, 255, 0xff0080ffu},
        {"rgbi:254.5/0/0", 255, 0, 0, 255, 0xff0000ffu},  // half rounds away from zero
        // out-of-range channels are clamped, not carried into the next byte
        {"rgb:2/0/0", 255, 0, 0, 255, 0xff0000ffu},
        {"rgb:-1/0.5/9", 0, 128, 255, 255, 0xffff8000u},
        {"rgba:0/0/0/3", 0, 0, 0, 255, 0xff000000u},
        {"rgbi:300/-4/0", 255, 0, 0, 255, 0xff0000ffu},
        {"hsv:0/1/7", 255, 0, 0, 255, 0xff0000ffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        const Parsed p = parse(c.spec);
        // A failed parse ends the test here, since the channels would hold their starting values
        // and the checks below would say nothing useful.
        ASSERT_TRUE(p.ok) << p.output;
        EXPECT_EQ(p.r, c.r);
        EXPECT_EQ(p.g, c.g);
        EXPECT_EQ(p.b, c.b);
        EXPECT_EQ(p.a, c.a);
        EXPECT_EQ(p.packed, c.packed);
        // the reals describe the same colour as the integers
        EXPECT_NEAR(p.fr * 255, c.r, 0.5);
        // Half a step is the largest rounding error allowed. `rgb:-1/0.5/9` reaches it exactly:
        // 0.5 x 255 is 127.5, which rounds to 128.
        EXPECT_NEAR(p.fg * 255, c.g, 0.5);
        EXPECT_NEAR(p.fb * 255, c.b, 0.5);
        // These two bounds catch reals that were not clamped along with the integers: in
        // `rgb:-1/0.5/9` red would be -1 and blue 9.
        EXPECT_GE(p.fr, 0.0);
        EXPECT_LE(p.fb, 1.0);
        // Except for `random`, the name handed back is the text as it was given, not a normalised
        // form.
        EXPECT_EQ(p.name, c.spec);
    }
}

TEST_F(Colours, BadSpecificationsReportAndWriteNothing) {
    struct Case {
        const char* spec;
        const char* report;
    };
    // Reports are compared whole. Hash and x forms need 3, 4, 6 or 8 digits, so five or two are
    // refused, as is a prefix with none. Non-finite numbers count as unreadable, not as values to
    // clamp.
    const Case cases[] = {
        {"#ff00f", " *** invalid colour specification\n"},
        {"x", " *** invalid colour specification\n"},
        {"0x", " *** invalid colour specification\n"},
        {"#ff00zz", " *** invalid colour specification\n"},
        {"#R00", " *** invalid colour specification\n"},  // only the lower-case r is random
        {"x12 456", " *** invalid colour specification\n"},
        {"rgba:1/0/0", " *** invalid quad colour specification!\n"},
        {"rgb:1/x/0", " *** invalid triplet colour specification!\n"},
        {"rgb:nan/0/0", " *** invalid triplet colour specification!\n"},
        {"rgb:inf/0/0", " *** invalid triplet colour specification!\n"},
        {"abc:1/0/0", " *** invalid colour spec `abc:1/0/0', use one of: rgb:  hsv:  rgbi:  rgba:\n"},
        {"rgb:1/0", " *** colour `rgb:1/0' not found\n"},  // too short for a scheme: a name
        {"no such colour", " *** colour `no such colour' not found\n"},
        {"", " *** colour `' not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        const Parsed p = parse(c.spec);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.output, c.report);
        // The outputs still have the values Parsed starts with, so a caller's variables survive a
        // bad specification.
        EXPECT_EQ(p.r, -1);
        EXPECT_EQ(p.a, -1);
        EXPECT_EQ(p.fr, -1);
        EXPECT_EQ(p.packed, 0u);
        EXPECT_EQ(p.name, "");
    }
}

TEST_F(Colours, RandomDigitsAreDrawnPerDigit) {
    // A fixed seed makes the drawn digits the same in each run, so the comparisons below cannot
    // fail by chance now and then.
    sRand(5);
    for (int k = 0; k < 20; k++) {
        const Parsed p = parse("#r00");
        ASSERT_TRUE(p.ok);
        // In the three-digit form a digit d becomes d x 17 (f gives 255), so a random one is a
        // multiple of 17 from 0 to 255. The fixed zeros stay zero.
        EXPECT_EQ(p.r % 17, 0);
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.b, 0);
    }
    // The second parse continues the random sequence where the first stopped, so the same text
    // gives two colours.
    const Parsed a = parse("#rrrrrr"), b = parse("#rrrrrr");
    EXPECT_NE(a.packed, b.packed);
    // a bad digit later in the text draws nothing
    sRand(9);
    // The text has to be checked in full before anything is drawn. Drawing while reading would use
    // up two numbers for the `r` digits before the `g` is refused, and would shift the sequence
    // for later users.
    const int before = random_get_state();
    EXPECT_FALSE(parse("#rrg").ok);
    EXPECT_EQ(random_get_state(), before);
}

TEST_F(Colours, VerboseSchemesPrintWhatTheyRead) {
    prm::verbose = 2;
    EXPECT_EQ(parse("rgbi:255/128/0").output, "R = 255, G = 128, B = 0\n");
    // The numbers are printed as read, before clamping: 2.000000 here, though the resulting red is
    // 255.
    EXPECT_EQ(parse("rgb:2/0/0").output, "r = 2.000000, g = 0.000000, b = 0.000000\n");
    EXPECT_EQ(parse("hsv:120/1/1").output, "h = 120.000000, s = 1.000000, v = 1.000000\n");
    EXPECT_EQ(parse("red").output,
              "colour `red' can also be specified as `rgbi:255/0/0',\n`#ff0000' or `rgb:1.00/0.00/0.00'\n");
}

TEST_F(Colours, NamesIgnoreCaseAndBlanks) {
    // Lookup ignores case and drops blanks, also leading, trailing and doubled ones, so these five
    // spellings share one key.
    for (const char* name : {"Light Blue", "LightBlue", "LIGHTBLUE", "light  blue", " light blue "}) {
        SCOPED_TRACE(name);
        const Parsed p = parse(name);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.packed, 0xffe6d8adu);  // 173 216 230
        // The caller gets its own spelling back, not the one stored in the database.
        EXPECT_EQ(p.name, name);
    }
    EXPECT_EQ(parse("red").packed, 0xff0000ffu);
    EXPECT_EQ(parse("SaddleBrown").packed, 0xff13458bu);
    // Nothing in this test loads the database explicitly; the first lookup of a name does it.
    EXPECT_TRUE(render::colour_database_loaded);
}

TEST_F(Colours, RandomNameIsHandedBackForTheCaller) {
    sRand(3);
    for (int k = 0; k < 5; k++) {
        const Parsed p = parse("random");
        ASSERT_TRUE(p.ok);
        // Handing back the word `random` would lose the choice, because looking it up again could
        // give another colour.
        ASSERT_NE(p.name, "random");
        // the name handed back names the colour that was chosen
        const Parsed again = parse(p.name.c_str());
        ASSERT_TRUE(again.ok);
        // Colours are compared, not names, as several names may share one value.
        EXPECT_EQ(again.packed, p.packed);
    }
    // names far longer than "random" come back whole
    const std::string path =
        database_file("long_names.txt", "1 2 3 AVeryLongColourNameThatIsMuchLongerThanRandom\n");
    // A successful read replaces the tables, so this file's single entry is the one name `random`
    // can pick and the result is certain.
    ASSERT_TRUE(read_colour_database(path.c_str()));
    std::string name;
    int r = 0, g = 0, b = 0;
    EXPECT_TRUE(lookup_colour_name("random", &r, &g, &b, &name));
    EXPECT_EQ(name, "AVeryLongColourNameThatIsMuchLongerThanRandom");
    EXPECT_EQ(b, 3);
}

TEST_F(Colours, DatabaseFileFormat) {
    // Comment lines, an empty line and a line with a single word are skipped without an error. The
    // other lines give a colour as three numbers or a hash form, followed by the name.
    const std::string good = database_file("good.txt",
                                           "% a comment line\n"
                                           "%also a comment\n"
                                           "lonely\n"
                                           "\n"
                                           "10 20 30 Deep  Sea\n"
                                           "#ff8000 Sunset Orange\n"
                                           "#abcd alpha digit ignored\n"
                                           "10 20 30 same as the sea\n"
                                           "1\t2 3 4 5 tab\tname\n"
                                           "300 -5 7junk clamped\r\n");
    // ".txt" is added when missing
    ASSERT_TRUE(read_colour_database(good.substr(0, good.size() - 4).c_str()));
    int r = 0, g = 0, b = 0;
    std::string name;
    ASSERT_TRUE(lookup_colour_name("deep sea", &r, &g, &b, &name));
    // The key is lower case without blanks, while the stored name keeps its capitals and loses its
    // blanks.
    EXPECT_EQ(render::colour_name_map.at("deepsea").name, "DeepSea");
    // The three channels are folded into one number to compare them at once: 10, 20, 30 gives
    // 100000 + 2000 + 30 = 102030.
    EXPECT_EQ(r * 10000 + g * 100 + b, 102030);
    ASSERT_TRUE(lookup_colour_name("SunsetOrange", &r, &g, &b));
    // ff8000 is 255, 128, 0, so 2550000 + 12800 + 0 = 2562800.
    EXPECT_EQ(r * 10000 + g * 100 + b, 2562800);
    ASSERT_TRUE(lookup_colour_name("alphadigitignored", &r, &g, &b));
    // The first digit of the four is alpha and is dropped; the rest are 187, 204 and 221, giving
    // 1870000 + 20400 + 221 = 1890621.
    EXPECT_EQ(r * 10000 + g * 100 + b, 1890621);  // bb cc dd
    // a tab is part of its word: the first word "1\t2" is 1, the name is "5tab\tname"
    ASSERT_TRUE(lookup_colour_name("5tab\tname", &r, &g, &b));
    EXPECT_EQ(r * 10000 + g * 100 + b, 10304);
    ASSERT_TRUE(lookup_colour_name("clamped", &r, &g, &b));
    // 300 is cut to 255, -5 is raised to 0 and `7junk` reads as 7. The carriage return at the
    // line's end is not part of the name, or this lookup would fail.
    EXPECT_EQ(r * 10000 + g * 100 + b, 2550007);
    // one list entry per distinct colour, in file order; the value map keeps every name
    const std::vector<std::string> expected = {"DeepSea", "SunsetOrange", "alphadigitignored", "5tab\tname",
                                               "clamped"};
    EXPECT_EQ(render::colour_name_list, expected);
    // 0xff1e140a is 10, 20, 30 with red in the lowest byte. Both names are kept in file order,
    // though the list above has the first alone.
    EXPECT_EQ(render::colour_value_map.at(0xff1e140au),
              (std::vector<std::string>{"DeepSea", "sameasthesea"}));
}

TEST_F(Colours, BadDatabaseFilesLeaveTheTablesAsTheyWere) {
    struct Case {
        const char* file;
        const char* text;
        const char* report;
    };
    // Some of these files begin with good lines, so entries read before the error must not reach
    // the tables: a file is taken whole or not at all.
    const Case cases[] = {
        {"three_words.txt", "1 2 3 ok\n4 5 six\n", ""},
        {"not_a_number.txt", "1 2 3 ok\n4 five 6 bad\n", ""},
        {"bad_hash.txt", "#12345 bad\n", " *** invalid colour specification\n"},
        // the line number counts accepted entries, not file lines
        {"twice.txt", "% x\n1 2 3 Ok Colour\n\n4 5 6 other\n% y\n7 8 9 okcolour\n",
         " *** colour `okcolour' already seen (line 3)\n"},
    };
    const std::string good = database_file("keep.txt", "9 9 9 kept\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Loads the one-entry database that has to survive the failed read, and shows that reading
        // still works after the previous case's failure.
        ASSERT_TRUE(read_colour_database(good.c_str()));
        const std::string path = database_file(c.file, c.text);
        // Starts as true so that the false checked below must come from the call.
        bool ok = true;
        EXPECT_EQ(output_of([&] { ok = read_colour_database(path.c_str()); }), c.report);
        EXPECT_FALSE(ok);
        EXPECT_EQ(render::colour_name_list, std::vector<std::string>{"kept"});
        EXPECT_EQ(render::colour_name_map.size(), 1u);
    }
    forget_last_report();
    // The extension is added before opening, so the report names the path with `.txt`.
    EXPECT_EQ(output_of([] { EXPECT_FALSE(read_colour_database("/nonexistent/colours")); }),
              " *** couldn't open file `/nonexistent/colours.txt'\n");
}

TEST_F(Colours, MissingDefaultDatabaseIsReportedOnce) {
    // SetUp has already emptied the tables, so the next name lookup tries to load from this folder
    // and fails.
    core::resource_folder = "/nonexistent";
    const std::string first =
        output_of([] { EXPECT_FALSE(parse_colour_spec("red", nullptr, nullptr, nullptr, nullptr)); });
    EXPECT_EQ(first,
              " *** couldn't open file `/nonexistent/colours.txt'\n"
              " *** colours database is missing or corrupted\n");
    // later name lookups fail quietly; every other form still works
    EXPECT_EQ(output_of([] { EXPECT_FALSE(parse_colour_spec("red", nullptr, nullptr, nullptr, nullptr)); }),
              "");
    EXPECT_TRUE(parse("#00ff00").ok);
    // `unknown` means that there is no database; a database that loaded but has no colours gives
    // `none`.
    EXPECT_EQ(nearest_colour_name(1, 0, 0), "unknown");
}

TEST_F(Colours, NearestNameIsTheFirstOfEquallyCloseColours) {
    EXPECT_EQ(nearest_colour_name(1, 0, 0), "red");
    EXPECT_EQ(nearest_colour_name(0.98, 0.01, 0.02), "red");
    // gray and grey are both 190 190 190; gray comes first in the file
    EXPECT_EQ(nearest_colour_name(190 / 255.0, 190 / 255.0, 190 / 255.0), "gray");
    // halfway colours are exactly as far from both neighbours: file order decides
    const std::string path = database_file("ties.txt", "255 0 0 first\n0 0 0 second\n0 0 255 third\n");
    // Black is halfway between nothing but the two pure colours' neighbours here: (0.5, 0, 0) is
    // 0.5 from both `first` and `second`, and (0.5, 0, 0.5) is equally far from all three entries.
    ASSERT_TRUE(read_colour_database(path.c_str()));
    // Repeating the lookups shows that an answer does not depend on the ones asked before.
    for (int run = 0; run < 3; run++) {
        EXPECT_EQ(nearest_colour_name(0.5, 0, 0), "first");
        EXPECT_EQ(nearest_colour_name(0, 0, 0.5), "second");
        EXPECT_EQ(nearest_colour_name(0.5, 0, 0.5), "first");
    }
    const std::string empty = database_file("empty.txt", "% nothing\n");
    ASSERT_TRUE(read_colour_database(empty.c_str()));
    EXPECT_EQ(nearest_colour_name(0.5, 0.5, 0.5), "none");
}

TEST_F(Colours, ListingAndVerboseReading) {
    const std::string path = database_file("two.txt", "1 2 3 one\n4 5 6 two\n1 2 3 uno\n");
    ASSERT_TRUE(read_colour_database(path.c_str()));
    // `uno` has the same value as `one`, so the listing shows that colour once, under its first
    // name.
    EXPECT_EQ(output_of(list_colour_database), "1 2 3 one\n4 5 6 two\n");
    prm::verbose = 4;
    // At this level a read prints each packed value followed by all of its names, then the number
    // of distinct colours: 2, although the file has three entries.
    EXPECT_EQ(output_of([&] { read_colour_database(path.c_str()); }),
              "ff030201\none uno \nff060504\ntwo \nsize is 2\n");
}

TEST_F(Colours, InstalledDatabaseReadsCleanly) {
    // Empty output means that no entry was refused or reported, such as a name given twice.
    ASSERT_EQ(output_of([] { EXPECT_TRUE(load_colour_database()); }), "");
    EXPECT_GT(render::colour_name_list.size(), 500u);
    for (const char* name : {"red", "green", "blue", "white", "black", "grey", "gray", "yellow", "orange",
                             "purple", "cyan", "magenta", "tan", "SlateGray", "navy"}) {
        SCOPED_TRACE(name);
        // The channel pointers may be null when the caller just wants to know whether a name
        // exists.
        EXPECT_TRUE(lookup_colour_name(name, nullptr, nullptr, nullptr));
    }
}

// The colour command on a link built with the store's operations.
struct ColourCommand : Colours {
    // The base class prepares the parameters and the database first, then the store is filled with
    // three closed components, numbered 0 to 2. Drawing mode 1 is the starting point for the
    // checks on which colour mode switches.
    void SetUp() override {
        Colours::SetUp();
        store_test::register_commands_once();
        store_test::fresh_store(200, 10);
        prm::verbose = 0;
        for (int k = 0; k < 3; k++) store_test::add_component(store_test::circle(6, 3.0, 2.0 * k), true);
        render::knot_drawing_mode = 1;
    }
    void TearDown() override {
        render::knot_drawing_mode = 1;
        store_test::fresh_store();
        Colours::TearDown();
    }
    static std::string run(const char* line) {
        return output_of([&] { execute_command_string(line); });
    }
    // Packs a record's real channels in the parser's layout with alpha 255, so they can be
    // compared with the same constants: red 1, green 0, blue 0 gives 0xff0000ff.
    static unsigned int colour_of(int c) {
        const double* rgb = model::component_table[c].rgb;
        return 0xff000000u | (unsigned)round_to_int(rgb[2] * 255) << 16 |
               (unsigned)round_to_int(rgb[1] * 255) << 8 | (unsigned)round_to_int(rgb[0] * 255);
    }
};

TEST_F(ColourCommand, RecordsBeyondTheLinkAndTheTableEnd) {
    // Three components exist, yet record 7 lies within the table and takes the colour. The
    // component count must not change because of it.
    EXPECT_EQ(run("colour 7 red"), "");
    EXPECT_EQ(colour_of(7), 0xff0000ffu);
    EXPECT_EQ(model::component_count, 3);
    // a range past the table is cut at its last record
    EXPECT_EQ(run("colour 2 5000 #00ff00"), "");
    EXPECT_EQ(colour_of(model::component_capacity - 1), 0xff00ff00u);
    EXPECT_EQ(colour_of(2), 0xff00ff00u);
    // a record before the table is no record
    const unsigned int first = colour_of(0);
    // The command neither reports the negative number nor moves it up to record 0, whose colour is
    // compared with the one saved above.
    EXPECT_EQ(run("colour -3 blue"), "");
    EXPECT_EQ(colour_of(0), first);
}

TEST_F(ColourCommand, TheModeOfTheDrawnLayerSwitches) {
    prm::dirty = 0;
    // In drawing mode 1 the colour goes with scmode, which becomes 4, and ccmode is left alone.
    // The raised dirty flag asks for a new frame.
    run("colour 1 red");
    EXPECT_EQ(prm::scmode, 4);
    EXPECT_EQ(prm::ccmode, 2);
    EXPECT_EQ(prm::dirty, 1);
    render::knot_drawing_mode = 0x2;  // plain cylinders
    // Moved away from 4, the value set by the first command, so that a wrong switch of scmode
    // would be seen.
    prm::scmode = 2;
    run("colour 1 blue");
    EXPECT_EQ(prm::scmode, 2);
    EXPECT_EQ(prm::ccmode, 4);
    // a colour that does not parse changes neither the mode nor the colour
    prm::ccmode = 2;
    prm::dirty = 0;
    EXPECT_EQ(run("colour 1 #12"), " *** invalid colour specification\n");
    EXPECT_EQ(prm::ccmode, 2);
    EXPECT_EQ(prm::dirty, 0);
    // Still the blue from the last command that succeeded.
    EXPECT_EQ(colour_of(1), 0xffff0000u);
    // with more words than any form the mode has changed already
    EXPECT_EQ(run("colour 1 2 3 4 5 6"), " *** bad parameters\n");
    EXPECT_EQ(prm::ccmode, 4);
}

TEST_F(ColourCommand, ARandomColourNamesWhatWasDrawn) {
    prm::verbose = 2;
    sRand(4);
    const std::string said = run("colour 1 random");
    const size_t at = said.find("setting colour of component #1 to `");
    ASSERT_NE(at, std::string::npos) << said;
    // The text up to and including the opening quote is 35 characters long, so the name starts at
    // `at + 35` and runs up to the closing quote.
    const std::string name = said.substr(at + 35, said.find('\'', at + 35) - at - 35);
    EXPECT_NE(name, "random");
    const unsigned int drawn = colour_of(1);
    prm::verbose = 0;
    // Setting another component by the reported name has to give the same colour, which proves
    // that the message named what was really drawn.
    run(("colour 0 \"" + name + "\"").c_str());
    EXPECT_EQ(colour_of(0), drawn);
}

TEST(HsvConversions, HuesOfAnySizeAndTheInverse) {
    // A packed value of 0 marks a case without an exact expectation; there the channels' range is
    // checked and nothing else. Otherwise the value comes from the equal hue in 0 to 7200, a whole
    // number of turns: -7300 + 2 x 7200 = 7100, and 7100 - 19 x 360 = 260, in sector 4.
    struct Case {
        double h;
        unsigned int packed;
    };
    // -100, -7300 and -1e12 + ... all fall in sector 4 or 5 like their normalised hue
    const Case cases[] = {
        {-100, hsv_to_rgb(nullptr, nullptr, nullptr, 7100, 1, 1)},
        {-7300, hsv_to_rgb(nullptr, nullptr, nullptr, 7100, 1, 1)},
        {-7200 * 1000.0 - 100, hsv_to_rgb(nullptr, nullptr, nullptr, 7100, 1, 1)},
        {-1e300, hsv_to_rgb(nullptr, nullptr, nullptr, std::fmod(-1e300, 7200.0) + 7200, 1, 1)},
        {1e300, 0},  // a huge hue gives some colour without harm
        {NAN, 0xff0000ffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        double r = -1, g = -1, b = -1;
        const unsigned int packed = hsv_to_rgb(&r, &g, &b, c.h, 1, 1);
        if (c.packed) {
            EXPECT_EQ(packed, c.packed);
        }
        // The channels start at -1, so this also fails if one of them was not written.
        for (double x : {r, g, b}) {
            EXPECT_GE(x, 0.0);
            EXPECT_LE(x, 1.0);
        }
    }
    double r, g, b;
    // A saturation and value that are not numbers must still give a defined channel, here 0.
    hsv_to_rgb(&r, &g, &b, 0, NAN, NAN);
    EXPECT_EQ(r, 0.0);

    struct Inverse {
        double r, g, b, h, s, v;
    };
    // For 0.2, 0.4, 0.3 the value is the largest channel, 0.4, the saturation (0.4 - 0.2) / 0.4 =
    // 0.5, and the hue 120 + 60 x (0.3 - 0.2) / 0.2 = 150. Greys and black have no hue of their
    // own and give 0.
    const Inverse inverses[] = {
        {1, 0, 0, 0, 1, 1},
        {0, 1, 0, 120, 1, 1},
        {0, 0, 1, 240, 1, 1},
        {1, 0, 0.5, 330, 1, 1},
        {0.5, 0.5, 0.5, 0, 0, 0.5},
        {0, 0, 0, 0, 0, 0},
        {0.2, 0.4, 0.3, 150, 0.5, 0.4},
    };
    for (const Inverse& c : inverses) {
        SCOPED_TRACE(c.h);
        double h = -1, s = -1, v = -1;
        rgb_to_hsv(&h, &s, &v, c.r, c.g, c.b);
        EXPECT_NEAR(h, c.h, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);
    }
}

TEST(PackedColours, UnpackAndPointForms) {
    double r, g, b;
    // From the top byte down this is alpha 0x80, blue 0xff, green 0x80, red 0, so red comes out as
    // 0 and blue as 1. Alpha has no output here.
    unpack_colour(0x80ff8000u, &r, &g, &b);
    EXPECT_EQ(r, 0.0);
    EXPECT_NEAR(g, 128 / 255.0, 1e-12);
    EXPECT_EQ(b, 1.0);
    Point p;
    // The same digits after a `#` read red first, so x is 1 and z is 0, the reverse of the packed
    // form above.
    ASSERT_TRUE(parse_colour_spec_to_point("#ff8000", &p));
    EXPECT_EQ(p.x, 1.0);
    EXPECT_NEAR(p.y, 128 / 255.0, 1e-12);
    EXPECT_EQ(p.z, 0.0);
    int ri, gi, bi;
    ASSERT_TRUE(parse_colour_spec_rgb_ints("rgbi:1/2/3", &ri, &gi, &bi, &r, &g, &b));
    EXPECT_EQ(ri + gi + bi, 6);
    EXPECT_NEAR(b, 3 / 255.0, 1e-12);
}

}  // namespace
