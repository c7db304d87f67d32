// The shared-memory parent and child: the page, its lock, the parent's loop and the
// child's poll, and the command `shm`.
#include "links/shared_memory.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "render/frame.h"
#include "ui/view_navigation.h"

using namespace links;

namespace links {
// After the fork each process has its own copy of this state. Only the page and the semaphore it
// points to are common to both, so a flag such as other_side_quit has to be set on each side
// separately.
SharedMemoryState shared_memory;
}  // namespace links

// The speaking operation (start-up installs the sound subsystem's); silent while none.
static void (*shm_speaker)(const char* text, const char* voice, bool background) = nullptr;
void set_shm_speaker(void (*speak)(const char* text, const char* voice, bool background)) {
    shm_speaker = speak;
}
static void announce_by_speech(const char* text, const char* voice) {
    if (shm_speaker) shm_speaker(text, voice, true);
}

// A character's position is its slot number: `/` posts to slot 0 and `@` to slot 4. Slots are also
// emptied in this order, so it decides which of several waiting commands runs first.
static const char kSlotPrefixes[kShmSlotCount + 1] = "/|$#@";

// The index counts doubles, so index 3 reads bytes 24 to 31. Copying the bytes avoids reading a
// double through a pointer into a byte array. The caller holds the page lock.
double shm_page_double(const unsigned char* page, int index) {
    double value;
    std::memcpy(&value, page + 8 * index, sizeof value);
    return value;
}

void set_shm_page_double(unsigned char* page, int index, double value) {
    std::memcpy(page + 8 * index, &value, sizeof value);
}

// Removes a whole run of line ends, so "abc\r\n" and "abc\n" both give "abc", while trailing
// spaces stay. Null gives an empty string.
std::string strip_line_ends(const char* line) {
    std::string text = line ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Writes one input line into the page: a command into its slot, a status request or a parameter
// into its double. The function does not lock, so the caller must hold the page lock. Lines it
// does not recognise change nothing.
ParentLine apply_parent_line(unsigned char* page, const char* line, double status_code) {
    // The empty line has to be caught before the search below, because strchr also finds the
    // terminating zero of the prefix string and would return a slot number for it.
    if (!line || !line[0]) return ParentLine::kNothing;
    if (const char* prefix = std::strchr(kSlotPrefixes, line[0])) {
        const int slot = (int)(prefix - kSlotPrefixes);
        unsigned char* at = page + kShmFirstSlot + kShmSlotSize * slot;
        // Cutting the line to the slot size less one, after which the slot is cleared, leaves at
        // least one zero byte at its end. Clearing also removes the rest of a longer earlier
        // command. A command still waiting in the slot is overwritten.
        const size_t length = strnlen(line, kShmSlotSize - 1);
        std::memset(at, 0, kShmSlotSize);
        std::memcpy(at, line, length);
        // Whatever the prefix was, a full slot begins with `/`, the mark the child looks for.
        // `|draw` is stored as `/draw` in slot 1, and `$quit` therefore counts as a quit just as
        // `/quit` does.
        at[0] = '/';
        return std::strcmp((const char*)at, "/quit") == 0 ? ParentLine::kQuit : ParentLine::kPosted;
    }
    if (line[0] == '?') {
        set_shm_page_double(page, kShmChildStatusDouble, status_code);
        return ParentLine::kStatusRequest;
    }
    const size_t length = std::strlen(line);
    if (!std::strncmp(line, "par", 3)) {
        // The digit selects the double and the character after it is skipped. `par3 0.5` stores
        // 0.5 in double 3; `par3` alone stores 0.
        if (length < 4 || line[3] < '0' || line[3] > '9') return ParentLine::kNothing;
        set_shm_page_double(page, line[3] - '0', length > 5 ? std::atof(line + 5) : 0.0);
        return ParentLine::kParameter;
    }
    if (!std::strncmp(line, "scale", 5)) {
        set_shm_page_double(page, 10, length > 7 ? std::atof(line + 7) : 0.0);
        return ParentLine::kParameter;
    }
    if (!std::strncmp(line, "cyl-rad", 7)) {
        set_shm_page_double(page, 11, length > 9 ? std::atof(line + 9) : 0.0);
        return ParentLine::kParameter;
    }
    return ParentLine::kNothing;
}

// Takes the waiting commands out of the page, in slot order and not in order of arrival, without
// their leading `/`. The caller must hold the page lock, as the slots are read and changed here.
std::vector<std::string> collect_slot_commands(unsigned char* page) {
    std::vector<std::string> commands;
    for (int slot = 0; slot < kShmSlotCount; slot++) {
        unsigned char* at = page + kShmFirstSlot + kShmSlotSize * slot;
        if (at[0] != '/') continue;
        // Zeroing the first byte frees the slot, so the command is taken once; the remaining text
        // stays until the next post clears it.
        at[0] = 0;
        // the text may lack its terminator when the other side wrote garbage
        const char* text = (const char*)at + 1;
        // The text starts one byte into the slot, so the limit of slot size less one keeps the
        // read inside the slot.
        commands.emplace_back(text, strnlen(text, kShmSlotSize - 1));
    }
    return commands;
}

// ---------------------------------------------------------------------------
// The lock

namespace {
// Holds the semaphore for the length of a scope, so early returns release it too. It does not
// nest: a second PageLock in the same process would wait forever, which is why commands and speech
// run only after the scope has ended. Without a semaphore it does nothing.
class PageLock {
  public:
    PageLock() {
        // A signal can interrupt the wait before the semaphore is obtained, so the wait is
        // repeated in that case.
        if (shared_memory.semaphore)
            while (sem_wait(shared_memory.semaphore) != 0 && errno == EINTR) {
            }
    }
    ~PageLock() {
        if (shared_memory.semaphore) sem_post(shared_memory.semaphore);
    }
    PageLock(const PageLock&) = delete;
    PageLock& operator=(const PageLock&) = delete;
};
}  // namespace

// The page pointer is cleared on closing, so a child that has closed its side no longer counts as
// one.
bool running_as_shm_child() { return shared_memory.is_child && shared_memory.page; }

static void write_directly(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void shm_PX_write() {
    if (!running_as_shm_child()) return;
    // The order is the page layout: par0 to par9 go to doubles 0 to 9, vscale to 10 and cyl_rad to
    // 11, the same places apply_parent_line writes. Changing one side means changing the other.
    const double values[12] = {prm::par0, prm::par1, prm::par2, prm::par3, prm::par4,   prm::par5,
                               prm::par6, prm::par7, prm::par8, prm::par9, prm::vscale, prm::cyl_rad};
    PageLock lock;
    for (int k = 0; k < 12; k++) set_shm_page_double(shared_memory.page, k, values[k]);
}

// Ends this process's use of the page. A second call finds the page pointer null and returns at
// once.
void shm_PX_close(bool is_child) {
    if (!shared_memory.page) return;
    // The other side is told to quit only if it has not already quit itself. When the child is
    // known to have ended, this also avoids waiting for a lock it may have held.
    if (!shared_memory.other_side_quit) {
        write_directly(is_child ? "child Plexorum notifying parent Plexorum to quit\n"
                                : "parent Plexorum notifying child Plexorum to quit\n");
        // The lock must be released at the end of this block, before the semaphore is closed
        // below.
        PageLock lock;
        set_shm_page_double(shared_memory.page, kShmQuitDouble, shared_memory.quit_code);
    }
    if (shared_memory.semaphore) sem_close(shared_memory.semaphore);
    shared_memory.semaphore = nullptr;
    if (is_child) {
        std::string text = "\n\nchild Plexorum closing...\n";
        char number[24];
        // The ring holds the durations of recent polls in milliseconds.
        for (int value : shared_memory.ring) {
            std::snprintf(number, sizeof number, "%d ", value);
            text += number;
        }
        text += "\n";
        write_directly(text.c_str());
    } else {
        write_directly("\n\nparent Plexorum closing...\n");
    }
    munmap(shared_memory.page, kShmPageSize);
    shared_memory.page = nullptr;
}

// The child's side of the exchange: takes requests and commands from the page under the lock, then
// acts on them with the lock released.
void poll_shared_memory_commands() {
    if (!running_as_shm_child()) return;
    const double now = std::round(program_clock_seconds() * 1000.0);
    // With a minimum interval of 33 ms, a call 20 ms after the last poll returns here without
    // touching the page. An interval of 0 lets each call through.
    if (now - shared_memory.last_poll_ms < shared_memory.min_interval_ms) return;
    // Set before the commands run, so that an `shm update` among them is measured against this
    // poll.
    shared_memory.last_poll_ms = now;
    // Kept in a local because a command run below may be `shm info`, which resets the counter; the
    // ring index at the end still needs this poll's number.
    const long poll_number = ++shared_memory.polls;
    bool status_request = false;
    std::vector<std::string> commands;
    {
        PageLock lock;
        unsigned char* page = shared_memory.page;
        // Both processes got the code from before the fork, so exact comparison of the doubles
        // works.
        if (shm_page_double(page, kShmQuitDouble) == shared_memory.quit_code)
            shared_memory.other_side_quit = true;
        if (shm_page_double(page, kShmChildStatusDouble) == shared_memory.status_code) {
            // Cleared under the same lock, so one request is answered once.
            set_shm_page_double(page, kShmChildStatusDouble, 0.0);
            status_request = true;
        }
        commands = collect_slot_commands(page);
    }
    // The lock is free by now: a command such as `shm write` takes it itself and would otherwise
    // block on its own process.
    for (size_t k = 0; k < commands.size() && k < kShmSlotCount; k++) {
        std::snprintf(shared_memory.buffers[k], kShmCommandBufferSize, "%s", commands[k].c_str());
        execute_command_line(shared_memory.buffers[k]);
    }
    if (!commands.empty()) flush_standard_output();
    // Tested after the commands, so those posted together with the quit code are still run before
    // the program ends.
    if (shared_memory.other_side_quit) {
        stop_program_loop();
        exit_program();
    }
    if (status_request) announce_by_speech("this is child Plexorum", "Dudara");
    // Measured from the start of the poll, so the time includes waiting for the lock and running
    // the commands.
    const double took = std::round(program_clock_seconds() * 1000.0) - now;
    shared_memory.ring[poll_number % kShmRingSize] = (int)took;
}

// ---------------------------------------------------------------------------
// The parent

static bool stdin_bytes_buffered() {
#if defined(__GLIBC__)
    return stdin->_IO_read_ptr && stdin->_IO_read_ptr < stdin->_IO_read_end;
#else
    return false;
#endif
}

// Set in the parent after the fork and put back to -1 once the child has been reaped, so that it
// is not waited for again.
static pid_t child_pid = -1;

// True when the child has written the quit code or has ended without writing it (a crash):
// the flag is set, so the parent does not ask it to quit.
static bool child_has_quit() {
    int status = 0;
    // This does not block and comes before the lock is taken, so a child already found to have
    // ended is noticed even if it died holding the semaphore.
    if (child_pid > 0 && ::waitpid(child_pid, &status, WNOHANG) == child_pid) {
        child_pid = -1;
        shared_memory.other_side_quit = true;
        return true;
    }
    PageLock lock;
    if (shm_page_double(shared_memory.page, kShmQuitDouble) != shared_memory.quit_code) return false;
    shared_memory.other_side_quit = true;
    return true;
}

// Waits for input; the child's quit request is looked at ten times a second meanwhile, so
// that the parent does not outlive a child that quit while no line came.
static bool wait_for_parent_input() {
    while (!stdin_bytes_buffered()) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const int n = ::poll(&fd, 1, 100);
        if (n > 0) break;
        if (n < 0 && errno != EINTR) break;
        if (child_has_quit()) return false;
    }
    return true;
}

// The parent stays here for the rest of its life, moving lines from standard input to the page. It
// leaves on a quit line, at the end of input or when the child has quit, and then closes its side
// and ends the process.
[[noreturn]] static void run_parent_loop() {
    write_directly("parent Plexorum (without graphics) reporting...\n");
    char line[kShmParentLineSize + 1];
    for (;;) {
        if (!wait_for_parent_input()) break;
        if (!std::fgets(line, sizeof line, stdin)) break;
        // only the line end is removed (CR LF or LF)
        const std::string text = strip_line_ends(line);
        bool quit = false;
        bool announce = false;
        {
            // One lock covers posting the line and reading the child's flags; speech follows only
            // after it is released.
            PageLock lock;
            quit = apply_parent_line(shared_memory.page, text.c_str(), shared_memory.status_code) ==
                   ParentLine::kQuit;
            unsigned char* page = shared_memory.page;
            if (shm_page_double(page, kShmQuitDouble) == shared_memory.quit_code) {
                shared_memory.other_side_quit = true;
                quit = true;
            }
            if (shm_page_double(page, kShmParentStatusDouble) == shared_memory.status_code) {
                set_shm_page_double(page, kShmParentStatusDouble, 0.0);
                announce = true;
            }
        }
        if (announce) announce_by_speech("this is parent Plexorum", "Trinoids");
        if (quit) break;
    }
    shm_PX_close(false);
    // _Exit skips exit handlers and static destructors and need not flush streams, so they are
    // flushed first.
    std::fflush(nullptr);
    std::_Exit(102);
}

static void write_page_after_zoom() { shm_PX_write(); }

[[noreturn]] static void fail_with_system_error(const char* where) {
    std::perror(where);
    std::fflush(nullptr);
    std::_Exit(1);
}

// Returns only in the child, which goes on as the normal program; the parent enters its loop and
// ends there. The codes, the semaphore and the page have to exist before the fork, since that is
// how both sides come to share them.
void start_shared_memory_parent() {
    shared_memory.quit_code = random_next_uniform();
    shared_memory.status_code = random_next_uniform();
    char text[200];
    std::snprintf(text, sizeof text, "quit code is %f, status code is %f\n", shared_memory.quit_code,
                  shared_memory.status_code);
    write_directly(text);
    // the process id in the name: copies started together do not meet
    char name[40];
    std::snprintf(name, sizeof name, "/PXsemshm-%d", (int)getpid());
    // O_EXCL makes an existing name an error instead of joining a foreign semaphore. The initial
    // value 1 means unlocked.
    sem_t* semaphore = sem_open(name, O_CREAT | O_EXCL, 0770, 1);
    if (semaphore == SEM_FAILED) fail_with_system_error("In sem_open()");
    // The name can go at once, because the child inherits the open semaphore through the fork.
    // Nothing is then left behind in the system if a process crashes.
    sem_unlink(name);
    // A shared anonymous mapping stays common to parent and child after the fork, and needs no
    // name or file.
    void* page = mmap(nullptr, kShmPageSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) fail_with_system_error("In mmap()");
    std::memset(page, 0, kShmPageSize);
    shared_memory.semaphore = semaphore;
    shared_memory.page = (unsigned char*)page;
    std::snprintf(text, sizeof text, "Shared memory segment allocated correctly (%d bytes).\n", kShmPageSize);
    write_directly(text);
    // Text still in stdio buffers would be copied by the fork and could be printed by both
    // processes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) fail_with_system_error("In fork()");
    if (pid == 0) {
        shared_memory.is_child = true;
        // the parent alone reads standard input; a child without graphics would race it
        if (!core::graphics_on) {
            const int null_fd = ::open("/dev/null", O_RDONLY);
            if (null_fd >= 0) {
                ::dup2(null_fd, STDIN_FILENO);
                ::close(null_fd);
            }
        }
        // Only the child needs the listener, so it is set after the fork; each zoom change then
        // writes the current values to the page.
        set_zoom_change_listener(write_page_after_zoom);
        return;
    }
    child_pid = pid;
    run_parent_loop();
}

// ---------------------------------------------------------------------------
// The command

// `shm ppppopen`: lines from standard input until `shm close` or the end of input, the
// view drawn at most 30 times a second.
static void run_shm_input_loop() {
    shared_memory.loop_open = true;
    int lines = 0;
    double last_frame = program_clock_seconds();
    char line[120];
    // The flag is tested before reading, so after `shm close` the loop ends without waiting for
    // one more line.
    while (shared_memory.loop_open && std::fgets(line, sizeof line, stdin)) {
        lines++;
        if (prm::Debug) print_printf("%s\n\t", line);
        execute_command_line(line);
        const double now = program_clock_seconds();
        // The view is drawn only after a line has been run and more than 33.333 ms have passed;
        // while no line comes, this loop draws nothing.
        if (now - last_frame > 0.033333) {
            if (core::graphics_on) view_window_display();
            last_frame = now;
        }
    }
    shared_memory.loop_open = false;
    print_printf("%d messages\n", lines);
}

static void shm_frequency(const CommandArgs& args) {
    if (args.count() >= 2 && args.is_number(2)) {
        const double hz = args.real(2);
        if (hz >= 1) {
            shared_memory.rate_hz = (int)hz;
            shared_memory.min_interval_ms = (int)std::lround(1000.0 / hz);
        } else {
            shared_memory.min_interval_ms = 0;
        }
    }
    if (shared_memory.min_interval_ms == 0)
        print_printf("update frequency not limited (minimum update interval %dms)\n",
                     shared_memory.min_interval_ms);
    else
        print_printf("update frequency limited to approximately %dHz (minimum update interval %dms)\n",
                     shared_memory.rate_hz, shared_memory.min_interval_ms);
}

static void shm_info() {
    const double now = program_clock_seconds();
    const double period = now - shared_memory.info_start;
    // Avoids dividing by zero when no time has passed since the last report.
    if (period == 0) return;
    print_printf("%ld reads in %s (%.1f per second)\n", shared_memory.polls, format_duration(period).c_str(),
                 shared_memory.polls / period);
    // Each report starts a new count, so the figures cover the time since the previous `shm info`.
    // Calls turned away by the interval limit are not counted.
    shared_memory.polls = 0;
    shared_memory.info_start = now;
}

enum class ShmOption { kOpen, kWrite, kClose, kUpdate, kPolicy, kStatus, kFrequency, kInfo };
constexpr OptionRow<ShmOption> kShmOptions[] = {
    {"ppppopen", ShmOption::kOpen},       {"write", ShmOption::kWrite},   {"close", ShmOption::kClose},
    {"update", ShmOption::kUpdate},       {"policy", ShmOption::kPolicy}, {"status", ShmOption::kStatus},
    {"frequency", ShmOption::kFrequency}, {"info", ShmOption::kInfo},
};

static COMMAND_HANDLER(shm_command) {
    if (!args.require(
            1, "!shm needs an option: ppppopen, write, close, update, policy, status, frequency or info"))
        return;
    std::optional<ShmOption> option = args.option(1, kShmOptions, "!unknown option `%s'");
    if (!option) return;
    switch (*option) {
        case ShmOption::kOpen: run_shm_input_loop(); break;
        case ShmOption::kWrite: shm_PX_write(); break;
        // Only lowers the flag that run_shm_input_loop tests before its next line; the page and
        // the semaphore stay open.
        case ShmOption::kClose: shared_memory.loop_open = false; break;
        case ShmOption::kUpdate: poll_shared_memory_commands(); break;
        case ShmOption::kPolicy:
            if (args.count() >= 2 && args.is_number(2)) shared_memory.policy = args.integer(2);
            print_printf("shared memory update policy: explicit %s\n",
                         (shared_memory.policy & 1) ? "draw " : "");
            break;
        case ShmOption::kStatus:
            // The child leaves its request in the parent's double. The parent looks there only
            // after reading an input line, so the answer comes with the next line it receives.
            if (running_as_shm_child()) {
                PageLock lock;
                set_shm_page_double(shared_memory.page, kShmParentStatusDouble, shared_memory.status_code);
            }
            break;
        case ShmOption::kFrequency: shm_frequency(args); break;
        case ShmOption::kInfo: shm_info(); break;
    }
}

void register_shared_memory_commands() { register_command("shm", shm_command); }
