// The distance files found along the read path in either choice, and the fraction
// loader's zoo names: a name that is more than a file name never reaches `load'.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/home.h"
#include "printed_text.h"
#include "tangles/distance_files.h"
#include "temp_folder.h"

namespace {

// Runs the test body inside a fresh working folder.
class InFolder {
  public:
    InFolder() : saved_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
    ~InFolder() { std::filesystem::current_path(saved_); }
    void touch(const char* name) const {
        FILE* f = std::fopen(name, "wb");
        if (f) std::fclose(f);
    }

  private:
    TempFolder folder_;
    std::filesystem::path saved_;
};

TEST(DistanceFiles, EitherChoiceLooksForItsOwnFile) {
    if (core::read_path.empty()) core::read_path.push_back(".");
    InFolder here;
    here.touch("tDistvalues3.dat.gz");
    reset_distance_files();
    EXPECT_EQ(find_distance_file(), 1);
    EXPECT_NE(tangles::escaped_distance_file.find("tDistvalues3.dat.gz"), std::string::npos);
    // a new choice forgets the file found for the old one
    set_distance_file_choice(kDistanceFileUncompressed);
    EXPECT_TRUE(tangles::escaped_distance_file.empty());
    {
        PrintedText printed;
        EXPECT_EQ(find_distance_file(), 0);
        EXPECT_NE(printed.text().find("Can't find knot distances file (uncompressed bitfield version)."),
                  std::string::npos);
    }
    here.touch("tDistvalues3.dat");
    EXPECT_EQ(find_distance_file(), 1);
    set_distance_file_choice(3);
    EXPECT_EQ(find_distance_file(), 0);
    reset_distance_files();

    tangles::lzwe_distance_file.clear();
    EXPECT_FALSE(find_lzwe_distance_file());
    EXPECT_FALSE(lzwe_distance_file_known());
    here.touch("tDistvalues3.lzwe");
    EXPECT_TRUE(find_lzwe_distance_file());
    EXPECT_TRUE(lzwe_distance_file_known());
}

TEST(DistanceFiles, ZooNamesThatMayBeLoaded) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {{"3.1", true},  {"7_4-b", true}, {"", true},    {"a;echo hi", false},
                          {"x y", false}, {"../k", false}, {"k*", false}, {"$(true)", false}};
    for (const Case& c : cases) EXPECT_EQ(is_safe_zoo_name(c.name), c.safe) << c.name;
    set_zoo_name_lookup(nullptr);
    EXPECT_EQ(zoo_name_of_fraction(3, 1), "");
    set_zoo_name_lookup([](int p, int q) { return std::string(p == 3 && q == 1 ? "3.1" : ""); });
    EXPECT_EQ(zoo_name_of_fraction(3, 1), "3.1");
    EXPECT_EQ(zoo_name_of_fraction(5, 2), "");
    set_zoo_name_lookup(nullptr);
}

}  // namespace
