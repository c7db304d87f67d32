// The shared-memory mode (-shm): the program forks into a parent without graphics that
// reads command lines from standard input and a child, the graphical program, that
// collects them from a shared 1024-byte page whenever `shm update` runs.
#pragma once
#include <semaphore.h>

#include <string>
#include <vector>

// The page's layout: doubles 0-11 the parameters (par0..par9, vscale, cyl-rad), 20 the
// quit request, 21 the status request to the parent, 22 the status request to the child;
// five command slots of 100 bytes from byte 500, filled with prefixes / | $ # @.
constexpr int kShmPageSize = 1024;
constexpr int kShmQuitDouble = 20;
constexpr int kShmParentStatusDouble = 21;
constexpr int kShmChildStatusDouble = 22;
constexpr int kShmSlotCount = 5;
constexpr int kShmFirstSlot = 500;
constexpr int kShmSlotSize = 100;
constexpr int kShmCommandBufferSize = 108;
constexpr int kShmRingSize = 108;
constexpr int kShmParentLineSize = 96;  // characters of a parent line

namespace links {
struct SharedMemoryState {
    double quit_code = 0;
    double status_code = 0;
    sem_t* semaphore = nullptr;
    unsigned char* page = nullptr;
    bool other_side_quit = false;
    bool is_child = false;  // this process is the -shm child
    // child
    char buffers[kShmSlotCount][kShmCommandBufferSize] = {};
    long polls = 0;
    double last_poll_ms = -1e300;
    int ring[kShmRingSize] = {};
    int min_interval_ms = 15;
    int rate_hz = 67;
    int policy = 0;
    double info_start = 0;   // program-clock seconds of the last `shm info`
    bool loop_open = false;  // `shm ppppopen` reads standard input
};
extern SharedMemoryState shared_memory;
}  // namespace links

// What a parent line did to the page.
enum class ParentLine { kNothing, kPosted, kQuit, kStatusRequest, kParameter };
// Applies one parent line (its line end already removed) to PAGE, the caller holding
// the lock: a line with a slot prefix is posted into its slot with "/" first ("/quit"
// gives kQuit), "?" writes STATUS_CODE into double 22, "parN", "scale" and "cyl-rad"
// lines write their value into their double.
ParentLine apply_parent_line(unsigned char* page, const char* line, double status_code);
// The line without its trailing line feeds and carriage returns.
std::string strip_line_ends(const char* line);
// Empties every full slot of PAGE in slot order, the caller holding the lock: the texts.
std::vector<std::string> collect_slot_commands(unsigned char* page);
double shm_page_double(const unsigned char* page, int index);
void set_shm_page_double(unsigned char* page, int index, double value);

// Start-up with -shm: draws the two codes, makes the semaphore and the page and forks;
// returns only in the child. The parent reads standard input and exits with 102.
void start_shared_memory_parent();
// The end of one side: asks the other to quit (unless it asked first) and closes.
void shm_PX_close(bool is_child);
// The child writes par0..par9, vscale and cyl-rad into the page.
void shm_PX_write();
// The child's poll (`shm update`), at most once per minimum interval.
void poll_shared_memory_commands();
// How each side announces itself (speech in a voice, in the background).
void set_shm_speaker(void (*speak)(const char* text, const char* voice, bool background));
// True in the child of -shm mode, once the page is there.
bool running_as_shm_child();
