#include "core/exhibit.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"

using namespace core;

// ---------------------------------------------------------------------------
// Platform hooks

void exhibit_timer_hook() {}
void exhibit_mode_tick() {}
int user_interrupt_requested(int) { return 0; }

void get_pointer_position(int* x, int* y) {
    if (x) *x = 0;
    if (y) *y = 0;
}

void print_pointer_position() {
    int x = 0, y = 0;
    get_pointer_position(&x, &y);
    print_printf("%d %d\n", x, y);
}

// ---------------------------------------------------------------------------
// Signals and interrupt scripts
//
// The handlers run on the main thread, interrupting it anywhere; they read the script
// name, test whether the file exists (access is async-signal-safe), set the stop flags
// and count what is due in lock-free atomics. The main thread does the rest.

constexpr int kInterruptPrefixLength = 17;
constexpr const char* kDefaultInterruptPrefix = "px-int.pxs";

static std::string interrupt_prefix = kDefaultInterruptPrefix;
static int interrupt_number = 0;
// Set when the name was chosen in secure mode (by a knot file's stored command or under
// -securely): such a script runs in secure mode and is never deleted.
static bool interrupt_name_secure = false;
// The current script name, double-buffered: the main thread writes the idle slot and
// then publishes it, so a handler never sees a half-written name.
static char interrupt_name_slots[2][kInterruptPrefixLength + 8];
static std::atomic<int> interrupt_name_slot{0};
static std::atomic<bool> interrupt_script_running{false};
static std::atomic<int> hangup_scripts_due{0};
static std::atomic<int> hangup_mild_messages_due{0};
static std::atomic<int> usr2_mild_messages_due{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "signal handlers need lock-free atomics");

static void publish_interrupt_script_name() {
    const int next = 1 - interrupt_name_slot.load();
    snprintf(interrupt_name_slots[next], sizeof interrupt_name_slots[next], "%s%02d",
             interrupt_prefix.c_str(), interrupt_number);
    interrupt_name_slot.store(next);
}

static std::string current_interrupt_script_name() {
    return interrupt_name_slots[interrupt_name_slot.load()];
}

void set_interrupt_script(bool show, const char* prefix, std::optional<int> number) {
    if (!prefix) {
        interrupt_prefix = kDefaultInterruptPrefix;
        interrupt_number = 0;
    } else {
        interrupt_prefix = std::string(prefix).substr(0, kInterruptPrefixLength);
        interrupt_number = number ? (int)(std::llabs((long long)*number) % 100) : 0;
    }
    interrupt_name_secure = secure_mode != 0;
    publish_interrupt_script_name();
    if (show) print_printf("File: `%s', number = %d.\n", interrupt_prefix.c_str(), interrupt_number);
}

COMMAND_HANDLER(minterrupt_command) {
    set_interrupt_script(true, args.count() >= 1 ? args.word(1) : nullptr,
                         args.count() >= 2 ? std::optional<int>(args.integer(2)) : std::nullopt);
}

// Flags of other modules that a mild interrupt clears (relaxation, the parameter
// animation); a fixed table, so that a handler never meets it half-grown.
constexpr int kMaxMildInterruptFlags = 8;
static volatile sig_atomic_t* mild_interrupt_flags[kMaxMildInterruptFlags];
static std::atomic<int> mild_interrupt_flag_count{0};

bool add_mild_interrupt_flag(volatile sig_atomic_t* flag) {
    const int n = mild_interrupt_flag_count.load();
    for (int k = 0; k < n; k++)
        if (mild_interrupt_flags[k] == flag) return true;
    if (!flag || n == kMaxMildInterruptFlags) return false;
    mild_interrupt_flags[n] = flag;
    mild_interrupt_flag_count.store(n + 1);
    return true;
}

// The mild interrupt: the added flags (relaxation, the parameter animation) and script
// reading stop, and the pending redraw is dropped. Plain flag writes only, so it is
// safe in a handler.
static void interrupt_mildly() {
    const int n = mild_interrupt_flag_count.load();
    for (int k = 0; k < n; k++) *mild_interrupt_flags[k] = 0;
    scripts_enabled = 0;
    prm::dirty = 0;
}

// The handlers stay installed (sigaction without SA_RESETHAND), so they need not
// re-install themselves.
static void on_hangup_signal(int) {
    const int saved_errno = errno;
    if (!interrupt_script_running.load()) {
        if (access(interrupt_name_slots[interrupt_name_slot.load()], F_OK) == 0) {
            hangup_scripts_due.fetch_add(1);
        } else {
            interrupt_mildly();
            hangup_mild_messages_due.fetch_add(1);
        }
    }
    errno = saved_errno;
}

static void on_user_signal_2(int) {
    interrupt_mildly();
    usr2_mild_messages_due.fetch_add(1);
}

void install_signal_handlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = on_hangup_signal;
    sigaction(SIGHUP, &action, nullptr);
    action.sa_handler = on_user_signal_2;
    sigaction(SIGUSR2, &action, nullptr);
}

// Runs the interrupt script that a hang-up signal found (as the line "<NAME" would),
// then deletes it and moves on to the next number. When it has gone meanwhile, the
// signal interrupts mildly. The script is the program's to consume only when its name
// is the program's own or the user's: a name set in secure mode runs its script in
// secure mode and leaves the file, and so does every script of a secure run.
static void run_due_interrupt_script() {
    const std::string name = current_interrupt_script_name();
    if (access(name.c_str(), F_OK) != 0) {
        interrupt_mildly();
        print_output_text("\n\n*** Caught HUP, ");
        print_output_text("interrupting mildly...\n\n");
        return;
    }
    const std::string line = "<" + name;
    print_output_text("\n\n*** Caught HUP, ");
    print_output_string("(" + line + "), ");
    interrupt_script_running.store(true);
    // The file of the working folder is read, by its full name: a relative name would
    // be looked for along the read path, which may find another file of that name.
    std::string path = name;
    if (name[0] != '/') {
        char folder[4096];
        if (getcwd(folder, sizeof folder)) path = std::string(folder) + "/" + name;
    }
    const bool secure = interrupt_name_secure;
    {
        SecureModeScope scope(secure);
        run_script_file(path.c_str());
    }
    if (!secure && !secure_mode) unlink(path.c_str());
    interrupt_number = (interrupt_number + 1) % 100;
    publish_interrupt_script_name();
    interrupt_script_running.store(false);
    print_output_text("interrupting mildly...\n\n");
}

void run_pending_interrupt_scripts() {
    while (hangup_scripts_due.load() > 0) {
        hangup_scripts_due.fetch_sub(1);
        run_due_interrupt_script();
    }
    for (int n = hangup_mild_messages_due.exchange(0); n > 0; n--) {
        print_output_text("\n\n*** Caught HUP, ");
        print_output_text("interrupting mildly...\n\n");
    }
    for (int n = usr2_mild_messages_due.exchange(0); n > 0; n--) {
        print_output_text("\n\n*** Caught USR2, (terminate) ");
        print_output_text("interrupting mildly...\n\n");
    }
}
