// The text overlay's frame over 1,000 labels anchored at beads of a 3000-bead knot, GL
// calls going to a null sink: each frame projects every anchor (the matrices refreshed
// once) and draws the texts. The counter colours_per_frame counts the colours sent
// (all labels share one colour: one a frame).
#include <benchmark/benchmark.h>

#include <string>

#include "core/runtime.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/txt_objects.h"
#include "ui/windows.h"

#include "bench_support.h"

namespace {

long colours_sent = 0;
int null_width(void*, const char* text) { return 6 * (int)std::char_traits<char>::length(text); }
void null_begin(int, int) {}
void null_end() {}
void null_colour(const double*) { colours_sent++; }
void null_text(void*, const char* text, double x, double, double) { benchmark::DoNotOptimize(text + (int)x); }
void null_quad(double, double, double, double, double) {}

void BM_TextOverlayBeadLabels(benchmark::State& state) {
    core::graphics_on = 0;
    bench::build_trefoil(3000);
    ui::txt_graphics = {null_width, null_begin, null_end, null_colour, null_text, null_quad};
    reset_txt_objects();
    ui::txt_off = 0;
    ui::window_table[kViewWindow].width = ui::window_table[kViewWindow].height = 800;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; k++) render::saved_modelview[k] = render::saved_projection[k] = identity[k];
    render::saved_modelview[0] = render::saved_modelview[5] = render::saved_modelview[10] = 0.2;
    const int viewport[4] = {0, 0, 800, 800};
    for (int k = 0; k < 4; k++) render::saved_viewport[k] = viewport[k];
    render::view_matrices_stale = 0;
    const int labels = (int)state.range(0);
    for (int i = 0; i < labels; i++) {
        const std::string text = std::to_string(i);
        create_txt_object(kTxtBeadAnchor, 0, text.c_str(), nullptr, nullptr, nullptr, i * 3 + 0.5, 0, 0, 0);
    }
    colours_sent = 0;
    long frames = 0;
    bench::time_calls(state, [&] {
        draw_txt_overlay();
        frames++;
        return colours_sent;
    });
    state.counters["colours_per_frame"] = frames ? (double)colours_sent / frames : 0;
    reset_txt_objects();
    ui::txt_graphics = default_txt_graphics();
}
BENCHMARK(BM_TextOverlayBeadLabels)->Arg(1000);

}  // namespace
