// The entangling exercise: the construct line its placeholders make, the refusals of
// words that would change the line, and the settings file it shares with the code files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/resources.h"
#include "devtools/entangling.h"
#include "model/store_test_support.h"
#include "physics/codes.h"
#include "physics/entangling_settings.h"
#include "printed_text.h"
#include "temp_folder.h"

namespace {

struct Entangling : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        reset_entangling_exercise();
        // Marking the settings as read keeps the settings file out of the tests that set their
        // values by hand.
        devtools::ent_settings_read = true;
        saved_folder = core::preferences_folder;
    }
    // The password and the folder are globals; left alone, a later test would look in a temporary
    // folder that is gone.
    void TearDown() override {
        reset_entangling_exercise();
        physics::entangling_password.clear();
        core::preferences_folder = saved_folder;
    }
    std::string saved_folder;
};

std::string line_of(const std::vector<const char*>& words) {
    return entangling_construct_line(words.data(), (int)words.size());
}

TEST_F(Entangling, PlaceholdersBecomeTheSettings) {
    struct Case {
        int nvalid, current;
        std::vector<const char*> words;
        const char* tail;  // after "construct carc KEY"
        int current_after;
    };
    // .step prints a position counted from 1 while ent_current counts from 0, and it wraps both
    // ways: from 2, a step of -7 gives -5, which is 1 modulo 3 and prints as 2. The step
    // 2147483647 is 1 modulo 3, so 1 becomes 2; adding it unreduced to an int would overflow. The
    // last row shows .step without a number staying put.
    const Case cases[] = {
        {0, 0, {".first", ".tmax"}, " 1 tmax 102", 0},
        {3, 0, {".step", "2"}, " 3", 2},
        {3, 2, {".step", "-7"}, " 2", 1},
        {3, 1, {".step", "2147483647"}, " 3", 2},
        {5, 4, {".nvalid", ".buttons", "word"}, " nvalid 5 buttons 0.200000 word", 4},
        {5, 4, {".step"}, " 5", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        devtools::ent_nvalid = c.nvalid;
        devtools::ent_current = c.current;
        EXPECT_EQ(line_of(c.words), std::string("construct carc 20260405") + c.tail);
        EXPECT_EQ(devtools::ent_current, c.current_after);
    }
}

TEST_F(Entangling, WordsThatWouldChangeTheLineAreRefused) {
    // One refused word empties the whole line, even after a valid .first.
    const char* refused[] = {"a;echo", "50%", "say\"", ".other", "a>b", "a<b", "a|b"};
    for (const char* word : refused) {
        SCOPED_TRACE(word);
        PrintedText printed;
        EXPECT_EQ(line_of({".first", word}), "");
        EXPECT_NE(printed.text().find(std::string("Unknown option `") + word + "'"), std::string::npos);
    }
    // With no valid segmentations there is no cycle to step in, so .step has to refuse instead of
    // reducing modulo zero.
    devtools::ent_nvalid = 0;
    devtools::ent_current = 0;
    PrintedText printed;
    EXPECT_EQ(line_of({".step", "1"}), "");
    EXPECT_NE(printed.text().find("Absurd value of `0' for number of valid segmentations."),
              std::string::npos);
}

TEST_F(Entangling, RandomKnotSizes) {
    EXPECT_EQ(entangling_random_bead_count(1), 102);
    EXPECT_EQ(entangling_random_bead_count(2), 126);  // 125.706
    EXPECT_EQ(entangling_random_bead_count(0), 83);   // 83.089
}

TEST_F(Entangling, SettingsFileLines) {
    struct Case {
        const char* text;
        const char* password;
        long long key;
    };
    // Defaults stand in for a missing or refused value: the nine-digit key and the empty password
    // are passed over, as are -4 and 7x. Blanks at the end of a password go while the inner one
    // stays, and a carriage return does not spoil the key 00000042, which is read as decimal 42.
    const Case cases[] = {
        {"", "Moonstalk", 20260405},
        {"password  open sesame \nkey 12345678\n", "open sesame", 12345678},
        {"key 123456789\npassword \n", "Moonstalk", 20260405},
        {"key -4\nkey 7x\nnoise\r\nkey 00000042\r\n", "Moonstalk", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EntanglingSettings s = parse_entangling_settings(c.text);
        EXPECT_EQ(s.password, c.password);
        EXPECT_EQ(s.key, c.key);
    }
}

TEST_F(Entangling, ThePasswordIsPrivateAndSharedWithTheCodeFiles) {
    TempFolder folder;
    core::preferences_folder = folder.string();
    // an older file readable by all is made private when it is written again
    { std::ofstream(entangling_settings_path()) << "key 11112222\n"; }
    chmod(entangling_settings_path().c_str(), 0644);
    // Makes the command read the file first, so that its key 11112222 is carried into the
    // rewritten one.
    devtools::ent_settings_read = false;
    const std::string shown = store_test::run("entangling -password s3cret");
    EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
    struct stat st {};
    ASSERT_EQ(stat(entangling_settings_path().c_str(), &st), 0);
    // The mask strips the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const EntanglingSettings read = read_entangling_settings();
    EXPECT_EQ(read.password, "s3cret");
    EXPECT_EQ(read.key, 11112222);
    EXPECT_EQ(devtools::ent_constructor_key, 11112222);
    // a later session: the code files take the password of the file
    physics::entangling_password.clear();
    EXPECT_EQ(entangling_password_for_files(), "s3cret");
    std::filesystem::remove(entangling_settings_path());
    // Once the file is gone the answer falls back to "a", so the password found a moment before is
    // not kept.
    EXPECT_EQ(entangling_password_for_files(), "a");
}

}  // namespace
