// The registries through which the subsystems above render add what render draws or
// offers: drawing-function sets, the knot drawer's tube and single-purpose layers, the
// frame's scene parts, overlays and frame-start listeners, and the words of `display`.
// Each keeps the order its ranks (or registration) fix, whatever the order in which the
// owners register, and refuses a second entry of one name; the recording set shows the
// frame drawing them in that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/registration.h"
#include "core/runtime.h"
#include "render/drawing_state.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;
using store_test::line;

namespace {

// Takes every entry out and adds them again in the reverse order, with their ranks.
template <typename Registry>
void register_again_in_reverse(Registry& registry) {
    auto items = registry.items();
    for (const auto& item : items) registry.remove(item.name);
    std::reverse(items.begin(), items.end());
    for (const auto& item : items) ASSERT_TRUE(registry.add(item.name, item.entry, item.rank));
}

// What the wrapped entries saw: each entry's name and the drawing-hook calls it made.
struct Drawn {
    std::string name;
    long hook_calls;
};
std::vector<Drawn> drawn;

long hook_calls_so_far() {
    long n = 0;
    for (long c : render::drawing_record.calls) n += c;
    return n;
}

template <typename F>
auto logging(const std::string& name, F inner) {
    return [name, inner] {
        const long before = hook_calls_so_far();
        if (inner) inner();
        drawn.push_back({name, hook_calls_so_far() - before});
    };
}

std::vector<std::string> drawn_names() {
    std::vector<std::string> names;
    for (const Drawn& d : drawn) names.push_back(d.name);
    return names;
}

long hook_calls_of(const std::string& name) {
    for (const Drawn& d : drawn)
        if (d.name == name) return d.hook_calls;
    return -1;
}

// Replaces every entry by one that logs its name around the original, and puts the
// originals back at the end of the test.
struct WrappedLayers {
    NamedRegistry<KnotLayer>& registry;
    std::vector<NamedRegistry<KnotLayer>::Item> saved;
    explicit WrappedLayers(NamedRegistry<KnotLayer>& r) : registry(r), saved(r.items()) {
        registry.clear();
        for (const auto& item : saved) {
            KnotLayer layer = item.entry;
            layer.draw = logging(item.name, item.entry.draw);
            registry.enter(item.name, layer, item.rank);
        }
    }
    ~WrappedLayers() {
        registry.clear();
        for (const auto& item : saved) registry.enter(item.name, item.entry, item.rank);
    }
};

struct WrappedListeners {
    ListenerList<>& list;
    std::vector<NamedRegistry<ListenerList<>::Listener>::Item> saved;
    explicit WrappedListeners(ListenerList<>& l) : list(l), saved(l.items()) {
        for (const auto& item : saved) {
            list.remove(item.name);
            list.enter(item.name, logging(item.name, item.entry), item.rank);
        }
    }
    ~WrappedListeners() {
        for (const auto& item : saved) {
            list.remove(item.name);
            list.enter(item.name, item.entry, item.rank);
        }
    }
};

const std::vector<std::string> kSinglePurposeOrder = {
    "shadow",      "delaunay",     "bead points", "cluster beads",     "anchors",
    "polylines",   "qmap preview", "qmap slopes", "filled projection", "field lines",
    "sound waves", "open ends",    "workspace",   "particles",         "triads",
};
const std::vector<std::string> kTubeLayerOrder = {"smooth tubes", "tube mesh", "path tubes", "4d scene"};
const std::vector<std::string> kScenePartOrder = {
    "dna before",       "scene",       "silhouette",     "dna after", "specials",
    "viewport objects", "dla cluster", "select overlay", "scenery",   "blocks",
};

// ---------------------------------------------------------------------------
// Drawing-function sets

int probe_installs = 0;
void install_probe_set() { probe_installs++; }

using DrawingSetRegistry = Recording;

TEST_F(DrawingSetRegistry, OwnSetsLeadAndRanksPlaceTheOthers) {
    auto& sets = drawing_function_sets();
    const std::vector<std::string> own = {"normal", "nothing", "recording"};
    std::vector<std::string> names = sets.names();
    ASSERT_GE(names.size(), 3u);
    names.resize(3);
    EXPECT_EQ(names, own);
    // a set registered later comes after them; a negative rank puts one first
    ASSERT_TRUE(sets.add("nozzle", DrawingFunctionSet{install_probe_set, false}));
    ASSERT_TRUE(sets.add("nab", DrawingFunctionSet{install_probe_set, false}, -1));
    ASSERT_TRUE(sets.add("xport", DrawingFunctionSet{install_probe_set, true}));
    EXPECT_FALSE(sets.add("normal", DrawingFunctionSet{install_probe_set, false}));
    EXPECT_FALSE(sets.add("recording", DrawingFunctionSet{install_probe_set, true}));
    // word -> installs the probe (else the set of render)
    const std::pair<const char*, bool> cases[] = {
        {"n", true},   {"na", true},     {"no", false},  {"not", false},
        {"noz", true}, {"nozzle", true}, {"rec", false},
    };
    for (auto [word, probe] : cases) {
        SCOPED_TRACE(word);
        probe_installs = 0;
        select_drawing_function("recording");
        ASSERT_TRUE(select_drawing_function(word));
        EXPECT_EQ(probe_installs, probe ? 1 : 0);
        EXPECT_STREQ(render::drawing_function_name, word);
    }
    // a program-only set: the program's callers get it, `draw` does not
    probe_installs = 0;
    EXPECT_TRUE(select_drawing_function("xp"));
    EXPECT_EQ(probe_installs, 1);
    EXPECT_EQ(store_test::run("draw xport"), " *** Unknown drawing function.\n");
    EXPECT_EQ(store_test::output_of([] { EXPECT_FALSE(select_drawing_function("nozzles")); }),
              " *** Unknown drawing function.\n");
    EXPECT_EQ(probe_installs, 1);
    EXPECT_STREQ(render::drawing_function_name, "xp");
    for (const char* name : {"nozzle", "nab", "xport"}) EXPECT_TRUE(sets.remove(name));
}

// ---------------------------------------------------------------------------
// The knot drawer's layers

using KnotLayerRegistry = Recording;

TEST_F(KnotLayerRegistry, RanksFixTheOrderWhateverTheRegistrationOrder) {
    EXPECT_EQ(single_purpose_layers().names(), kSinglePurposeOrder);
    EXPECT_EQ(tube_layers().names(), kTubeLayerOrder);
    {
        WrappedLayers keep(single_purpose_layers());
        register_again_in_reverse(single_purpose_layers());
        EXPECT_EQ(single_purpose_layers().names(), kSinglePurposeOrder);
    }
    {
        WrappedLayers keep(tube_layers());
        register_again_in_reverse(tube_layers());
        EXPECT_EQ(tube_layers().names(), kTubeLayerOrder);
    }
    // an owner registering again changes nothing; a name is taken once
    register_delaunay_commands();
    register_4d_commands();
    EXPECT_EQ(single_purpose_layers().names(), kSinglePurposeOrder);
    EXPECT_EQ(tube_layers().names(), kTubeLayerOrder);
    EXPECT_FALSE(single_purpose_layers().add("shadow", KnotLayer{kDrawShadow, [] {}}, kLayerShadow));
}

TEST_F(KnotLayerRegistry, FrameDrawsTheLayersInRankOrder) {
    add_component(circle(12, 3.0), true);
    add_component(line(5), false);
    WrappedLayers singles(single_purpose_layers());
    WrappedLayers tubes(tube_layers());
    unsigned int every_bit = 0;
    for (const auto& item : single_purpose_layers().items()) every_bit |= item.entry.mode_bits;
    render::knot_drawing_mode = every_bit;
    drawn.clear();
    clear_drawing_record();
    draw_knot();
    EXPECT_EQ(drawn_names(), kSinglePurposeOrder);
    // the recorder sees the shadow's cylinders among the layers
    EXPECT_GT(hook_calls_of("shadow"), 0);
    EXPECT_EQ(hook_calls_of("shadow"), hook_calls_so_far());
    EXPECT_EQ(render::drawing_record.protocol_errors, 0);

    // with no bit on, only the layer that decides itself is called
    render::knot_drawing_mode = kDrawNothing;
    drawn.clear();
    draw_knot();
    EXPECT_EQ(drawn_names(), std::vector<std::string>{"particles"});

    // the first tube layer whose bits are on is the frame's only one
    const std::pair<unsigned int, const char*> tube_cases[] = {
        {kDrawSmoothTubes | kDrawTubeMesh | kDrawFourDScene, "smooth tubes"},
        {kDrawTubeMesh | kDrawPathTubes, "tube mesh"},
        {kDrawPathTubes | kDrawFourDScene, "path tubes"},
        {kDrawFourDScene, "4d scene"},
    };
    for (auto [mode, layer] : tube_cases) {
        SCOPED_TRACE(layer);
        render::knot_drawing_mode = mode;
        drawn.clear();
        clear_drawing_record();
        draw_knot();
        const std::vector<std::string> expected = {layer, "particles"};
        EXPECT_EQ(drawn_names(), expected);
    }
}

// A layer of a subsystem lands between render's own by its rank, whenever it registers.
TEST_F(KnotLayerRegistry, ALateLayerDrawsAtItsRank) {
    add_component(circle(8, 3.0), true);
    const auto probe = [] {
        hook_begin_polygon();
        hook_end_polygon();
    };
    ASSERT_TRUE(single_purpose_layers().add("probe", KnotLayer{kDrawPolylines, probe}, kLayerPolylines + 1));
    {
        WrappedLayers singles(single_purpose_layers());
        render::knot_drawing_mode = kDrawPolylines | kDrawOpenEnds | kDrawShadow;
        drawn.clear();
        clear_drawing_record();
        draw_knot();
        const std::vector<std::string> expected = {"shadow", "polylines", "probe", "open ends", "particles"};
        EXPECT_EQ(drawn_names(), expected);
        EXPECT_EQ(hook_calls_of("probe"), 2);
        EXPECT_EQ(render::drawing_record.calls[kHookBeginPolygon], 1);
    }
    EXPECT_TRUE(single_purpose_layers().remove("probe"));
}

// ---------------------------------------------------------------------------
// The frame's parts

using FramePartRegistry = Recording;

TEST_F(FramePartRegistry, RanksFixTheOrderWhateverTheRegistrationOrder) {
    EXPECT_EQ(frame_scene_parts().names(), kScenePartOrder);
    const std::vector<std::string> overlays = {"specials", "txt", "scalar plot", "text strings"};
    EXPECT_EQ(frame_overlays().names(), overlays);
    {
        WrappedListeners keep(frame_scene_parts());
        register_again_in_reverse(frame_scene_parts());
        EXPECT_EQ(frame_scene_parts().names(), kScenePartOrder);
    }
    {
        WrappedListeners keep(frame_overlays());
        register_again_in_reverse(frame_overlays());
        EXPECT_EQ(frame_overlays().names(), overlays);
    }
    register_dla_commands();
    register_txt_commands();
    EXPECT_EQ(frame_scene_parts().names(), kScenePartOrder);
    EXPECT_EQ(frame_overlays().names(), overlays);
    EXPECT_FALSE(frame_scene_parts().add(
        "scene", [] {}, kFrameScene));
    // the owners of the start and graphics-start steps are there once
    EXPECT_EQ(frame_start_listeners().names(), std::vector<std::string>{"procomp"});
    EXPECT_EQ(graphics_init_listeners().names(), std::vector<std::string>{"interaction mode"});
}

// The scene parts in order, the scene itself (the knot drawer) drawing through the
// recorder at its place; the frame-start listeners run before the scene.
TEST_F(FramePartRegistry, PartsRunInRankOrderAroundTheScene) {
    add_component(circle(8, 3.0), true);
    render::knot_drawing_mode = kDrawSmoothTubes;
    {
        WrappedListeners parts(frame_scene_parts());
        drawn.clear();
        clear_drawing_record();
        frame_scene_parts().call();
        EXPECT_EQ(drawn_names(), kScenePartOrder);
        EXPECT_GT(hook_calls_of("scene"), 0);
        EXPECT_EQ(hook_calls_so_far(), hook_calls_of("scene"));
    }
    long quads_at_start = -1;
    ASSERT_TRUE(frame_start_listeners().add("probe", [&] { quads_at_start = render::drawing_record.quads; }));
    clear_drawing_record();
    prm::Drawing = 1;
    view_window_display();
    EXPECT_EQ(quads_at_start, 0);
    EXPECT_GT(render::drawing_record.quads, 0);
    EXPECT_TRUE(frame_start_listeners().remove("probe"));
}

// ---------------------------------------------------------------------------
// Words of `display`

int display_word_runs = 0;

TEST(DisplayWords, RegisteredWordsAnswerTheirAbbreviations) {
    store_test::register_commands_once();
    EXPECT_EQ(display_command_words().names(), std::vector<std::string>{"celtic"});
    EXPECT_FALSE(display_command_words().add("celtic", [] {}));
    ASSERT_TRUE(display_command_words().add("zebra", [] { display_word_runs++; }));
    const int saved_graphics = core::graphics_on;
    core::graphics_on = 1;
    display_word_runs = 0;
    EXPECT_EQ(store_test::run("display zeb"), "");
    EXPECT_EQ(store_test::run("display zebra"), "");
    EXPECT_EQ(display_word_runs, 2);
    // "query" comes first, "aug6" after the registered words
    EXPECT_EQ(store_test::run("display aug6"), "august 6\n");
    core::graphics_on = saved_graphics;
    EXPECT_TRUE(display_command_words().remove("zebra"));
}

}  // namespace
