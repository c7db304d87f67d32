// The state a knot-file test starts from and leaves: an empty store with room, the
// current folder on the read path, and no name, holders, clusters or metadata.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/current_link.h"
#include "model/scene_meta.h"
#include "model/store_test_support.h"
#include "tangles/tangle_holder_records.h"

struct KnotFileFixture : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(500, 40);
        saved_read_path = read_path;
        if (read_path.empty()) read_path.push_back(".");
        clear_link_extras();
        prm::verbose = 0;
    }
    void TearDown() override {
        clear_link_extras();
        read_path = saved_read_path;
        store_test::fresh_store();
    }
    static void clear_link_extras() {
        tangle_holder_count = 0;
        cluster_count = 0;
        replace_heap_string(&knot_name, nullptr);
        meta_clear(scene_meta);
    }
    std::vector<std::string> saved_read_path;
};
