// Every writer of a whole file on a full disk: the write or close that fails leaves the
// old file byte for byte as it was (no new part, no truncated rest, no stray temporary
// file), the command reports the failure and prints no success line; once nothing
// fails the new file is there.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/whole_file.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The temporary files a writer left behind.
std::vector<std::string> strays(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".plexorum-", 0) == 0) found.push_back(name);
    }
    return found;
}

struct Writer {
    const char* what;
    const char* line;                  // the command line (several joined by ";")
    std::vector<std::string> targets;  // the files it writes whole
    const char* success;               // a part of the success line
};

const Writer kWriters[] = {
    {"PostScript picture", "psout pic", {"pic.eps"}, "PostScript written"},
    {"PostScript picture by the older method", "psout pic broken", {"pic.eps"}, "PostScript written"},
    {"bead-and-cylinder picture", "mode cb;psout pic;mode s", {"pic.eps"}, "PostScript written"},
    {"ASCII STL", "stlout pic", {"pic.stl"}, "StL data"},
    {"binary STL", "stlout flavour binary;stlout pic 2 1;stlout flavour ascii", {"pic.stl"}, "StL data"},
    {"OBJ and MTL", "export -mat pic", {"pic.obj", "pic.mtl"}, "OBJ exported"},
    {"DXF polylines", "pgdxf pic", {"pic.dxf"}, "Data written"},
    {"DXF faces", "pfdxf pic", {"pic.dxf"}, "Data written"},
    {"vertex sample", "vertex pic", {"pic.vert"}, "Data written"},
    {"bead-and-stick scene", "bssdl pic", {"pic-b.sdl", "pic-s.sdl"}, "Stick data written"},
    {"coordinate file", "coords pic.txt", {"pic.txt"}, "data output to file"},
    {"data file",
     "data open pic.txt;data format /#;data;data;data close",
     {"pic.txt"},
     "data records written"},
    {"trace image", "snaff pic 3 1", {"pic.ppm"}, "Image data written"},
    {"proximity map table", "map mode beads;map csvout pic.csv", {"pic.csv"}, "proximity map written"},
    {"proximity map image", "map mode beads;map imgout pic.ppm", {"pic.ppm"}, "written to file"},
    {"bead masses", "rmass write", {"brmasses.txt"}, "Bead masses written"},
    {"knot file", "verbose = 1;save pic.k;verbose = 0", {"pic.k"}, "saved to"},
    {"knot file added to", "verbose = 1;save -a pic.k;verbose = 0", {"pic.k"}, "saved to"},
    {"texture image", "teximage new 8 8;teximage write", {"a.ppm"}, nullptr},
};

class WholeFileWriters : public ::testing::Test {
  protected:
    TempFolder folder{"pxwhole"};
    fs::path saved_folder = fs::current_path();
    std::vector<std::string> saved_write_path = core::write_path;
    std::string saved_scratch = core::scratch_folder, saved_resources = core::resource_folder;

    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        ASSERT_FALSE(folder.path().empty());
        fs::current_path(folder.path());
        core::write_path = {"."};
        fs::create_directory(folder.path() / "scratch");
        core::scratch_folder = folder.file("scratch");
        const char* home = std::getenv("PLEXORUM_HOME");  // the pictures' PostScript prologues
        ASSERT_NE(home, nullptr);
        core::resource_folder = std::string(home) + "/resource";
        prm::verbose = 0;
        run("unknot 12 2");
    }
    void TearDown() override {
        fail_nth_whole_file_operation(0);
        core::graphics_on = 0;
        core::write_path = saved_write_path;
        core::scratch_folder = saved_scratch;
        core::resource_folder = saved_resources;
        fs::current_path(saved_folder);
        store_test::fresh_store();
    }
    static std::string run(const std::string& line) {
        PrintedText printed;
        execute_command_string(line.c_str());
        return printed.text();
    }
};

TEST_F(WholeFileWriters, AFailedWriteOrCloseLeavesTheOldFile) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(std::string(w.what) + ": " + w.line);
        core::graphics_on = std::string(w.line).find("teximage") != std::string::npos ? 1 : 0;
        std::map<std::string, std::string> old;
        for (const std::string& t : w.targets) old[t] = "old " + t + " \x01\x02 kept\n";
        bool completed = false;
        for (int n = 1; n < 200 && !completed; n++) {
            SCOPED_TRACE("failing operation " + std::to_string(n));
            for (const auto& [name, text] : old) put(folder.path() / name, text);
            fail_nth_whole_file_operation(n);
            const std::string printed = run(w.line);
            completed = whole_file_fault_pending();
            fail_nth_whole_file_operation(0);
            EXPECT_EQ(strays(folder.path()), std::vector<std::string>{});
            if (completed) {
                // nothing failed: every target is new, and the first write did go
                // through the one writer of whole files
                EXPECT_GT(n, 1);
                for (const auto& [name, text] : old) EXPECT_NE(contents(folder.path() / name), text) << name;
                if (w.success) EXPECT_NE(printed.find(w.success), std::string::npos) << printed;
                break;
            }
            EXPECT_NE(printed.find(" *** "), std::string::npos) << printed;
            if (w.success) EXPECT_EQ(printed.find(w.success), std::string::npos) << printed;
            // a writer of two files may have put the first in place; the failed one is old
            int kept = 0;
            for (const auto& [name, text] : old) kept += contents(folder.path() / name) == text;
            EXPECT_GE(kept, 1);
            if (w.targets.size() == 1) {
                EXPECT_EQ(contents(folder.path() / w.targets[0]), old[w.targets[0]]);
            }
        }
        EXPECT_TRUE(completed);
        for (const std::string& t : w.targets) fs::remove(folder.path() / t);
    }
}

// The new file takes the old one's mode; a link stays a link and the file it leads to
// is replaced; a new file gets the usual mode.
TEST_F(WholeFileWriters, TheModeAndLinksOfTheOldFileStay) {
    put(folder.path() / "pic.txt", "old\n");
    ::chmod((folder.path() / "pic.txt").c_str(), 0640);
    fs::create_directory(folder.path() / "real");
    put(folder.path() / "real" / "linked.txt", "old\n");
    fs::create_symlink("real/linked.txt", folder.path() / "link.txt");
    run("coords pic.txt");
    run("coords link.txt");
    EXPECT_EQ(fs::status(folder.path() / "pic.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(contents(folder.path() / "pic.txt"), "old\n");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.txt"));
    EXPECT_EQ(contents(folder.path() / "real" / "linked.txt"), contents(folder.path() / "pic.txt"));

    const mode_t mask = ::umask(022);
    run("coords fresh.txt");
    ::umask(mask);
    EXPECT_EQ(
        fs::status(folder.path() / "fresh.txt").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A data file is put in place at `data close`, and by the program's end when it is
// still open; until then an older file of the name stays.
TEST_F(WholeFileWriters, TheDataFileAppearsAtItsClose) {
    put(folder.path() / "pic.txt", "old\n");
    run("data open pic.txt");
    run("data format /#");
    run("data");
    EXPECT_EQ(contents(folder.path() / "pic.txt"), "old\n");
    EXPECT_EQ(run("data close"), "1 data records written to file `pic.txt'\n");
    EXPECT_EQ(contents(folder.path() / "pic.txt"), "1\n");
}

// A full disk of its own: a tmpfs of 64 KB filled to the last byte. Needs the right to
// mount.
TEST_F(WholeFileWriters, AFullTmpfsLeavesTheOldFile) {
    const fs::path disk = folder.path() / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path at, back;
        ~Unmount() {
            fs::current_path(back);
            ::umount(at.c_str());
        }
    } unmount{disk, folder.path()};
    fs::current_path(disk);
    const std::string old = "old coordinates\n";
    put(disk / "pic.txt", old);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler; i++) filler << block << std::flush;
    }
    run("unknot 60 1");
    const std::string command = "coords pic.txt";
    const std::string printed = run(command);
    EXPECT_NE(printed.find("Error closing file"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("data output"), std::string::npos) << printed;
    EXPECT_EQ(contents(disk / "pic.txt"), old);
    EXPECT_EQ(strays(disk), std::vector<std::string>{});
    // with room again the file is written
    fs::remove(disk / "filler");
    EXPECT_NE(run(command).find("data output"), std::string::npos);
    EXPECT_EQ(contents(disk / "pic.txt").rfind("Component 1 of 1:\n", 0), 0u);
}

}  // namespace
