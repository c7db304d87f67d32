// The Alexander command glue: the crossing data of named knots, the converter found
// only outside the working folder, and no temporary file left behind on any way out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "io/alexander.h"
#include "model/store_test_support.h"
#include "physics/crossings.h"
#include "printed_text.h"

namespace fs = std::filesystem;

namespace {

class Alexander : public ::testing::Test {
  protected:
    fs::path saved_folder = fs::current_path();
    std::vector<std::string> saved_executables = core::executable_path;
    std::string saved_scratch = core::scratch_folder;
    std::string saved_maple = io::maple_executable;
    fs::path folder, scratch, home_programs;

    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(5000, 20);
        prm::verbose = 0;
        char pattern[] = "/tmp/pxalexXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        scratch = folder / "scratch";
        fs::create_directory(scratch);
        core::scratch_folder = scratch.string();
        fs::current_path(folder);
        // the converter built in this tree, where the program run from the tree finds it
        home_programs = PX_ALEX_FOLDER;
        core::executable_path = {".", home_programs.string()};
        io::alexander_scratch_stem.clear();
        io::algebra_uses_mathematica = false;
    }
    void TearDown() override {
        core::executable_path = saved_executables;
        core::scratch_folder = saved_scratch;
        io::maple_executable = saved_maple;
        fs::current_path(saved_folder);
        fs::remove_all(folder);
    }
    bool scratch_is_empty() const { return fs::is_empty(scratch); }
    int numeric(int value) {
        PrintedText printed;
        return alexander_command_worker(value);
    }
};

TEST_F(Alexander, CrossingDataFollowsTheUnderVisits) {
    store_test::run("torus 2 3");
    std::string text;
    bool unknot = true;
    ASSERT_TRUE(alexander_data_text(text, unknot));
    EXPECT_FALSE(unknot);
    // every over strand of the trefoil next passes under at the crossing two further on
    EXPECT_EQ(text, "\n3\n3 -1\n1 -1\n2 -1\n");

    store_test::run("torus 2 -3");
    ASSERT_TRUE(alexander_data_text(text, unknot));
    EXPECT_EQ(text, "\n3\n3 1\n1 1\n2 1\n");

    store_test::run("unknot");
    ASSERT_TRUE(alexander_data_text(text, unknot));
    EXPECT_TRUE(unknot);
    EXPECT_EQ(text, "");

    store_test::run("torus 2 2");
    PrintedText printed;
    EXPECT_FALSE(alexander_data_text(text, unknot));
    EXPECT_NE(printed.text().find("must be a proper knot"), std::string::npos);
}

TEST_F(Alexander, DeterminantsOfTorusKnots) {
    const struct {
        const char* link;
        int at_minus_one, at_minus_two;
    } cases[] = {{"torus 2 3", 3, 7},
                 {"torus 3 4", 3, 1 + 2 - 8 + 32 + 64},
                 {"torus 2 5", 5, 31},
                 {"torus 3 5", 1, 0},
                 {"torus 2 -7", 7, 127}};
    for (const auto& c : cases) {
        store_test::run(c.link);
        EXPECT_EQ(numeric(-1), c.at_minus_one) << c.link;
        if (c.at_minus_two) {
            EXPECT_EQ(numeric(-2), c.at_minus_two) << c.link;
        }
    }
    store_test::run("torus 2 3");
    EXPECT_TRUE(determinant_is_not_one());
    store_test::run("unknot");
    EXPECT_FALSE(determinant_is_not_one());
}

// The temporary name and both files go on every way out: a finished run, the unknot, a
// missing converter, an algebra system that cannot start.
TEST_F(Alexander, NoTemporaryFileStays) {
    store_test::run("torus 2 3");
    EXPECT_EQ(numeric(-1), 3);
    EXPECT_TRUE(scratch_is_empty());

    store_test::run("unknot");
    EXPECT_EQ(numeric(-1), 1);
    EXPECT_TRUE(scratch_is_empty());

    store_test::run("torus 2 3");
    core::executable_path = {"."};
    EXPECT_EQ(numeric(-1), 0);
    EXPECT_TRUE(scratch_is_empty());

    core::executable_path = {home_programs.string()};
    io::maple_executable = (folder / "no-such-program").string();
    {
        PrintedText printed;
        EXPECT_EQ(alexander_command_worker(std::nullopt), 0);
        EXPECT_NE(printed.text().find("can't open pipe!"), std::string::npos);
    }
    EXPECT_TRUE(scratch_is_empty());
}

TEST_F(Alexander, ConverterInTheWorkingFolderNeverRuns) {
    std::ofstream("PX-alex") << "#!/bin/sh\necho 42\n";
    fs::permissions("PX-alex", fs::perms::owner_all);
    EXPECT_EQ(find_alexander_converter(), (home_programs / "PX-alex").string());
    store_test::run("torus 2 3");
    EXPECT_EQ(numeric(-1), 3);
    core::executable_path = {"."};
    EXPECT_EQ(find_alexander_converter(), "");
    // a folder named on the path counts, also when it is this one written otherwise
    core::executable_path = {folder.string(), "."};
    EXPECT_EQ(find_alexander_converter(), (folder / "PX-alex").string());
    EXPECT_EQ(numeric(-1), 42);
}

}  // namespace

// The program of `alexander maple|mathematica PATH [macos]`: named by the word's third
// letter; a platform word must abbreviate "macos", in its letter case for Mathematica,
// in any case for Maple; a word other than that sets nothing.
TEST(AlexanderExecutables, ThePlatformWordDecides) {
    const std::string saved_maple = io::maple_executable, saved_mathematica = io::mathematica_executable;
    struct Case {
        const char* program;
        const char* path;
        const char* platform;
        const char* maple;
        const char* mathematica;
    } cases[] = {
        {"maple", "/m1", nullptr, "/m1", ""},    {"mathematica", "/a1", "macos", "/m1", "/a1"},
        {"mat", "/a2", "MACOS", "/m1", "/a1"},    // letter case counts for Mathematica
        {"MAPLE", "/m2", "MacOS", "/m2", "/a1"},  // not for Maple
        {"map", "/m3", "mac", "/m3", "/a1"},     {"maple", "/m4", "linux", "/m3", "/a1"},
    };
    io::maple_executable.clear();
    io::mathematica_executable.clear();
    const int saved_verbose = prm::verbose;
    prm::verbose = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.path);
        set_algebra_executable(c.program, c.path, c.platform);
        EXPECT_EQ(io::maple_executable, c.maple);
        EXPECT_EQ(io::mathematica_executable, c.mathematica);
    }
    prm::verbose = saved_verbose;
    io::maple_executable = saved_maple;
    io::mathematica_executable = saved_mathematica;
}
