/*
 * Keeps one list of watched descriptors and serves it with a single poll pass,
 * wait_for_descriptor. A caller that waits for its own input runs that pass directly; with
 * graphics on, a GLUT timer runs it with a zero timeout, so the main loop is not held up by the
 * wait. Handlers run inside the pass and may change the list, which is why the pass works from its
 * own copy of the descriptors.
 */
#include "core/input_descriptors.h"

#include <GL/freeglut.h>
#include <poll.h>

#include <cerrno>
#include <vector>

#include "core/runtime.h"

using namespace core;

namespace core {
static std::vector<WatchedDescriptor> watched_descriptors;
static bool descriptor_timer_running = false;
}  // namespace core

constexpr int kDescriptorTimerMs = 20;

static void look_at_descriptors_on_timer(int) {
    if (watched_descriptors.empty()) {
        // Not re-arming ends the timer; clearing the flag lets a later watch start it again.
        descriptor_timer_running = false;
        return;
    }
    wait_for_descriptor(-1, 0);
    glutTimerFunc(kDescriptorTimerMs, look_at_descriptors_on_timer, 0);
}

void watch_input_descriptor(int fd, void (*handler)(int fd)) {
    if (fd < 0 || !handler) return;
    for (auto& w : watched_descriptors)
        if (w.fd == fd) {
            w.handler = handler;
            return;
        }
    watched_descriptors.push_back({fd, handler});
    // the timer needs the window system started (the main loop runs it)
    if (graphics_on && !descriptor_timer_running && glutGet(GLUT_INIT_STATE)) {
        descriptor_timer_running = true;
        glutTimerFunc(kDescriptorTimerMs, look_at_descriptors_on_timer, 0);
    }
}

void unwatch_input_descriptor(int fd) {
    for (size_t k = 0; k < watched_descriptors.size(); k++)
        if (watched_descriptors[k].fd == fd) {
            watched_descriptors.erase(watched_descriptors.begin() + (long)k);
            return;
        }
}

int watched_descriptor_count() { return (int)watched_descriptors.size(); }

bool wait_for_descriptor(int wait_fd, int timeout_ms) {
    for (;;) {
        std::vector<pollfd> fds;
        // The awaited descriptor goes first, so slot 0 is its result and the watched ones start at
        // 1.
        if (wait_fd >= 0) fds.push_back({wait_fd, POLLIN, 0});
        for (const auto& w : watched_descriptors) fds.push_back({w.fd, POLLIN, 0});
        if (fds.empty()) return false;
        const int n = ::poll(fds.data(), fds.size(), timeout_ms);
        if (n < 0) {
            // A signal ends even an endless wait, so the caller can act on it and call again.
            if (errno == EINTR) return false;
            return wait_fd >= 0;  // let the caller read and see the error
        }
        if (n == 0) return false;
        size_t first = 0;
        bool wait_ready = false;
        if (wait_fd >= 0) {
            wait_ready = fds[0].revents != 0;
            first = 1;
        }
        // A handler may watch or unwatch descriptors: look each ready one up again.
        for (size_t k = first; k < fds.size(); k++) {
            if (!fds[k].revents) continue;
            // A closed descriptor would make every later poll return at once, so it is dropped.
            if (fds[k].revents & POLLNVAL) {
                unwatch_input_descriptor(fds[k].fd);
                continue;
            }
            for (const auto& w : watched_descriptors)
                if (w.fd == fds[k].fd) {
                    w.handler(w.fd);
                    // The handler may have resized the list, so the iteration must not go on.
                    break;
                }
        }
        // With timeout 0 or more one pass is enough; a negative one polls again until wait_fd is
        // ready.
        if (wait_ready || timeout_ms >= 0) return wait_ready;
    }
}
