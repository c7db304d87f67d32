// Search paths, opening files along them, temporary files, the versions file and the
// preferences folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/resources.h"
#include "core/files.h"
#include "core/home.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "io/zoo.h"
#include "temp_folder.h"
#include "ui/edit.h"
#include "ui/panel.h"
#include "ui/select.h"

namespace fs = std::filesystem;

namespace {

// Checks how files are searched for, opened, named and removed, along with the versions file, the
// choice of home folder and the preferences written for the user. Each fixture test works in its
// own temporary folder, fills it with small files, sets the program-wide paths and flags, and then
// compares return values, printed text and what is on disk. Those paths and flags are shared
// state: SetUp brings them to known values, and members of the fixture put most of them back.
// Output is captured in separate stretches, so each expectation covers only the calls since the
// last capture began.
void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts a program-wide variable back, when it goes, to the value it had when it was made.
template <class T>
struct Restored {
    // The reference has to be declared before the copy, because members are initialised in order
    // of declaration and the copy reads through it. For the same reason an object of this type
    // must not outlive the variable it refers to.
    T& variable;
    T saved = variable;
    ~Restored() { variable = saved; }
};

// A fresh working folder with the program-wide state of this area saved and restored.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::graphics_on = 0;
        // Remembered before the change of folder, so that TearDown can leave the temporary folder
        // before it is removed.
        saved_cwd = fs::current_path();
        dir = folder.path();
        ASSERT_FALSE(dir.empty());
        fs::current_path(dir);
        // With all paths empty, a test finds files only where it says so itself, whatever the
        // program set up earlier.
        core::read_path.clear();
        core::write_path.clear();
        core::executable_path.clear();
        core::temporary_location.clear();
        prm::Debug = 0;
        prm::noclobber = 0;
        core::report_open_failures = 1;
        core::want_found_path = 0;
        core::try_home_folder_once = 0;
    }
    // These flags go back to 0 rather than to their earlier values; the variables wrapped in
    // Restored are put back afterwards, when the members are destroyed.
    void TearDown() override {
        fs::current_path(saved_cwd);
        prm::Debug = 0;
        prm::noclobber = 0;
        core::want_found_path = 0;
        core::try_home_folder_once = 0;
    }

    // Opens NAME, returning the path found ("" when nothing opened) and closing it.
    std::string found_path(const char* name, const char* mode = "r") {
        FILE* f = nullptr;
        // Asks the next successful open to leave the path it used in the message buffer. A success
        // clears the request and a failure does not, so it is set anew for each call.
        core::want_found_path = 1;
        if (!open_file_on_path(name, mode, &f)) return "";
        std::fclose(f);
        return core::message_buffer;
    }

    // Declared first and therefore destroyed last: the members below can still put their variables
    // back while the folder exists.
    TempFolder folder;
    fs::path dir;
    // put back after TearDown, before the folder goes
    Restored<int> saved_graphics{core::graphics_on};
    Restored<std::vector<std::string>> saved_read{core::read_path}, saved_write{core::write_path},
        saved_exec{core::executable_path};
    Restored<std::string> saved_temp{core::temporary_location}, saved_home{core::installation_folder},
        saved_resource{core::resource_folder}, saved_scratch{core::scratch_folder};
    fs::path saved_cwd;
};

TEST(FormatCountKmg, ThresholdsAndRounding) {
    // The unit is picked before rounding, so 999999 stays in thousands and prints as "1000k", and
    // 999999999 prints as "1000M". Millions carry two decimals below ten, one below a hundred and
    // none above; billions always carry three, and there is no larger unit.
    struct Case {
        std::int64_t n;
        const char* text;
    } cases[] = {{0, "0k"},
                 {1500, "2k"},
                 {999999, "1000k"},
                 {1000000, "1.00M"},
                 {1234567, "1.23M"},
                 {12345678, "12.3M"},
                 {123456789, "123M"},
                 {999999999, "1000M"},
                 {1234567890, "1.235G"},
                 {12345678901234LL, "12345.679G"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(format_count_kmg(c.n), c.text);
    }
}

TEST_F(FilesTest, AddToSearchPathKeepsOrderAndSkipsEmptyPieces) {
    add_to_search_path("/old", 'r');
    // New pieces go in front of the old ones but keep their own order, and the empty pieces around
    // and between the bars are dropped.
    add_to_search_path("|/a||/b|", 'r');
    EXPECT_EQ(core::read_path, (std::vector<std::string>{"/a", "/b", "/old"}));
    add_to_search_path("/x|/y", 'w');
    // Adding the same folders again is not filtered, so they appear twice.
    add_to_search_path("/x|/y", 'w');
    EXPECT_EQ(core::write_path, (std::vector<std::string>{"/x", "/y", "/x", "/y"}));
    // An unknown kind letter changes no path, and an empty text adds nothing even for a valid
    // kind.
    add_to_search_path("/z", 'q');
    add_to_search_path("", 'x');
    EXPECT_TRUE(core::executable_path.empty());
    EXPECT_EQ(core::read_path.size(), 3u);
}

TEST_F(FilesTest, ReadSearchTriesEachFolderInPathOrder) {
    core::read_path = {".", (dir / "lib").string(), (dir / "basic").string()};
    // At this debug level every name tried is printed, which makes the order of the search
    // visible. The folder "." adds no prefix, so the first name appears bare.
    prm::Debug = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(found_path("k31.k"), "");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "looking for `k31.k'\nlooking for `" + (dir / "lib/k31.k").string() + "'\nlooking for `" +
                       (dir / "basic/k31.k").string() + "'\n *** can't open file `k31.k'\n");
    EXPECT_EQ(core::want_found_path, 1);  // a failed call leaves it set for the next one
    prm::Debug = 0;

    // The files are created from the last folder of the path to the first, so each new one must
    // hide the one found before it.
    write_file(dir / "basic/k31.k", "b");
    EXPECT_EQ(found_path("k31.k"), (dir / "basic/k31.k").string());
    write_file(dir / "lib/k31.k", "l");
    EXPECT_EQ(found_path("k31.k"), (dir / "lib/k31.k").string());
    write_file(dir / "k31.k", "w");
    EXPECT_EQ(found_path("k31.k"), "k31.k");
    // The last open succeeded and used up the request for the path, in contrast to the failed one
    // above.
    EXPECT_EQ(core::want_found_path, 0);
}

TEST_F(FilesTest, AbsoluteNamesAndEmptyPaths) {
    write_file(dir / "abs/name.k", "x");
    // This decoy sits where the search would arrive if it put the library folder in front of the
    // absolute name. Finding it instead of the real file would show that the name had been treated
    // as relative.
    write_file(dir / "lib" / (dir / "abs/name.k").relative_path(), "shadow");
    const std::string absolute = (dir / "abs/name.k").string();
    core::read_path = {(dir / "lib").string()};
    EXPECT_EQ(found_path(absolute.c_str()), absolute);

    // With nothing on the path even an absolute name is not tried.
    core::read_path.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(found_path(absolute.c_str()), "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("can't open file"), std::string::npos);

    // ... but the home folder can be asked for once.
    core::installation_folder = dir.string();
    write_file(dir / "in-home.txt", "h");
    core::try_home_folder_once = 1;
    EXPECT_EQ(found_path("in-home.txt"), (dir / "in-home.txt").string());
    // One open uses up the permission to look in the home folder, so later searches do not go
    // there unasked.
    EXPECT_EQ(core::try_home_folder_once, 0);
}

TEST_F(FilesTest, QuietProbeThenReportingAgain) {
    core::read_path = {"."};
    FILE* f = nullptr;
    testing::internal::CaptureStdout();
    // The quiet variant silences the failure report for its own call only; the flag must be back
    // at 1 afterwards, or later failures would go unnoticed.
    EXPECT_EQ(open_file_on_path_quietly("absent.k", "r", &f), 0);
    EXPECT_EQ(file_exists_on_read_path("absent.k"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(core::report_open_failures, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_file_on_path("absent.k", "r", &f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** can't open file `absent.k'\n");
    write_file(dir / "present.k", "p");
    EXPECT_EQ(file_exists_on_read_path("present.k"), 1);
}

TEST_F(FilesTest, NoclobberLeavesExistingFilesAlone) {
    core::write_path = {"."};
    core::read_path = {"."};
    write_file(dir / "knot.k", "original");
    prm::noclobber = 1;
    FILE* f = nullptr;
    // Appending is refused as well as writing, with or without the binary letter, since either
    // would change the existing file.
    for (const char* mode : {"w", "a", "wb"}) {
        SCOPED_TRACE(mode);
        testing::internal::CaptureStdout();
        EXPECT_EQ(open_file_on_path("knot.k", mode, &f), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "file `knot.k' already exists, ignoring save...\n");
    }
    EXPECT_EQ(read_file(dir / "knot.k"), "original");

    // The temporary location is held to the same rule.
    core::temporary_location = (dir / "t").string();
    write_file(dir / "t/knot.k", "temporary");
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_file_on_path("knot.k", "w", &f), 0);
    // The message is not compared here, but the capture has to be ended before another can begin.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(read_file(dir / "t/knot.k"), "temporary");
    // Cleared so that the new name below is written along the write path and not into the
    // temporary folder.
    core::temporary_location.clear();

    // A new name is written; the next failing open still reports.
    ASSERT_EQ(open_file_on_path("new.k", "w", &f), 1);
    std::fclose(f);
    testing::internal::CaptureStdout();
    // Checks that the refusals above, which print their own message, have not left the ordinary
    // failure report switched off.
    EXPECT_EQ(open_file_on_path("nothing-here.k", "r", &f), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** can't open file `nothing-here.k'\n");
}

TEST_F(FilesTest, TemporaryLocationComesFirst) {
    core::read_path = {"."};
    write_file(dir / "s.pxs", "cwd");
    write_file(dir / "t/s.pxs", "temp");
    // The same name exists in both folders with different contents, and the temporary one must win
    // although it is not on the read path.
    core::temporary_location = (dir / "t").string();
    EXPECT_EQ(found_path("s.pxs"), (dir / "t/s.pxs").string());
    // Executables are never taken from there.
    core::executable_path = {"."};
    EXPECT_EQ(found_path("s.pxs", "x"), "s.pxs");
}

TEST_F(FilesTest, ExecutableSearchOpensForReading) {
    write_file(dir / "bin/PX-cons-demo", "binary");
    core::executable_path = {(dir / "bin").string()};
    core::read_path = {"."};
    FILE* f = nullptr;
    // The letter x selects the executable path, while the file itself is opened for reading.
    ASSERT_EQ(open_file_on_path("PX-cons-demo", "xb", &f), 1);
    // Eight zeroed bytes leave a terminator behind the six that are read, so the buffer can be
    // compared as a string.
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, 6, f), 6u);
    EXPECT_STREQ(buffer, "binary");
    std::fclose(f);
    EXPECT_EQ(file_exists_on_read_path("PX-cons-demo"), 0);  // not on the read path
}

TEST_F(FilesTest, FoldersAndBadModesAreNotFiles) {
    fs::create_directories(dir / "basic");
    core::read_path = {"."};
    FILE* f = nullptr;
    testing::internal::CaptureStdout();
    // Opening a folder for reading can succeed at the level of the C library on Linux, so the
    // search has to turn it down itself. The two calls after it use modes that are not valid and
    // must fail with the same message.
    EXPECT_EQ(open_file_on_path("basic", "r", &f), 0);
    EXPECT_EQ(open_file_on_path("basic", "q", &f), 0);
    EXPECT_EQ(open_file_on_path("basic", "rwwx", &f), 0);
    std::string line = " *** can't open file `basic'\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line + line);
    // No failed call may hand back a stream, because a caller could otherwise go on to use or
    // close it.
    EXPECT_EQ(f, nullptr);
}

TEST_F(FilesTest, FindFileOnReadPathGivesTheFullPath) {
    core::read_path = {(dir / "lib").string()};
    write_file(dir / "lib/x.k", "x");
    std::string path;
    // Starts as true so that the failed search has to set it to false rather than merely leave it
    // alone.
    bool found = true;
    testing::internal::CaptureStdout();
    find_file_on_read_path(path, "y.k", found);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** can't open file `y.k'\n");
    EXPECT_FALSE(found);
    EXPECT_EQ(path, "");
    find_file_on_read_path(path, "x.k", found);
    EXPECT_TRUE(found);
    EXPECT_EQ(path, (dir / "lib/x.k").string());
}

TEST_F(FilesTest, CopyTextFileToOutput) {
    // A long line shows that the copy neither cuts nor splits it, even if the text is moved in
    // pieces.
    std::string long_line(450, 'a');
    write_file(dir / "doc/t.txt", "one\n" + long_line + "\n");
    testing::internal::CaptureStdout();
    copy_text_file_to((dir / "doc").string().c_str(), "t.txt", stdout);
    // Without a folder the name is taken relative to the working folder. A file that cannot be
    // found is reported in the output itself, right behind the text already copied.
    copy_text_file_to(nullptr, "missing.txt", stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "one\n" + long_line + "\n *** can't find file missing.txt\n");
    FILE* out = std::fopen("copy.txt", "w");
    copy_text_file_to(nullptr, "doc/t.txt", out);
    EXPECT_EQ(close_file_checked(out), 1);
    EXPECT_EQ(read_file(dir / "copy.txt"), "one\n" + long_line + "\n");
}

TEST_F(FilesTest, TemporaryNamesCountAndWrap) {
    char* saved_host = core::host_name;
    // The host name becomes part of every temporary name, so a fixed one makes the names
    // predictable. The program keeps only a pointer to this local array, which is why the old
    // pointer must be put back before the test ends.
    char host[] = "lab";
    core::host_name = host;
    core::scratch_folder = dir.string();
    core::temporary_file_counter = 0;
    // A name is made of the scratch folder, "PX", the process number, the host name and two digits
    // from the counter.
    const std::string stem = dir.string() + "/PX" + std::to_string(getpid()) + "lab";
    std::string name;
    for (int i = 0; i < 50; ++i) {
        make_temporary_file_name(name);
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02d", i);
        ASSERT_EQ(name, stem + expected);
    }
    // Each name exists as an owner-only file that saving may replace despite noclobber.
    struct stat st;
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The file exists already because making the name created it, so noclobber alone would forbid
    // the write. Names the program made itself are exempt.
    prm::noclobber = 1;
    core::write_path = {"."};
    FILE* f = nullptr;
    ASSERT_EQ(open_file_on_path(name.c_str(), "w", &f), 1);
    std::fclose(f);

    // A name somebody else already made is skipped.
    write_file(stem + "51", "someone else's");
    // The counter stands at 50 after fifty names, so 50 comes next. The foreign 51 is then passed
    // over and 52 is given out, with the foreign file left as it was.
    make_temporary_file_name(name);
    EXPECT_EQ(name, stem + "50");
    make_temporary_file_name(name);
    EXPECT_EQ(name, stem + "52");
    EXPECT_EQ(read_file(stem + "51"), "someone else's");

    // Removal goes by prefix alone, so the foreign 51 goes too.
    remove_temporary_files(stem.c_str());
    EXPECT_FALSE(fs::exists(stem + "00"));
    EXPECT_FALSE(fs::exists(stem + "51"));
    core::temporary_file_counter = 0;
    // Used and removed one by one, the counter comes round to 00 at the 101st name.
    for (int i = 0; i < 101; ++i) {
        make_temporary_file_name(name);
        // Each file is removed at once, because a name still present would be skipped and the
        // count could not come round to 00. The last one stays, so the next name made below is 01.
        if (i < 100) fs::remove(name);
    }
    EXPECT_EQ(name, stem + "00");

    FILE* open = open_temporary_file(name);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(name, stem + "01");
    std::fputs("data", open);
    std::fclose(open);
    EXPECT_EQ(read_file(name), "data");
    // Clears away 00 and 01, the two files still left under this stem.
    remove_temporary_files(stem.c_str());
    core::host_name = saved_host;
}

TEST_F(FilesTest, NoScratchFolderWarns) {
    core::scratch_folder.clear();
    std::string name;
    testing::internal::CaptureStdout();
    make_temporary_file_name(name);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** Warning: no scratch directory found!\n");
    // The fallback is a fixed name without a folder, so it refers to the working folder.
    EXPECT_EQ(name, "PXxyz.tmp");
}

TEST_F(FilesTest, RemoveTemporaryFilesByPrefix) {
    write_file(dir / "PX1h00", "");
    write_file(dir / "PX1h01", "");
    write_file(dir / "PX2h00", "");
    // A folder whose name fits the prefix must survive, since only plain files are removed.
    fs::create_directories(dir / "PX1hfolder");
    remove_temporary_files((dir.string() + "/PX1h").c_str());
    EXPECT_FALSE(fs::exists(dir / "PX1h00"));
    EXPECT_FALSE(fs::exists(dir / "PX1h01"));
    EXPECT_TRUE(fs::exists(dir / "PX2h00"));
    EXPECT_TRUE(fs::is_directory(dir / "PX1hfolder"));

    // A prefix that names a whole folder deletes nothing.
    remove_temporary_files((dir.string() + "/").c_str());
    EXPECT_TRUE(fs::exists(dir / "PX2h00"));
    // A relative prefix works in the working folder.
    remove_temporary_files("PX2");
    EXPECT_FALSE(fs::exists(dir / "PX2h00"));

    write_file(dir / "PX3h00", "");
    // At this debug level the files are kept for inspection and the prefix is reported instead.
    // The null pointer is reported too and leads to no deletion.
    prm::Debug = 101;
    testing::internal::CaptureStdout();
    remove_temporary_files("PX3");
    remove_temporary_files(nullptr);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        " *** Not removing temporary file `PX3'.\n *** remove_temporary_files() passed a null pointer.\n");
    EXPECT_TRUE(fs::exists(dir / "PX3h00"));
}

TEST_F(FilesTest, ScratchFolderProbeLeavesOthersFilesAlone) {
    // Someone's probe file of the same name is neither an obstacle nor deleted.
    const bool had_probe = fs::exists("/tmp/PXxwrwye.tmp");
    // The folder /tmp is shared with other programs, so the file is made only if it is absent, and
    // the test later deletes it only if it was made here.
    if (!had_probe) write_file("/tmp/PXxwrwye.tmp", "not ours");
    core::scratch_folder.clear();
    choose_scratch_folder();
    EXPECT_EQ(core::scratch_folder, "/tmp");
    EXPECT_TRUE(fs::exists("/tmp/PXxwrwye.tmp"));
    // The probe uses a name with the process number in it and removes that file again, so it
    // cannot collide with the plain name.
    EXPECT_FALSE(fs::exists("/tmp/PXxwrwye" + std::to_string(getpid()) + ".tmp"));
    // If the file belonged to somebody else the test stops here, because the second half begins by
    // deleting it.
    if (had_probe) return;
    fs::remove("/tmp/PXxwrwye.tmp");
    choose_scratch_folder();
    EXPECT_EQ(core::scratch_folder, "/tmp");
    EXPECT_FALSE(fs::exists("/tmp/PXxwrwye.tmp"));
}

TEST_F(FilesTest, VersionsFileContents) {
    struct Case {
        // The first number may be higher than the 18 needed but not lower, and the second must not
        // exceed the build, 5099: "19 1" passes, "18 5100" does not. Any white space may separate
        // them and words after them are ignored. A missing number, a comma or a value too large
        // for an int makes the file badly formed.
        const char* text;
        bool mismatch;
        const char* message_start;
    } cases[] = {
        {"18 5099\n", false, ""},
        {"  18\n\n 5000 trailing words", false, ""},
        {"19 1", false, ""},
        {"17 5000\n", true,
         "\n **** Your Plexorum distribution is out of date, \n **** your version is 17, Plexorum needs "
         "18.\n"},
        {"18 5100\n", true,
         "\n **** Your Plexorum executable is out of date,\n **** your version is build #5099, the "
         "distribution "
         "needs at least build #5100.\n"},
        {"18\n", true, "\n **** Badly formed versions file!\n"},
        {"", true, "\n **** Badly formed versions file!\n"},
        {"18, 5099", true, "\n **** Badly formed versions file!\n"},
        {"99999999999 5099", true, "\n **** Badly formed versions file!\n"},
    };
    core::installation_folder = "/opt/plexorum";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // fmemopen may refuse a length of zero, so the empty case reads from /dev/null instead.
        // The cast does no harm to the string literal because the stream is opened for reading
        // only.
        FILE* f = *c.text ? fmemopen(const_cast<char*>(c.text), std::strlen(c.text), "r")
                          : std::fopen("/dev/null", "r");
        ASSERT_NE(f, nullptr);
        testing::internal::CaptureStdout();
        EXPECT_EQ(check_versions_file(f), c.mismatch);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(0, std::strlen(c.message_start)), c.message_start);
        // An empty expected start matches any output, so the cases that pass need this separate
        // check that nothing was printed.
        if (!c.mismatch) {
            EXPECT_EQ(out, "");
        }
        std::fclose(f);
    }
}

TEST_F(FilesTest, HomeCandidates) {
    // The numbers inside this file would be acceptable to build 5099; it is the 5098 in the file's
    // name that rules the folder out.
    write_file(dir / "other/resource/PXversions-5098.txt", "18 5098\n");
    write_file(dir / "good/resource/PXversions-5099.txt", "18 5099\n");
    core::installation_folder = "unchanged";
    EXPECT_EQ(try_home_candidate(nullptr), 0);
    EXPECT_EQ(try_home_candidate((dir / "other").string().c_str()), 0);
    EXPECT_EQ(try_home_candidate((dir / "missing").string().c_str()), 0);
    // Rejected candidates must not touch the stored folder, so the search can go on to the next
    // one with nothing to undo.
    EXPECT_EQ(core::installation_folder, "unchanged");
    EXPECT_EQ(try_home_candidate((dir / "good").string().c_str()), 1);
    EXPECT_EQ(core::installation_folder, (dir / "good").string());
    EXPECT_EQ(core::resource_folder, (dir / "good/resource").string());
    fs::current_path(dir / "good");
    // The accepted name is stored as it was given, not turned into an absolute path, so it stays
    // valid only while the working folder does.
    EXPECT_EQ(try_home_candidate("."), 1);
    EXPECT_EQ(core::installation_folder, ".");
    EXPECT_EQ(core::resource_folder, "./resource");
}

TEST(EscapeCommandSpecials, BlankHashAndPercent) {
    // Each special character becomes # and its two-digit hexadecimal code: blank is 20, # is 23
    // and % is 25. The # has to be escaped as well, because it introduces the codes.
    EXPECT_EQ(escape_command_specials("/Users/a b/#x%"), "/Users/a#20b/#23x#25");
    EXPECT_EQ(escape_command_specials(""), "");
    EXPECT_EQ(escape_command_specials("plain/path"), "plain/path");
}

// The `guipref` lines and the file written at exit carry the same settings.
TEST_F(FilesTest, GuiPreferencesRoundTrip) {
    // Builds the argument arrays the command expects. The words start with the command name, so
    // argument i is at words[i + 1], while its numeric values are at index i. Text that is not a
    // number gives 0, and the count passed on leaves out the command name.
    auto guipref = [](std::vector<std::string> args) {
        CommandWord words[kCommandWordCount] = {};
        int ints[kCommandWordCount] = {};
        double doubles[kCommandWordCount] = {};
        signed char kinds[kCommandWordCount] = {};
        std::snprintf(words[0], kWordSlotSize, "guipref");
        for (size_t i = 0; i < args.size(); ++i) {
            std::snprintf(words[i + 1], kWordSlotSize, "%s", args[i].c_str());
            ints[i] = std::atoi(args[i].c_str());
            doubles[i] = std::atof(args[i].c_str());
        }
        guipref_command(words, ints, doubles, kinds, static_cast<int>(args.size()));
    };
    // These settings are not covered by the fixture and are put back by hand at the end, in the
    // same order.
    const int saved[] = {io::zoo_name_overlay, io::zoo_cell_scissor, ui::select_display_flags,
                         ui::edit_switches_drawing, www_no_warning};
    // The number holds two switches: 1 stands for the name overlay and 2 for the cell scissor. So
    // 3 sets both, 2 only the scissor and 1 only the overlay, each call replacing the earlier
    // state.
    guipref({"zoo", "3"});
    EXPECT_EQ(io::zoo_name_overlay, 1);
    EXPECT_EQ(io::zoo_cell_scissor, 1);
    guipref({"zoo", "2"});
    EXPECT_EQ(io::zoo_name_overlay, 0);
    EXPECT_EQ(io::zoo_cell_scissor, 1);
    // Keywords may be shortened and typed in either case, but "zebra" below is refused because it
    // is not the beginning of "zoo".
    guipref({"Z", "1"});
    EXPECT_EQ(io::zoo_name_overlay, 1);
    EXPECT_EQ(io::zoo_cell_scissor, 0);
    guipref({"EDIT", "5", "1"});
    guipref({"edit", "9"});   // too few values: nothing changes
    guipref({"zebra", "0"});  // no keyword: nothing changes
    guipref({"zoo"});
    EXPECT_EQ(ui::select_display_flags, 5);
    EXPECT_EQ(ui::edit_switches_drawing, 1);
    EXPECT_EQ(io::zoo_name_overlay, 1);
    EXPECT_EQ(www_no_warning, 0);
    guipref({"w"});
    EXPECT_EQ(www_no_warning, 1);

    const std::string saved_folder = core::preferences_folder;
    core::preferences_folder = dir.string();
    write_gui_preferences();
    // The zoo number is put together again from its two switches, here 1 + 0. The WWW line has no
    // value; its presence alone carries the setting, so it is left out when the switch is off.
    EXPECT_EQ(read_file(dir / "guipref.pxs"), "guipref zoo 1\nguipref edit 5 1\nguipref WWW\n");
    www_no_warning = 0;
    write_gui_preferences();
    // The second write replaces the file instead of adding to it, or the old WWW line would still
    // be there.
    EXPECT_EQ(read_file(dir / "guipref.pxs"), "guipref zoo 1\nguipref edit 5 1\n");
    core::preferences_folder = (dir / "gone").string();
    write_gui_preferences();  // cannot be created: silently skipped
    EXPECT_FALSE(fs::exists(dir / "gone"));
    core::preferences_folder = saved_folder;

    io::zoo_name_overlay = saved[0];
    io::zoo_cell_scissor = saved[1];
    ui::select_display_flags = saved[2];
    ui::edit_switches_drawing = saved[3];
    www_no_warning = saved[4];
}

TEST_F(FilesTest, PreferencesFolderIsMadeOwnerOnly) {
    char* saved_home_variable = core::home_variable;
    std::string home = dir.string();
    // The variable points into a local string, so the string has to live as long as the pointer is
    // in use, and the old pointer is put back at the end.
    core::home_variable = home.data();
    ASSERT_TRUE(open_preferences_folder());
    EXPECT_STREQ(core::message_buffer, (dir / ".Plexorum").string().c_str());
    struct stat st;
    ASSERT_EQ(stat((dir / ".Plexorum").c_str(), &st), 0);
    // Only the owner may enter or list the folder, since it holds personal settings.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(open_preferences_folder());  // already there

    // Only the last folder is created, never its parents, so a home that does not exist makes the
    // call fail.
    std::string missing = (dir / "no/such").string();
    core::home_variable = missing.data();
    EXPECT_FALSE(open_preferences_folder());
    std::string file_home = (dir / "filehome").string();
    // The name is taken by a plain file here. Finding something of that name is not enough; it
    // must be a folder.
    write_file(dir / "filehome/.Plexorum", "a file, not a folder");
    core::home_variable = file_home.data();
    EXPECT_FALSE(open_preferences_folder());
    core::home_variable = nullptr;
    EXPECT_FALSE(open_preferences_folder());
    core::home_variable = saved_home_variable;
}

TEST_F(FilesTest, DefaultUserResourceFile) {
    const std::string saved_folder = core::preferences_folder;
    core::preferences_folder = (dir / ".Plexorum").string();
    // The folder exists but holds no resource file yet, which is the situation in which the
    // default one is written.
    fs::create_directories(core::preferences_folder);
    // Nothing is created at this place, so the distribution's own resource file is missing and the
    // complaint on standard error is expected. The user's file must be written all the same.
    core::resource_folder = (dir / "resource").string();
    testing::internal::CaptureStderr();
    read_resource_files();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n  *** `plexorumrc.pxs' file not found!\n  *** Plexorum may not be properly installed.\n");
    std::vector<std::string> lines;
    std::istringstream in(read_file(dir / ".Plexorum/plexorumrc.pxs"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // This check ends the test on a mismatch, because the lines are indexed up to 32 below.
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], "% This is your User Plexorum Resource file `plexorumrc.pxs'");
    // The rest of this line depends on when the test runs, so only its beginning is compared.
    EXPECT_EQ(lines[1].rfind("% created on ", 0), 0u);
    EXPECT_EQ(lines[2], "% and located in the folder " + core::preferences_folder);
    EXPECT_EQ(lines[17], "% alias .user-reset \"hstart = 77\"");
    // The example two lines earlier is commented out, while this harmless definition is active, so
    // the alias exists even if the user never edits the file.
    EXPECT_EQ(lines[19], "alias .user-reset \"noop\"");
    EXPECT_EQ(lines[27],
              "%pdfout -path /Library/TeX/texbin/epspdf     % path to a converter between EPS and PDF");
    EXPECT_EQ(lines[28],
              "%lximgout -path /opt/local/bin/convert       % path to convert program in ImageMagick");
    EXPECT_EQ(lines[30], " ");
    EXPECT_EQ(lines[32], "silent = false");
    core::preferences_folder = saved_folder;
}

}  // namespace
