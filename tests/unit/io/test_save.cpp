// Saving: the staged write (a whole file or none, never a half-written one), the
// integer patterns of file names, the ring of saved names and the raw image of osave.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "io/knot_file_state.h"
#include "io/knot_file_test_support.h"
#include "io/save.h"
#include "temp_folder.h"

using namespace store_test;
namespace fs = std::filesystem;

namespace {

std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void put_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs in a folder of its own, which is the whole write path.
struct SaveTest : KnotFolderFixture {
    SaveTest() : KnotFolderFixture("pxsave") {}
    // The names of the entries of the test's folder (and of a subfolder).
    std::set<std::string> entries(const std::string& sub = "") const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.path() / sub))
            names.insert(e.path().filename().string());
        return names;
    }
    static int write_text(const char* name, const std::string& text, bool append = false,
                          bool succeed = true) {
        return write_file_whole(name, append, [&](FILE* f) {
            std::fputs(text.c_str(), f);
            return succeed ? 1 : 0;
        });
    }
};

TEST_F(SaveTest, AWholeFileOrNone) {
    EXPECT_EQ(write_text("a.txt", "first\n"), 1);
    EXPECT_EQ(text_of("a.txt"), "first\n");
    struct stat st;
    ASSERT_EQ(::stat("a.txt", &st), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // a writer that fails leaves the older file as it was, and nothing beside it
    output_of([] { EXPECT_EQ(write_text("a.txt", "half", false, false), 0); });
    EXPECT_EQ(text_of("a.txt"), "first\n");
    EXPECT_EQ(output_of([] { EXPECT_EQ(write_text("b.txt", "half", false, false), 0); }), "");
    EXPECT_EQ(entries(), (std::set<std::string>{"a.txt"}));

    // a new image replaces the file, keeping its mode
    ASSERT_EQ(::chmod("a.txt", 0640), 0);
    EXPECT_EQ(write_text("a.txt", "second\n"), 1);
    EXPECT_EQ(text_of("a.txt"), "second\n");
    ASSERT_EQ(::stat("a.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(write_text("a.txt", "third\n", true), 1);
    EXPECT_EQ(text_of("a.txt"), "second\nthird\n");
    EXPECT_EQ(entries(), (std::set<std::string>{"a.txt"}));
}

TEST_F(SaveTest, NoclobberRefusesBeforeAnythingIsWritten) {
    put_text("old.k", "old");
    prm::noclobber = 1;
    bool called = false;
    const std::string out = output_of([&] {
        EXPECT_EQ(write_file_whole("old.k", false,
                                   [&](FILE*) {
                                       called = true;
                                       return 1;
                                   }),
                  0);
    });
    EXPECT_EQ(out, "file `old.k' already exists, ignoring save...\n");
    EXPECT_FALSE(called);
    EXPECT_EQ(text_of("old.k"), "old");
    EXPECT_EQ(write_text("new.k", "new"), 1);
}

// The target is the first folder of the write path that can take the file; a link to
// a file stays a link and the file it leads to gets the image.
TEST_F(SaveTest, TargetsAsTheWritePathOpensThem) {
    fs::create_directory("sub");
    core::write_path = {"missing", "sub", "."};
    EXPECT_EQ(write_text("x.k", "x"), 1);
    EXPECT_EQ(text_of("sub/x.k"), "x");
    EXPECT_EQ(entries(), (std::set<std::string>{"sub"}));
    core::write_path = {"."};
    EXPECT_EQ(output_of([] { EXPECT_EQ(write_text("missing/y.k", "y"), 0); }),
              " *** can't open file `missing/y.k'\n");

    put_text("real.k", "old");
    fs::create_symlink("real.k", "link.k");
    EXPECT_EQ(write_text("link.k", "new"), 1);
    EXPECT_TRUE(fs::is_symlink("link.k"));
    EXPECT_EQ(text_of("real.k"), "new");
    // a device is written in place
    EXPECT_EQ(write_text("/dev/null", "gone"), 1);
}

// Write errors: reported as "!Error closing file"; an append is cut back to the old
// length, a new file removed, an older file left as it was.
TEST_F(SaveTest, WriteErrorsLeaveNoPartOfTheImage) {
    EXPECT_EQ(output_of([] { EXPECT_EQ(write_text("/dev/full", "x"), 0); }), " *** Error closing file\n");

    put_text("old.k", std::string(50, 'o'));
    const std::string image(200, 'n');
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    struct rlimit small = saved_limit;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int appended = -1, replaced = -1, made = -1;
    const std::string out = output_of([&] {
        appended = write_text("old.k", image, true);
        replaced = write_text("old.k", image);
        made = write_text("new.k", image, true);
    });
    ::setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(appended, 0);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(out, " *** Error closing file\n *** Error closing file\n *** Error closing file\n");
    EXPECT_EQ(text_of("old.k"), std::string(50, 'o'));
    EXPECT_EQ(entries(), (std::set<std::string>{"old.k"}));
}

TEST(FormatIntegerPattern, OneIntegerConversionAndLiteralText) {
    const struct {
        const char* pattern;
        long long value;
        const char* text;
    } cases[] = {
        {"%d.k", 3, "3.k"},    {"k%03d.k", 7, "k007.k"}, {"a%%b%d", 2, "a%b2"}, {"%x", 255, "ff"},
        {"%-4i|", 5, "5   |"}, {"%+d", 4, "+4"},         {"%s%d", 1, "%s1"},    {"50%", 1, "50%"},
        {"%.3d", -2, "-002"},  {"%d%d", 9, "99"},        {"%123d", 1, "%123d"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_integer_pattern(c.pattern, c.value), c.text) << c.pattern;
}

TEST_F(SaveTest, TheRingKeepsTheLastTenNames) {
    add_component(circle(6), true);
    auto name_of = [](int k) { return std::string("s").append(std::to_string(k)).append(".k"); };
    for (int k = 0; k <= 10; k++) run("save " + name_of(k));
    EXPECT_EQ(io::last_saved_file, "s10.k");
    std::set<std::string> ring(std::begin(io::recent_save_names), std::end(io::recent_save_names));
    EXPECT_EQ(ring.count("s0.k"), 0u);
    for (int k = 1; k <= 10; k++) EXPECT_EQ(ring.count(name_of(k)), 1u) << k;
    EXPECT_EQ(io::recent_save_names[(io::recent_save_next + 9) % 10], "s10.k");
    for (std::string& name : io::recent_save_names) name.clear();
    io::last_saved_file.clear();
}

TEST_F(SaveTest, QuestionMarksBecomeRandomCharacters) {
    add_component(circle(6), true);
    for (int k = 0; k < 5; k++) run("save k?.k");
    const std::string alphabet = "1234567890poiuytrewqasdfghjklmnbvcxz";
    for (const std::string& name : entries()) {
        ASSERT_EQ(name.size(), 4u) << name;
        EXPECT_EQ(name[0], 'k');
        EXPECT_NE(alphabet.find(name[1]), std::string::npos) << name;
        EXPECT_EQ(name.substr(2), ".k");
    }
    EXPECT_GE(entries().size(), 1u);
    for (std::string& name : io::recent_save_names) name.clear();
    io::last_saved_file.clear();
}

// The raw image: counts and ranges, neighbours and positions in the machine's order.
TEST_F(SaveTest, OsaveWritesTheStoreImage) {
    add_component(circle(5), true);
    add_component(line(3), false);
    prm::iteration = 7;
    prm::verbose = 1;
    EXPECT_EQ(run("osave \"img%03d\""), "link saved to `img007'.\n");
    const std::string image = text_of("img007");
    ASSERT_EQ(image.size(), 4u + 2 * 8 + 4 + 8u * 8 + 24u * 8);
    int32_t values[6];
    std::memcpy(values, image.data(), sizeof values);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], 4);
    EXPECT_EQ(values[3], 5);
    EXPECT_EQ(values[4], 7);
    EXPECT_EQ(values[5], 8);
    double x;
    std::memcpy(&x, image.data() + image.size() - 24, sizeof x);
    EXPECT_EQ(x, model::bead_positions[7].x);

    prm::str_vm = 1;
    EXPECT_EQ(run("osave view.img"), "\nView matrix saved.\n\nlink saved to `view.img'.\n");
    EXPECT_EQ(text_of("view.img").substr(0, 8), std::string("View-M\0\0", 8));
    EXPECT_EQ(text_of("view.img").size(), image.size() + 136);
    EXPECT_EQ(run("osave"), " *** Needs an argument.\n");
}

}  // namespace
