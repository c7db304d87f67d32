// Dowker and Gauss codes: what every code of a named link must satisfy, the styles of
// the DT numbers, the crossing labels with the linking / twist / writhe split, the
// quiet pass of the view window and the private exercise file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/home.h"
#include "physics/codes.h"
#include "physics/crossings.h"
#include "physics/crossings_test_support.h"
#include "physics/linking.h"

using namespace crossings_test;

namespace {

struct Codes : CrossingTest {
    void TearDown() override {
        reset_code_settings();
        physics::dt_code_convention = 1;
        physics::crossing_label_slot = CrossingLabelSlot{};
        physics::entangling_password.clear();
        CrossingTest::TearDown();
    }
};

// The code of the current projection in the current mode, split into components.
std::vector<std::string> code_groups() {
    std::string code;
    store_test::output_of([&] { compute_dt_code(code); });
    std::vector<std::string> groups;
    std::stringstream in(code);
    for (std::string g; std::getline(in, g, '|');) groups.push_back(g);
    if (!code.empty() && code.back() == '|') groups.push_back("");
    return groups;
}

// Every knot's DT code holds the even numbers 2, 4, ... 2n once each in size, n being
// the number of crossings: each crossing is met once at an odd and once at an even
// visit.
TEST_F(Codes, verify_dt_code_of_a_knot_pairs_odd_with_even_visits) {
    for (const NamedLink& link : named_links()) {
        store_test::fresh_store(5000, 20);
        link.build();
        if (model::component_count != 1) continue;
        SCOPED_TRACE(link.name);
        const int n = count_current_crossings();
        const std::vector<std::string> groups = code_groups();
        ASSERT_EQ(groups.size(), 1u);
        std::vector<int> sizes;
        std::stringstream in(groups[0]);
        for (int v; in >> v;) sizes.push_back(std::abs(v));
        std::sort(sizes.begin(), sizes.end());
        ASSERT_EQ((int)sizes.size(), n);
        for (int k = 0; k < n; k++) EXPECT_EQ(sizes[k], 2 * (k + 1));
    }
}

// Every crossing appears twice in the Gauss code, once over and once under with one
// sign; crossings are numbered by first appearance; the signs sum to twice the writhe.
TEST_F(Codes, verify_gauss_code_meets_each_crossing_over_and_under) {
    for (const NamedLink& link : named_links()) {
        SCOPED_TRACE(link.name);
        store_test::fresh_store(5000, 20);
        link.build();
        physics::dowker_code_option = 0;
        const std::vector<std::string> groups = code_groups();
        physics::dowker_code_option = 1;
        EXPECT_EQ((int)groups.size(), model::component_count);
        const int n = count_current_crossings();
        std::map<int, std::string> seen;  // crossing -> "a" and "b" with signs
        int next_new = 1, sign_sum = 0;
        for (const std::string& g : groups) {
            char role, sign;
            int number, used;
            for (const char* p = g.c_str(); std::sscanf(p, "%c%d%c%n", &role, &number, &sign, &used) == 3;
                 p += used) {
                ASSERT_TRUE(role == 'a' || role == 'b') << g;
                ASSERT_TRUE(sign == '+' || sign == '-') << g;
                if (!seen.count(number)) {
                    EXPECT_EQ(number, next_new++) << "numbered in order of first visit";
                }
                seen[number] += std::string(1, role) + sign;
                sign_sum += sign == '+' ? 1 : -1;
            }
        }
        EXPECT_EQ((int)seen.size(), n);
        for (const auto& [number, visits] : seen) {
            ASSERT_EQ(visits.size(), 4u) << number;
            EXPECT_NE(visits[0], visits[2]) << "one over and one under visit of " << number;
            EXPECT_EQ(visits[1], visits[3]) << "one sign for " << number;
        }
        EXPECT_EQ(sign_sum, 2 * lnknum_command_worker(0, 1));
    }
}

TEST_F(Codes, verify_styles_of_the_trefoil) {
    torus("torus 2 3");
    struct Case {
        int convention, alphabetic;
        const char* code;
    };
    const Case cases[] = {{1, 0, "-4 -6 -2 "}, {-1, 0, "4 6 2 "}, {1, 1, "BCA"}, {-1, 1, "bca"}};
    for (const Case& c : cases) {
        physics::dt_code_convention = c.convention;
        physics::code_alphabetic = c.alphabetic;
        EXPECT_EQ(code_groups(), std::vector<std::string>{c.code});
        EXPECT_EQ(store_test::run("dowker"), std::string(c.code) + "\n");
    }
    physics::dt_code_convention = 1;
    physics::code_alphabetic = 1;
    EXPECT_EQ(format_dt_number(25), "l");
    EXPECT_EQ(format_dt_number(-51), "Y");
    EXPECT_EQ(format_dt_number(52), "?");
    EXPECT_TRUE(same_parity(-3, 5));
    EXPECT_FALSE(same_parity(-4, 5));
}

struct Label {
    int sign, number;
    double angle;
};
std::vector<Label> labels;
int groups_begun = 0, groups_ended = 0;
int split[3] = {0, 0, 0};

void install_label_recorder() {
    labels.clear();
    groups_begun = groups_ended = 0;
    split[0] = split[1] = split[2] = -99;
    physics::crossing_label_slot.labels_on = [] { return true; };
    physics::crossing_label_slot.begin_or_end_group = [](bool begin) {
        (begin ? groups_begun : groups_ended)++;
    };
    physics::crossing_label_slot.add_sign_label = [](int sign, int number, double, double, double angle) {
        labels.push_back({sign, number, angle});
    };
    physics::crossing_label_slot.show_linking_twist_writhe = [](int lk, int tw, int wr) {
        split[0] = lk, split[1] = tw, split[2] = wr;
    };
}

// Dowker labels carry the two visits of each crossing; Lk labels only the crossings
// between components, and the split of 2Lk into twist and writhe adds up.
TEST_F(Codes, verify_crossing_labels) {
    install_label_recorder();
    torus("torus 2 3");
    store_test::run("dowker");
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(groups_begun, 1);
    EXPECT_EQ(groups_ended, 1);
    for (size_t k = 0; k < labels.size(); k += 2) {
        EXPECT_LT(labels[k].number, 0) << "the under visit first";
        EXPECT_GT(labels[k + 1].number, 0);
        EXPECT_EQ((labels[k].number + labels[k + 1].number) % 2 != 0, true);
        EXPECT_NEAR(labels[k + 1].angle - labels[k].angle, M_PI, 1e-12);
    }
    EXPECT_EQ(split[0], -99) << "no split without Lk labels";

    // a twisted ribbon: two parallel strands of torus 2 2n, one being a close copy
    store_test::fresh_store(5000, 20);
    torus("torus 2 6");
    install_label_recorder();
    store_test::run("dowker compute lktwwr");
    store_test::run("dowker");
    EXPECT_EQ(labels.size(), 12u);
    EXPECT_EQ(split[0], -6);
    EXPECT_EQ(split[1] + split[2], split[0]);
    for (const Label& l : labels) EXPECT_TRUE(l.number == 0 || l.number == 1);
}

TEST_F(Codes, verify_the_quiet_pass_fills_the_view_buffers) {
    torus("torus 2 3");
    std::vector<char> code(kLiveCodeTextSize, 'x'), info(kLiveCrossingInfoSize, 'x');
    EXPECT_EQ(store_test::output_of([&] { compute_dt_code_quietly(code.data(), info.data()); }), "");
    EXPECT_STREQ(code.data(), "-4 -6 -2 ");
    EXPECT_STREQ(info.data(), "3 crossings   writhe -3");
    EXPECT_EQ(prm::silent, 0);
    physics::code_lk_mode = 1;
    physics::dowker_code_option = 0;
    compute_dt_code_quietly(code.data(), info.data());
    EXPECT_STREQ(code.data(), " ") << "Lk labels show in place of the code";
    store_test::fresh_store(5000, 20);
    store_test::add_component(store_test::circle(12), true);
    compute_dt_code_quietly(code.data(), info.data());
    EXPECT_STREQ(info.data(), "0 crossings   writhe 0");
    EXPECT_EQ(run_code_pass_unrecorded(), 0);
}

// The exercise file is private before the password goes in; the password is never
// printed.
TEST_F(Codes, verify_the_exercise_file_is_private) {
    namespace fs = std::filesystem;
    const fs::path saved = fs::current_path();
    char pattern[] = "/tmp/pxcodesXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::current_path(pattern);
    const std::vector<std::string> saved_write_path = core::write_path;
    core::write_path = {"."};
    std::ofstream("shared.txt") << "old\n";
    fs::permissions("shared.txt", fs::perms::all);
    torus("torus 2 3");
    physics::entangling_password = "s3cret";
    const std::string shown = store_test::run("dowker -pinfo shared.txt");
    EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
    struct stat st {};
    ASSERT_EQ(stat("shared.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in("shared.txt");
    std::string header, password;
    std::getline(in, header);
    std::getline(in, password);
    EXPECT_EQ(header, std::to_string(model::bead_count) + " 1");
    EXPECT_EQ(password, "s3cret");
    physics::entangling_password.clear();
    store_test::run("dowker -pinfo unset.txt");
    std::ifstream unset("unset.txt");
    std::getline(unset, header);
    std::getline(unset, password);
    EXPECT_EQ(password, "a");
    core::write_path = saved_write_path;
    fs::current_path(saved);
    fs::remove_all(pattern);
}

}  // namespace
