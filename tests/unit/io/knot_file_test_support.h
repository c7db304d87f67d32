// The state a knot-file test starts from and leaves: an empty store with room, the
// current folder on the read path, and no name, holders, clusters or metadata.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/current_link.h"
#include "model/scene_meta.h"
#include "model/store_test_support.h"
#include "tangles/tangle_holder_records.h"
#include "temp_folder.h"

struct KnotFileFixture : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(500, 40);
        saved_read_path = core::read_path;
        if (core::read_path.empty()) core::read_path.push_back(".");
        clear_link_extras();
        prm::verbose = 0;
    }
    void TearDown() override {
        clear_link_extras();
        core::read_path = saved_read_path;
        store_test::fresh_store();
    }
    static void clear_link_extras() {
        tangles::tangle_holder_count = 0;
        model::cluster_count = 0;
        replace_heap_string(&model::knot_name, nullptr);
        meta_clear(model::scene_meta);
    }
    std::vector<std::string> saved_read_path;
};

// The same, run in a fresh folder of the test's own, which is then the current folder
// and the whole write path.
struct KnotFolderFixture : KnotFileFixture {
    explicit KnotFolderFixture(const char* prefix) : folder(prefix) {}
    void SetUp() override {
        KnotFileFixture::SetUp();
        ASSERT_FALSE(folder.path().empty());
        old_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        saved_write_path = core::write_path;
        saved_temporary_location = core::temporary_location;
        core::write_path = {"."};
        core::temporary_location.clear();
    }
    void TearDown() override {
        core::write_path = saved_write_path;
        core::temporary_location = saved_temporary_location;
        std::filesystem::current_path(old_folder);
        KnotFileFixture::TearDown();
    }
    TempFolder folder;
    std::filesystem::path old_folder;
    std::vector<std::string> saved_write_path;
    std::string saved_temporary_location;
};
