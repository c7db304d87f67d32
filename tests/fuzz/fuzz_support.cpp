#include "fuzz_support.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "app/navigation_history.h"
#include "app/startup.h"
#include "core/exhibit.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "model/bead_store.h"
#include "model/workspace.h"
#include "physics/relaxation.h"
#include "physics/relaxation_threads.h"
#include "render/extras.h"

namespace fuzz {

static timer_t watchdog;
static int start_bead_capacity = 0, start_component_capacity = 0;
static bool watchdog_made = false;
static constexpr int kStartBeads = 300, kStartComponents = 100;

// Reports an input that ends the program anyway, before the exit.
static void exit_step_of_harness() {
    std::fprintf(stderr, "fuzz harness: the input ended the program (exit_program)\n");
}

void start_up_once() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("PLEXORUM_HOME", PLEXORUM_SOURCE_DIR "/home", 1);
    setenv("LC_ALL", "C", 1);
    static char name[] = "plexorum";
    static char flag[] = "-nographics";
    char* argv[] = {name, flag, nullptr};
    start_up_program(2, argv);
    set_exit_steps(exit_step_of_harness);
    // A small store: a construction may grow it to less than twice its size, so an
    // input's links stay small enough that one all-pairs step or measure (relaxation,
    // thickness) stays well inside the time limit under the sanitizers. The program's
    // own start-up store (20000 beads) would allow links of 40000, a step of seconds.
    release_store();
    allocate_beads(kStartBeads);
    allocate_components(kStartComponents);
    // One relaxation thread: harnesses run side by side, and a pool of workers in each
    // would make a busy machine's slowness look like a hang.
    set_relaxation_thread_count(1);
    start_bead_capacity = model::bead_capacity;
    start_component_capacity = model::component_capacity;
    // Here the mild interrupt also clears program_running, which every loop of the
    // interpreter checks: repeated lines ("#N LINE"), `until`, script reading and
    // relaxation steps stop with it. begin_input sets it again.
    add_mild_interrupt_flag(reinterpret_cast<volatile sig_atomic_t*>(&core::program_running));
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGUSR2;
    watchdog_made = timer_create(CLOCK_MONOTONIC, &event, &watchdog) == 0;
}

static bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// True when a word of the text is one of the words (a prefix of at least three letters,
// ignoring case); "d" and "du" when `duc' is one of them; "timeout" with "rmsgo" when
// `timeout' is.
static bool has_word_of(const std::string& text, std::initializer_list<const char*> words) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !is_word_character(text[i])) i++;
        size_t start = i;
        while (i < text.size() && is_word_character(text[i])) i++;
        std::string word = text.substr(start, i - start);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string exact = text.substr(start, i - start);
        for (const char* w : words) {
            const std::string name = w;
            // Parameter names abbreviate: "d" and "du" set duc (case matters there).
            if (name == "duc" && (exact == "d" || exact == "du")) return true;
            if (name == "timeout") {
                if (word == "timeout" && text.find("rmsgo") != std::string::npos) return true;
                continue;
            }
            if (word.size() >= 3 && word.size() <= name.size() && name.compare(0, word.size(), word) == 0)
                return true;
        }
    }
    return false;
}

bool is_slow_input(const std::string& text) { return has_word_of(text, {"allocate", "timeout"}); }

bool is_skipped_input(const std::string& text) {
    return has_word_of(text, {"exit", "quit", "stop", "panic", "panick", "duc", "die"}) ||
           is_slow_input(text);
}

static void arm_watchdog(double seconds) {
    if (!watchdog_made) return;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(seconds);
    when.it_value.tv_nsec = static_cast<long>((seconds - static_cast<double>(when.it_value.tv_sec)) * 1e9);
    // Then again every 0.1 s: a run that starts after the first interrupt stops too.
    if (seconds > 0) when.it_interval.tv_nsec = 100000000;
    timer_settime(watchdog, 0, &when, nullptr);
}

// The link and the parameters as start-up leaves them: no beads in the start-up room,
// the parameters at their defaults with start-up's own settings. Every input starts
// from there, so that a finding reproduces from its input alone.
static void restore_start_state() {
    bool edited = model::bead_count != 0 || model::component_count != 0;
    // The store never shrinks: a grown one is released and allocated again, as at start-up.
    if (model::bead_capacity != start_bead_capacity ||
        model::component_capacity != start_component_capacity) {
        release_store();
        allocate_beads(start_bead_capacity);
        allocate_components(start_component_capacity - 2);
        edited = true;
    }
    if (edited) {
        model::bead_count = 0;
        model::component_count = 0;
        reset_after_edit();
    }
    // The workspace knots live beside the link; an earlier input's would make this
    // input's work depend on what ran before it.
    model::workspace_knot = Knot{};
    model::builder_knot = Knot{};
    model::added_component_knot = Knot{};
    reset_medial_axis();
    // so do the navigation-history entries an input saves
    clear_navigation_history();
    reset_parameters();
    set_max_nseg(40);
    prm::verbose = 0;
    reset_relaxation_defaults();
    prm::verbose = 1;
    // `rmsgo` relaxes until the link has moved far enough or its own time limit (4 s at
    // start) is up, and does not stop at the interrupt: the limit is cut to 0.2 s here.
    physics::rmsgo_timeout = 0.2;
}

void begin_input(double seconds) {
    restore_start_state();
    // More than 41 non-ASCII lines end the program on purpose (panic exit), and one input
    // may run many: a repeated or `until` line. The count starts far below the limit.
    core::bad_input_line_count = INT_MIN / 2;
    core::scripts_enabled = 1;
    core::repeat_continue = 1;
    core::program_running = 1;
    core::lua_line_mode = 0;
    prm::duc = 0;
    arm_watchdog(seconds);
}

void end_input() {
    arm_watchdog(0);
    run_pending_interrupt_scripts();
    core::scripts_enabled = 1;
}

void require(bool holds, const char* harness, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz harness: %s: %s\n", harness, what);
    std::abort();
}

void require_consistent_store(const char* after) {
    std::string problem;
    if (store_is_consistent(&problem)) return;
    std::fprintf(stderr, "fuzz harness: the bead store is inconsistent after %s: %s\n", after,
                 problem.c_str());
    std::abort();
}

static std::string private_folder;

static void remove_private_folder() {
    if (private_folder.empty()) return;
    const std::string command = "rm -rf '" + private_folder + "'";
    if (std::system(command.c_str()) != 0) {
    }
}

std::string write_private_file(const char* name, const uint8_t* data, size_t size) {
    if (private_folder.empty()) {
        char pattern[] = "/tmp/plexorum-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("fuzz harness: mkdtemp");
            std::abort();
        }
        private_folder = pattern;
        std::atexit(remove_private_folder);
    }
    const std::string path = private_folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror("fuzz harness: writing the input file");
        std::abort();
    }
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

std::string input_text(const uint8_t* data, size_t size, size_t limit) {
    size_t n = 0;
    while (n < size && n < limit && data[n] != 0) n++;
    return std::string(reinterpret_cast<const char*>(data), n);
}

}  // namespace fuzz

// Every undefined-behaviour report is a finding (UBSAN_OPTIONS may add suppressions).
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
