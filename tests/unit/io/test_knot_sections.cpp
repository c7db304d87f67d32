// The registries of knot-file sections: order and refusals, and a section of another
// subsystem carried from its writer through a file to its reader and commit listener.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/output.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "io/knot_sections.h"
#include "io/load.h"
#include "model/store_test_support.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

// The tags of this file's writers (all begin with "WRT"), in the registry's order.
std::vector<std::string> writer_tags() {
    std::vector<std::string> tags;
    for (const auto& item : knot_section_writers().items())
        if (item.name.compare(0, 3, "WRT") == 0) tags.push_back(item.name);
    return tags;
}

KnotSectionWriter constant_writer(bool has_data, bool succeeds = true) {
    return {[has_data] { return has_data; }, [succeeds](FILE*) { return succeeds; }};
}

// The bytes a writer registry puts in a file of its own.
std::string written_bytes(bool* ok) {
    FILE* f = std::tmpfile();
    *ok = write_registered_knot_sections(f);
    std::string bytes;
    std::rewind(f);
    for (int ch; (ch = std::getc(f)) != EOF;) bytes.push_back(static_cast<char>(ch));
    std::fclose(f);
    return bytes;
}

struct WriterRegistry : ::testing::Test {
    void TearDown() override {
        for (const char* tag : {"WRTA", "WRTB", "WRTC", "WRTN", "WRTF"}) remove_knot_section_writer(tag);
    }
};

TEST_F(WriterRegistry, OrderRanksRefusalsAndWhatIsWritten) {
    ASSERT_TRUE(add_knot_section_writer("WRTB", constant_writer(true)));
    ASSERT_TRUE(add_knot_section_writer("WRTA", constant_writer(true)));
    ASSERT_TRUE(add_knot_section_writer("WRTC", constant_writer(true), -1));
    ASSERT_TRUE(add_knot_section_writer("WRTN", constant_writer(false)));
    // a second writer of a tag, a bad tag, a writer lacking a function: refused
    EXPECT_FALSE(add_knot_section_writer("WRTB", constant_writer(false)));
    EXPECT_FALSE(add_knot_section_writer("WRT", constant_writer(true)));
    EXPECT_FALSE(add_knot_section_writer(nullptr, constant_writer(true)));
    EXPECT_FALSE(add_knot_section_writer("WRTD", KnotSectionWriter{nullptr, [](FILE*) { return true; }}));
    EXPECT_FALSE(add_knot_section_writer("WRTE", KnotSectionWriter{[] { return true; }, nullptr}));
    EXPECT_EQ(writer_tags(), (std::vector<std::string>{"WRTC", "WRTB", "WRTA", "WRTN"}));

    // rank first, then registration order; the refused duplicate did not replace the
    // first WRTB, and a writer without data is left out
    bool ok = false;
    for (const auto& item : knot_section_writers().items()) {
        if (item.name.compare(0, 3, "WRT") == 0) continue;
        ASSERT_FALSE(item.entry.has_data()) << "the bytes below assume no other writer has data";
    }
    EXPECT_EQ(written_bytes(&ok), "WRTCWRTBWRTA");
    EXPECT_TRUE(ok);

    // a failing writer stops the sections after it
    ASSERT_TRUE(add_knot_section_writer("WRTF", constant_writer(true, false), -1));
    EXPECT_EQ(written_bytes(&ok), "WRTCWRTF");
    EXPECT_FALSE(ok);
}

TEST(ReaderRegistry, OwnSectionsFirstAndNotReplaceable) {
    const auto& items = knot_section_readers().items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().name, "comp");
    const auto reader = [](FILE*, StagedLink&) { return 1; };
    EXPECT_FALSE(add_knot_section_reader("comp", reader));
    EXPECT_FALSE(set_knot_section_reader("LOCF", reader));
    EXPECT_FALSE(set_knot_section_reader("LOCF", nullptr));
    EXPECT_NE(knot_section_readers().find("LOCF"), nullptr);
    EXPECT_FALSE(add_knot_section_reader("RDR", reader));
    EXPECT_FALSE(add_knot_section_reader("RDRE", nullptr));

    const size_t before = knot_section_readers().size();
    ASSERT_TRUE(add_knot_section_reader("RDRA", reader));
    ASSERT_TRUE(add_knot_section_reader("RDRB", reader));
    EXPECT_FALSE(add_knot_section_reader("RDRA", reader));
    ASSERT_EQ(knot_section_readers().size(), before + 2);
    EXPECT_EQ(items[before].name, "RDRA");
    EXPECT_EQ(items[before + 1].name, "RDRB");
    EXPECT_TRUE(set_knot_section_reader("RDRA", nullptr));
    EXPECT_TRUE(set_knot_section_reader("RDRB", nullptr));
    EXPECT_EQ(knot_section_readers().size(), before);
}

// A fake subsystem's section "XRTP" (a length and bytes), beside a one-value section
// "Xrtv" and a flag "xrtf" that carry nothing its reader keeps.
struct SectionRoundTrip : ::testing::Test {
    static inline const std::string kPayload{"two\0words", 9};
    static inline std::string committed;
    static inline int commits = 0;

    void SetUp() override {
        register_commands_once();
        fresh_store();
        committed.clear();
        commits = 0;
        ASSERT_TRUE(add_knot_section_writer(
            "XRTP", {[] { return true; }, [](FILE* f) { return write_knot_section_payload(f, kPayload); }}));
        ASSERT_TRUE(add_knot_section_writer("Xrtv", {[] { return true; },
                                                     [](FILE* f) {
                                                         const int32_t v = 7;
                                                         write_int_be(&v, f);
                                                         return true;
                                                     }}));
        ASSERT_TRUE(add_knot_section_writer("xrtf", constant_writer(true)));
        ASSERT_TRUE(knot_file_commit_listeners().add("round trip", [](const StagedLink& link) {
            commits++;
            if (const std::string* bytes = link.find_owner_data<std::string>("XRTP")) committed = *bytes;
        }));
    }
    void TearDown() override {
        set_knot_section_reader("XRTP", nullptr);
        for (const char* tag : {"XRTP", "Xrtv", "xrtf"}) remove_knot_section_writer(tag);
        knot_file_commit_listeners().remove("round trip");
        fresh_store();
    }
    static void add_reader() {
        ASSERT_TRUE(add_knot_section_reader("XRTP", [](FILE* f, StagedLink& link) {
            int32_t length = 0;
            read_int_be(&length, f);
            std::string& bytes = link.owner_data_of<std::string>("XRTP");
            for (int32_t i = 0; i < length; i++) bytes.push_back(static_cast<char>(std::getc(f)));
            return 1;
        }));
    }
    // A knot file of the registered sections alone.
    static FILE* saved_file() {
        FILE* f = std::tmpfile();
        std::fputs("Plexorum 1.0  \x0c\n", f);
        EXPECT_TRUE(write_registered_knot_sections(f));
        std::fputs("endf", f);
        std::rewind(f);
        return f;
    }
};

TEST_F(SectionRoundTrip, WriterReaderAndCommit) {
    add_reader();
    FILE* f = saved_file();
    StagedLink link;
    begin_staged_link(link, false);
    std::string out = output_of([&] { EXPECT_EQ(read_knot_file_sections(f, link), 1); });
    std::fclose(f);
    EXPECT_EQ(out, "");
    // read into the staging only; the commit listener finds it there
    EXPECT_EQ(commits, 0);
    const std::string* staged = link.find_owner_data<std::string>("XRTP");
    ASSERT_NE(staged, nullptr);
    EXPECT_EQ(*staged, kPayload);
    ASSERT_TRUE(commit_staged_link(link));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(committed, kPayload);
}

TEST_F(SectionRoundTrip, WithoutItsReaderTheSectionIsSteppedOver) {
    // the layouts the writers gave their tags are those the skipping rule expects
    FILE* f = saved_file();
    StagedLink link;
    begin_staged_link(link, false);
    output_of([&] { EXPECT_EQ(read_knot_file_sections(f, link), 1); });
    std::fclose(f);
    EXPECT_EQ(link.find_owner_data<std::string>("XRTP"), nullptr);
    // a file without the section still reaches the commit listener
    ASSERT_TRUE(commit_staged_link(link));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(committed, "");
}

TEST(StagedOwnerData, WrongTypeIsNeitherFoundNorKept) {
    StagedLink link;
    link.owner_data_of<int>("KEYS") = 3;
    EXPECT_EQ(link.find_owner_data<std::string>("KEYS"), nullptr);
    ASSERT_NE(link.find_owner_data<int>("KEYS"), nullptr);
    EXPECT_EQ(*link.find_owner_data<int>("KEYS"), 3);
    // asked for as another type, the entry starts afresh
    EXPECT_EQ(link.owner_data_of<std::string>("KEYS"), "");
    EXPECT_EQ(link.find_owner_data<int>("KEYS"), nullptr);
}

// Files of a registered ending go to their reader unless they are knot files.
TEST(LoadFormats, ByEndingAfterTheKnotFileHeader) {
    register_commands_once();
    fresh_store();
    const std::vector<std::string> saved_read_path = core::read_path;
    if (core::read_path.empty()) core::read_path.push_back(".");
    static std::string handed;
    handed.clear();
    ASSERT_TRUE(load_format_readers().add(".xfmt", [](const char* name) { handed = name; }));
    EXPECT_FALSE(load_format_readers().add(".xfmt", [](const char*) {}));
    const TempFolder folder("pxformats");
    const std::string plain = folder.file("plain.XFMT");
    const std::string knot = folder.file("knot.xfmt");
    FILE* f = std::fopen(plain.c_str(), "wb");
    std::fputs("0 0 0\n1 0 0\n", f);
    std::fclose(f);
    f = std::fopen(knot.c_str(), "wb");
    std::fputs("Plexorum 1.0  \x0c\ncompAttr", f);
    const unsigned char closed_locf[] = {0, 0, 0, 1, 'L', 'O', 'C', 'F', 0, 0, 0, 12};
    std::fwrite(closed_locf, 1, sizeof closed_locf, f);
    for (int i = 0; i < 12; i++) std::fputc(0, f);
    std::fputs("endf", f);
    std::fclose(f);

    int result = 0;
    output_of([&] { result = load_command_worker(plain.c_str()); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(handed, plain);  // the ending compared ignoring case
    EXPECT_EQ(model::bead_count, 0);

    handed.clear();
    output_of([&] { result = load_command_worker(knot.c_str()); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(handed, "");
    EXPECT_EQ(model::bead_count, 1);
    load_format_readers().remove(".xfmt");
    core::read_path = saved_read_path;
    fresh_store();
}

}  // namespace
