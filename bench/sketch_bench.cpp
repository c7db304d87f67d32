// One bead placed by sketch mode into a link of 5,000 beads: the crossing tests of the
// new segment and the clearance check of its edge.
#include "bench_support.h"
#include "core/output.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/sketch.h"
#include "ui/windows.h"

namespace {

// Seen straight on, orthographic: model (X, Y) at window (400 + 100 X, 300 - 100 Y).
constexpr double kOrtho[16] = {0.25, 0, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

void quiet(const char*) {}

void BM_SketchPlacementInto5000Beads(benchmark::State& state) {
    bench::build_trefoil(5000);
    prm::close = 0.12, prm::alpha = 0.4;
    core::graphics_on = 1;
    ui::window_table[kViewWindow].open = 1;
    for (int k = 0; k < 16; k++)
        render::saved_modelview[k] = k % 5 == 0 ? 1 : 0, render::saved_projection[k] = kOrtho[k];
    const int viewport[4] = {0, 0, 800, 600};
    for (int k = 0; k < 4; k++) render::saved_viewport[k] = viewport[k];
    set_output_capture_sink(quiet);
    set_output_capture_active(true);
    render::view_matrices_stale = 0;
    set_sketch_in_progress(1);
    ui::sketch_component_beads = 0;
    add_sketch_bead(0, 100, 50);  // the first bead, above the link
    int k = 0;
    bench::time_calls_after(
        state,
        [&] {
            render::view_matrices_stale = 0;
            if (ui::sketch_component_beads > 1) delete_last_sketch_bead();
        },
        [&] { return add_sketch_bead(0, 700 - (k++ % 2) * 20, 560); });
    set_sketch_in_progress(0);
    set_output_capture_active(false);
    ui::window_table[kViewWindow].open = 0;
    core::graphics_on = 0;
}
BENCHMARK(BM_SketchPlacementInto5000Beads);

}  // namespace
