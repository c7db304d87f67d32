// The control panel without a display: the slider refresh of redraw_control_panel over
// 2,000 sliders (counter ns_per_slider, at most 100), a press and release at the end of
// a 500-object visible chain (us_per_press, at most 5) and show_panel_page over a list
// of 5,000 objects (ms, at most 0.1). allocs_per_call counts the heap allocations
// inside the timed calls (none).
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/runtime.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

#include "bench_support.h"

namespace {

constexpr unsigned kSliderPage = 1u << 27, kButtonPage = 1u << 28, kOtherPage = 1u << 29;
constexpr int kSliders = 2000, kButtons = 500, kOthers = 2500;

double slider_values[kSliders];
int slider_ints[kSliders];
int radio_values[kOthers];
PanelObject* last_button = nullptr;

// One panel of 5,000 objects (and the tabs), built once: 2,000 sliders of every scale
// on one page, 500 buttons on another, buttons, titles and radio groups on a third.
void build_panel_once() {
    static bool built = false;
    if (built) return;
    built = true;
    core::graphics_on = 0;
    ui::control_panel_active = 1;
    WindowRecord& w = ui::window_table[kPanelWindow];
    w.width = 428, w.height = 825;
    w.ortho_max_x = 160, w.ortho_max_y = 825 * 160.0 / 428;
    w.units_per_pixel_x = w.units_per_pixel_y = 160.0 / 428;
    build_panel_tab_strip();
    const int scales[] = {kSliderLinear, kSliderLog, kSliderPower};
    for (int i = 0; i < kSliders; i++) {
        slider_values[i] = 1 + i % 7;
        slider_ints[i] = i % 10;
        const int kind = kSliderHorizontal | scales[i % 3];
        const double y = 10 + (i % 25) * 11;
        if (i % 4 == 3)
            add_panel_slider(kind & ~kSliderLog, nullptr, &slider_ints[i], " int", nullptr, kSliderPage, 4, y,
                             10, 152, 0, 10);
        else
            add_panel_slider(kind, &slider_values[i], nullptr, " value", nullptr, kSliderPage, 4, y, 10, 152,
                             0.5, 10);
    }
    for (int i = 0; i < kButtons; i++)
        last_button = new_panel_button(nullptr, nullptr, i, "b", nullptr, ui::panel_button_colour,
                                       (i % 10) * 16, (i / 10) * 6, 15, 5, 0, kButtonPage);
    for (int i = 0; i < kOthers; i++) {
        if (i % 3 == 0)
            add_panel_radio(0, &radio_values[i], "a|b|c", kOtherPage, 4, 10, 40, 30);
        else if (i % 3 == 1)
            add_panel_title("title", kOtherPage, 4, 200, 40, 10);
        else
            new_panel_button(nullptr, nullptr, i, "button", nullptr, ui::panel_button_colour, 50, 50, 20, 10,
                             0, kOtherPage);
    }
}

template <class F>
void time_panel_calls(benchmark::State& state, const char* counter, double scale, F&& call) {
    double seconds = 0;
    long calls = 0, allocations = 0;
    for (auto _ : state) {
        const long before = bench::heap_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        call();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::heap_allocations.load() - before;
        calls++;
    }
    state.counters[counter] = calls ? seconds / calls * scale : 0;
    state.counters["allocs_per_call"] = calls ? (double)allocations / calls : 0;
}

void BM_panel_redraw_sliders(benchmark::State& state) {
    build_panel_once();
    show_panel_page(kSliderPage, 1);
    time_panel_calls(state, "ns_per_slider", 1e9 / kSliders, [] {
        redraw_control_panel();
        benchmark::DoNotOptimize(slider_values[0]);
    });
}
BENCHMARK(BM_panel_redraw_sliders);

void BM_panel_press_on_long_chain(benchmark::State& state) {
    build_panel_once();
    show_panel_page(kButtonPage, 1);
    // the last object of the chain, behind 499 others
    const double x = last_button->x0 + 1, y = last_button->y0 + 1;
    time_panel_calls(state, "us_per_press", 1e6, [&] {
        press_panel_object_at(0, 0, x, y);
        press_panel_object_at(0, 1, x, y);
    });
}
BENCHMARK(BM_panel_press_on_long_chain);

void BM_panel_show_page(benchmark::State& state) {
    build_panel_once();
    bool flip = false;
    time_panel_calls(state, "ms", 1e3, [&] {
        flip = !flip;
        show_panel_page(flip ? kOtherPage : kSliderPage, 1);
    });
}
BENCHMARK(BM_panel_show_page);

}  // namespace
