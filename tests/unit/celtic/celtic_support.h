// The designer's state around a test: each test starts with no design and the default
// settings, and leaves the same.
#pragma once
#include <gtest/gtest.h>

#include "celtic/cells.h"
#include "celtic/trace.h"
#include "core/parameters.h"

struct CelticFixture : ::testing::Test {
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        delete_knot_paths();
        celtic::design = CelticDesign{};
        reset_celtic_settings();
        prm::verbose = 0;
    }
    // A regular (or circular) grid as the current design.
    static bool grid(int columns, int rows, CelticGridKind kind = CelticGridKind::Rect, double radius = 0) {
        CelticGridRequest r;
        r.columns = columns;
        r.rows = rows;
        r.kind = kind;
        r.radius_given = true;
        r.inner_radius = radius;
        return celtic_primary_grid(r);
    }
    static CelticCell& cell(int i) { return celtic::design.cells.at(static_cast<size_t>(i)); }
};
