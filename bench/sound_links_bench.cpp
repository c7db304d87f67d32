// The sound file, the shared-memory poll, the OSC listener's reader and the sound
// sources' per-step update.
//
// - sound_file_knot_60: `sound knot 60` at the defaults on a 1000-bead knot (2,646,000
//   frames, 10.6 MB written), beside a writer that hands every sample to the stream in a
//   call of its own; the counter same_bytes is 1 when both files agree byte for byte.
// - shm_update_five_slots: `shm update` with five full slots of `nop`, beside the five
//   `nop` lines run alone; the counter us_besides is what the poll adds to them.
// - osc_reader_nop_lines: lines of `nop` read from a pipe, split, echoed and run; the
//   counter allocs_per_line counts the heap allocations per line (the interpreter's own
//   for a `nop` line counted apart, in nop_allocs_per_line).
// - sound_sources_update_64: one step of update_soundsource_positions with 64 sources
//   riding on beads, through sound calls that do nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "links/osc.h"
#include "links/shared_memory.h"
#include "model/bead_store.h"
#include "sound/openal.h"
#include "sound/sound_files.h"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

std::string scratch_folder() {
    static std::string folder;
    if (folder.empty()) {
        char name[] = "/tmp/px_sound_bench_XXXXXX";
        if (mkdtemp(name)) folder = name;
    }
    // the program writes its files along the write path: here into this folder alone
    core::write_path = {folder};
    return folder;
}

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The samples of the knot written the plain way: every 16-bit sample goes to the stream
// in a call of its own.
void write_short_big_endian(int16_t value, FILE* f) {
    const unsigned char bytes[2] = {(unsigned char)((uint16_t)value >> 8), (unsigned char)value};
    std::fwrite(bytes, 1, 2, f);
}

bool write_sound_file_per_sample(const std::string& path, double seconds) {
    const Component& k = model::component_table[0];
    const int n = k.last_bead - k.first_bead + 1;
    const int S = (int)std::lround(kSoundSampleRate / sound::sound_file.sound_base_frequency);
    const long long N = std::llround(kSoundSampleRate * seconds / S);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::vector<uint8_t> header = sound_file_header(sound::kSoundAuShort, (uint32_t)(S * N));
    std::fwrite(header.data(), 1, header.size(), f);
    const double step = (double)n / S;
    for (long long c = 0; c < N; c++) {
        double t = 0;
        for (int s = 0; s < S; s++, t += step) {
            int i = (int)std::floor(t);
            if (i >= n) i = n - 1;
            const double u = t - i;
            const Point& p = model::bead_positions[k.first_bead + i];
            const Point& q = model::bead_positions[model::bead_next[k.first_bead + i]];
            write_short_big_endian(sound_sample_of(0.1 * ((1 - u) * p.x + u * q.x)), f);
            write_short_big_endian(sound_sample_of(0.1 * ((1 - u) * p.y + u * q.y)), f);
        }
    }
    return std::fclose(f) == 0;
}

void BM_sound_file_knot_60(benchmark::State& state) {
    bench::fresh_quiet_store(2000, 8);
    bench::build_trefoil(1000);
    const std::string ours = scratch_folder() + "/knot";
    const std::string command = "sound " + ours + " 60";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        execute_command_string(command.c_str());
        seconds += microseconds_since(start) / 1e6;
    }
    state.counters["s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    state.counters["MB"] = (double)std::filesystem::file_size(ours + ".au") / 1e6;
}
BENCHMARK(BM_sound_file_knot_60)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_sound_file_knot_60_sample_per_call(benchmark::State& state) {
    bench::fresh_quiet_store(2000, 8);
    bench::build_trefoil(1000);
    const std::string ours = scratch_folder() + "/knot";
    const std::string theirs = scratch_folder() + "/per_sample.au";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(write_sound_file_per_sample(theirs, 60));
        seconds += microseconds_since(start) / 1e6;
    }
    execute_command_string(("sound " + ours + " 60").c_str());
    state.counters["s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    state.counters["same_bytes"] = file_bytes(ours + ".au") == file_bytes(theirs) ? 1 : 0;
}
BENCHMARK(BM_sound_file_knot_60_sample_per_call)->Unit(benchmark::kMillisecond)->Iterations(10);

// A child's page with its lock and codes, without a parent.
struct ChildPage {
    unsigned char bytes[kShmPageSize] = {};
    sem_t lock;
    ChildPage() {
        sem_init(&lock, 0, 1);
        links::shared_memory.quit_code = 0.625;
        links::shared_memory.status_code = 0.375;
        links::shared_memory.semaphore = &lock;
        links::shared_memory.page = bytes;
        links::shared_memory.is_child = true;
        links::shared_memory.min_interval_ms = 0;
    }
    ~ChildPage() {
        links::shared_memory.semaphore = nullptr;
        links::shared_memory.page = nullptr;
        links::shared_memory.is_child = false;
        links::shared_memory.min_interval_ms = 15;
        sem_destroy(&lock);
    }
    void fill_slots() {
        for (const char* line : {"/nop", "|nop", "$nop", "#nop", "@nop"})
            apply_parent_line(bytes, line, links::shared_memory.status_code);
    }
};

void BM_shm_update_five_slots(benchmark::State& state) {
    bench::fresh_quiet_store(100, 4);
    ChildPage page;
    double update = 0, commands = 0;
    char lines[kShmSlotCount][8];
    for (auto _ : state) {
        state.PauseTiming();
        page.fill_slots();
        for (auto& line : lines) std::strcpy(line, "nop");
        state.ResumeTiming();
        auto start = Clock::now();
        poll_shared_memory_commands();
        update += microseconds_since(start);
        start = Clock::now();
        for (auto& line : lines) execute_command_line(line);
        commands += microseconds_since(start);
    }
    state.counters["us_update"] = benchmark::Counter(update, benchmark::Counter::kAvgIterations);
    state.counters["us_commands"] = benchmark::Counter(commands, benchmark::Counter::kAvgIterations);
    state.counters["us_besides"] = benchmark::Counter(update - commands, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_shm_update_five_slots)->Unit(benchmark::kMicrosecond);

void BM_osc_reader_nop_lines(benchmark::State& state) {
    bench::fresh_quiet_store(100, 4);
    const int lines_per_batch = 10000;  // 40000 bytes: within the pipe's room
    const std::string batch = [&] {
        std::string text;
        for (int k = 0; k < lines_per_batch; k++) text += "nop\n";
        return text;
    }();
    int fds[2];
    if (pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    links::osc_state.read_fd = fds[0];
    links::osc_state.partial.clear();
    double seconds = 0;
    long lines = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (write(fds[1], batch.data(), batch.size()) != (ssize_t)batch.size()) {
            state.SkipWithError("short write");
            break;
        }
        state.ResumeTiming();
        const long before = bench::heap_allocations.load();
        const auto start = Clock::now();
        // every read but the last is a full one
        for (size_t read = 0; read < batch.size(); read += 4096) read_osc_listener_output(fds[0]);
        seconds += microseconds_since(start) / 1e6;
        allocations += bench::heap_allocations.load() - before;
        lines += lines_per_batch;
    }
    // the interpreter's own allocations for one `nop` line
    char line[] = "nop";
    const long before = bench::heap_allocations.load();
    for (int k = 0; k < 1000; k++) execute_command_line_securely(line);
    state.counters["nop_allocs_per_line"] = (double)(bench::heap_allocations.load() - before) / 1000;
    links::osc_state.read_fd = -1;
    links::osc_state.partial.clear();
    close(fds[0]);
    close(fds[1]);
    state.counters["lines_per_s"] = seconds > 0 ? lines / seconds : 0;
    state.counters["allocs_per_line"] = lines ? (double)allocations / lines : 0;
}
BENCHMARK(BM_osc_reader_nop_lines)->Unit(benchmark::kMillisecond);

// Sound calls that do nothing.
class NullCalls : public OpenAlCalls {
  public:
    bool open() override { return true; }
    void close() override {}
    bool take_error() override { return false; }
    unsigned new_buffer() override { return 1; }
    void fill_buffer(unsigned, const WavSound&) override {}
    unsigned new_source() override { return 1; }
    void delete_source(unsigned) override {}
    void delete_buffer(unsigned) override {}
    void attach_buffer(unsigned, unsigned) override {}
    void set_source_value(unsigned, SourceValue, float) override {}
    void set_source_vector(unsigned, Vector, const float*) override {}
    void set_looping(unsigned, bool) override {}
    void play(unsigned) override {}
    void stop(unsigned) override {}
    void set_listener_vector(Vector, const float*) override {}
    void set_listener_orientation(const float*) override {}
    void get_listener(float p[3], float o[6]) override {
        for (int i = 0; i < 3; i++) p[i] = 0;
        for (int i = 0; i < 6; i++) o[i] = 0;
    }
    void set_doppler(float, float) override {}
};

void BM_sound_sources_update_64(benchmark::State& state) {
    bench::fresh_quiet_store(2000, 8);
    bench::build_trefoil(1000);
    for (int b = 0; b < model::bead_count; b++) model::bead_velocities[b] = Point{0.01 * b, 0.02, -0.03};
    sound::OpenAlState& al = sound::openal;
    al.calls = std::make_unique<NullCalls>();
    al.openal_initialised = 1;
    al.velocity_magnitude_limit = 5;
    al.soundsource.assign(64, SoundSource{});
    for (int i = 0; i < 64; i++) {
        SoundSource& s = al.soundsource[i];
        s.playing = 1;
        s.flags = kSourceAttached;
        s.attach_mode = 1 + i % 3;
        s.attach_index = 15 * i;
        s.gain = 1;
        s.applied_gain = 1;
        s.al_source = i + 1;
    }
    double microseconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        update_openal_listener();
        microseconds += microseconds_since(start);
    }
    state.counters["us"] = benchmark::Counter(microseconds, benchmark::Counter::kAvgIterations);
    al.soundsource.clear();
    al.openal_initialised = 0;
    al.calls.reset();
    al.velocity_magnitude_limit = -1.08;
}
BENCHMARK(BM_sound_sources_update_64)->Unit(benchmark::kMicrosecond);

}  // namespace
