// Conversions between the bead store and knots, both ways, and the small store services
// beside them (component of a bead, deleting one bead, reciprocal masses).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/current_link.h"
#include "model/filament_geometry.h"
#include "model/knot_ops.h"
#include "model/scene_meta.h"
#include "tangles/tangle_holder_records.h"
#include "tangles/tangle_holder_renumbering.h"

namespace {

// Fills the global bead store with small components, converts it to a Knot and back, and compares
// beads, component records, names and key/value pairs with what went in. The remaining tests call
// store services directly, such as deleting a bead or setting reciprocal masses. All of them work
// on the same globals, so the fixture rebuilds a small empty store before each test, and a test
// fills it before it converts or edits. After most changes the store's own consistency check is
// run as well.
std::string captured(const std::function<void()>& what) {
    ::testing::internal::CaptureStdout();
    what();
    return ::testing::internal::GetCapturedStdout();
}

struct ComponentSpec {
    int beads;
    bool closed;
    const char* name = "";
    Point rgb{0, 0, 0};
};

// Fills the store directly: component i holds `beads` beads on a line at height i.
void fill_store(const std::vector<ComponentSpec>& specs) {
    // Room for all beads is made first, because the loop below writes without checking capacity. A
    // failed assertion here leaves only this helper, not the test that called it.
    int total = 0;
    for (const ComponentSpec& s : specs) total += s.beads;
    ASSERT_TRUE(ensure_store_room(total, (int)specs.size()));
    model::bead_count = 0;
    model::component_count = 0;
    for (const ComponentSpec& s : specs) {
        Component& c = model::component_table[model::component_count];
        set_component_defaults(c);
        c.first_bead = model::bead_count;
        // The position tells where a bead came from: x is its index in the component, y the
        // component's index, z grows as the square. Bead 3 of component 1 lies at (3, 1, 4.5). The
        // component count must therefore go up only after its beads are written.
        for (int b = 0; b < s.beads; b++)
            model::bead_positions[model::bead_count++] =
                Point{(double)b, (double)model::component_count, 0.5 * b * b};
        c.last_bead = model::bead_count - 1;
        c.closed = s.closed ? 1 : 0;
        c.rgb[0] = s.rgb.x;
        c.rgb[1] = s.rgb.y;
        c.rgb[2] = s.rgb.z;
        set_component_name(c, s.name);
        model::component_count++;
    }
    // Neighbours follow from the first bead, last bead and closed flag of the records, so they are
    // built once all records are in place.
    rebuild_neighbour_arrays();
}

void expect_consistent() {
    std::string problem;
    EXPECT_TRUE(store_is_consistent(&problem)) << problem;
}

struct ConversionTest : ::testing::Test {
    void SetUp() override {
        core::graphics_on = 0;
        reset_parameters();
        prm::silent = 0;
        prm::verbose = 0;
        release_store();
        // Deliberately small, 50 beads and 10 components, so that a test can outgrow it.
        ASSERT_EQ(allocate_beads(50), 1);
        ASSERT_EQ(allocate_components(10), 1);
        // The name is a heap string that outlives a test. Setting the pointer to null afterwards
        // keeps it from being freed twice and gives the next test an unnamed scene.
        std::free(model::knot_name);
        model::knot_name = nullptr;
        meta_clear(model::scene_meta);
        // A holder left from another test could refuse deletions in this one.
        tangles::tangle_holder_count = 0;
    }
    void TearDown() override {
        tangles::tangle_holder_count = 0;
        // The holders may be a local array of the test that has just ended, so the pointer must
        // not outlive it.
        tangles::tangle_holders = nullptr;
    }
};

TEST_F(ConversionTest, ComponentsOfEveryShapeRoundTrip) {
    // A closed component has as many edges as beads, an open one has one fewer. This gives the two
    // extremes: a single open bead has no edge, and a single closed bead has one edge that starts
    // and ends at it.
    struct Case {
        const char* name;
        int beads;
        bool closed;
        int vertices, edges;
    } cases[] = {
        {"closed, one bead", 1, true, 1, 1},   {"closed, two beads", 2, true, 2, 2},
        {"open, one bead", 1, false, 1, 0},    {"open, two beads", 2, false, 2, 1},
        {"closed, five beads", 5, true, 5, 5}, {"open, five beads", 5, false, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 3 beads in front keep the tested component from starting at bead 0, so a mix-up of
        // store index and index within the component would show.
        fill_store({{3, false}, {c.beads, c.closed}});
        std::vector<Point> before(model::bead_positions, model::bead_positions + model::bead_count);
        Knot k;
        scene_to_knot(k);
        ASSERT_EQ(k.filament_count(), 2);
        const Filament& f = k.filaments.back();
        EXPECT_EQ(f.vertex_count(), c.vertices);
        EXPECT_EQ(edge_count(f), c.edges);
        EXPECT_EQ(f.closed, c.closed ? 1 : 0);
        EXPECT_EQ(filament_sanity_code(f), c.beads == 1 && c.closed ? 5 : 0);  // a bead joined to itself
        EXPECT_EQ(f.vertices.front().number, 3);                               // the bead index
        if (c.closed && c.beads == 1) {
            EXPECT_EQ(f.edges.front().start_vertex.serial, f.edges.front().end_vertex.serial);
        }

        // With the counts at zero, what is found afterwards must come from the knot and cannot be
        // left over from the filling.
        model::bead_count = model::component_count = 0;
        ASSERT_TRUE(knot_to_scene(k));
        expect_consistent();
        ASSERT_EQ(model::component_count, 2);
        ASSERT_EQ(model::bead_count, 3 + c.beads);
        EXPECT_EQ(model::component_table[1].closed, c.closed ? 1 : 0);
        EXPECT_EQ(component_bead_count(1), c.beads);
        for (int b = 0; b < model::bead_count; b++) {
            EXPECT_EQ(model::bead_positions[b].x, before[(size_t)b].x);
            EXPECT_EQ(model::bead_positions[b].z, before[(size_t)b].z);
        }
        // The parameters repeat the store's counts and have to follow a conversion.
        EXPECT_EQ(prm::nbeads, model::bead_count);
        EXPECT_EQ(prm::ncomps, model::component_count);
    }
}

TEST_F(ConversionTest, NamesColoursAndSettingsStayWithTheirComponent) {
    fill_store(
        {{4, true, "first", {1, 0, 0}}, {5, false, "second", {0, 1, 0}}, {6, true, "third", {0, 0, 1}}});
    model::component_table[1].cyl_rad = 0.25;
    model::component_table[1].ncur = 7;
    model::component_table[1].flags = kComponentSelected | kComponentHidden;
    std::strcpy(model::component_table[1].draw_modes, "Bc");
    model::component_table[2].twist = 1.5;

    // Deleting component 0 moves the others down one slot, with everything that is theirs.
    Knot k;
    scene_to_knot(k);
    // This changes only the knot. The store keeps three components until the knot is written back.
    ASSERT_TRUE(delete_filament(k, 0));
    ASSERT_TRUE(knot_to_scene(k));
    expect_consistent();
    ASSERT_EQ(model::component_count, 2);
    const Component& a = model::component_table[0];
    const Component& b = model::component_table[1];
    EXPECT_STREQ(a.name, "second");
    EXPECT_EQ(a.rgb[1], 1);
    EXPECT_EQ(a.closed, 0);
    EXPECT_EQ(a.cyl_rad, 0.25);
    EXPECT_EQ(a.ncur, 7);
    EXPECT_EQ(a.flags, kComponentSelected | kComponentHidden);
    EXPECT_STREQ(a.draw_modes, "Bc");
    EXPECT_STREQ(b.name, "third");
    EXPECT_EQ(b.rgb[2], 1);
    EXPECT_EQ(b.twist, 1.5);
    // "third" moved into slot 1, where "second" had a radius of 0.25. The default value shows that
    // nothing of the slot's former owner remained.
    EXPECT_EQ(b.cyl_rad, default_component().cyl_rad);
    EXPECT_EQ(component_bead_count(0), 5);
    EXPECT_EQ(component_bead_count(1), 6);

    // Reordering carries them too.
    Knot r;
    scene_to_knot(r);
    reverse_filament_order(r);
    ASSERT_TRUE(knot_to_scene(r));
    EXPECT_STREQ(model::component_table[0].name, "third");
    EXPECT_STREQ(model::component_table[1].name, "second");
    // Reversal puts "second" back into slot 1, and its setting of 7 goes with it.
    EXPECT_EQ(model::component_table[1].ncur, 7);
}

TEST_F(ConversionTest, FilamentsFromElsewhereGetComponentDefaults) {
    fill_store({{4, true, "old", {1, 1, 1}}});
    // Slot 0 now has a name and a radius of its own, neither of which may show through in the
    // component that replaces it.
    model::component_table[0].cyl_rad = 0.1;
    Knot k;  // as a file reader builds it
    k.begin_filament();
    for (int i = 0; i < 4; i++) k.add_point_to_last_filament(i, i % 2, 0);
    k.set_filament_attribute(1);
    // These values are exact in binary, so the exact comparison with the stored colour holds after
    // the change from float to double.
    const float rgb[3] = {0.5f, 0.25f, 1};
    k.set_filament_colour(rgb);
    k.finish_filaments();
    // Any value but 4 would do; it makes the switch to 4 at the end visible.
    prm::scmode = 2;
    ASSERT_TRUE(knot_to_scene(k));
    expect_consistent();
    const Component& c = model::component_table[0];
    const Component d = default_component();
    EXPECT_STREQ(c.name, "");
    EXPECT_EQ(c.cyl_rad, d.cyl_rad);
    EXPECT_EQ(c.ncur, d.ncur);
    EXPECT_EQ(c.nseg, d.nseg);
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.rgb[0], 0.5);
    EXPECT_EQ(component_bead_count(0), 4);
    EXPECT_EQ(prm::scmode, 4);  // the filament colours show
}

TEST_F(ConversionTest, LargeKnotsGrowTheStore) {
    const int old_beads = model::bead_capacity, old_components = model::component_capacity;
    Knot k;
    // 40 filaments of 25 points need 1000 beads and 40 records, well above the fixture's 50 and
    // 10, so both arrays have to grow. The last bead, 999, is point 24 of filament 39.
    for (int f = 0; f < 40; f++) {
        k.begin_filament();
        for (int i = 0; i < 25; i++) k.add_point_to_last_filament(i, f, 0);
    }
    ASSERT_TRUE(knot_to_scene(k));
    expect_consistent();
    EXPECT_EQ(model::bead_count, 1000);
    EXPECT_EQ(model::component_count, 40);
    EXPECT_GT(model::bead_capacity, old_beads);
    EXPECT_GT(model::component_capacity, old_components);
    EXPECT_EQ(model::bead_positions[999].x, 24);
    EXPECT_EQ(model::bead_positions[999].y, 39);

    // And back: the knot made from the grown store is the knot.
    Knot back;
    scene_to_knot(back);
    EXPECT_EQ(knot_configuration_string(back), knot_configuration_string(k));
}

TEST_F(ConversionTest, EdgesDecideTheBeads) {
    Knot k;
    Filament lone;  // open, one vertex and no edge: one bead there
    filament_add_point(lone, {7, 8, 9});
    k.filaments.push_back(lone);
    k.filaments.push_back(Filament());  // nothing at all: no component
    Filament stale = construct_filament_from_points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false);
    remove_end_edge(stale, true);  // vertices not rebuilt: the edges count
    k.filaments.push_back(stale);
    ASSERT_TRUE(knot_to_scene(k));
    expect_consistent();
    // Three filaments give two components, because the empty one is skipped and takes up no slot.
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(component_bead_count(0), 1);
    EXPECT_EQ(model::bead_positions[0].z, 9);
    // Four points had 3 edges and 2 are left, which makes 3 beads; the outdated vertex list would
    // have given 4. They follow the lone bead 0, so bead 3 is the last one and lies at x = 2.
    EXPECT_EQ(component_bead_count(1), 3);
    EXPECT_EQ(model::bead_positions[3].x, 2);
}

TEST_F(ConversionTest, SceneNameAndKeyValueList) {
    // An empty scene gives an empty knot; an empty knot keeps the scene's name.
    replace_heap_string(&model::knot_name, "trefoil");
    Knot empty;
    scene_to_knot(empty);
    EXPECT_EQ(empty.filament_count(), 0);
    EXPECT_EQ(empty.name, "trefoil");
    // The store is filled first, so the zero counts below show that an empty knot clears the beads
    // although it leaves the name.
    fill_store({{4, true}});
    Knot none;
    ASSERT_TRUE(knot_to_scene(none));
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(model::bead_count, 0);
    EXPECT_STREQ(model::knot_name, "trefoil");

    // META pairs alone reach the scene list, in key order after what it held.
    meta_set(model::scene_meta, "keep", "1");
    Knot file;
    file.name = "from file";
    file.meta_map["b"] = "2";
    file.meta_map["a"] = "1";
    // The scene already holds this key with the value 1. Afterwards it is there once, with the new
    // value 3.
    file.meta_map["keep"] = "3";
    ASSERT_TRUE(knot_to_scene(file));
    EXPECT_STREQ(model::knot_name, "from file");
    std::vector<std::string> keys;
    for (const MetaEntry& e : model::scene_meta) keys.push_back(e.key + "=" + e.value);
    EXPECT_EQ(keys, (std::vector<std::string>{"a=1", "b=2", "keep=3"}));

    // A key/value list replaces everything, the META pairs included.
    meta_set(file.meta_list, "R", "2.000000");
    ASSERT_TRUE(knot_to_scene(file));
    ASSERT_EQ(meta_size(model::scene_meta), 1);
    EXPECT_EQ(meta_find(model::scene_meta, "R"), "2.000000");

    // And back into a knot.
    Knot again;
    scene_to_knot(again);
    EXPECT_EQ(again.name, "from file");
    EXPECT_EQ(meta_find(again.meta_list, "R"), "2.000000");
    // The way back fills the list only, so pairs that came in through the map do not return to it.
    EXPECT_TRUE(again.meta_map.empty());
}

TEST_F(ConversionTest, AppendingCopiesOfAKnot) {
    Knot target, source;
    target.filaments.push_back(construct_filament_from_points({{0, 0, 0}, {1, 0, 0}}, false));
    source.filaments.push_back(construct_filament_from_points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true));
    const std::string name = source.filaments.front().name;
    set_component_name(source.filaments.front().component, "ring of twenty chars");
    append_knot_copies(target, source);
    ASSERT_EQ(target.filament_count(), 2);
    // The filament's own name can take the suffix, but the component's name has a fixed size: its
    // 20 characters and the 7 of " (copy)" do not fit, so it is copied unchanged.
    EXPECT_EQ(target.filaments.back().name, name + " (copy)");
    EXPECT_STREQ(target.filaments.back().component.name, "ring of twenty chars");  // no room left
    EXPECT_STREQ(target.filaments.front().component.name, "");                     // unnamed stays so
    EXPECT_EQ(target.filaments.back().number, 1);
    // Numbering goes on after the target's contents. Its one filament has vertices 0 and 1, so the
    // copy becomes filament 1 and starts at vertex 2.
    EXPECT_EQ(target.filaments.back().edges.front().start_vertex.number, 2);
    EXPECT_EQ(source.filaments.front().name, name);
}

TEST_F(ConversionTest, ComponentOfABead) {
    fill_store({{3, false}, {4, true}, {2, false}});  // beads 0-2, 3-6, 7-8
    struct Case {
        int bead, component;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 0}, {1000, 0}, {-4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bead);
        EXPECT_EQ(find_component_of_bead(c.bead), c.component);
    }
    model::bead_count = model::component_count = 0;
    EXPECT_EQ(find_component_of_bead(0), 0);
}

TEST_F(ConversionTest, DeletingOneBead) {
    // A deletion is refused when it would leave a component with fewer than dbmin beads, which is
    // 5 in these cases: 6 may become 5, but 5 stays 5, open or closed.
    struct Case {
        const char* name;
        int beads;
        bool closed;
        int bead;  // index inside the second component
        int result;
    } cases[] = {
        {"open end of dbmin + 1 beads", 6, false, 5, 1}, {"first bead of dbmin + 1 beads", 6, false, 0, 1},
        {"open end of dbmin beads", 5, false, 4, 0},     {"closed, interior", 7, true, 3, 1},
        {"closed, dbmin beads", 5, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tested component sits between two others and starts at bead 6, so a deletion must
        // also shift the beads and the record behind it.
        fill_store({{6, true}, {c.beads, c.closed}, {6, false}});
        // Read before the deletion, since this bead then moves down into the freed slot. For the
        // open end of 6 beads it is bead 12, the first one of the third component.
        const Point after = model::bead_positions[6 + c.bead + 1];
        EXPECT_EQ(delete_bead(6 + c.bead), c.result);
        expect_consistent();
        // The result is also the number of beads removed, so subtracting it covers both outcomes.
        EXPECT_EQ(model::bead_count, 6 + c.beads + 6 - c.result);
        EXPECT_EQ(component_bead_count(1), c.beads - c.result);
        EXPECT_EQ(model::component_table[2].first_bead, 6 + c.beads - c.result);
        if (c.result) {
            EXPECT_EQ(model::bead_positions[6 + c.bead].x, after.x);
        }
    }
    fill_store({{6, false}});
    // The valid numbers are 0 to 5. Both calls are just outside and must change nothing.
    EXPECT_EQ(delete_bead(-1), 0);
    EXPECT_EQ(delete_bead(6), 0);
    EXPECT_EQ(model::bead_count, 6);
}

TEST_F(ConversionTest, TangleHoldersKeepTheirBeads) {
    install_tangle_holder_listeners();  // the tangles' registration at start-up
    fill_store({{8, true}, {8, true}});
    // Beads 2 and 3 lie in the first component, 10 and 12 in the second, so the holder spans both.
    TangleHolder holders[1] = {{{2, 3, 10, 12}}};
    tangles::tangle_holders = holders;
    tangles::tangle_holder_count = 1;
    EXPECT_EQ(delete_bead(3), 0);  // held
    EXPECT_EQ(model::bead_count, 16);
    // Bead 5 is free and lies between the held beads 3 and 10: the lower two keep their numbers
    // and the upper two drop by one. The component goes from 8 beads to 7, still above the
    // minimum.
    EXPECT_EQ(delete_bead(5), 1);
    EXPECT_EQ(holders[0].beads[0], 2);
    EXPECT_EQ(holders[0].beads[1], 3);
    EXPECT_EQ(holders[0].beads[2], 9);  // indices above the deleted bead move down
    EXPECT_EQ(holders[0].beads[3], 11);
    expect_consistent();
}

TEST_F(ConversionTest, ReciprocalMassesOfARun) {
    // The store is empty here, so the last bead number works out as -1, and that is the value
    // complained about.
    EXPECT_EQ(captured([] { set_bead_rmass_range(0, model::bead_count - 1, 2.0); }),
              " *** bad value (-1) for bead number\n");
    fill_store({{5, false}});
    EXPECT_EQ(captured([] { set_bead_rmass_range(2, 9, 2.0); }), " *** bad value (9) for bead number\n");
    prm::verbose = 1;
    // The ends are given in reverse and get swapped, as the message shows. Both ends belong to the
    // run, and bead 4 just past it keeps its value. The message appears because verbose was turned
    // on above.
    EXPECT_EQ(captured([] { set_bead_rmass_range(3, 1, 0.5); }),
              "setting rmasses of beads #1 to #3 to 0.500000\n");
    EXPECT_EQ(model::bead_rmass[1], 0.5);
    EXPECT_EQ(model::bead_rmass[3], 0.5);
    EXPECT_NE(model::bead_rmass[4], 0.5);
}

}  // namespace
